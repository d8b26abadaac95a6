// What a fight sounds like in the real arena: one sound per blow, as hard as the blow, in takes that vary;
// footsteps in takes of their own; the fight's end with its own stings.

#include "engine/core/GameObject.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/PlayerHealth.h"
#include "tests/game/SoundArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using gb::PlayRecord;
using gb::game::EnemyHealth;

std::vector<EnemyHealth*> enemiesOf(gb::Scene& scene) {
    std::vector<EnemyHealth*> enemies;
    for (gb::GameObject* o : scene.objects())
        if (o->name() == "Enemy" && o->activeInHierarchy())
            if (auto* e = o->getComponent<EnemyHealth>()) enemies.push_back(e);
    return enemies;
}

// A light blow is a dull, soft light hit; a medium one the heavy hit alone; only a strong one adds the
// light one's rattle 0.2 s later, under it. Never the old double of heavy and late light for every blow.
TEST(FightSounds, EachBlowSoundsOnceAsHardAsItWas) {
    gb::test::SoundArena a(2);
    std::vector<EnemyHealth*> enemies = enemiesOf(a.scene());
    ASSERT_FALSE(enemies.empty());
    EnemyHealth* enemy = enemies.front();
    enemy->hp = enemy->maxHp = 1e6f;
    auto blow = [&](float power) {
        const std::size_t from = a.audio.plays().size();
        enemy->takeHit(power, "PlayerHand1");
        a.h.seconds(0.4);
        return from;
    };

    std::size_t from = blow(33);
    ASSERT_EQ(a.starts("hit_light", from).size(), 1u);
    EXPECT_TRUE(a.starts("hit_heavy", from).empty());
    const PlayRecord light = a.starts("hit_light", from)[0];
    EXPECT_LT(light.brightness, 1.0f) << "a soft blow plays the dull rendering";

    from = blow(45);
    EXPECT_EQ(a.starts("hit_heavy", from).size(), 1u);
    EXPECT_TRUE(a.starts("hit_light", from).empty()) << "a medium blow is no double";

    from = blow(58);
    ASSERT_EQ(a.starts("hit_heavy", from).size(), 1u);
    ASSERT_EQ(a.starts("hit_light", from).size(), 1u) << "a strong blow rattles on";
    const PlayRecord strong = a.starts("hit_heavy", from)[0];
    EXPECT_EQ(strong.brightness, 1.0f);
    EXPECT_GT(strong.volume, light.volume * 1.3f) << "harder is louder";
    EXPECT_LT(a.starts("hit_light", from)[0].volume, strong.volume * 0.6f)
        << "the rattle sits under the blow";
}

// Blow after blow, the takes and the pitch change: a flurry never repeats one waveform.
TEST(FightSounds, BlowsAndStepsVaryFromOneToTheNext) {
    gb::test::SoundArena a(2);
    std::vector<EnemyHealth*> enemies = enemiesOf(a.scene());
    ASSERT_FALSE(enemies.empty());
    EnemyHealth* enemy = enemies.front();
    enemy->hp = enemy->maxHp = 1e6f;
    for (int i = 0; i < 16; ++i) {
        enemy->takeHit(45, "PlayerHand1");
        a.h.seconds(0.1);
    }
    const std::vector<PlayRecord> heavy = a.starts("hit_heavy");
    ASSERT_GE(heavy.size(), 12u);
    std::set<int> takes;
    float low = 10, high = 0;
    for (const PlayRecord& p : heavy) {
        takes.insert(p.take);
        low = std::min(low, p.pitch * p.rate);
        high = std::max(high, p.pitch * p.rate);
    }
    EXPECT_GE(takes.size(), 3u);
    EXPECT_GT(high - low, 0.04f) << "pitches " << low << " … " << high;

    const std::size_t from = a.audio.plays().size();
    a.h.input.keyEvent(gb::Key::W, true);
    a.h.seconds(3);
    std::set<int> stepTakes;
    for (const PlayRecord& p : a.starts("footstep", from)) stepTakes.insert(p.take);
    EXPECT_GE(a.starts("footstep", from).size(), 4u);
    EXPECT_GE(stepTakes.size(), 2u);
}

// The fight's end has a sting of its own: rising for a victory, falling for a defeat; the gong stays the
// boss's.
TEST(FightSounds, VictoryAndDefeatHaveTheirOwnStings) {
    {
        gb::test::SoundArena a(1);
        const std::vector<EnemyHealth*> enemies = enemiesOf(a.scene());
        ASSERT_FALSE(enemies.empty());
        for (EnemyHealth* enemy : enemies) {
            enemy->hp = 1;
            enemy->takeHit(55, "PlayerHand1");
        }
        a.h.seconds(3);
        EXPECT_EQ(a.audio.playCount("victory"), 1);
        EXPECT_EQ(a.audio.playCount("defeat"), 0);
        EXPECT_EQ(a.audio.playCount("gong"), 0);
    }
    {
        gb::test::SoundArena a(1);
        auto* player = gb::findInScene<gb::game::PlayerHealth>(a.scene());
        ASSERT_NE(player, nullptr);
        player->defeat();
        a.h.seconds(0.5);
        EXPECT_EQ(a.audio.playCount("defeat"), 1);
        EXPECT_EQ(a.audio.playCount("victory"), 0);
        EXPECT_EQ(a.audio.playCount("gong"), 0);
    }
}

}  // namespace
