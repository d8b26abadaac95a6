/*
 * Reads boss entrance timetables from JSON and plays one before a boss fight. readBossEntrances
 * starts from built-in values and replaces an entrance only when its whole entry reads without a
 * fault; bossEntrances keeps the result per engine. While an entrance runs, elapsed_ drives the
 * sounds, the walking flag, the leaves, the name and the camera. The camera's own pose is recorded
 * after each frame and put back at the start of the next, with overridden_ marking that a pose is
 * owed. finishAnimation ends it all and takes effect once.
 */
#include "game/tutorials/BossEntrance.h"

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Element.h"
#include "engine/ui/Text.h"
#include "game/flow/ProgramWideValues.h"
#include "game/tutorials/SkipInput.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>
#include <optional>

namespace gb::game {

namespace {

/// The robots' own intro ends after 7 s whatever happens; an entrance must be over before they move.
constexpr float kLongestEntrance = 6.5f;

// Times before a move's start come out as 0 and times after its end as 1, so callers need no range
// checks. A quarter of the way gives 0.0625 × 2.5, about 0.16.
float smoothStep(float t) {
    t = math::clamp01(t);
    return t * t * (3 - 2 * t);
}

std::vector<std::string> readSounds(const ContentReader& e, const char* field) {
    std::vector<std::string> out;
    if (!e.has(field)) return out;
    const ContentReader list = e.child(field);
    if (!list.expectList()) return out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.at(i).string(""));
    return out;
}

/// Times must fall inside the entrance, and each span run forward.
void checkTimes(const ContentReader& e, BossEntranceScript& s) {
    // The reader's own limit is the longest entrance; this tighter one depends on the entry's own
    // length. An absent closeAt is -1 and passes.
    auto within = [&](const char* field, float value) {
        if (value > s.seconds)
            e.fault(field, fmt::format("{} s is after the entrance's end at {} s", value, s.seconds));
    };
    within("openAt", s.openAt);
    within("walkTo", s.walkTo);
    within("idleAt", s.idleAt);
    within("closeAt", s.closeAt);
    if (s.walkTo < s.walkFrom)
        e.fault("walkTo", fmt::format("the walk ends ({} s) before it starts ({} s)", s.walkTo, s.walkFrom));
    // runTimetable looks only at the next unplayed step, so one listed out of order would be held
    // back by a later time before it. Equal times are allowed.
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        if (s.steps[i] > s.seconds) e.fault(fmt::format("steps[{}]", i), "is after the entrance's end");
        if (i > 0 && s.steps[i] < s.steps[i - 1])
            e.fault(fmt::format("steps[{}]", i), "steps must be in time order");
    }
}

