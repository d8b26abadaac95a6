#include "engine/audio/SoundRecipe.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace gb {

float Sweep::at(float t) const {
    if (time <= 0.0f || t >= time) return time <= 0.0f ? from : to;
    const float u = std::max(0.0f, t) / time;
    if (exponential && from > 0.0f && to > 0.0f) return from * std::pow(to / from, u);
    return from + (to - from) * u;
}

namespace {

using nlohmann::json;

// Thrown inside the reader only; parseSoundRecipe turns it into the error text.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw RecipeError(path + ": " + problem);
}

std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string shown(const json& value) {
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

void requireObject(const json& j, const std::string& path) {
    if (!j.is_object()) fail(path.empty() ? "(top)" : path, "must be an object (got " + shown(j) + ")");
}

// Unknown keys are errors: a misspelt "decy" would otherwise be ignored and the sound silently wrong.
void checkKeys(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
        if (!known) fail(join(path, it.key()), "unknown field");
    }
}

float number(const json& j, const std::string& path, float lo, float hi) {
    if (!j.is_number()) fail(path, fmt::format("must be a number from {} to {} (got {})", lo, hi, shown(j)));
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        fail(path, fmt::format("must be from {} to {} (got {})", lo, hi, shown(j)));
    }
    return static_cast<float>(v);
}

float optNumber(const json& obj, const char* key, const std::string& path, float fallback, float lo,
                float hi) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : number(*it, join(path, key), lo, hi);
}

bool optBool(const json& obj, const char* key, const std::string& path, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) fail(join(path, key), "must be true or false (got " + shown(*it) + ")");
    return it->get<bool>();
}

Sweep sweep(const json& j, const std::string& path, float lo, float hi, bool exponentialByDefault) {
    Sweep s;
    s.exponential = exponentialByDefault;
    if (j.is_number()) {
        s.from = s.to = number(j, path, lo, hi);
    } else if (j.is_object()) {
        checkKeys(j, path, {"from", "to", "time", "curve"});
        auto from = j.find("from");
        if (from == j.end()) fail(join(path, "from"), "is missing");
        s.from = number(*from, join(path, "from"), lo, hi);
        s.to = optNumber(j, "to", path, s.from, lo, hi);
        s.time = optNumber(j, "time", path, 0.0f, 0.0f, 30.0f);
        if (auto curve = j.find("curve"); curve != j.end()) {
            if (*curve == "exp") {
                s.exponential = true;
            } else if (*curve == "linear") {
                s.exponential = false;
            } else {
                fail(join(path, "curve"), "must be \"exp\" or \"linear\" (got " + shown(*curve) + ")");
            }
        }
    } else {
        fail(path, "must be a number or an object with from/to/time (got " + shown(j) + ")");
    }
    if (s.exponential && s.time > 0.0f && (s.from <= 0.0f || s.to <= 0.0f)) {
        fail(path, "an exponential sweep needs from and to above 0 (use \"curve\": \"linear\")");
    }
    return s;
}

std::optional<FilterSpec> optFilter(const json& obj, const char* key, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    const std::string p = join(path, key);
    FilterSpec f;
    if (it->is_object()) {
        // The filter object is a cutoff sweep plus its number of poles.
        json cutoff = *it;
        if (auto poles = it->find("poles"); poles != it->end()) {
            f.poles = static_cast<int>(number(*poles, join(p, "poles"), 1, 4));
            if (!poles->is_number_integer()) fail(join(p, "poles"), "must be a whole number from 1 to 4");
            cutoff.erase("poles");
        }
        f.cutoff = sweep(cutoff, p, 10.0f, 20000.0f, true);
    } else {
        f.cutoff = sweep(*it, p, 10.0f, 20000.0f, true);
    }
    return f;
}

