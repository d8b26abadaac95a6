/*
 * Checks the way from recipe text to a playable clip, mostly through what happens when the text is
 * wrong. Parsing gives either a recipe or a fault that names the file and the field; the bad cases
 * run through one parameterized test that demands exactly one fault each. The bank tests go a step
 * further: a recipe that fails still leaves a silent clip under its name, so a lookup finds
 * something, and the fault is kept in the bank and logged. A folder that cannot be found leaves
 * the bank empty with one error.
 */
#include "tests/engine/audio/AudioTestLog.h"

#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gb {
namespace {

// A recipe that parses; each bad case below breaks one field of it.
std::string goodRecipe(const std::string& layerExtra = "", const std::string& topExtra = "") {
    // The extras are pasted in as raw text, so the commas are the caller's job: layerExtra follows
    // the frequency and must begin with one, while topExtra comes before the layers and must end
    // with one.
    return R"({"duration": 0.2, )" + topExtra + R"("layers": [{"wave": "sine", "freq": 440)" + layerExtra +
           "}]}";
}

// One text that must be refused, with a label for messages and the part of the fault to look for.
// The text is a std::string because many cases are put together by goodRecipe.
struct BadRecipe {
    const char* what;
    std::string text;
    const char* field;  // must appear in the one fault, after the file name
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadRecipe. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadRecipe& c, std::ostream* os) {
    *os << c.what;
}

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, ErrorNamesFileAndField) {
    const BadRecipe& c = GetParam();
    std::vector<std::string> faults;
    auto recipe = parseSoundRecipeText(c.text, "thing", "thing.json", faults);
    EXPECT_FALSE(recipe.has_value()) << c.what;
    // Exactly one, so a single mistake must not set off follow-up faults. It is an ASSERT because
    // the lines below index faults[0].
    ASSERT_EQ(faults.size(), 1u) << c.what << ": " << (faults.empty() ? "" : faults[0]);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(faults[0].rfind("thing.json: ", 0), 0u) << faults[0];
    EXPECT_NE(faults[0].find(c.field), std::string::npos) << c.what << ": " << faults[0];
}

// Paths count from zero, so the second layer is layers[1]. Some cases depend on two values
// together: a crossfade of 0.15 is refused because half of the 0.2 s duration is 0.1, and 4
// pitches × 8 takes × 2 brightness factors make 64 renderings, though each list is fine by itself.
// An exponential sweep cannot start from 0, since no ratio leads from there to 2. The misspelt
// names show that unknown fields are refused, not skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecipeTest,
    ::testing::Values(
        BadRecipe{"not json", "{\"duration\": 0.2,", "not valid JSON"},
        BadRecipe{"top is a list", "[1, 2]", "thing.json: must be an object"},
        BadRecipe{"no duration", R"({"layers": [{"wave": "sine", "freq": 440}]})",
                  "field 'duration': is missing"},
        BadRecipe{"duration of zero", R"({"duration": 0, "layers": [{"wave": "sine", "freq": 440}]})",
                  "field 'duration'"},
        BadRecipe{"duration as text", R"({"duration": "long", "layers": [{"wave": "sine", "freq": 440}]})",
                  "field 'duration'"},
        BadRecipe{"no layers", R"({"duration": 0.2})", "field 'layers': is missing"},
        BadRecipe{"empty layers", R"({"duration": 0.2, "layers": []})", "field 'layers'"},
        BadRecipe{"misspelt top field", goodRecipe("", R"("gian": 0.5, )"), "field 'gian': unknown field"},
        BadRecipe{"unknown wave", R"({"duration": 0.2, "layers": [{"wave": "pulse", "freq": 440}]})",
                  "field 'layers[0].wave'"},
        BadRecipe{"tone without freq", R"({"duration": 0.2, "layers": [{"wave": "saw"}]})",
                  "field 'layers[0].freq': is missing"},
        BadRecipe{"negative decay", goodRecipe(R"(, "envelope": {"decay": -1})"),
                  "field 'layers[0].envelope.decay'"},
        BadRecipe{"sustain above one", goodRecipe(R"(, "envelope": {"sustain": 2})"),
                  "field 'layers[0].envelope.sustain'"},
        BadRecipe{"misspelt envelope field", goodRecipe(R"(, "envelope": {"decy": 0.1})"),
                  "field 'layers[0].envelope.decy': unknown field"},
        BadRecipe{"sweep without from", goodRecipe(R"(, "lowpass": {"to": 300})"),
                  "field 'layers[0].lowpass.from'"},
        BadRecipe{"exponential sweep through zero",
                  goodRecipe(R"(, "fm": {"index": {"from": 0, "to": 2, "time": 1, "curve": "exp"}})"),
                  "field 'layers[0].fm.index'"},
        BadRecipe{"too many poles", goodRecipe(R"(, "highpass": {"from": 300, "poles": 9})"),
                  "field 'layers[0].highpass.poles'"},
        BadRecipe{"repeat count of zero", goodRecipe(R"(, "repeat": {"count": 0})"),
                  "field 'layers[0].repeat.count'"},
        BadRecipe{"pitch variant of zero", goodRecipe("", R"("pitchVariants": [1, 0], )"),
                  "field 'pitchVariants[1]'"},
        BadRecipe{"loop crossfade longer than half", goodRecipe("", R"("loop": true, "crossfade": 0.15, )"),
                  "field 'crossfade'"},
        BadRecipe{"no takes", goodRecipe("", R"("takes": 0, )"), "field 'takes'"},
        BadRecipe{"takes as a fraction", goodRecipe("", R"("takes": 2.5, )"), "field 'takes'"},
        BadRecipe{"empty brightness list", goodRecipe("", R"("brightness": [], )"), "field 'brightness'"},
        BadRecipe{"brightness above one", goodRecipe("", R"("brightness": [0.6, 1.5], )"),
                  "field 'brightness[1]'"},
        BadRecipe{
            "renderings past the bound",
            goodRecipe("", R"("pitchVariants": [0.9, 1, 1.1, 1.2], "takes": 8, "brightness": [0.5, 1], )"),
            "field 'takes': pitches × takes × brightness factors make 64 renderings"},
        BadRecipe{
            "second layer broken",
            R"({"duration": 0.2, "layers": [{"wave": "sine", "freq": 440}, {"wave": "noise", "gain": -2}]})",
            "field 'layers[1].gain'"}),
    test::PrintedName());

