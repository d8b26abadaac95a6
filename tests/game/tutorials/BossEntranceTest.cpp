/*
 * Runs arena 1 with real content on boss and ordinary levels and checks the entrance, the boss's
 * health bar and the boss's looks. A test calls open() first, which sets up sound and level and
 * loads the scene, and then moves the clock or ends the entrance by hand. The helpers look things
 * up again on each call, since the entrance removes itself and robots count only while active.
 * Handover is judged by the screens shown, the fight flags and the robots' finished intros.
 */
#include "engine/audio/SilentAudio.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/ContentFile.h"
#include "engine/core/SceneLookup.h"
#include "engine/ui/Text.h"
#include "game/combat/EnemyHealth.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDress.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/BossHealthBar.h"
#include "game/tutorials/ArenaEntry.h"
#include "game/tutorials/BossEntrance.h"
#include "tests/game/GameHarness.h"
#include "tests/support/SkipPresses.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using gb::game::BossEntrance;
using gb::game::BossHealthBar;
using gb::game::Enemy;

/// The real arena 1 on a level, with a silent mixer that records what played.
class BossArena : public ::testing::Test {
protected:
    gb::test::GameHarness h;
    // Declared after the harness because it takes the engine's log. Members are destroyed in
    // reverse, so it also goes before the engine does.
    gb::SilentAudio audio{h.engine.log()};

    // Sound and the level number are in place before the scene loads, so that the arena starts
    // with both. The level differs between tests, which is why this is a call and not a SetUp.
    void open(int level) {
        h.engine.setAudio(&audio);
        gb::SoundBank::load(gb::contentDir() / "sounds", audio.sampleRate(), h.engine.log(),
                            gb::SoundBank::Render::LengthOnly)
            .installInto(audio);
        h.registerScenes(gb::test::testContent());
        h.store->setInt(gb::keys::kArenaLevelNumber, level);
        h.engine.loadScene(gb::game::scene::arena(1));
        h.frame();
    }
    void TearDown() override {
        // The scene is unloaded while the mixer still exists, since the mixer is destroyed before
        // the harness. The null check covers a test that stopped before a scene was loaded.
        if (gb::Scene* s = h.engine.currentScene()) s->unload();
    }
    gb::Scene& scene() { return *h.engine.currentScene(); }
    BossEntrance* entrance() { return gb::findInScene<BossEntrance>(scene()); }
    BossHealthBar* bar() { return gb::findInScene<BossHealthBar>(scene(), true); }
    bool shown(const char* name) {
        gb::GameObject* o = scene().find(name);
        return o && o->activeInHierarchy();
    }
    std::vector<Enemy*> enemies() {
        std::vector<Enemy*> out;
        for (gb::GameObject* o : scene().objects())
            if (auto* e = o->getComponent<Enemy>(); e && o->activeInHierarchy()) out.push_back(e);
        return out;
    }
    // The boss is known by the flag on its EnemyDress, and a robot without that component is
    // passed over. Returns null when no active robot is flagged.
    Enemy* boss() {
        for (Enemy* e : enemies())
            if (auto* d = e->gameObject().getComponent<gb::game::EnemyDress>(); d && d->isBoss) return e;
        return nullptr;
    }
    // Counts over the mixer's whole record, not since the last call, and matches the clip name
    // exactly.
    int played(const std::string& clip) {
        int n = 0;
        for (const auto& p : audio.plays()) n += p.clip == clip ? 1 : 0;
        return n;
    }
};

// Level 9's boss comes through the arena's last gate: the fight screens stay hidden and the robots hold
// still while the boss walks out to its two alternating steps and the gate drops behind it; then
// everything hands over at once.
TEST_F(BossArena, LevelNineOpensWithTheGateEntranceAndTheRobotsWaitForItsEnd) {
    open(9);
    EXPECT_EQ(gb::findInScene<gb::game::ArenaEntry>(scene()), nullptr) << "a boss level has no arena entry";
    BossEntrance* e = entrance();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(boss(), nullptr);
    EXPECT_EQ(e->nameText->text, "BOSS \u2014 Iron Jaw");
    EXPECT_EQ(e->script.closeSound, "gate_close") << "level 9 ends arena 1: the gate";
    EXPECT_FALSE(shown("FightScreen"));
    EXPECT_FALSE(shown("GeneralPanels"));
    // A copy of the position, taken before the clock runs, to measure the walk against.
    const glm::vec3 start = boss()->pelvisTransform->transform().position();
    const float seconds = e->script.seconds;
    // Stops 0.3 s short of the end. The later 0.6 s step then lands 0.3 s past it, so the two sets
    // of checks stand on either side of the handover.
    h.seconds(seconds - 0.3);
    ASSERT_NE(entrance(), nullptr) << "still running just before its end";
    EXPECT_FALSE(shown("FightScreen"));
    for (Enemy* robot : enemies()) EXPECT_FALSE(robot->introFinished) << "no robot fights during it";
    EXPECT_FALSE(h.engine.values().get<gb::game::EnemyFightFlags>().isFightBegin);
    const glm::vec3 walked = boss()->pelvisTransform->transform().position();
    // Only x and z count, so a change in height cannot pass for walking.
    EXPECT_GT(glm::length(glm::vec2(walked.x - start.x, walked.z - start.z)), 1.0f) << "the boss walked out";
    EXPECT_GE(played("boss_step1"), 2);
    EXPECT_GE(played("boss_step2"), 2);
    EXPECT_EQ(played("boss_door"), 1);
    EXPECT_EQ(played("gate_close"), 1);
    h.seconds(0.6);
    EXPECT_EQ(entrance(), nullptr) << "it removes itself";
    EXPECT_EQ(scene().find("BossEntranceScreen"), nullptr);
    EXPECT_TRUE(shown("FightScreen"));
    EXPECT_TRUE(shown("GeneralPanels"));
    EXPECT_TRUE(h.engine.values().get<gb::game::EnemyFightFlags>().isFightBegin);
    // One more frame lets the robots act on the begun fight before their intros are checked.
    h.frame();
    for (Enemy* robot : enemies()) EXPECT_TRUE(robot->introFinished);
    // The whole run stays below the robots' own intro time, so the finished intros above cannot
    // come from that time running out.
    EXPECT_LT(seconds + 0.3, gb::game::Enemy::kIntroSeconds) << "over before the robots' own intros run out";
}

