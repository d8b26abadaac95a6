#include "engine/store/InstanceLock.h"

#include "engine/core/OwnFile.h"

#include <fmt/format.h>

#ifndef __EMSCRIPTEN__
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#endif

#include <system_error>

namespace gb {

InstanceLock::~InstanceLock() {
    release();
}

#ifdef __EMSCRIPTEN__

bool InstanceLock::acquire(const std::filesystem::path&, std::string& whyNot) {
    whyNot.clear();
    held_ = true;
    return true;
}

void InstanceLock::release() {
    held_ = false;
}

#else

namespace {

// The holder writes its process id into the file; it only makes the refusal message more helpful. The
// file may still hold the id of an earlier copy (the holder had not written yet, or could not), so an id is
// named only while a process of that id lives.
std::string readHolder(int fd) {
    char buffer[32] = {};
    const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return {};
    const long pid = std::stol(text);
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return {};
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return {};
    return text;
}

}  // namespace

bool InstanceLock::acquire(const std::filesystem::path& dir, std::string& whyNot) {
    whyNot.clear();
    heldByAnother_ = false;
    if (held_) return true;

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        whyNot = fmt::format("Cannot create the data directory {}: {}", dir.string(), ec.message());
        return false;
    }

    const std::filesystem::path file = dir / std::string(kFileName);
    // Close-on-exec: a program the game starts must not keep the lock alive after the game is gone. Never
    // through a link: the holder's id written below would overwrite whatever the link points at.
    const int fd = openOwnFile(file, false, whyNot);
    if (fd < 0) return false;

    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            heldByAnother_ = true;
            const std::string holder = readHolder(fd);
            whyNot = fmt::format("Gearbrawl is already running with the data directory {}{}. Close it first.",
                                 dir.string(), holder.empty() ? "" : " (process " + holder + ")");
        } else {
            whyNot = fmt::format("Cannot lock {}: {}", file.string(), std::strerror(err));
        }
        ::close(fd);
        return false;
    }

    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    held_ = true;
    return true;
}

void InstanceLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_ = false;
}

#endif

}  // namespace gb
