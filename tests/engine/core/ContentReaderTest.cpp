// The content reader: every fault of a file in one pass, each naming the file and the field, and no
// input that throws or overflows the stack.

#include "engine/core/ContentFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace gb {
namespace {

// Runs the faults together, one per line, so a failed count shows what was reported; an empty list
// gives an empty text.
std::string joined(const std::vector<std::string>& faults) {
    std::string s;
    for (const std::string& f : faults) s += f + "\n";
    return s;
}

/// Reads the fields a small model file has: a name, a scale in 0.1 … 10, a count, a flag and a position.
void readModel(const ContentReader& model) {
    // The unknown-field fault lists the known names in this order, so a change here also changes
    // the text expected for "scael".
    model.onlyFields({"name", "scale", "count", "shiny", "at"});
    model.string("name");
    // The call takes no fallback, which makes the field required: an entry without a scale is a
    // fault, while count and shiny below fall back to 1 and false.
    model.number("scale", 0.1f, 10.0f);
    model.integerOr("count", 1, 1, 99);
    model.booleanOr("shiny", false);
    float at[3];
    // The position is optional but numbers takes no fallback, so it is asked for only when
    // present. The array's length, 3, is the count the fault for "[1, 2]" names.
    if (model.has("at")) model.numbers("at", at);
}

// Parses the text, walks it as a models file and returns the faults of the root. The readers made
// by child and at report into the root's list, so nothing has to be gathered from them. Each step
// down is taken only if the value has the right shape, so a wrong shape yields its one fault and
// no follow-up ones.
std::vector<std::string> faultsOf(const std::string& text) {
    const ContentReader root = ContentReader::parse(text, "heads.json");
    // A text that did not parse stops at ok(), so its parse fault is not joined by a second one
    // about a missing object.
    if (root.ok() && root.expectObject()) {
        const ContentReader models = root.child("models");
        if (models.expectList())
            for (std::size_t i = 0; i < models.size(); ++i) readModel(models.at(i));
    }
    return root.faults();
}

TEST(ContentReader, EachFaultNamesTheFileTheFieldAndTheValue) {
    struct Case {
        const char* text;
        const char* fault;  // the one fault expected
    };
    // The positions count from 1. The cut-off text has 39 characters, so its fault is at column
    // 40, one past the end; in the two-line text, column 22 is the last character of the token
    // "scale", where the comma was due. The count 18446744073709551615 is the largest unsigned
    // 64-bit number and must be quoted whole, not wrapped to -1. 1e400 is beyond even a double, so
    // it fails while parsing and is named by line and column, not by field.
    const Case cases[] = {
        {R"({"models": [{"name": "a", "scale": "big"}]})",
         "heads.json: field 'models[0].scale': must be a number, not \"big\""},
        {R"({"models": [{"name": "a", "scale": 11}]})",
         "heads.json: field 'models[0].scale': 11 is outside 0.1 … 10"},
        {R"({"models": [{"name": "a"}]})", "heads.json: field 'models[0].scale': is missing"},
        {R"({"models": [{"name": 7, "scale": 1}]})",
         "heads.json: field 'models[0].name': must be a text, not 7"},
        {R"({"models": [{"name": "a", "scale": 1, "count": 2.5}]})",
         "heads.json: field 'models[0].count': must be a whole number, not 2.5"},
        {R"({"models": [{"name": "a", "scale": 1, "count": 18446744073709551615}]})",
         "heads.json: field 'models[0].count': 18446744073709551615 is outside 1 … 99"},
        {R"({"models": [{"name": "a", "scale": 1, "shiny": "yes"}]})",
         "heads.json: field 'models[0].shiny': must be true or false, not \"yes\""},
        {R"({"models": [{"name": "a", "scale": 1, "at": [1, 2]}]})",
         "heads.json: field 'models[0].at': must be a list of 3 numbers, not [1,2]"},
        {R"({"models": [{"name": "a", "scale": 1, "scael": 1}]})",
         "heads.json: field 'models[0].scael': unknown field (known: name, scale, count, shiny, at)"},
        {R"({"models": {"name": "a"}})", "heads.json: field 'models': must be a list, not {\"name\":\"a\"}"},
        {R"({"models": [3]})", "heads.json: field 'models[0]': must be an object, not 3"},
        {R"([1, 2])", "heads.json: must be an object, not [1,2]"},
        {R"({"models": [{"name": "a", "scale": 1}],)", "heads.json: not valid JSON at line 1, column 40"},
        {"{\"models\": [\n  {\"name\": \"a\" \"scale\": 1}]}",
         "heads.json: not valid JSON at line 2, column 22 (near \"\"scale\"\")"},
        {R"({"models": [{"name": "a", "scale": 1e400}]})", "heads.json: the number 1e400 at line 1, column"},
        {"", "heads.json: not valid JSON at line 1, column 1"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = faultsOf(c.text);
        // Has to stop the test, since the next line reads the first fault; the cases after a
        // failing one are then not run.
        ASSERT_EQ(faults.size(), 1u) << c.text << "\n" << joined(faults);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It lets the 1e400 case end at "column" without giving the number.
        EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
    }
}

TEST(ContentReader, OnePassNamesEveryFaultOnceAndReadsFallbacks) {
    const ContentReader root = ContentReader::parse(
        R"({"models": [{"name": "a", "scale": "big"}, {"scale": 1, "count": 0}, {"name": "c", "scale": 1}]})",
        "heads.json");
    const ContentReader models = root.child("models");
    // readModel reads this field again further down, so the same fault arises twice and the
    // expected list proves it is kept once.
    EXPECT_EQ(models.at(0).number("scale", 0.1f, 10.0f), 0.1f) << "a fault reads as the least value";
    EXPECT_EQ(models.at(1).integerOr("count", 4, 1, 99), 4) << "a bad optional field reads as its fallback";
    EXPECT_EQ(models.at(2).integerOr("count", 4, 1, 99), 4) << "an absent one too, without a fault";
    for (std::size_t i = 0; i < models.size(); ++i) readModel(models.at(i));
    // Faults stand in the order they were first met: the two direct reads above come first, and
    // the missing name of entry 1 only turns up when readModel asks for it.
    const std::vector<std::string> expected = {
        "heads.json: field 'models[0].scale': must be a number, not \"big\"",
        "heads.json: field 'models[1].count': 0 is outside 1 … 99",
        "heads.json: field 'models[1].name': is missing",
    };
    EXPECT_EQ(root.faults(), expected) << "each fault once, however often its field is read";

    // Inside a missing field nothing more is reported.
    const ContentReader missing = root.child("heads");
    EXPECT_FALSE(missing.present());
    missing.child("inner").number("x", 0, 1);
    missing.at(3).string("name");
    // Three faults from the models and one for "heads" itself; the reads beneath it add none.
    EXPECT_EQ(root.faultCount(), 4u) << joined(root.faults());
}

TEST(ContentReader, AnEntryRelabelledKeepsItsFaultsInTheFile) {
    const ContentReader root = ContentReader::parse(R"({"levels": [{"hp": -1}]})", "arena1.json");
    // The new label replaces both the file name and the path so far, so the fault says 'hp' and
    // not 'levels[0].hp', yet it still lands in the root's list.
    const ContentReader level = root.child("levels").at(0).relabelled("arena1.json: level 3");
    level.integer("hp", 1, 100);
    ASSERT_EQ(root.faultCount(), 1u);
    EXPECT_EQ(root.faults()[0], "arena1.json: level 3: field 'hp': -1 is outside 1 … 100");
}

TEST(ContentReader, HostileInputIsAFaultNotACrash) {
    // Nested far past what printing could recurse through.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The brackets are balanced, so depth is the only thing wrong with this text.
    std::vector<std::string> faults = ContentReader::parse(deep, "deep.json").faults();
    ASSERT_EQ(faults.size(), 1u);
    // Each bracket opens one level, so the 65th character is the first one past the limit of 64.
    EXPECT_EQ(faults[0], "deep.json: values nest deeper than 64 levels at line 1, column 65");
    // Brackets inside texts are no nesting.
    EXPECT_TRUE(ContentReader::parse("{\"a\": \"" + std::string(200, '[') + "\"}", "text.json").ok());
    // Exactly 64 levels still pass, which pins the limit from the other side.
    EXPECT_TRUE(ContentReader::parse(std::string(64, '[') + std::string(64, ']'), "ok.json").ok());

    // A long value is quoted cut short.
    const ContentReader root =
        ContentReader::parse("{\"name\": [\"" + std::string(100000, 'x') + "\"]}", "long.json");
    root.string("name");
    ASSERT_EQ(root.faultCount(), 1u);
    // The limit covers the whole message, file and field names included, against a value of 100000
    // characters.
    EXPECT_LE(root.faults()[0].size(), 120u) << root.faults()[0];
    EXPECT_NE(root.faults()[0].find("must be a text, not [\"xxx"), std::string::npos) << root.faults()[0];

    // Numbers a float cannot hold, and bytes that are not text.
    const ContentReader huge = ContentReader::parse(R"({"a": 1e300, "b": -1e39})", "huge.json");
    // Both numbers fit a double, so parsing accepts them; the faults come from reading them as
    // float, whose largest value is about 3.4e38.
    huge.number("a");
    huge.number("b", -10, 10);
    ASSERT_EQ(huge.faultCount(), 2u) << joined(huge.faults());
    EXPECT_EQ(huge.faults()[0], "huge.json: field 'a': 1e+300 is too large");
    // The byte 0xff never occurs in valid UTF-8.
    EXPECT_EQ(ContentReader::parse("{\"a\": \"\xff\"}", "bytes.json").faultCount(), 1u);
}

TEST(ContentReader, AFileThatCannotBeOpenedIsAFault) {
    test::TempDir dir;
    const ContentReader missing = ContentReader::load(dir.path() / "none.json");
    ASSERT_EQ(missing.faultCount(), 1u);
    // Without a second argument to load, faults carry the bare file name and not the path of the
    // temporary folder.
    EXPECT_EQ(missing.faults()[0], "none.json: cannot open the file");
    EXPECT_FALSE(missing.has("models"));

    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(dir.path() / "good.json") << R"({"models": []})";
    const ContentReader good = ContentReader::load(dir.path() / "good.json", "content/good.json");
    EXPECT_TRUE(good.ok());
    EXPECT_EQ(good.file(), "content/good.json");
    EXPECT_TRUE(good.child("models").isArray());
}

}  // namespace
}  // namespace gb
