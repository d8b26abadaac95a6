#include "engine/animation/AnimatorController.h"
#include "engine/animation/ControllerLoader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gb {
namespace {

/// A controller of one layer holding states of these names, each playing clip "c".
std::string controllerWithStates(const std::vector<std::string>& names) {
    std::string states;
    for (const std::string& n : names) {
        if (!states.empty()) states += ", ";
        states += R"({"name": ")" + n + R"(", "clip": "c"})";
    }
    return R"({"layers": [{"states": [)" + states + "]}]}";
}

std::vector<std::string> faultsOf(const std::string& text) {
    std::vector<std::string> errors;
    ControllerLoader::parse(text, "dup.controller.json", "dup", errors);
    return errors;
}

TEST(ControllerDuplicates, EachLaterStateOfATakenNameIsToldOnceNamingTheFirst) {
    const std::vector<std::string> errors = faultsOf(controllerWithStates({"A", "B", "A", "A", "B", "C"}));
    const std::vector<std::string> expected = {
        "dup.controller.json: field 'layers[0].states[2].name': duplicate state \"A\" (first at "
        "layers[0].states[0])",
        "dup.controller.json: field 'layers[0].states[3].name': duplicate state \"A\" (first at "
        "layers[0].states[0])",
        "dup.controller.json: field 'layers[0].states[4].name': duplicate state \"B\" (first at "
        "layers[0].states[1])",
    };
    EXPECT_EQ(errors, expected);
}

// Thousands of copies of one name once cost a message per pair inside the check (millions of them, gigabytes
// at 20,000, though the file's reader then folded equal messages into one); each copy is one message.
TEST(ControllerDuplicates, ThousandsOfCopiesGiveOneMessageEach) {
    constexpr std::size_t kCopies = 3000;
    AnimatorController controller;
    controller.layers.emplace_back();
    for (std::size_t i = 0; i < kCopies; ++i) controller.layers[0].states.push_back({"Idle", "c"});
    std::vector<std::string> errors;
    EXPECT_FALSE(controller.validate(errors));
    ASSERT_EQ(errors.size(), kCopies - 1);
    EXPECT_EQ(errors.back(),
              "layers[0].states[2999].name: duplicate state \"Idle\" (first at layers[0].states[0])");
}

// The lookups that replaced the list walks still find what is there and miss what is not.
TEST(ControllerDuplicates, ManyStatesAndTransitionsStillResolveTheirNames) {
    constexpr int kStates = 2000;
    std::vector<std::string> names;
    std::string transitions;
    for (int i = 0; i < kStates; ++i) {
        names.push_back(fmt::format("S{}", i));
        transitions += fmt::format(
            R"({{"from": "S{}", "to": "S{}", "conditions": [{{"param": "Go", "op": "true"}}]}}, )", i,
            (i + 1) % kStates);
    }
    transitions += R"({"from": "S1", "to": "Nowhere", "conditions": [{"param": "Stop", "op": "true"}]})";
    std::string text = controllerWithStates(names);
    text.insert(text.rfind("]}]}") + 1, R"(, "transitions": [)" + transitions + "]");
    text.insert(1, R"("parameters": [{"name": "Go", "type": "bool"}], )");
    const std::vector<std::string> errors = faultsOf(text);
    const std::vector<std::string> expected = {
        "dup.controller.json: field 'layers[0].transitions[2000].to': unknown state \"Nowhere\"",
        "dup.controller.json: field 'layers[0].transitions[2000].conditions[0].param': unknown parameter "
        "\"Stop\"",
    };
    EXPECT_EQ(errors, expected);
}

}  // namespace
}  // namespace gb
