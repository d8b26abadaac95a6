#pragma once

#include "engine/ui/Build.h"
#include "game/garage/CatalogPanel.h"
#include "game/garage/LegsCatalog.h"
#include "game/robot/RobotModels.h"
#include "scenes/SceneContent.h"
#include "scenes/layout/GarageLayout.h"

#include <glm/glm.hpp>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gb {
class Engine;
class GameObject;
class Scene;
}  // namespace gb

namespace gb::game {
class ArenaUnlockPanel;
struct Economy;
class FightButtonEnergyCheck;
class FightEnergy;
class GarageCameraRig;
class GarageMenu;
class GarageRobotPose;
class LevelButton;
class LevelResultPanel;
struct ModelOffer;
class ShopItem;
struct StatTables;
struct UpgradeRowSpec;
class UpgradeRow;
class Wallet;
}  // namespace gb::game

/// The garage's builder, one file per part of the garage: the workshop and the map's dioramas, the robot on
/// its lift with its previews, the camera, the menu, the level map, the catalogs, the upgrade panels and the
/// result panels.
namespace gb::scenes::garage {

// Where the robot stands (its root at legs model 0); the legs catalog moves it up and down from here.
inline constexpr glm::vec3 kRobotSpot{game::LegsCatalog::kRobotX, game::LegsCatalog::kRobotHeights[0],
                                      game::LegsCatalog::kRobotZ};
inline constexpr float kFloorY = kRobotSpot.y;
// The level map's arena dioramas stand behind the menu camera, one place per arena.
inline constexpr float kMapZ = kRobotSpot.z + 11.5f;
inline constexpr float kMapSpacing = 5.0f;

/// Everything the builder hands from one part of the garage to another. The catalogs keep it (shared) to
/// build their cards when they are first opened.
class GarageBuilder : public std::enable_shared_from_this<GarageBuilder> {
public:
    GarageBuilder(Scene& scene, const SceneContent& content);

    void build();

    /// Writes what the cards of a catalog not built yet would write when the garage wakes: each model's
    /// state in the store, where it has none.
    void settleCardStates(int category);
    /// Builds a catalog's cards and their upgrade panels after the garage was built, hidden until the
    /// panel shows them, in the places and drawing order they would have had from the start.
    void buildCardsLater(int category);

private:
    // The set: GarageWorkshop.cpp.
    void buildWorkshop();
    void buildWorkshopProps(GameObject& root);
    void buildMapDioramas();
    static float mapX(int place);

    // The robot and its previews: RobotPreview.cpp.
    GameObject& pivot(const std::string& name);
    void buildRobot();
    void previews(game::RobotList list, int entries, std::vector<GameObject*>& solid,
                  std::vector<GameObject*>& transparent);
    GameObject& batteryModel(int model, float alpha);
    GameObject& shieldModel(float alpha);

    // The camera and its views: GarageCamera.cpp.
    void buildCamera();

    // The menu: GarageMenuPanel.cpp.
    void buildTopBar();
    void buildWalletPanel();
    void buildEnergyPanel();
    void buildFirstScreen();
    void buildPartButtons();
    void buildFightAndHomeButtons();
    void buildRewardPanel();

    // The level map: LevelMapPanel.cpp.
    void buildLevelMap();
    void buildArenaPlace(GameObject& strip, int place, float spacing);
    GameObject& buildClosedPlacard(GameObject& group, int arena, glm::vec2 at, glm::vec2 size);
    game::LevelButton& buildLevelButton(GameObject& parent, int level, glm::vec2 at, float size,
                                        const Palette& p);
    void buildGate(GameObject& group, int arena, glm::vec2 at);

    // The catalogs and their cards: CatalogPanels.cpp.
    void buildCatalogs();
    void buildBodyCatalogs();
    void buildGearCatalogs();
    void bindCategoryButtons();
    template <class Panel>
    Panel& catalogObject(int category);
    void buildCatalogCards(game::CatalogPanel& panel, GameObject& window, int category);
    std::string modelName(int category, int model) const;
    std::pair<glm::vec3, glm::vec3> modelPaints(int category, int model) const;
    GameObject& buildCard(GameObject& row, int category, int model, glm::vec2 at, game::CatalogPanel* panel);
    void buildCardFace(GameObject& card, int category, int model, const game::ModelOffer& offer);
    void buildCardButtons(GameObject& card, game::ShopItem& item, const game::ModelOffer& offer);

    // The upgrade panels: UpgradePanels.cpp.
    GameObject& buildUpgradePanel(int category, int model, const game::ModelOffer& offer);
    void buildUpgradeRow(GameObject& card, int category, int model, const game::UpgradeRowSpec& spec,
                         glm::vec2 offset);
    void buildUpgradeBuyButton(GameObject& row, game::UpgradeRow& c);

    // The result of the last fight: ResultPanels.cpp.
    void buildResultPanels();
    void buildResultStars(GameObject& card);
    void buildResultRewards(GameObject& card);

    Scene& scene_;
    const SceneContent& content_;
    Engine& engine_;
    const GarageLayout& layout_;
    const game::Economy& economy_;
    const game::StatTables& stats_;
    const game::RobotModelLibrary& models_;
    GameObject* screen_ = nullptr;
    GameObject* robotRoot_ = nullptr;
    GameObject* rewardPanel_ = nullptr;
    std::map<std::string, GameObject*> pivots_;
    game::Wallet* wallet_ = nullptr;
    game::GarageMenu* menu_ = nullptr;
    game::LevelResultPanel* result_ = nullptr;
    game::FightEnergy* energy_ = nullptr;
    game::FightButtonEnergyCheck* checker_ = nullptr;
    game::GarageCameraRig* rig_ = nullptr;
    game::GarageRobotPose* pose_ = nullptr;
    std::array<game::CatalogPanel*, 8> catalogs_{};
    std::array<ui::Button*, 8> categoryButtons_{};
    std::array<std::pair<std::string, std::string>, 8> categoryOps_{};
    std::array<GameObject*, 6> levelsPanels_{};
    std::array<GameObject*, 6> closedPlacards_{};
    std::array<game::ArenaUnlockPanel*, 6> gates_{};
    std::vector<game::LevelButton*> levelButtons_;
    // While cards are built late: where their upgrade panels are made hidden before they join the screen.
    GameObject* staging_ = nullptr;
    // Upgrade panels built late, kept after the catalogs and before what is drawn over them.
    std::size_t lateUpgradePanels_ = 0;
};

}  // namespace gb::scenes::garage
