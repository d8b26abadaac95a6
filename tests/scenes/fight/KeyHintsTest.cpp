// The fight's key hints in the real arena: the chips over the controls, and when they show.
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLookup.h"
#include "engine/ui/Text.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "scenes/fight/KeyHints.h"
#include "tests/game/GameHarness.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using gb::GameObject;
using gb::scenes::KeyHintDisplay;
using gb::scenes::KeyHintSet;

// Keeps the text of captured lines at Warn and above, in the order they were logged, so a test can
// check both that a loader stayed silent and how many faults it reported.
std::vector<std::string> warnings(const gb::Log& log) {
    std::vector<std::string> out;
    for (const auto& line : log.captured())
        if (line.level >= gb::LogLevel::Warn) out.push_back(line.text);
    return out;
}

/// A phone: no keyboard to hint at.
class PhoneDevice : public gb::ManualDeviceServices {
public:
    // The platform name is the only thing this device changes, so the phone test rests on it
    // alone.
    std::string platformName() const override { return "Android"; }
};

// Starts level 1 of arena 1 from a fresh harness and runs two frames, so a test begins with a live
// scene that has had no input. The lookups search the current scene on each call and keep no
// pointers.
struct HintFight {
    gb::test::GameHarness h;
    PhoneDevice phone;

    explicit HintFight(bool onPhone = false) {
        // The device goes in before the scene loads, so the scene sees a phone from its first
        // frame.
        if (onPhone) h.engine.setDevice(&phone);
        h.registerScenes(gb::test::testContent());
        h.store->setInt(gb::keys::kArenaLevelNumber, 1);
        h.engine.loadScene(gb::game::scene::arena(1));
        h.frame();
        h.frame();
    }
    // Gives null both for a missing control and for a control without a chip; keyOn accepts that
    // null, so either case fails as an empty string instead of crashing the test.
    GameObject* chip(const std::string& control) {
        GameObject* c = h.engine.currentScene()->find(control);
        return c ? c->findChild("KeyHint") : nullptr;
    }
    std::string keyOn(GameObject* chip) {
        GameObject* key = chip ? chip->findChild("Key") : nullptr;
        auto* text = key ? key->getComponent<gb::ui::Text>() : nullptr;
        return text ? text->text : "";
    }
    KeyHintDisplay* display() { return gb::findInScene<KeyHintDisplay>(*h.engine.currentScene()); }
    /// Every chip shown (as far as the display goes; a chip's control may hide it too).
    bool chipsShown() {
        KeyHintDisplay* d = display();
        // An absent display or an empty list counts as not shown; otherwise the loop below would
        // check nothing and report true.
        if (!d || d->chips.empty()) return false;
        for (GameObject* c : d->chips)
            if (!c->activeSelf()) return false;
        return true;
    }
};

TEST(KeyHintsTest, TheFightsControlsCarryTheirKeys) {
    HintFight f;
    EXPECT_EQ(f.keyOn(f.chip("PunchButton")), "Space");
    EXPECT_EQ(f.keyOn(f.chip("ShoulderWeaponButton")), "F");
    EXPECT_EQ(f.keyOn(f.chip("Joystick")), "W A S D");
    // This hint stands as an object of its own with a child named "Chip", so chip(), which looks
    // for "KeyHint" under a control, cannot find it.
    GameObject* back = f.h.engine.currentScene()->find("BackKeyHint");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(f.keyOn(back->findChild("Chip")), "Esc");
    EXPECT_TRUE(f.chipsShown()) << "a desktop with no input yet is a keyboard and mouse";
    f.h.seconds(3.5);  // past the opening, the fight screen up
    // Unlike chipsShown, this also needs every parent of the chip to be active, which is why the
    // opening has to pass first.
    EXPECT_TRUE(f.chip("PunchButton")->activeInHierarchy());
}

