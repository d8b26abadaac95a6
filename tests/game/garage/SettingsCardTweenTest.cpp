#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/PanelGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace gb::test {
namespace {

// The settings card grows in from 85 %: on every frame of that, each of its buttons is drawn where it
// stands and a finger on it reaches it; Done, tapped while the card still grows, closes it.
TEST(SettingsCardTweenTest, ItsButtonsAreDrawnAndTakenWhereTheCardHasGrownTo) {
    PanelGame g({1280, 720});
    g.store->setInt(keys::kEnergy, 8);
    g.engine.loadScene(game::scene::kGarage);
    g.steps(40);
    g.tap(g.find("FirstButton"));
    g.steps(60);
    g.tap(g.find("SettingsButton"));
    GameObject* card = g.find("SettingsPanel", "Card");
    ASSERT_NE(card, nullptr);
    auto* grow = card->getComponent<ui::Animator>();
    ASSERT_TRUE(grow && grow->isPlaying("Open"));
    std::vector<ui::Button*> buttons;
    card->getComponentsInChildren(buttons);
    ASSERT_GE(buttons.size(), 3u);
    int frames = 0;
    for (; grow->isPlaying("Open") && frames < 30; ++frames) {
        ui::test::RecordingPainter painter;
        g.ui.draw(g.engine, painter, g.viewport);
        for (ui::Button* b : buttons) {
            const UiRect r = b->gameObject().getComponent<ui::Element>()->pixelRect();
            EXPECT_TRUE(ui::test::drawnAt(painter.commands, r))
                << b->gameObject().name() << " on frame " << frames;
            EXPECT_EQ(g.ui.hitTest(g.engine, r.centre(), g.viewport), &b->gameObject())
                << b->gameObject().name() << " on frame " << frames;
        }
        g.step();
    }
    EXPECT_GE(frames, 5) << "the card took some frames to grow in";

    GameObject* done = g.find("SettingsPanel", "Card/Close");
    g.press(Key::Escape);
    g.steps(30);
    EXPECT_FALSE(g.find("SettingsPanel")->activeSelf());
    // Again, and Done is tapped two frames into the growing.
    g.tap(g.find("SettingsButton"));
    ASSERT_TRUE(grow->isPlaying("Open"));
    const UiRect r = done->getComponent<ui::Element>()->pixelRect();
    g.input.touchEvent(5, r.centre(), true, false);
    g.step();
    g.input.touchEvent(5, r.centre(), false, true);
    g.step();
    g.steps(30);
    EXPECT_FALSE(g.find("SettingsPanel")->activeSelf()) << "Done closed the card";
}

}  // namespace
}  // namespace gb::test
