#pragma once

#include "engine/core/Component.h"

namespace gb::game {

/// Marks a combo effect object; it has no behaviour of its own.
class ComboVFXPos : public ComponentOf<ComboVFXPos> {};

}  // namespace gb::game
