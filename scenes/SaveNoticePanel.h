#pragma once

namespace gb {
class Scene;
}

namespace gb::game {
class SaveNotice;
}

namespace gb::scenes {

/// Adds the save notice to a scene: a card at the top that says when progress is not being saved (over
/// every other screen, touching only its own area so play can go on under it) and a small "Not saved" tag.
game::SaveNotice& addSaveNotice(Scene& scene);

}  // namespace gb::scenes