struct LastInput {
    const char* name;
    std::function<void(gb::Input&)> use;
    bool shown;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LastInput. It prints the name because the function member has no readable form.
void PrintTo(const LastInput& l, std::ostream* os) {
    *os << l.name;
}

class KeyHintsByInputTest : public ::testing::TestWithParam<LastInput> {};

TEST_P(KeyHintsByInputTest, ChipsShowOnlyWhileTheKeyboardAndMouseAreInUse) {
    HintFight f;
    f.h.input.touchEvent(4, {300, 300}, true, true);  // start from a finger, so a return shows too
    f.h.frame();
    // With the chips known to be hidden here, a row expecting true proves a change, and a row
    // expecting false proves that they stay hidden.
    ASSERT_FALSE(f.chipsShown());
    GetParam().use(f.h.input);
    f.h.frame();
    EXPECT_EQ(f.chipsShown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, KeyHintsByInputTest,
    ::testing::Values(
        LastInput{"a key", [](gb::Input& in) { in.keyEvent(gb::Key::W, true); }, true},
        LastInput{"a mouse move",
                  [](gb::Input& in) {
                      in.mouseMove({500, 400});
                  },
                  true},
        LastInput{"a click", [](gb::Input& in) { in.mouseButton(gb::MouseButton::Left, true); }, true},
        LastInput{"a finger",
                  [](gb::Input& in) {
                      in.touchEvent(9, {800, 500}, true, false);
                  },
                  false},
        LastInput{"a gamepad button", [](gb::Input& in) { in.padButton(gb::PadButton::X, true); }, false},
        LastInput{"a gamepad stick",
                  [](gb::Input& in) {
                      in.padStick({0.6f, 0.0f});
                  },
                  false}),
    gb::test::PrintedName());

TEST(KeyHintsTest, APhoneNeverShowsThem) {
    HintFight f(true);
    f.h.input.keyEvent(gb::Key::Space, true);  // even a keyboard plugged into a phone
    f.h.frame();
    EXPECT_FALSE(f.chipsShown());
}

TEST(KeyHintsTest, TheShippedFileIsTheBuiltInOneAndListsEveryControl) {
    gb::Log log(gb::LogLevel::Off);
    log.startCapture();
    const KeyHintSet shipped = gb::scenes::loadKeyHints(gb::contentDir() / "layout" / "key_hints.json", log);
    EXPECT_TRUE(warnings(log).empty()) << warnings(log).front();
    // A default-constructed set holds the built-in hints, which makes it the reference here and in
    // the faulty file's test.
    const KeyHintSet builtIn;
    // Equal sizes must be certain before the loop indexes both lists with one counter.
    ASSERT_EQ(shipped.fight.size(), builtIn.fight.size());
    for (std::size_t i = 0; i < builtIn.fight.size(); ++i) {
        EXPECT_EQ(shipped.fight[i].control, builtIn.fight[i].control);
        EXPECT_EQ(shipped.fight[i].key, builtIn.fight[i].key);
        EXPECT_EQ(shipped.fight[i].side, builtIn.fight[i].side) << shipped.fight[i].control;
        EXPECT_EQ(shipped.fight[i].gap, builtIn.fight[i].gap) << shipped.fight[i].control;
    }
    EXPECT_EQ(shipped.backKey, builtIn.backKey);
    EXPECT_GE(shipped.controls.size(), 10u) << "the table of every control, for screens that list them";
}

TEST(KeyHintsTest, AFaultyEntryIsNamedAndTheBuiltInListKept) {
    gb::test::TempDir dir;
    const auto file = dir.path() / "key_hints.json";
    // Five faults in one file: an empty key, text for a size, a number for a key, a colour
    // component of 2 and an unknown field. The temporary stream closes at the end of this
    // statement, so the text is on disk before the loader reads it.
    std::ofstream(file) << R"({"fight": [{"control": "PunchButton", "key": ""}], "fontSize": "big",
                              "back": {"key": 5}, "colours": {"chip": [2, 0, 0, 1]}, "extra": 1})";
    gb::Log log(gb::LogLevel::Off);
    log.startCapture();
    const KeyHintSet read = gb::scenes::loadKeyHints(file, log);
    const KeyHintSet builtIn;
    EXPECT_EQ(read.fight.size(), builtIn.fight.size());
    EXPECT_EQ(read.fontSize, builtIn.fontSize);
    EXPECT_EQ(read.backKey, builtIn.backKey);
    EXPECT_EQ(read.chipColour, builtIn.chipColour);
    const std::vector<std::string> said = warnings(log);
    // One warning for each of the five faults, which also shows that reading goes on after the
    // first.
    EXPECT_EQ(said.size(), 5u);
    for (const char* field : {"fight[0].key", "fontSize", "back.key", "colours.chip", "extra"}) {
        bool named = false;
        // A match anywhere in any warning will do, so neither the order nor the wording of the
        // messages matters, only the field's path.
        for (const std::string& w : said) named = named || w.find(field) != std::string::npos;
        EXPECT_TRUE(named) << field << " is not named";
    }
}

}  // namespace
