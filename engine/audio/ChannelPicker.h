#pragma once

#include <cstdint>
#include <vector>

namespace gb {

/// What the channel picker needs to know about one mixing channel.
struct ChannelUse {
    bool busy = false;
    /// 0 is the most important sound, 256 the least.
    int priority = 128;
    bool loop = false;
    /// A channel fading out after a stop: it is the first to give way.
    bool releasing = false;
    /// Order in which the channel's sound started; larger is newer.
    std::uint64_t started = 0;
};

/// Chooses the channel for a new sound when channels may run out. A free channel is taken first. Otherwise
/// the least important sound gives way (a releasing one before all, then a one-shot before a loop, then the
/// oldest) if the new sound is more important, or as important and the victim is not a loop: a newer hit
/// replaces an older hit of the same rank, but a motor hum keeps its channel against its equals, because
/// losing a loop leaves a silence that lasts while losing a one-shot only cuts its tail.
class ChannelPicker {
public:
    /// Index of the channel to use, or -1 when the new sound must be dropped.
    static int pick(const std::vector<ChannelUse>& channels, int priority);
    /// The channel that would give way if every channel were busy, or -1 when there are no channels.
    static int victim(const std::vector<ChannelUse>& channels);
};

}  // namespace gb
