#include "engine/ui/Animator.h"
#include "engine/ui/Build.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/ParamNames.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

namespace gb::ui::test {
namespace {

using Calls = std::vector<std::string>;

/// The interface keeps its layout from frame to frame. A 1200×800 panel at the centre holds a 300×150
/// "Buy" button at its bottom left and a hidden "Sale" badge; a "Back" button lies at the top right,
/// outside the panel. Buy clicks "Clicked" on a recorder, Back "Released".
class KeptLayoutTest : public UiFixture {
public:
    using UiFixture::viewport;

    void SetUp() override {
        load([this](Scene& s) {
            recorder = &s.createObject("Game").addComponent<Recorder>();
            Screen& screen = Build::screen(s);
            back = &Build::button(screen.gameObject(), "Back",
                                  Place::at(anchor::kTopRight, {-40, -40}, {200, 100}), "Back");
            back->bind(*recorder, "Released");
            panel = &Build::panel(screen.gameObject(), "Panel", Place::at(anchor::kCentre, {}, {1200, 800}));
            buy = &Build::button(panel->gameObject(), "Buy",
                                 Place::at(anchor::kBottomLeft, {40, 40}, {300, 150}), "Buy");
            buy->bind(*recorder, "Clicked");
            badge = &Build::image(panel->gameObject(), "Sale",
                                  Place::at(anchor::kTopLeft, {40, -40}, {100, 100}), palette::kCoin);
            badge->gameObject().setActive(false);
        });
    }

    Element& placeOf(Component& c) { return *c.gameObject().getComponent<Element>(); }
    Text& buyLabel() { return *buy->gameObject().findChild("Label")->getComponent<Text>(); }
    /// The first box drawn in the pixels of `rect`, or none.
    static const RecordingPainter::Command* boxAt(const std::vector<RecordingPainter::Command>& drawn,
                                                  const UiRect& rect) {
        for (const auto& c : drawn)
            if (c.kind == RecordingPainter::Command::Kind::Box && std::abs(c.pixels.x - rect.x) < 1e-3f &&
                std::abs(c.pixels.y - rect.y) < 1e-3f && std::abs(c.pixels.width - rect.width) < 1e-3f &&
                std::abs(c.pixels.height - rect.height) < 1e-3f)
                return &c;
        return nullptr;
    }
    static glm::vec2 middle(const UiRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
    /// A finger down and up at a pixel, one frame each.
    void tapPixel(glm::vec2 pixel) {
        input.touchEvent(3, pixel, true, false);
        step();
        input.touchEvent(3, pixel, false, true);
        step();
    }

    // The Buy button's centre in interface units.
    static constexpr glm::vec2 kBuyCentre{960 - 600 + 40 + 150, 540 - 400 + 40 + 75};

    Recorder* recorder = nullptr;
    Button* back = nullptr;
    Button* buy = nullptr;
    Image* panel = nullptr;
    Image* badge = nullptr;
};

/// A change the game makes to the interface between one frame's routing and its drawing.
struct Change {
    const char* name;
    std::function<void(KeptLayoutTest&)> apply;
};
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class KeptLayoutChangeTest : public KeptLayoutTest, public ::testing::WithParamInterface<Change> {};

const Change kChanges[] = {
    {"the button grows", [](KeptLayoutTest& t) { t.placeOf(*t.buy).size += glm::vec2(200, 100); }},
    {"the button moves", [](KeptLayoutTest& t) { t.placeOf(*t.buy).position += glm::vec2(500, 300); }},
    {"the panel shrinks",
     [](KeptLayoutTest& t) {
         t.placeOf(*t.panel).size = {800, 500};
     }},
    {"the panel is scaled", [](KeptLayoutTest& t) { t.placeOf(*t.panel).scale = 1.25f; }},
    {"the panel slides",
     [](KeptLayoutTest& t) {
         t.placeOf(*t.panel).offset = {-300, 120};
     }},
    {"the window changes shape",
     [](KeptLayoutTest& t) {
         t.viewport = {1000, 800};
     }},
    {"the button is re-anchored",
     [](KeptLayoutTest& t) {
         t.placeOf(*t.buy).anchorMin = t.placeOf(*t.buy).anchorMax = {1, 0};
     }},
};

TEST_P(KeptLayoutChangeTest, IsDrawnAndHitWhereItIsInTheFrameItHappens) {
    step();
    step();
    GetParam().apply(*this);
    const auto drawn = draw();
    // The rectangle worked out from scratch, tweens of the parents included.
    const UiRect expected = placeOf(*buy).pixelRect();
    EXPECT_NE(boxAt(drawn, expected), nullptr) << "the button is drawn where its element now is";
    EXPECT_EQ(ui.hitTest(engine, middle(expected), viewport), &buy->gameObject());
    tapPixel(middle(expected));
    EXPECT_EQ(recorder->calls, Calls{"Clicked"});
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptLayoutChangeTest, ::testing::ValuesIn(kChanges),
                         gb::test::PrintedName());

TEST_F(KeptLayoutTest, AChangedLabelIsDrawnInTheSameFrame) {
    step();
    draw();
    buyLabel().setText("Sold out");
    const auto drawn = draw();
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const auto& c) { return c.text == "Sold out"; }));
    EXPECT_FALSE(std::any_of(drawn.begin(), drawn.end(), [](const auto& c) { return c.text == "Buy"; }));
}

