/*
 * Holds the path of the content folder and turns JSON text into readers that check values as they
 * are read, gathering what is wrong as messages. load() screens a file and hands its text to
 * parse(), which measures the nesting, parses, and fills the File block that of() set up. child(),
 * at(), fields() and relabelled() give further readers over that same block, so they share one
 * tree and one list of faults. Typed reads fetch their value through find(), which reports a
 * missing field, and then report a misfit through fault(). Nothing here takes a lock, so readers
 * of one file must not record faults from several threads at once.
 */
#include "engine/core/ContentFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <unordered_set>

namespace gb {
namespace {

// The path is built on the first call, so it is ready even for code that runs during static
// initialisation. contentDir() and setContentDir() both reach this one object.
std::filesystem::path& contentDirSlot() {
    static std::filesystem::path dir = GEARBRAWL_CONTENT_DIR;
    return dir;
}

using Json = nlohmann::json;

// Doubles as the mark for "no bound": number() treats a min of -kHuge or a max of kHuge as an open
// side, both for its fallback and for its wording.
constexpr float kHuge = std::numeric_limits<float>::max();

/// Cuts `text` to at most `limit` bytes without splitting a UTF-8 sequence, marking the cut.
std::string bounded(std::string text, std::size_t limit) {
    // The limit counts bytes, and must be at least 3, because the subtraction below is unsigned
    // and would wrap.
    if (text.size() <= limit) return text;
    // Leaves room for the three dots. With a limit of 60 the cut starts at byte 57; if that byte
    // continues a character, the loop steps back to the character's first byte, which is then
    // dropped as well.
    std::size_t end = limit - 3;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text + "...";
}

/// Where in `text` the byte `offset` is, as "line L, column C" (both from 1).
std::string placeOf(std::string_view text, std::size_t offset) {
    // Clamped so that an offset past the end names the end of the text.
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t newline = before.rfind('\n');
    const std::size_t column = offset - (newline == std::string_view::npos ? 0 : newline + 1) + 1;
    return fmt::format("line {}, column {}", line, column);
}

/// The offset of the first bracket that opens a value nested deeper than `limit`, if any. The parser would
/// take it, but printing or walking the value recurses once per level.
std::optional<std::size_t> tooDeepAt(std::string_view text, int limit) {
    // A plain scan with a counter, so its own stack use does not grow with the depth it measures.
    // Brackets inside strings do not count, and an escaped quote does not end a string.
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 64 the 64th open bracket passes and the 65th is returned.
            if (++depth > limit) return i;
        } else if (c == '}' || c == ']') {
            // Unmatched closing brackets can take this below zero. That needs no check here, since
            // the parser rejects such text.
            --depth;
        }
    }
    return std::nullopt;
}

/// Finds where a syntax error is without exceptions, which a web build may not catch.
class SyntaxProbe : public nlohmann::json_sax<Json> {
public:
    std::size_t position = 0;
    std::string token;
    int errorId = 0;
    bool failed = false;

    // The value callbacks return true to keep the parser going to the error; the values themselves
    // are dropped.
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
    bool parse_error(std::size_t pos, const std::string& lastToken,
                     const nlohmann::detail::exception& error) override {
        // Kept in fields because the error reaches the probe only through this call. Returning
        // false ends the parse, so the first error is the one that stays.
        failed = true;
        position = pos;
        token = lastToken;
        errorId = error.id;
        return false;
    }
};

/// The exception id nlohmann gives a number too large for a double.
constexpr int kNumberOverflow = 406;

// Gives absent readers a real null value to point at, so node_ is never a null pointer and
// isObject(), size() or json() need no check for one.
const Json& absentValue() {
    static const Json kAbsent;
    return kAbsent;
}

}  // namespace

std::filesystem::path contentDir() {
    return contentDirSlot();
}
void setContentDir(std::filesystem::path dir) {
    contentDirSlot() = std::move(dir);
}

// Shared by the readers of one file, and kept alive by them. Their node_ pointers lead into root,
// so root must not change once readers of its inner values exist.
struct ContentReader::File {
    Json root;
    std::vector<std::string> faults;
    /// A fault met twice (a node that is not an object, read field by field) is told once.
    std::unordered_set<std::string> told;
};

// The node must lie inside the root of `file` or be absentValue(); otherwise nothing keeps it
// alive as long as the reader.
ContentReader::ContentReader(std::shared_ptr<File> file, std::string label, const Json* node,
                             std::string path, std::string key, bool present)
    : file_(std::move(file)),
      label_(std::move(label)),
      node_(node),
      path_(std::move(path)),
      key_(std::move(key)),
      present_(present) {}

ContentReader ContentReader::load(const std::filesystem::path& file) {
    return load(file, file.filename().string());
}

