/*
 * Checks interface clips in two layers: first the curves themselves, sampled at given times, then
 * an Animator that applies them to a panel's Element as frames pass. The fixture builds a hidden
 * panel, and showing it starts the Open clip. Tests then advance time by fixed steps and compare
 * scale, opacity or offset with values worked out from the clip.
 */
#include "engine/ui/Animator.h"
#include "engine/ui/Build.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiFixture.h"

namespace gb::ui::test {
namespace {

TEST(ClipTest, BuiltInClipsHaveTheirValuesAtTheirTimes) {
    // Rows between two keys pin the easing as well as the ends. Open's opacity is 0.75 halfway
    // through its 0.2 s, which is 1 - 0.5 * 0.5, where a linear fade would give 0.5. The row at
    // 0.5 s lies past the end and expects the last value to hold.
    const struct {
        Clip clip;
        Channel channel;
        float time;
        float value;
    } table[] = {
        {Clip::open(), Channel::Scale, 0.0f, 0.85f},      {Clip::open(), Channel::Opacity, 0.0f, 0.0f},
        {Clip::open(), Channel::Opacity, 0.1f, 0.75f},    {Clip::open(), Channel::Scale, 0.2f, 1.0f},
        {Clip::open(), Channel::Opacity, 0.5f, 1.0f},     {Clip::close(), Channel::Opacity, 0.15f, 0.0f},
        {Clip::close(), Channel::Scale, 0.075f, 0.9625f}, {Clip::popIn(), Channel::Scale, 0.0f, 0.0f},
        {Clip::popIn(), Channel::Scale, 0.09f, 0.9f},     {Clip::popIn(), Channel::Scale, 0.18f, 1.2f},
        {Clip::popIn(), Channel::Scale, 0.24f, 1.1f},     {Clip::popIn(), Channel::Scale, 0.3f, 1.0f},
        {Clip::popIn(), Channel::Opacity, 0.05f, 0.5f},   {Clip::pulse(), Channel::Scale, 0.4f, 1.08f},
        {Clip::pulse(), Channel::Scale, 0.2f, 1.04f},
    };
    for (const auto& row : table) {
        const auto v = row.clip.sample(row.channel, row.time);
        ASSERT_TRUE(v.has_value()) << row.clip.name;
        EXPECT_NEAR(*v, row.value, 1e-4f)
            << row.clip.name << " channel " << int(row.channel) << " at " << row.time;
    }
    // A channel without a track gives no value rather than 0, so a pulse leaves the opacity alone.
    EXPECT_FALSE(Clip::pulse().sample(Channel::Opacity, 0.1f).has_value());
    EXPECT_NEAR(Clip::open().duration(), 0.2f, 1e-6f);
}

TEST(ClipTest, OutBackOvershootsBeforeSettling) {
    EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_FLOAT_EQ(ease(Ease::OutBack, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(ease(Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease(Ease::OutCubic, 2.0f), 1.0f) << "clamped";
}

class AnimatorTest : public UiFixture {
protected:
    void SetUp() override {
        load([this](Scene& s) {
            Screen& screen = Build::screen(s);
            panel = &Build::panel(screen.gameObject(), "Panel", Place::at(anchor::kCentre, {}, {800, 500}))
                         .gameObject();
            animator = &Build::animator(*panel, "Open");
            element = panel->getComponent<Element>();
            // Hidden while the scene loads, so that setActive(true) in a test is the moment the
            // clip starts.
            panel->setActive(false);
        });
    }
    GameObject* panel = nullptr;
    Animator* animator = nullptr;
    Element* element = nullptr;
};

TEST_F(AnimatorTest, ShowingAPanelPlaysItsOpenClipFromTheFirstFrame) {
    panel->setActive(true);
    // Checked before any step: the start values must be in place as soon as the panel becomes
    // active, or it would flash at full size for a frame.
    EXPECT_FLOAT_EQ(element->opacity, 0.0f) << "no frame shows the panel before its tween";
    EXPECT_FLOAT_EQ(element->scale, 0.85f);
    step(0.1f);
    EXPECT_NEAR(element->opacity, 0.75f, 1e-5f);
    EXPECT_GT(element->scale, 0.85f);
    step(0.1f);
    EXPECT_FLOAT_EQ(element->opacity, 1.0f);
    EXPECT_FLOAT_EQ(element->scale, 1.0f);
    EXPECT_FALSE(animator->isPlaying());
}

TEST_F(AnimatorTest, CloseFadesOutThenHidesAndPutsTheValuesBack) {
    panel->setActive(true);
    // 30 frames of 0.02 s make 0.6 s, well past the 0.2 s of Open, so Close starts from a settled
    // panel.
    runFrames(30, 0.02f);
    ASSERT_TRUE(animator->play("Close"));
    step(0.1f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_LT(element->opacity, 1.0f);
    // Close lasts 0.15 s: at 0.1 s the panel is still fading, at 0.2 s it is over. The values go
    // back to 1 once the panel is hidden, so the next showing does not start from a faded one.
    step(0.1f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(element->opacity, 1.0f);
    EXPECT_FLOAT_EQ(element->scale, 1.0f);
}

TEST_F(AnimatorTest, InterfaceTweensIgnoreSlowMotionUnlessAskedNotTo) {
    panel->setActive(true);
    step(0.0f);
    engine.time().setTimeScale(0.1f);
    animator->play("Pulse");
    Animator& slow =
        Build::animator(scene().createObject("Slow", &panel->getComponent<Element>()->gameObject()));
    // This animator follows the scaled game time: 0.2 s at a scale of 0.1 moves it by 0.02 s,
    // while the other one moves by the full 0.2 s.
    slow.unscaledTime = false;
    step(0.0f);
    slow.play("Pulse");
    step(0.2f);
    EXPECT_NEAR(animator->elapsed(), 0.2f, 1e-5f);
    EXPECT_NEAR(slow.elapsed(), 0.02f, 1e-5f);
}

TEST_F(AnimatorTest, APulseLoopsAndStoppingPutsTheScaleBack) {
    panel->setActive(true);
    step(0.0f);
    animator->play("Pulse");
    runFrames(12, 0.1f);  // 1.2 s: half a period into the second round
    // A round takes 0.8 s, so 1.2 s leaves 0.4 s in the second one, where the pulse peaks.
    EXPECT_NEAR(element->scale, 1.08f, 1e-4f);
    EXPECT_TRUE(animator->isPlaying("Pulse"));
    // Takes effect at once: the scale is back without another step.
    animator->setBool("Pulse", false);
    EXPECT_FLOAT_EQ(element->scale, 1.0f);
}

TEST_F(AnimatorTest, ClipsActOnTheValuesTheSceneSet) {
    element->scale = 2.0f;
    element->opacity = 0.5f;
    panel->setActive(true);
    runFrames(20, 0.05f);
    // Clip values multiply what the scene set: Open ends at 1, and 2.0 times 1 stays 2.0. Written
    // as absolute values, they would have reset the panel to 1.
    EXPECT_FLOAT_EQ(element->scale, 2.0f);
    EXPECT_FLOAT_EQ(element->opacity, 0.5f);
    Clip slide;
    slide.name = "Slide";
    slide.track(Channel::OffsetX, {{0.0f, -300.0f}, {0.5f, 0.0f, Ease::Linear}});
    animator->addClip(slide);
    animator->play("Slide");
    step(0.0f);
    step(0.25f);
    // Halfway through a linear move from -300 to 0. The clip has no scale track, so the scale
    // below stays as it was.
    EXPECT_NEAR(element->offset.x, -150.0f, 1e-3f);
    EXPECT_FLOAT_EQ(element->scale, 2.0f);
}

TEST_F(AnimatorTest, StarsPopInOneAfterAnother) {
    panel->setActive(true);
    step();
    std::vector<Animator*> stars;
    for (int i = 0; i < 3; ++i) {
        GameObject& star = scene().createObject("Star" + std::to_string(i), panel);
        stars.push_back(&Build::animator(star));
    }
    auto scaleOf = [](Animator* a) { return a->gameObject().getComponent<Element>()->scale; };
    step(0.0f);
    // The second argument is a delay: the stars start at 0, 0.15 and 0.3 s, but take their first
    // value of 0 right away.
    for (int i = 0; i < 3; ++i) stars[i]->play("PopIn", 0.15f * static_cast<float>(i));
    for (auto* s : stars) EXPECT_FLOAT_EQ(scaleOf(s), 0.0f) << "all hidden at once, none waits visible";
    runFrames(9, 0.02f);  // 0.18 s: the first star is at its peak, the second just started, the third waits
    EXPECT_NEAR(scaleOf(stars[0]), 1.2f, 1e-3f);
    EXPECT_GT(scaleOf(stars[1]), 0.0f);
    // The second star is 0.03 s into its rise of 0.18 s, which puts it near 0.37.
    EXPECT_LT(scaleOf(stars[1]), 0.5f);
    EXPECT_FLOAT_EQ(scaleOf(stars[2]), 0.0f);
    // Brings the total to 0.78 s. The last star starts at 0.3 s and needs 0.3 s, so all have
    // settled at 1.
    runFrames(30, 0.02f);
    for (auto* s : stars) EXPECT_FLOAT_EQ(scaleOf(s), 1.0f);
}

TEST_F(AnimatorTest, AButtonPlaysAClipByName) {
    panel->setActive(true);
    step();
    Button& b = Build::button(Build::screen(scene(), "Top", 1).gameObject(), "Pulse",
                              Place::at(anchor::kBottomLeft, {0, 0}, {200, 200}), "Go");
    // The button reaches the animator by method name with the clip as its argument, so a click
    // does the same as calling play("Pulse").
    b.bind(*animator, "Play", std::string("Pulse"));
    b.click();
    EXPECT_TRUE(animator->isPlaying("Pulse"));
    engine.log().startCapture();
    // An unknown clip is refused with false and a log line that names both the object and the
    // clip, so a misspelt name can be traced.
    EXPECT_FALSE(animator->play("Wobble"));
    EXPECT_TRUE(engine.log().contains("Interface animator on 'Panel' has no clip 'Wobble'"));
}

}  // namespace
}  // namespace gb::ui::test
