#pragma once

#include <cstdint>

namespace gb {

/// A mesh registered with a renderer. The generation makes a handle to a destroyed mesh stale, so drawing
/// it does nothing instead of drawing whatever reused the slot.
struct MeshId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    friend bool operator==(MeshId a, MeshId b) { return a.index == b.index && a.generation == b.generation; }
    friend bool operator!=(MeshId a, MeshId b) { return !(a == b); }
};

}  // namespace gb
