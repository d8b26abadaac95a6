/*
 * Checks which touches become camera drags and in what units their deltas arrive. A finger belongs
 * to whatever it first lands on: the drag area reports start, deltas and end to a handler
 * component on its own object, while the button and joystick above it keep their fingers even when
 * these slide away. Most touches are sent in raw pixels with y down, so the tests cover the
 * conversion to interface units with y up.
 */
#include "engine/ui/Build.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiFixture.h"

#include <glm/geometric.hpp>

namespace gb::ui::test {
namespace {

/// A game component on the drag area's object, the way the fight camera receives its drags.
class OrbitRecorder : public ComponentOf<OrbitRecorder>, public DragHandler {
public:
    void onDrag(const DragEvent& e) override { deltas.push_back(e.delta); }
    void onDragStart(const DragEvent&) override { ++begun; }
    void onDragEnd(const DragEvent&) override { ++ended; }
    // One entry for each drag report, holding the movement since the last one and not the total.
    std::vector<glm::vec2> deltas;
    int begun = 0, ended = 0;
};

/// The fight screen's layout: the drag area over the whole screen, the joystick bottom left and an attack
/// button bottom right over it.
class DragAreaTest : public UiFixture {
protected:
    void SetUp() override {
        load([this](Scene& s) {
            Screen& screen = Build::screen(s);
            // Built first so that the joystick and button lie over it and take their touches
            // before it.
            area = &Build::dragArea(screen.gameObject(), "CameraRotation");
            orbit = &area->gameObject().addComponent<OrbitRecorder>();
            stick = &Build::joystick(screen.gameObject(), "Joystick",
                                     Place::at(anchor::kBottomLeft, {80, 80}, {300, 300}));
            attack = &Build::button(screen.gameObject(), "Attack",
                                    Place::at(anchor::kBottomRight, {-80, 80}, {260, 260}), "");
        });
    }
    /// Pixels → a finger at a pixel position (the window size varies in these tests).
    void downPx(std::int64_t id, glm::vec2 p) { input.touchEvent(id, p, true, false); }
    // The two flags mark the finger going down and lifting; with both false the event is a plain
    // move.
    void movePx(std::int64_t id, glm::vec2 p) { input.touchEvent(id, p, false, false); }
    void upPx(std::int64_t id, glm::vec2 p) { input.touchEvent(id, p, false, true); }

    DragArea* area = nullptr;
    OrbitRecorder* orbit = nullptr;
    Joystick* stick = nullptr;
    Button* attack = nullptr;
};

TEST_F(DragAreaTest, DeltasAreInInterfaceUnitsWithYUpAtEveryWindowSize) {
    // The interface is 1080 units high, so a 720-pixel window has 1.5 units to a pixel: 120 px
    // right becomes 180, and 60 px up becomes 90. At 360 pixels the factor is 3.
    const struct {
        glm::vec2 window;
        glm::vec2 expected;  // the same 120 px right, 60 px up
    } table[] = {{{1280, 720}, {180, 90}}, {{1920, 1080}, {120, 60}}, {{640, 360}, {360, 180}}};
    for (const auto& row : table) {
        viewport = row.window;
        orbit->deltas.clear();
        const glm::vec2 start = row.window * 0.5f;
        downPx(1, start);
        step();
        // Pixel y grows downwards, so -40 moves the finger up and must give a positive delta.
        movePx(1, start + glm::vec2(80, -40));
        step();
        movePx(1, start + glm::vec2(120, -60));
        // Lifts where the last move ended and in the same frame, so it adds no third delta.
        upPx(1, start + glm::vec2(120, -60));
        step();
        ASSERT_EQ(orbit->deltas.size(), 2u) << row.window.x;
        const glm::vec2 sum = orbit->deltas[0] + orbit->deltas[1];
        EXPECT_NEAR(sum.x, row.expected.x, 1e-3f) << row.window.x;
        EXPECT_NEAR(sum.y, row.expected.y, 1e-3f) << row.window.x;
        // The first move covers 80 of the 120 pixels, so two thirds of the total: 120 of 180 units
        // in the first row.
        EXPECT_NEAR(orbit->deltas[0].x, row.expected.x * 2.0f / 3.0f, 1e-3f) << "each step since the last";
    }
    // Unlike the deltas, the counters are not cleared between rows, so three windows give three
    // starts and three ends.
    EXPECT_EQ(orbit->begun, 3);
    EXPECT_EQ(orbit->ended, 3);
}

TEST_F(DragAreaTest, DragsThatStartOnTheButtonOrTheJoystickNeverReachTheArea) {
    // Centres of the two controls: the offset of 80 from the corner plus half the size, 130 for
    // the button and 150 for the joystick.
    const glm::vec2 onAttack = px({1920 - 80 - 130, 80 + 130});
    const glm::vec2 onStick = px({80 + 150, 80 + 150});
    downPx(1, onAttack);
    downPx(2, onStick);
    step();
    // Carries both fingers off their controls onto free screen, where a search by current position
    // would find the drag area.
    movePx(1, onAttack + glm::vec2(-400, -200));
    movePx(2, onStick + glm::vec2(300, -300));
    step();
    EXPECT_TRUE(orbit->deltas.empty());
    EXPECT_EQ(orbit->begun, 0);
    EXPECT_TRUE(attack->held());
    EXPECT_TRUE(stick->held());
    // Meanwhile a third finger on the free screen turns the camera.
    downPx(3, {640, 200});
    step();
    movePx(3, {650, 200});
    step();
    ASSERT_EQ(orbit->deltas.size(), 1u);
    // 10 pixels at 1.5 units each.
    EXPECT_NEAR(orbit->deltas[0].x, 15.0f, 1e-3f);
}

TEST_F(DragAreaTest, ASecondFingerOnAHeldJoystickIsSwallowed) {
    const glm::vec2 onStick = px({80 + 150, 80 + 150});
    downPx(1, onStick);
    step();
    // The joystick already has its finger, so this one must neither take over the steering nor
    // fall through to the area below.
    downPx(2, onStick + glm::vec2(10, 0));
    step();
    movePx(2, onStick + glm::vec2(200, 0));
    step();
    EXPECT_TRUE(orbit->deltas.empty());
    EXPECT_LT(glm::length(stick->value()), 1e-3f) << "the first finger still steers, and it has not moved";
}

}  // namespace
}  // namespace gb::ui::test
