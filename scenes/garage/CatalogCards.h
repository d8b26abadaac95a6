#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace gb::scenes::garage {

class GarageBuilder;

/// The cards of one catalog panel (with their upgrade panels), built the first time the player opens the
/// panel rather than with the garage: most visits open one catalog or none, and the cards are most of what
/// the garage would build. Until then it keeps the store as the cards would have: each model's state is
/// written when the garage wakes, as a card does when it is first shown.
class CatalogCards : public ComponentOf<CatalogCards> {
public:
    /// The garage's builder, kept for as long as a catalog may still need its cards.
    std::shared_ptr<GarageBuilder> builder;
    int category = 0;

    void onActivated() override;

    /// Builds the cards now if they are not built yet, laid out as the panel shows them.
    void build();
    bool built() const { return built_; }

private:
    bool awake_ = false;
    bool built_ = false;
};

}  // namespace gb::scenes::garage
