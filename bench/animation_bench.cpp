// Cost of playing the humanoid fighter controller: one update of the state machine, the 15-bone blend and
// the angular velocities, for one rig and for a full arena of 31 rigs.
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/core/ContentFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const gb::AnimationLibrary& humanoidLibrary() {
    static const gb::AnimationLibrary lib = [] {
        gb::AnimationLibrary l;
        l.loadDirectory(gb::contentDir() / "animation", nullptr);
        return l;
    }();
    return lib;
}

/// Steps `rigs` animators at 60 frames a second, walking and punching in turns so that cross-fades and
/// events are part of the cost.
void runRigs(benchmark::State& state, int rigs) {
    const gb::AnimationLibrary& lib = humanoidLibrary();
    std::vector<std::unique_ptr<gb::Animator>> animators;
    for (int i = 0; i < rigs; ++i) {
        animators.push_back(std::make_unique<gb::Animator>(lib.controller("humanoid/fighter"), lib));
        animators.back()->setEventCallback([](std::string_view, const gb::EventArg&) {});
        animators.back()->setBool("Run", true);
    }
    const std::uint32_t punch = gb::Animator::stringToHash("Punch");
    int frame = 0;
    for (auto _ : state) {
        const bool punching = (frame++ / 20) % 2 == 1;
        for (auto& a : animators) {
            a->setBool(punch, punching);
            a->update(1.0f / 60);
            benchmark::DoNotOptimize(a->pose().data());
        }
    }
    state.SetItemsProcessed(state.iterations() * rigs);
}

void BM_Animator_Update_OneRig(benchmark::State& state) {
    runRigs(state, 1);
}
void BM_Animator_Update_31Rigs(benchmark::State& state) {
    runRigs(state, 31);
}

}  // namespace

BENCHMARK(BM_Animator_Update_OneRig);
BENCHMARK(BM_Animator_Update_31Rigs);
