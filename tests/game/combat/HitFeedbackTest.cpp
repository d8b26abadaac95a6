/*
 * Checks what a hit shows and sounds like at two levels. Hand-built FightFixture scenes call a
 * component's methods directly and read back its state or the recorded plays, while the arena
 * tests load the game's own scene through GameHarness to check how robots, images and sound
 * sources are wired together. In both, the raw pointers the tests keep belong to the loaded scene,
 * so they are taken during or after the load and used only while the fixture lives.
 */
#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "engine/physics/Body.h"
#include "engine/ui/Element.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/PunchImage.h"
#include "game/combat/PunchSound.h"
#include "game/combat/SoundSource.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotBody.h"
#include "game/tutorials/ArenaEntry.h"
#include "tests/game/GameHarness.h"
#include "tests/game/combat/FightFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using gb::GameObject;
using gb::Scene;
using gb::game::PunchImage;

// The punch image never draws the last of its list: with two images only the first ever shows, at a spot
// within −70 … 119 units of its placement's home on both axes.
TEST(PunchImage, WithTwoImagesOnlyTheFirstIsEverShown) {
    gb::test::FightFixture f;
    PunchImage* punch = nullptr;
    f.load([&](Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        punch = &canvas.addComponent<PunchImage>();
        // Placements and images are filled in pairs, so one index names both an image and the
        // parent whose position is moved.
        for (int i = 0; i < 2; ++i) {
            GameObject& place = s.createObject("Place", &canvas);
            place.addComponent<gb::ui::Element>();
            GameObject& image = s.createObject("Image", &place);
            image.setActive(false);
            punch->placements.push_back(&place);
            punch->images.push_back(&image);
        }
    });
    // Both bounds start far outside the expected range, so the first spot replaces them.
    glm::vec2 low(1000), high(-1000);
    int restarts = 0;
    for (int i = 0; i < 300; ++i) {
        // Switched off before each call, so an active image afterwards can only come from this
        // call; the flag adds 1 to the count.
        punch->images[0]->setActive(false);
        punch->callOperation("AktivatePunchImage");
        restarts += punch->images[0]->activeSelf();
        EXPECT_FALSE(punch->images[1]->activeSelf());
        const glm::vec2 at = punch->placements[0]->getComponent<gb::ui::Element>()->position;
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    EXPECT_EQ(restarts, 300);
    EXPECT_EQ(punch->placements[1]->getComponent<gb::ui::Element>()->position, glm::vec2(0));
    // The smaller of the two lows covers both axes at once, while the spread check below takes the
    // larger, so the axis that reached least far must pass too: with lows of -68 and -60, this
    // line tests -68 and the later one -60.
    EXPECT_GE(std::min(low.x, low.y), -70.0f);
    EXPECT_LE(std::max(high.x, high.y), 119.0f);
    EXPECT_LT(std::max(low.x, low.y), -55.0f) << "the spots spread over the whole range";
    EXPECT_GT(std::min(high.x, high.y), 105.0f);
}

// With no placements or images to pick from, activation must return without indexing into either
// list, and the last shown index stays -1.
TEST(PunchImage, AnEmptyListShowsNothing) {
    gb::test::FightFixture f;
    PunchImage* punch = nullptr;
    f.load([&](Scene& s) { punch = &s.createObject("Canvas").addComponent<PunchImage>(); });
    punch->activate();
    EXPECT_EQ(punch->lastShown(), -1);
}

// In the real arena every enemy robot, copied from the template before the fight screen existed, shows the
// fight screen's punch image on a strong hit.
TEST(PunchImage, AStrongHitOnARealEnemyShowsAnImage) {
    gb::test::GameHarness h;
    h.registerScenes(gb::test::testContent());
    // Stored before the load, since the test counts on the two active enemies of this level
    // further down.
    h.store->setInt(gb::keys::kArenaLevelNumber, 2);
    h.engine.loadScene(gb::game::scene::arena(1));
    h.seconds(0.5);
    Scene& scene = *h.engine.currentScene();
    gb::findInScene<gb::game::ArenaEntry>(scene)->finishAnimation();  // it hides the fight screen
    h.frame();
    auto* punch = gb::findInScene<PunchImage>(scene, true);
    ASSERT_NE(punch, nullptr);
    ASSERT_EQ(punch->images.size(), 4u);
    std::vector<gb::game::EnemyHealth*> enemies;
    for (GameObject* o : scene.objects())
        if (o->name() == "Enemy" && o->activeInHierarchy())
            enemies.push_back(o->getComponent<gb::game::EnemyHealth>());
    ASSERT_EQ(enemies.size(), 2u);
    for (gb::game::EnemyHealth* enemy : enemies) {
        // Cleared for each enemy, or an image left on by the first one's hit would let the second
        // pass without showing anything.
        for (GameObject* image : punch->images) image->setActive(false);
        enemy->takeHit(55, "PlayerHand1");
        // Asks for active in the hierarchy, so an image switched on under a hidden fight screen
        // would not count.
        EXPECT_TRUE(std::any_of(punch->images.begin(), punch->images.end(), [](GameObject* i) {
            return i->activeInHierarchy();
        })) << "its punch image is the fight screen's";
    }
}

// The player's two fists smack; the rest of the robot does not.
TEST(PunchSound, ThePlayersFistsCarryItInTheRealArena) {
    gb::test::GameHarness h;
    h.registerScenes(gb::test::testContent());
    h.store->setInt(gb::keys::kArenaLevelNumber, 1);
    h.engine.loadScene(gb::game::scene::arena(1));
    h.frame();
    auto* robot = h.engine.currentScene()->find("PlayerRobot")->getComponent<gb::game::RobotBody>();
    for (gb::Body* piece : robot->pieces) {
        auto* smack = piece->gameObject().getComponent<gb::game::PunchSound>();
        // Compared in both directions: a hand without the component fails, and so does any other
        // piece that has it.
        const bool fist = piece == robot->piece("handR") || piece == robot->piece("handL");
        EXPECT_EQ(smack != nullptr, fist) << piece->gameObject().name();
        if (smack) {
            // Both fists play through the one source on the robot's root object, not through
            // sources of their own.
            EXPECT_EQ(smack->sound, robot->gameObject().getComponent<gb::game::SoundSource>());
        }
    }
}

// A fist's smack on an enemy robot sounds once for a flurry of contacts: the sound rests 0.5 s after each.
TEST(PunchSound, AFistOnAnEnemyPlaysOnceThenRestsHalfASecond) {
    gb::test::FightFixture f;
    // The fixture does not register this clip. At 0.05 s it is over well before the next contact
    // at 0.3 s, so the silence there comes from the rest.
    f.audio.addClip(gb::silentClip("punch", 0.05f));
    gb::game::PunchSound* fist = nullptr;
    GameObject* enemy = nullptr;
    GameObject* wall = nullptr;
    f.load([&](Scene& s) {
        GameObject& hand = s.createObject("handR");
        fist = &hand.addComponent<gb::game::PunchSound>();
        fist->sound = &hand.addComponent<gb::game::SoundSource>();
        enemy = &s.createObject("EnemyPiece");
        enemy->setTag("Enemy");
        wall = &s.createObject("Wall");
        wall->setTag("Untagged");
    });
    // Contacts are built by hand and passed straight to the handler, with no physics involved; the
    // third value is the same in both, so only the object and its tag differ.
    gb::Collision onEnemy{enemy, enemy->tag(), 20};
    gb::Collision onWall{wall, wall->tag(), 20};
    fist->onCollisionEnter(onWall);
    EXPECT_EQ(f.plays("punch"), 0) << "only enemy robots";
    // Plays at once, which also shows that the wall contact just before did not start a rest.
    fist->onCollisionEnter(onEnemy);
    EXPECT_EQ(f.plays("punch"), 1);
    f.seconds(0.3);
    fist->onCollisionEnter(onEnemy);
    EXPECT_EQ(f.plays("punch"), 1) << "resting";
    f.seconds(0.3);
    // Now 0.6 s after the first smack but only 0.3 s after the silent contact, so a second play
    // proves that a contact during the rest does not prolong it.
    fist->onCollisionEnter(onEnemy);
    EXPECT_EQ(f.plays("punch"), 2);
}

}  // namespace
