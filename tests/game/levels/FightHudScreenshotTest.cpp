/*
 * Runs the whole game offscreen and checks the colours of the finished picture at the places of
 * HUD objects. For each shot a new app starts in arena 1, skips the opening, takes on the state
 * the shot describes and finishes its tweens before the picture is read. That order matters, since
 * a panel still opening or a hidden fight screen would put other colours under the sampled points.
 * The fight and victory shots have checks on their contents; the other two are held to starting,
 * drawing and the right width.
 */
#include "app/GameApp.h"
#include "engine/render/Renderer.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/ComboMeter.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/EnemyHitPart.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/FightScreenController.h"
#include "game/levels/VictoryTracker.h"
#include "scenes/FightHud.h"
#include "tests/support/TestSupport.h"

#include "engine/core/SceneLookup.h"
#include "game/tutorials/ArenaEntry.h"
#include "game/tutorials/BossEntrance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using gb::app::GameApp;
using gb::game::FightScreenController;
using gb::game::VictoryTracker;

/// One picture of the fight screen over arena 1: a state set up after the arena's first frames.
struct Shot {
    // Also the name of the shot's data folder and picture file. Its beginning picks the
    // preparation and the checks: "fight" stores level 9 and tests the HUD, "victory" tests the
    // second star.
    const char* name;
    int width, height;
    // Called once between two frames, when the opening has been skipped.
    std::function<void(GameApp&)> setup;
};

// Neither the object nor the component is checked for null, so the name must exist in the current
// scene and carry a T.
template <class T>
T& the(GameApp& app, const char* object) {
    return *app.engine().currentScene()->find(object)->getComponent<T>();
}

/// Level 9 a little way in: one of its three robots down, the others dressed with their bars and sparks.
void midFight(GameApp& app) {
    gb::Scene& scene = *app.engine().currentScene();
    std::vector<gb::game::EnemyHealth*> enemies;
    // The robots are gathered first and dressed afterwards, so nothing is added to the scene while
    // its objects are being walked. Robots that are not active in the hierarchy are left out.
    for (gb::GameObject* o : scene.objects())
        if (auto* hp = o->getComponent<gb::game::EnemyHealth>(); hp && o->activeInHierarchy())
            enemies.push_back(hp);
    for (gb::game::EnemyHealth* hp : enemies) {
        std::vector<gb::game::EnemyHitPart*> parts;
        hp->gameObject().getComponentsInChildren(parts);
        // Stays null when no part carries the head tag, and goes on to addEnemyFeedback like that.
        // With several tagged parts the last one is taken.
        gb::GameObject* head = nullptr;
        for (auto* p : parts)
            if (p->gameObject().compareTag(gb::game::tags::kEnemyHead)) head = &p->gameObject();
        gb::scenes::addEnemyFeedback(scene, *hp, head, parts);
        hp->coinReward = 40;
    }
    // With 1 health left, a hit of 45 is sure to bring the last robot down, which makes the "1/3"
    // checked in the picture.
    if (!enemies.empty()) {
        enemies.back()->hp = 1;
        enemies.back()->takeHit(45, "PlayerHand1");
    }
    // Needs a second robot, otherwise front() would be the one just destroyed. Its present health
    // becomes the maximum and is then cut to 40 %; the hit of 0 sends it through takeHit() with
    // that share.
    if (enemies.size() > 1) {
        enemies.front()->maxHp = enemies.front()->hp;
        enemies.front()->hp *= 0.4f;
        enemies.front()->takeHit(0, "");
    }
    auto& ui = the<FightScreenController>(app, "UIController");
    // The robot's battery and health as a hard fight leaves them: health low enough to warn.
    ui.playerStatus.healthBar->setFillAmount(0.34f);
    ui.playerStatus.energyBar->setFillAmount(0.72f);
    ui.playerStatus.lowHealthWarning->setActive(true);
    ui.playerStatus.warningPanel->setActive(true);
    auto& combo = the<gb::game::ComboMeter>(app, "ComboController");
    // The hits are written straight into the field, so updateLevel() has to bring the combo level
    // into line with them.
    combo.hits = 15;
    combo.updateLevel();
}

// The total is set to four first, so that four kills complete the fight whatever robots the arena
// itself holds.
void victory(GameApp& app) {
    app.engine().values().get<gb::game::FightTotals>().enemiesCount = 4;
    auto& v = the<VictoryTracker>(app, "ViktoryController");
    the<FightScreenController>(app, "UIController").addCoins(128);
    for (int i = 0; i < 4; ++i) v.countKill();
    v.win();  // what the last kill schedules, without waiting for it
}

/// The colour at the centre of a HUD object, as drawn.
glm::vec3 colourAt(GameApp& app, const std::vector<std::uint8_t>& rgba, int w, const char* object,
                   glm::vec2 share = {0.5f, 0.5f}) {
    auto* o = app.engine().currentScene()->find(object);
    // A colour no pixel can have. It fails gold(), and also a test for more red than green, since
    // all its channels are equal.
    if (!o) return glm::vec3(-1);
    const gb::UiRect r = o->getComponent<gb::ui::Element>()->pixelRect();
    // `share` goes from the top left corner, so {0.5, 0.3} is a point above the centre. With four
    // bytes to a pixel, x 100 and y 50 in a picture 1280 wide begin at byte (50 * 1280 + 100) * 4
    // = 256400. The point must lie within the picture, as the index is not clamped.
    const int x = static_cast<int>(r.x + r.width * share.x), y = static_cast<int>(r.y + r.height * share.y);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
}

