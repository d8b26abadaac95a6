#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace gb {
class Engine;
}

namespace gb::game {

/// The part categories whose active model the fight reads from the store, numbered as the shop numbers
/// them (the shield has no model number: it is fitted or not).
enum class PartCategory : std::uint8_t { Head, Body, Hands, Legs, HandWeapon, ShoulderWeapon, Battery };

/// The category's active key ("HeadAktivePrefs" …).
std::string_view activeKeyOf(PartCategory category);
/// Models in the category: 12 heads, bodies, hands and legs, 14 hand weapons, 5 shoulder weapons and
/// batteries.
int modelCountOf(PartCategory category);

/// The active model of a category as every reader of the fight sees it, so the robot's models, tags,
/// health, speeds and battery always describe the same robot. Head, body, hands, legs and the battery
/// fall back to model 0 and the two weapon categories to none (empty) when nothing is stored or the stored
/// number is not one of the category's models (a stored 0 or less is model 0 for the four body parts, as
/// always). A number outside the list is logged once per category and fight.
std::optional<int> activeModel(Engine& engine, PartCategory category);

}  // namespace gb::game
