/*
 * Builds the floor traps of an arena as trees of parts with visible shapes, physics bodies and a
 * behaviour component. buildTrap places a root from the layout data and hands it to the builder
 * for its kind, which hangs parts on it in the root's own space, so position and rotation are
 * applied once. Sizes come from PropTuning, timings partly from TrapData. The moving parts must
 * exist before the builder finishes wiring the behaviour component, because that component keeps
 * pointers to them. Shapes take full sizes while box colliders take half extents, so a change to
 * one needs the matching change to the other.
 */
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "game/combat/CollisionTags.h"
#include "game/combat/HammerTrap.h"
#include "game/combat/RotatingTrap.h"
#include "game/combat/SawTrap.h"
#include "game/combat/SnareTrap.h"
#include "game/combat/SoundSource.h"
#include "scenes/Spin.h"
#include "scenes/props/PropBuilders.h"
#include "scenes/props/PropShapes.h"
#include "scenes/props/PropTuning.h"

#include <cmath>

namespace gb::scenes::props {
namespace {

using game::TrapKind;

constexpr float kTau = 6.2831853f;

/// A round hazard mark on the floor: a yellow rim round a dark steel plate.
void floorDisc(GameObject& object, float radius) {
    Material rim = hazardYellow();
    rim.castsShadow = false;
    Material plate = darkSteel();
    plate.castsShadow = false;
    // Both discs rest on the floor, but the plate's top is at 0.03 and the rim's at 0.02. The
    // plate therefore covers the middle and leaves a ring 0.15 wide showing, without two surfaces
    // at the same height flickering.
    addShape(object, ShapeDesc::cylinder(), rim, {radius * 2 + 0.3f, 0.02f, radius * 2 + 0.3f},
             {0, 0.01f, 0});
    addShape(object, ShapeDesc::cylinder(), plate, {radius * 2, 0.03f, radius * 2}, {0, 0.015f, 0});
}

/// A square hazard mark on the floor: a dark plate with striped edges.
void floorPlate(GameObject& object, float size) {
    Material plate = darkSteel();
    plate.castsShadow = false;
    addShape(object, ShapeDesc::box(), plate, {size, 0.03f, size}, {0, 0.015f, 0});
    // Half the plate plus half the band's 0.24 depth, so the band starts exactly where the plate
    // ends. For a size of 2 the centre is at 1.12 and the band runs from 1.0 to 1.24.
    const float edge = size * 0.5f + 0.12f;
    // Setting the lowest bit makes the count odd, so alternating stripes can start and end alike.
    // A size of 2 gives 6, then 7; a size of 0.5 gives 1, which is raised to 3.
    const int stripes = std::max(3, static_cast<int>(size / 0.3f) | 1);
    addHazardBand(object, {0, 0.02f, edge}, {size + 0.48f, 0.04f, 0.24f}, stripes);
    addHazardBand(object, {0, 0.02f, -edge}, {size + 0.48f, 0.04f, 0.24f}, stripes);
}

// Two columns and a beam, each with a static body. A column's origin is at half its height, so the
// floor is at -beamY / 2 in its space and the band and foot are placed up from there. The rail's
// offset is negated by side to put it on the inner face of either column.
void hammerFrame(Scene& scene, GameObject& trap, float columnX, float beamY) {
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& column =
            part(scene, trap, side < 0 ? "ColumnLeft" : "ColumnRight", {side * columnX, beamY * 0.5f, 0});
        addStaticBody(column, ColliderSettings::box({0.22f, beamY * 0.5f, 0.3f}));
        addShape(column, ShapeDesc::roundedBox({1, 1, 1}, 0.05f), framePaint(), {0.44f, beamY, 0.6f});
        // The rail the head's collar slides on, and striped feet.
        addShape(column, ShapeDesc::box(), steel(), {0.1f, beamY - 0.3f, 0.22f}, {-side * 0.26f, 0, 0});
        addHazardBand(column, {0, -beamY * 0.5f + 0.45f, 0.31f}, {0.44f, 0.7f, 0.02f}, 3);
        addShape(column, ShapeDesc::box(), darkSteel(), {0.9f, 0.14f, 0.9f}, {0, -beamY * 0.5f + 0.07f, 0});
    }
    GameObject& beam = part(scene, trap, "Beam", {0, beamY, 0});
    // Reaches the outer faces of the columns, whose half width is 0.22, so the solid frame has no
    // gap at its corners.
    addStaticBody(beam, ColliderSettings::box({columnX + 0.22f, 0.28f, 0.34f}));
    addShape(beam, ShapeDesc::roundedBox({1, 1, 1}, 0.06f), framePaint(), {columnX * 2 + 0.6f, 0.56f, 0.68f});
    addHazardBand(beam, {0, 0, 0.35f}, {columnX * 2 + 0.6f, 0.3f, 0.02f}, 9);
    addHazardBand(beam, {0, 0, -0.35f}, {columnX * 2 + 0.6f, 0.3f, 0.02f}, 9);
    for (const float side : {-1.0f, 1.0f})
        addShape(beam, ShapeDesc::sphere(), warningGlow(), glm::vec3(0.22f),
                 {side * (columnX - 0.1f), 0.36f, 0});
}

}  // namespace

