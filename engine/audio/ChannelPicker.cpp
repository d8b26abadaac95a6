/*
 * Ranks the channels by who should give way and then decides separately whether the new sound may
 * take that place.
 */
#include "engine/audio/ChannelPicker.h"

namespace gb {

namespace {

// Sorts candidates for giving way: true when `a` should give way before `b`.
bool givesWayBefore(const ChannelUse& a, const ChannelUse& b) {
    if (a.releasing != b.releasing) return a.releasing;
    if (a.priority != b.priority) return a.priority > b.priority;
    if (a.loop != b.loop) return !a.loop;
    return a.started < b.started;
}

}  // namespace

int ChannelPicker::victim(const std::vector<ChannelUse>& channels) {
    int chosen = -1;
    // Only a strict win displaces the current choice, so the lower index stays on a full tie. Busy
    // flags are not looked at here, which is why pick() looks for a free channel first.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (chosen < 0 || givesWayBefore(channels[i], channels[static_cast<std::size_t>(chosen)])) {
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

int ChannelPicker::pick(const std::vector<ChannelUse>& channels, int priority) {
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (!channels[i].busy) return static_cast<int>(i);
    }
    const int index = victim(channels);
    if (index < 0) return -1;
    const ChannelUse& v = channels[static_cast<std::size_t>(index)];
    if (v.releasing) return index;
    if (priority < v.priority) return index;
    if (priority == v.priority && !v.loop) return index;
    // With nothing but loops at 128, a new 128 ends here, while a 127 takes the oldest loop.
    return -1;
}

}  // namespace gb