Wobble optWobble(const json& obj, const char* key, const std::string& path, float maxDepth) {
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    const std::string p = join(path, key);
    requireObject(*it, p);
    checkKeys(*it, p, {"rate", "depth"});
    Wobble w;
    w.rate = optNumber(*it, "rate", p, 5.0f, 0.0f, 2000.0f);
    w.depth = optNumber(*it, "depth", p, 0.0f, 0.0f, maxDepth);
    return w;
}

Envelope envelope(const json& obj, const std::string& path) {
    Envelope e;
    auto it = obj.find("envelope");
    if (it == obj.end()) return e;
    const std::string p = join(path, "envelope");
    requireObject(*it, p);
    checkKeys(*it, p, {"attack", "hold", "decay", "sustain", "release"});
    e.attack = optNumber(*it, "attack", p, e.attack, 0.0f, 10.0f);
    e.hold = optNumber(*it, "hold", p, e.hold, 0.0f, 10.0f);
    e.decay = optNumber(*it, "decay", p, e.decay, 0.0f, 20.0f);
    e.sustain = optNumber(*it, "sustain", p, e.sustain, 0.0f, 1.0f);
    e.release = optNumber(*it, "release", p, e.release, 0.0f, 10.0f);
    return e;
}

Wave wave(const json& obj, const std::string& path) {
    auto it = obj.find("wave");
    const std::string p = join(path, "wave");
    if (it == obj.end()) fail(p, "is missing");
    static const std::pair<const char*, Wave> names[] = {{"sine", Wave::Sine},
                                                         {"square", Wave::Square},
                                                         {"saw", Wave::Saw},
                                                         {"triangle", Wave::Triangle},
                                                         {"noise", Wave::Noise}};
    if (it->is_string()) {
        for (const auto& [text, w] : names) {
            if (*it == text) return w;
        }
    }
    fail(p, "must be one of sine, square, saw, triangle, noise (got " + shown(*it) + ")");
}

SoundLayer layer(const json& j, const std::string& p) {
    requireObject(j, p);
    checkKeys(j, p,
              {"about", "wave", "freq", "duty", "start", "gate", "envelope", "gain", "lowpass", "highpass",
               "drive", "tremolo", "vibrato", "fm", "repeat"});
    SoundLayer l;
    l.wave = wave(j, p);
    auto freq = j.find("freq");
    if (freq != j.end()) {
        l.freq = sweep(*freq, join(p, "freq"), l.wave == Wave::Noise ? 0.0f : 1.0f, 20000.0f, true);
    } else if (l.wave == Wave::Noise) {
        l.freq = Sweep{0.0f, 0.0f, 0.0f, false};
    } else {
        fail(join(p, "freq"), "is missing");
    }
    l.duty = optNumber(j, "duty", p, l.duty, 0.01f, 0.99f);
    l.start = optNumber(j, "start", p, l.start, 0.0f, 30.0f);
    l.gate = optNumber(j, "gate", p, l.gate, 0.0f, 30.0f);
    l.envelope = envelope(j, p);
    l.gain = optNumber(j, "gain", p, l.gain, 0.0f, 4.0f);
    l.lowpass = optFilter(j, "lowpass", p);
    l.highpass = optFilter(j, "highpass", p);
    l.drive = optNumber(j, "drive", p, l.drive, 0.0f, 50.0f);
    l.tremolo = optWobble(j, "tremolo", p, 1.0f);
    l.vibrato = optWobble(j, "vibrato", p, 0.5f);
    if (auto fm = j.find("fm"); fm != j.end()) {
        const std::string fp = join(p, "fm");
        requireObject(*fm, fp);
        checkKeys(*fm, fp, {"ratio", "index"});
        FmSpec f;
        f.ratio = optNumber(*fm, "ratio", fp, 1.0f, 0.01f, 32.0f);
        auto index = fm->find("index");
        f.index = index == fm->end() ? Sweep{1.0f, 1.0f, 0.0f, false}
                                     : sweep(*index, join(fp, "index"), 0.0f, 50.0f, false);
        l.fm = f;
    }
    if (auto rep = j.find("repeat"); rep != j.end()) {
        const std::string rp = join(p, "repeat");
        requireObject(*rep, rp);
        checkKeys(*rep, rp, {"count", "interval", "gainStep", "pitchStep"});
        auto count = rep->find("count");
        if (count == rep->end()) fail(join(rp, "count"), "is missing");
        if (!count->is_number_integer()) fail(join(rp, "count"), "must be a whole number from 1 to 64");
        l.repeat.count = static_cast<int>(number(*count, join(rp, "count"), 1, 64));
        l.repeat.interval = optNumber(*rep, "interval", rp, 0.1f, 0.0f, 10.0f);
        l.repeat.gainStep = optNumber(*rep, "gainStep", rp, 1.0f, 0.0f, 4.0f);
        l.repeat.pitchStep = optNumber(*rep, "pitchStep", rp, 1.0f, 0.1f, 10.0f);
    }
    return l;
}

