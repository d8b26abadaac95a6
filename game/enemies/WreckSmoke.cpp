#include "game/enemies/WreckSmoke.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/graphics/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

namespace gb::game {

void WreckSmoke::addPuffs(int count) {
    for (int i = 0; i < count; ++i) {
        auto& puff = gameObject().addComponent<ShapeRenderer>();
        puff.shape = ShapeDesc::sphere();
        puff.material = Material::paint({0.16f, 0.15f, 0.14f}, 1.0f);
        puff.material.baseColour.a = 0.0f;
        puff.material.castsShadow = false;
        puff.scale = glm::vec3(startSize);
    }
}

void WreckSmoke::onFrame() {
    age_ += time().deltaTime();
    const GameObject* from = source.get();
    if (!from || age_ >= seconds) {
        scene().destroy(gameObject());
        return;
    }
    gameObject().transform().setPosition(from->transform().position());
    const auto puffs = gameObject().getComponents<ShapeRenderer>();
    const float n = static_cast<float>(std::max<std::size_t>(puffs.size(), 1));
    // The plume starts thin, stands for most of its time, and thins out over its last second.
    const float plume = std::min({age_ / 0.4f, (seconds - age_) / 1.0f, 1.0f});
    for (std::size_t i = 0; i < puffs.size(); ++i) {
        const float phase = std::fmod(age_ / puffSeconds + static_cast<float>(i) / n, 1.0f);
        // Each puff drifts a little to its own side as it rises, so the plume is not a straight column.
        const float side = 6.2831853f * static_cast<float>(i) / n * 2.3f;
        const float drift = 0.35f * phase;
        puffs[i]->offset = {std::cos(side) * drift, 0.3f + riseHeight * phase, std::sin(side) * drift};
        puffs[i]->scale = glm::vec3(startSize + (endSize - startSize) * std::sqrt(phase));
        const float fade = std::min(phase / 0.15f, 1.0f) * (1.0f - phase);
        puffs[i]->material.baseColour.a = opacity * fade * plume;
    }
}

void WreckSmoke::remapReferences(const CloneMap& map) {
    map.remap(source);
}

}  // namespace gb::game
