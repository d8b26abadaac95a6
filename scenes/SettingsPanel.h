#pragma once

#include "engine/core/Component.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gb {
class Log;
}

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

/// The controls card of the settings panel: what the player does, and the keys, buttons and gestures for it.
struct ControlsCard {
    struct Row {
        std::string action;
        std::string keys;
    };
    std::string title;
    std::vector<Row> rows;

    /// The card as shipped, for a file that cannot be read.
    static ControlsCard builtIn();
};

/// Reads the card from `file` (content/layout/controls.json); every fault is logged naming the file and the
/// field, a faulty row is left out, and a file that cannot be read, or leaves no row, gives the built-in
/// card.
ControlsCard readControlsCard(const std::filesystem::path& file, Log& log);

/// Builds the settings button (top right) and its panel on a screen object, wired to a SettingsPanel.
SettingsPanel& buildSettingsPanel(GameObject& screen);

}  // namespace gb::scenes
