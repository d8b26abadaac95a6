#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gb::test {

/// What `T::load(file, faults)` makes of a file. Every fault fails the calling test (so a broken shipped
/// file is named, not hidden) and gives an empty `T`.
template <class T>
T loadContent(const std::filesystem::path& file) {
    std::vector<std::string> faults;
    std::optional<T> loaded = T::load(file, faults);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    return loaded ? std::move(*loaded) : T{};
}

/// The faults `T::load(file, faults)` finds in a file; a file it accepts despite them fails the test.
template <class T>
std::vector<std::string> contentFaults(const std::filesystem::path& file) {
    std::vector<std::string> faults;
    const std::optional<T> loaded = T::load(file, faults);
    if (loaded && !faults.empty()) ADD_FAILURE() << file << " gave a value despite its faults";
    if (!loaded && faults.empty()) ADD_FAILURE() << file << " gave nothing and named no fault";
    return faults;
}

}  // namespace gb::test