TEST_F(KeptLayoutTest, AnObjectShownOrHiddenBetweenFramesIsDrawnOrLeftOutAtOnce) {
    step();
    const UiRect badgeRect = placeOf(*badge).pixelRect();
    EXPECT_EQ(boxAt(draw(), badgeRect), nullptr);
    badge->gameObject().setActive(true);
    EXPECT_NE(boxAt(draw(), badgeRect), nullptr);
    badge->gameObject().setActive(false);
    EXPECT_EQ(boxAt(draw(), badgeRect), nullptr);
}

struct Hiding {
    const char* name;
    std::function<void(Button&)> hide;
    // The Back button, under the panel, takes the tap once its cover is gone; otherwise the panel blocks it.
    bool backTakesIt;
};
void PrintTo(const Hiding& h, std::ostream* os) {
    *os << h.name;
}

class HiddenControlTest : public KeptLayoutTest, public ::testing::WithParamInterface<Hiding> {};

const Hiding kHidings[] = {
    {"its object hidden", [](Button& b) { b.gameObject().setActive(false); }, false},
    {"its parent hidden", [](Button& b) { b.gameObject().parent()->setActive(false); }, true},
    {"the control switched off",
     [](Button& b) {
         b.setEnabled(false);
         b.lookDrawable()->blocksTouches = false;
     },
     false},
};

TEST_P(HiddenControlTest, IsNotHitAndTheTouchGoesToWhatLiesUnder) {
    // The Back button moves under the Buy button's centre, under the panel.
    placeOf(*back).place(anchor::kBottomLeft, kBuyCentre, {200, 100}, anchor::kCentre);
    step();
    const glm::vec2 at = px(kBuyCentre);
    EXPECT_EQ(ui.hitTest(engine, at, viewport), &buy->gameObject());
    GetParam().hide(*buy);
    GameObject* top = ui.hitTest(engine, at, viewport);
    EXPECT_EQ(top, GetParam().backTakesIt ? &back->gameObject() : &panel->gameObject())
        << "reached " << (top ? top->name() : "nothing");
    tapPixel(at);
    EXPECT_EQ(recorder->calls, GetParam().backTakesIt ? Calls{"Released"} : Calls{});
}

INSTANTIATE_TEST_SUITE_P(Hidings, HiddenControlTest, ::testing::ValuesIn(kHidings), gb::test::PrintedName());