using SkipCase = gb::test::SkipPress;

class BossEntranceSkip : public BossArena, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(BossEntranceSkip, ATapOrAKeyEndsItAtOnceButTheBackKeyDoesNot) {
    const SkipCase c = GetParam();
    open(9);
    h.seconds(0.5);
    c.press(h.input, true);
    h.frame();
    c.press(h.input, false);
    h.frame();
    EXPECT_EQ(entrance() == nullptr, c.skips);
    EXPECT_EQ(h.engine.values().get<gb::game::EnemyFightFlags>().isFightBegin, c.skips);
    EXPECT_EQ(shown("FightScreen"), c.skips);
    // After a skip the walking flag must be clear, or the boss would still count as walking in the
    // fight. When the press does not skip, either value passes.
    EXPECT_FALSE(h.engine.values().get<gb::game::BossEntranceFlags>().isWalking && c.skips);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BossEntranceSkip, ::testing::ValuesIn(gb::test::skipPresses()),
                         gb::test::skipPressName);

// The boss's bar comes with the fight screens, names the boss and follows its health down to empty.
TEST_F(BossArena, TheBossBarShowsTheBossHealthAndEmptiesWithIt) {
    open(9);
    // Ends the entrance directly, with no input and no wait for its timetable.
    entrance()->finishAnimation();
    h.seconds(0.6);
    BossHealthBar* b = bar();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->hasBoss());
    EXPECT_TRUE(shown("BossBar"));
    EXPECT_EQ(b->nameText->text, "BOSS \u2014 Iron Jaw");
    EXPECT_FLOAT_EQ(b->shown(), 1.0f);
    gb::game::EnemyHealth* hp = boss()->health;
    ASSERT_NE(hp, nullptr);
    // Health is written straight to the component. The bar must show the fraction 0.25, while its
    // text drops decimals: 37.5 of 150 would read "37/150".
    hp->hp = hp->maxHp * 0.25f;
    h.frame();
    EXPECT_NEAR(b->shown(), 0.25f, 1e-4f);
    EXPECT_EQ(b->healthText->text,
              std::to_string(static_cast<int>(hp->hp)) + "/" + std::to_string(static_cast<int>(hp->maxHp)));
    // A last blow can take health below zero. The bar and its text must both stop at 0 and not
    // show -12.
    hp->hp = -12;
    hp->isDestroyed = true;
    h.frame();
    EXPECT_FLOAT_EQ(b->shown(), 0.0f);
    EXPECT_EQ(b->healthText->text, "0/" + std::to_string(static_cast<int>(hp->maxHp)));
}

// Counts the object and its descendants whose own local x scale matches. A child of an enlarged
// piece is not counted unless it is scaled itself.
int bulkierPieces(const gb::GameObject& object, float scale) {
    int n = std::abs(object.transform().localScale().x - scale) < 1e-4f ? 1 : 0;
    for (const gb::GameObject* child : object.children()) n += bulkierPieces(*child, scale);
    return n;
}

// The boss stands out from its robots: its armour is drawn bulkier and it glows harder in its own colour.
TEST_F(BossArena, TheBossIsDrawnBulkierAndGlowsHarderThanItsRobots) {
    open(9);
    const gb::game::BossEntranceContent& look = gb::game::bossEntrances(h.engine);
    // With a scale of 1, pieces of ordinary size would match too and the counts below would tell
    // nothing apart.
    ASSERT_GT(look.lookScale, 1.0f);
    int bosses = 0;
    for (Enemy* robot : enemies()) {
        const auto* dress = robot->gameObject().getComponent<gb::game::EnemyDress>();
        const int bulky = bulkierPieces(robot->gameObject(), look.lookScale);
        // The dress is used without a null check, so the test relies on each active robot in this
        // arena having one.
        if (dress->isBoss) {
            ++bosses;
            EXPECT_GE(bulky, 10) << "every armour piece of the boss";
            EXPECT_GT(dress->bossPaint.accentStrength, gb::game::RobotPaint::enemy().accentStrength);
        } else {
            EXPECT_EQ(bulky, 0) << "its robots keep their size";
        }
    }
    // Without this count the loop could pass with no boss in it, as the boss checks would never
    // run.
    EXPECT_EQ(bosses, 1);
}

// An ordinary level keeps the arena entry and shows no boss bar.
TEST_F(BossArena, ALevelWithoutABossShowsNeitherTheEntranceNorTheBar) {
    open(1);
    EXPECT_EQ(entrance(), nullptr);
    EXPECT_NE(gb::findInScene<gb::game::ArenaEntry>(scene()), nullptr);
    // The entry is ended so that the fight screens come up. The hidden bar then means that there
    // is no boss, not that the opening still covers it.
    gb::findInScene<gb::game::ArenaEntry>(scene())->finishAnimation();
    h.seconds(1.0);
    // The bar component is present on an ordinary level too and simply has no boss.
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->hasBoss());
    EXPECT_TRUE(shown("GeneralPanels"));
    EXPECT_FALSE(shown("BossBar"));
    EXPECT_EQ(scene().find("BossDoor"), nullptr);
}

}  // namespace
