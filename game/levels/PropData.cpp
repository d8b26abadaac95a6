#include "game/levels/PropData.h"

#include "engine/core/ContentFile.h"

namespace gb::game {

void readLevelProps(const ContentReader&, LevelPropData&) {}

}  // namespace gb::game
