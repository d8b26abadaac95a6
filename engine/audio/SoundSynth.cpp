#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace gb {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
// exp(−4.6) ≈ 0.01: decay and release times are the times to fall 40 dB.
constexpr float kFortyDb = 4.6f;
// Below this an envelope with nothing left to sustain is over, and the layer stops costing time.
constexpr float kInaudible = 1e-4f;
// Filter coefficients follow a sweeping cutoff in steps of this many samples; exp() per sample is the
// single most expensive thing otherwise.
constexpr int kControlStep = 16;
// How far the layers of a take other than the first may be shifted in time and level.
constexpr float kTakeShiftSeconds = 0.003f;
constexpr float kTakeGainDb = 1.5f;

// xorshift32: tiny, fast and the same everywhere, which is all a noise source for sound needs.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

// A sine table read with linear interpolation: far cheaper than std::sin and its error (below −120 dB) is
// under the 16-bit floor.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i)
            table_[i] = static_cast<float>(std::sin(6.283185307179586 * i / kSize));
    }
    // `phase` in cycles, any value.
    float operator()(float phase) const { return unit(phase - std::floor(phase)); }
    // `phase` in cycles, already in [0, 1).
    float unit(float phase) const {
        const float p = phase * static_cast<float>(kSize);
        const int i = std::min(static_cast<int>(p), kSize - 1);
        const float f = p - static_cast<float>(i);
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    float table_[kSize + 1];
};

const SineTable& sineTable() {
    static const SineTable table;
    return table;
}

