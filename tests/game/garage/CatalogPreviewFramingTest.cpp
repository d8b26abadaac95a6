#include "app/GameApp.h"
#include "engine/core/Scene.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "game/garage/CatalogPanel.h"
#include "game/garage/Economy.h"
#include "tests/support/GarageCatalogs.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Each catalog's camera view shows the part it sells whole, in the picture between the top bar and the
// catalog panel: every model of every category, as the player steps through them with the arrows, at 720p
// and 1080p. The real garage, headless (the camera and the interface lay out the same without a GPU).
namespace {

using Category = gb::test::GarageCatalog;
constexpr const auto& kCategories = gb::test::kGarageCatalogs;

struct Case {
    Category category;
    int width, height;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.category.kind << " at " << c.width << "x" << c.height;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Category& c : kCategories)
        for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080)})
            all.push_back({c, size.x, size.y});
    return all;
}

/// A shape's own extent around its centre, before its scale.
glm::vec3 halfExtent(const gb::ShapeDesc& shape) {
    using Kind = gb::ShapeDesc::Kind;
    switch (shape.kind) {
        case Kind::RoundedBox:
            return shape.size * 0.5f;
        case Kind::Capsule:
            return {shape.size.x, shape.size.y * 0.5f, shape.size.x};
        case Kind::Plane:
            return {0.5f, 0.0f, 0.5f};
        default:
            return glm::vec3(0.5f);
    }
}

/// The pixel rectangle the shown shapes under `root` cover (the corners of each shape's box projected);
/// `behind` is set when a corner lies behind the camera.
struct Covered {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    int shapes = 0;
    bool behind = false;
};
void cover(const gb::GameObject& root, const gb::Camera& camera, glm::vec2 viewport, Covered& out) {
    if (!root.activeInHierarchy()) return;
    for (const gb::ShapeRenderer* shape : root.getComponents<gb::ShapeRenderer>()) {
        if (!shape->enabled()) continue;
        ++out.shapes;
        const glm::mat4 model = shape->modelMatrix();
        const glm::vec3 h = halfExtent(shape->shape);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
            const auto at = camera.worldToScreen(glm::vec3(model * glm::vec4(local, 1.0f)), viewport);
            if (!at) {
                out.behind = true;
                continue;
            }
            out.min = glm::min(out.min, glm::vec2(*at));
            out.max = glm::max(out.max, glm::vec2(*at));
        }
    }
    for (const gb::GameObject* child : root.children()) cover(*child, camera, viewport, out);
}

class CatalogPreviewFraming : public ::testing::TestWithParam<Case> {};

TEST_P(CatalogPreviewFraming, ThePartShowsWholeBetweenTheTopBarAndThePanel) {
    const Case c = GetParam();
    gb::test::TempDir dir;
    gb::app::Options o;
    o.headless = true;
    o.dataDir = dir.path().string();
    o.logLevel = "warn";
    o.scene = "garage";
    o.width = c.width;
    o.height = c.height;
    gb::app::GameApp app(o);
    int code = 0;
    ASSERT_TRUE(app.init(code));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) app.runFrame();
    };
    auto find = [&](const std::string& name) { return app.engine().currentScene()->find(name); };
    auto click = [&](gb::GameObject* object) {
        ASSERT_NE(object, nullptr);
        object->getComponent<gb::ui::Button>()->click();
        frames(1);
    };
    frames(5);
    click(find("FirstButton"));
    frames(30);
    click(find(c.category.button));
    gb::GameObject* panelObject = find(c.category.catalog);
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->getComponent<gb::game::CatalogPanel>();
    ASSERT_NE(panel, nullptr);
    const glm::vec2 viewport{static_cast<float>(c.width), static_cast<float>(c.height)};
    const int models = gb::game::Economy::kModelCounts[c.category.index];
    for (int m = 0; m < models; ++m) {
        if (m > 0) click(panelObject->findChild("Window/Right"));
        // The camera glides to the view (and with the legs, the lift to their height).
        frames(150);
        ASSERT_EQ(panel->activeItemNumber, m);
        const gb::Camera camera = find("Main Camera")->getComponent<gb::CameraComponent>()->camera();
        Covered part;
        for (const gb::GameObject* preview : panel->previews())
            if (preview) cover(*preview, camera, viewport, part);
        SCOPED_TRACE(c.category.kind + std::string(" model ") + std::to_string(m));
        ASSERT_GT(part.shapes, 0) << "no preview is shown";
        EXPECT_FALSE(part.behind) << "part of it is behind the camera";
        const float topBar = find("TopBar")->getComponent<gb::ui::Element>()->pixelRect().bottom();
        const float panelTop = panelObject->getComponent<gb::ui::Element>()->pixelRect().y;
        EXPECT_GE(part.min.x, 0.0f) << "cut off on the left";
        EXPECT_LE(part.max.x, viewport.x) << "cut off on the right";
        EXPECT_GE(part.min.y, topBar) << "behind the top bar (" << part.min.y << " < " << topBar << ")";
        EXPECT_LE(part.max.y, panelTop) << "behind the catalog (" << part.max.y << " > " << panelTop << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(EachCategoryAndSize, CatalogPreviewFraming, ::testing::ValuesIn(cases()),
                         gb::test::PrintedName());

}  // namespace
