#pragma once

#include "engine/audio/SilentAudio.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLookup.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/tutorials/ArenaEntry.h"
#include "tests/game/GameHarness.h"

#include <string_view>
#include <vector>

namespace gb::test {

/// The real arena of a level of arena 1, its opening skipped, with a silent mixer that holds the shapes of
/// the shipped clips (every take, pitch and brightness) and records what played.
struct SoundArena {
    GameHarness h;
    SilentAudio audio{h.engine.log()};

    explicit SoundArena(int level) {
        h.engine.setAudio(&audio);
        SoundBank::load(contentDir() / "sounds", audio.sampleRate(), h.engine.log(),
                        SoundBank::Render::LengthOnly)
            .installInto(audio);
        h.registerScenes(testContent());
        h.store->setInt(keys::kArenaLevelNumber, level);
        h.engine.loadScene(game::scene::arena(1));
        h.seconds(0.5);
        findInScene<game::ArenaEntry>(scene())->finishAnimation();
        h.frame();
    }
    // The scene goes before the mixer its sources live in.
    ~SoundArena() {
        if (Scene* s = h.engine.currentScene()) s->unload();
    }
    Scene& scene() { return *h.engine.currentScene(); }
    /// What started of `clip` from the `from`-th record of the mixer on.
    std::vector<PlayRecord> starts(std::string_view clip, std::size_t from = 0) const {
        std::vector<PlayRecord> found;
        for (std::size_t i = from; i < audio.plays().size(); ++i)
            if (audio.plays()[i].clip == clip) found.push_back(audio.plays()[i]);
        return found;
    }
};

}  // namespace gb::test
