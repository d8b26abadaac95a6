#include "scenes/garage/CatalogCards.h"

#include "scenes/garage/GarageBuilder.h"

namespace gb::scenes::garage {

void CatalogCards::onActivated() {
    if (!awake_) {
        // The garage's own wake-up: the panel hides itself before the first frame, so nothing is shown yet.
        awake_ = true;
        if (!built_ && builder) builder->settleCardStates(category);
        return;
    }
    build();
}

void CatalogCards::build() {
    if (built_ || !builder) return;
    built_ = true;
    builder->buildCardsLater(category);
}

}  // namespace gb::scenes::garage
