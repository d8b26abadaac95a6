/*
 * Checks how a button turns touches, mouse, shortcut keys and code calls into press, release and
 * click. Input events are queued first and take effect at the next step(), which routes them to
 * the topmost control; the button then runs its bindings, and a recorder logs their names in
 * order. The tests compare that log, the button's tint and the drags that reached the area behind
 * it. The objects belong to the scene, so the fixture's raw pointers hold only while their objects
 * live. A second fixture lays a panel over the same button to check blocking.
 */
#include "engine/ui/Build.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace gb::ui::test {
namespace {

using Calls = std::vector<std::string>;

/// A screen with a drag area under everything, a 400×200 button at the centre bound to a recorder (press,
/// release and click), and a recorder of the drags.
class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        load([this](Scene& s) {
            recorder = &s.createObject("Game").addComponent<Recorder>();
            Screen& screen = Build::screen(s);
            // Built before the button, so it lies beneath it and gets only touches that the button
            // does not take.
            area = &Build::dragArea(screen.gameObject(), "Camera");
            area->onDrag = [this](const DragEvent& e) { drags.push_back(e.delta); };
            button = &Build::button(screen.gameObject(), "Play", Place::at(anchor::kCentre, {}, {400, 200}),
                                    "Play");
            button->bind(*recorder, "Clicked")
                .bindPress(*recorder, "Pressed")
                .bindRelease(*recorder, "Released");
            // Runs last, with recorder and button already set, so an override can bind to them and
            // what it builds on the screen lies on top.
            extra(s, screen);
        });
    }
    virtual void extra(Scene&, Screen&) {}

    Recorder* recorder = nullptr;
    Button* button = nullptr;
    DragArea* area = nullptr;
    std::vector<glm::vec2> drags;
    // The middle of the 1920×1080 interface. The button spans x 760 to 1160 and y 440 to 640, so
    // kOffButton misses it and lands on the drag area.
    static constexpr glm::vec2 kOnButton{960, 540};
    static constexpr glm::vec2 kOffButton{300, 300};
};

TEST_F(ButtonTest, ClickFiresOnceOnReleaseInside) {
    down(1, kOnButton);
    step();
    EXPECT_EQ(recorder->calls, Calls{"Pressed"});
    EXPECT_TRUE(button->showsPressed());
    step();
    step();
    EXPECT_EQ(recorder->calls, Calls{"Pressed"}) << "holding is not clicking";
    // Still inside: 960 + 150 = 1110, and the right edge is at 1160.
    up(1, kOnButton + glm::vec2(150, 0));
    step();
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(recorder->calls, (Calls{"Pressed", "Released", "Clicked"}));
    EXPECT_FALSE(button->held());
    // One more frame with no input shows that the click is not repeated.
    step();
    EXPECT_EQ(recorder->calls.size(), 3u);
}

TEST_F(ButtonTest, ReleasingOutsideIsNoClickAndThePressedLookFollowsTheFinger) {
    Drawable* body = button->lookDrawable();
    down(1, kOnButton);
    step();
    EXPECT_EQ(body->tint, button->pressedTint);
    move(1, kOffButton);
    step();
    EXPECT_EQ(body->tint, button->normalTint) << "dragged off: not pressed-looking";
    // Held and pressed-looking are separate states: the button keeps its finger when that slides
    // off, and only the look changes.
    EXPECT_TRUE(button->held());
    move(1, kOnButton);
    step();
    EXPECT_EQ(body->tint, button->pressedTint) << "back over it";
    move(1, kOffButton);
    step();
    up(1, kOffButton);
    step();
    // Release is reported wherever the finger lifts; the click also needs it to lift over the
    // button.
    EXPECT_EQ(recorder->calls, (Calls{"Pressed", "Released"}));
    EXPECT_TRUE(drags.empty()) << "a touch that started on the button never drags the camera";
}

TEST_F(ButtonTest, AQuickClickWithinOneFrameCountsOnce) {
    down(1, kOnButton);
    // Both events wait for the same step, so the button must handle them in order rather than read
    // only the finger's final state.
    up(1, kOnButton);
    step();
    EXPECT_EQ(recorder->calls, (Calls{"Pressed", "Released", "Clicked"}));
}

