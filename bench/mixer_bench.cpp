// The cost of the game's own mix: the device callback (or the recording) renders this every few
// milliseconds, so it must stay a small fraction of real time.

#include "engine/audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// One second of 44.1 kHz stereo with every one of 24 channels playing a resampled, panned loop, through the
// bus and its limiter (driven into limiting most of the time).
void BM_MixerRender24Channels(benchmark::State& state) {
    std::vector<std::int16_t> clip(44100);
    for (std::size_t i = 0; i < clip.size(); ++i)
        clip[i] = static_cast<std::int16_t>(20000.0f * std::sin(0.0627f * static_cast<float>(i)));
    gb::Mixer mixer(24, 44100);
    for (int c = 0; c < 24; ++c) {
        gb::MixerSound s;
        s.samples = clip.data();
        s.length = clip.size();
        s.loop = true;
        s.rate = 0.8f + 0.02f * static_cast<float>(c);
        s.left = 0.3f + 0.02f * static_cast<float>(c);
        s.right = 0.9f - 0.02f * static_cast<float>(c);
        mixer.start(c, s);
    }
    std::vector<std::int16_t> out(2 * 1024);
    for (auto _ : state) {
        for (int block = 0; block < 44100 / 1024 + 1; ++block) mixer.render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("1 s of sound, 24 channels");
}
BENCHMARK(BM_MixerRender24Channels)->Unit(benchmark::kMillisecond);

}  // namespace
