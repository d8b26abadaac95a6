#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gb {

/// Keeps a second copy of the game off the same data directory: an exclusive, non-blocking flock on a lock
/// file there. The kernel drops the lock with the process, so a crashed or killed copy never blocks the next
/// start. In the browser build there is only ever one copy and acquire() always succeeds.
class InstanceLock {
public:
    /// File name of the lock inside the data directory.
    static constexpr std::string_view kFileName = "gearbrawl.lock";

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /// Takes the lock in `dir` (created if needed); false with a message for the player in `whyNot` when
    /// another process holds it or the lock file cannot be used (a link, a directory, an unwritable place).
    bool acquire(const std::filesystem::path& dir, std::string& whyNot);
    /// Whether this object holds the lock.
    bool held() const { return held_; }
    /// Whether the last acquire() failed because another process holds the lock, rather than because the
    /// lock file could not be used at all.
    bool heldByAnother() const { return heldByAnother_; }
    /// Gives the lock up before the object ends.
    void release();

private:
    int fd_ = -1;
    bool held_ = false;
    bool heldByAnother_ = false;
};

}  // namespace gb