// PolyBLEP: subtracts the step's aliasing near each discontinuity of a naive square or saw.
float polyBlep(float t, float dt) {
    if (dt <= 0.0f) return 0.0f;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// One-pole low-pass cascade; the high-pass is the input minus the low-pass of the same cutoff.
struct OnePole {
    float state[4] = {0, 0, 0, 0};
    int poles = 1;
    float coefficient = 1.0f;

    void setCutoff(float hz, float sampleRate) {
        const float fc = std::clamp(hz, 10.0f, 0.45f * sampleRate);
        coefficient = 1.0f - std::exp(-kTwoPi * fc / sampleRate);
    }
    // In place over a block, pole by pole, so each pass keeps its state in a register.
    void lowpass(float* x, int n) {
        for (int p = 0; p < poles; ++p) {
            float s = state[p];
            for (int k = 0; k < n; ++k) x[k] = s += coefficient * (x[k] - s);
            state[p] = s;
        }
    }
    void highpass(float* x, int n) {
        for (int p = 0; p < poles; ++p) {
            float s = state[p];
            for (int k = 0; k < n; ++k) {
                s += coefficient * (x[k] - s);
                x[k] -= s;
            }
            state[p] = s;
        }
    }
};

// Soft clipping by a rational approximation of tanh (exact at 0, saturating at ±3), normalised so that a
// full-scale input stays full scale.
struct SoftClip {
    float drive = 0.0f;
    float norm = 1.0f;
    explicit SoftClip(float d) : drive(d), norm(d > 0.0f ? 1.0f / shape(d) : 1.0f) {}
    static float shape(float x) {
        if (x >= 3.0f) return 1.0f;
        if (x <= -3.0f) return -1.0f;
        const float x2 = x * x;
        return x * (27.0f + x2) / (27.0f + 9.0f * x2);
    }
    float operator()(float x) const { return drive > 0.0f ? shape(drive * x) * norm : x; }
};

// Runs a swept filter over a whole buffer (used for the recipe's master section).
void filterBuffer(std::vector<float>& buffer, const FilterSpec& spec, bool high, float pitch,
                  float sampleRate) {
    OnePole f;
    f.poles = spec.poles;
    for (std::size_t i = 0; i < buffer.size(); i += kControlStep) {
        const int n = static_cast<int>(std::min<std::size_t>(kControlStep, buffer.size() - i));
        f.setCutoff(spec.cutoff.at(static_cast<float>(i) / sampleRate) * pitch, sampleRate);
        if (high) {
            f.highpass(buffer.data() + i, n);
        } else {
            f.lowpass(buffer.data() + i, n);
        }
    }
}

// Envelope level at `t` seconds after the note starts; `gate` < 0 holds the note forever. Sets `over` once
// the level can only fall further below hearing.
float envelopeAt(const Envelope& e, float gate, float t, bool& over) {
    auto held = [&](float time) {
        if (time < e.attack) return time / e.attack;
        time -= e.attack;
        if (time < e.hold) return 1.0f;
        time -= e.hold;
        if (e.decay <= 0.0f) return e.sustain;
        return e.sustain + (1.0f - e.sustain) * std::exp(-kFortyDb * time / e.decay);
    };
    if (gate < 0.0f || t < gate) {
        const float level = held(t);
        if (e.sustain <= 0.0f && t > e.attack + e.hold && level < kInaudible) over = true;
        return level;
    }
    const float released = t - gate;
    if (released >= e.release) {
        over = true;
        return 0.0f;
    }
    const float u = released / e.release;
    return held(gate) * std::exp(-kFortyDb * u) * (1.0f - u);
}

// What a layer's note looks like at one control point: loudness and frequency, with the sweeps, envelope and
// wobbles applied, and the filter cutoffs.
struct Control {
    float level = 0.0f;
    float freq = 0.0f;
    float fmIndex = 0.0f;
    bool over = false;
};

Control controlAt(const SoundLayer& layer, float t, float pitch) {
    const SineTable& sine = sineTable();
    Control c;
    c.level = envelopeAt(layer.envelope, layer.gate, t, c.over);
    if (layer.tremolo.depth > 0.0f) {
        c.level *= 1.0f - layer.tremolo.depth * 0.5f * (1.0f - sine(layer.tremolo.rate * t + 0.25f));
    }
    c.freq = layer.freq.at(t) * pitch;
    if (layer.vibrato.depth > 0.0f) c.freq *= 1.0f + layer.vibrato.depth * sine(layer.vibrato.rate * t);
    if (layer.fm) c.fmIndex = layer.fm->index.at(t);
    return c;
}

// One block of a noise layer: white, or random values drawn at the layer's rate and followed linearly.
void noiseBlock(Noise& noise, bool white, const float* steps, int n, float& phase, float& held, float& next,
                float* buf) {
    if (white) {
        for (int k = 0; k < n; ++k) buf[k] = noise.next();
        return;
    }
    for (int k = 0; k < n; ++k) {
        phase += steps[k];
        if (phase >= 1.0f) {
            phase -= 1.0f;
            held = next;
            next = noise.next();
        }
        buf[k] = held + (next - held) * phase;
    }
}

// One block of a tone: the phases first (with frequency modulation folded in, its index moving from
// `fmIndex` by `fmIndexStep` a sample), then the wave's shape.
void toneBlock(const SoundLayer& layer, float fmIndex, float fmIndexStep, const float* steps, int n,
               float& phase, float& modPhase, float* buf) {
    const SineTable& sine = sineTable();
    float phases[kControlStep];
    if (layer.fm) {
        const float ratio = layer.fm->ratio;
        for (int k = 0; k < n; ++k) {
            float p = phase +
                      (fmIndex + fmIndexStep * static_cast<float>(k)) * sine.unit(modPhase) * (1.0f / kTwoPi);
            phases[k] = p - std::floor(p);
            modPhase += steps[k] * ratio;
            if (modPhase >= 1.0f) modPhase -= std::floor(modPhase);
            phase += steps[k];
            if (phase >= 1.0f) phase -= 1.0f;
        }
    } else {
        for (int k = 0; k < n; ++k) {
            phases[k] = phase;
            phase += steps[k];
            if (phase >= 1.0f) phase -= 1.0f;
        }
    }
    const float duty = layer.duty;
    // A pulse spends `duty` of its cycle up: its mean, 2·duty − 1, is taken off so that a narrow pulse
    // carries no offset (headroom lost, and a thump when it starts or stops).
    const float squareOffset = 2.0f * duty - 1.0f;
    switch (layer.wave) {
        case Wave::Sine:
            for (int k = 0; k < n; ++k) buf[k] = sine.unit(phases[k]);
            break;
        case Wave::Square:
            for (int k = 0; k < n; ++k) {
                const float p = phases[k];
                float q = p - duty + 1.0f;
                q -= std::floor(q);
                buf[k] =
                    (p < duty ? 1.0f : -1.0f) + polyBlep(p, steps[k]) - polyBlep(q, steps[k]) - squareOffset;
            }
            break;
        case Wave::Saw:
            for (int k = 0; k < n; ++k) buf[k] = 2.0f * phases[k] - 1.0f - polyBlep(phases[k], steps[k]);
            break;
        default:
            for (int k = 0; k < n; ++k) buf[k] = 1.0f - 4.0f * std::fabs(phases[k] - 0.5f);
            break;
    }
}

}  // namespace

