/*
 * Draws one complete sample frame through the Renderer interface: a walled floor with crates,
 * three robots, and a layer of interface elements on top. The scene is built from fixed numbers,
 * and the time passed in and the renderer's size are the only things that vary it, so equal inputs
 * ask for the same picture. Solid objects go in between beginFrame and the interface, which is
 * laid out on a 1920 × 1080 reference canvas and scaled to the real size, and endFrame closes the
 * frame.
 */
#include "tests/engine/render/Showcase.h"

#include "engine/core/MathUtil.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>

namespace gb::test {
namespace {

// The matrices apply from right to left: scale first, then rotation, then the move, so the
// position is not scaled or turned. The default quaternion is given w first and means no rotation.
glm::mat4 place(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0),
                glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

struct RobotLook {
    glm::vec3 paint;
    glm::vec3 accent;
    float bodyWidth;
};

// Parts are placed in the robot's own space, with the soles at y = 0 and the face toward +z, and
// root then carries them all into the world. The swing is in degrees, and alpha goes into all
// three materials so the whole robot fades together.
void drawRobot(Renderer& r, const glm::mat4& root, const RobotLook& look, float swing, float alpha = 1.0f) {
    Material paint = Material::paint(look.paint, 0.42f);
    paint.metalness = 0.35f;
    paint.baseColour.a = alpha;
    Material joint = Material::metal(glm::vec3(0.56f, 0.58f, 0.62f), 0.38f);
    joint.baseColour.a = alpha;
    Material glow = Material::glow(look.accent, 2.0f);
    glow.baseColour.a = alpha;
    const float w = look.bodyWidth;

    r.draw(r.roundedBox({w, 1.0f, 0.8f}, 0.16f), root * place({0, 1.45f, 0}), paint);
    r.draw(r.roundedBox({w * 0.7f, 0.2f, 0.6f}, 0.06f), root * place({0, 0.86f, 0}), joint);
    r.draw(r.roundedBox({0.62f, 0.5f, 0.56f}, 0.14f), root * place({0, 2.2f, 0}), paint);
    // The head's front is at z = 0.28 and this strip reaches to 0.315, so it stands out slightly
    // instead of being buried in the head.
    r.draw(r.roundedBox({0.46f, 0.1f, 0.05f}, 0.04f), root * place({0, 2.24f, 0.29f}), glow);
    r.draw(r.cylinder(), root * place({0, 1.94f, 0}, glm::quat(1, 0, 0, 0), {0.22f, 0.14f, 0.22f}), joint);
    r.draw(r.sphere(), root * place({0, 1.5f, 0.41f}, glm::quat(1, 0, 0, 0), glm::vec3(0.16f)), glow);
    for (float side : {-1.0f, 1.0f}) {
        // Shoulders follow the body's width: 1.1 puts them at 0.71 on either side, 1.35 at 0.835.
        const float sx = side * (w * 0.5f + 0.16f);
        r.draw(r.sphere(), root * place({sx, 1.78f, 0}, glm::quat(1, 0, 0, 0), glm::vec3(0.36f)), joint);
        // The sign of the side makes one arm go forward while the other goes back.
        const glm::quat armSwing = math::angleAxis(side * swing, {1, 0, 0});
        r.draw(r.capsule(0.13f, 0.95f), root * place({sx + side * 0.04f, 1.35f, 0}, armSwing), paint);
        // The hand takes the arm's transform first and is then moved 0.5 down in the arm's own
        // space, so it stays at the arm's end however far that swings.
        r.draw(r.roundedBox({0.3f, 0.26f, 0.3f}, 0.08f),
               root * place({sx + side * 0.04f, 1.35f, 0}, armSwing) * place({0, -0.5f, 0}), joint);
        r.draw(r.cylinder(),
               root * place({side * 0.24f, 0.42f, 0}, glm::quat(1, 0, 0, 0), {0.2f, 0.84f, 0.2f}), joint);
        r.draw(r.roundedBox({0.3f, 0.16f, 0.46f}, 0.06f), root * place({side * 0.24f, 0.08f, 0.06f}), paint);
    }
}

}  // namespace

// Leaves 20 pixels to both far edges: in a 640 × 360 picture the square runs from (580, 300) to
// (620, 340).
UiRect showcaseMarker(glm::vec2 pixelSize) {
    return {pixelSize.x - 60.0f, pixelSize.y - 60.0f, 40.0f, 40.0f};
}

void drawShowcase(Renderer& r, float time) {
    const glm::vec2 size = glm::vec2(r.size());
    // The camera sways by at most 0.12 radians around its base angle of -0.55, on a circle of
    // radius 7.5. At time 0 the eye is at about (-3.92, 4.6, -6.39).
    const float orbit = 0.12f * std::sin(time * 0.5f);
    const glm::vec3 eye(7.5f * std::sin(-0.55f + orbit), 4.6f, -7.5f * std::cos(-0.55f + orbit));
    Camera camera = Camera::lookingAt(eye, {0.0f, 1.2f, 0.4f}, 50.0f);
    Lighting lighting;
    lighting.sunDirection = {0.55f, -1.0f, 0.6f};
    lighting.shadowCentre = {0, 0, 0};
    // The radius of 14 reaches past the middle of each wall, which stands 13 units from the
    // centre.
    lighting.shadowRadius = 14.0f;
    r.beginFrame(camera, lighting);

    Material floor = Material::paint({0.46f, 0.5f, 0.56f}, 0.8f);
    floor.tileSize = 2.0f;
    r.draw(r.plane(), place({0, 0, 0}, glm::quat(1, 0, 0, 0), {26, 1, 26}), floor);
    const Material wall = Material::paint({0.26f, 0.36f, 0.5f}, 0.6f);
    const Material stripe = Material::paint({0.95f, 0.7f, 0.15f}, 0.5f);
    for (int side = 0; side < 4; ++side) {
        // The same quarter turn moves and rotates the wall, so one description serves four sides:
        // at side 1 the position (0, 0.45, 13) becomes (13, 0.45, 0).
        const glm::quat turn = math::angleAxis(90.0f * static_cast<float>(side), {0, 1, 0});
        r.draw(r.roundedBox({26.0f, 0.9f, 0.6f}, 0.12f), place(turn * glm::vec3(0, 0.45f, 13.0f), turn),
               wall);
        // The wall's inner face is at 12.7 and the stripe reaches in to 12.65, so it shows in
        // front of the wall rather than flickering in the same plane.
        r.draw(r.box(), place(turn * glm::vec3(0, 0.92f, 12.68f), turn, {25.0f, 0.08f, 0.06f}), stripe);
    }
    const Material crate = Material::paint({0.62f, 0.44f, 0.26f}, 0.7f);
    r.draw(r.roundedBox({1.2f, 1.2f, 1.2f}, 0.1f), place({-3.2f, 0.6f, 2.8f}, math::angleAxis(20, {0, 1, 0})),
           crate);
    // Rests on the larger crate: its centre at 1.6 less half its height of 0.8 gives 1.2, the top
    // of the one below.
    r.draw(r.roundedBox({0.8f, 0.8f, 0.8f}, 0.08f),
           place({-3.0f, 1.6f, 2.9f}, math::angleAxis(-10, {0, 1, 0})), crate);
    r.draw(r.cylinder(), place({3.4f, 0.7f, 3.0f}, glm::quat(1, 0, 0, 0), {0.9f, 1.4f, 0.9f}),
           Material::metal({0.75f, 0.2f, 0.18f}, 0.3f));

    // Swings up to 25 degrees either way and is zero at time 0, when the arms hang straight. The
    // second robot gets the opposite sign.
    const float swing = 25.0f * std::sin(time * 3.0f);
    drawRobot(r, place({-1.1f, 0, 0}, math::angleAxis(-25, {0, 1, 0})),
              {{0.16f, 0.45f, 0.85f}, {0.2f, 0.95f, 1.0f}, 1.1f}, swing);
    drawRobot(r, place({1.6f, 0, 1.2f}, math::angleAxis(-150, {0, 1, 0}), glm::vec3(1.15f)),
              {{0.85f, 0.32f, 0.12f}, {1.0f, 0.35f, 0.1f}, 1.35f}, -swing);
    // An unowned part as the garage shows it: see-through.
    drawRobot(r, place({-2.6f, 0, -2.2f}, math::angleAxis(-40, {0, 1, 0}), glm::vec3(0.8f)),
              {{0.3f, 0.85f, 0.4f}, {0.5f, 1.0f, 0.5f}, 1.0f}, 0.0f, 0.4f);

    UiCanvas& ui = r.ui();
    // The smaller ratio keeps the whole reference canvas in view, and the spare space is split
    // evenly. At 2000 × 1080 the scale is 1 and the offset is 40 pixels on x.
    const float scale = std::min(size.x / 1920.0f, size.y / 1080.0f);
    ui.pushTransform(scale, (size - glm::vec2(1920.0f, 1080.0f) * scale) * 0.5f);

    BoxStyle bar;
    bar.colour = {0.08f, 0.1f, 0.14f, 0.78f};
    bar.radius = 28.0f;
    BoxStyle shadowStyle;
    shadowStyle.colour = {0, 0, 0, 0.35f};
    shadowStyle.radius = 28.0f;
    shadowStyle.softness = 14.0f;
    // Drawn before the bar and set off by 8 and 10 units, so that only its soft edge shows from
    // underneath.
    ui.box({40, 40, 560, 112}, shadowStyle);
    ui.box({32, 30, 560, 112}, bar);
    TextStyle number;
    number.size = 52.0f;
    number.weight = FontWeight::Bold;
    number.valign = TextVAlign::Middle;
    ui.icon(UiIcon::Coin, {56, 50, 72, 72}, {1.0f, 0.8f, 0.2f, 1.0f});
    ui.text("12 480", UiRect{140, 30, 200, 112}, number);
    ui.icon(UiIcon::Crystal, {364, 50, 72, 72}, {0.3f, 0.9f, 1.0f, 1.0f});
    ui.text("305", UiRect{448, 30, 140, 112}, number);

    TextStyle title;
    title.size = 96.0f;
    title.weight = FontWeight::Bold;
    title.align = TextAlign::Centre;
    title.outlineWidth = 6.0f;
    title.outlineColour = {0.05f, 0.07f, 0.12f, 0.9f};
    ui.text("GEARBRAWL", UiRect{0, 40, 1920, 120}, title);
    TextStyle subtitle;
    subtitle.size = 34.0f;
    subtitle.align = TextAlign::Centre;
    subtitle.colour = {0.9f, 0.94f, 1.0f, 1.0f};
    subtitle.outlineWidth = 3.0f;
    // The dash and the star lie outside ASCII, so the text path has to decode UTF-8 and find those
    // glyphs.
    ui.text("Build it. Paint it. Brawl — and win ★", UiRect{0, 158, 1920, 50}, subtitle);

    // Health and battery of the player, with icons beside them.
    ui.box({1320, 30, 568, 150}, bar);
    ui.icon(UiIcon::Heart, {1344, 48, 56, 56}, {0.95f, 0.25f, 0.3f, 1.0f});
    BoxStyle track;
    track.colour = {0.0f, 0.0f, 0.0f, 0.5f};
    track.radius = 14.0f;
    ui.box({1416, 62, 440, 28}, track);
    BoxStyle health;
    health.colour = {0.45f, 0.95f, 0.4f, 1.0f};
    health.bottomColour = glm::vec4(0.2f, 0.7f, 0.25f, 1.0f);
    health.radius = 14.0f;
    health.fill = FillMode::Horizontal;
    health.fillAmount = 0.72f;
    // Uses the same rectangle as the track beneath it; a fill of 0.72 covers 316.8 of the 440
    // units and leaves the rest of the track showing.
    ui.box({1416, 62, 440, 28}, health);
    ui.icon(UiIcon::Battery, {1340, 112, 64, 56}, {1.0f, 0.85f, 0.2f, 1.0f}, FillMode::None, 0.6f);
    TextStyle small;
    small.size = 30.0f;
    small.valign = TextVAlign::Middle;
    ui.text("60 %", UiRect{1416, 112, 200, 56}, small);
    ui.icon(UiIcon::Lock, {1660, 112, 56, 56}, {0.8f, 0.82f, 0.88f, 1.0f});
    ui.icon(UiIcon::Check, {1730, 112, 56, 56}, {0.4f, 0.95f, 0.45f, 1.0f});
    ui.icon(UiIcon::Cross, {1800, 112, 56, 56}, {1.0f, 0.35f, 0.3f, 1.0f});

    // Stars popping in one after another.
    for (int i = 0; i < 3; ++i) {
        // Each star starts 0.15 seconds after the one before and takes half a second, so the last
        // is done at 0.8 seconds. The clamp holds it at 0 before and 1 afterwards.
        const float pop = std::clamp(time * 2.0f - static_cast<float>(i) * 0.3f, 0.0f, 1.0f);
        const glm::vec2 c(810.0f + 150.0f * static_cast<float>(i), 300.0f);
        // Grows from 0.6 to full size around the star's own centre, so it does not drift while
        // growing.
        ui.pushScaleAbout(c, 0.6f + 0.4f * pop);
        ui.icon(UiIcon::Star, UiRect::centred(c, {128, 128}),
                i < 2 ? glm::vec4(1.0f, 0.82f, 0.15f, 1.0f) : glm::vec4(0.4f, 0.42f, 0.48f, 1.0f));
        // Undoes this star's scale before the next; otherwise the scales would pile up.
        ui.popTransform();
    }

    // The joystick and a round button with a cooldown sweep.
    ui.circle({220, 860}, 150, {1, 1, 1, 0.14f}, 6, {1, 1, 1, 0.5f});
    ui.circle({250, 835}, 64, {1, 1, 1, 0.75f});
    ui.circle({1700, 860}, 110, {0.1f, 0.12f, 0.16f, 0.7f}, 6, {1.0f, 0.55f, 0.15f, 1.0f});
    BoxStyle cooldown;
    cooldown.colour = {1.0f, 0.55f, 0.15f, 0.85f};
    // Half of the 180-unit box, which rounds it into a full circle for the radial sweep.
    cooldown.radius = 90;
    cooldown.fill = FillMode::Radial;
    cooldown.fillAmount = 0.65f;
    ui.box(UiRect::centred({1700, 860}, {180, 180}), cooldown);
    ui.icon(UiIcon::Play, UiRect::centred({1700, 860}, {90, 90}), {1, 1, 1, 1});

    BoxStyle button;
    button.colour = {1.0f, 0.62f, 0.15f, 1.0f};
    button.bottomColour = glm::vec4(0.92f, 0.4f, 0.08f, 1.0f);
    button.radius = 36;
    button.borderWidth = 5;
    button.borderColour = {1.0f, 0.9f, 0.6f, 1.0f};
    // The button starts at x = 740 and is 440 wide, which centres it on the 1920-unit canvas. Its
    // shadow goes first, with the same offset as the bar's.
    ui.box({1920 / 2 - 220 + 8, 930 + 10, 440, 110}, shadowStyle);
    ui.box({1920 / 2 - 220, 930, 440, 110}, button);
    TextStyle label;
    label.size = 54;
    label.weight = FontWeight::Bold;
    label.align = TextAlign::Centre;
    label.valign = TextVAlign::Middle;
    label.outlineWidth = 3;
    label.outlineColour = {0.45f, 0.18f, 0.0f, 0.8f};
    ui.text("FIGHT!", UiRect{1920 / 2 - 220, 930, 440, 110}, label);

    TextStyle body;
    body.size = 26;
    body.wrap = true;
    body.colour = {0.92f, 0.95f, 1.0f, 1.0f};
    ui.box({32, 420, 420, 230}, bar);
    // Long enough to need wrapping at 372 units, with accented letters to exercise glyphs beyond
    // ASCII.
    ui.text(
        "Garage tip: unowned parts show see-through. Tap a part to try it on, then spend coins "
        "or crystals to keep it. Überfast légère façade!",
        UiRect{56, 440, 372, 200}, body);
    // Matches the reference transform pushed at the start of the interface, so what follows is in
    // plain pixels.
    ui.popTransform();

    // The placement marker is in pixels, outside the reference transform.
    ui.rect(showcaseMarker(size), {1.0f, 0.0f, 0.0f, 1.0f});
    r.endFrame();
}

}  // namespace gb::test
