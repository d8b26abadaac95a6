/*
 * Checks how anchors, pivots, sizes, tween values and opacity turn into pixel rectangles and draw
 * commands. A test builds its tree in the callback given to load, which also runs one frame, and
 * then reads the result from an element (pixelRect, screenBounds) or from the commands that draw
 * records. The window comes from the fixture's viewport, so a test that changes it has to call
 * step before it reads a rectangle. Left alone, the window is 1280×720, where one interface unit
 * is 2/3 of a pixel.
 */
#include "engine/ui/Build.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiFixture.h"

namespace gb::ui::test {
namespace {

// Allows a thousandth of a pixel for float rounding. The text in what goes into each failure,
// because the same four checks run for many cases in a loop.
void expectRect(const UiRect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

struct PlacementCase {
    const char* name;
    // Input has y pointing up: anchors are shares of the parent from its bottom-left corner,
    // position moves the pivot away from the anchors, and size is added to the span between them.
    // The expected rectangle has y pointing down. For the top-right case the pivot lands at (1880,
    // 1040), so the left edge is 1880 - 200 = 1680 and the top is 1080 - 1040 = 40.
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    // Pixels at 1920×1080 (origin top left); 1280×720 must be exactly two thirds of it.
    float x, y, w, h;
};

// With anchors apart, a negative size is a margin. In the uneven case the width is 1920 - 300 =
// 1620 and the height 1080 - 60 = 1020; the bottom-left pivot stands at (100, 20), which leaves
// 1080 - 20 - 1020 = 40 above.
const PlacementCase kPlacements[] = {
    {"stretched with 40 margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}, 40, 40, 1840, 1000},
    {"stretched, uneven margins", {0, 0}, {1, 1}, {0, 0}, {100, 20}, {-300, -60}, 100, 40, 1620, 1020},
    {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100}, 1680, 40, 200, 100},
    {"bottom-left corner, pivot bottom-left",
     {0, 0},
     {0, 0},
     {0, 0},
     {60, 60},
     {300, 300},
     60,
     720,
     300,
     300},
    {"centre, pivot top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {400, 200}, 960, 540, 400, 200},
    {"centre, pivot centre, moved",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, -50},
     {400, 200},
     860,
     490,
     400,
     200},
    {"band along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-100, 120}, 50, 20, 1820, 120},
    {"column on the right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 960, 0, 960, 1080},
};

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheSameShareOfA720pAnd1080pWindow) {
    std::vector<GameObject*> objects;
    load([&](Scene& s) {
        Screen& screen = Build::screen(s);
        for (const auto& c : kPlacements) {
            Element& e = Build::group(screen.gameObject(), c.name);
            e.anchorMin = c.anchorMin;
            e.anchorMax = c.anchorMax;
            e.pivot = c.pivot;
            e.position = c.position;
            e.size = c.size;
            // Filled in table order, so index i below means the same case in objects and in
            // kPlacements.
            objects.push_back(&e.gameObject());
        }
    });
    for (const glm::vec2 window : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        // step hands the new viewport to the interface system; without it the rectangles would
        // still belong to the previous window.
        viewport = window;
        step();
        // 1 for the wide window and 2/3 for the small one: a left edge of 1680 has to land on
        // 1120.
        const float k = window.x / 1920.0f;
        for (std::size_t i = 0; i < std::size(kPlacements); ++i) {
            const auto& c = kPlacements[i];
            const UiRect r = objects[i]->getComponent<Element>()->pixelRect();
            expectRect(r, c.x * k, c.y * k, c.w * k, c.h * k,
                       std::string(c.name) + " at " + std::to_string(int(window.x)));
        }
    }
}

TEST_F(LayoutTest, WindowsOfOtherShapesKeepTheReferenceAreaWholeAndCornersInTheirCorners) {
    GameObject* corner = nullptr;
    GameObject* centre = nullptr;
    load([&](Scene& s) {
        Screen& screen = Build::screen(s);
        corner =
            &Build::group(screen.gameObject(), "corner", Place::at(anchor::kTopRight, {-40, -40}, {200, 100}))
                 .gameObject();
        centre =
            &Build::group(screen.gameObject(), "centre", Place::at(anchor::kCentre, {0, 0}, {1920, 1080}))
                 .gameObject();
    });
    // The scale is the smaller of width / 1920 and height / 1080, and the screen's size is the
    // window divided by it. For 1024×768 the ratios are 0.533 and 0.711, so the width decides and
    // the height becomes 768 / 0.533 = 1440 units. For 2560×1080 the height decides with 1.0, and
    // the width stays 2560 units.
    const struct {
        glm::vec2 window;
        float scale;
        glm::vec2 units;
    } windows[] = {
        {{1024, 768}, 1024.0f / 1920.0f, {1920, 1440}},  // 4:3: taller in units
        {{2560, 1080}, 1.0f, {2560, 1080}},              // 21:9: wider in units
        {{1280, 720}, 2.0f / 3.0f, {1920, 1080}},
    };
    for (const auto& w : windows) {
        viewport = w.window;
        step();
        // The screen was built without a name, so this lookup relies on "Interface" being the
        // default one.
        Screen* screen = scene().find("Interface")->getComponent<Screen>();
        EXPECT_NEAR(screen->scale(), w.scale, 1e-6f);
        EXPECT_NEAR(screen->size().x, w.units.x, 1e-2f);
        EXPECT_NEAR(screen->size().y, w.units.y, 1e-2f);
        const UiRect r = corner->getComponent<Element>()->pixelRect();
        // The margin shrinks with the scale but is measured from the real window edge: at 1024×768
        // it is 40 × 0.533 = 21.3 pixels.
        EXPECT_NEAR(r.right(), w.window.x - 40 * w.scale, 1e-3f);
        EXPECT_NEAR(r.y, 40 * w.scale, 1e-3f);
        // A layout made for 1920×1080 is never cut off: the reference area always fits in the window.
        const UiRect all = centre->getComponent<Element>()->pixelRect();
        EXPECT_GE(all.x, -1e-3f);
        EXPECT_GE(all.y, -1e-3f);
        EXPECT_LE(all.right(), w.window.x + 1e-3f);
        EXPECT_LE(all.bottom(), w.window.y + 1e-3f);
        EXPECT_NEAR(all.width / all.height, 16.0f / 9.0f, 1e-4f) << "not stretched";
    }
}

TEST_F(LayoutTest, TweenScaleAndOffsetCarryChildrenAboutThePivot) {
    Element* panel = nullptr;
    Element* child = nullptr;
    load([&](Scene& s) {
        Screen& screen = Build::screen(s);
        // A 800×400 panel whose pivot is its bottom-left corner, at (100, 100).
        panel = &Build::group(screen.gameObject(), "panel",
                              Place::at(anchor::kBottomLeft, {100, 100}, {800, 400}));
        child = &Build::group(panel->gameObject(), "child", Place::at(anchor::kTopRight, {0, 0}, {100, 100}));
    });
    panel->scale = 0.5f;
    panel->offset = {10, 0};
    // Read without a step after the tween values were set, so the bounds must follow scale and
    // offset at once. They are in interface units with y up, which is why no 2/3 appears in the
    // expected numbers.
    const Bounds b = child->screenBounds();
    // Unscaled the child spans (800…900, 400…500); halved about (100, 100) and moved 10 right.
    EXPECT_NEAR(b.min.x, 100 + 700 * 0.5f + 10, 1e-3f);
    EXPECT_NEAR(b.min.y, 100 + 300 * 0.5f, 1e-3f);
    EXPECT_NEAR(b.size().x, 50, 1e-3f);
    EXPECT_NEAR(b.size().y, 50, 1e-3f);
}

TEST_F(LayoutTest, DrawOrderIsTreeOrderAndHiddenBranchesAreSkipped) {
    load([&](Scene& s) {
        Screen& screen = Build::screen(s);
        // Each image has its own colour, which serves as its name in the recorded commands; a
        // child is a slightly darker shade of its parent.
        auto& a = Build::image(screen.gameObject(), "a", Place::fill(), {1, 0, 0, 1});
        Build::image(a.gameObject(), "a child", Place::fill(), {0.9f, 0, 0, 1});
        auto& b = Build::image(screen.gameObject(), "b", Place::fill(), {0, 1, 0, 1});
        Build::image(b.gameObject(), "b child", Place::fill(), {0, 0.9f, 0, 1});
        auto& hidden = Build::image(screen.gameObject(), "hidden", Place::fill(), {0, 0, 1, 1});
        Build::image(hidden.gameObject(), "under hidden", Place::fill(), {0, 0, 0.9f, 1});
        // Only the parent is switched off. Its child stays active in itself and must still be
        // missing from the commands.
        hidden.gameObject().setActive(false);
        Build::image(screen.gameObject(), "c", Place::fill(), {1, 1, 0, 1});
    });
    const auto commands = draw();
    std::vector<glm::vec4> colours;
    for (const auto& c : commands) colours.push_back(c.colour);
    const std::vector<glm::vec4> expected{
        {1, 0, 0, 1}, {0.9f, 0, 0, 1}, {0, 1, 0, 1}, {0, 0.9f, 0, 1}, {1, 1, 0, 1}};
    EXPECT_EQ(colours, expected);
}

TEST_F(LayoutTest, OpacityMultipliesDownTheTreeIntoTheDrawnColour) {
    load([&](Scene& s) {
        Screen& screen = Build::screen(s);
        auto& panel = Build::image(screen.gameObject(), "panel", Place::fill(), {1, 1, 1, 0.8f});
        Build::element(panel.gameObject()).opacity = 0.5f;
        auto& icon = Build::icon(panel.gameObject(), "coin", Place::fill(), UiIcon::Coin, {1, 0.8f, 0.2f, 1});
        Build::element(icon.gameObject()).opacity = 0.5f;
    });
    const auto commands = draw();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_FLOAT_EQ(commands[0].colour.a, 0.4f);
    // The icon's own alpha 1 × its opacity 0.5 × the panel's opacity 0.5 gives 0.25. The 0.8 in
    // the panel's colour belongs to the panel's picture alone; if it were inherited too, the
    // result would be 0.2.
    EXPECT_FLOAT_EQ(commands[1].colour.a, 0.25f);
    EXPECT_EQ(commands[1].icon, UiIcon::Coin);
}

TEST_F(LayoutTest, SizesInInterfaceUnitsBecomePixelsWithTheScreen) {
    load([&](Scene& s) {
        Screen& screen = Build::screen(s);
        // The last argument, 30, is the corner radius in units. Like the border and the width it
        // ends up multiplied by 2/3 × 1/2 = 1/3, hence 10, 2 and 200 pixels.
        auto& panel = Build::image(screen.gameObject(), "panel", Place::at(anchor::kCentre, {}, {600, 300}),
                                   {1, 1, 1, 1}, 30.0f);
        panel.borderWidth = 6.0f;
        Build::element(panel.gameObject()).scale = 0.5f;
    });
    const auto commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    // 1280×720 is 2/3 of a pixel per unit, and the tween halves that again.
    EXPECT_NEAR(commands[0].box.radius, 10.0f, 1e-4f);
    EXPECT_NEAR(commands[0].box.borderWidth, 2.0f, 1e-4f);
    EXPECT_NEAR(commands[0].pixels.width, 200.0f, 1e-3f);
}

}  // namespace
}  // namespace gb::ui::test
