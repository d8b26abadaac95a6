#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gb::app {

/// The autoplay bot's habits as a designer tunes them, read from content/control/bot.json (the file's
/// "about" says what each number means). Every field has a built-in value; a missing, misfit or misspelt
/// field keeps it and is reported.
struct BotTuning {
    float reactionSeconds = 0.2f;
    float aimWobbleDegrees = 12.0f;
    float fistsReach = 2.3f;
    float clubReach = 2.6f;
    float facingDegrees = 50.0f;
    float strikeLeadSeconds = 0.25f;
    float stickInReach = 0.62f;
    float flankDegrees = 45.0f;
    float flankFullFrom = 7.0f;
    float straightWithin = 1.2f;
    float crowdRadius = 3.5f;
    float crowdPenalty = 2.5f;
    float keepTargetMetres = 1.5f;
    float dodgeSeconds = 1.0f;
    float hurtShare = 0.35f;
    float engageSeconds = 2.4f;
    float retreatSeconds = 1.2f;
    float dangerRange = 4.0f;
    float pickupShare = 0.45f;
    float clinchSeconds = 1.6f;
    float clinchRetreatSeconds = 0.6f;
    float clinchGunRetreatSeconds = 1.5f;
    float dragDegrees = 40.0f;
    float nearDragDegrees = 22.0f;
    float halfSize = 16.0f;
    float wallMargin = 3.0f;
    float fistsRange = 2.4f;
    float gunRange = 3.6f;
    float walkRange = 18.0f;
    float plasmaRange = 14.0f;
    float plasmaCloseRange = 2.5f;

    /// Reads `file`; each fault, naming the file and the field, is added to `faults`.
    static BotTuning load(const std::filesystem::path& file, std::vector<std::string>& faults);
};

}  // namespace gb::app
