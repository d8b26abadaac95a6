#include "engine/physics/Body.h"
#include "game/combat/CollisionTags.h"
#include "game/enemies/SpawnClearance.h"
#include "tests/game/combat/FightFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gb::GameObject;
using gb::Scene;
namespace tags = gb::game::tags;

/// Something tagged in the arena: a robot's physical piece unless it has no body (a robot's root).
struct Piece {
    std::string_view tag;
    glm::vec3 at;
    bool body = true;
    bool shown = true;
};

// Three points in a row, 5 m apart, and the pieces of robots put down by tag.
struct SpawnClearanceTest : ::testing::Test {
    gb::test::FightFixture f;
    std::vector<GameObject*> points;

    void arena(const std::vector<Piece>& pieces) {
        f.load([&, this](Scene& s) {
            for (int i = 0; i < 3; ++i) {
                GameObject& p = s.createObject("Point" + std::to_string(i));
                p.transform().setPosition({5.0f * i, 0, 0});
                points.push_back(&p);
            }
            for (const Piece& piece : pieces) {
                GameObject& o = s.createObject("Piece");
                o.setTag(std::string(piece.tag));
                o.transform().setPosition(piece.at);
                if (piece.body) o.addComponent<gb::Body>().isKinematic = true;
                o.setActive(piece.shown);
            }
        });
    }
    GameObject& pick(int proposed) {
        return gb::game::clearSpawnPoint(f.scene(), points, *points[proposed], 2.5f);
    }
};

TEST_F(SpawnClearanceTest, AFreePointIsKept) {
    arena({{tags::kEnemy, {5, 1, 4}}});
    EXPECT_EQ(&pick(0), points[0]);
}

TEST_F(SpawnClearanceTest, AnOccupiedPointGivesWayToThePointFarthestFromEveryRobot) {
    // The player stands on point 0 and a wreck's piece lies beside point 2, up on something (height does
    // not count).
    arena({{tags::kPlayer, {0.5f, 1, 0}}, {tags::kEnemy, {9, 3, 1}}});
    EXPECT_EQ(&pick(0), points[1]) << "point 1 is 4.5 m from the player; point 2 has a piece 1.4 m off";
    EXPECT_EQ(&pick(2), points[1]);
}

TEST_F(SpawnClearanceTest, OtherTagsHiddenPiecesAndBodilessRootsAreNoRobots) {
    // A robot's root keeps its tag where the robot was made, while its pieces have long moved on.
    arena({{"Ground", {0, 0, 0}},
           {tags::kEnemy, {0, 0, 0.5f}, true, false},
           {tags::kEnemy, {0.5f, 0, 0}, false, true}});
    EXPECT_EQ(&pick(0), points[0]);
}

}  // namespace
