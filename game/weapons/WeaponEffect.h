#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb::game {

/// On a weapon piece: a hard enough contact (relative speed 50 or more) restarts its effects, each hidden
/// and shown again in order; softer contacts do nothing.
class WeaponEffect : public ComponentOf<WeaponEffect> {
public:
    static constexpr float kMinSpeed = 50.0f;
    /// Plain pointers: the effects hang on the same robot as the piece.
    std::vector<GameObject*> effects;

    void onCollisionEnter(const Collision& collision) override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
