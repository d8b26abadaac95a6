/*
 * Checks that a shown modal box takes taps, shortcut keys and the stick away from whatever lies
 * outside it, and that hiding the box gives them back. SetUp builds one scene with the box hidden;
 * a test calls openBox when it needs the box, sends input through the fixture, and reads the
 * Recorder behind each button to see which clicks arrived. Points are in interface units and are
 * turned into pixels by px, which tap calls itself.
 */
#include "engine/ui/Build.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiFixture.h"

namespace gb::ui::test {
namespace {

using Calls = std::vector<std::string>;

/// A menu button under a modal box, a settings button drawn after the box on the same screen, a button on a
/// higher screen, and the box's own OK button; each calls its own recorder.
class ModalTest : public UiFixture {
protected:
    void SetUp() override {
        load([this](Scene& s) {
            // Each recorder sits on an object of its own outside the screens, so hiding the box
            // does not switch off the one its OK button calls.
            auto recorder = [&](const char* name) { return &s.createObject(name).addComponent<Recorder>(); };
            menu = recorder("MenuCalls");
            settings = recorder("SettingsCalls");
            overlay = recorder("OverlayCalls");
            ok = recorder("OkCalls");
            Screen& screen = Build::screen(s, "Interface");
            menuButton = &Build::button(screen.gameObject(), "Menu",
                                        Place::at(anchor::kCentre, {0, 0}, {400, 200}), "Menu");
            menuButton->bind(*menu, "Clicked");
            // Enter, Tab and Escape each belong to one button, so a recorded click tells which
            // shortcut got through.
            menuButton->shortcutKey = Key::Enter;
            stick = &Build::joystick(screen.gameObject(), "Stick",
                                     Place::at(anchor::kBottomLeft, {300, 300}, {300, 300}));
            auto& dim = Build::panel(screen.gameObject(), "Box", Place::fill(), {0, 0, 0, 0.5f}, 0);
            Build::element(dim.gameObject()).modal = true;
            box = &dim.gameObject();
            Build::button(dim.gameObject(), "OK", Place::at(anchor::kBottom, {0, 100}, {300, 120}), "OK")
                .bind(*ok, "Clicked")
                .shortcutKey = Key::Escape;
            settingsButton = &Build::button(screen.gameObject(), "Settings",
                                            Place::at(anchor::kTopRight, {-40, -40}, {200, 110}), "Settings");
            settingsButton->bind(*settings, "Clicked");
            settingsButton->shortcutKey = Key::Tab;
            Screen& top = Build::screen(s, "Overlay", 10);
            Build::button(top.gameObject(), "Tag", Place::at(anchor::kTopLeft, {40, -40}, {200, 110}), "Tag")
                .bind(*overlay, "Clicked");
            // Hidden before load runs its first frame, so a test starts with no modal box unless
            // it calls openBox.
            box->setActive(false);
        });
    }
    void openBox() {
        box->setActive(true);
        // The frame lets the interface system update with the box shown before a test sends
        // further input.
        step();
    }
    // The pivot stands at the anchor plus the offset, and the centre is half a size from there,
    // less the pivot's share. For Settings that is 1920 - 40 - 100 = 1780 and 1080 - 40 - 55 =
    // 985. A wrong point here would make the tests for blocked taps pass for nothing, which is why
    // the test without a box taps the same points first.
    static glm::vec2 centreOf(glm::vec2 anchorAt, glm::vec2 offset, glm::vec2 size, glm::vec2 pivot) {
        return anchorAt + offset + size * (glm::vec2(0.5f) - pivot);
    }

    Recorder *menu = nullptr, *settings = nullptr, *overlay = nullptr, *ok = nullptr;
    Button* menuButton = nullptr;
    Button* settingsButton = nullptr;
    Joystick* stick = nullptr;
    GameObject* box = nullptr;
    const glm::vec2 kMenu{960, 540};
    const glm::vec2 kSettings = centreOf({1920, 1080}, {-40, -40}, {200, 110}, {1, 1});
    const glm::vec2 kTag = centreOf({0, 1080}, {40, -40}, {200, 110}, {0, 1});
    const glm::vec2 kOk = centreOf({960, 0}, {0, 100}, {300, 120}, {0.5f, 0});
};

TEST_F(ModalTest, WithNoBoxShownEveryButtonTakesItsTap) {
    tap(kMenu);
    tap(kSettings);
    tap(kTag);
    EXPECT_EQ(menu->calls, Calls{"Clicked"});
    EXPECT_EQ(settings->calls, Calls{"Clicked"});
    EXPECT_EQ(overlay->calls, Calls{"Clicked"});
    EXPECT_EQ(ui.topModal(), nullptr);
}

TEST_F(ModalTest, TapsReachOnlyTheBox) {
    openBox();
    EXPECT_EQ(ui.topModal(), box);
    // Under it, drawn after it on its screen, and on a higher screen: none of them is reached.
    tap(kMenu);
    tap(kSettings);
    tap(kTag);
    EXPECT_TRUE(menu->calls.empty());
    EXPECT_TRUE(settings->calls.empty()) << "a second box opened over the first";
    EXPECT_TRUE(overlay->calls.empty());
    // hitTest takes pixels from the top left, unlike tap, so the point goes through px: (1780,
    // 985) becomes about (1186.7, 63.3).
    EXPECT_EQ(ui.hitTest(engine, px(kSettings), viewport), box);
    tap(kOk);
    EXPECT_EQ(ok->calls, Calls{"Clicked"});
}

TEST_F(ModalTest, ShortcutKeysAndTheStickReachOnlyTheBox) {
    openBox();
    input.keyEvent(Key::Enter, true);
    input.keyEvent(Key::Tab, true);
    input.keyEvent(Key::D, true);
    step();
    // Checked while the keys are still down. The recorders are read after the release, since a
    // click is recorded only when a key or finger goes up.
    EXPECT_FALSE(menuButton->held());
    EXPECT_FALSE(settingsButton->held());
    EXPECT_EQ(stick->value(), glm::vec2(0.0f)) << "the robot walks under a box";
    input.keyEvent(Key::Enter, false);
    input.keyEvent(Key::Tab, false);
    input.keyEvent(Key::D, false);
    step();
    EXPECT_TRUE(menu->calls.empty());
    EXPECT_TRUE(settings->calls.empty());
    input.keyEvent(Key::Escape, true);
    step();
    input.keyEvent(Key::Escape, false);
    step();
    EXPECT_EQ(ok->calls, Calls{"Clicked"});
}

TEST_F(ModalTest, AShortcutHeldWhenTheBoxOpensLetsGoWithoutAClick) {
    input.keyEvent(Key::Enter, true);
    step();
    // Without this the test could pass with a shortcut that never worked at all.
    ASSERT_TRUE(menuButton->held());
    openBox();
    EXPECT_FALSE(menuButton->held());
    // The key goes up with the box already open; the press begun before it must not end as a
    // click.
    input.keyEvent(Key::Enter, false);
    step();
    EXPECT_TRUE(menu->calls.empty());
}

TEST_F(ModalTest, ClosingTheBoxGivesTheInputBack) {
    openBox();
    box->setActive(false);
    step();
    EXPECT_EQ(ui.topModal(), nullptr);
    tap(kSettings);
    EXPECT_EQ(settings->calls, Calls{"Clicked"});
}

}  // namespace
}  // namespace gb::ui::test
