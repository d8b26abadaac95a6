#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace gb::animation_detail {

/// Reads fields of a content file and records every fault as "file: field: what (got value)", so a bad file
/// says exactly where it is wrong. Each reader returns false, and leaves `out` alone, when the value is
/// unfit.
class JsonReport {
public:
    using json = nlohmann::json;

    JsonReport(std::string file, std::vector<std::string>& errors)
        : file_(std::move(file)), errors_(errors) {}

    bool ok() const { return faults_ == 0; }
    void fault(const std::string& field, const std::string& what);
    void fault(const std::string& field, const std::string& what, const json& got);

    /// Parses `text`; a syntax error is reported with its line and column.
    bool parse(std::string_view text, json& out);
    bool object(const json& v, const std::string& field);
    bool array(const json& v, const std::string& field);
    /// Reports each key of `obj` that is not in `allowed` (a misspelt field would otherwise be ignored).
    void onlyKeys(const json& obj, const std::string& field, std::initializer_list<std::string_view> allowed);
    bool number(const json& v, const std::string& field, float& out, float min, float max);
    bool integer(const json& v, const std::string& field, int& out);
    bool boolean(const json& v, const std::string& field, bool& out);
    bool string(const json& v, const std::string& field, std::string& out);
    bool vector(const json& v, const std::string& field, float* out, std::size_t count);

    static std::string key(const std::string& field, std::string_view name);
    static std::string index(const std::string& field, std::size_t i);

private:
    std::string file_;
    std::vector<std::string>& errors_;
    int faults_ = 0;
};

}  // namespace gb::animation_detail