// Everything is derived from the head's size and raised height, so a retuned head still fits its
// frame. With the built-in values the columns stand at 1.25, the beam's centre is at 4.8 and its
// underside at 4.52, while the top of the raised head's cap is at 4.25.
GameObject& buildHammer(Scene& scene, GameObject& trap, const game::TrapData& data,
                        const PropTuning& tuning) {
    const PropTuning::Hammer& h = tuning.hammer;
    const float half = h.headSize * 0.5f;
    const float headHalfHeight = 0.45f;
    const float columnX = half + 0.5f;
    const float beamY = h.raisedHeight + headHalfHeight + 0.75f;
    const float reach = half + h.triggerMargin;
    // Half extents with the centre raised by the same 1.3, so the volume stands on the floor and
    // is 2.6 high. With the built-in values it reaches 1.35 from the middle, 0.6 beyond the head's
    // edge.
    addTrigger(trap, ColliderSettings::box({reach, 1.3f, reach}, {0, 1.3f, 0}));
    auto& sound = trap.addComponent<game::SoundSource>();
    sound.priority = 90;

    floorPlate(part(scene, trap, "Anvil"), h.headSize + 0.3f);
    hammerFrame(scene, trap, columnX, beamY);
    // The winch that lifts the head, on top of the beam.
    GameObject& winch = part(scene, trap, "Winch", {0, beamY + 0.5f, 0});
    addShape(winch, ShapeDesc::roundedBox({1, 1, 1}, 0.08f), framePaint(), {1.1f, 0.45f, 0.6f});
    addShape(winch, ShapeDesc::cylinder(), darkSteel(), {0.5f, 0.7f, 0.5f}, glm::vec3(0),
             math::euler(0, 0, 90));
    GameObject& head = part(scene, trap, "HammerHead", {0, h.raisedHeight, 0});
    head.setTag(std::string(game::tags::kHammerA4));
    // The solid box covers only the square head. The collar arms added below are shapes without a
    // collider, so they can overlap the rails while the body stays clear of the columns.
    addMovingBody(head, ColliderSettings::box({half, headHalfHeight, half}));
    addShape(head, ShapeDesc::roundedBox({1, 1, 1}, 0.08f), steel(),
             {h.headSize, headHalfHeight * 2, h.headSize});
    addShape(head, ShapeDesc::box(), steel(), {h.headSize + 0.08f, 0.18f, h.headSize + 0.08f},
             {0, -headHalfHeight + 0.09f, 0});
    for (const float z : {-1.0f, 1.0f})
        addHazardBand(head, {0, 0.12f, z * (half + 0.01f)}, {h.headSize, 0.3f, 0.02f}, 7);
    addShape(head, ShapeDesc::box(), darkSteel(), {h.headSize * 0.5f, 0.2f, h.headSize * 0.5f},
             {0, headHalfHeight + 0.1f, 0});
    for (const float side : {-1.0f, 1.0f})
        addShape(head, ShapeDesc::box(), darkSteel(), {columnX - half - 0.2f, 0.3f, 0.3f},
                 {side * (half + (columnX - half - 0.2f) * 0.5f), 0.1f, 0});

    auto& hammer = trap.addComponent<game::HammerTrap>();
    hammer.head = &head;
    // Must equal the position the head part was created at, in the trap's space, or the head would
    // jump when the cycle first places it.
    hammer.raisedPosition = {0, h.raisedHeight, 0};
    // This is the head's centre, not its face: at 0.75, with a half height of 0.45, the underside
    // stops 0.3 above the floor.
    hammer.strikePosition = {0, h.strikeHeight, 0};
    hammer.fallSeconds = h.fallSeconds;
    hammer.holdSeconds = h.holdSeconds;
    hammer.riseSeconds = h.riseSeconds;
    hammer.busySeconds = data.busyTime;
    hammer.sound = &sound;
    return trap;
}

