#include "app/BotGun.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "engine/ui/Screen.h"
#include "game/control/FightCamera.h"
#include "game/enemies/Enemy.h"
#include "game/flow/ProgramWideValues.h"
#include "game/robot/RobotBody.h"
#include "game/weapons/GunTuning.h"
#include "game/weapons/PlayerGun.h"

#include <algorithm>
#include <cmath>

namespace gb::app {
namespace {

constexpr std::int64_t kAimFinger = 78;
constexpr std::int64_t kTapFinger = 79;
/// Where the aiming finger goes down: the free middle of the screen, clear of every control.
constexpr glm::vec2 kAimStart{900, 640};

float headingOf(glm::vec3 v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

}  // namespace

void BotGun::find(BotContext& context) {
    if (searched_) return;
    searched_ = true;
    gun_ = findInScene<game::PlayerGun>(context.scene);
    camera_ = findInScene<game::FightCamera>(context.scene);
    if (gun_ && !gun_->hasGun()) gun_ = nullptr;
}

bool BotGun::loaded() const {
    return gun_ && gun_->bulletsLeft > 0;
}

void BotGun::update(BotContext& context) {
    find(context);
    if (!gun_ || !context.screen) return;
    playTap(context);
    if (!context.target) {
        lift(context);
        return;
    }
    const bool inHand = context.engine.values().get<game::WeaponFlags>().isWeaponActive;
    const bool loaded = gun_->bulletsLeft > 0;
    const float keepGunFrom = inHand ? fistsRange : gunRange;
    const bool wantGun = loaded && context.distance > keepGunFrom;
    const double now = context.engine.time().time();
    if (wantGun != inHand && now >= nextSwitch_ && !tapAt_) {
        tap(context, wantGun ? "GunButton" : "HandButton");
        nextSwitch_ = now + 1.0;
    }
    if (inHand && wantGun) {
        aim(context);
        return;
    }
    lift(context);
    // The fists fight as the bot always does; with the gun still in hand it waits for the switch.
    if (inHand) context.attack = false;
}

void BotGun::aim(BotContext& context) {
    const Transform& muzzle = gun_->muzzle->transform();
    const Body* pelvis = context.player.pelvis();
    if (!pelvis || !context.target->pelvisTransform) return;
    const glm::vec3 barrel = muzzle.forward();
    const float barrelHeading = headingOf(barrel);
    const float pelvisHeading = headingOf(pelvis->gameObject().transform().forward());
    const float offset = math::deltaAngle(pelvisHeading, barrelHeading);
    barrelOffset_ = barrelOffset_ ? *barrelOffset_ + 0.1f * math::deltaAngle(*barrelOffset_, offset) : offset;

    glm::vec3 toEnemy = context.target->pelvisTransform->transform().position() - muzzle.position();
    toEnemy.y = 0;
    const float distance = glm::length(toEnemy);
    if (distance < 1e-3f) return;
    const float wanted = headingOf(toEnemy);
    // The robot faces where the camera looks: turn the camera until the barrel would point at the enemy.
    const float look = context.engine.values().get<game::CameraOrbit>().lookAngle;
    const float sensitivity =
        camera_ && camera_->rotationSensitivity > 0 ? camera_->rotationSensitivity : 0.5f;
    drag(context, math::deltaAngle(look, wanted - *barrelOffset_) / sensitivity);

    // Standing still holds the aim; a push on the stick only picks the forward direction again when the
    // robot faces another way, or walks it closer to an enemy far off.
    const bool facingAway = std::abs(math::deltaAngle(pelvisHeading, look)) > 25.0f;
    context.stick = facingAway || context.distance > walkRange ? glm::vec2(0, 1) : glm::vec2(0);
    // Fire while the barrel points at the enemy's body.
    const float tolerance = std::max(1.5f, glm::degrees(std::atan2(0.25f, distance)));
    context.attack = std::abs(math::deltaAngle(barrelHeading, wanted)) < tolerance;
}

void BotGun::drag(BotContext& context, float units) {
    const float step = std::clamp(units, -30.0f, 30.0f);
    if (std::abs(step) < 0.02f) {
        lift(context);
        return;
    }
    const ui::Screen& screen = *context.screen;
    if (fingerDown_ && std::abs(fingerAt_.x + step - kAimStart.x) > 500.0f) lift(context);
    if (!fingerDown_) {
        fingerAt_ = kAimStart;
        context.input.touchEvent(kAimFinger, screen.toPixels(fingerAt_), true, false);
        fingerDown_ = true;
        return;
    }
    fingerAt_.x += step;
    context.input.touchEvent(kAimFinger, screen.toPixels(fingerAt_), false, false);
}

void BotGun::lift(BotContext& context) {
    if (!fingerDown_) return;
    context.input.touchEvent(kAimFinger, context.screen->toPixels(fingerAt_), false, true);
    fingerDown_ = false;
}

void BotGun::tap(BotContext& context, const char* button) {
    const game::GunTuning& t = game::GunTuning::shared(context.engine);
    const game::ControlPlace& place = std::string_view(button) == "GunButton" ? t.gunButton : t.handButton;
    // Placed by their bottom-right corner from the screen's bottom-right corner.
    const glm::vec2 size = context.screen->size();
    tapAt_ = glm::vec2(size.x + place.at.x - place.size.x * 0.5f, place.at.y + place.size.y * 0.5f);
    tapDown_ = false;
}

void BotGun::playTap(BotContext& context) {
    if (!tapAt_) return;
    const glm::vec2 at = context.screen->toPixels(*tapAt_);
    if (!tapDown_) {
        context.input.touchEvent(kTapFinger, at, true, false);
        tapDown_ = true;
        return;
    }
    context.input.touchEvent(kTapFinger, at, false, true);
    tapAt_.reset();
}

}  // namespace gb::app