// Also backs the bad cases built on goodRecipe: as the base parses, their fault must come from the
// piece that was added.
TEST(SoundRecipe, GoodRecipeParses) {
    std::vector<std::string> faults;
    auto recipe = parseSoundRecipeText(goodRecipe(), "thing", "thing.json", faults);
    ASSERT_TRUE(recipe.has_value()) << faults.front();
    EXPECT_EQ(recipe->name, "thing");
    ASSERT_EQ(recipe->layers.size(), 1u);
    EXPECT_EQ(recipe->layers[0].wave, Wave::Sine);
}

TEST(SoundRecipe, TakesAndBrightnessAreReadAndTheFactorsSorted) {
    std::vector<std::string> faults;
    auto recipe = parseSoundRecipeText(goodRecipe("", R"("takes": 3, "brightness": [1, 0.6], )"), "thing",
                                       "thing.json", faults);
    ASSERT_TRUE(recipe.has_value()) << (faults.empty() ? "" : faults[0]);
    EXPECT_EQ(recipe->takes, 3);
    // Written as [1, 0.6] but read back in ascending order, so code after the parser can't count
    // on the order in the file.
    EXPECT_EQ(recipe->brightness, (std::vector<float>{0.6f, 1.0f}));
    auto plain = parseSoundRecipeText(goodRecipe(), "thing", "thing.json", faults);
    ASSERT_TRUE(plain.has_value());
    // Left out, the two fields mean one take at full brightness, which is a single rendering for
    // each pitch.
    EXPECT_EQ(plain->takes, 1);
    EXPECT_EQ(plain->brightness, std::vector<float>{1.0f});
}

// The counterpart of the case above in which a saw without a frequency is refused: whether the
// field is required depends on the wave.
TEST(SoundRecipe, NoiseNeedsNoFrequency) {
    std::vector<std::string> faults;
    auto recipe =
        parseSoundRecipeText(R"({"duration": 0.2, "layers": [{"wave": "noise"}]})", "n", "n.json", faults);
    ASSERT_TRUE(recipe.has_value()) << faults.front();
}

TEST(SoundBank, BadRecipeBecomesSilenceUnderItsNameAndIsLogged) {
    Log log(LogLevel::Off);
    log.startCapture();
    SoundBank bank;
    // The negative frequency makes this recipe fail. The good one is added afterwards to show that
    // a fault does not stop the bank from taking more.
    bank.addRecipeText("coin", R"({"duration": 0.2, "layers": [{"wave": "sine", "freq": -5}]})", "coin.json",
                       44100, log);
    bank.addRecipeText("good", goodRecipe(), "good.json", 44100, log);

    ASSERT_EQ(bank.errors().size(), 1u);
    EXPECT_NE(bank.errors()[0].find("coin.json: field 'layers[0].freq'"), std::string::npos)
        << bank.errors()[0];
    // The same fault must reach the log once, besides being kept in the bank's own list.
    EXPECT_EQ(test::linesContaining(log, "coin.json: field 'layers[0].freq'"), 1u);
    const AudioClip* coin = bank.find("coin");
    ASSERT_NE(coin, nullptr);
    ASSERT_FALSE(coin->variants.empty());
    EXPECT_GT(coin->variants[0].samples.size(), 0u);
    EXPECT_EQ(ClipAnalysis::of(coin->variants[0].samples, 44100).peak, 0.0f);
    const AudioClip* good = bank.find("good");
    ASSERT_NE(good, nullptr);
    // The sine beside it is loud, which shows that the zero above comes from the bad recipe and
    // not from the way it is measured.
    EXPECT_GT(ClipAnalysis::of(good->variants[0].samples, 44100).peak, 0.5f);
}

TEST(SoundBank, MissingFolderIsAnErrorNotACrash) {
    Log log(LogLevel::Off);
    SoundBank bank = SoundBank::load("/nonexistent/gearbrawl/sounds", 44100, log);
    // Unlike a bad recipe, a missing folder offers no names to keep, so there are no silent clips,
    // just the one error with the path in it.
    EXPECT_TRUE(bank.clips().empty());
    ASSERT_EQ(bank.errors().size(), 1u);
    EXPECT_NE(bank.errors()[0].find("/nonexistent/gearbrawl/sounds"), std::string::npos);
}

}  // namespace
}  // namespace gb
