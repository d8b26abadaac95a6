#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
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

/// A content file's JSON with the value at `pointer` replaced by `value`, or removed when `value` is null.
inline nlohmann::json withChange(const std::filesystem::path& file, const char* pointer,
                                 const nlohmann::json& value) {
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in);
    const nlohmann::json::json_pointer at(pointer);
    if (!value.is_null()) {
        j[at] = value;
        return j;
    }
    nlohmann::json& parent = j[at.parent_pointer()];
    if (parent.is_array())
        parent.erase(static_cast<std::size_t>(std::stoul(at.back())));
    else
        parent.erase(at.back());
    return j;
}

}  // namespace gb::test