SoundRecipe recipe(const json& j, const std::string& name) {
    requireObject(j, "");
    checkKeys(j, "",
              {"about", "duration", "loop", "gain", "peakDb", "seed", "crossfade", "pitchVariants", "layers",
               "lowpass", "highpass", "drive"});
    SoundRecipe r;
    r.name = name;
    auto duration = j.find("duration");
    if (duration == j.end()) fail("duration", "is missing");
    r.duration = number(*duration, "duration", 0.01f, 10.0f);
    r.loop = optBool(j, "loop", "", false);
    r.gain = optNumber(j, "gain", "", r.gain, 0.0f, 1.0f);
    r.peakDb = optNumber(j, "peakDb", "", r.peakDb, -40.0f, 0.0f);
    if (auto seed = j.find("seed"); seed != j.end()) {
        if (!seed->is_number_unsigned())
            fail("seed", "must be a whole number ≥ 0 (got " + shown(*seed) + ")");
        r.seed = static_cast<std::uint32_t>(seed->get<std::uint64_t>());
    }
    r.crossfade = optNumber(j, "crossfade", "", r.crossfade, 0.001f, 2.0f);
    if (r.loop && r.crossfade > r.duration / 2) fail("crossfade", "must be at most half the duration");
    if (auto pv = j.find("pitchVariants"); pv != j.end()) {
        if (!pv->is_array() || pv->empty() || pv->size() > 16) {
            fail("pitchVariants", "must be a list of 1 to 16 pitch factors (got " + shown(*pv) + ")");
        }
        r.pitchVariants.clear();
        for (std::size_t i = 0; i < pv->size(); ++i) {
            r.pitchVariants.push_back(number((*pv)[i], fmt::format("pitchVariants[{}]", i), 0.25f, 4.0f));
        }
    }
    auto layers = j.find("layers");
    if (layers == j.end()) fail("layers", "is missing");
    if (!layers->is_array() || layers->empty() || layers->size() > 32) {
        fail("layers", "must be a list of 1 to 32 layers (got " + shown(*layers) + ")");
    }
    for (std::size_t i = 0; i < layers->size(); ++i)
        r.layers.push_back(layer((*layers)[i], fmt::format("layers[{}]", i)));
    r.lowpass = optFilter(j, "lowpass", "");
    r.highpass = optFilter(j, "highpass", "");
    r.drive = optNumber(j, "drive", "", r.drive, 0.0f, 50.0f);
    return r;
}

}  // namespace

std::optional<SoundRecipe> parseSoundRecipe(const json& json, const std::string& name,
                                            const std::string& source, std::string& error) {
    try {
        return recipe(json, name);
    } catch (const RecipeError& e) {
        error = source + ": " + e.what();
    } catch (const nlohmann::json::exception& e) {
        error = source + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<SoundRecipe> parseSoundRecipeText(const std::string& text, const std::string& name,
                                                const std::string& source, std::string& error) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = fmt::format("{}: not valid JSON at byte {}", source, e.byte);
        return std::nullopt;
    }
    return parseSoundRecipe(json, name, source, error);
}

}  // namespace gb
