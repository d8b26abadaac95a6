/*
 * Drives the settings panel, the not-enough box, the fight's end panel and the arena gate through
 * taps and keys, then checks labels, stored progress, sounds and pixel rectangles. Garage prepares
 * a player with known stars and coins and walks past the first screen; tests that need another
 * window or scene use PanelGame directly. Objects are found by name, with a path below them where
 * needed, so renaming one in the scenes breaks the tests here. A second group writes small card
 * files and checks what the reader keeps and what it logs.
 */
#include "engine/core/ContentFile.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Build.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/ArenaUnlockPanel.h"
#include "scenes/SettingsPanel.h"
#include "tests/game/PanelGame.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

// The settings panel, the boxes and the arena gate on the real garage, headless, driven by taps and keys.
namespace gb::test {
namespace {

constexpr glm::vec2 k720{1280, 720};

// Five levels played: 13 stars, two short of arena 2.
void playedFiveLevels(ProgressStore& store, int coins) {
    store.setInt(keys::kGlobalCoinsCount, coins);
    // Adds up to 13, two below the 15 that the gate test expects arena 2 to ask for; changing a
    // number here changes the refusal text expected there.
    const int stars[] = {3, 3, 2, 3, 2};
    // Levels count from 1 in the store keys and from 0 in the array.
    for (int l = 1; l <= 5; ++l) store.setInt(keys::numbered(keys::kArenaLevelNumber, l), stars[l - 1]);
    store.setInt(keys::kEnergy, 8);
}

/// The garage loaded and entered (past the first screen), at 1280 x 720.
struct Garage : PanelGame {
    // The order matters: progress goes into the store before the garage is loaded from it, and the
    // first screen has to be tapped away before the menu's buttons can be used. Pass 0 coins for a
    // player who cannot buy anything.
    explicit Garage(int coins = 1250) : PanelGame(k720) {
        playedFiveLevels(*store, coins);
        engine.loadScene(game::scene::kGarage);
        steps(40);
        tap(find("FirstButton"));
        steps(60);
    }
    // Takes window pixels, not interface units, and can return null where nothing is hit, so
    // callers check before asking for a name.
    GameObject* at(glm::vec2 pixel) { return ui.hitTest(engine, pixel, viewport); }
    UiRect rect(GameObject* o) const { return o->getComponent<ui::Element>()->pixelRect(); }
};

// --- The settings panel ---------------------------------------------------------------------------------

TEST(SettingsPanelTest, TheTogglesSayTheChoiceAndChangeItWhereverTheyAreTapped) {
    Garage g;
    g.tap(g.find("SettingsButton"));
    g.steps(30);
    EXPECT_EQ(g.text("SettingsPanel", "Card/Display/Toggle/Label"), "Window");
    EXPECT_EQ(g.text("SettingsPanel", "Card/Quality/Toggle/Label"), "High (shadows)");
    // The left quarter of Quality, where Done used to lie over it.
    GameObject* quality = g.find("SettingsPanel", "Card/Quality/Toggle");
    const UiRect r = g.rect(quality);
    // 15 % in from the left edge at half height. The middle of the toggle would not show that its
    // left part is covered.
    const glm::vec2 leftPart{r.x + r.width * 0.15f, r.y + r.height * 0.5f};
    GameObject* onQuality = g.at(leftPart);
    EXPECT_EQ(onQuality, quality) << "covered by " << (onQuality ? onQuality->name() : "nothing");
    // Sent by hand to put the finger on that exact pixel. The press and the release need the same
    // id and a step between them to count as one tap.
    g.input.touchEvent(3, leftPart, true, false);
    g.step();
    g.input.touchEvent(3, leftPart, false, true);
    g.step();
    EXPECT_FALSE(g.settings.shadows());
    EXPECT_EQ(g.text("SettingsPanel", "Card/Quality/Toggle/Label"), "Low (no shadows)");
    g.tap(g.find("SettingsPanel", "Card/Display/Toggle"));
    EXPECT_TRUE(g.settings.fullscreen());
    EXPECT_EQ(g.text("SettingsPanel", "Card/Display/Toggle/Label"), "Full screen");
    GameObject* done = g.find("SettingsPanel", "Card/Close");
    // Done must be on top at its own centre too, so neither control lies over the other.
    GameObject* onDone = g.at(g.rect(done).centre());
    EXPECT_EQ(onDone, done) << (onDone ? onDone->name() : "nothing");
    g.press(Key::Escape);
    EXPECT_FALSE(g.find("SettingsPanel")->activeSelf()) << "Escape closes the panel";
    EXPECT_TRUE(g.find("FightButton")->activeInHierarchy()) << "and the menu stays";
}

TEST(SettingsPanelTest, TheVolumeStaysClearOfItsButtonsAtFullVolume) {
    for (const glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
        PanelGame g(size);
        g.engine.loadScene(game::scene::kGarage);
        g.steps(5);
        g.tap(g.find("SettingsButton"));
        g.steps(30);
        // Three taps have to be enough to reach the full 100 %, which the next check confirms
        // before anything is measured.
        for (int i = 0; i < 3; ++i) g.tap(g.find("SettingsPanel", "Card/Master volume/Up"));
        EXPECT_EQ(g.text("SettingsPanel", "Card/Master volume/Value"), "100 %");
        const auto pixels = [&](const char* path) {
            return g.find("SettingsPanel", path)->getComponent<ui::Element>()->pixelRect();
        };
        const UiRect value = pixels("Card/Master volume/Value");
        // The comparisons are strict, so there must be a gap on both sides: Down ends before the
        // value begins, and the value ends before Up begins. The window width in the message tells
        // which size failed.
        EXPECT_LT(pixels("Card/Master volume/Down").right(), value.x) << size.x;
        EXPECT_LT(value.right(), pixels("Card/Master volume/Up").x) << size.x;
    }
}

/// WCAG's relative luminance of an sRGB colour.
float luminance(glm::vec3 c) {
    // Undoes the sRGB curve, which is a straight line near black and a power above 0.04045. The
    // weights below add up to 1, so white gives 1 and black gives 0.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
glm::vec3 over(glm::vec4 top, glm::vec3 below) {
    // Plain alpha blending onto an opaque colour: black at alpha 0.5 over white gives 0.5 in each
    // channel. The colour must not already be multiplied by its alpha.
    return glm::vec3(top) * top.a + below * (1.0f - top.a);
}

TEST(SettingsPanelTest, TheControlsCardListsTheShippedRowsReadably) {
    Garage g;
    g.tap(g.find("SettingsButton"));
    g.steps(30);
    // Reads the shipped file again through the game's own reader, so the labels are compared with
    // its present content and editing a row needs no change here.
    const scenes::ControlsCard shipped =
        scenes::readControlsCard(contentDir() / "layout" / "controls.json", g.engine.log());
    ASSERT_GE(shipped.rows.size(), 9u);
    GameObject* card = g.find("SettingsPanel", "Card/Controls");
    ASSERT_NE(card, nullptr);
    // The card's background at its brightest: the panel over the box over a white picture under the dim.
    glm::vec3 back{1.0f};
    // Runs from back to front, since each layer is blended onto the result of the ones before it.
    // The empty path stands for the panel itself.
    for (const char* path : {"", "Card", "Card/Controls"}) {
        GameObject* o = *path ? g.find("SettingsPanel", path) : g.find("SettingsPanel");
        back = over(o->getComponent<ui::Image>()->color, back);
    }
    for (std::size_t i = 0; i < shipped.rows.size(); ++i) {
        const std::string row = "Row" + std::to_string(i);
        EXPECT_EQ(g.text("Controls", row + "/Action"), shipped.rows[i].action);
        EXPECT_EQ(g.text("Controls", row + "/Keys"), shipped.rows[i].keys);
        for (const char* part : {"/Action", "/Keys"}) {
            const glm::vec4 c = card->findChild(row + part)->getComponent<ui::Text>()->color;
            const float a = luminance(glm::vec3(c)), b = luminance(back);
            // The lighter colour goes on top whichever of the two it is, so the ratio is at least
            // 1; white on black gives 1.05 / 0.05 = 21. WCAG asks for 4.5 for text of normal size.
            const float contrast = (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
            EXPECT_GE(contrast, 4.5f) << row << part;
        }
    }
}

// One card file and what reading it must give: the number of rows kept, the action in the first of
// them, and a piece of text that has to appear in the log. An empty fault means the log must stay
// silent.
struct CardFileCase {
    const char* name;
    const char* text;
    std::size_t rows;
    const char* firstAction;
    const char* fault;  // empty: none
};
// GoogleTest finds this by argument type and shows the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const CardFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ControlsCardFileTest : public ::testing::TestWithParam<CardFileCase> {};

TEST_P(ControlsCardFileTest, AFaultIsToldAndTheCardStillShows) {
    const CardFileCase& c = GetParam();
    TempDir dir;
    const auto file = dir.path() / "controls.json";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the reader opens it.
    std::ofstream(file) << c.text;
    Log log(LogLevel::Off);
    log.startCapture();
    const scenes::ControlsCard card = scenes::readControlsCard(file, log);
    EXPECT_EQ(card.rows.size(), c.rows);
    // Stops the test here on an empty card, because the next line reads the first row.
    ASSERT_FALSE(card.rows.empty());
    EXPECT_EQ(card.rows[0].action, c.firstAction);
    std::string said;
    for (const LogLine& line : log.captured()) said += line.text + "\n";
    if (*c.fault)
        EXPECT_NE(said.find(c.fault), std::string::npos) << said;
    else
        EXPECT_EQ(said, "");
}

// Asked from the built-in card instead of written as a number, so adding a row there does not
// break the cases that fall back to it.
const std::size_t kBuiltInRows = scenes::ControlsCard::builtIn().rows.size();

// There are two kinds of outcome. A single faulty row is left out and the rest of the file is
// used, while a misspelt extra field is reported and its row kept. When the text cannot be parsed
// or no row survives, the built-in card takes over, which shows as a first action of "Move". In
// the last case the action is a number instead of a string, so its only row is dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, ControlsCardFileTest,
    ::testing::Values(CardFileCase{"a good file",
                                   R"({"title": "KEYS", "rows": [{"action": "Jump", "keys": "J"}]})", 1,
                                   "Jump", ""},
                      CardFileCase{"a row without keys is left out",
                                   R"({"rows": [{"action": "Jump"}, {"action": "Run", "keys": "R"}]})", 1,
                                   "Run", "controls.json: field 'rows[0].keys'"},
                      CardFileCase{"a misspelt field",
                                   R"({"rows": [{"action": "Run", "keys": "R", "key": "x"}]})", 1, "Run",
                                   "rows[0].key"},
                      CardFileCase{"no JSON", "{rows", kBuiltInRows, "Move", "controls.json"},
                      CardFileCase{"no rows left", R"({"rows": [{"action": 3, "keys": "R"}]})", kBuiltInRows,
                                   "Move", "no usable row"}),
    PrintedName());

// --- Boxes ----------------------------------------------------------------------------------------------

TEST(BoxTest, TheNotEnoughBoxHoldsTheGarageUntilItIsClosed) {
    // With no coins the first head part on sale is already too dear, so Buy brings up the box.
    Garage g(0);
    g.tap(g.find("HeadButton"));
    g.steps(60);
    g.tap(g.find("HEADSCatalog", "Window/Items/Card1/Buy"));
    g.steps(30);
    GameObject* box = g.find("NotEnoughPanel");
    ASSERT_TRUE(box->activeSelf()) << "no box for a part the wallet cannot pay";
    EXPECT_EQ(g.ui.topModal(), box);

    // Settings is drawn over the box, yet cannot open on it; the catalog under it takes neither taps nor
    // keys.
    EXPECT_EQ(g.tapThrough(g.find("SettingsButton")), box);
    EXPECT_FALSE(g.find("SettingsPanel")->activeSelf()) << "a second box opened over the first";
    EXPECT_EQ(g.tapThrough(g.find("HEADSCatalog", "Back")), box);
    g.press(Key::Escape);
    g.press(Key::Enter);
    EXPECT_TRUE(g.find("HEADSCatalog")->activeInHierarchy()) << "a key reached the catalog under the box";
    // Neither key may close the box itself; it goes away through its OK button below.
    EXPECT_TRUE(box->activeSelf());

    g.tap(g.find("NotEnoughPanel", "Card/OK"));
    EXPECT_FALSE(box->activeSelf());
    g.step();
    EXPECT_EQ(g.ui.topModal(), nullptr);
    g.tap(g.find("SettingsButton"));
    EXPECT_TRUE(g.find("SettingsPanel")->activeSelf());
    // The settings panel is modal as well: the tap aimed at the catalog's Back lands on the panel
    // now, as it landed on the box before.
    EXPECT_EQ(g.tapThrough(g.find("HEADSCatalog", "Back")), g.find("SettingsPanel"));
}

TEST(BoxTest, UnderTheFightsEndPanelTheRobotTakesNoKeys) {
    PanelGame g(k720);
    g.store->setInt(keys::kArenaLevelNumber, 1);
    g.engine.loadScene(game::scene::arena(1));
    g.steps(2);
    g.press(Key::Enter);
    g.steps(30);
    auto* punch = g.find("PunchButton")->getComponent<ui::Button>();
    auto* stick = g.find("Joystick")->getComponent<ui::Joystick>();
    // Both keys stay down while the panel appears, and no release is sent until after the checks,
    // so letting go of the punch and the stick can only come from the panel.
    g.input.keyEvent(Key::Space, true);
    g.input.keyEvent(Key::D, true);
    g.step();
    // Shows first that the keys work in the fight; otherwise the checks under the panel would
    // prove nothing.
    ASSERT_TRUE(punch->held()) << "the fight takes keys before the panel";
    ASSERT_GT(stick->value().x, 0.0f);
    g.find("LossPanel")->setActive(true);
    g.step();
    EXPECT_FALSE(punch->held()) << "a punch held on under the end panel";
    EXPECT_EQ(stick->value(), glm::vec2(0.0f)) << "the robot walks on under the end panel";
    g.input.keyEvent(Key::Space, false);
    g.input.keyEvent(Key::D, false);
    g.step();
    g.tap(g.find("LossPanel", "LossPanelCard/RestartButton"));
}

// --- The arena gate -------------------------------------------------------------------------------------

TEST(ArenaGateTest, UnlockWithTooFewStarsSaysWhyShakesAndSounds) {
    Garage g;
    g.tap(g.find("FightButton"));
    g.steps(60);
    GameObject* gate = g.find("Gate2");
    ASSERT_EQ(g.text("Gate2", "Refusal"), "");
    // Counted before the tap, so sounds played on the way here do not matter and exactly one more
    // is expected.
    const int refusalsBefore = g.audio.playCount("refuse");
    g.tap(gate->findChild("Unlock"));
    EXPECT_EQ(g.text("Gate2", "Refusal"), "Needs 15 ★\nyou have 13");
    EXPECT_TRUE(gate->getComponent<ui::Animator>()->isPlaying("NotEnoughStars"));
    EXPECT_EQ(g.audio.playCount("refuse"), refusalsBefore + 1);
    // The refusal must leave the stored unlock untouched as well as the gate on the screen.
    EXPECT_EQ(g.store->getInt(keys::numbered(keys::kUnlockArena, 2)), 0);
    EXPECT_TRUE(gate->activeSelf()) << "the gate stays shut";
    // Long enough for the shake to end; after that the offset must be exactly zero, or the gate
    // would stay out of place.
    g.steps(90);
    EXPECT_FALSE(gate->getComponent<ui::Animator>()->isPlaying("NotEnoughStars"));
    EXPECT_EQ(gate->getComponent<ui::Element>()->offset, glm::vec2(0.0f)) << "the shake comes back to rest";
}

TEST(ArenaGateTest, TheRefusalNamesTheStarsNeededAndHeld) {
    EXPECT_EQ(game::ArenaUnlockPanel::refusalFor(30, 12), "Needs 30 ★\nyou have 12");
    EXPECT_EQ(game::ArenaUnlockPanel::refusalFor(180, 0), "Needs 180 ★\nyou have 0");
}

// --- The garage menu ------------------------------------------------------------------------------------

TEST(GarageMenuLayoutTest, EveryCategoryButtonSitsInItsPanelAboveFight) {
    for (const glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
        // A new game for each window size, so nothing from the first layout carries over to the
        // second.
        PanelGame g(size);
        g.engine.loadScene(game::scene::kGarage);
        g.steps(5);
        g.tap(g.find("FirstButton"));
        g.steps(90);
        const auto pixels = [&](GameObject* o) { return o->getComponent<ui::Element>()->pixelRect(); };
        const UiRect panel = pixels(g.find("BodyPartButtons"));
        const UiRect fight = pixels(g.find("FightButton"));
        for (const char* name : {"HeadButton", "LegsButton", "BatteryButton", "ShieldButton"}) {
            const UiRect b = pixels(g.find(name));
            // Pixel y grows downwards: a button's top may not be less than the panel's, nor its
            // bottom greater. Touching the panel's edge is allowed, but touching Fight is not.
            EXPECT_GE(b.y, panel.y) << name << " at " << size.x;
            EXPECT_LE(b.bottom(), panel.bottom()) << name << " sticks out of its panel at " << size.x;
            EXPECT_LT(b.bottom(), fight.y) << name << " at " << size.x;
        }
    }
}

}  // namespace
}  // namespace gb::test
