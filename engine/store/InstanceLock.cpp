#include "engine/store/InstanceLock.h"

#include <fmt/format.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// The holder writes its process id into the file; it only makes the refusal message more helpful.
std::string readHolder(int fd) {
    char buffer[32] = {};
    const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

bool InstanceLock::acquire(const std::filesystem::path& dir, std::string& whyNot) {
    whyNot.clear();
    if (held_) return true;

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        whyNot = fmt::format("Cannot create the data directory {}: {}", dir.string(), ec.message());
        return false;
    }

    const std::filesystem::path file = dir / std::string(kFileName);
    // Close-on-exec: a program the game starts must not keep the lock alive after the game is gone.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        whyNot = fmt::format("Cannot open the lock file {}: {}", file.string(), std::strerror(errno));
        return false;
    }

    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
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
