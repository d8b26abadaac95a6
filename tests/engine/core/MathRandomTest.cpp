/*
 * Checks the numeric helpers the game builds on: rounding, seeded random draws, rotations,
 * smoothing and the store of resettable values. Each test works on its own local objects, so none
 * depends on another or on their order. Rotations are compared by the angle between them or by
 * where they turn an axis, since different Euler angles can describe the same rotation.
 */
#include "engine/core/MathUtil.h"
#include "engine/core/ProgramValues.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using gb::math::vec3;

TEST(RoundingTest, HalvesGoToEven) {
    // A half goes to the even neighbour, so 1.5 and 2.5 both give 2, and the negative side mirrors
    // this. 2.4999 and 2.5001 are not halves and round to the nearest whole number.
    const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},    {-0.5, 0},
                                            {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7.0, 7}};
    for (auto [in, out] : cases) EXPECT_EQ(gb::roundToInt(in), out) << in;
}

TEST(RandomTest, WholeRangeExcludesUpperAndRealRangeIncludesBoth) {
    gb::Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    // Only 3, 4, 5 and 6 can be drawn, so four distinct values mean that each of them turned up.
    EXPECT_EQ(seen.size(), 4u);
    // An empty range gives back its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        const float f = r.range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
}

TEST(RandomTest, SameSeedSameDraws) {
    gb::Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
    // The draws are ours, not the library's: pin the first ones so a vendor change cannot move them.
    gb::Random c(1);
    EXPECT_EQ(c.nextU32(), 1791095845u);
}

TEST(MathTest, EulerRoundTripsInTheEngineOrder) {
    const vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 10, 200}};
    for (vec3 e : cases) {
        const auto q = gb::math::euler(e);
        const auto back = gb::math::euler(gb::math::eulerAngles(q));
        EXPECT_LT(gb::math::angleBetween(q, back), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
    // Yaw 90 turns forward onto right.
    const vec3 f = gb::math::euler(0, 90, 0) * gb::math::kForward;
    EXPECT_NEAR(glm::length(f - gb::math::kRight), 0, 1e-5f);
    // Angles are reported from 0 up to 360, so a yaw of -90 reads back as 270.
    EXPECT_NEAR(gb::math::eulerAngles(gb::math::euler(0, -90, 0)).y, 270, 1e-3f);
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
    // The third and fourth directions are not of unit length, so the result is compared with the
    // normalized one.
    const vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 0, 1}, {0.3f, -0.2f, 0.9f}};
    for (vec3 d : dirs) {
        const auto q = gb::math::lookRotation(d);
        EXPECT_LT(glm::length(q * gb::math::kForward - glm::normalize(d)), 1e-4f);
        EXPECT_GT((q * gb::math::kUp).y, 0.0f);
        EXPECT_NEAR((q * gb::math::kRight).y, 0.0f, 1e-4f) << "no roll";
    }
    // Straight up must not produce NaN.
    const auto up = gb::math::lookRotation({0, 1, 0});
    EXPECT_FALSE(std::isnan(up.w));
}

TEST(MathTest, CriticallyDampedArrivesWithoutOvershoot) {
    // The speed is passed by reference and carries over between calls, so each motion needs its
    // own variable that starts at 0.
    float v = 0, x = 0;
    float maxX = 0;
    for (int i = 0; i < 300; ++i) {
        x = gb::math::criticallyDamped(x, 10, v, 0.3f, 1.0f / 60);
        maxX = std::max(maxX, x);
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    EXPECT_LE(maxX, 10.0f);
    // Angles go the short way round.
    float av = 0;
    // From 350 to 10 the short way is 20 degrees upward through 360. The result is above 350 and
    // not wrapped; the long way would have taken it down.
    const float a = gb::math::criticallyDampedAngle(350, 10, av, 0.1f, 1.0f / 60);
    EXPECT_GT(a, 350);
}

TEST(MathTest, BlendsTakeTheShortWay) {
    const auto a = gb::math::euler(0, 10, 0);
    // A blend that ignored the sign would go the long way round; the short way puts the middle of
    // 10 and 30 at 20.
    const auto b = -gb::math::euler(0, 30, 0);  // same rotation, opposite sign
    EXPECT_NEAR(gb::math::eulerAngles(gb::math::slerp(a, b, 0.5f)).y, 20, 1e-3f);
    EXPECT_NEAR(gb::math::eulerAngles(gb::math::nlerp(a, b, 0.5f)).y, 20, 1e-2f);
}

TEST(ProgramValuesTest, ResetBringsDefaultsBack) {
    struct FightValues {
        int enemiesCount = 0;
        float fullHealth = 0;
    };
    gb::ProgramValues values;
    values.get<FightValues>().enemiesCount = 12;
    // Works on the same stored instance as the line above: get returns a reference to one object
    // per type, and its first use starts from the member defaults.
    values.get<FightValues>().fullHealth += 300;
    EXPECT_EQ(values.get<FightValues>().enemiesCount, 12);
    values.resetAll();
    EXPECT_EQ(values.get<FightValues>().enemiesCount, 0);
    EXPECT_EQ(values.get<FightValues>().fullHealth, 0);
}

}  // namespace