// The bar and the knockdown volume are separate bodies centred on the hub's axis, and both go into
// arms so that they turn together. The trap's trigger reaches 0.4 past the arm tips, 3.2 for an
// arm of 2.8, so it encloses the whole sweep.
GameObject& buildRotator(Scene& scene, GameObject& trap, const game::TrapData& data,
                         const PropTuning& tuning) {
    const PropTuning::Rotator& r = tuning.rotator;
    const float arm = r.armLength;
    addTrigger(trap, ColliderSettings::cylinder(arm + 0.4f, 2.4f, {0, 1.2f, 0}));
    floorDisc(part(scene, trap, "Floor"), arm + 0.25f);

    GameObject& hub = part(scene, trap, "Hub", {0, 0.5f, 0});
    addStaticBody(hub, ColliderSettings::cylinder(0.5f, 1.0f));
    addShape(hub, ShapeDesc::cylinder(), framePaint(), {1.0f, 1.0f, 1.0f});
    addShape(hub, ShapeDesc::cylinder(), steel(), {1.2f, 0.18f, 1.2f}, {0, -0.41f, 0});
    addShape(hub, ShapeDesc::cylinder(), warningGlow(2.5f), {1.04f, 0.08f, 1.04f}, {0, 0.32f, 0});
    addShape(hub, ShapeDesc::sphere(), warningGlow(), glm::vec3(0.34f), {0, 0.55f, 0});

    GameObject& bar = part(scene, trap, "SweepBar", {0, 0.55f, 0});
    addMovingBody(bar, ColliderSettings::box({arm, 0.17f, 0.17f}));
    addShape(bar, ShapeDesc::roundedBox({1, 1, 1}, 0.05f), steel(), {arm * 2, 0.34f, 0.34f});
    for (const float z : {-1.0f, 1.0f})
        addHazardBand(bar, {0, 0, z * 0.18f}, {arm * 2 - 0.6f, 0.22f, 0.02f}, 13);
    for (const float side : {-1.0f, 1.0f}) {
        addShape(bar, ShapeDesc::cylinder(), darkSteel(), {0.5f, 0.62f, 0.5f},
                 {side * (arm - 0.2f), 0.05f, 0});
        addShape(bar, ShapeDesc::sphere(), warningGlow(), glm::vec3(0.2f), {side * (arm - 0.2f), 0.42f, 0});
    }
    // The knockdown volume sweeps with the bar, tall enough to reach a standing robot's pelvis.
    GameObject& hurt = part(scene, trap, "SweepHurt", {0, 0.85f, 0});
    hurt.setTag(std::string(game::tags::kHurt));
    Body& hurtBody = addMovingBody(hurt, ColliderSettings::box({arm, 0.85f, 0.35f}));
    // As a trigger the volume reports overlaps without pushing; the solid contact is left to the
    // bar. It spans heights 0 to 1.7 and is about twice as deep as the bar, so it meets a robot
    // before the steel does.
    hurtBody.isTrigger = true;

    auto& rotator = trap.addComponent<game::RotatingTrap>();
    rotator.arms = {&bar, &hurt};
    rotator.hurtVolume = &hurtBody;
    rotator.degreesPerSecond = r.degreesPerSecond;
    rotator.spinUpSeconds = r.spinUpSeconds;
    rotator.busySeconds = data.busyTime;
    return trap;
}

