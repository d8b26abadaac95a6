#include "game/robot/ActiveModels.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/StoreKeys.h"

#include <array>
#include <cstddef>

namespace gb::game {
namespace {

constexpr int kCategories = 7;

struct CategoryFacts {
    std::string_view key;
    int models;
    /// Whether the category always has a model (model 0 when nothing else); the weapons may have none.
    bool alwaysFitted;
};

constexpr std::array<CategoryFacts, kCategories> kFacts{{
    {keys::kActiveHead, 12, true},
    {keys::kActiveBody, 12, true},
    {keys::kActiveHands, 12, true},
    {keys::kActiveLegs, 12, true},
    {keys::kActiveWeapon, 14, false},
    {keys::kActiveShoulderWeapon, 5, false},
    {keys::kActiveBattery, 5, true},
}};

const CategoryFacts& factsOf(PartCategory category) {
    return kFacts[static_cast<std::size_t>(category)];
}

/// Which categories already told the log about a bad number, for the scene load they were told in: every
/// reader of a fight asks, and one line per category is enough.
struct ActiveModelNotices {
    std::size_t sceneLoad = 0;
    std::array<bool, kCategories> told{};
};

void tellOnce(Engine& engine, PartCategory category, int stored) {
    auto& notices = engine.values().get<ActiveModelNotices>();
    if (notices.sceneLoad != engine.loadHistory().size()) {
        notices = ActiveModelNotices{};
        notices.sceneLoad = engine.loadHistory().size();
    }
    bool& told = notices.told[static_cast<std::size_t>(category)];
    if (told) return;
    told = true;
    const CategoryFacts& facts = factsOf(category);
    engine.log().warnf("{} holds {}, which is not one of its {} models; using {}", facts.key, stored,
                       facts.models, facts.alwaysFitted ? "model 0" : "none");
}

}  // namespace

std::string_view activeKeyOf(PartCategory category) {
    return factsOf(category).key;
}

int modelCountOf(PartCategory category) {
    return factsOf(category).models;
}

std::optional<int> activeModel(Engine& engine, PartCategory category) {
    const CategoryFacts& facts = factsOf(category);
    const std::optional<int> none = facts.alwaysFitted ? std::optional<int>(0) : std::nullopt;
    if (!engine.hasStore() || !engine.store().hasKey(facts.key)) return none;
    const int stored = engine.store().getInt(facts.key);
    const bool bodyPart = category <= PartCategory::Legs;
    // The four body parts have always read 0 or less as model 0; that is no fault of the store.
    if (bodyPart && stored <= 0) return 0;
    if (stored >= 0 && stored < facts.models) return stored;
    tellOnce(engine, category, stored);
    return none;
}

}  // namespace gb::game