// Reads one entry into a fresh script, so a field left out takes the struct's default and not the
// built-in door's or gate's value: an entry without steps is a walk without footsteps. One fault
// anywhere discards the entry, and the caller keeps its built-in script.
std::optional<BossEntranceScript> readScript(const ContentReader& e) {
    if (!e.expectObject()) return std::nullopt;
    const std::size_t before = e.faultCount();
    e.onlyFields({"about", "seconds", "openAt", "openSeconds", "openSound", "walkFrom", "walkTo", "steps",
                  "stepSounds", "idleAt", "closeAt", "closeSeconds", "closeSound", "camera"});
    BossEntranceScript s;
    s.seconds = e.number("seconds", 0.5f, kLongestEntrance);
    s.openAt = e.numberOr("openAt", 0, 0, kLongestEntrance);
    s.openSeconds = e.numberOr("openSeconds", s.openSeconds, 0.05f, kLongestEntrance);
    s.openSound = e.stringOr("openSound", "");
    s.walkFrom = e.numberOr("walkFrom", s.walkFrom, 0, kLongestEntrance);
    s.walkTo = e.numberOr("walkTo", s.walkTo, 0, kLongestEntrance);
    if (e.has("steps")) {
        const ContentReader steps = e.child("steps");
        if (steps.expectList())
            for (std::size_t i = 0; i < steps.size(); ++i)
                s.steps.push_back(steps.at(i).number("", 0, kLongestEntrance));
    }
    s.stepSounds = readSounds(e, "stepSounds");
    if (!s.steps.empty() && s.stepSounds.empty()) e.fault("stepSounds", "steps need at least one sound");
    // Without its own time, the idle pose begins when the walk ends, whatever walkTo was read as.
    s.idleAt = e.numberOr("idleAt", s.walkTo, 0, kLongestEntrance);
    // -1 marks a gate that stays open; a time in the file cannot be negative, so the two never
    // mix.
    s.closeAt = e.has("closeAt") ? e.number("closeAt", 0, kLongestEntrance) : -1.0f;
    s.closeSeconds = e.numberOr("closeSeconds", s.closeSeconds, 0.05f, kLongestEntrance);
    s.closeSound = e.stringOr("closeSound", "");
    const ContentReader camera = e.child("camera");
    if (camera.expectObject()) {
        camera.onlyFields({"distance", "height", "endDistance", "endHeight", "swingDegrees"});
        s.cameraDistance = camera.number("distance", 1, 40);
        s.cameraHeight = camera.number("height", 0, 20);
        s.cameraEndDistance = camera.number("endDistance", 1, 40);
        s.cameraEndHeight = camera.number("endHeight", 0, 20);
        s.cameraSwingDegrees = camera.numberOr("swingDegrees", 0, -180, 180);
    }
    // Times are compared only when the fields themselves read well, so one bad value does not
    // raise further faults about its order.
    if (e.faultCount() == before) checkTimes(e, s);
    if (e.faultCount() != before) return std::nullopt;
    return s;
}

BossEntranceContent builtIn() {
    BossEntranceContent c;
    c.door.steps = {1.3f, 1.8f, 2.3f, 2.8f, 3.3f};
    c.door.stepSounds = {"boss_step1"};
    c.door.openSound = "boss_door";
    // The gate starts as a copy, so the door's steps and opening sound must be set before this
    // line. Its two step sounds then alternate over the five steps: 1, 2, 1, 2, 1.
    c.gate = c.door;
    c.gate.stepSounds = {"boss_step1", "boss_step2"};
    c.gate.closeAt = 4.0f;
    c.gate.closeSound = "gate_close";
    return c;
}

glm::vec3 readColour(const ContentReader& look, const char* field, glm::vec3 fallback) {
    if (!look.has(field)) return fallback;
    float c[3] = {};
    if (!look.numbers(field, c) || c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] > 1 || c[1] > 1 || c[2] > 1) {
        look.fault(field, "must be [r, g, b], each 0 … 1");
        return fallback;
    }
    return {c[0], c[1], c[2]};
}

// Each value already in `out` serves as the fallback, so a look that names only some fields
// changes only those.
void readLook(const ContentReader& root, BossEntranceContent& out) {
    if (!root.has("look")) return;
    const ContentReader look = root.child("look");
    if (!look.expectObject()) return;
    look.onlyFields({"scale", "accent", "glow", "tint"});
    out.lookScale = look.numberOr("scale", out.lookScale, 1.0f, 1.6f);
    out.lookGlow = look.numberOr("glow", out.lookGlow, 0.0f, 8.0f);
    out.lookAccent = readColour(look, "accent", out.lookAccent);
    out.lookTint = readColour(look, "tint", out.lookTint);
}

// A null pointer means the file has not been read yet for this engine.
struct SharedBossEntrances {
    std::shared_ptr<const BossEntranceContent> content;
};

}  // namespace

BossEntranceContent readBossEntrances(const ContentReader& root) {
    BossEntranceContent out = builtIn();
    if (root.expectObject()) {
        root.onlyFields({"about", "defaultName", "entrances", "look"});
        readLook(root, out);
        const std::size_t before = root.faultCount();
        const std::string name = root.stringOr("defaultName", out.defaultName);
        // The length is judged only if reading the name raised no fault, so a bad name is reported
        // once.
        if (root.faultCount() == before && !name.empty() && name.size() <= 24)
            out.defaultName = name;
        else if (root.faultCount() == before)
            root.fault("defaultName", "must be 1 … 24 characters");
        const ContentReader entrances = root.child("entrances");
        if (entrances.expectObject()) {
            entrances.onlyFields({"door", "gate"});
            // Door and gate are taken separately: a fault in one leaves the other's entry in use.
            if (auto door = readScript(entrances.child("door"))) out.door = *door;
            if (auto gate = readScript(entrances.child("gate"))) out.gate = *gate;
        }
    }
    out.faults = root.faults();
    return out;
}

