#include "engine/core/OwnFile.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gb {

int openOwnFile(const std::filesystem::path& file, bool truncate, std::string& whyNot) {
    whyNot.clear();
    // No O_TRUNC here: the file is checked before anything in it is touched. O_NONBLOCK keeps a fifo
    // planted in its place from holding the start-up up; it is refused below.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int err = errno;
        whyNot = err == ELOOP ? fmt::format(
                                    "{} is a symbolic link; the game does not write through links. "
                                    "Remove it and start again.",
                                    file.string())
                              : fmt::format("Cannot open {}: {}", file.string(), std::strerror(err));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        whyNot = fmt::format("Cannot inspect {}: {}", file.string(), std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        whyNot = fmt::format("{} is not a plain file. Remove it and start again.", file.string());
    } else if (st.st_nlink > 1) {
        whyNot = fmt::format(
            "{} has other names (hard links); the game does not write into shared files. "
            "Remove it and start again.",
            file.string());
    } else if (truncate && ::ftruncate(fd, 0) != 0) {
        whyNot = fmt::format("Cannot empty {}: {}", file.string(), std::strerror(errno));
    }
    if (!whyNot.empty()) {
        ::close(fd);
        return -1;
    }
    // Back to blocking writes for the file's own use.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace gb
