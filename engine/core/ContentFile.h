#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gb {

/// A content file that cannot be used, with a message naming the file, the field and what is wrong.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The folder that holds the game's data files (models, levels, clips, sounds, fonts).
std::filesystem::path contentDir();
/// Overrides the content folder (tests point it at fixtures; installs at their data folder).
void setContentDir(std::filesystem::path dir);

/// Reads fields of one JSON content file and reports every problem as "file: field: what is wrong".
/// Loaders catch the ContentError at their top, log it and fall back to safe defaults.
class ContentReader {
public:
    /// Parses the file; throws ContentError naming the file when it is missing or not valid JSON.
    static ContentReader load(const std::filesystem::path& file);
    ContentReader(std::string fileLabel, const nlohmann::json& root, std::string path = {});

    const nlohmann::json& json() const { return *node_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    bool has(std::string_view field) const;
    ContentReader child(std::string_view field) const;
    ContentReader at(std::size_t index) const;
    std::size_t size() const;
    bool isArray() const { return node_->is_array(); }

    float number(std::string_view field) const;
    float number(std::string_view field, float min, float max) const;
    float numberOr(std::string_view field, float fallback) const;
    int integer(std::string_view field, int min, int max) const;
    int integerOr(std::string_view field, int fallback, int min, int max) const;
    bool boolean(std::string_view field) const;
    bool booleanOr(std::string_view field, bool fallback) const;
    std::string string(std::string_view field) const;
    std::string stringOr(std::string_view field, std::string fallback) const;
    /// Throws a ContentError for `field` of this node with the given reason.
    [[noreturn]] void fail(std::string_view field, std::string_view reason) const;

private:
    const nlohmann::json& need(std::string_view field) const;
    std::string fieldPath(std::string_view field) const;
    std::string file_;
    std::shared_ptr<nlohmann::json> owned_;
    const nlohmann::json* node_;
    std::string path_;
};

}  // namespace gb
