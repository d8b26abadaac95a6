/*
 * Checks how clip and controller JSON becomes engine data, and what remains when the JSON is
 * faulty. The fault tests pair texts with fragments that the messages must contain, and require
 * that a rejected file still gives a usable but empty object. The good-file tests read the parsed
 * fields back, and the controller one goes on to build an Animator from the result. The library
 * tests run the same path from files on disk, where messages arrive in a captured log instead of
 * an error list.
 */
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipLoader.h"
#include "engine/animation/ControllerLoader.h"
#include "engine/core/Log.h"
#include "tests/engine/animation/AnimationTestUtil.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace gb {
namespace {

struct BadFile {
    // Not owned: the controller test points it into its own array of strings, which must outlive
    // the check.
    const char* text;
    std::vector<const char*> mentions;  // each must appear in one message, with the file name
};

std::string joined(const std::vector<std::string>& errors) {
    std::string s;
    for (const std::string& e : errors) s += e + "\n";
    return s;
}

// Returns void because ASSERT_FALSE needs that. A failed assertion leaves this helper but not the
// calling test, which carries on with its remaining checks.
void expectMentioned(const std::vector<std::string>& errors, const BadFile& c) {
    ASSERT_FALSE(errors.empty()) << c.text;
    for (const char* m : c.mentions) {
        bool found = false;
        // Fragments are looked for one by one over the whole list, so two fragments may be met by
        // different messages, and extra messages do no harm.
        for (const std::string& e : errors) found = found || e.find(m) != std::string::npos;
        EXPECT_TRUE(found) << "\"" << m << "\" not in:\n" << joined(errors);
    }
}

TEST(ClipLoader, FaultsNameFileFieldAndValue) {
    // The rows go from broken JSON through wrong types to values that break a rule between fields.
    // Key times must lie within 0 and the length and strictly increase, so a second key at 0.5 is
    // refused. Whole-number fields refuse 1.5 instead of cutting it to 1. A rotation key takes
    // exactly one form, while an event takes one argument or none.
    const BadFile cases[] = {
        {R"({"length": 1,)", {"line 1", "not valid JSON"}},
        {R"([1, 2])", {"bad.clip.json: must be an object, not [1,2]"}},
        {R"({})", {"field 'length': is missing"}},
        {R"({"length": -1})", {"field 'length': -1 is outside"}},
        {R"({"length": 1, "lop": true})", {"field 'lop': unknown field"}},
        {R"({"length": 1, "bones": {"head": {"rotations": []}}})",
         {"field 'bones.head.rotations': unknown field"}},
        {R"({"length": 1, "bones": {"head": {"rotation": [{"t": "abc", "euler": [0,0,0]}]}}})",
         {"field 'bones.head.rotation[0].t': must be a number, not \"abc\""}},
        {R"({"length": 1, "bones": {"head": {"rotation": [{"t": 0, "euler": [0,0,0]}, {"t": 2, "euler": [0,0,0]}]}}})",
         {"field 'bones.head.rotation[1].t': 2 is outside 0 … 1"}},
        {R"({"length": 1, "bones": {"head": {"rotation": [{"t": 0.5, "euler": [0,0,0]}, {"t": 0.5, "euler": [0,0,0]}]}}})",
         {"field 'bones.head.rotation[1].t': must come after the previous time 0.5"}},
        {R"({"length": 1, "bones": {"head": {"rotation": [{"t": 0, "euler": [0,0,0], "quat": [0,0,0,1]}]}}})",
         {"field 'bones.head.rotation[0]': needs exactly one of"}},
        {R"({"length": 1, "bones": {"head": {"rotation": [{"t": 0, "euler": [1, 2]}]}}})",
         {"field 'bones.head.rotation[0].euler': must be a list of 3 numbers, not [1,2]"}},
        {R"({"length": 1, "bones": {"head": {"rotation": [{"t": 0, "quat": [0, 0, 0, 0]}]}}})",
         {"field 'bones.head.rotation[0].quat': a rotation cannot have zero length"}},
        {R"({"length": 1, "bones": {"head": {"rotation": [{"t": 0, "euler": [0,0,0], "interp": "cubic"}]}}})",
         {"field 'bones.head.rotation[0].interp'", "\"cubic\""}},
        {R"({"length": 1, "bones": {"head": {"position": [{"t": 0}]}}})",
         {"field 'bones.head.position[0].value': is missing"}},
        {R"({"length": 1, "events": [{"t": 0.5}]})", {"field 'events[0].op': is missing"}},
        {R"({"length": 1, "events": [{"t": 0.5, "op": "Step", "int": 1.5}]})",
         {"field 'events[0].int': must be a whole number, not 1.5"}},
        {R"({"length": 1, "events": [{"t": 0.5, "op": "Step", "int": 1, "float": 2}]})",
         {"field 'events[0]': an event takes at most one"}},
    };
    for (const BadFile& c : cases) {
        // A fresh list per case, so a message from an earlier row cannot satisfy a later one.
        std::vector<std::string> errors;
        auto clip = ClipLoader::parse(c.text, "bad.clip.json", "bad", errors);
        expectMentioned(errors, c);
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the file name.
        for (const std::string& e : errors) EXPECT_EQ(e.rfind("bad.clip.json: ", 0), 0u) << e;
        // A failed parse still returns a clip, because callers play it as an empty one; the
        // dereferences below depend on that.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, "bad");
        // Nothing is kept from a faulty file. Many rows have a valid length of 1, and it must
        // still come back as 0.
        EXPECT_TRUE(clip->tracks.empty() && clip->events.empty() && clip->length == 0) << c.text;
    }
}

TEST(ClipLoader, ReadsEveryFieldOfAGoodClip) {
    std::vector<std::string> errors;
    // The two events at 0.25 show that events, unlike keys of a track, may share a time. The one
    // at 2 shows that a time equal to the length is accepted.
    auto clip = ClipLoader::parse(R"({
        "length": 2, "loop": true,
        "bones": {"armR": {"rotation": [{"t": 0, "euler": [0, 90, 0], "interp": "smooth"},
                                        {"t": 1, "quat": [0, 0, 0.70710678, 0.70710678], "interp": "step"}],
                           "position": [{"t": 0.5, "value": [1, 2, 3]}]}},
        "events": [{"t": 0.25, "op": "Step", "int": 1}, {"t": 0.25, "op": "Sound", "float": 0.5},
                   {"t": 2, "op": "Say", "string": "hi"}]
    })",
                                  "good.clip.json", "good", errors);
    ASSERT_TRUE(errors.empty()) << joined(errors);
    EXPECT_EQ(clip->length, 2);
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->tracks.size(), 1u);
    const BoneTrack& t = clip->tracks[0];
    EXPECT_EQ(t.bone, "armR");
    ASSERT_EQ(t.rotations.size(), 2u);
    // Euler angles are given in degrees, and the middle one turns about the up axis.
    EXPECT_LT(test::degreesApart(t.rotations[0].rotation, math::angleAxis(90, math::kUp)), 1e-3f);
    EXPECT_EQ(t.rotations[0].interpolation, KeyInterpolation::Smooth);
    // The file lists quaternions as x, y, z, w. A 90° turn has sine and cosine of 45° in z and w,
    // both 0.70710678; read with w first, the same numbers would be a 180° turn about another
    // axis.
    EXPECT_LT(test::degreesApart(t.rotations[1].rotation, math::angleAxis(90, math::kForward)), 1e-3f);
    EXPECT_EQ(t.rotations[1].interpolation, KeyInterpolation::Step);
    ASSERT_EQ(t.positions.size(), 1u);
    EXPECT_EQ(t.positions[0].position, glm::vec3(1, 2, 3));
    ASSERT_EQ(clip->events.size(), 3u);
    // Comparing by index also checks that the two events sharing a time stay in file order.
    EXPECT_EQ(clip->events[0].arg, EventArg::ofInt(1));
    EXPECT_EQ(clip->events[1].arg, EventArg::ofFloat(0.5f));
    EXPECT_EQ(clip->events[2].arg, EventArg::ofString("hi"));
}

