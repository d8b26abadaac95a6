/*
 * Gives each bone name a fixed index and matches clip tracks to those indices; `names_` and
 * `index_` must grow together.
 */
#include "engine/animation/BoneMap.h"

namespace gb {

int BoneMap::add(std::string_view bone) {
    const int found = find(bone);
    if (found >= 0) return found;
    const int i = static_cast<int>(names_.size());
    names_.emplace_back(bone);
    index_.emplace(names_.back(), i);
    return i;
}

int BoneMap::find(std::string_view bone) const {
    auto it = index_.find(std::string(bone));
    return it == index_.end() ? -1 : it->second;
}

std::vector<int> BoneMap::bind(const AnimationClip& clip) {
    for (const BoneTrack& t : clip.tracks) add(t.bone);
    // Sized after the clip's bones are added, so each `find` below succeeds; bones added later
    // leave this table shorter.
    std::vector<int> tracks(names_.size(), -1);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i)
        tracks[static_cast<std::size_t>(find(clip.tracks[i].bone))] = static_cast<int>(i);
    return tracks;
}

}  // namespace gb