// The first call reads the file and later calls return the same object, so an edit to the file
// during a run is not picked up. Content with faults is kept as well, which is why they are logged
// just once.
const BossEntranceContent& bossEntrances(Engine& engine) {
    auto& slot = engine.values().get<SharedBossEntrances>();
    if (!slot.content) {
        BossEntranceContent read =
            readBossEntrances(ContentReader::load(contentDir() / "bosses" / "bosses.json"));
        for (const std::string& fault : read.faults) engine.log().error(fault);
        slot.content = std::make_shared<const BossEntranceContent>(std::move(read));
    }
    return *slot.content;
}

void BossEntrance::onCreated() {
    for (GameObject* screen : interfaceScreens)
        if (screen) screen->setActive(false);
    auto& flags = engine().values().get<BossEntranceFlags>();
    flags.running = true;
    flags.isWalking = false;
    // elapsed_ is still 0, so the leaves take their starting place before the first frame. The
    // script and leaves must be filled in by now for that.
    moveLeaves();
}

void BossEntrance::onFrame() {
    // The fight camera eases from where the camera is, so give it back its own pose before it moves.
    if (!overridden_ || !cameraObject) return;
    cameraObject->transform().setPosition(fightPosition_);
    cameraObject->transform().setRotation(fightRotation_);
    overridden_ = false;
}

void BossEntrance::onAfterFrame() {
    if (finished_) return;
    // Unscaled: the entrance is the player's wait, whatever slows the fight's clock.
    const double before = elapsed_;
    elapsed_ += time().unscaledDeltaTime();
    if (elapsed_ >= script.seconds || (engine().hasInput() && skipPressed(engine().input()))) {
        finishAnimation();
        return;
    }
    // Both ends of the frame's time are passed so that events falling between them are caught. An
    // entrance that finishes this frame has returned above, so its remaining sounds are not
    // played.
    runTimetable(before, elapsed_);
    moveLeaves();
    if (ui::Text* text = nameText.get()) {
        // Looked up again only when nothing is held or nameText has come to sit on another object.
        if (!nameTextPlace_ || &nameTextPlace_->gameObject() != &text->gameObject())
            nameTextPlace_ = text->gameObject().getComponent<ui::Element>();
        if (ui::Element* element = nameTextPlace_.get()) {
            const float t = static_cast<float>(elapsed_);
            element->opacity =
                std::min(math::clamp01((t - 0.6f) / 0.4f), math::clamp01((script.seconds - t) / 0.5f));
        }
    }
    moveCamera();
}

void BossEntrance::runTimetable(double from, double to) {
    // The span includes its start but not its end, so an event on a frame boundary plays once:
    // with frames 3.9 to 4 and 4 to 4.1, a closeAt of 4 sounds in the second. A negative time
    // never sounds.
    auto crossed = [&](float at) { return at >= 0 && from <= at && at < to; };
    if (crossed(script.openAt) && playSound && !script.openSound.empty()) playSound(script.openSound);
    if (crossed(script.closeAt) && playSound && !script.closeSound.empty()) playSound(script.closeSound);
    // A loop, since one long frame can pass several steps: from 1.2 to 1.9 s the built-in door
    // plays those at 1.3 and 1.8. The count moves on even without sound, so steps missed in
    // silence are not played later.
    while (stepsPlayed_ < script.steps.size() && script.steps[stepsPlayed_] < to) {
        if (playSound && !script.stepSounds.empty())
            playSound(script.stepSounds[stepsPlayed_ % script.stepSounds.size()]);
        ++stepsPlayed_;
    }
    // The boss strides out, and takes its idle pose when it has arrived.
    engine().values().get<BossEntranceFlags>().isWalking =
        to >= script.walkFrom && to < std::min(script.walkTo, script.idleAt);
}

