#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace {

// A robot's bodies hang deep in their object trees; every world value of a deep, turned and scaled chain
// must be what the chain's matrices make.
struct TransformChainTest : ::testing::Test {
    gb::Engine engine{1, gb::LogLevel::Off};
    std::vector<gb::GameObject*> chain;
    glm::mat4 reference{1.0f};

    void SetUp() override {
        engine.registerScene(0, "s", [](gb::Scene&) {});
        engine.loadScene(0);
        gb::GameObject* parent = nullptr;
        for (int i = 0; i < 9; ++i) {
            auto& o = engine.currentScene()->createObject("link", parent);
            const glm::vec3 position{0.3f * float(i) - 1, 0.5f, 0.2f * float(i % 3)};
            const glm::quat rotation =
                glm::angleAxis(0.4f + 0.3f * float(i), glm::normalize(glm::vec3(1, i, 2)));
            const float scale = i % 2 ? 1.25f : 0.9f;
            o.transform().setLocalPosition(position);
            o.transform().setLocalRotation(rotation);
            o.transform().setLocalScale(glm::vec3(scale));
            reference = reference * glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation) *
                        glm::scale(glm::mat4(1), glm::vec3(scale));
            chain.push_back(&o);
            parent = &o;
        }
    }
};

void expectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_LT(glm::length(a - b), 1e-4f) << a.x << " " << a.y << " " << a.z;
}

TEST_F(TransformChainTest, WorldValuesAreTheChainsMatrices) {
    const gb::Transform& leaf = chain.back()->transform();
    expectNear(leaf.position(), glm::vec3(reference[3]));
    expectNear(leaf.transformPoint({1, 2, 3}), glm::vec3(reference * glm::vec4(1, 2, 3, 1)));
    expectNear(leaf.inverseTransformPoint(glm::vec3(reference * glm::vec4(1, 2, 3, 1))), {1, 2, 3});
    const glm::mat4 m = leaf.localToWorld();
    for (int c = 0; c < 4; ++c) expectNear(glm::vec3(m[c]), glm::vec3(reference[c]));
    // The rotation alone takes the reference's unit axes onto its scaled ones.
    const float scale = leaf.lossyScale().x;
    expectNear(leaf.rotation() * glm::vec3(scale, 0, 0), glm::vec3(reference[0]));
}

TEST_F(TransformChainTest, SettingAWorldPoseDeepDownReadsBack) {
    gb::Transform& leaf = chain.back()->transform();
    const glm::quat turn = glm::angleAxis(1.1f, glm::normalize(glm::vec3(0.2f, 1, -0.4f)));
    leaf.setPositionAndRotation({4, -2, 7}, turn);
    expectNear(leaf.position(), {4, -2, 7});
    EXPECT_GT(std::abs(glm::dot(leaf.rotation(), turn)), 1 - 1e-5f);
    gb::Transform& middle = chain[4]->transform();
    middle.setPosition({-1, 1, 1});
    expectNear(middle.position(), {-1, 1, 1});
}

}  // namespace

// Many bodies of one robot are placed in the same parent after each physics step; placing them with the
// parent's frame worked out once must give exactly what placing each on its own gives.
TEST_F(TransformChainTest, PlacingInAParentFrameWorkedOutOnceGivesTheSameLocals) {
    gb::Transform& leaf = chain.back()->transform();
    gb::Transform& other = engine.currentScene()->createObject("other", chain[7]).transform();
    const gb::WorldFrame frame = chain[7]->transform().worldFrame();
    const glm::vec3 position{4, -2, 7};
    const glm::quat turn = glm::angleAxis(1.1f, glm::normalize(glm::vec3(0.2f, 1, -0.4f)));

    leaf.setPositionAndRotation(position, turn);
    other.setPositionAndRotation(position, turn, frame);
    EXPECT_EQ(other.localPosition(), leaf.localPosition());
    EXPECT_EQ(other.localRotation(), leaf.localRotation());

    gb::Transform& root = chain.front()->transform();
    root.setPositionAndRotation(position, turn, frame);  // no parent: the frame does not apply
    EXPECT_EQ(root.localPosition(), position);
    EXPECT_EQ(root.localRotation(), glm::normalize(turn));
}
