#include "engine/physics/Body.h"
#include "engine/physics/ScenePhysics.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/EnemyHitPart.h"
#include "tests/game/GameHarness.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

namespace {

struct HitCase {
    const char* tag;
    float speed;         // speed the striking fist flies at, m/s
    float expectedLoss;  // health the struck body part must lose
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.tag << " at " << c.speed << " m/s";
}

// A fist flying at a known speed into an enemy's body part, through the real physics: the contact's speed
// reaches the part's filter, is scaled by the body factor 1.5 and weighed by its band, and the tag's damage
// is taken. "PlayerHand5" does 16 per weight: 12 m/s → power 18 (below the bands: no damage),
// 22 → 33 (weight 0.5: 8), 28 → 42 (weight 1: 16), 36 → 54 (weight 1.5: 24).
class PhysicalHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(PhysicalHitTest, KnownSpeedAndTagLoseTheTabledHealth) {
    const HitCase c = GetParam();
    gb::test::GameHarness h;
    gb::game::EnemyHealth* hp = nullptr;
    gb::Body* fist = nullptr;
    h.engine.registerScene(0, "hit", [&](gb::Scene& s) {
        auto& enemy = s.createObject("Enemy");
        enemy.setTag("Enemy");
        hp = &enemy.addComponent<gb::game::EnemyHealth>();
        hp->hp = hp->maxHp = 1000;
        auto& part = s.createObject("spine2", &enemy);
        part.setTag("Enemy");
        part.transform().setPosition({0, 1, 0});
        auto& body = part.addComponent<gb::Body>();
        body.isKinematic = true;  // a part held in place, as its joints would
        body.colliders.push_back(gb::ColliderSettings::box({0.35f, 0.25f, 0.2f}));
        auto& filter = part.addComponent<gb::game::EnemyHitPart>();
        filter.enemyHealth = hp;
        filter.playerPunchTags = {"PlayerHand5"};
        auto& fistObject = s.createObject("Fist");
        fistObject.setTag(c.tag);
        fistObject.transform().setPosition({0, 1, -3});
        fist = &fistObject.addComponent<gb::Body>();
        fist->mass = 2.5f;
        fist->useGravity = false;
        fist->continuousCollision = true;
        fist->colliders.push_back(gb::ColliderSettings::sphere(0.1f));
    });
    h.engine.loadScene(0);
    h.seconds(2.5);  // a new part ignores hits for its first 2 s
    const float before = hp->hp;
    fist->setVelocity({0, 0, c.speed});
    h.seconds(0.5);
    EXPECT_NEAR(before - hp->hp, c.expectedLoss, 0.01f) << c.tag << " at " << c.speed;
}

INSTANTIATE_TEST_SUITE_P(Bands, PhysicalHitTest,
                         ::testing::Values(HitCase{"PlayerHand5", 12, 0}, HitCase{"PlayerHand5", 22, 8},
                                           HitCase{"PlayerHand5", 28, 16}, HitCase{"PlayerHand5", 36, 24},
                                           HitCase{"NotAStrikingTag", 36, 0}),
                         gb::test::PrintedName());

}  // namespace

#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/robot/RobotBody.h"

namespace {

struct PieceCase {
    const char* piece;
    float expectedLoss;  // "PlayerHand1" deals 8 per weight
};

void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << c.piece;
}

// The real enemy template spawned in arena 1: its hands carry the tag they strike the player with, yet a
// fist landing on one still takes the hand's factor (25 × 0.5 is below every band), while the same blow on
// the chest (25 × 1.5 = 37.5, weight 0.5) and the head (25 × 2 = 50, weight 1.5) counts.
class EnemyPieceFactor : public ::testing::TestWithParam<PieceCase> {};

TEST_P(EnemyPieceFactor, AFistOnTheRealTemplateTakesThePiecesFactor) {
    const PieceCase c = GetParam();
    gb::test::GameHarness h;
    h.registerScenes(gb::test::testContent());
    h.store->setInt(gb::keys::kArenaLevelNumber, 1);
    h.engine.loadScene(gb::game::scene::arena(1));
    h.seconds(2.5);  // past the new parts' lock
    gb::Scene& scene = *h.engine.currentScene();
    gb::game::EnemyHealth* hp = nullptr;
    for (gb::GameObject* o : scene.objects())
        if (o->name() == "Enemy" && o->activeInHierarchy()) hp = o->getComponent<gb::game::EnemyHealth>();
    ASSERT_NE(hp, nullptr);
    auto* body = hp->gameObject().getComponent<gb::game::RobotBody>();
    ASSERT_NE(body, nullptr);
    gb::Body* piece = body->piece(c.piece);
    ASSERT_NE(piece, nullptr);
    auto* filter = piece->gameObject().getComponent<gb::game::EnemyHitPart>();
    ASSERT_NE(filter, nullptr);
    gb::GameObject* fist = scene.find("PlayerRobot");
    gb::Collision hit;
    hit.other = fist;
    hit.otherTag = "PlayerHand1";
    hit.relativeSpeed = 25;
    const float before = hp->hp;
    filter->onCollisionEnter(hit);
    EXPECT_NEAR(before - hp->hp, c.expectedLoss, 0.01f) << c.piece;
}

INSTANTIATE_TEST_SUITE_P(Pieces, EnemyPieceFactor,
                         ::testing::Values(PieceCase{"handR", 0}, PieceCase{"handL", 0},
                                           PieceCase{"spine2", 4}, PieceCase{"head", 12}),
                         [](const ::testing::TestParamInfo<PieceCase>& info) {
                             return std::string(info.param.piece);
                         });

}  // namespace