// Unlike the other builders this adds no trigger to the root: the saw is given a work time and a
// reload time instead of a busy time.
GameObject& buildSaw(Scene& scene, GameObject& trap, const game::TrapData& data, const PropTuning& tuning) {
    const PropTuning::Saw& s = tuning.saw;
    const float radius = s.bladeRadius;
    // The blade's centre travels slotLength, and its rim reaches one radius further at both ends.
    // With 6 and 0.75 the slot is 7.5 long, and the end blocks begin 0.05 beyond the rim's
    // furthest point.
    const float length = s.slotLength + radius * 2;
    GameObject& slot = part(scene, trap, "Slot");
    Material groove = hazardBlack();
    groove.castsShadow = false;
    addShape(slot, ShapeDesc::box(), groove, {length, 0.03f, 0.26f}, {0, 0.015f, 0});
    for (const float z : {-1.0f, 1.0f}) {
        addHazardBand(slot, {0, 0.03f, z * 0.28f}, {length + 0.4f, 0.06f, 0.26f}, 15);
        addShape(slot, ShapeDesc::box(), steel(), {length + 0.4f, 0.04f, 0.06f}, {0, 0.04f, z * 0.44f});
    }
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& end = part(scene, trap, side < 0 ? "SlotEndLeft" : "SlotEndRight",
                               {side * (length * 0.5f + 0.35f), 0.3f, 0});
        addStaticBody(end, ColliderSettings::box({0.3f, 0.3f, 0.4f}));
        addShape(end, ShapeDesc::roundedBox({1, 1, 1}, 0.06f), darkSteel(), {0.6f, 0.6f, 0.8f});
        addShape(end, ShapeDesc::sphere(), warningGlow(), glm::vec3(0.18f), {0, 0.34f, 0});
    }

    // Starts hidden, with its top edge 0.2 below the floor. The height has to match downHeight,
    // set at the end.
    GameObject& blade = part(scene, trap, "SawBlade", {0, -radius - 0.2f, 0});
    blade.setTag(std::string(game::tags::kAxeEnemy));
    addMovingBody(blade, ColliderSettings::cylinder(radius, 0.12f, glm::vec3(0), math::euler(90, 0, 0)));
    // The spin goes on a child that carries only shapes, so the blade's body keeps its orientation
    // while the disc turns three times a second.
    GameObject& disc = part(scene, blade, "Disc");
    auto& spin = disc.addComponent<Spin>();
    spin.axis = {0, 0, 1};
    spin.degreesPerSecond = 1080;
    const glm::quat upright = math::euler(90, 0, 0);
    addShape(disc, ShapeDesc::cylinder(), steel(), {radius * 2, 0.06f, radius * 2}, glm::vec3(0), upright);
    addShape(disc, ShapeDesc::cylinder(), darkSteel(), {radius * 0.7f, 0.12f, radius * 0.7f}, glm::vec3(0),
             upright);
    addShape(disc, ShapeDesc::cylinder(), warningGlow(1.5f), {radius * 0.3f, 0.14f, radius * 0.3f},
             glm::vec3(0), upright);
    const int teeth = 16;
    for (int i = 0; i < teeth; ++i) {
        // Sixteen teeth sit 22.5 degrees apart on the rim. The angle is in radians for the sine
        // and cosine and is converted to degrees for euler; the extra 45 turns a corner of the
        // square outward. Tooth 4 is at the top, turned by 135 degrees.
        const float a = kTau * static_cast<float>(i) / static_cast<float>(teeth);
        addShape(disc, ShapeDesc::box(), darkSteel(), {0.16f, 0.16f, 0.05f},
                 glm::vec3(std::cos(a), std::sin(a), 0) * radius, math::euler(0, 0, a * 57.29578f + 45));
    }

    auto& saw = trap.addComponent<game::SawTrap>();
    saw.blade = &blade;
    saw.workTime = data.workTime;
    saw.reloadTime = data.reloadTime;
    saw.halfTravel = s.slotLength * 0.5f;
    saw.travelSpeed = s.travelSpeed;
    saw.riseSpeed = s.riseSpeed;
    // Less than the radius, so the raised blade still dips into the slot: at a radius of 0.75 the
    // centre is at 0.6 and the lower edge at -0.15.
    saw.upHeight = radius * 0.8f;
    saw.downHeight = -radius - 0.2f;
    return trap;
}