TEST_F(ButtonTest, NotInteractableShowsDisabledFiresNothingAndStillSwallowsTheTouch) {
    button->setInteractable(false);
    // The tint changes inside setInteractable, with no frame needed.
    EXPECT_EQ(button->lookDrawable()->tint, button->disabledTint);
    down(1, kOnButton);
    step();
    // The move matters: had the touch fallen through, the drag area would report a delta here.
    move(1, kOnButton + glm::vec2(100, 0));
    step();
    up(1, kOnButton + glm::vec2(100, 0));
    step();
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(drags.empty()) << "the touch must not fall through to the drag area";
    button->setInteractable(true);
    tap(kOnButton);
    EXPECT_EQ(recorder->calls.back(), "Clicked");
}

TEST_F(ButtonTest, BecomingNonInteractableWhileHeldEndsWithoutAClick) {
    down(1, kOnButton);
    step();
    // Comes before the finger lifts. The press was already reported, so its release must still
    // follow to keep the two paired, but the click is dropped.
    button->setInteractable(false);
    up(1, kOnButton);
    step();
    EXPECT_EQ(recorder->calls, (Calls{"Pressed", "Released"}));
}

TEST_F(ButtonTest, HidingAHeldButtonCancelsItsTouch) {
    down(1, kOnButton);
    step();
    button->gameObject().setActive(false);
    step();
    EXPECT_EQ(recorder->calls, (Calls{"Pressed", "Released"})) << "a held action never outlives its button";
    button->gameObject().setActive(true);
    // The touch was cancelled while the button was hidden, so lifting the finger over the button
    // shown again adds neither a release nor a click.
    up(1, kOnButton);
    step();
    EXPECT_EQ(recorder->calls.size(), 2u);
    EXPECT_FALSE(button->showsPressed());
}

TEST_F(ButtonTest, ALabelOrIconInsideTheButtonClicksTheButton) {
    // The label does not take touches and the body image hands them to the button above it in the tree.
    tap(kOnButton + glm::vec2(-180, 90));
    EXPECT_EQ(recorder->calls.back(), "Clicked");
    // hitTest takes pixels, hence px(), and returns the button's own object rather than the child
    // that was touched.
    EXPECT_EQ(ui.hitTest(engine, px(kOnButton), viewport), &button->gameObject());
}

TEST_F(ButtonTest, BindingsPassTheirArgumentAndASwitchableTargetIsSkippedOnceGone) {
    Recorder* level = &scene().createObject("Level").addComponent<Recorder>();
    // Removes the fixture's "Clicked" binding, so the new one is at index 0.
    button->clickActions.clear();
    button->bind(*level, "StartLevel", 7);
    tap(kOnButton);
    EXPECT_EQ(level->calls, Calls{"StartLevel 7"});
    // Removal is deferred, so `level` dangles after the next step; from there on only the
    // binding's target() is consulted.
    scene().destroy(level->gameObject());
    step();  // removed at the end of this frame
    EXPECT_EQ(button->clickActions[0].target(), nullptr);
    tap(kOnButton);  // must not touch the removed component
}

TEST_F(ButtonTest, AnUnknownOperationNameIsLoggedNotCalled) {
    // Capture starts before both the bind and the tap, so a message from either is caught.
    engine.log().startCapture();
    button->clickActions.clear();
    button->bind(*recorder, "NoSuchOperation");
    tap(kOnButton);
    EXPECT_TRUE(engine.log().contains(
        "Interface binding on 'Game': its component has no operation 'NoSuchOperation'"));
    EXPECT_EQ(recorder->calls, (Calls{"Pressed", "Released"})) << "the other bindings still run";
}

TEST_F(ButtonTest, ALookRemovedBeforeItsButtonIsLeftAlone) {
    // The look is the button's child "Body": removing the whole button removes it first.
    scene().destroy(*button->gameObject().findChild("Body"));
    step();
    // The button must notice that its look is gone, as it would otherwise tint a removed object on
    // the next press.
    EXPECT_EQ(button->lookDrawable(), nullptr);
    down(1, kOnButton);
    step();
    up(1, kOnButton);
    step();
    // The button takes touches without its body image too, so all three bindings still run.
    EXPECT_EQ(recorder->calls, (Calls{"Pressed", "Released", "Clicked"}));
    scene().destroy(button->gameObject());
    step();
    EXPECT_EQ(scene().find("Play"), nullptr);
}

TEST_F(ButtonTest, ClickingItInCodeRunsPressReleaseAndClick) {
    button->click();
    // All three run inside click() itself, without a step.
    EXPECT_EQ(recorder->calls, (Calls{"Pressed", "Released", "Clicked"}));
    button->setInteractable(false);
    button->click();
    EXPECT_EQ(recorder->calls.size(), 3u);
}

