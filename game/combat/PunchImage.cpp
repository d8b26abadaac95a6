/*
 * Pops up one random image at a random offset, moving its placement before switching the image off
 * and on.
 */
#include "game/combat/PunchImage.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/ui/Element.h"

namespace gb::game {

void PunchImage::activate() {
    if (images.empty()) return;
    // The last image of the list is never drawn.
    const int i = engine().random().range(0, static_cast<int>(images.size()) - 1);
    const auto index = static_cast<std::size_t>(i);
    // The upper bound is left out of the range: the + 1 lets 119 come up, while a list of four
    // images gives an index from 0 to 2.
    const int x = engine().random().range(kOffsetMin, kOffsetMax + 1);
    const int y = engine().random().range(kOffsetMin, kOffsetMax + 1);
    if (index < placements.size() && placements[index])
        if (auto* place = placements[index]->getComponent<ui::Element>())
            place->position = {static_cast<float>(x), static_cast<float>(y)};
    GameObject* image = images[index];
    // An empty slot ends the call with its placement already moved and lastShown_ unchanged.
    if (!image) return;
    image->setActive(false);
    image->setActive(true);
    lastShown_ = i;
}

void PunchImage::remapReferences(const CloneMap& map) {
    map.remapAll(images);
    map.remapAll(placements);
}

const OperationTable* PunchImage::operations() const {
    static const OperationTable table = OperationTable().add("AktivatePunchImage", &PunchImage::activate);
    return &table;
}

}  // namespace gb::game
