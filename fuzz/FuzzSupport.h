#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace gb::fuzz {

/// A scratch folder of this process's own. The loaders read files, so each input is written to a file here
/// first. It lies under $GEARBRAWL_FUZZ_SCRATCH (scripts/fuzz gives one and removes it afterwards, since
/// libFuzzer may end a run without unwinding), else in memory where there is a file system for it (a disk
/// would make every input wait), else under $TMPDIR or /tmp.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        const char* given = std::getenv("GEARBRAWL_FUZZ_SCRATCH");
        const char* tmp = std::getenv("TMPDIR");
        std::filesystem::path base;
        if (given && *given) {
            base = given;
        } else if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) {
            base = "/dev/shm";
        } else {
            base = tmp && *tmp ? tmp : "/tmp";
        }
        std::filesystem::path made = base / ("gearbrawl-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made, ec);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDir(), ignored);
        });
        return made;
    }();
    return dir;
}

/// The input as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Writes the input as the file `name` of the scratch folder and returns its path.
inline std::filesystem::path asFile(const std::uint8_t* data, std::size_t size, const std::string& name) {
    std::filesystem::path file = scratchDir() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace gb::fuzz
