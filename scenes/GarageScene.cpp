#include "scenes/GarageScene.h"

#include "engine/core/Engine.h"
#include "game/garage/Economy.h"
#include "game/garage/GarageMenu.h"
#include "game/garage/Wallet.h"
#include "game/levels/FightButtonEnergyCheck.h"
#include "game/levels/FightEnergy.h"
#include "game/levels/LevelResultPanel.h"
#include "game/robot/StatTables.h"
#include "scenes/SettingsPanel.h"
#include "scenes/garage/CatalogCards.h"
#include "scenes/garage/GarageBuilder.h"

namespace gb::scenes {

namespace garage {

GarageBuilder::GarageBuilder(Scene& scene, const SceneContent& content)
    : scene_(scene),
      content_(content),
      engine_(scene.engine()),
      layout_(garageLayout(engine_)),
      economy_(game::Economy::shared(engine_)),
      stats_(game::StatTables::shared(engine_)),
      models_(game::RobotModelLibrary::shared(engine_)) {}

void GarageBuilder::build() {
    // Creation order is the order the components wake in: the wallet first (the cards read it when they are
    // first shown), the result before the level buttons (they read the result it writes).
    auto& logic = scene_.createObject("GarageLogic");
    wallet_ = &logic.addComponent<game::Wallet>();
    menu_ = &logic.addComponent<game::GarageMenu>();
    result_ = &logic.addComponent<game::LevelResultPanel>();
    energy_ = &logic.addComponent<game::FightEnergy>();
    checker_ = &logic.addComponent<game::FightButtonEnergyCheck>();
    checker_->fightEnergy = energy_;

    buildWorkshop();
    buildRobot();
    buildMapDioramas();
    buildCamera();

    screen_ = &ui::Build::screen(scene_, "GarageInterface").gameObject();
    buildTopBar();
    buildFirstScreen();
    buildPartButtons();
    buildFightAndHomeButtons();
    buildRewardPanel();
    buildLevelMap();
    buildCatalogs();
    // The "not enough" panel opens from the cards and the upgrade rows, so it is drawn over them.
    rewardPanel_->setParent(nullptr, false);
    rewardPanel_->setParent(screen_, false);
    buildResultPanels();
    buildSettingsPanel(*screen_);
}

}  // namespace garage

void buildGarageScene(Scene& scene, const SceneContent& content) {
    std::make_shared<garage::GarageBuilder>(scene, content)->build();
}

void buildEveryCatalogCard(Scene& scene) {
    std::vector<garage::CatalogCards*> catalogs;
    for (GameObject* object : scene.objects())
        for (auto* cards : object->getComponents<garage::CatalogCards>()) catalogs.push_back(cards);
    for (auto* cards : catalogs) cards->build();
}

}  // namespace gb::scenes
