/*
 * Checks the joystick's reading, a vector in interface units from its centre, limited to a length
 * of 120. A finger on the base has priority, then the gamepad stick, then the keys. Each step()
 * refreshes the reading, and direction() turns it into a steering word, so the tables check both
 * the numbers and the move they lead to. The scene also has a drag area below the joystick, onto
 * which a finger can slide.
 */
#include "engine/ui/Build.h"
#include "engine/ui/Element.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiFixture.h"

namespace gb::ui::test {
namespace {

/// The fight's steering rule on the joystick reading (first match wins): diagonals need both axes past 70,
/// straight moves one axis past 80.
std::string direction(glm::vec2 v) {
    // Diagonals are tested before straight moves: (-84, 84) also passes y > 80 but must give
    // "left-front". The limits are strict, so exactly 70 or 80 does not count.
    if (v.x < -70 && v.y > 70) return "left-front";
    if (v.x > 70 && v.y > 70) return "right-front";
    if (v.y > 80) return "front";
    if (v.x < -70 && v.y < -70) return "left-back";
    if (v.x > 70 && v.y < -70) return "right-back";
    if (v.y < -80) return "back";
    if (v.x > 80) return "right";
    if (v.x < -80) return "left";
    return "none";
}

class JoystickTest : public UiFixture {
protected:
    void SetUp() override {
        load([this](Scene& s) {
            Screen& screen = Build::screen(s);
            Build::dragArea(screen.gameObject(), "Camera");
            stick = &Build::joystick(screen.gameObject(), "Joystick",
                                     Place::at(anchor::kBottomLeft, {80, 80}, {300, 300}));
        });
    }
    // `what` names the table row in a failure, as many rows share this check.
    void expectReading(glm::vec2 expected, const std::string& what) {
        EXPECT_NEAR(stick->value().x, expected.x, 0.01f) << what;
        EXPECT_NEAR(stick->value().y, expected.y, 0.01f) << what;
    }