void SoundSynth::renderLayer(const SoundLayer& layer, std::uint32_t seed, int layerIndex, float pitch,
                             std::vector<float>& mix) const {
    const float sr = static_cast<float>(sampleRate_);
    const float dt = 1.0f / sr;
    const SoftClip clip(layer.drive);
    const Wave wave = layer.wave;
    const bool whiteNoise = wave == Wave::Noise && layer.freq.from <= 0.0f && layer.freq.to <= 0.0f;

    for (int r = 0; r < layer.repeat.count; ++r) {
        const float noteStart = layer.start + static_cast<float>(r) * layer.repeat.interval;
        const std::size_t first = static_cast<std::size_t>(std::lround(noteStart * sr));
        if (first >= mix.size()) break;
        const float notePitch = pitch * std::pow(layer.repeat.pitchStep, static_cast<float>(r));
        const float noteGain = layer.gain * std::pow(layer.repeat.gainStep, static_cast<float>(r));
        Noise noise(seed * 2654435761u + static_cast<std::uint32_t>(layerIndex) * 40503u +
                    static_cast<std::uint32_t>(r) * 977u + 1u);
        OnePole low, high;
        if (layer.lowpass) low.poles = layer.lowpass->poles;
        if (layer.highpass) high.poles = layer.highpass->poles;
        float phase = 0.0f, modPhase = 0.0f;
        float held = noise.next(), next = noise.next();
        const std::size_t count = mix.size() - first;
        float* out = mix.data() + first;

        // Envelope, sweeps and wobbles are worked out every kControlStep samples and followed linearly in
        // between. Each block then runs stage by stage over a local buffer: phases, wave shape, filters,
        // clipper, mix. Tight loops without per-sample branching keep the whole bank's render cheap.
        float buf[kControlStep];
        float steps[kControlStep];
        Control a = controlAt(layer, 0.0f, notePitch);
        for (std::size_t block = 0; block < count && !a.over; block += kControlStep) {
            const int n = static_cast<int>(std::min<std::size_t>(kControlStep, count - block));
            const Control b =
                controlAt(layer, static_cast<float>(block + static_cast<std::size_t>(n)) * dt, notePitch);
            const float t0 = static_cast<float>(block) * dt;
            const float inv = 1.0f / static_cast<float>(n);

            const float f0 = a.freq * dt, df = (b.freq - a.freq) * dt * inv;
            for (int k = 0; k < n; ++k) steps[k] = std::min(f0 + df * static_cast<float>(k), 0.5f);

            if (wave == Wave::Noise) {
                noiseBlock(noise, whiteNoise, steps, n, phase, held, next, buf);
            } else {
                toneBlock(layer, a.fmIndex, (b.fmIndex - a.fmIndex) * inv, steps, n, phase, modPhase, buf);
            }
            if (layer.lowpass) {
                low.setCutoff(layer.lowpass->cutoff.at(t0) * notePitch, sr);
                low.lowpass(buf, n);
            }
            if (layer.highpass) {
                high.setCutoff(layer.highpass->cutoff.at(t0) * notePitch, sr);
                high.highpass(buf, n);
            }
            if (clip.drive > 0.0f) {
                for (int k = 0; k < n; ++k) buf[k] = clip(buf[k]);
            }
            const float l0 = a.level * noteGain, dl = (b.level - a.level) * noteGain * inv;
            for (int k = 0; k < n; ++k)
                out[block + static_cast<std::size_t>(k)] += buf[k] * (l0 + dl * static_cast<float>(k));
            a = b;
        }
    }
}

float SoundSynth::brightnessCutoff(float brightness) {
    if (!(brightness < 1.0f)) return 0.0f;
    const float b = std::max(brightness, 0.05f);
    return 2000.0f * b / (1.0f - b);
}

