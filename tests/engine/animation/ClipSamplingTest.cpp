#include "engine/animation/AnimationClip.h"
#include "tests/engine/animation/AnimationTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gb {
namespace {

using test::degreesApart;
using test::makeClip;

constexpr float kPi = 3.14159265358979f;

void expectVecNear(glm::vec3 a, glm::vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(ClipSampling, LinearKeysFollowSlerp) {
    const glm::quat a = math::euler(10, 20, 30), b = math::euler(-40, 100, 5);
    auto clip =
        makeClip("c", 2, false,
                 {{"arm", {{0.5f, a, KeyInterpolation::Linear}, {1.5f, b, KeyInterpolation::Linear}}, {}}});
    for (float u : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        const BoneSample s = clip->sample(0, 0.5 + u);
        EXPECT_TRUE(s.hasRotation);
        EXPECT_LT(degreesApart(s.rotation, math::slerp(a, b, u)), 0.01f) << "u = " << u;
    }
    // Halfway through a quarter turn about Y is an eighth of a turn.
    auto turn = makeClip("t", 1, false,
                         {{"arm",
                           {{0, math::euler(0, 0, 0), KeyInterpolation::Linear},
                            {1, math::euler(0, 90, 0), KeyInterpolation::Linear}},
                           {}}});
    EXPECT_LT(degreesApart(turn->sample(0, 0.5).rotation, math::angleAxis(45, math::kUp)), 0.01f);
}

TEST(ClipSampling, HoldsOutsideKeysAndSteps) {
    const glm::quat a = math::euler(0, 0, 0), b = math::euler(60, 0, 0);
    auto once = makeClip("c", 3, false,
                         {{"arm", {{1, a, KeyInterpolation::Step}, {2, b, KeyInterpolation::Linear}}, {}}});
    EXPECT_LT(degreesApart(once->sample(0, 0.2).rotation, a), 1e-3f);  // before the first key
    EXPECT_LT(degreesApart(once->sample(0, 1.9).rotation, a), 1e-3f);  // stepped: holds until the next key
    EXPECT_LT(degreesApart(once->sample(0, 2.7).rotation, b), 1e-3f);  // after the last key
    expectVecNear(once->sample(0, 1.5).angularVelocity, glm::vec3(0), 1e-6f);
    expectVecNear(once->sample(0, 2.7).angularVelocity, glm::vec3(0), 1e-6f);
}

TEST(ClipSampling, LoopWrapsFromLastKeyToFirst) {
    // Keys at 0 and 1 of a 2 s loop: the second half of the loop travels back from the last key to the first.
    const glm::quat a = math::euler(0, 0, 0), b = math::euler(0, 80, 0);
    auto clip = makeClip("c", 2, true,
                         {{"arm", {{0, a, KeyInterpolation::Linear}, {1, b, KeyInterpolation::Linear}}, {}}});
    EXPECT_LT(degreesApart(clip->sample(0, clip->wrapTime(1.5)).rotation, math::euler(0, 40, 0)), 0.01f);
    EXPECT_LT(degreesApart(clip->sample(0, clip->wrapTime(4.5)).rotation, math::euler(0, 40, 0)), 0.01f);
    expectVecNear(clip->sample(0, 1.5).angularVelocity, glm::vec3(0, -80 * kPi / 180, 0), 1e-4f);
}

TEST(ClipSampling, ConstantSpinReadsBackItsRate) {
    // One full turn about Y every 2 s, keyed every quarter turn: 180°/s everywhere, across keys and the wrap.
    std::vector<RotationKey> keys;
    for (int i = 0; i < 4; ++i)
        keys.push_back({0.5f * i, math::euler(0, 90.0f * i, 0), KeyInterpolation::Linear});
    auto clip = makeClip("spin", 2, true, {{"arm", keys, {}}});
    for (double t : {0.0, 0.1, 0.49, 0.5, 1.26, 1.75, 1.99}) {
        const BoneSample s = clip->sample(0, t);
        expectVecNear(s.angularVelocity, glm::vec3(0, kPi, 0), 1e-4f);
        EXPECT_LT(degreesApart(s.rotation, math::angleAxis(static_cast<float>(180 * t), math::kUp)), 0.01f)
            << t;
    }
}

TEST(ClipSampling, AngularVelocityIsInTheParentFrame) {
    // A bone pitched 30° that then turns 90° about the parent's vertical axis: in the parent frame that is
    // a pure turn about Y, although about the bone's own axes it is not.
    const glm::quat pitched = math::euler(30, 0, 0);
    const glm::quat turned = math::angleAxis(90, math::kUp) * pitched;
    auto clip = makeClip(
        "c", 1, false,
        {{"arm", {{0, pitched, KeyInterpolation::Linear}, {1, turned, KeyInterpolation::Linear}}, {}}});
    expectVecNear(clip->sample(0, 0.3).angularVelocity, glm::vec3(0, kPi / 2, 0), 1e-4f);
}

TEST(ClipSampling, AngularVelocityMatchesTheMotion) {
    // Whatever the interpolation, the reported rate is the derivative of the sampled rotation.
    const std::vector<RotationKey> keys = {{0.0f, math::euler(0, 0, 0), KeyInterpolation::Smooth},
                                           {0.375f, math::euler(-80, 10, 20), KeyInterpolation::Linear},
                                           {0.625f, math::euler(-10, -40, 0), KeyInterpolation::Smooth},
                                           {0.875f, math::euler(20, 0, -30), KeyInterpolation::Smooth}};
    auto clip = makeClip("c", 1.25f, true, {{"arm", keys, {}}});
    const double h = 1e-3;
    for (double t : {0.05, 0.2, 0.33, 0.45, 0.55, 0.7, 0.85, 1.0, 1.2}) {
        const BoneSample s = clip->sample(0, t);
        const glm::vec3 numeric =
            test::finiteRate(clip->sample(0, t - h).rotation, clip->sample(0, t + h).rotation, 2 * h);
        expectVecNear(s.angularVelocity, numeric, 0.02f);
    }
    // A smooth segment starts and ends at rest.
    expectVecNear(clip->sample(0, 0.0).angularVelocity, glm::vec3(0), 1e-5f);
    expectVecNear(clip->sample(0, 0.625).angularVelocity, glm::vec3(0), 1e-5f);
}

TEST(ClipSampling, KeysChangedAndSortedAgainAreWhatPlays) {
    // Each segment's turn is worked out ahead: a clip whose keys change must play the new keys once sorted
    // again, and a clip never sorted (or grown by a key since) must still play its keys, not a stale turn.
    const std::vector<RotationKey> before = {{0, math::euler(0, 0, 0), KeyInterpolation::Linear},
                                             {1, math::euler(0, 90, 0), KeyInterpolation::Linear}};
    auto clip = makeClip("c", 2, true, {{"arm", before, {}}});
    clip->tracks[0].rotations[1].rotation = math::euler(60, 0, 0);
    clip->sortKeys();
    EXPECT_LT(degreesApart(clip->sample(0, 0.5).rotation, math::euler(30, 0, 0)), 0.01f);
    EXPECT_LT(degreesApart(clip->sample(0, 1.5).rotation, math::euler(30, 0, 0)), 0.01f) << "the wrap";

    clip->tracks[0].rotations.push_back({1.5f, math::euler(0, 0, 80), KeyInterpolation::Linear});
    EXPECT_LT(degreesApart(clip->sample(0, 1.25).rotation,
                           math::slerp(math::euler(60, 0, 0), math::euler(0, 0, 80), 0.5f)),
              0.01f);

    AnimationClip unsorted;
    unsorted.length = 2;
    unsorted.loop = true;
    unsorted.tracks = {{"arm", before, {}}};
    const auto sorted = makeClip("s", 2, true, {{"arm", before, {}}});
    for (double t : {0.25, 0.75, 1.5}) {
        const BoneSample a = unsorted.sample(0, t), b = sorted->sample(0, t);
        EXPECT_EQ(a.rotation, b.rotation) << t;
        EXPECT_EQ(a.angularVelocity, b.angularVelocity) << t;
    }
}

TEST(ClipSampling, PositionsInterpolateWithTheirVelocity) {
    BoneTrack t{"pelvis",
                {},
                {{0, glm::vec3(0, 1, 0), KeyInterpolation::Linear},
                 {2, glm::vec3(4, 1, 0), KeyInterpolation::Smooth}}};
    auto clip = makeClip("c", 2, false, {t});
    const BoneSample s = clip->sample(0, 0.5);
    EXPECT_FALSE(s.hasRotation);
    ASSERT_TRUE(s.hasPosition);
    expectVecNear(s.position, glm::vec3(1, 1, 0), 1e-5f);
    expectVecNear(s.velocity, glm::vec3(2, 0, 0), 1e-5f);
}

TEST(ClipSampling, EventsOncePerPass) {
    auto clip = makeClip("c", 1, true, {}, {{0.0f, "Start", {}}, {0.25f, "Quarter", {}}, {1.0f, "End", {}}});
    std::vector<ReachedEvent> out;
    clip->reachedEvents(0.2, 3.1, out);  // passes 0..3; the end of a pass and the start of the next coincide
    std::vector<std::pair<double, std::string>> got;
    for (const ReachedEvent& r : out) got.emplace_back(r.when, r.event->op);
    const std::vector<std::pair<double, std::string>> want = {{0.25, "Quarter"}, {1, "End"}, {1, "Start"},
                                                              {1.25, "Quarter"}, {2, "End"}, {2, "Start"},
                                                              {2.25, "Quarter"}, {3, "End"}, {3, "Start"}};
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace gb
