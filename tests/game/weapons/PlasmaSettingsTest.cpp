#include "engine/core/ContentFile.h"
#include "game/weapons/PlasmaSettings.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using gb::game::PlasmaSettings;

std::string joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
}

// The shipped file reads without a fault and says what the built-in values say, so a missing file changes
// nothing in the fight.
TEST(PlasmaSettingsTest, TheShippedFileReadsCleanAndEqualsTheBuiltInValues) {
    std::vector<std::string> faults;
    const PlasmaSettings read = PlasmaSettings::read(gb::contentDir() / "weapons" / "plasma.json", faults);
    EXPECT_TRUE(faults.empty()) << joined(faults);
    const PlasmaSettings builtIn;
    EXPECT_EQ(read.speed, 20.0f);
    EXPECT_EQ(read.turnDegreesPerStep, 30.0f);
    EXPECT_EQ(read.speed, builtIn.speed);
    EXPECT_EQ(read.turnDegreesPerStep, builtIn.turnDegreesPerStep);
    EXPECT_EQ(read.lifetimeSeconds, builtIn.lifetimeSeconds);
    EXPECT_EQ(read.radius, builtIn.radius);
    EXPECT_EQ(read.mass, builtIn.mass);
    EXPECT_EQ(read.aimTimeScale, builtIn.aimTimeScale);
    EXPECT_EQ(read.aimPhysicsStep, builtIn.aimPhysicsStep);
    for (int m = 0; m < PlasmaSettings::kModels; ++m) {
        EXPECT_EQ(read.models[m].muzzle, builtIn.models[m].muzzle) << "model " << m;
        EXPECT_EQ(read.models[m].colour, builtIn.models[m].colour) << "model " << m;
    }
    EXPECT_EQ(read.chargeRingGrow, builtIn.chargeRingGrow);
    EXPECT_EQ(read.hint.position, builtIn.hint.position);
    EXPECT_EQ(read.closeButton.anchor, builtIn.closeButton.anchor);
    EXPECT_EQ(read.closeButton.position, builtIn.closeButton.position);
    EXPECT_EQ(read.closeButton.size, builtIn.closeButton.size);
    EXPECT_EQ(read.targetMarkSize, builtIn.targetMarkSize);
}

struct BadValue {
    std::string name;
    /// Where the shipped file is changed (a JSON pointer) and to what; an empty value removes the field.
    std::string at;
    nlohmann::json value;
    /// What the one fault names: the field's path in the file.
    std::string field;
};

void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

class PlasmaSettingsFaultTest : public ::testing::TestWithParam<BadValue> {};

// The shipped file with one value spoilt: that value is one fault naming the file and the field and keeps
// its built-in value, while the rest of the file still counts (the speed is changed to 24 in every case).
TEST_P(PlasmaSettingsFaultTest, ABadValueIsNamedAndKeepsItsBuiltInValue) {
    const BadValue& c = GetParam();
    nlohmann::json file;
    std::ifstream(gb::contentDir() / "weapons" / "plasma.json") >> file;
    file["projectile"]["speed"] = 24;
    const nlohmann::json::json_pointer at(c.at);
    if (nlohmann::json& parent = file[at.parent_pointer()]; c.value.is_null() && parent.is_array())
        parent.erase(std::stoul(at.back()));
    else if (c.value.is_null())
        parent.erase(at.back());
    else
        file[at] = c.value;
    gb::test::TempDir dir;
    std::ofstream(dir.path() / "plasma.json") << file.dump();
    std::vector<std::string> faults;
    const PlasmaSettings read = PlasmaSettings::read(dir.path() / "plasma.json", faults);
    ASSERT_EQ(faults.size(), 1u) << joined(faults);
    EXPECT_NE(faults[0].find("plasma.json"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("'" + c.field + "'"), std::string::npos) << faults[0];
    const PlasmaSettings builtIn;
    EXPECT_EQ(read.speed, 24.0f) << "the good values of the file still count";
    EXPECT_EQ(read.turnDegreesPerStep, builtIn.turnDegreesPerStep);
    EXPECT_EQ(read.lifetimeSeconds, builtIn.lifetimeSeconds);
    EXPECT_EQ(read.aimPhysicsStep, builtIn.aimPhysicsStep);
    EXPECT_EQ(read.models[2].muzzle, builtIn.models[2].muzzle);
    EXPECT_EQ(read.targetMarkSize, builtIn.targetMarkSize);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, PlasmaSettingsFaultTest,
    ::testing::Values(
        BadValue{"a turn below zero", "/projectile/turnDegreesPerStep", -5, "projectile.turnDegreesPerStep"},
        BadValue{"a lifetime of text", "/projectile/lifetimeSeconds", "long", "projectile.lifetimeSeconds"},
        BadValue{"no lifetime", "/projectile/lifetimeSeconds", nullptr, "projectile.lifetimeSeconds"},
        BadValue{"a misspelt field", "/projectile/lifetme", 3, "projectile.lifetme"},
        BadValue{"a physics step of zero", "/aiming/physicsStep", 0, "aiming.physicsStep"},
        BadValue{"four models", "/models/4", nullptr, "models"},
        BadValue{"a muzzle off the robot", "/models/2/muzzle", {0, 9, 0}, "models[2].muzzle"},
        BadValue{"a muzzle of two numbers", "/models/2/muzzle", {0, 1}, "models[2].muzzle"},
        BadValue{
            "a marker too small to tap", "/controls/targetMarkSize", {40, 40}, "controls.targetMarkSize"}),
    gb::test::PrintedName());

// A file that cannot be read is one fault, and the fight runs on the built-in values.
TEST(PlasmaSettingsTest, AMissingFileKeepsEveryBuiltInValue) {
    gb::test::TempDir dir;
    std::vector<std::string> faults;
    const PlasmaSettings read = PlasmaSettings::read(dir.path() / "plasma.json", faults);
    EXPECT_EQ(faults.size(), 1u) << joined(faults);
    EXPECT_EQ(read.speed, 20.0f);
    EXPECT_EQ(read.lifetimeSeconds, PlasmaSettings{}.lifetimeSeconds);
}

}  // namespace