// The trap data is not used, as the snare's size and drag both come from the tuning. The root's
// trigger does the sensing; the round plate in the middle is only a shape.
GameObject& buildSnare(Scene& scene, GameObject& trap, const game::TrapData&, const PropTuning& tuning) {
    const float size = tuning.snare.size;
    addTrigger(trap, ColliderSettings::box({size * 0.5f, 1.0f, size * 0.5f}, {0, 1.0f, 0}));
    floorPlate(part(scene, trap, "Plate"), size);
    GameObject& trigger = part(scene, trap, "PressurePlate", {0, 0.04f, 0});
    addShape(trigger, ShapeDesc::cylinder(), steel(), {size * 0.4f, 0.04f, size * 0.4f});
    addShape(trigger, ShapeDesc::sphere(), Material::glow({1.0f, 0.2f, 0.1f}, 2.5f), glm::vec3(0.16f),
             {0, 0.04f, 0});

    auto& snare = trap.addComponent<game::SnareTrap>();
    for (const float side : {1.0f, -1.0f}) {
        // The part's origin is the hinge line near the plate's edge, so turning the part swings
        // the bar about it. At a size of 1.8 the hinge is 0.846 from the middle and the bar ends
        // 0.09 short of it, leaving a gap between the two jaws.
        GameObject& jaw = part(scene, trap, side > 0 ? "JawFar" : "JawNear", {0, 0.05f, side * size * 0.47f});
        // A toothed bar lying flat toward the middle; it swings up about its hinge when the snare shuts.
        addShape(jaw, ShapeDesc::box(), steel(), {size * 0.9f, 0.06f, size * 0.42f},
                 {0, 0, -side * size * 0.21f});
        addShape(jaw, ShapeDesc::cylinder(), darkSteel(), {0.14f, size * 0.94f, 0.14f}, glm::vec3(0),
                 math::euler(0, 0, 90));
        const int teeth = 7;
        for (int i = 0; i < teeth; ++i) {
            // Centres each tooth in one of seven equal cells, so the row is symmetric: tooth 3 is
            // at 0, and at a size of 1.8 teeth 0 and 6 are at about -0.69 and 0.69.
            const float x = size * 0.9f * ((static_cast<float>(i) + 0.5f) / static_cast<float>(teeth) - 0.5f);
            addShape(jaw, ShapeDesc::cone(), steel(), {0.12f, 0.24f, 0.12f},
                     {x, 0.12f, -side * size * 0.41f});
        }
        // jaws and jawSides are parallel lists: entry i of one belongs to entry i of the other, so
        // both must be filled in the same pass.
        snare.jaws.push_back(&jaw);
        snare.jawSides.push_back(side);
    }
    snare.drag = tuning.snare.drag;
    return trap;
}

// Returns the new root, a child of layout. The switch has no default label, so compiler warnings
// can point out a kind added later; until it gets a case, such a kind is built as a snare.
GameObject& buildTrap(Scene& scene, GameObject& layout, const game::TrapData& data,
                      const PropTuning& tuning) {
    GameObject& trap = part(scene, layout, "Trap_" + std::string(game::trapKindName(data.kind)),
                            data.position, math::angleAxis(data.rotation, math::kUp));
    switch (data.kind) {
        case TrapKind::Hammer:
            return buildHammer(scene, trap, data, tuning);
        case TrapKind::Rotator:
            return buildRotator(scene, trap, data, tuning);
        case TrapKind::Saw:
            return buildSaw(scene, trap, data, tuning);
        case TrapKind::Snare:
            break;
    }
    return buildSnare(scene, trap, data, tuning);
}

}  // namespace gb::scenes::props