// Values are chosen to differ from what a skipped field would leave: the default is the second
// state, and weights, speeds and durations are neither 0 nor 1.
constexpr const char* kController = R"({
    "parameters": [{"name": "Run", "type": "bool", "default": true}, {"name": "Level", "type": "int", "default": 2},
                   {"name": "Hit", "type": "trigger"}, {"name": "Blend", "type": "float", "default": 0.5}],
    "layers": [{"name": "base", "default": "Walk",
                "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk", "speed": 1.5}],
                "transitions": [
                  {"from": "Walk", "to": "Idle", "duration": 0.25, "exitTime": 0.5,
                   "conditions": [{"param": "Run", "op": "false"}, {"param": "Level", "op": "less", "value": 3}]},
                  {"from": "any", "to": "Idle", "conditions": [{"param": "Hit", "op": "set"}]}]},
               {"name": "upper", "weight": 0.5, "mask": ["armR"], "states": [{"name": "Wave", "clip": "wave"}]}]
})";

TEST(ControllerLoader, ReadsEveryFieldOfAGoodController) {
    std::vector<std::string> errors;
    auto c = ControllerLoader::parse(kController, "good.controller.json", "good", errors);
    ASSERT_TRUE(errors.empty()) << joined(errors);
    ASSERT_EQ(c->parameters.size(), 4u);
    // Defaults of every parameter kind share one numeric field, so true is stored as 1.
    EXPECT_EQ(c->parameters[0].defaultValue, 1);
    EXPECT_EQ(c->parameters[1].type, ParameterType::Int);
    EXPECT_EQ(c->parameters[2].type, ParameterType::Trigger);
    ASSERT_EQ(c->layers.size(), 2u);
    const LayerDef& base = c->layers[0];
    EXPECT_EQ(base.defaultState, "Walk");
    EXPECT_EQ(base.states[1].speed, 1.5f);
    ASSERT_EQ(base.transitions.size(), 2u);
    EXPECT_EQ(base.transitions[0].duration, 0.25f);
    EXPECT_EQ(base.transitions[0].exitTime, 0.5f);
    ASSERT_EQ(base.transitions[0].conditions.size(), 2u);
    EXPECT_EQ(base.transitions[0].conditions[1].op, ConditionOp::Less);
    EXPECT_EQ(base.transitions[0].conditions[1].value, 3);
    // The word "any" in the file becomes the constant the Animator compares with, not a state of
    // that name.
    EXPECT_EQ(base.transitions[1].from, AnimatorController::kAnyState);
    EXPECT_EQ(c->layers[1].weight, 0.5f);
    EXPECT_EQ(c->layers[1].mask, std::vector<std::string>{"armR"});

    // Defaults reach the animator.
    AnimationLibrary lib;
    // One clip for each name the controller plays, so the Animator below finds them all.
    for (const char* n : {"idle", "walk", "wave"})
        lib.addClip(test::makeClip(n, 1, true, {test::still("armR", {0, 0, 0})}));
    Animator a(c, lib);
    EXPECT_TRUE(a.getBool("Run"));
    EXPECT_EQ(a.getInteger("Level"), 2);
    EXPECT_EQ(a.getFloat("Blend"), 0.5f);
    // No update has run: the default state is entered on construction, although "Idle" is listed
    // first.
    EXPECT_EQ(a.currentState(), "Walk");
}

