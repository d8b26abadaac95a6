#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gb {
class Body;
}

namespace gb::game {

class EnemyHealth;

/// A hittable part of an enemy robot: decides whether a contact counts (fast enough, an accepted tag, the
/// part not locked), scales the contact speed by the part's factor (head 2, hands 0.5, shoulder shots on a
/// hand 1.2, other parts 1.5) and hands power and tag to EnemyHealth.
class EnemyHitPart : public ComponentOf<EnemyHitPart> {
public:
    /// Contacts at this speed or slower never count.
    static constexpr float kMinContactSpeed = 5;
    static constexpr float kHeadFactor = 2.0f;
    static constexpr float kBodyFactor = 1.5f;
    static constexpr float kHandFactor = 0.5f;
    static constexpr float kHandShoulderShotFactor = 1.2f;
    /// Positions in `playerPunchTags`: the first 24 push the part, the next 7 count without the push.
    static constexpr int kPushingTags = 24;
    static constexpr int kCountingTags = 31;
    /// Seconds a new part ignores hits, and the push's rest.
    static constexpr float kSpawnLockSeconds = 2.0f;
    static constexpr float kPushRestSeconds = 1.0f;
    /// The hammer trap's fixed hit power.
    static constexpr float kHammerPower = 50;

    /// The robot's health and this piece's body: parts of the same robot, removed only with it.
    EnemyHealth* enemyHealth = nullptr;
    Body* body = nullptr;
    /// Length of the hit lock, s.
    float rechargeSeconds = 0.2f;
    float power = 0;
    bool isHit = false;
    bool done = false;
    bool pushesOnHit = true;
    std::string lastTag;
    /// Which kind of piece this is, for its factor. Set by the robot's build: a hand also carries the
    /// striking tag its robot hits the player with, so its own tag cannot say it is a hand. Unset, the kind
    /// is read from the object's tag ("EnemyHand", "EnemyHad").
    enum class PieceKind { Body, Head, Hand };
    std::optional<PieceKind> kind;
    // Effects are shown now and hidden by a delayed call, so one removed in between must not be touched.
    Ref<GameObject> lightHitEffect;
    Ref<GameObject> mediumHitEffect;
    Ref<GameObject> strongHitEffect;
    Ref<GameObject> comboEffect1;
    Ref<GameObject> comboEffect2;
    Ref<GameObject> comboEffect3;
    /// The striking tags this part accepts, in a significant order (see isPlayerStrike).
    std::vector<std::string> playerPunchTags;

    /// Locks the part for its first 2 s and takes its body and tag (and its robot's EnemyHealth up the tree
    /// when none was set up).
    void onFirstUpdate() override;
    void onCollisionEnter(const Collision& collision) override;
    /// Lets the part fall freely once its robot is destroyed.
    void onAfterFrame() override;

    void endHitLock();
    /// Whether `tag` counts; the first 24 accepted tags also start the combo push.
    bool isPlayerStrike(std::string_view tag);
    /// Shows the hit effect of the combo level, or by the raw contact speed without one.
    void showHitEffect(const GameObject& at, float punchPower);
    void hideHitEffects();
    /// The combo push routine: multiplies the part's velocity by the combo level's factor, then rests 1 s.
    void startPush();

    /// Push factor on a struck part at a combo level: none at 0, then 8, 12, 16.
    static float pushFactor(int comboLevel);

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;
};

}  // namespace gb::game
