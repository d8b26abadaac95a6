/*
 * Reads the props' sizes, speeds and times from JSON over the defaults of PropTuning. Each section
 * goes through one template, which uses pointers to members to find the group and the field to
 * fill. PropTuning::read gathers the faults for its caller, while PropTuning::shared loads the
 * file on first use, logs those faults and keeps the result with the engine.
 */
#include "scenes/props/PropTuning.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <memory>
#include <string_view>

namespace gb::scenes {
namespace {

/// Reads one section's numbers, each within [min, max].
template <class Section>
void readSection(const ContentReader& file, std::string_view name, Section PropTuning::*group,
                 std::initializer_list<std::pair<std::string_view, float Section::*>> fields, float min,
                 float max, PropTuning& out) {
    // A missing section gives one fault for the whole group instead of one for each field.
    if (!file.has(name)) {
        file.fault(name, "is missing; the built-in values stand");
        return;
    }
    const ContentReader section = file.child(name);
    if (!section.expectObject()) return;
    // The allowed names come from the same list that is read below, so a field added there is
    // accepted without a second edit.
    std::vector<std::string_view> known;
    for (const auto& [field, member] : fields) known.push_back(field);
    section.onlyFields(known);
    for (const auto& [field, member] : fields) {
        float& value = (out.*group).*member;
        // The value already in place is passed as the fallback. The one range covers the whole
        // section, so it must be wide enough for its largest field.
        value = section.numberOr(field, value, min, max);
    }
}

// A type of its own, because the engine's values are looked up by type; an empty pointer means not
// loaded yet.
struct SharedPropTuning {
    std::shared_ptr<const PropTuning> tuning;
};

}  // namespace

PropTuning PropTuning::read(const ContentReader& file, std::vector<std::string>& faults) {
    PropTuning t;
    // With no content to read, the file's faults are passed on and the defaults are returned
    // whole.
    if (!file.present()) {
        faults.insert(faults.end(), file.faults().begin(), file.faults().end());
        return t;
    }
    file.onlyFields({"about", "pickup", "hammer", "rotator", "saw", "snare", "knockdown"});
    // Sizes and times of props standing in an arena of ±16 m; anything outside is a typo.
    readSection(file, "pickup", &PropTuning::pickup,
                {{"height", &Pickup::height},
                 {"radius", &Pickup::radius},
                 {"triggerRadius", &Pickup::triggerRadius},
                 {"bobHeight", &Pickup::bobHeight},
                 {"bobSeconds", &Pickup::bobSeconds},
                 {"spinDegreesPerSecond", &Pickup::spinDegreesPerSecond}},
                0.0f, 720.0f, t);
    readSection(file, "hammer", &PropTuning::hammer,
                {{"raisedHeight", &Hammer::raisedHeight},
                 {"strikeHeight", &Hammer::strikeHeight},
                 {"fallSeconds", &Hammer::fallSeconds},
                 {"holdSeconds", &Hammer::holdSeconds},
                 {"riseSeconds", &Hammer::riseSeconds},
                 {"headSize", &Hammer::headSize},
                 {"triggerMargin", &Hammer::triggerMargin}},
                0.0f, 10.0f, t);
    readSection(file, "rotator", &PropTuning::rotator,
                {{"armLength", &Rotator::armLength},
                 {"degreesPerSecond", &Rotator::degreesPerSecond},
                 {"spinUpSeconds", &Rotator::spinUpSeconds}},
                0.0f, 2000.0f, t);
    readSection(file, "saw", &PropTuning::saw,
                {{"slotLength", &Saw::slotLength},
                 {"bladeRadius", &Saw::bladeRadius},
                 {"travelSpeed", &Saw::travelSpeed},
                 {"riseSpeed", &Saw::riseSpeed}},
                0.0f, 50.0f, t);
    readSection(file, "snare", &PropTuning::snare, {{"size", &Snare::size}, {"drag", &Snare::drag}}, 0.0f,
                200.0f, t);
    readSection(file, "knockdown", &PropTuning::knockdown,
                {{"collapseSpring", &Knockdown::collapseSpring},
                 {"standUpSpring", &Knockdown::standUpSpring},
                 {"downSeconds", &Knockdown::downSeconds},
                 {"standUpSeconds", &Knockdown::standUpSeconds}},
                0.0f, 1.0e8f, t);
    // Copied once, after the last section, so the list holds the faults of every section without
    // repeats from earlier calls.
    faults.insert(faults.end(), file.faults().begin(), file.faults().end());
    return t;
}

// Later calls return the stored tuning without reading the file again, so edits to it do not show
// while the slot is filled. The reference points into the engine's slot and must not outlive it.
const PropTuning& PropTuning::shared(Engine& engine) {
    auto& slot = engine.values().get<SharedPropTuning>();
    if (!slot.tuning) {
        std::vector<std::string> faults;
        PropTuning t = read(ContentReader::load(contentDir() / "props" / "props.json"), faults);
        // Logged inside the first load only, so each fault is warned about once and not at every
        // call.
        for (const std::string& fault : faults) engine.log().warn(fault);
        slot.tuning = std::make_shared<const PropTuning>(t);
    }
    return *slot.tuning;
}

}  // namespace gb::scenes
