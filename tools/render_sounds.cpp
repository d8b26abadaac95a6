// Renders the sound recipes to WAV files and prints what a mixing engineer would check first: peak, loudness,
// attack, clipping, loop seam and where the energy sits in the spectrum. With --spectrograms it also writes a
// picture per clip (time across, log frequency up), which shows at a glance whether a hit has its transient
// and a chime its partials.
//
//   render_sounds [--content DIR] [--out DIR] [--all] [--spectrograms [--hop SAMPLES]] [--repeat N]
//
// One line per clip (its rendering at pitch 1, take 0, full brightness); --all lists every rendering. At the
// end, the loudness of each group of clips in the mix (LUFS-like loudness of the clip × its playback
// volume), quietest and loudest member: hits on top, cues and the motor under them.
//
// --repeat renders the whole bank N times and reports the fastest, which is the start-up cost without the
// first run's page faults.

#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

// Time across at `hop` samples a column, 40 Hz … 18 kHz up on a log scale, 70 dB of range from dark to
// bright.
bool writeSpectrogram(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int hop) {
    const int frame = 2048, height = 240;
    const int width = std::max(1, static_cast<int>(samples.size()) / hop);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width * height * 3), 0);
    std::vector<std::complex<float>> buf(frame);
    for (int x = 0; x < width; ++x) {
        for (int i = 0; i < frame; ++i) {
            const long k = static_cast<long>(x) * hop + i - frame / 2;
            const float w = 0.5f - 0.5f * std::cos(6.28318530718f * static_cast<float>(i) / frame);
            buf[static_cast<std::size_t>(i)] = k >= 0 && k < static_cast<long>(samples.size())
                                                   ? samples[static_cast<std::size_t>(k)] / 32768.0f * w
                                                   : 0.0f;
        }
        gb::fft(buf);
        for (int y = 0; y < height; ++y) {
            const float hz = 40.0f * std::pow(18000.0f / 40.0f, static_cast<float>(y) / (height - 1));
            const int bin = std::clamp(static_cast<int>(hz * frame / kRate), 1, frame / 2 - 1);
            const float db =
                20.0f * std::log10(std::abs(buf[static_cast<std::size_t>(bin)]) / (frame / 4.0f) + 1e-9f);
            const float v = std::clamp((db + 70.0f) / 70.0f, 0.0f, 1.0f);
            unsigned char* p = &rgb[static_cast<std::size_t>((height - 1 - y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(255 * std::min(1.0f, v * 1.8f));
            p[1] = static_cast<unsigned char>(255 * std::clamp(v * 1.8f - 0.6f, 0.0f, 1.0f));
            p[2] = static_cast<unsigned char>(255 * std::clamp(0.4f - v, 0.0f, 0.4f) +
                                              255 * std::clamp(v * 2 - 1.6f, 0.0f, 0.4f));
        }
    }
    return stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

// The clip groups of the mix, by the names the game plays.
struct Group {
    const char* name;
    std::vector<const char*> clips;
};

void printGroups(const gb::SoundBank& bank) {
    const Group groups[] = {
        {"hits", {"hit_light", "hit_heavy", "punch"}},
        {"footsteps", {"footstep"}},
        {"shots", {"shot", "plasma"}},
        {"cues", {"star", "gong", "chest", "warning", "victory", "defeat", "coin", "combo_lost"}},
        {"motor", {"motor_hum"}}};
    std::printf("\n%-10s %8s %8s  %s\n", "group", "quietest", "loudest",
                "LUFS-like in the mix (clip × gain)");
    for (const Group& g : groups) {
        float low = 1e9f, high = -1e9f;
        std::string list;
        for (const char* name : g.clips) {
            const gb::AudioClip* clip = bank.find(name);
            if (!clip || clip->variants.empty()) continue;
            const auto& v = clip->variants[static_cast<std::size_t>(clip->pickVariant(1.0f, 0, 1.0f))];
            const float lu = gb::ClipAnalysis::of(v.samples, clip->sampleRate).loudnessDb +
                             20.0f * std::log10(std::max(clip->volume, 1e-6f));
            low = std::min(low, lu);
            high = std::max(high, lu);
            char item[64];
            std::snprintf(item, sizeof item, "%s%s %.1f", list.empty() ? "" : ", ", name, lu);
            list += item;
        }
        if (low <= high) std::printf("%-10s %8.1f %8.1f  %s\n", g.name, low, high, list.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path content = std::filesystem::path(GEARBRAWL_CONTENT_DIR) / "sounds";
    std::filesystem::path out = std::filesystem::temp_directory_path() / "gearbrawl-sounds";
    bool spectrograms = false;
    bool all = false;
    int repeat = 1;
    int hop = 256;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--hop" && i + 1 < argc) {
            hop = std::max(16, std::atoi(argv[++i]));
        } else if (arg == "--spectrograms") {
            spectrograms = true;
        } else if (arg == "--all") {
            all = true;
        } else {
            std::fprintf(
                stderr,
                "usage: render_sounds [--content DIR] [--out DIR] [--all] [--spectrograms [--hop SAMPLES]] "
                "[--repeat N]\n");
            return 2;
        }
    }
    std::filesystem::create_directories(out);
    gb::Log log;
    gb::SoundBank bank;
    double ms = 1e30;
    for (int r = 0; r < repeat; ++r) {
        const auto begin = std::chrono::steady_clock::now();
        bank = gb::SoundBank::load(content, kRate, log);
        ms = std::min(
            ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }

    std::printf("%-12s %5s %4s %4s %6s %7s %7s %7s %8s %7s %4s %7s %7s %7s %6s  %s\n", "clip", "pitch",
                "take", "brt", "sec", "peakdB", "LUFS", "loud50", "inmixLU", "atk_ms", "clip", "mean", "seam",
                "maxstep", "cntrHz", "power <80 / 150-2k | <250 / <2k / <6k / >6k");
    for (const gb::AudioClip& clip : bank.clips()) {
        const int main = clip.pickVariant(1.0f, 0, 1.0f);
        for (std::size_t i = 0; i < clip.variants.size(); ++i) {
            const gb::ClipVariant& v = clip.variants[i];
            if (!all && static_cast<int>(i) != main) continue;
            const gb::ClipAnalysis a = gb::ClipAnalysis::of(v.samples, clip.sampleRate);
            // "inmixLU" is the clip's loudness after its own playback volume: hits should top this column.
            const float inMix = a.loudnessDb + 20.0f * std::log10(std::max(clip.volume, 1e-6f));
            std::printf(
                "%-12s %5.2f %4d %4.2f %6.3f %7.2f %7.2f %7.2f %8.2f %7.1f %4d %7.4f %7.4f %7.4f %6.0f  "
                "%3.0f%% "
                "%3.0f%% | %3.0f%% %3.0f%% %3.0f%% %3.0f%%\n",
                clip.name.c_str(), v.pitch, v.take, v.brightness, a.seconds, a.peakDb, a.loudnessDb,
                a.loudestDb, inMix, a.attackSeconds * 1000, a.clippedSamples, a.mean, a.seamStep,
                a.largestStep, a.centroidHz, a.share(0, 80) * 100, a.share(150, 2000) * 100, a.bands[0] * 100,
                a.bands[1] * 100, a.bands[2] * 100, a.bands[3] * 100);
            std::string base = clip.name;
            char suffix[48] = "";
            if (v.pitch != 1.0f) std::snprintf(suffix, sizeof suffix, "@%.2f", v.pitch);
            base += suffix;
            if (v.take != 0) base += "-take" + std::to_string(v.take);
            if (v.brightness != 1.0f) {
                std::snprintf(suffix, sizeof suffix, "-bright%.2f", v.brightness);
                base += suffix;
            }
            gb::writeWav(out / (base + ".wav"), v.samples, clip.sampleRate);
            if (spectrograms && static_cast<int>(i) == main)
                writeSpectrogram(out / (base + ".png"), v.samples, hop);
        }
    }
    printGroups(bank);
    for (const std::string& e : bank.errors()) std::printf("error: %s\n", e.c_str());
    std::printf("rendered %zu clips in %.1f ms into %s\n", bank.clips().size(), ms, out.string().c_str());
    return bank.errors().empty() ? 0 : 1;
}
