#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "game/combat/HammerTrap.h"
#include "game/combat/RotatingTrap.h"
#include "game/combat/SawTrap.h"
#include "game/combat/SnareTrap.h"
#include "game/robot/RobotBody.h"
#include "scenes/props/PropBuilders.h"
#include "scenes/props/PropTuning.h"
#include "tests/game/combat/FightFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using gb::Body;
using gb::GameObject;
using gb::Scene;
using gb::game::TrapData;
using gb::game::TrapKind;

/// A trap of the real builder at the origin, and a floating "robot" piece (tagged "Player") parked far away,
/// which the test moves in and out of the trap.
struct TrapScene {
    gb::test::FightFixture f;
    GameObject* trap = nullptr;
    GameObject* robot = nullptr;

    explicit TrapScene(TrapData data) {
        f.audio.addClip(gb::silentClip("hammer", 0.05f));
        f.load([&](Scene& s) {
            GameObject& floor = s.createObject("Floor");
            data.position = glm::vec3(0);
            trap = &gb::scenes::props::buildTrap(s, floor, data, gb::scenes::PropTuning::shared(s.engine()));
            robot = &s.createObject("Robot");
            robot->setTag("Player");
            robot->transform().setPosition({20, 1, 0});
            auto& body = robot->addComponent<Body>();
            body.useGravity = false;
            body.colliders.push_back(gb::ColliderSettings::sphere(0.3f));
            robot->addComponent<gb::game::RobotBody>().pieces = {&body};
        });
    }
    void moveRobot(glm::vec3 to) {
        robot->getComponent<Body>()->setPosition(to);
        robot->getComponent<Body>()->setVelocity(glm::vec3(0));
    }
    void steps(int n) { f.steps(n); }
};

TrapData trap(TrapKind kind) {
    TrapData d;
    d.kind = kind;
    d.busyTime = kind == TrapKind::Rotator ? 2.0f : 1.0f;
    return d;
}

// The hammer swings when something comes in, then rests: a robot that stays under it is struck once, and
// one that steps out and back within the second is not struck again; after the rest a new entry swings it.
// The head falling through the trigger itself never counts.
TEST(HammerTrap, SwingsAtMostOncePerSecondAndOnlyForNewEntries) {
    TrapScene t(trap(TrapKind::Hammer));
    auto* hammer = t.trap->getComponent<gb::game::HammerTrap>();
    int swings = 0;
    bool was = false;
    const auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            t.steps(1);
            swings += hammer->isSwinging() && !was;
            was = hammer->isSwinging();
        }
    };
    run(20);
    EXPECT_EQ(swings, 0) << "nothing came near";
    t.moveRobot({0.4f, 0.6f, 0.3f});
    run(300);
    EXPECT_EQ(swings, 1) << "one swing for a robot that stays 3 s";
    t.moveRobot({20, 1, 0});
    run(5);
    t.moveRobot({0.4f, 0.6f, 0.3f});
    run(10);
    EXPECT_EQ(swings, 2) << "a new entry after the rest swings it again";
    t.moveRobot({20, 1, 0});
    run(30);
    t.moveRobot({0.4f, 0.6f, 0.3f});
    run(100);
    EXPECT_EQ(swings, 2) << "an entry within the second after a swing does not";
    EXPECT_GE(t.f.plays("hammer"), 2) << "each swing slams";
}

// The head falls fast enough to hurt where it lands, then rises back to where it rests.
TEST(HammerTrap, TheHeadFallsOntoTheFloorAndRisesAgain) {
    TrapScene t(trap(TrapKind::Hammer));
    auto* hammer = t.trap->getComponent<gb::game::HammerTrap>();
    const float top = hammer->head->transform().position().y;
    hammer->swing();
    float lowest = top, fastest = 0;
    for (int i = 0; i < 100; ++i) {
        t.steps(1);
        lowest = std::min(lowest, hammer->head->transform().position().y);
        fastest = std::max(fastest, glm::length(hammer->head->getComponent<Body>()->velocity()));
    }
    EXPECT_NEAR(lowest, hammer->strikePosition.y, 0.01f);
    EXPECT_GT(fastest, 20.0f) << "fast enough for a medium hit on the player's robot";
    EXPECT_NEAR(hammer->head->transform().position().y, top, 0.01f);
    EXPECT_FALSE(hammer->isSwinging());
}

