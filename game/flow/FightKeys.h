#pragma once

namespace gb {
class ProgressStore;
}

namespace gb::game {

/// Every start of a fight, from a level button or a restart, begins with nothing gathered: the fight's
/// coin, crystal and star keys are deleted, so the garage settles only what this attempt earns (an attempt
/// without a kill leaves them absent, which reads 0).
void clearFightKeys(ProgressStore& store);

}  // namespace gb::game
