#pragma once

#include "engine/core/Engine.h"

#include <filesystem>
#include <string>

namespace gb::test {

/// A temporary directory that is removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Runs `frames` frames of `dt` seconds each.
void runFrames(Engine& engine, int frames, float dt = 1.0f / 60.0f);
/// Runs frames until `seconds` of unscaled time have passed.
void runSeconds(Engine& engine, double seconds, float dt = 1.0f / 60.0f);

}  // namespace gb::test
