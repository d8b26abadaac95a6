#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// Puts a combo effect where another object sits: when created, its object takes the local position of
/// `target`.
class ComboEffectAnchor : public ComponentOf<ComboEffectAnchor> {
public:
    GameObject* target = nullptr;

    void onCreated() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