    Joystick* stick = nullptr;
    // The base starts 80 from the corner and is 300 wide: 80 + 150 = 230.
    static constexpr glm::vec2 kCentre{230, 230};
};

TEST_F(JoystickTest, TravelIs120Units) {
    // The readings expected in the tables below rest on this number.
    EXPECT_EQ(Joystick::kDefaultTravel, 120.0f);
    EXPECT_EQ(stick->travel, 120.0f);
}

TEST_F(JoystickTest, FingerOffsetsCrossTheSteeringThresholdsWhereExpected) {
    const float d = 84.852814f;  // 120 / √2
    // The limit applies to the length, not to each axis: (300, 300) shrinks to (84.85, 84.85),
    // while (-75, 75), about 106 long, stays as it is. (69, 75) gives "none" because x misses 70
    // and y misses 80.
    const struct {
        glm::vec2 finger;  // offset from the centre, interface units
        glm::vec2 reading;
        const char* direction;
    } table[] = {
        {{-75, 75}, {-75, 75}, "left-front"}, {{0, 75}, {0, 75}, "none"},     {{0, 81}, {0, 81}, "front"},
        {{75, -75}, {75, -75}, "right-back"}, {{-79, 0}, {-79, 0}, "none"},   {{-81, 0}, {-81, 0}, "left"},
        {{71, 71}, {71, 71}, "right-front"},  {{69, 75}, {69, 75}, "none"},   {{0, 300}, {0, 120}, "front"},
        {{300, 300}, {d, d}, "right-front"},  {{-500, 0}, {-120, 0}, "left"},
    };
    // Offsets are in interface units, so both window sizes must give the same readings.
    for (const glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
        viewport = window;
        for (const auto& row : table) {
            const std::string what = std::to_string(int(window.x)) + ": finger at " +
                                     std::to_string(row.finger.x) + "," + std::to_string(row.finger.y);
            down(1, kCentre);
            step();
            expectReading({0, 0}, what + " (pressed at the centre)");
            move(1, kCentre + row.finger);
            step();
            expectReading(row.reading, what);
            EXPECT_EQ(direction(stick->value()), row.direction) << what;
            // Compared exactly, with no tolerance, because the handle has to sit at the very value
            // reported.
            EXPECT_EQ(stick->handle->position, stick->value()) << "the handle shows the reading";
            // Lifting the finger recentres the stick, so the next row starts from zero.
            up(1, kCentre + row.finger);
            step();
            expectReading({0, 0}, what + " (released)");
        }
    }
}

TEST_F(JoystickTest, TheFingerKeepsSteeringWhenItSlidesOffTheBase) {
    // The reading is measured from the base's centre and not from where the finger landed, so this
    // press reads 20 at once.
    down(1, kCentre + glm::vec2(20, 0));
    step();
    expectReading({20, 0}, "pressed off-centre");
    move(1, {1500, 900});  // far over the camera area
    step();
    // The finger is about 1436 units from the centre, so the length is cut to the full travel.
    EXPECT_NEAR(glm::length(stick->value()), 120.0f, 0.01f);
    EXPECT_TRUE(stick->held());
}

TEST_F(JoystickTest, KeysAndGamepadDriveItWhenNoFingerHoldsIt) {
    const float d = 84.852814f;
    // Opposite keys cancel, so W, A and D together leave plain "front". The pad is scaled by 120:
    // 0.6 gives 72, short of the 80 for a straight move, and 0.7 gives 84. Full deflection on both
    // axes is cut to length 120, like a finger's.
    const struct {
        std::vector<Key> keys;
        glm::vec2 pad;
        std::vector<PadButton> buttons;
        glm::vec2 reading;
        const char* direction;
    } table[] = {
        {{Key::W}, {0, 0}, {}, {0, 120}, "front"},
        {{Key::W, Key::D}, {0, 0}, {}, {d, d}, "right-front"},
        {{Key::S, Key::A}, {0, 0}, {}, {-d, -d}, "left-back"},
        {{Key::A}, {0, 0}, {}, {-120, 0}, "left"},
        {{Key::W, Key::S}, {0, 0}, {}, {0, 0}, "none"},
        {{Key::W, Key::A, Key::D}, {0, 0}, {}, {0, 120}, "front"},
        {{}, {0, 0.6f}, {}, {0, 72}, "none"},
        {{}, {0, 0.7f}, {}, {0, 84}, "front"},
        {{}, {-0.7f, 0.7f}, {}, {-84, 84}, "left-front"},
        {{}, {1, 1}, {}, {d, d}, "right-front"},
        {{Key::W}, {1, 0}, {}, {120, 0}, "right"},  // the stick wins over the keys
        {{}, {0, 0}, {PadButton::DPadDown}, {0, -120}, "back"},
    };
    for (const auto& row : table) {
        // Clears the previous row's keys and buttons, which would otherwise add to this one.
        input.releaseAll();
        input.beginFrame();
        for (Key k : row.keys) input.keyEvent(k, true);
        for (PadButton b : row.buttons) input.padButton(b, true);
        input.padStick(row.pad);
        step();
        expectReading(row.reading, row.direction);
        EXPECT_EQ(direction(stick->value()), row.direction);
        // Only a finger counts as holding the joystick; keys and pad move it without that.
        EXPECT_FALSE(stick->held());
    }
}

TEST_F(JoystickTest, AFingerWinsOverTheGamepad) {
    // Set once and left deflected, so the pad is ready to take over again as soon as the finger
    // lifts.
    input.padStick({1, 0});
    down(1, kCentre + glm::vec2(0, 100));
    step();
    expectReading({0, 100}, "finger");
    up(1, kCentre + glm::vec2(0, 100));
    step();
    expectReading({120, 0}, "back to the stick");
}

TEST_F(JoystickTest, HidingItCentresIt) {
    down(1, kCentre + glm::vec2(0, 100));
    step();
    stick->gameObject().setActive(false);
    // Read without a step in between: hiding must reset the value at once, or the fighter would
    // keep walking on a stale reading.
    expectReading({0, 0}, "hidden");
    EXPECT_FALSE(stick->held());
}

}  // namespace
}  // namespace gb::ui::test
