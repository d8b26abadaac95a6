#include "engine/core/ContentFile.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>

namespace gb {
namespace {
std::filesystem::path& contentDirSlot() {
    static std::filesystem::path dir = GEARBRAWL_CONTENT_DIR;
    return dir;
}
}  // namespace

std::filesystem::path contentDir() {
    return contentDirSlot();
}
void setContentDir(std::filesystem::path dir) {
    contentDirSlot() = std::move(dir);
}

ContentReader ContentReader::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(fmt::format("{}: cannot open the file", file.string()));
    auto root = std::make_shared<nlohmann::json>();
    try {
        *root = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(fmt::format("{}: not valid JSON ({})", file.string(), e.what()));
    }
    ContentReader reader(file.filename().string(), *root);
    reader.owned_ = root;
    return reader;
}

ContentReader::ContentReader(std::string fileLabel, const nlohmann::json& root, std::string path)
    : file_(std::move(fileLabel)), node_(&root), path_(std::move(path)) {}

std::string ContentReader::fieldPath(std::string_view field) const {
    if (path_.empty()) return std::string(field);
    if (field.empty()) return path_;
    return path_ + "." + std::string(field);
}

void ContentReader::fail(std::string_view field, std::string_view reason) const {
    throw ContentError(fmt::format("{}: field '{}': {}", file_, fieldPath(field), reason));
}

bool ContentReader::has(std::string_view field) const {
    return node_->is_object() && node_->contains(std::string(field));
}

const nlohmann::json& ContentReader::need(std::string_view field) const {
    if (!node_->is_object()) fail("", "must be an object");
    auto it = node_->find(std::string(field));
    if (it == node_->end()) fail(field, "is missing");
    return *it;
}

ContentReader ContentReader::child(std::string_view field) const {
    ContentReader r(file_, need(field), fieldPath(field));
    r.owned_ = owned_;
    return r;
}

std::size_t ContentReader::size() const {
    return node_->is_array() ? node_->size() : 0;
}

ContentReader ContentReader::at(std::size_t index) const {
    if (!node_->is_array() || index >= node_->size()) fail(fmt::format("[{}]", index), "is missing");
    ContentReader r(file_, (*node_)[index], fmt::format("{}[{}]", path_, index));
    r.owned_ = owned_;
    return r;
}

float ContentReader::number(std::string_view field) const {
    const auto& v = need(field);
    if (!v.is_number()) fail(field, fmt::format("must be a number, not {}", v.dump()));
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail(field, "must be finite");
    return static_cast<float>(d);
}

float ContentReader::number(std::string_view field, float min, float max) const {
    const float v = number(field);
    if (v < min || v > max) fail(field, fmt::format("{} is outside {} … {}", v, min, max));
    return v;
}

float ContentReader::numberOr(std::string_view field, float fallback) const {
    return has(field) ? number(field) : fallback;
}

int ContentReader::integer(std::string_view field, int min, int max) const {
    const auto& v = need(field);
    if (!v.is_number_integer()) fail(field, fmt::format("must be a whole number, not {}", v.dump()));
    const long long n = v.get<long long>();
    if (n < min || n > max) fail(field, fmt::format("{} is outside {} … {}", n, min, max));
    return static_cast<int>(n);
}

int ContentReader::integerOr(std::string_view field, int fallback, int min, int max) const {
    return has(field) ? integer(field, min, max) : fallback;
}

bool ContentReader::boolean(std::string_view field) const {
    const auto& v = need(field);
    if (!v.is_boolean()) fail(field, fmt::format("must be true or false, not {}", v.dump()));
    return v.get<bool>();
}

bool ContentReader::booleanOr(std::string_view field, bool fallback) const {
    return has(field) ? boolean(field) : fallback;
}

std::string ContentReader::string(std::string_view field) const {
    const auto& v = need(field);
    if (!v.is_string()) fail(field, fmt::format("must be a text, not {}", v.dump()));
    return v.get<std::string>();
}

std::string ContentReader::stringOr(std::string_view field, std::string fallback) const {
    return has(field) ? string(field) : std::move(fallback);
}

}  // namespace gb