// The rotating trap turns for 2 s after an entry, then stops; its knockdown volume is live only meanwhile.
TEST(RotatingTrap, TurnsForTwoSecondsAfterAnEntryWithItsKnockdownVolumeLiveOnlyMeanwhile) {
    TrapScene t(trap(TrapKind::Rotator));
    auto* rotator = t.trap->getComponent<gb::game::RotatingTrap>();
    t.steps(10);
    EXPECT_FALSE(rotator->hurtVolume->enabled());
    t.moveRobot({2.0f, 1.0f, 0});
    t.steps(2);
    EXPECT_TRUE(rotator->rotating);
    EXPECT_TRUE(rotator->hurtVolume->enabled());
    t.steps(100);
    const float angle = rotator->angle();
    EXPECT_GT(rotator->speed(), 300.0f);
    t.steps(100);
    EXPECT_FALSE(rotator->rotating) << "2 s after the entry";
    t.steps(40);
    EXPECT_EQ(rotator->speed(), 0.0f) << "and it comes to rest";
    EXPECT_FALSE(rotator->hurtVolume->enabled());
    EXPECT_NE(rotator->angle(), angle);
    const float rest = rotator->angle();
    t.steps(100);
    EXPECT_EQ(rotator->angle(), rest) << "the robot standing in it is no new entry";
}

// The saw comes up at once and cuts for its work time, sinks for its reload time, and so on: the first
// spell up lasts the work time too.
TEST(SawTrap, IsUpForItsWorkTimeAndDownForItsReloadTimeOverAndOver) {
    TrapData d = trap(TrapKind::Saw);
    d.workTime = 2;
    d.reloadTime = 1;
    TrapScene t(d);
    auto* saw = t.trap->getComponent<gb::game::SawTrap>();
    std::vector<int> upSteps;
    int up = 0;
    for (int i = 0; i < 900; ++i) {
        t.steps(1);
        if (saw->goUp) {
            ++up;
        } else if (up > 0) {
            upSteps.push_back(up);
            up = 0;
        }
    }
    ASSERT_GE(upSteps.size(), 3u);
    for (int u : upSteps) EXPECT_NEAR(u, 200, 1) << "2 s up each time";
    EXPECT_NEAR(900 - 200 * static_cast<int>(upSteps.size()) - up, 100 * static_cast<int>(upSteps.size()), 2)
        << "1 s down between";
}

TEST(SawTrap, TheBladeRacesAlongItsSlotWhileUpAndHidesUnderTheFloorWhileDown) {
    TrapScene t(trap(TrapKind::Saw));
    auto* saw = t.trap->getComponent<gb::game::SawTrap>();
    float minX = 0, maxX = 0;
    for (int i = 0; i < 250; ++i) {
        t.steps(1);
        const glm::vec3 at = saw->blade->transform().localPosition();
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        if (saw->isCutting()) {
            EXPECT_GT(at.y, 0.0f);
        }
    }
    EXPECT_NEAR(minX, -saw->halfTravel, 0.1f);
    EXPECT_NEAR(maxX, saw->halfTravel, 0.1f);
    t.steps(150);
    ASSERT_TRUE(saw->goDown);
    EXPECT_LT(saw->blade->transform().position().y + 0.75f, 0.0f) << "the whole blade is below the floor";
}

// The snare holds the robot while any piece of it is inside, lets it go when the last one has left, and
// drags its pelvis meanwhile.
TEST(SnareTrap, HoldsWhileAnyPieceOfTheRobotIsInsideAndDragsItsPelvis) {
    TrapScene t(trap(TrapKind::Snare));
    auto* snare = t.trap->getComponent<gb::game::SnareTrap>();
    GameObject& other = t.f.scene().createObject("OtherPiece");
    other.setTag("Player");
    auto* body = t.robot->getComponent<Body>();
    t.moveRobot({0, 0.5f, 0});
    t.steps(2);
    ASSERT_TRUE(snare->holding);
    gb::TriggerContact secondPiece{&other, other.tag()};
    snare->onTriggerEnter(secondPiece);
    EXPECT_EQ(snare->piecesInside(), 2);

    body->setVelocity({6, 0, 0});
    t.steps(1);
    EXPECT_LT(body->velocity().x, 6.0f * 0.85f) << "dragged";
    t.moveRobot({20, 1, 0});
    t.steps(2);
    EXPECT_TRUE(snare->holding) << "another piece is still in";
    snare->onTriggerExit(secondPiece);
    EXPECT_FALSE(snare->holding);
    body->setVelocity({6, 0, 0});
    t.steps(1);
    EXPECT_FLOAT_EQ(body->velocity().x, 6.0f) << "free again";
}

}  // namespace
