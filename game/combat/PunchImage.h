#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace gb::game {

/// The comic punch image of the fight screen, shown on strong hits and kills ("AktivatePunchImage"): one
/// image picked at random among all but the last of the list, its placement moved to a random spot near
/// its home, and the image shown afresh so its animation starts over.
class PunchImage : public ComponentOf<PunchImage> {
public:
    /// The random spot's coordinates, interface units, both bounds included.
    static constexpr int kOffsetMin = -70;
    static constexpr int kOffsetMax = 119;

    /// The images and the placements that carry them, one each: the fight screen's own widgets.
    std::vector<GameObject*> images;
    std::vector<GameObject*> placements;

    void activate();
    /// The image shown last, or −1.
    int lastShown() const { return lastShown_; }

    void remapReferences(const CloneMap& map) override;
    const OperationTable* operations() const override;

private:
    int lastShown_ = -1;
};

}  // namespace gb::game