std::vector<std::int16_t> SoundSynth::render(const SoundRecipe& recipe, float pitch, int take,
                                             float brightness) const {
    const float sr = static_cast<float>(sampleRate_);
    const std::size_t length = lengthOf(recipe);
    const std::size_t fade =
        recipe.loop ? std::min(length / 2, static_cast<std::size_t>(std::lround(recipe.crossfade * sr))) : 0;
    std::vector<float> mix(length + fade, 0.0f);

    // A take other than the first is struck a little differently, as a second recording would be: each
    // layer a fraction of a millisecond to 3 ms later and up to 1.5 dB louder or softer, from the take's
    // seed.
    const std::uint32_t seed = recipe.seed + static_cast<std::uint32_t>(take);
    Noise feel(seed * 2246822519u + 7u);
    for (std::size_t l = 0; l < recipe.layers.size(); ++l) {
        SoundLayer layer = recipe.layers[l];
        if (take != 0) {
            layer.start += kTakeShiftSeconds * 0.5f * (feel.next() + 1.0f);
            layer.gain *= std::pow(10.0f, kTakeGainDb * feel.next() / 20.0f);
        }
        renderLayer(layer, seed, static_cast<int>(l), pitch, mix);
    }
    if (recipe.lowpass) filterBuffer(mix, *recipe.lowpass, false, pitch, sr);
    if (const float cutoff = brightnessCutoff(brightness); cutoff > 0.0f)
        filterBuffer(mix, FilterSpec{Sweep{cutoff, cutoff, 0.0f, true}, 2}, false, 1.0f, sr);
    if (recipe.highpass) filterBuffer(mix, *recipe.highpass, true, pitch, sr);
    if (recipe.drive > 0.0f) {
        // The master drive acts on the mix relative to its own peak, so it shapes the sound whatever the
        // number of layers.
        float peak = 0.0f;
        for (float s : mix) peak = std::max(peak, std::fabs(s));
        const SoftClip clip(recipe.drive);
        if (peak > 0.0f) {
            for (float& s : mix) s = clip(s / peak);
        }
    }

    if (recipe.loop) {
        // The tail past the loop's length is faded into its head, so the last sample runs on into the first.
        // The gains sum to one: a loop is periodic material, and where head and tail agree (a length of
        // whole cycles) the crossfade leaves it exactly as it was; equal-power gains would swell it by 3 dB
        // there, and cancel it where they disagree.
        for (std::size_t i = 0; i < fade; ++i) {
            const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
            mix[i] = mix[i] * w + mix[length + i] * (1.0f - w);
        }
        mix.resize(length);
        // Whatever offset is left (an asymmetric drive, a filtered pulse) plays for as long as the loop does.
        double sum = 0.0;
        for (float s : mix) sum += s;
        const auto mean = static_cast<float>(sum / static_cast<double>(length));
        for (float& s : mix) s -= mean;
    } else {
        // A short fade at the end: a sound cut mid-wave clicks.
        const std::size_t tail = std::min(length, static_cast<std::size_t>(0.005f * sr));
        for (std::size_t i = 0; i < tail; ++i) {
            mix[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
        }
    }

    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    std::vector<std::int16_t> out(length, 0);
    if (peak < 1e-9f) return out;
    const float scale = std::pow(10.0f, recipe.peakDb / 20.0f) / peak * 32767.0f;
    for (std::size_t i = 0; i < length; ++i) {
        const float v = std::clamp(mix[i] * scale, -32767.0f, 32767.0f);
        out[i] = static_cast<std::int16_t>(v < 0.0f ? v - 0.5f : v + 0.5f);
    }
    return out;
}

std::size_t SoundSynth::lengthOf(const SoundRecipe& recipe) const {
    return std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(recipe.duration * static_cast<float>(sampleRate_))));
}

namespace {

AudioClip clipShape(const SoundRecipe& recipe, int sampleRate) {
    AudioClip clip;
    clip.name = recipe.name;
    clip.sampleRate = sampleRate;
    clip.loop = recipe.loop;
    clip.volume = recipe.gain;
    std::vector<float> pitches = recipe.pitchVariants;
    if (pitches.empty()) pitches.push_back(1.0f);
    std::sort(pitches.begin(), pitches.end());
    std::vector<float> brightness = recipe.brightness;
    if (brightness.empty()) brightness.push_back(1.0f);
    std::sort(brightness.begin(), brightness.end());
    for (int take = 0; take < std::max(1, recipe.takes); ++take) {
        for (float p : pitches) {
            for (float b : brightness) {
                ClipVariant v;
                v.pitch = p;
                v.take = take;
                v.brightness = b;
                clip.variants.push_back(std::move(v));
            }
        }
    }
    return clip;
}

}  // namespace

AudioClip SoundSynth::renderClip(const SoundRecipe& recipe) const {
    AudioClip clip = clipShape(recipe, sampleRate_);
    for (ClipVariant& v : clip.variants) v.samples = render(recipe, v.pitch, v.take, v.brightness);
    return clip;
}

AudioClip SoundSynth::silentClipOf(const SoundRecipe& recipe) const {
    AudioClip clip = clipShape(recipe, sampleRate_);
    // Only the length: a headless start used to spend a tenth of its time writing these silences.
    for (ClipVariant& v : clip.variants) v.silentLength = lengthOf(recipe);
    return clip;
}

}  // namespace gb
