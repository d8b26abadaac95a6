#pragma once

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gb {

/// The folder that holds the game's data files (models, levels, clips, sounds, fonts).
std::filesystem::path contentDir();
/// Overrides the content folder (tests point it at fixtures; installs at their data folder).
void setContentDir(std::filesystem::path dir);

/// Reads one JSON content file and collects every fault in it, each as
/// "file: field 'path': what is wrong" (or "file: what is wrong" for the file as a whole), e.g.
/// `heads.json: field 'models[3].scale': must be a number, not "big"`.
///
/// Nothing is thrown: a file that cannot be read or parsed is one fault and reads as absent (see present()),
/// and a value that does not fit is a fault and reads as its fallback, so one pass names every fault. The
/// caller looks at faults() when it is done and decides what to use instead of a faulty file or entry.
///
/// Readers made from one another (child(), at(), relabelled()) share the file's list of faults. A missing
/// field is reported once; reading inside it reports nothing more.
class ContentReader {
public:
    /// Deeper nesting is refused when parsing: printing or walking such a value would overflow the stack.
    static constexpr int kMaxDepth = 64;
    /// A value quoted in a message is cut to this many characters.
    static constexpr std::size_t kMaxShownLength = 60;
    /// A larger file is a fault, not read (the largest shipped file is some 14 KB).
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    /// Reads and parses `file`; its messages name it by its file name.
    static ContentReader load(const std::filesystem::path& file);
    /// The same with messages naming it `label`.
    static ContentReader load(const std::filesystem::path& file, std::string label);
    /// Parses `text` as the file `label`.
    static ContentReader parse(std::string_view text, std::string label);
    /// Reads a value that is already parsed, as the file `label`.
    static ContentReader of(nlohmann::json value, std::string label);

    /// Every fault found so far in the file, in the order found; one message each.
    const std::vector<std::string>& faults() const;
    std::size_t faultCount() const { return faults().size(); }
    bool ok() const { return faults().empty(); }
    /// Records a fault of `field` of this node (an empty field: the node itself) for `reason`.
    void fault(std::string_view field, std::string_view reason) const;
    /// A value as messages quote it: its JSON text, cut to kMaxShownLength characters.
    static std::string shown(const nlohmann::json& value);

    const std::string& file() const { return label_; }
    /// Where this node is in the file, e.g. "models[3].head"; empty at the top.
    const std::string& path() const { return path_; }
    /// This node under another label (e.g. "arena1.json: level 3") with its paths counted from here; its
    /// faults still join the file's.
    ContentReader relabelled(std::string label) const;

    const nlohmann::json& json() const { return *node_; }
    /// False for a field that is missing, or a file that could not be read (either reported already).
    bool present() const { return present_; }
    bool isObject() const { return node_->is_object(); }
    bool isArray() const { return node_->is_array(); }
    bool has(std::string_view field) const;
    /// The number of entries of a list; 0 for anything else.
    std::size_t size() const;

    /// A field that must be there; a missing one is a fault and reads as absent.
    ContentReader child(std::string_view field) const;
    /// An entry of a list.
    ContentReader at(std::size_t index) const;
    /// The fields of an object in file order, each as a reader; nothing for anything else.
    std::vector<ContentReader> fields() const;
    /// The name of this node in its object (the last key of its path); empty for a list entry or the top.
    const std::string& key() const { return key_; }

    /// False, with a fault, when the node is not an object; an absent node is false without one.
    bool expectObject() const;
    /// The same for a list.
    bool expectList() const;
    /// Faults each field of this object that is not in `known`: a misspelt field would otherwise be ignored.
    void onlyFields(std::initializer_list<std::string_view> known) const;
    void onlyFields(std::span<const std::string_view> known) const;

    // Values of fields. An empty `field` reads this node itself. A field that is missing or does not fit is
    // a fault, and the read gives the fallback, or when there is none the least value allowed (0, false or
    // an empty text). The ...Or forms take a missing field as the fallback without a fault.

    /// A finite number.
    float number(std::string_view field) const;
    /// A number in min … max.
    float number(std::string_view field, float min, float max) const;
    float numberOr(std::string_view field, float fallback) const;
    float numberOr(std::string_view field, float fallback, float min, float max) const;
    /// A whole number in min … max.
    int integer(std::string_view field, int min, int max) const;
    int integerOr(std::string_view field, int fallback, int min, int max) const;
    bool boolean(std::string_view field) const;
    bool booleanOr(std::string_view field, bool fallback) const;
    std::string string(std::string_view field) const;
    std::string stringOr(std::string_view field, std::string fallback) const;
    /// A list of exactly out.size() finite numbers; false (and `out` left alone) when it is not.
    bool numbers(std::string_view field, std::span<float> out) const;
    /// An sRGB colour with straight alpha, [r, g, b, a] each from 0 to 1; false (and `out` left alone)
    /// when it is not.
    bool colour(std::string_view field, glm::vec4& out) const;

private:
    struct File;
    ContentReader(std::shared_ptr<File> file, std::string label, const nlohmann::json* node, std::string path,
                  std::string key, bool present);
    /// The value of `field`, or null with a fault when it is missing (or this node cannot hold it).
    const nlohmann::json* find(std::string_view field) const;
    std::string fieldPath(std::string_view field) const;

    std::shared_ptr<File> file_;
    std::string label_;
    const nlohmann::json* node_;
    std::string path_;
    std::string key_;
    bool present_ = true;
};

}  // namespace gb
