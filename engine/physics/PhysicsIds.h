#pragma once

#include <cstdint>

namespace gb {

/// Handle of a body in a PhysicsWorld. A destroyed body's id goes stale: every call with it does nothing and
/// every query returns a default, because the slot's generation has moved on.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a body
    bool valid() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

/// Handle of a joint in a PhysicsWorld, stale after the joint is destroyed (like BodyId).
struct JointId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    bool operator==(const JointId&) const = default;
};

}  // namespace gb
