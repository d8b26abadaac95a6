/*
 * Plays the opening of arena 1 at level 1 in the game harness and checks how it gives way to the
 * fight. One test lets the time run out, and the other sends a press from the shared list and
 * expects the handover only where that press should skip. The fixture loads the scene before each
 * test, and its helpers search the current scene again on every call, because the entry disappears
 * while a test is running.
 */
#include "engine/core/SceneLookup.h"
#include "engine/ui/Text.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/tutorials/ArenaEntry.h"
#include "tests/game/GameHarness.h"
#include "tests/support/SkipPresses.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using gb::game::ArenaEntry;
using gb::game::Enemy;

class ArenaEntryTest : public ::testing::Test {
protected:
    gb::test::GameHarness h;

    // The level number is stored before the arena loads, and one frame runs before a test looks at
    // the scene.
    void SetUp() override {
        h.registerScenes(gb::test::testContent());
        h.store->setInt(gb::keys::kArenaLevelNumber, 1);
        h.engine.loadScene(gb::game::scene::arena(1));
        h.frame();
    }
    ArenaEntry* entry() { return gb::findInScene<ArenaEntry>(*h.engine.currentScene()); }
    Enemy* enemy() { return gb::findInScene<Enemy>(*h.engine.currentScene()); }
    // A missing object counts as not shown, so a false result does not prove that the object
    // exists.
    bool shown(const char* name) {
        gb::GameObject* o = h.engine.currentScene()->find(name);
        return o && o->activeInHierarchy();
    }
    float enemyDistance() {
        Enemy* e = enemy();
        return glm::length(e->pelvisTransform->transform().position() - e->target->transform().position());
    }
};

// Left alone, the opening shows the level and hides the controls, then hands over: the enemies leave their
// intro pose and close in on the player well before their own 7 s fallback.
TEST_F(ArenaEntryTest, WithNoInputTheEnemiesChaseWithinTheEntryAndASecond) {
    ArenaEntry* opening = entry();
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(enemy(), nullptr);
    EXPECT_EQ(opening->levelText->text, "LEVEL 1");
    EXPECT_FALSE(shown("FightScreen")) << "the controls wait for the fight";
    EXPECT_FALSE(enemy()->introFinished);
    // The length is copied now because the entry is gone once the clock has passed it.
    const float seconds = opening->seconds;
    h.seconds(seconds + 1.0);
    EXPECT_EQ(entry(), nullptr) << "the entry removes itself";
    EXPECT_TRUE(shown("FightScreen"));
    EXPECT_TRUE(shown("GeneralPanels"));
    EXPECT_EQ(h.engine.currentScene()->find("ArenaEntryScreen"), nullptr);
    ASSERT_NE(enemy(), nullptr);
    EXPECT_TRUE(enemy()->introFinished);
    // This bounds the whole wait below the fallback, so the finished intros above must come from
    // the handover.
    EXPECT_LT(seconds + 1.0, 7.0);
    // The gap must shrink by more than 0.3 in 1.5 s: from 8, say, to under 7.7.
    const float before = enemyDistance();
    h.seconds(1.5);
    EXPECT_LT(enemyDistance(), before - 0.3f) << "the enemy runs at the player";
}

using SkipCase = gb::test::SkipPress;

class ArenaEntrySkip : public ArenaEntryTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(ArenaEntrySkip, ATapOrAKeyStartsTheFightAtOnceButTheBackKeyDoesNot) {
    const SkipCase c = GetParam();
    h.seconds(0.5);
    // Press and release fall in separate frames, so the game sees both the held and the released
    // state.
    c.press(h.input, true);
    h.frame();
    c.press(h.input, false);
    h.frame();
    // One set of checks serves both outcomes: a skipping press must remove the entry, begin the
    // fight and show the controls, while any other must do none of these.
    EXPECT_EQ(entry() == nullptr, c.skips);
    EXPECT_EQ(h.engine.values().get<gb::game::EnemyFightFlags>().isFightBegin, c.skips);
    EXPECT_EQ(shown("FightScreen"), c.skips);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ArenaEntrySkip, ::testing::ValuesIn(gb::test::skipPresses()),
                         gb::test::skipPressName);

}  // namespace
