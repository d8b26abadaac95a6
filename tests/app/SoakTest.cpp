#include "app/AutoplayBot.h"
#include "app/GameApp.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "tests/support/AutoplayOptions.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GEARBRAWL_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GEARBRAWL_SOAK_ASAN 1
#endif
#ifdef GEARBRAWL_SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// What the heap holds now, as the allocator in use counts it.
std::size_t heapInUse() {
#ifdef GEARBRAWL_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Levels of every kind arena 1 has: fixed loadouts, random ones, the boss.
constexpr int kLevels[] = {1, 5, 9, 3, 7, 2, 8, 4, 6};
// A fight that runs this long without an end is cut, so one slow fight cannot take a slice.
constexpr double kLongestFight = 90;
// Growth of the heap between the end of the first fight and the end of any later one that counts as
// memory that is not flat: a fight's whole scene is megabytes, a leak per fight shows at once.
constexpr std::size_t kFlatMargin = 512 * 1024;

struct FightOutcome {
    double seconds = 0;
    std::string firstNaN;
};

FightOutcome fight(int level, std::uint32_t seed, double seconds) {
    gb::test::TempDir dir;
    gb::app::GameApp app(gb::test::autoplayOptions(dir.path(), level, seed, seconds));
    int code = -1;
    FightOutcome out;
    if (!app.init(code)) return out;
    while (app.runFrame()) {
        if (!out.firstNaN.empty()) continue;
        gb::Scene* scene = app.engine().currentScene();
        for (gb::GameObject* object : scene->objects()) {
            auto* body = object->getComponent<gb::Body>();
            if (!body || !body->physics()) continue;
            if (!finite(body->position()) || !finite(body->velocity()) || !finite(body->angularVelocity()))
                out.firstNaN = object->name() + " at " + std::to_string(app.engine().time().time()) + " s";
        }
    }
    out.seconds = app.engine().time().time();
    return out;
}

// Simulated fighting in slices: a slice plays fights of the levels in turn, with seeds of its own, until
// GEARBRAWL_SOAK_SECONDS of fighting (default 120) have passed; GEARBRAWL_SOAK_SLICE (default 0) picks the
// seeds. scripts/soak runs an hour of slices under the sanitisers; the suite runs one. No body may turn
// NaN or infinite, and the heap after each fight must stay where it was after the first.
TEST(SoakTest, FightsLeaveEveryBodyFiniteAndMemoryFlat) {
    const double total = static_cast<double>(envNumber("GEARBRAWL_SOAK_SECONDS", 120));
    const long slice = envNumber("GEARBRAWL_SOAK_SLICE", 0);
    double played = 0;
    std::size_t baseline = 0;
    for (int k = 0; played < total - 1e-6; ++k) {
        const int level = kLevels[(slice + k) % std::size(kLevels)];
        const auto seed = static_cast<std::uint32_t>(1000 * slice + k + 1);
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
        const FightOutcome r = fight(level, seed, std::min(kLongestFight, total - played));
        ASSERT_GT(r.seconds, 0) << "the fight did not start";
        EXPECT_EQ(r.firstNaN, "") << "a body left the finite numbers";
        played += r.seconds;
        const std::size_t heap = heapInUse();
        if (k == 0) {
            baseline = heap;
        } else {
            EXPECT_LE(heap, baseline + kFlatMargin) << "the heap grew by " << (heap - baseline) << " bytes";
        }
    }
}

}  // namespace
