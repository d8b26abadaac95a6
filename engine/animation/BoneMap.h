#pragma once

#include "engine/animation/AnimationClip.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gb {

/// The bone table of a player: bone names in first-seen order, each with a fixed index, so that clips are
/// matched to bones once and a pose is a plain array. Bones are only ever added, so an index stays valid.
class BoneMap {
public:
    /// Index of `bone`, adding it when new.
    int add(std::string_view bone);
    /// Index of `bone`, or −1 when no clip of this player animates it.
    int find(std::string_view bone) const;
    /// Bone names by index.
    const std::vector<std::string>& names() const { return names_; }
    std::size_t size() const { return names_.size(); }
    /// For each bone index, the track of `clip` that animates it or −1; adds the clip's bones first.
    std::vector<int> bind(const AnimationClip& clip);

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> index_;
};

}  // namespace gb
