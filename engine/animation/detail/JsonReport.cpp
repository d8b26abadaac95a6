/*
 * Checks parsed JSON values against what a caller expects and records each mismatch as a message
 * naming file and field. The typed reads return false on a mismatch and write their output only
 * after the checks pass, so a default set beforehand survives. Reading goes on after a fault,
 * which lets one run report several. Callers build the field paths with key() and index() while
 * descending.
 */
#include "engine/animation/detail/JsonReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace gb::animation_detail {
namespace {

std::string shown(const nlohmann::json& v) {
    std::string s = v.dump();
    // Keeps quoted values to 60 characters: a dump of 61 or more is cut to 57 plus the three dots.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

/// Finds where a syntax error is without exceptions (the web build has them off).
class SyntaxProbe : public nlohmann::json_sax<nlohmann::json> {
public:
    std::size_t position = 0;
    std::string message;
    bool failed = false;

    // The value callbacks drop what they are given; returning true keeps the parser going until it
    // meets an error or finishes.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Called by the parser at a syntax error; returning false ends the parse, so the first error
    // is the one kept.
    bool parse_error(std::size_t pos, const std::string& lastToken,
                     const nlohmann::detail::exception&) override {
        failed = true;
        position = pos;
        message = lastToken;
        return false;
    }
};

}  // namespace

// An empty field stands for the document as a whole and is left out of the message.
void JsonReport::fault(const std::string& field, const std::string& what) {
    ++faults_;
    errors_.push_back(field.empty() ? fmt::format("{}: {}", file_, what)
                                    : fmt::format("{}: {}: {}", file_, field, what));
}

void JsonReport::fault(const std::string& field, const std::string& what, const json& got) {
    fault(field, fmt::format("{} (got {})", what, shown(got)));
}

bool JsonReport::parse(std::string_view text, json& out) {
    SyntaxProbe probe;
    // The first pass builds nothing and only looks for the place of a syntax error; the second,
    // below, produces the value.
    json::sax_parse(text.begin(), text.end(), &probe, nlohmann::detail::input_format_t::json, false);
    if (probe.failed) {
        const std::size_t at = std::min(probe.position == 0 ? 0 : probe.position - 1, text.size());
        const std::string_view before = text.substr(0, at);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t nl = before.rfind('\n');
        const std::size_t column = at - (nl == std::string_view::npos ? 0 : nl + 1) + 1;
        fault("",
              fmt::format("not valid JSON at line {}, column {} (near \"{}\")", line, column, probe.message));
        return false;
    }
    // With exceptions turned off, a failure comes back as a discarded value. This parse insists on
    // reaching the end of the text, which the probe does not, so "{} x" is turned down here,
    // without a position.
    out = json::parse(text.begin(), text.end(), nullptr, false);
    if (out.is_discarded()) {
        fault("", "not valid JSON");
        return false;
    }
    return true;
}

bool JsonReport::object(const json& v, const std::string& field) {
    if (v.is_object()) return true;
    fault(field, "expected an object", v);
    return false;
}

bool JsonReport::array(const json& v, const std::string& field) {
    if (v.is_array()) return true;
    fault(field, "expected a list", v);
    return false;
}

void JsonReport::onlyKeys(const json& obj, const std::string& field,
                          std::initializer_list<std::string_view> allowed) {
    // Silent for a non-object, as reporting that is the job of object().
    if (!obj.is_object()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        std::string names;
        for (std::string_view a : allowed) names += (names.empty() ? "" : ", ") + std::string(a);
        fault(key(field, it.key()), fmt::format("unknown field (known: {})", names));
    }
}

bool JsonReport::number(const json& v, const std::string& field, float& out, float min, float max) {
    if (!v.is_number()) {
        fault(field, "expected a number", v);
        return false;
    }
    const double d = v.get<double>();
    // Compared as a double before narrowing, so 1e39 is refused instead of overflowing the float.
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(d >= min && d <= max)) {
        // A max of the largest float means there is no upper limit worth naming.
        if (max >= std::numeric_limits<float>::max())
            fault(field, fmt::format("must be at least {}", min), v);
        else
            fault(field, fmt::format("must be within {} … {}", min, max), v);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonReport::integer(const json& v, const std::string& field, int& out) {
    // The type test comes first: 2.0 is refused because the library stores it as a float.
    // 3000000000 passes that test but exceeds the int range.
    if (!v.is_number_integer() || v.get<long long>() < std::numeric_limits<int>::min() ||
        v.get<long long>() > std::numeric_limits<int>::max()) {
        fault(field, "expected a whole number", v);
        return false;
    }
    out = v.get<int>();
    return true;
}

bool JsonReport::boolean(const json& v, const std::string& field, bool& out) {
    if (!v.is_boolean()) {
        fault(field, "expected true or false", v);
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool JsonReport::string(const json& v, const std::string& field, std::string& out) {
    // get_ref() requires a string, so is_string() has to be tested before it.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
        fault(field, "expected a non-empty text", v);
        return false;
    }
    out = v.get<std::string>();
    return true;
}

// `out` must have room for `count` floats. The size is compared before any element is read, and
// nothing is written until all elements have proved to be numbers, so a bad list never leaves a
// half-filled vector.
bool JsonReport::vector(const json& v, const std::string& field, float* out, std::size_t count) {
    bool fits = v.is_array() && v.size() == count;
    for (std::size_t i = 0; fits && i < count; ++i) fits = v[i].is_number();
    if (!fits) {
        fault(field, fmt::format("expected a list of {} numbers", count), v);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = v[i].get<float>();
    return true;
}

// At the top level the name stands alone; below it, "a" and "b" give "a.b".
std::string JsonReport::key(const std::string& field, std::string_view name) {
    return field.empty() ? std::string(name) : field + "." + std::string(name);
}

// Element 2 of "a" becomes "a[2]", counting from 0.
std::string JsonReport::index(const std::string& field, std::size_t i) {
    return fmt::format("{}[{}]", field, i);
}

}  // namespace gb::animation_detail