ContentReader ContentReader::load(const std::filesystem::path& file, std::string label) {
    // Moves the label away, so it can run once per load; each use returns at once. The reader ends
    // up with one fault and reads as absent.
    const auto unreadable = [&](const std::string& reason) {
        ContentReader reader = of(Json(), std::move(label));
        reader.fault("", reason);
        reader.present_ = false;
        return reader;
    };
    // Only plain files are read: opening a fifo or a device put in a file's place would wait forever, and a
    // file far larger than any the game ships is damage, not data.
    std::error_code ec;
    // The error code form does not throw. A path that does not exist passes both tests below and
    // is reported when opening it fails.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return unreadable("is not a plain file");
    if (std::filesystem::is_regular_file(status)) {
        // If the size cannot be read the limit is skipped and opening the file decides. A file of
        // exactly kMaxFileBytes is still read.
        const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
        if (!ec && bytes > kMaxFileBytes)
            return unreadable(fmt::format("is {} bytes long; at most {} are read", bytes, kMaxFileBytes));
    }
    // Binary mode keeps the bytes as they are, so the places named in messages match the file on
    // platforms that translate line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) return unreadable("cannot open the file");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(text, std::move(label));
}

ContentReader ContentReader::parse(std::string_view text, std::string label) {
    ContentReader reader = of(Json(), std::move(label));
    // A file that does not parse is told once; reading its fields finds nothing more to tell.
    reader.present_ = false;
    // Runs before the parser so that text nested too deeply never becomes a value. of() takes its
    // value without this test.
    if (const auto deep = tooDeepAt(text, kMaxDepth)) {
        reader.fault("",
                     fmt::format("values nest deeper than {} levels at {}", kMaxDepth, placeOf(text, *deep)));
        return reader;
    }
    // Syntax errors do not throw here, since the parse is told to return a discarded value
    // instead. The catch is for other failures, such as running out of memory.
    try {
        Json root = Json::parse(text.begin(), text.end(), nullptr, false);
        if (root.is_discarded()) {
            // Only a file that does not parse is read a second time, to tell where it stopped: every file the
            // game starts with is read once.
            SyntaxProbe probe;
            // The last argument makes anything after the first value an error, as the parse above
            // does, so both passes judge the text alike.
            Json::sax_parse(text.begin(), text.end(), &probe, nlohmann::detail::input_format_t::json, true);
            if (!probe.failed) {
                reader.fault("", "not valid JSON");
                return reader;
            }
            // Where the parser stopped: the last character it read.
            const std::string place = placeOf(text, probe.position == 0 ? 0 : probe.position - 1);
            const std::string near = bounded(probe.token, kMaxShownLength);
            if (probe.errorId == kNumberOverflow)
                reader.fault("", fmt::format("the number {} at {} is too large", near, place));
            else
                reader.fault("", fmt::format("not valid JSON at {} (near \"{}\")", place, near));
            return reader;
        }
        // The reader already points at this root, and assigning to it keeps its address, so node_
        // now sees the parsed value. Presence is set last: a throw before it leaves the reader
        // absent.
        reader.file_->root = std::move(root);
        reader.present_ = true;
    } catch (const std::exception& e) {
        reader.file_->root = Json();
        reader.fault("", fmt::format("cannot be read ({})", bounded(e.what(), 2 * kMaxShownLength)));
    }
    return reader;
}

ContentReader ContentReader::of(Json value, std::string label) {
    auto file = std::make_shared<File>();
    file->root = std::move(value);
    // Taken before the call, because the shared pointer is moved in the argument list and may be
    // empty by the time another argument is evaluated. The block is on the heap, so the address
    // holds when readers are copied or moved.
    const Json* root = &file->root;
    return ContentReader(std::move(file), std::move(label), root, {}, {}, true);
}

// The reference is to the live list: it grows with later faults and lasts as long as some reader
// of the file does.
const std::vector<std::string>& ContentReader::faults() const {
    return file_->faults;
}

// Const because it changes the shared block, not the reader. The complete message is the key for
// repeats, so the same reason under another label or path counts as a new fault.
void ContentReader::fault(std::string_view field, std::string_view reason) const {
    const std::string where = fieldPath(field);
    std::string message = where.empty() ? fmt::format("{}: {}", label_, reason)
                                        : fmt::format("{}: field '{}': {}", label_, where, reason);
    if (file_->told.insert(message).second) file_->faults.push_back(std::move(message));
}

std::string ContentReader::shown(const Json& value) {
    try {
        // Broken UTF-8 is replaced rather than thrown on, so a damaged text can still be quoted.
        return bounded(value.dump(-1, ' ', false, Json::error_handler_t::replace), kMaxShownLength);
    } catch (const std::exception&) {
        return "(a value that cannot be shown)";
    }
}

