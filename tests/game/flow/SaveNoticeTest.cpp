#include "game/flow/SaveNotice.h"

#include "engine/ui/Screen.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "tests/game/GameHarness.h"
#include "tests/game/garage/GarageProcess.h"
#include "tests/support/FaultyDisk.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

using SaveState = ProgressStore::SaveState;

bool mentions(const std::string& text, std::initializer_list<std::string_view> pieces) {
    for (auto piece : pieces)
        if (text.find(piece) == std::string::npos) return false;
    return true;
}

bool shown(GameObject* object) {
    return object && object->activeInHierarchy();
}

// The disk fills while the player is in the garage: they are told once, with the cause and what is at risk,
// the tag stays while anything is unsaved, and when the disk has room again the game catches up by itself.
TEST(SaveNoticeTest, AFullDiskIsToldOnceAndCaughtUpWhenThereIsRoom) {
    test::TempDir dir;
    test::FaultyDisk disk;
    auto p = std::make_unique<test::GarageProcess>(dir.path());
    p->engine.loadScene(game::scene::kGarage);
    p->seconds(1);
    ASSERT_FALSE(shown(p->find("SaveNoticeCard"))) << "nothing to tell while saving works";
    ASSERT_FALSE(shown(p->find("UnsavedTag")));

    disk.setCapacity(0);  // nothing may grow: whatever room a checkpoint frees is taken by something else
    // The log may first reuse the room a checkpoint left in it; after that the disk is full.
    for (int i = 0; i < 5000 && p->store->saveState() == SaveState::Saving; ++i)
        p->store->setInt(keys::kGlobalCoinsCount, 100 + i);
    ASSERT_EQ(p->store->saveState(), SaveState::Retrying);
    p->frame();
    ASSERT_TRUE(shown(p->find("SaveNoticeCard")));
    EXPECT_TRUE(mentions(p->text("SaveNoticeCard", "Message"), {"the disk is full", "Coins", "keeps trying"}))
        << p->text("SaveNoticeCard", "Message");
    EXPECT_FALSE(shown(p->find("SaveNoticeQuit"))) << "saving is retried, so there is nothing to quit for";
    EXPECT_TRUE(shown(p->find("UnsavedTag")));

    p->tap(p->find("SaveNoticeContinue"));
    EXPECT_FALSE(shown(p->find("SaveNoticeCard")));
    p->engine.loadScene(game::scene::kGarage);
    p->seconds(1);
    EXPECT_FALSE(shown(p->find("SaveNoticeCard"))) << "the same trouble is told once, not in every scene";
    EXPECT_TRUE(shown(p->find("UnsavedTag")));

    disk.setCapacity(test::FaultyDisk::kUnlimited);
    p->seconds(6);
    EXPECT_EQ(p->store->saveState(), SaveState::Saving) << "retried without any new change";
    EXPECT_FALSE(shown(p->find("UnsavedTag")));
    const std::int32_t coins = p->store->getInt(keys::kGlobalCoinsCount);
    p.reset();

    Log log(LogLevel::Off);
    EXPECT_EQ(ProgressStore::open(dir.path(), log, [] { return std::string("20260101-120000"); })
                  ->getInt(keys::kGlobalCoinsCount),
              coins);
}

// A save that loads but cannot be written: the player starts from it and is offered to go on without saving,
// or to quit.
TEST(SaveNoticeTest, AReadOnlySaveOffersToContinueWithoutSavingOrToQuit) {
    test::TempDir dir;
    {
        Log log(LogLevel::Off);
        ProgressStore::open(dir.path(), log, [] {
            return std::string("20260101-120000");
        })->setInt(keys::kGlobalCoinsCount, 640);
    }
    test::FaultyDisk readOnly(test::FaultyDisk::kUnlimited, true);
    for (const bool quit : {false, true}) {
        test::GarageProcess p(dir.path());
        EXPECT_EQ(p.store->getInt(keys::kGlobalCoinsCount), 640);
        p.engine.loadScene(game::scene::kGarage);
        p.seconds(1);
        ASSERT_TRUE(shown(p.find("SaveNoticeCard")));
        EXPECT_TRUE(mentions(p.text("SaveNoticeCard", "Message"), {"loaded", "read-only"}))
            << p.text("SaveNoticeCard", "Message");
        EXPECT_EQ(p.text("SaveNoticeContinue", "Label"), "Continue without saving");
        p.tap(p.find(quit ? "SaveNoticeQuit" : "SaveNoticeContinue"));
        EXPECT_EQ(p.engine.quitRequested(), quit);
        EXPECT_EQ(shown(p.find("SaveNoticeCard")), quit);
    }
}

// In the fight the card comes over the fight's own screens, in the real arena.
TEST(SaveNoticeTest, AFailureInTheFightIsToldOverTheFightScreens) {
    test::FaultyDisk disk;
    test::GameHarness h;
    h.registerScenes(test::testContent());
    h.store->setInt(keys::kArenaLevelNumber, 1);
    h.engine.loadScene(game::scene::arena(1));
    h.seconds(1);
    Scene& arena = *h.engine.currentScene();
    ASSERT_EQ(arena.name(), "arena1");
    ASSERT_FALSE(shown(arena.find("SaveNoticeCard")));

    disk.setCapacity(0);
    for (int i = 0; i < 5000 && h.store->saveState() == SaveState::Saving; ++i)
        h.store->setInt(keys::kFightCoinsCount, i);
    h.frame();
    ASSERT_TRUE(shown(arena.find("SaveNoticeCard")));
    int highest = 0;
    for (GameObject* object : arena.objects())
        if (auto* screen = object->getComponent<ui::Screen>(); screen && object->name() != "SaveNoticeScreen")
            highest = std::max(highest, screen->sortOrder);
    EXPECT_GT(arena.find("SaveNoticeScreen")->getComponent<ui::Screen>()->sortOrder, highest);
}

}  // namespace
}  // namespace gb
