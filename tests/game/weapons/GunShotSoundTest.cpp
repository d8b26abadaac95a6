// The gun's shot sound: a take of its own each time, heard from the muzzle.

#include "engine/core/Scene.h"
#include "game/weapons/GunShot.h"
#include "tests/game/combat/FightFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(GunShotSound, EachShotIsATakeOfItsOwnFromTheMuzzle) {
    gb::test::FightFixture f;
    gb::AudioClip shot = gb::silentClip("shot", 0.05f);
    // Copies the clip's front variant by value before appending, since push_back may move the
    // vector's storage. The three copies carry takes 1 to 3, so the recorded plays can be told
    // apart by take.
    for (int take = 1; take < 4; ++take) {
        gb::ClipVariant v = shot.variants.front();
        v.take = take;
        shot.variants.push_back(v);
    }
    f.audio.addClip(shot);
    gb::GameObject* muzzle = nullptr;
    f.load([&](gb::Scene& s) {
        muzzle = &s.createObject("Muzzle");
        muzzle->transform().setPosition({6, 1, 0});
    });
    // The listener stands level with the muzzle, which lies six units away along the (1, 0, 0)
    // given here.
    f.audio.setListener({0, 1, 0}, {1, 0, 0});
    const gb::AudioSourceId source = f.audio.createSource();
    gb::game::GunParts gun;
    gun.muzzle = muzzle;
    for (int i = 0; i < 12; ++i) {
        gb::game::playGunShotSound(f.engine, source, "shot", gun);
        f.seconds(0.1);
    }
    std::set<int> takes;
    for (const gb::PlayRecord& p : f.audio.plays()) {
        if (p.clip != "shot") continue;
        takes.insert(p.take);
        EXPECT_GT(p.right, p.left) << "the muzzle is on the listener's right";
    }
    EXPECT_EQ(f.plays("shot"), 12);
    // The set drops repeats, so twelve plays of a single take would leave it with one entry.
    EXPECT_GE(takes.size(), 3u);
    gb::game::playGunShotSound(f.engine, {}, "shot", gun);
    EXPECT_EQ(f.plays("shot"), 12) << "no source, no sound";
}

}  // namespace
