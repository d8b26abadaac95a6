#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace gb {
class Body;
namespace ui {
class Animator;
class Text;
}  // namespace ui
}  // namespace gb

namespace gb::game {

class BulletPool;
struct StatTables;

/// What the magazine table gives for a stored hand weapon and its magazine level: the bullet of the gun
/// (index gun − 7) and the magazine size; either may be absent, leaving the gun's own value.
struct MagazineChoice {
    std::optional<int> bullet;
    std::optional<int> size;
    bool operator==(const MagazineChoice&) const = default;
};

/// The player's gun, on the robot's root: a magazine filled once when the fight starts (its size by gun and
/// upgrade level), the counter of bullets left, and the shot itself, which the shooting animation fires
/// through "SetShootImpulse": a kick on the gun's hand, the shot sound, the muzzle flash and a bullet from
/// the pool. An empty magazine fires nothing.
class PlayerGun : public ComponentOf<PlayerGun> {
public:
    /// The magazine when the table gives none.
    static constexpr int kDefaultMagazine = 30;

    // Plain pointers: the hand, muzzle and flash are the robot's own; the pool and the counter are
    // fixtures of the arena, which live as long as it.
    Body* gunBody = nullptr;
    GameObject* muzzle = nullptr;
    GameObject* shootFlash = nullptr;
    BulletPool* bullets = nullptr;
    /// The collision tag of each gun's bullets, by gun model − 7.
    std::vector<std::string> bulletTags;
    /// Size of the recoil impulse on the gun's hand.
    float impulse = 0.6f;
    std::string shotClip = "shot";
    float shotVolume = 0.7f;
    int magazineSize = kDefaultMagazine;
    int bulletsLeft = 0;
    ui::Text* counterText = nullptr;
    ui::Animator* counterAnimator = nullptr;
    ui::Animator* switchButtonAnimator = nullptr;

    void onCreated() override;
    void onFrame() override;
    void onRemoved() override;
    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

    /// Reads the fitted gun and its magazine level from the store and fills the magazine.
    void loadMagazine();
    /// The shot, at the moment the shooting animation says; nothing with an empty magazine.
    void shoot();
    /// Fills the magazine again (the bullet pickup); nothing when no gun is fitted.
    void refillMagazine();
    /// A gun (hand weapon 7 … 13) is fitted.
    bool hasGun() const { return gunModel_.has_value(); }
    /// Shows bullets left and magazine size, and whether the magazine is empty, on the counter, the weapon
    /// button and the drive's shared flag.
    void updateCounter();
    /// The tag the fitted gun's bullets carry; empty when there is none.
    const std::string& bulletTag() const;

    /// The magazine table for the stored hand weapon `stored` at magazine level `level`: a stored 0 (club
    /// 0, or nothing stored) counts as gun 7, clubs 1 … 6 and numbers above 13 give nothing, and a level
    /// outside 0 … 5 gives the bullet but no size.
    static MagazineChoice magazineFor(const StatTables& tables, int stored, int level);
    /// The gun model a stored hand weapon counts as for the magazine (0 counts as 7); nothing for others.
    static std::optional<int> magazineGun(int stored);

private:
    void playShot();
    std::optional<int> gunModel_;
    std::optional<int> bulletIndex_;
    AudioSourceId audio_;
    int shownLeft_ = -1, shownSize_ = -1;
};

}  // namespace gb::game