TEST(ControllerLoader, FaultsNameFileFieldAndValue) {
    // Wraps a transition in an otherwise valid controller, so the fault can lie only in the part
    // passed in. "Run" is both a bool parameter and a state here; the two kinds of name do not
    // clash.
    const auto layer = [](const char* transitions) {
        return std::string(
                   R"({"parameters": [{"name": "Run", "type": "bool"}, {"name": "Level", "type": "int"}],
                             "layers": [{"states": [{"name": "Idle", "clip": "idle"}, {"name": "Run", "clip": "run"}],
                             "transitions": [)") +
               transitions + "]}]}";
    };
    // Held as std::string because some rows are put together at run time. The array lives through
    // the loop, which keeps the c_str pointers handed to BadFile valid.
    const std::string texts[] = {
        R"({"parameters": []})",
        R"({"parameters": [{"name": "Run", "type": "boolean"}], "layers": []})",
        R"({"parameters": [{"name": "Run", "type": "bool"}, {"name": "Run", "type": "int"}], "layers": [{"states": [{"name": "A", "clip": "a"}]}]})",
        R"({"parameters": [{"name": "Level", "type": "int", "default": 1.5}], "layers": []})",
        R"({"layers": [{"states": [{"name": "A", "clip": "a", "speed": -1}]}]})",
        R"({"layers": [{"default": "B", "states": [{"name": "A", "clip": "a"}]}]})",
        layer(R"({"from": "Idle", "to": "Rnu", "conditions": [{"param": "Run", "op": "true"}]})"),
        layer(R"({"from": "Idle", "to": "Run", "conditions": [{"param": "Walk", "op": "true"}]})"),
        layer(
            R"({"from": "Idle", "to": "Run", "conditions": [{"param": "Run", "op": "greater", "value": 1}]})"),
        layer(
            R"({"from": "Idle", "to": "Run", "conditions": [{"param": "Level", "op": "equals", "value": 1.5}]})"),
        layer(
            R"({"from": "Idle", "to": "Run", "conditions": [{"param": "Level", "op": "above", "value": 1}]})"),
        layer(R"({"from": "Idle", "to": "Run"})"),
        layer(
            R"({"from": "Idle", "to": "Run", "duration": -0.1, "conditions": [{"param": "Run", "op": "true"}]})"),
    };
    // Row i belongs to texts[i]. The loop runs over the length of texts, so a new case needs its
    // row added to both tables at the same position; a missing row here would be read past the
    // end.
    const std::vector<std::vector<const char*>> mentions = {
        {"field 'layers': is missing"},
        {"field 'parameters[0].type'", "\"boolean\""},
        {"field 'parameters[1].name': duplicate parameter \"Run\""},
        {"field 'parameters[0].default': must be a whole number, not 1.5"},
        {"field 'layers[0].states[0].speed'", "-1"},
        {"field 'layers[0].default': unknown state \"B\""},
        {"field 'layers[0].transitions[0].to': unknown state \"Rnu\""},
        {"field 'layers[0].transitions[0].conditions[0].param': unknown parameter \"Walk\""},
        {"field 'layers[0].transitions[0].conditions[0].op': does not fit the bool parameter \"Run\""},
        {"field 'layers[0].transitions[0].conditions[0].value': must be a whole number, not 1.5"},
        {"field 'layers[0].transitions[0].conditions[0].op'", "\"above\""},
        {"field 'layers[0].transitions[0].conditions': a transition needs a condition or an exit time"},
        {"field 'layers[0].transitions[0].duration'", "-0.1"},
    };
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        std::vector<std::string> errors;
        auto c = ControllerLoader::parse(texts[i], "bad.controller.json", "bad", errors);
        // Some texts, such as those with an empty layer list, may hold more than one fault; the
        // check asks just for the fragments named in the row.
        expectMentioned(errors, BadFile{texts[i].c_str(), mentions[i]});
        for (const std::string& e : errors) EXPECT_EQ(e.rfind("bad.controller.json: ", 0), 0u) << e;
        // As with clips, one fault discards the whole controller, including parameters that were
        // read without trouble.
        EXPECT_TRUE(c->layers.empty() && c->parameters.empty()) << texts[i];
    }
}

TEST(AnimationLibrary, BadFileIsLoggedAndPlaysAsEmpty) {
    test::TempDir dir;
    // The subdirectory shows how names are made: the path below the loaded root without the
    // ".clip.json" ending, so this file becomes "props/lid".
    std::filesystem::create_directories(dir.path() / "props");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the directory is loaded. The key has a time but neither euler nor quat, which is the
    // fault.
    std::ofstream(dir.path() / "props/lid.clip.json")
        << R"({"length": 1, "bones": {"lid": {"rotation": [{"t": 0}]}}})";
    std::ofstream(dir.path() / "props/door.clip.json")
        << R"({"length": 1, "bones": {"door": {"rotation": [{"t": 0, "euler": [0, 90, 0]}]}}})";
    std::ofstream(dir.path() / "props/box.controller.json")
        << R"({"layers": [{"states": [{"name": "Open", "clip": "props/lid"}, {"name": "Door", "clip": "props/door"}]}]})";
    // Neither a clip nor a controller by its ending, so it must not count as a failure or be
    // logged as one.
    std::ofstream(dir.path() / "notes.txt") << "not animation data";

    Log log(LogLevel::Off);
    log.startCapture();
    AnimationLibrary lib;
    // The result is the number of files that failed: just the lid clip, while the door clip and
    // the controller load.
    EXPECT_EQ(lib.loadDirectory(dir.path(), &log), 1);
    EXPECT_EQ(
        test::linesContaining(log, "lid.clip.json: field 'bones.lid.rotation[0]': needs exactly one of"), 1u);
    // The faulty clip is registered under its name with no tracks, so controllers that mention it
    // still resolve it. That is why the count below is 2.
    ASSERT_TRUE(lib.clip("props/lid"));
    EXPECT_TRUE(lib.clip("props/lid")->tracks.empty());
    ASSERT_TRUE(lib.clip("props/door"));
    EXPECT_EQ(lib.clipCount(), 2u);

    Animator a(lib.controller("props/box"), lib, &log);
    a.update(0.5f);
    EXPECT_EQ(a.currentState(), "Open");
    // The bone list covers the clips of all states, so "door" has an index while "Open" plays. The
    // playing clip has no tracks, so the bone is present but not animated.
    EXPECT_FALSE(a.pose()[static_cast<std::size_t>(a.boneIndex("door"))].animated);
}

TEST(AnimationLibrary, ShippedContentLoadsCleanly) {
    Log log(LogLevel::Off);
    log.startCapture();
    AnimationLibrary lib;
    EXPECT_EQ(lib.loadDirectory(std::filesystem::path(GEARBRAWL_CONTENT_DIR) / "animation", &log), 0);
    // Reports each captured line as its own failure, so a bad content file is named in the test
    // output and a message that does not count as a failure is still noticed.
    for (const LogLine& l : log.captured()) ADD_FAILURE() << l.text;
    const char* bones[] = {"pelvis",    "torso",     "head",  "upperArmL", "upperArmR",
                           "lowerArmL", "lowerArmR", "handL", "handR",     "thighL",
                           "thighR",    "shinL",     "shinR", "footL",     "footR"};
    for (const char* clip : {"humanoid/idle", "humanoid/walk"}) {
        ASSERT_TRUE(lib.clip(clip)) << clip;
        // A negative index means the clip has no track for the bone. Both looping body clips must
        // therefore key the full list, while the punch below is required only to exist.
        for (const char* b : bones) EXPECT_GE(lib.clip(clip)->trackIndex(b), 0) << clip << " " << b;
    }
    ASSERT_TRUE(lib.clip("humanoid/punch"));

    // The demo controller punches on its bool and returns to idle when the punch is over.
    Animator a(lib.controller("humanoid/fighter"), lib, &log);
    // The same number as the list above: a misspelt bone in any clip the controller plays would
    // add a sixteenth entry.
    EXPECT_EQ(a.bones().size(), 15u);
    int impacts = 0;
    a.setEventCallback([&](std::string_view op, const EventArg&) { impacts += op == "PunchImpact"; });
    a.setBool("Punch", true);
    a.update(0.01f);
    EXPECT_EQ(a.currentState(), "Punch");
    // Cleared as soon as the punch has begun, so the input that started it is gone by the time the
    // state is Idle again.
    a.setBool("Punch", false);
    // Another 0.6 s in small steps, enough for the punch to finish and return. The impact has to
    // be counted exactly once along the way.
    for (int i = 0; i < 60; ++i) a.update(0.01f);
    EXPECT_EQ(impacts, 1);
    EXPECT_EQ(a.currentState(), "Idle");
}

}  // namespace
}  // namespace gb
