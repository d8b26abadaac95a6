#pragma once

#include "engine/core/Component.h"

namespace gb::ui {
class Text;
}

namespace gb::scenes {

/// The small settings panel of the intro and the garage: volumes, full screen and shadow quality.
/// Its buttons call these operations; the labels show the current choices.
class SettingsPanel : public ComponentOf<SettingsPanel> {
public:
    GameObject* panel = nullptr;
    ui::Text* masterText = nullptr;
    ui::Text* soundText = nullptr;
    ui::Text* fullscreenText = nullptr;
    ui::Text* shadowsText = nullptr;
    /// Volume change per press.
    float step = 0.1f;

    void onFirstUpdate() override;
    void open();
    void close();
    void masterDown();
    void masterUp();
    void soundDown();
    void soundUp();
    void toggleFullscreen();
    void toggleShadows();
    void refresh();
    const OperationTable* operations() const override;
    void remapReferences(const CloneMap& map) override;
};

/// Builds the settings button (top right) and its panel on a screen object, wired to a SettingsPanel.
SettingsPanel& buildSettingsPanel(GameObject& screen);

}  // namespace gb::scenes
