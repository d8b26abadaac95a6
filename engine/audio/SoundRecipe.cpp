#include "engine/audio/SoundRecipe.h"

#include "engine/core/ContentFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace gb {

// Holds `from` before the sweep and `to` after it; with no time it stays at `from`, whatever `to`
// says. Halfway through a sweep from 100 to 400 the exponential curve gives 100 × 4^0.5 = 200, the
// linear one 250. Ends that are not above 0 have no usable ratio and take the linear path.
float Sweep::at(float t) const {
    if (time <= 0.0f || t >= time) return time <= 0.0f ? from : to;
    const float u = std::max(0.0f, t) / time;
    if (exponential && from > 0.0f && to > 0.0f) return from * std::pow(to / from, u);
    return from + (to - from) * u;
}

namespace {

using nlohmann::json;

/// A number in lo … hi; out of it or not a number is a fault and gives `lo`.
float number(const ContentReader& r, std::string_view field, float lo, float hi) {
    return r.number(field, lo, hi);
}

float optNumber(const ContentReader& r, std::string_view field, float fallback, float lo, float hi) {
    return r.numberOr(field, fallback, lo, hi);
}

/// A sweep in lo … hi. `extraFields` are other fields the same object may hold (a filter's poles).
Sweep sweep(const ContentReader& r, float lo, float hi, bool exponentialByDefault,
            std::initializer_list<std::string_view> extraFields = {}) {
    Sweep s;
    s.exponential = exponentialByDefault;
    // Remembered so that the check across fields at the end runs only on values that were read
    // without a fault.
    const std::size_t before = r.faultCount();
    if (r.json().is_number()) {
        // An empty field name means the reader's own value. A plain number sets both ends and
        // leaves time at 0, so it never moves.
        s.from = s.to = number(r, "", lo, hi);
    } else if (r.json().is_object()) {
        std::vector<std::string_view> fields{"from", "to", "time", "curve"};
        // onlyFields judges the whole object, so a filter's poles would be reported as unknown if
        // they were not listed here.
        fields.insert(fields.end(), extraFields.begin(), extraFields.end());
        r.onlyFields(fields);
        s.from = number(r, "from", lo, hi);
        // Without `to` the sweep stays level at the `from` just read, so `from` has to be read
        // first.
        s.to = optNumber(r, "to", s.from, lo, hi);
        s.time = optNumber(r, "time", 0.0f, 0.0f, 30.0f);
        if (r.has("curve")) {
            const std::string curve = r.string("curve");
            if (curve == "exp")
                s.exponential = true;
            else if (curve == "linear")
                s.exponential = false;
            else
                r.fault("curve", fmt::format("must be \"exp\" or \"linear\", not {}",
                                             ContentReader::shown(r.child("curve").json())));
        }
    } else if (r.present()) {
        r.fault("", fmt::format("must be a number or an object with from/to/time, not {}",
                                ContentReader::shown(r.json())));
    }
    // A sweep from 0 to 800 over 0.5 s is refused here unless its curve is linear. Had `from`
    // failed its range and become `lo`, this could add a second, misleading fault, hence the
    // count. Without a time nothing moves, and zeros are allowed.
    if (r.faultCount() == before && s.exponential && s.time > 0.0f && (s.from <= 0.0f || s.to <= 0.0f))
        r.fault("", "an exponential sweep needs from and to above 0 (use \"curve\": \"linear\")");
    return s;
}

std::optional<FilterSpec> optFilter(const ContentReader& obj, std::string_view field) {
    if (!obj.has(field)) return std::nullopt;
    const ContentReader r = obj.child(field);
    FilterSpec f;
    // Only an object can hold poles; a cutoff written as a plain number keeps the single pole of
    // FilterSpec.
    if (r.json().is_object()) {
        // The filter object is a cutoff sweep plus its number of poles.
        f.poles = r.integerOr("poles", 1, 1, 4);
        f.cutoff = sweep(r, 10.0f, 20000.0f, true, {"poles"});
    } else {
        f.cutoff = sweep(r, 10.0f, 20000.0f, true);
    }
    return f;
}

// Without the field both rate and depth are 0. With it, a missing rate becomes 5 but a missing
// depth stays 0, which the synthesiser treats as no wobble. The vibrato limit of 0.5 keeps the
// frequency between half and one and a half times its value.
Wobble optWobble(const ContentReader& obj, std::string_view field, float maxDepth) {
    if (!obj.has(field)) return {};
    const ContentReader r = obj.child(field);
    r.onlyFields({"rate", "depth"});
    Wobble w;
    w.rate = optNumber(r, "rate", 5.0f, 0.0f, 2000.0f);
    w.depth = optNumber(r, "depth", 0.0f, 0.0f, maxDepth);
    return w;
}

// Each field left out keeps its default from Envelope, so giving only a decay still leaves the
// 0.002 s attack.
Envelope envelope(const ContentReader& obj) {
    Envelope e;
    if (!obj.has("envelope")) return e;
    const ContentReader r = obj.child("envelope");
    r.onlyFields({"attack", "hold", "decay", "sustain", "release"});
    e.attack = optNumber(r, "attack", e.attack, 0.0f, 10.0f);
    e.hold = optNumber(r, "hold", e.hold, 0.0f, 10.0f);
    e.decay = optNumber(r, "decay", e.decay, 0.0f, 20.0f);
    e.sustain = optNumber(r, "sustain", e.sustain, 0.0f, 1.0f);
    e.release = optNumber(r, "release", e.release, 0.0f, 10.0f);
    return e;
}

// Gives nothing both for an absent wave and for a wrong one; the caller picks a substitute so that
// the rest of the layer is still checked.
std::optional<Wave> wave(const ContentReader& j) {
    static const std::pair<const char*, Wave> names[] = {{"sine", Wave::Sine},
                                                         {"square", Wave::Square},
                                                         {"saw", Wave::Saw},
                                                         {"triangle", Wave::Triangle},
                                                         {"noise", Wave::Noise}};
    const ContentReader w = j.child("wave");
    if (!w.present()) return std::nullopt;
    if (w.json().is_string())
        for (const auto& [text, kind] : names)
            if (w.json() == text) return kind;
    j.fault("wave", fmt::format("must be one of sine, square, saw, triangle, noise, not {}",
                                ContentReader::shown(w.json())));
    return std::nullopt;
}

SoundLayer layer(const ContentReader& j) {
    SoundLayer l;
    if (!j.expectObject()) return l;
    j.onlyFields({"about", "wave", "freq", "duty", "start", "gate", "envelope", "gain", "lowpass", "highpass",
                  "drive", "tremolo", "vibrato", "fm", "repeat"});
    const std::optional<Wave> kind = wave(j);
    l.wave = kind.value_or(Wave::Sine);
    // Noise may go down to 0, which means white noise and is also its default; a tone needs at
    // least 1 Hz. The missing frequency is reported only when the wave was recognised, since an
    // unread wave might have been noise.
    if (j.has("freq"))
        l.freq = sweep(j.child("freq"), l.wave == Wave::Noise ? 0.0f : 1.0f, 20000.0f, true);
    else if (l.wave == Wave::Noise)
        l.freq = Sweep{0.0f, 0.0f, 0.0f, false};
    else if (kind)
        j.fault("freq", "is missing");
    l.duty = optNumber(j, "duty", l.duty, 0.01f, 0.99f);
    l.start = optNumber(j, "start", l.start, 0.0f, 30.0f);
    // Leaving the gate out keeps −1, a hold to the end of the sound, which lies outside the range
    // a recipe can write.
    l.gate = optNumber(j, "gate", l.gate, 0.0f, 30.0f);
    l.envelope = envelope(j);
    l.gain = optNumber(j, "gain", l.gain, 0.0f, 4.0f);
    l.lowpass = optFilter(j, "lowpass");
    l.highpass = optFilter(j, "highpass");
    l.drive = optNumber(j, "drive", l.drive, 0.0f, 50.0f);
    l.tremolo = optWobble(j, "tremolo", 1.0f);
    l.vibrato = optWobble(j, "vibrato", 0.5f);
    if (j.has("fm")) {
        const ContentReader fm = j.child("fm");
        fm.onlyFields({"ratio", "index"});
        FmSpec f;
        f.ratio = optNumber(fm, "ratio", 1.0f, 0.01f, 32.0f);
        // FM without an index gets a constant 1, not the 0 of a default Sweep, which would leave
        // the tone unmodulated.
        f.index =
            fm.has("index") ? sweep(fm.child("index"), 0.0f, 50.0f, false) : Sweep{1.0f, 1.0f, 0.0f, false};
        l.fm = f;
    }
    if (j.has("repeat")) {
        const ContentReader rep = j.child("repeat");
        rep.onlyFields({"count", "interval", "gainStep", "pitchStep"});
        // The count is required once repeat is present, and includes the first note: 3 at an
        // interval of 0.1 s play at 0, 0.1 and 0.2 s after the layer's start. With a gainStep of
        // 0.5 their gains are 1, 0.5 and 0.25 times the layer's.
        l.repeat.count = rep.integer("count", 1, 64);
        l.repeat.interval = optNumber(rep, "interval", 0.1f, 0.0f, 10.0f);
        l.repeat.gainStep = optNumber(rep, "gainStep", 1.0f, 0.0f, 4.0f);
        l.repeat.pitchStep = optNumber(rep, "pitchStep", 1.0f, 0.1f, 10.0f);
    }
    return l;
}

// Takes and brightness factors, and the bound on how many renderings they make with the pitches.
void readRenderings(const ContentReader& j, SoundRecipe& r) {
    r.takes = j.integerOr("takes", 1, 1, 8);
    if (j.has("brightness")) {
        const ContentReader b = j.child("brightness");
        if (!b.isArray() || b.size() == 0 || b.size() > 4) {
            j.fault("brightness", fmt::format("must be a list of 1 to 4 factors in 0.2 … 1, not {}",
                                              ContentReader::shown(b.json())));
        } else {
            // The default factor goes too: a list without 1 produces no rendering at full
            // brightness.
            r.brightness.clear();
            for (std::size_t i = 0; i < b.size(); ++i)
                r.brightness.push_back(number(b.at(i), "", 0.2f, 1.0f));
            std::sort(r.brightness.begin(), r.brightness.end());
        }
    }
    // Needs the pitch variants to have been read already. 4 pitches × 3 takes × 4 factors make 48
    // and just pass; a fifth pitch makes 60 and is refused. A refused list leaves its default of
    // one entry, so neither list is empty here.
    const std::size_t renderings =
        r.pitchVariants.size() * static_cast<std::size_t>(r.takes) * r.brightness.size();
    if (renderings > kMaxRenderings)
        j.fault("takes", fmt::format("pitches × takes × brightness factors make {} renderings; at most {}",
                                     renderings, kMaxRenderings));
}

SoundRecipe recipe(const ContentReader& j, const std::string& name) {
    SoundRecipe r;
    r.name = name;
    if (!j.expectObject()) return r;
    j.onlyFields({"about", "duration", "loop", "gain", "peakDb", "seed", "crossfade", "pitchVariants",
                  "takes", "brightness", "layers", "lowpass", "highpass", "drive"});
    // A duration that failed comes back as 0.01, against which almost any crossfade would look too
    // long; durationRead keeps that false report away.
    const std::size_t beforeDuration = j.faultCount();
    r.duration = number(j, "duration", 0.01f, 10.0f);
    const bool durationRead = j.faultCount() == beforeDuration;
    r.loop = j.booleanOr("loop", false);
    r.gain = optNumber(j, "gain", r.gain, 0.0f, 1.0f);
    r.peakDb = optNumber(j, "peakDb", r.peakDb, -40.0f, 0.0f);
    if (j.has("seed")) {
        const json& seed = j.child("seed").json();
        // The unsigned test turns away negative and fractional numbers. Comparing in 64 bits
        // before narrowing refuses 4294967296, which would otherwise wrap to 0.
        if (seed.is_number_unsigned() && seed.get<std::uint64_t>() <= 0xFFFFFFFFu)
            r.seed = static_cast<std::uint32_t>(seed.get<std::uint64_t>());
        else
            j.fault("seed", fmt::format("must be a whole number from 0 to 4294967295, not {}",
                                        ContentReader::shown(seed)));
    }
    const std::size_t beforeCrossfade = j.faultCount();
    r.crossfade = optNumber(j, "crossfade", r.crossfade, 0.001f, 2.0f);
    // Applies to the default as well: a loop of 0.08 s has to state a crossfade, because 0.05 is
    // more than 0.04. One-shot sounds do not use the value and are not checked.
    if (durationRead && j.faultCount() == beforeCrossfade && r.loop && r.crossfade > r.duration / 2)
        j.fault("crossfade", "must be at most half the duration");
    if (j.has("pitchVariants")) {
        const ContentReader pv = j.child("pitchVariants");
        if (!pv.isArray() || pv.size() == 0 || pv.size() > 16) {
            j.fault("pitchVariants", fmt::format("must be a list of 1 to 16 pitch factors, not {}",
                                                 ContentReader::shown(pv.json())));
        } else {
            // Replaces the default pitch of 1, so a list that should include the unchanged pitch
            // has to name it.
            r.pitchVariants.clear();
            for (std::size_t i = 0; i < pv.size(); ++i)
                r.pitchVariants.push_back(number(pv.at(i), "", 0.25f, 4.0f));
        }
    }
    // Comes after the pitch variants because it multiplies by their number.
    readRenderings(j, r);
    const ContentReader layers = j.child("layers");
    if (layers.present() && (!layers.isArray() || layers.size() == 0 || layers.size() > 32)) {
        j.fault("layers",
                fmt::format("must be a list of 1 to 32 layers, not {}", ContentReader::shown(layers.json())));
    } else {
        // A fault in one layer does not stop the layers after it from being checked.
        for (std::size_t i = 0; i < layers.size(); ++i) r.layers.push_back(layer(layers.at(i)));
    }
    r.lowpass = optFilter(j, "lowpass");
    r.highpass = optFilter(j, "highpass");
    r.drive = optNumber(j, "drive", r.drive, 0.0f, 50.0f);
    return r;
}

}  // namespace

std::optional<SoundRecipe> parseSoundRecipeText(const std::string& text, const std::string& name,
                                                const std::string& source, std::vector<std::string>& faults) {
    const ContentReader reader = ContentReader::parse(text, source);
    SoundRecipe read;
    // Text that did not parse has no fields to read, so its parse faults stand alone. Otherwise
    // recipe adds its faults to the same reader, which is why ok() is asked again below.
    if (reader.ok()) read = recipe(reader, name);
    // Appended, so faults the caller already holds are kept.
    faults.insert(faults.end(), reader.faults().begin(), reader.faults().end());
    if (!reader.ok()) return std::nullopt;
    return read;
}

}  // namespace gb
