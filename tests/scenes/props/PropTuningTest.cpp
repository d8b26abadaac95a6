/*
 * Checks how PropTuning is read from JSON: faults go into a list the caller passes in, and a value
 * that cannot be used leaves the built-in one in place. A default-constructed PropTuning is the
 * reference throughout, first for the shipped file, then for a text with mistakes and a path that
 * does not exist.
 */
#include "engine/core/ContentFile.h"
#include "scenes/props/PropTuning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gb::ContentReader;
using gb::scenes::PropTuning;

// The shipped file holds the built-in values, so a broken file plays the same game.
TEST(PropTuning, TheShippedFileReadsCleanAndEqualsTheBuiltInValues) {
    std::vector<std::string> faults;
    const PropTuning shipped =
        PropTuning::read(ContentReader::load(gb::contentDir() / "props" / "props.json"), faults);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    const PropTuning built;
    EXPECT_EQ(shipped.pickup.triggerRadius, built.pickup.triggerRadius);
    EXPECT_EQ(shipped.hammer.fallSeconds, built.hammer.fallSeconds);
    EXPECT_EQ(shipped.hammer.raisedHeight, built.hammer.raisedHeight);
    EXPECT_EQ(shipped.rotator.degreesPerSecond, built.rotator.degreesPerSecond);
    EXPECT_EQ(shipped.saw.travelSpeed, built.saw.travelSpeed);
    EXPECT_EQ(shipped.snare.drag, built.snare.drag);
    EXPECT_EQ(shipped.knockdown.standUpSpring, built.knockdown.standUpSpring);
    EXPECT_EQ(shipped.knockdown.downSeconds, built.knockdown.downSeconds);
}

// Each wrong value is one message naming the file and the field, and only that value keeps its built-in
// number; the file's good values still count.
TEST(PropTuning, EachBadValueIsNamedAndKeepsItsBuiltInValue) {
    std::vector<std::string> faults;
    // Holds a word for a number, a negative time, an unknown field and no snare section. Fields
    // left out of a section that is present, such as hammer.raisedHeight, add no fault to the four
    // expected.
    const PropTuning t = PropTuning::read(ContentReader::parse(R"({
        "pickup": {"height": 1.4, "radius": "big"},
        "hammer": {"fallSeconds": -1, "fallTime": 2},
        "rotator": {"degreesPerSecond": 200},
        "saw": {"travelSpeed": 12},
        "knockdown": {"downSeconds": 2}
    })",
                                                               "props.json"),
                                          faults);
    const PropTuning built;
    EXPECT_FLOAT_EQ(t.pickup.height, 1.4f);
    EXPECT_FLOAT_EQ(t.pickup.radius, built.pickup.radius);
    EXPECT_FLOAT_EQ(t.hammer.fallSeconds, built.hammer.fallSeconds);
    EXPECT_FLOAT_EQ(t.rotator.degreesPerSecond, 200);
    EXPECT_FLOAT_EQ(t.saw.travelSpeed, 12);
    EXPECT_FLOAT_EQ(t.knockdown.downSeconds, 2);
    EXPECT_FLOAT_EQ(t.snare.drag, built.snare.drag);
    // Order matters, as entry i is matched with fault i: the unknown hammer.fallTime is reported
    // before the bad hammer.fallSeconds, although the text has them the other way round.
    const char* named[] = {"pickup.radius", "hammer.fallTime", "hammer.fallSeconds", "snare"};
    // Stops on a different count, which keeps named[i] within bounds below.
    ASSERT_EQ(faults.size(), std::size(named));
    for (std::size_t i = 0; i < faults.size(); ++i) {
        EXPECT_NE(faults[i].find("props.json"), std::string::npos) << faults[i];
        EXPECT_NE(faults[i].find(named[i]), std::string::npos) << faults[i];
    }

    // Drops the four earlier faults so that the count below belongs to this load alone.
    faults.clear();
    // A file that cannot be loaded gives one fault in all, not one for each absent section.
    const PropTuning missing = PropTuning::read(ContentReader::load("/nonexistent/props.json"), faults);
    EXPECT_EQ(faults.size(), 1u);
    EXPECT_FLOAT_EQ(missing.hammer.raisedHeight, built.hammer.raisedHeight);
}

}  // namespace