TEST_F(KeptLayoutTest, AControlCarriedByItsParentsTweenIsHitWhereItIsDrawn) {
    Animator& slide = Build::animator(panel->gameObject());
    slide.addClip(Clip{"Slide", {}}.track(Channel::OffsetX, {{0.0f, 0.0f}, {1.0f, 1200.0f, Ease::Linear}}));
    step();
    const UiRect before = placeOf(*buy).pixelRect();
    slide.play("Slide");
    runFrames(30, 1.0f / 60.0f);
    const UiRect during = placeOf(*buy).pixelRect();
    ASSERT_GT(during.x, before.x + before.width) << "half way through, the button has left its old place";
    EXPECT_NE(boxAt(draw(), during), nullptr);
    // Where it stood before the slide is bare screen now.
    tapPixel(middle(before));
    EXPECT_TRUE(recorder->calls.empty());
    slide.stop();
    slide.play("Slide");
    runFrames(30, 1.0f / 60.0f);
    tapPixel(middle(during));
    EXPECT_EQ(recorder->calls, Calls{"Clicked"});
}

TEST_F(KeptLayoutTest, NothingIsLaidOutOrSearchedAgainWhileNothingChanges) {
    // A finger held on the button, keys read, frames drawn: all from the layout as it stands.
    down(1, kBuyCentre);
    step();
    draw();
    const System::Counters settled = ui.counters();
    for (int i = 0; i < 20; ++i) {
        input.keyEvent(Key::Space, i % 2 == 0);
        step();
        draw();
    }
    EXPECT_EQ(ui.counters().layouts, settled.layouts);
    EXPECT_EQ(ui.counters().treeBuilds, settled.treeBuilds);
    EXPECT_EQ(ui.counters().hitTests, settled.hitTests);
    EXPECT_TRUE(buy->held());

    // The finger slides: its button follows it, still without a search.
    move(1, kBuyCentre + glm::vec2(30, 0));
    step();
    EXPECT_EQ(ui.counters().hitTests, settled.hitTests);

    // A size changes (and one of a hidden object): one layout, the same tree.
    placeOf(*badge).size = {90, 90};
    placeOf(*buy).size = {310, 150};
    step();
    draw();
    EXPECT_EQ(ui.counters().layouts, settled.layouts + 1);
    EXPECT_EQ(ui.counters().treeBuilds, settled.treeBuilds);

    // A new finger elsewhere: one search for it.
    const System::Counters before = ui.counters();
    down(2, {200, 200});
    step();
    EXPECT_EQ(ui.counters().hitTests, before.hitTests + 1);
    EXPECT_EQ(ui.counters().layouts, before.layouts);
}

TEST_F(KeptLayoutTest, ButtonsMadeAgainInTheSamePlaceTakeTheTaps) {
    // A row made again every frame, as a shop refreshes its list: the old one goes at the end of the frame.
    const glm::vec2 at = px(kBuyCentre);
    for (int round = 0; round < 4; ++round) {
        scene().destroy(buy->gameObject());
        buy = &Build::button(panel->gameObject(), "Buy", Place::at(anchor::kBottomLeft, {40, 40}, {300, 150}),
                             "Buy");
        buy->bind(*recorder, "Clicked");
        step();
    }
    EXPECT_EQ(ui.hitTest(engine, at, viewport), &buy->gameObject());
    tapPixel(at);
    EXPECT_EQ(recorder->calls, Calls{"Clicked"});
}

TEST_F(KeptLayoutTest, AScreenLoadedAgainIsLaidOutAfresh) {
    step();
    draw();
    // The same scene built again: new objects, perhaps at the old addresses, and a new recorder.
    engine.loadScene(0);
    step();
    const auto drawn = draw();
    EXPECT_NE(boxAt(drawn, placeOf(*buy).pixelRect()), nullptr);
    EXPECT_EQ(ui.hitTest(engine, px(kBuyCentre), viewport), &buy->gameObject());
    tapPixel(px(kBuyCentre));
    EXPECT_EQ(recorder->calls, Calls{"Clicked"});
}

}  // namespace
}  // namespace gb::ui::test