// Works out the leaves from elapsed_ alone, with no memory of the last frame, so finishAnimation
// can set the time and call it once to reach the final pose.
void BossEntrance::moveLeaves() {
    const float t = static_cast<float>(elapsed_);
    float open = smoothStep((t - script.openAt) / script.openSeconds);
    // From closeAt on, closing replaces the opening curve. The built-in gate closes from 4 s over
    // 0.5 s, so it is half shut at 4.25 s.
    if (script.closeAt >= 0 && t >= script.closeAt)
        open = 1 - smoothStep((t - script.closeAt) / script.closeSeconds);
    for (const Leaf& leaf : leaves)
        if (GameObject* o = leaf.object.get())
            o->transform().setLocalPosition(glm::mix(leaf.closed, leaf.open, open));
}

void BossEntrance::moveCamera() {
    if (!cameraObject) return;
    // The boss may not exist yet, so the search repeats each frame until it gives an object;
    // meanwhile the camera looks just above bossPoint.
    if (!boss_ && findBoss) boss_ = findBoss();
    Transform& camera = cameraObject->transform();
    fightPosition_ = camera.position();
    fightRotation_ = camera.rotation();
    overridden_ = true;
    // Hold on the boss as it comes, from the player's side, closing in over the entrance.
    const glm::vec3 centre = boss_ ? boss_->transform().position() : bossPoint + math::kUp;
    // Halfway through, k is 0.5: with the default script the camera is 7.5 away, 2.6 high and
    // still swung by 12.5°.
    const float k = smoothStep(static_cast<float>(elapsed_ / std::max(script.seconds, 0.01f)));
    const float distance = math::lerp(script.cameraDistance, script.cameraEndDistance, k);
    const float height = math::lerp(script.cameraHeight, script.cameraEndHeight, k);
    glm::vec3 toward{towardPlayer.x, 0, towardPlayer.z};
    if (glm::dot(toward, toward) < 1e-6f) toward = -math::kForward;
    toward = math::angleAxis(script.cameraSwingDegrees * (1 - k), math::kUp) * glm::normalize(toward);
    // The height is measured from bossPoint, not from the followed object, so a body bobbing as it
    // walks tilts the view but does not lift the camera.
    const glm::vec3 position =
        glm::vec3(centre.x, bossPoint.y, centre.z) + toward * distance + math::kUp * height;
    const glm::vec3 look = centre + math::kUp * 0.3f - position;
    if (glm::dot(look, look) < 1e-6f) return;
    camera.setPosition(position);
    camera.setRotation(math::lookRotation(glm::normalize(look)));
}

void BossEntrance::finishAnimation() {
    if (finished_) return;
    finished_ = true;
    onFrame();
    // Cut short, the door stands open and a gate stays up: the boss still has to come through.
    elapsed_ = std::max(elapsed_, static_cast<double>(script.openAt + script.openSeconds));
    // A built-in gate skipped at 2 s has closeAt 4 still ahead, so closing is cancelled and
    // moveLeaves leaves it open. After a full run closeAt has passed and the gate ends shut.
    if (script.closeAt >= 0 && elapsed_ < script.closeAt) script.closeAt = -1;
    moveLeaves();
    for (GameObject* screen : interfaceScreens)
        if (screen) screen->setActive(true);
    auto& flags = engine().values().get<BossEntranceFlags>();
    // Assigns through the reference, so the engine's shared flags go back to their defaults as a
    // whole.
    flags = {};
    engine().values().get<EnemyFightFlags>().isFightBegin = true;
    if (GameObject* shown = overlay.get()) scene().destroy(*shown);
    scene().destroy(gameObject());
}

void BossEntrance::remapReferences(const CloneMap& map) {
    map.remapAll(interfaceScreens);
    map.remap(overlay);
    map.remap(nameText);
    map.remap(nameTextPlace_);
    map.remap(cameraObject);
    // Taken by reference so that the leaf itself is remapped, not a copy.
    for (Leaf& leaf : leaves) map.remap(leaf.object);
}

const OperationTable* BossEntrance::operations() const {
    static const OperationTable table =
        OperationTable().add("FinishAnimation", &BossEntrance::finishAnimation);
    return &table;
}

}  // namespace gb::game
