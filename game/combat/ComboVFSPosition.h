#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// Puts a combo effect where another object sits: when created, its object takes the local position of
/// `_target`.
class ComboVFSPosition : public ComponentOf<ComboVFSPosition> {
public:
    GameObject* _target = nullptr;

    void onCreated() override;
    void remapReferences(const CloneMap& map) override;
};

}  // namespace gb::game