// Much red, a fair amount of green and little blue. White fails by its blue and pure red by its
// missing green.
bool gold(glm::vec3 c) {
    return c.r > 180 && c.g > 130 && c.b < 120;
}

// Real GL without an X server: SDL's offscreen driver on Mesa's software renderer. Set GEARBRAWL_SHOTS to a
// folder to keep the pictures.
TEST(FightHudOnScreen, TheFightScreenReadsInEachStateAtBothSizes) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    gb::test::TempDir dir;
    const char* keep = std::getenv("GEARBRAWL_SHOTS");
    const std::filesystem::path out = keep ? std::filesystem::path(keep) : std::filesystem::path();
    const Shot shots[] = {
        {"fight-720", 1280, 720, midFight},
        {"fight-1080", 1920, 1080, midFight},
        {"destroyed-720", 1280, 720,
         [](GameApp& app) { the<FightScreenController>(app, "UIController").showLoss(); }},
        {"no-energy-720", 1280, 720,
         [](GameApp& app) { the<FightScreenController>(app, "UIController").showNoEnergy(); }},
        {"victory-1080", 1920, 1080, victory},
    };
    for (const Shot& shot : shots) {
        gb::app::Options o;
        // A folder for each shot keeps the level 9 stored for the fights from reaching the other
        // shots.
        o.dataDir = (dir.path() / shot.name).string();
        o.logLevel = "warn";
        o.scene = "arena1";
        o.width = shot.width;
        o.height = shot.height;
        // Five frames are run by hand below; the loop after the tweens runs the ones that are
        // left.
        o.frames = 8;
        o.screenshot = (dir.path() / (std::string(shot.name) + ".png")).string();  // real GL, fixed steps
        // The store is written, flushed and closed with this block, before the app opens the same
        // folder and reads the level.
        if (std::string(shot.name).rfind("fight", 0) == 0) {
            // Level 9: the boss and two robots.
            gb::Log quiet(gb::LogLevel::Off);
            auto store =
                gb::ProgressStore::open(o.dataDir, quiet, [] { return std::string("20260101-120000"); });
            store->setInt(gb::keys::kArenaLevelNumber, 9);
            store->flush();
        }
        GameApp app(o);
        int code = -1;
        ASSERT_TRUE(app.init(code)) << "no window could be opened";
        for (int i = 0; i < 3; ++i) app.runFrame();
        // The arena's opening hides the fight screen; the player skips it.
        if (auto* entry = gb::findInScene<gb::game::ArenaEntry>(*app.engine().currentScene()))
            entry->finishAnimation();
        if (auto* entrance = gb::findInScene<gb::game::BossEntrance>(*app.engine().currentScene()))
            entrance->finishAnimation();
        app.runFrame();
        shot.setup(app);
        app.runFrame();
        // The interface's tweens (panels opening, stars popping in) run to their end at once.
        for (gb::GameObject* object : app.engine().currentScene()->objects())
            if (auto* tween = object->getComponent<gb::ui::Animator>()) tween->advance(2.0f);
        // runFrame() does the work in the condition and returns false when the run is over, so the
        // body is empty.
        while (app.runFrame()) {
        }
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(app.display().renderer().readPixels(rgba, w, h));
        // colourAt() finds its rows by this width, so a wrong one must stop the test before any
        // colour is read.
        ASSERT_EQ(w, shot.width);
        if (keep) app.display().renderer().writePng(out / (std::string(shot.name) + ".png"));
        const std::string name = shot.name;
        if (name.rfind("fight", 0) == 0) {
            EXPECT_TRUE(gold(colourAt(app, rgba, w, "CoinIcon", {0.5f, 0.3f}))) << name;
            EXPECT_TRUE(gold(colourAt(app, rgba, w, "Star1", {0.5f, 0.45f}))) << name << ": the first star";
            EXPECT_EQ(the<VictoryTracker>(app, "ViktoryController").killCountText->text, "1/3") << name;
            EXPECT_FALSE(gold(colourAt(app, rgba, w, "StarSlot2", {0.5f, 0.45f})))
                << name << ": not the second";
            // Taken a fifth of the way along, because the bar is filled to 0.34 and its middle
            // would show the empty part.
            const glm::vec3 health = colourAt(app, rgba, w, "HealthScroll", {0.2f, 0.5f});
            EXPECT_GT(health.r, health.g) << name << ": a low health bar turns red";
            const glm::vec3 heart = colourAt(app, rgba, w, "HealthIcon", {0.5f, 0.55f});
            EXPECT_GT(heart.r, heart.g) << name << ": the heart turns with the bar";
        }
        if (name.rfind("victory", 0) == 0) {
            EXPECT_TRUE(gold(colourAt(app, rgba, w, "ViktoryPanelStar2", {0.5f, 0.45f}))) << name;
        }
    }
}

}  // namespace
