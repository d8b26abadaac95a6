/*
 * Checks how SDL events turn into the engine's input state. Small builders make single SDL events,
 * feed passes them through SdlInput::handle into an Input, and the tests read the result from that
 * Input, with beginFrame as the border between frames. SdlInput has to remember which device holds
 * what, since several keys and pads can hold the same button; many tests press from two sources
 * and release one. The last test leaves events out and checks the dead zone arithmetic directly.
 */
#include "engine/input/SdlInput.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

namespace gb {
namespace {

// A repeat other than 0 marks the event as the system's auto-repeat of a key already down, which
// must not count as a press.
SDL_Event keyEvent(SDL_Scancode code, bool down, int repeat = 0) {
    SDL_Event e;
    // SDL_Event is a union, so the whole of it is zeroed first; fields a builder doesn't set then
    // read as 0 instead of stack leftovers. The other builders do the same.
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = static_cast<Uint8>(repeat);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// x and y are in window points, not pixels. SDL puts SDL_TOUCH_MOUSEID in which when it made the
// mouse event up from a finger; the default 0 stands for a real mouse here.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event mouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// x and y run from 0 to 1 across the window, unlike the mouse's points. SDL_MOUSE_TOUCHID as the
// device marks a finger that SDL made up from a mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Carries one axis only, with a value from -32768 to 32767, so a stick's position has to be put
// together from two events.
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// For a removal SDL fills which with the pad's instance id, the same number its button and axis
// events carry, so the holds of that pad can be found.
SDL_Event padRemoved(SDL_JoystickID pad) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // Pixels are twice the points on both axes, so a mouse position passed on without conversion
    // shows up as half the expected value.
    SdlInputTest() : sdl(SdlInput::Settings{0.2f, false}) {
        // A high-DPI window: 640×360 points on a 1280×720 drawable.
        sdl.setWindowMetrics({640, 360}, {1280, 720});
    }
    // Drops handle's result, which says whether the event was an input event; a test that needs it
    // calls handle itself.
    void feed(const SDL_Event& e) { sdl.handle(e, input); }
    // Null when no touch has this id. Ask again after each event or new frame, since the list
    // behind the pointer changes.
    const Touch* touch(std::int64_t id) const {
        for (const auto& t : input.touches())
            if (t.id == id) return &t;
        return nullptr;
    }

    SdlInput sdl;
    Input input;
};

TEST_F(SdlInputTest, ScancodesMapToTheGameKeys) {
    const struct {
        SDL_Scancode code;
        Key key;
    } table[] = {{SDL_SCANCODE_W, Key::W},
                 {SDL_SCANCODE_A, Key::A},
                 {SDL_SCANCODE_S, Key::S},
                 {SDL_SCANCODE_D, Key::D},
                 {SDL_SCANCODE_SPACE, Key::Space},
                 {SDL_SCANCODE_RETURN, Key::Enter},
                 {SDL_SCANCODE_KP_ENTER, Key::Enter},
                 {SDL_SCANCODE_F11, Key::F11},
                 {SDL_SCANCODE_RSHIFT, Key::Shift},
                 {SDL_SCANCODE_UP, Key::Up},
                 {SDL_SCANCODE_1, Key::Num1},
                 {SDL_SCANCODE_TAB, Key::Tab}};
    for (const auto& row : table) {
        feed(keyEvent(row.code, true));
        EXPECT_TRUE(input.getKeyDown(row.key)) << SDL_GetScancodeName(row.code);
        feed(keyEvent(row.code, false));
        EXPECT_FALSE(input.getKey(row.key)) << SDL_GetScancodeName(row.code);
        // Clears the press edge between rows. Return and keypad Enter both give Key::Enter, and
        // without this the second would pass on the first one's press.
        input.beginFrame();
    }
    // A key the game doesn't use gives an empty optional, so callers must check before they
    // dereference it.
    EXPECT_FALSE(SdlInput::keyFor(SDL_SCANCODE_Z).has_value());
}

TEST_F(SdlInputTest, FocusLossReleasesHeldKeysAndRepeatsDoNotPressThemAgain) {
    feed(keyEvent(SDL_SCANCODE_W, true));
    feed(keyEvent(SDL_SCANCODE_D, true));
    input.beginFrame();
    // Both presses are a frame old by now, so the release edge of W checked below comes from the
    // focus loss alone.
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(input.getKey(Key::W));
    EXPECT_TRUE(input.getKeyUp(Key::W));
    EXPECT_FALSE(input.getKey(Key::D));
    input.beginFrame();
    // Back in focus with W still physically down: SDL sends repeats, which are not a new press.
    feed(keyEvent(SDL_SCANCODE_W, true, 1));
    EXPECT_FALSE(input.getKey(Key::W));
    EXPECT_FALSE(input.getKeyDown(Key::W));
    // A real new press after that counts.
    feed(keyEvent(SDL_SCANCODE_W, false));
    feed(keyEvent(SDL_SCANCODE_W, true));
    EXPECT_TRUE(input.getKeyDown(Key::W));
}

TEST_F(SdlInputTest, MouseBecomesTheMouseTouchInDrawablePixels) {
    feed(mouseMotion(100, 50));
    EXPECT_EQ(input.mousePosition(), glm::vec2(200, 100));
    EXPECT_EQ(touch(kMouseTouchId), nullptr) << "hovering is not touching";

    // The click brings its own position: 110 and 60 points become 220 and 120 pixels, and the
    // earlier hover position plays no part.
    feed(mouseButton(SDL_BUTTON_LEFT, true, 110, 60));
    ASSERT_NE(touch(kMouseTouchId), nullptr);
    EXPECT_EQ(touch(kMouseTouchId)->phase, Touch::Phase::Began);
    EXPECT_EQ(touch(kMouseTouchId)->position, glm::vec2(220, 120));
    EXPECT_TRUE(input.getMouseButtonDown(MouseButton::Left));

    input.beginFrame();
    feed(mouseMotion(120, 60));
    ASSERT_NE(touch(kMouseTouchId), nullptr);
    EXPECT_EQ(touch(kMouseTouchId)->phase, Touch::Phase::Moved);
    // The delta is in pixels as well: from 110 to 120 points is 10 points, so 20 pixels.
    EXPECT_EQ(touch(kMouseTouchId)->delta, glm::vec2(20, 0));

    input.beginFrame();
    feed(mouseButton(SDL_BUTTON_LEFT, false, 120, 60));
    EXPECT_EQ(touch(kMouseTouchId)->phase, Touch::Phase::Ended);
    input.beginFrame();
    EXPECT_EQ(touch(kMouseTouchId), nullptr);
}

TEST_F(SdlInputTest, RightButtonIsNoTouch) {
    feed(mouseButton(SDL_BUTTON_RIGHT, true, 10, 10));
    EXPECT_TRUE(input.getMouseButton(MouseButton::Right));
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputTest, FingersUseNormalisedPositionsTimesTheDrawable) {
    feed(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    ASSERT_NE(touch(7), nullptr);
    // 0.25 × 1280 = 320 and 0.5 × 720 = 360. Fingers scale by the drawable, not by the 640×360
    // points.
    EXPECT_EQ(touch(7)->position, glm::vec2(320, 360));
    feed(finger(SDL_FINGERDOWN, 9, 0.75f, 0.25f));
    input.beginFrame();
    feed(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    // Finger 7 went from 320 to 0.5 × 1280 = 640. Finger 9 sent nothing since the new frame and
    // turns stationary, which shows that each finger keeps its own phase.
    EXPECT_EQ(touch(7)->delta, glm::vec2(320, 0));
    EXPECT_EQ(touch(9)->phase, Touch::Phase::Stationary);
    feed(finger(SDL_FINGERUP, 9, 0.75f, 0.25f));
    EXPECT_EQ(touch(9)->phase, Touch::Phase::Ended);
    EXPECT_EQ(touch(7)->phase, Touch::Phase::Moved);
}

TEST_F(SdlInputTest, SdlsOwnCopiesBetweenMouseAndTouchAreDropped) {
    // One tap on a phone arrives as a finger and as a made-up mouse click; it must be one pointer.
    feed(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    feed(mouseButton(SDL_BUTTON_LEFT, true, 320, 180, SDL_TOUCH_MOUSEID));
    feed(mouseMotion(330, 180, SDL_TOUCH_MOUSEID));
    // And a mouse click on a computer arrives as a click and as a made-up finger.
    feed(finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    // Only the real finger is left. Letting a copy through would give two pointers for one tap, or
    // a held left button beside the touch.
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].id, 3);
    EXPECT_FALSE(input.getMouseButton(MouseButton::Left));
}

TEST_F(SdlInputTest, WheelStepsFollowTheFlippedFlag) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    // Differs from y on purpose: 1.5 in the result shows that the precise value is read, not the
    // whole step.
    e.wheel.preciseY = 1.5f;
    feed(e);
    EXPECT_FLOAT_EQ(input.mouseWheelDelta(), 1.5f);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    feed(e);
    // Both events fall in one frame and add up: 1.5 from the first and -1.5 from the flipped one.
    EXPECT_FLOAT_EQ(input.mouseWheelDelta(), 0.0f);
}

TEST_F(SdlInputTest, LeftStickIsUpPositiveWithADeadZone) {
    // SDL counts down as positive on this axis, so the sign is turned. Both ends must reach
    // exactly 1, though the range is lopsided: -32768 here and 32767 below.
    feed(padAxis(4, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed fully away from the player
    EXPECT_EQ(input.padStick(), glm::vec2(0, 1));
    // Each axis keeps its last value until a new event comes, so Y is centred before X is tested
    // alone.
    feed(padAxis(4, SDL_CONTROLLER_AXIS_LEFTY, 0));
    feed(padAxis(4, SDL_CONTROLLER_AXIS_LEFTX, 6000));  // about 0.18 of travel: a resting stick's drift
    EXPECT_EQ(input.padStick(), glm::vec2(0, 0));
    feed(padAxis(4, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    EXPECT_EQ(input.padStick(), glm::vec2(1, 0));
}

TEST_F(SdlInputTest, PadButtonsMergeAcrossPadsAndARemovedPadLetsGo) {
    feed(padButton(1, SDL_CONTROLLER_BUTTON_A, true));
    feed(padButton(2, SDL_CONTROLLER_BUTTON_A, true));
    feed(padAxis(2, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    EXPECT_TRUE(input.getPadDown(PadButton::A));
    feed(padButton(1, SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_TRUE(input.getPad(PadButton::A)) << "pad 2 still holds A";
    input.beginFrame();
    // No button or axis event follows when a pad is pulled out. Its A and its stick must be let go
    // here, or they would stay held for good.
    feed(padRemoved(2));
    EXPECT_FALSE(input.getPad(PadButton::A));
    EXPECT_TRUE(input.getPadUp(PadButton::A));
    EXPECT_EQ(input.padStick(), glm::vec2(0, 0));
}

// 15000 of 32767 is about 0.46 of the travel and 20000 about 0.61, so the point where the trigger
// starts to hold must lie between them.
TEST_F(SdlInputTest, TriggersHoldPastHalfTravel) {
    feed(padAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 15000));
    EXPECT_FALSE(input.getPad(PadButton::RightTrigger));
    feed(padAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000));
    EXPECT_TRUE(input.getPad(PadButton::RightTrigger));
}

// Escape has several sources: pad B, pad Back, the keyboard's Escape and the phone's back key. It
// stays down while one of them holds it, and its release edge comes with the last one to let go.
TEST_F(SdlInputTest, BackButtonsAllHoldEscape) {
    feed(padButton(1, SDL_CONTROLLER_BUTTON_B, true));
    EXPECT_TRUE(input.getKeyDown(Key::Escape));
    feed(keyEvent(SDL_SCANCODE_ESCAPE, true));
    feed(padButton(1, SDL_CONTROLLER_BUTTON_B, false));
    EXPECT_TRUE(input.getKey(Key::Escape)) << "the keyboard still holds it";
    feed(keyEvent(SDL_SCANCODE_ESCAPE, false));
    EXPECT_TRUE(input.getKeyUp(Key::Escape));

    input.beginFrame();
    feed(keyEvent(SDL_SCANCODE_AC_BACK, true));
    EXPECT_TRUE(input.getKeyDown(Key::Escape));
    feed(keyEvent(SDL_SCANCODE_AC_BACK, false));
    // Pad Back sets two things, its own button and Escape, so the focus loss has to clear both.
    feed(padButton(1, SDL_CONTROLLER_BUTTON_BACK, true));
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(input.getKey(Key::Escape));
    EXPECT_FALSE(input.getPad(PadButton::Back));
}

TEST_F(SdlInputTest, FocusLossEndsTouchesAndCentresTheStick) {
    feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    feed(padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(touch(5)->phase, Touch::Phase::Ended);
    // The flag is what tells this end from a lifted finger, as both have the phase Ended; code
    // that acts on a tap can use it to ignore the touch.
    EXPECT_TRUE(touch(5)->cancelled) << "abandoned, not lifted";
    EXPECT_EQ(input.padStick(), glm::vec2(0, 0));
    EXPECT_FALSE(sdl.handle(windowEvent(SDL_WINDOWEVENT_MOVED), input)) << "not an input event";
}

TEST_F(SdlInputTest, AReleaseAllDoneElsewhereLeavesNoStaleHold) {
    // The app may handle focus loss itself and call releaseAll without passing the event on.
    feed(keyEvent(SDL_SCANCODE_ESCAPE, true));
    feed(padButton(1, SDL_CONTROLLER_BUTTON_A, true));
    // Goes past sdl, which is not told of the reset. Holds it recorded for the keyboard and pad 1
    // must not count afterwards.
    input.releaseAll();
    input.beginFrame();
    // Pad B's release ends Escape only if no other source is still counted. A keyboard hold left
    // over from before the reset would keep it down.
    feed(padButton(1, SDL_CONTROLLER_BUTTON_B, true));
    feed(padButton(1, SDL_CONTROLLER_BUTTON_B, false));
    EXPECT_FALSE(input.getKey(Key::Escape)) << "the keyboard's escape was let go by the reset";
    feed(padButton(2, SDL_CONTROLLER_BUTTON_A, true));
    feed(padButton(2, SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_FALSE(input.getPad(PadButton::A)) << "pad 1's A was let go by the reset";
}

// A key struck faster than a frame: down and up both arrive before the frame reads the input.
struct TapWithinAFrame {
    const char* name;
    std::vector<SDL_Event> events;
    // True when the tap also counts as going back; it picks which group of checks the test makes.
    bool back;
};
// GoogleTest finds this through the type's namespace when it prints a parameter; without it a
// failure would show raw bytes.
void PrintTo(const TapWithinAFrame& t, std::ostream* os) {
    *os << t.name;
}

class SdlTapTest : public SdlInputTest, public ::testing::WithParamInterface<TapWithinAFrame> {};

TEST_P(SdlTapTest, APressAndReleaseInsideOneFrameIsStillOnePress) {
    for (const SDL_Event& e : GetParam().events) feed(e);
    if (GetParam().back) {
        EXPECT_TRUE(input.backPressed()) << "the tap's press is kept";
        EXPECT_FALSE(input.backHeld()) << "and so is its release";
        EXPECT_TRUE(input.getKeyUp(Key::Escape));
    } else {
        // The first event tells a pad tap from a keyboard tap, so each list must begin with its
        // down event.
        const bool pad = GetParam().events.front().type == SDL_CONTROLLERBUTTONDOWN;
        // Count fills in for the kind of input not in play and is never looked up, as the checks
        // below choose by the same flag. The dereference needs a scancode that keyFor knows, and
        // the button below needs one that padButtonFor knows.
        const Key key = pad ? Key::Count : *SdlInput::keyFor(GetParam().events.front().key.keysym.scancode);
        const PadButton button =
            pad ? *SdlInput::padButtonFor(GetParam().events.front().cbutton.button) : PadButton::Count;
        EXPECT_TRUE(pad ? input.getPadDown(button) : input.getKeyDown(key));
        EXPECT_TRUE(pad ? input.getPadUp(button) : input.getKeyUp(key));
        EXPECT_FALSE(pad ? input.getPad(button) : input.getKey(key));
    }
    // Nothing is fed after this, so a press still seen in the new frame would make one tap act
    // twice.
    input.beginFrame();
    EXPECT_FALSE(input.backPressed()) << "one tap is one press, in one frame";
    EXPECT_FALSE(input.getKeyDown(Key::Space) || input.getPadDown(PadButton::X));
}

// A row with back false needs a mapped key or button, since the test dereferences the mapping. A
// row with back true has to reach Escape, whose release edge is checked.
INSTANTIATE_TEST_SUITE_P(
    Taps, SdlTapTest,
    ::testing::Values(
        TapWithinAFrame{
            "Escape", {keyEvent(SDL_SCANCODE_ESCAPE, true), keyEvent(SDL_SCANCODE_ESCAPE, false)}, true},
        TapWithinAFrame{"phone back",
                        {keyEvent(SDL_SCANCODE_AC_BACK, true), keyEvent(SDL_SCANCODE_AC_BACK, false)},
                        true},
        TapWithinAFrame{
            "pad B",
            {padButton(1, SDL_CONTROLLER_BUTTON_B, true), padButton(1, SDL_CONTROLLER_BUTTON_B, false)},
            true},
        TapWithinAFrame{
            "pad Back",
            {padButton(1, SDL_CONTROLLER_BUTTON_BACK, true), padButton(1, SDL_CONTROLLER_BUTTON_BACK, false)},
            true},
        TapWithinAFrame{
            "Space", {keyEvent(SDL_SCANCODE_SPACE, true), keyEvent(SDL_SCANCODE_SPACE, false)}, false},
        TapWithinAFrame{"F", {keyEvent(SDL_SCANCODE_F, true), keyEvent(SDL_SCANCODE_F, false)}, false},
        TapWithinAFrame{"right Shift",
                        {keyEvent(SDL_SCANCODE_RSHIFT, true), keyEvent(SDL_SCANCODE_RSHIFT, false)},
                        false},
        TapWithinAFrame{
            "pad X",
            {padButton(1, SDL_CONTROLLER_BUTTON_X, true), padButton(1, SDL_CONTROLLER_BUTTON_X, false)},
            false},
        TapWithinAFrame{"pad left shoulder",
                        {padButton(1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true),
                         padButton(1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false)},
                        false}),
    test::PrintedName());

// Length up to the dead zone gives zero, and the rest is stretched to reach 1: 0.6 gives (0.6 -
// 0.2) / (1 - 0.2) = 0.5, so there is no jump at the edge. Length is capped at 1, which turns (1,
// 1) into 0.7071 on each axis.
TEST(GamepadsTest, DeadZoneRescalesAndKeepsTheDirection) {
    const struct {
        glm::vec2 raw, expected;
    } table[] = {
        {{0.1f, 0.0f}, {0.0f, 0.0f}},
        {{0.2f, 0.0f}, {0.0f, 0.0f}},
        {{0.6f, 0.0f}, {0.5f, 0.0f}},
        {{1.0f, 0.0f}, {1.0f, 0.0f}},
        {{0.0f, -0.6f}, {0.0f, -0.5f}},
        {{0.6f, 0.8f}, {0.6f, 0.8f}},
        {{1.0f, 1.0f}, {0.70710677f, 0.70710677f}},
    };
    for (const auto& row : table) {
        // The whole vector is scaled, not each axis. (0.6, 0.8) has length 1 and stays as it is,
        // while treating the axes apart would give (0.5, 0.75) and bend the direction.
        const glm::vec2 v = Gamepads::applyDeadZone(row.raw, 0.2f);
        EXPECT_NEAR(v.x, row.expected.x, 1e-5f) << row.raw.x << "," << row.raw.y;
        EXPECT_NEAR(v.y, row.expected.y, 1e-5f) << row.raw.x << "," << row.raw.y;
    }
}

}  // namespace
}  // namespace gb
