// Start-up cost of the synthesised sounds, and the bookkeeping cost of a busy fight's sound calls.

#include "engine/audio/SilentAudio.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::filesystem::path kSounds = std::filesystem::path(GEARBRAWL_CONTENT_DIR) / "sounds";

// Reading and rendering every recipe of the game, as the app does once at start-up. Aim: well under 100 ms.
void BM_RenderSoundBank(benchmark::State& state) {
    gb::Log log(gb::LogLevel::Off);
    for (auto _ : state) {
        gb::SoundBank bank = gb::SoundBank::load(kSounds, 44100, log);
        benchmark::DoNotOptimize(bank.clips().data());
    }
    state.SetLabel("all clips, all variants");
}
BENCHMARK(BM_RenderSoundBank)->Unit(benchmark::kMillisecond);

// One frame of a crowded fight: 24 channels already full, 8 one-shots that must each find a channel to take,
// 4 motor loops re-pitched and re-volumed, then the frame's update.
void BM_AudioFrameFullChannels(benchmark::State& state) {
    gb::Log log(gb::LogLevel::Off);
    gb::SilentAudio audio(log, 24);
    gb::SoundBank::load(kSounds, 44100, log).installInto(audio);
    const gb::AudioSourceId hits = audio.createSource();
    gb::AudioSourceId motors[4];
    for (auto& m : motors) {
        m = audio.createSource({"motor_hum", 0.5f, 100, true});
        audio.play(m);
    }
    for (int i = 0; i < 24; ++i) audio.playOnce(hits, "hit_light");
    float speed = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i)
            audio.playOnce(hits, i % 2 ? "hit_heavy" : "hit_light", 0.8f, 0.9f + 0.03f * i);
        speed = speed > 1.0f ? 0.0f : speed + 0.01f;
        for (auto& m : motors) {
            audio.setPitch(m, 0.7f + 0.75f * speed);
            audio.setVolume(m, 0.3f + 0.7f * speed);
        }
        audio.update(1.0f / 60.0f);
    }
    if (audio.plays().size() > 100000) audio.clearPlays();
}
BENCHMARK(BM_AudioFrameFullChannels)->Unit(benchmark::kMicrosecond);

}  // namespace
