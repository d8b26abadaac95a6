#include "app/GameApp.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/levels/FightScreenController.h"
#include "tests/support/OnScreenGame.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextContrast.h"

#include <gtest/gtest.h>

#include <string>

// Every text of the fight, read from the pixels over arena 1's picture: the level number of the arena entry,
// the fight screen, and the end panels as the fight opens them. One game, a few moments, since software GL is
// slow.
namespace {

using gb::test::OnScreenGame;

void expectReadable(OnScreenGame& g, const std::string& moment) {
    EXPECT_GT(gb::test::expectReadableTexts(*g.app, moment), 0) << moment << ": no text was read";
}

TEST(FightReadableText, TheFightScreenAndItsEndPanelsReadOverTheArenaAt720p) {
    gb::test::TempDir dir;
    OnScreenGame g(dir, 1280, 720, "arena1", "GEARBRAWL_FIGHT_SHOTS");
    ASSERT_TRUE(g.init()) << "no window could be opened";
    g.frames(20);
    expectReadable(g, "arena entry");

    // A key cuts the entry short and the fight screen shows.
    g.app->input().keyEvent(gb::Key::Space, true);
    g.frames(1);
    g.app->input().keyEvent(gb::Key::Space, false);
    g.frames(30);
    ASSERT_TRUE(g.find("FightScreen") && g.find("FightScreen")->activeInHierarchy());
    g.shot("fight-readable.png");
    expectReadable(g, "fight screen");

    gb::game::FightScreenController* screen = nullptr;
    for (gb::GameObject* o : g.app->engine().currentScene()->objects())
        if (auto* c = o->getComponent<gb::game::FightScreenController>()) screen = c;
    ASSERT_NE(screen, nullptr);
    screen->showLoss();
    g.frames(20);
    expectReadable(g, "loss panel");
}

}  // namespace