/// The same button with a panel over it, and a second button on the panel.
class CoveredButtonTest : public ButtonTest {
protected:
    void extra(Scene&, Screen& screen) override {
        // Spans x 460 to 1460 and y 240 to 840, which covers the whole first button.
        panel = &Build::panel(screen.gameObject(), "Panel", Place::at(anchor::kCentre, {}, {1000, 600}));
        // Sits 40 above the panel's bottom edge, from y 280 to 400, so its centre is at 340 and a
        // tap at kOnButton (y 540) meets bare panel.
        onPanel =
            &Build::button(panel->gameObject(), "Ok", Place::at(anchor::kBottom, {0, 40}, {300, 120}), "Ok");
        onPanel->bind(*recorder, "StartLevel", 2);
    }
    Image* panel = nullptr;
    Button* onPanel = nullptr;
};

TEST_F(CoveredButtonTest, APanelBlocksClicksToWhatIsUnderIt) {
    tap(kOnButton);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(ui.hitTest(engine, px(kOnButton), viewport), &panel->gameObject());
    EXPECT_TRUE(drags.empty());
    // Its own button works, and without the panel the one under it does.
    tap({960, 540 - 300 + 40 + 60});
    EXPECT_EQ(recorder->calls, Calls{"StartLevel 2"});
    panel->gameObject().setActive(false);
    tap(kOnButton);
    EXPECT_EQ(recorder->calls.back(), "Clicked");
}

TEST_F(CoveredButtonTest, AnImageThatDoesNotBlockLetsTheClickThrough) {
    // Changes only what the panel does with touches; it is still active and drawn over the button.
    panel->blocksTouches = false;
    tap(kOnButton);
    EXPECT_EQ(recorder->calls.back(), "Clicked");
}

TEST_F(CoveredButtonTest, ShortcutKeysPressOnlyUncoveredButtons) {
    button->shortcutKey = Key::Enter;
    onPanel->shortcutPad = PadButton::A;
    input.keyEvent(Key::Enter, true);
    // The key goes down and up in separate frames, so neither edge may reach the covered button.
    step();
    input.keyEvent(Key::Enter, false);
    step();
    EXPECT_TRUE(recorder->calls.empty()) << "covered by the panel";
    input.padButton(PadButton::A, true);
    step();
    // A shortcut holds the button as a finger does: it looks pressed while the pad button is down
    // and clicks on its release.
    EXPECT_TRUE(onPanel->showsPressed());
    input.padButton(PadButton::A, false);
    step();
    EXPECT_EQ(recorder->calls, Calls{"StartLevel 2"});
    // Hides "Ok" as well, since it is the panel's child, and uncovers the first button.
    panel->gameObject().setActive(false);
    input.keyEvent(Key::Enter, true);
    step();
    EXPECT_EQ(recorder->calls.back(), "Pressed");
    input.keyEvent(Key::Enter, false);
    step();
    EXPECT_EQ(recorder->calls.back(), "Clicked");
}

TEST_F(ButtonTest, TheMouseClicksLikeAFinger) {
    // The position comes first, because the mouse button event carries none.
    input.mouseMove(px(kOnButton));
    input.mouseButton(MouseButton::Left, true);
    step();
    input.mouseButton(MouseButton::Left, false);
    step();
    EXPECT_EQ(recorder->calls, (Calls{"Pressed", "Released", "Clicked"}));
}

TEST_F(ButtonTest, TwoFingersOnOneButtonClickOnce) {
    down(1, kOnButton);
    down(2, kOnButton + glm::vec2(50, 0));
    step();
    // Lifts over the button, yet the press belongs to finger 1, so nothing ends until that one
    // lifts.
    up(2, kOnButton);
    step();
    EXPECT_EQ(recorder->calls, Calls{"Pressed"}) << "the second finger does not own the press";
    up(1, kOnButton);
    step();
    EXPECT_EQ(recorder->calls, (Calls{"Pressed", "Released", "Clicked"}));
}

TEST_F(ButtonTest, LosingFocusCancelsTheHeldTouch) {
    down(1, kOnButton);
    step();
    // Drops the touch while the finger is over the button. It ends as a cancel, so there is a
    // release but no click.
    input.releaseAll();
    step();
    EXPECT_EQ(recorder->calls, (Calls{"Pressed", "Released"}));
}

}  // namespace
}  // namespace gb::ui::test
