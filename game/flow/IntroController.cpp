#include "game/flow/IntroController.h"

#include "engine/core/Engine.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/store/ProgressStore.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"

namespace gb::game {

void IntroController::onCreated() {
    engine().analytics().initialize();
}

void IntroController::onFirstUpdate() {
    invoke("OpenNextScene", seconds);
    if (engine().store().hasKey(keys::numbered(keys::kArenaLevelNumber, 1)) && !isTesting) openGarage();
}

// The pending call dies with the intro scene when the garage replaces it, so the garage loads once.
void IntroController::openGarage() {
    engine().loadScene(scene::kGarage);
}

void IntroController::skip() {
    openGarage();
}

const OperationTable* IntroController::operations() const {
    static const OperationTable table = OperationTable()
                                            .add("OpenNextScene", &IntroController::openGarage)
                                            .add("SkipButton", &IntroController::skip);
    return &table;
}

}  // namespace gb::game
