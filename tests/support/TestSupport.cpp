/*
 * Gives tests a scratch directory that lives as long as its object, and steps the engine by frame
 * count or by unscaled clock.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace gb::test {

TempDir::TempDir() {
    // Tests run in parallel processes; mkdtemp gives each its own directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "gearbrawl-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
    else
        path_ = std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
    std::error_code ec;
    // After the fallback, path_ is the shared temp directory itself, which must survive.
    if (path_ != std::filesystem::temp_directory_path()) std::filesystem::remove_all(path_, ec);
}

void runFrames(Engine& engine, int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine.frame(dt);
}

void runSeconds(Engine& engine, double seconds, float dt) {
    // The slack stops a rounded sum just short of the end from costing an extra frame.
    const double end = engine.time().unscaledTime() + seconds - 1e-9;
    while (engine.time().unscaledTime() < end) engine.frame(dt);
}

}  // namespace gb::test
