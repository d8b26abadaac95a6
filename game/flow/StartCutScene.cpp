#include "game/flow/StartCutScene.h"

#include "engine/core/Engine.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"

namespace gb::game {

void StartCutScene::onCreated() {
    engine().analytics().initialize();
}

void StartCutScene::onFirstUpdate() {
    invoke("OpenNextScene", time);
    if (engine().store().hasKey(keys::numbered(keys::kArenaLvlNum, 1)) && !isTesting) OpenNextScene();
}

// The pending call dies with the intro scene when the garage replaces it, so the garage loads once.
void StartCutScene::OpenNextScene() {
    engine().loadScene(scene::kGarage);
}

void StartCutScene::SkipButton() {
    OpenNextScene();
}

const OperationTable* StartCutScene::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("OpenNextScene", &StartCutScene::OpenNextScene)
                                            .add("SkipButton", &StartCutScene::SkipButton);
    return &table;
}

}  // namespace gb::game