ContentReader ContentReader::relabelled(std::string label) const {
    // Dropping the path makes later paths start here: a field that was "levels[3].name" is then
    // told as "name" under the new label.
    return ContentReader(file_, std::move(label), node_, {}, {}, present_);
}

std::string ContentReader::fieldPath(std::string_view field) const {
    if (field.empty()) return path_;
    // An index joins without a dot and a name with one: "models" and "[3]" give "models[3]", and
    // adding "scale" gives "models[3].scale".
    if (path_.empty() || field.front() == '[') return path_ + std::string(field);
    return path_ + "." + std::string(field);
}

// Asks without recording a fault, also when this node is absent or no object. A field whose value
// is null counts as there.
bool ContentReader::has(std::string_view field) const {
    return node_->is_object() && node_->find(field) != node_->end();
}

std::size_t ContentReader::size() const {
    return node_->is_array() ? node_->size() : 0;
}

bool ContentReader::expectObject() const {
    // The absence was reported when this reader was made, so a second message would only repeat
    // it.
    if (!present_) return false;
    if (node_->is_object()) return true;
    fault("", fmt::format("must be an object, not {}", shown(*node_)));
    return false;
}

bool ContentReader::expectList() const {
    if (!present_) return false;
    if (node_->is_array()) return true;
    fault("", fmt::format("must be a list, not {}", shown(*node_)));
    return false;
}

// The order of the tests matters. Absence comes first so that it stays silent, and the empty name
// comes before the object test so that a list entry or a bare value can read itself, as in
// at(2).number("").
const Json* ContentReader::find(std::string_view field) const {
    if (!present_) return nullptr;
    if (field.empty()) return node_;
    if (!expectObject()) return nullptr;
    const auto it = node_->find(field);
    if (it == node_->end()) {
        fault(field, "is missing");
        return nullptr;
    }
    return &*it;
}

ContentReader ContentReader::child(std::string_view field) const {
    const Json* value = find(field);
    // A missing field still gets its full path and key, so the caller can go on using the reader;
    // its reads give fallbacks and add no faults.
    return ContentReader(file_, label_, value ? value : &absentValue(), fieldPath(field), std::string(field),
                         value != nullptr);
}

ContentReader ContentReader::at(std::size_t index) const {
    const std::string entry = fmt::format("[{}]", index);
    // The index is tested before the element is touched, since indexing a const Json out of range
    // is undefined. A node that is not a list fails the same test, so its entry is told as
    // missing.
    const bool there = present_ && node_->is_array() && index < node_->size();
    if (present_ && !there) fault(entry, "is missing");
    return ContentReader(file_, label_, there ? &(*node_)[index] : &absentValue(), fieldPath(entry), {},
                         there);
}

std::vector<ContentReader> ContentReader::fields() const {
    std::vector<ContentReader> out;
    if (!present_ || !node_->is_object()) return out;
    // The order is that of the Json object's own iteration, which for nlohmann::json goes by key.
    // The pointers stay good because each reader shares the file block.
    for (auto it = node_->begin(); it != node_->end(); ++it)
        out.push_back(ContentReader(file_, label_, &*it, fieldPath(it.key()), it.key(), true));
    return out;
}

void ContentReader::onlyFields(std::initializer_list<std::string_view> known) const {
    // The span only borrows the list, which lives until this call returns.
    onlyFields(std::span<const std::string_view>(known.begin(), known.size()));
}

void ContentReader::onlyFields(std::span<const std::string_view> known) const {
    if (!expectObject()) return;
    for (auto it = node_->begin(); it != node_->end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
        std::string names;
        for (std::string_view k : known) names += (names.empty() ? "" : ", ") + std::string(k);
        // The name comes from the file and may be of any length, so it is cut like a quoted value.
        // The loop goes on, so each unknown field gets its own message.
        fault(bounded(it.key(), kMaxShownLength), fmt::format("unknown field (known: {})", names));
    }
}

float ContentReader::number(std::string_view field) const {
    return number(field, -kHuge, kHuge);
}

float ContentReader::number(std::string_view field, float min, float max) const {
    const Json* v = find(field);
    // The least allowed value, or the number nearest 0 when there is no lower bound: a min of 0.5
    // gives 0.5, while an open min with a max of -2 gives -2. Needs min <= max.
    const float fallback = min > -kHuge ? min : std::clamp(0.0f, min, max);
    if (!v) return fallback;
    if (!v->is_number()) {
        fault(field, fmt::format("must be a number, not {}", shown(*v)));
        return fallback;
    }
    const double d = v->get<double>();
    // Must come before the narrowing, because converting a double beyond the range of float is
    // undefined. 1e39 parses as a double but is refused here.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(kHuge)) {
        fault(field, fmt::format("{} is too large", shown(*v)));
        return fallback;
    }
    // Compared as the float it becomes, so a bound written as 0.1 admits the 0.1 of the file.
    const float f = static_cast<float>(d);
    // As a float 0.1 is slightly more than the double 0.1, so comparing the double with a min of
    // 0.1f would refuse it.
    if (f >= min && f <= max) return f;
    if (max >= kHuge)
        fault(field, fmt::format("must be at least {}, not {}", min, shown(*v)));
    else if (min <= -kHuge)
        fault(field, fmt::format("must be at most {}, not {}", max, shown(*v)));
    else
        fault(field, fmt::format("{} is outside {} … {}", shown(*v), min, max));
    return fallback;
}

float ContentReader::numberOr(std::string_view field, float fallback) const {
    return has(field) ? number(field) : fallback;
}

float ContentReader::numberOr(std::string_view field, float fallback, float min, float max) const {
    if (!has(field)) return fallback;
    const std::size_t before = faultCount();
    const float f = number(field, min, max);
    return faultCount() == before ? f : fallback;
}

int ContentReader::integer(std::string_view field, int min, int max) const {
    const Json* v = find(field);
    if (!v) return min;
    // Goes by how the number is written: 3 passes, while 3.0 is stored as a float and is refused.
    if (!v->is_number_integer()) {
        fault(field, fmt::format("must be a whole number, not {}", shown(*v)));
        return min;
    }
    // A value above the largest long long would turn negative when converted: 18446744073709551615
    // would become -1 and could pass a range that allows it. Capping it instead puts it beyond any
    // int max, so the test below refuses it.
    const bool huge =
        v->is_number_unsigned() &&
        v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
    const long long n = huge ? std::numeric_limits<long long>::max() : v->get<long long>();
    if (n < min || n > max) {
        fault(field, fmt::format("{} is outside {} … {}", shown(*v), min, max));
        return min;
    }
    // Loses nothing, since the value lies between two ints by now.
    return static_cast<int>(n);
}

int ContentReader::integerOr(std::string_view field, int fallback, int min, int max) const {
    if (!has(field)) return fallback;
    const std::size_t before = faultCount();
    const int n = integer(field, min, max);
    return faultCount() == before ? n : fallback;
}

bool ContentReader::boolean(std::string_view field) const {
    const Json* v = find(field);
    if (!v) return false;
    // Numbers do not stand in for truth values, so 0 and 1 are faults.
    if (!v->is_boolean()) {
        fault(field, fmt::format("must be true or false, not {}", shown(*v)));
        return false;
    }
    return v->get<bool>();
}

bool ContentReader::booleanOr(std::string_view field, bool fallback) const {
    if (!has(field)) return fallback;
    const std::size_t before = faultCount();
    const bool b = boolean(field);
    return faultCount() == before ? b : fallback;
}

std::string ContentReader::string(std::string_view field) const {
    const Json* v = find(field);
    if (!v) return {};
    if (!v->is_string()) {
        fault(field, fmt::format("must be a text, not {}", shown(*v)));
        return {};
    }
    return v->get<std::string>();
}

std::string ContentReader::stringOr(std::string_view field, std::string fallback) const {
    if (!has(field)) return fallback;
    const std::size_t before = faultCount();
    std::string s = string(field);
    return faultCount() == before ? s : fallback;
}

bool ContentReader::numbers(std::string_view field, std::span<float> out) const {
    const Json* v = find(field);
    if (!v) return false;
    bool fits = v->is_array() && v->size() == out.size();
    // Stops at the first misfit. The type test must stay ahead of get<double>(), which throws on a
    // value that is no number.
    for (std::size_t i = 0; fits && i < out.size(); ++i) {
        const Json& n = (*v)[i];
        fits = n.is_number() && std::isfinite(n.get<double>()) &&
               std::abs(n.get<double>()) <= static_cast<double>(kHuge);
    }
    if (!fits) {
        fault(field, fmt::format("must be a list of {} numbers, not {}", out.size(), shown(*v)));
        return false;
    }
    // Written only after each entry has passed, so a failed read leaves no half-filled output.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = (*v)[i].get<float>();
    return true;
}

bool ContentReader::colour(std::string_view field, glm::vec4& out) const {
    // Read into a local array first, so that `out` keeps its old colour even when four good
    // numbers arrive and one lies outside 0 to 1. The array's size also demands exactly four
    // entries, so a colour without alpha is a fault.
    float c[4] = {};
    if (!numbers(field, c)) return false;
    if (std::any_of(std::begin(c), std::end(c), [](float v) { return v < 0 || v > 1; })) {
        fault(field, "each channel must be from 0 to 1");
        return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace gb
