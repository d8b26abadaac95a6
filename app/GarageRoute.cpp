/*
 * Plays a person's way through the menus by feeding mouse presses to the input, one small move per
 * call. drive() is a state machine: it first finishes a pending release, then returns while a
 * pause runs, and otherwise looks for the button its current step needs. A step moves on by a tap
 * or by seeing the scene change, and in several steps tries_ limits the search before fail() ends
 * the route with a reason. Calls must keep coming frame after frame, since a tap needs two of them
 * to complete.
 */
#include "app/GarageRoute.h"

#include "app/AutoplayBot.h"
#include "app/FightReport.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLookup.h"
#include "engine/input/Input.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "game/combat/PlayerHealth.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/StoreKeys.h"
#include "game/levels/VictoryTracker.h"

namespace gb::app {
namespace {

// Takes the first match that is active in the hierarchy and not about to be destroyed, so a hidden
// object of the same name earlier in the list is passed over.
GameObject* findShown(Scene& scene, std::string_view name) {
    for (GameObject* object : scene.objects())
        if (object->name() == name && object->activeInHierarchy() && !object->destroyRequested())
            return object;
    return nullptr;
}

// Also finds inactive objects, which lets the map step tell a level with no button from one whose
// button is merely hidden.
GameObject* findAny(Scene& scene, std::string_view name) {
    for (GameObject* object : scene.objects())
        if (object->name() == name && !object->destroyRequested()) return object;
    return nullptr;
}

// Takes the arenas as one unbroken run of build indices, with the index kArenaCount places after
// the first already outside.
bool inArena(const Scene& scene) {
    return scene.buildIndex() >= game::scene::kArena1 &&
           scene.buildIndex() < game::scene::kArena1 + game::scene::kArenaCount;
}

}  // namespace

void GarageRoute::fail(std::string why) {
    exitCode_ = 3;
    reason_ = std::move(why);
    step_ = Step::Done;
}

void GarageRoute::wait(Engine& engine, double seconds) {
    until_ = engine.time().unscaledTime() + seconds;
}
bool GarageRoute::waiting(Engine& engine) const {
    return engine.time().unscaledTime() < until_;
}

// True means only that a press was sent to the element's centre, not that the button reacted. On
// false the input is untouched, so a caller can try another name in the same frame.
bool GarageRoute::tap(Engine& engine, Input& input, const char* name) {
    Scene* scene = engine.currentScene();
    GameObject* object = scene ? findShown(*scene, name) : nullptr;
    auto* element = object ? object->getComponent<ui::Element>() : nullptr;
    if (!element) return false;
    const glm::vec2 at = element->pixelRect().centre();
    input.mouseMove(at);
    input.mouseButton(MouseButton::Left, true);
    releasePending_ = true;
    return true;
}

void GarageRoute::drive(Engine& engine, Input& input, AutoplayBot* bot) {
    if (releasePending_) {
        // A tap is a press in one frame and the release in the next, as a finger does it.
        input.mouseButton(MouseButton::Left, false);
        releasePending_ = false;
        return;
    }
    Scene* scene = engine.currentScene();
    // Stands after the release, so the press that ended the route or began a pause is still let go
    // on the next call.
    if (!scene || step_ == Step::Done || waiting(engine)) return;
    // A notice that progress is not being saved is read and answered as a person would: play on.
    if (tap(engine, input, "SaveNoticeContinue")) {
        wait(engine, 0.5);
        return;
    }
    const std::string& where = scene->name();
    switch (step_) {
        case Step::Intro:
            if (where == "garage") {
                step_ = Step::Menu;
                wait(engine, 1.5);
            } else if (tap(engine, input, "SkipButton")) {
                wait(engine, 0.5);
            }
            break;
        case Step::Menu:
            // The first screen's button opens the menu; the menu's fight button opens the level map.
            if (tap(engine, input, "FirstButton")) {
                wait(engine, 1.2);
            } else if (tap(engine, input, "FightButton")) {
                step_ = Step::Map;
                wait(engine, 2.0);
            } else if (++tries_ > 20) {
                // Twenty misses each wait 0.5 s and the twenty-first fails, so the search lasts
                // about ten seconds.
                fail("the garage menu has no way to the level map");
            } else {
                wait(engine, 0.5);
            }
            break;
        case Step::Map: {
            GameObject* button = findAny(*scene, "Level" + std::to_string(level_));
            auto* control = button ? button->getComponent<ui::Button>() : nullptr;
            if (!control) {
                fail("the level map has no button for level " + std::to_string(level_));
                break;
            }
            if (!control->interactable) {
                fail("level " + std::to_string(level_) + " is locked");
                break;
            }
            // A store without the energy key is not taken for an empty one; only a stored count of
            // 0 or less stops the route.
            if (engine.store().hasKey(keys::kEnergy) && engine.store().getInt(keys::kEnergy) <= 0) {
                fail("no fight energy left for level " + std::to_string(level_));
                break;
            }
            if (!button->activeInHierarchy()) {
                // The level sits in another arena's place of the map: step the map toward it.
                if (tries_++ > 30 || !tap(engine, input, "RightButt"))
                    fail("level " + std::to_string(level_) + " is out of reach on the map");
                wait(engine, 1.0);
                break;
            }
            tap(engine, input, ("Level" + std::to_string(level_)).c_str());
            step_ = Step::Level;
            tries_ = 0;
            wait(engine, 1.0);
            break;
        }
        case Step::Level:
            if (inArena(*scene)) {
                step_ = Step::Fight;
            } else if (++tries_ > 3) {
                // Three looks each wait another second and the fourth fails, about four seconds
                // after the tap on the level.
                fail("the level did not start (no fight energy?)");
            } else {
                wait(engine, 1.0);
            }
            break;
        case Step::Fight:
            if (!inArena(*scene) || !bot || !bot->finished()) break;
            // Taken while the arena is still the current scene, because the taps of the next step
            // lead out of it.
            fight_ = fightReport(engine, scene, bot->victory());
            step_ = Step::LeaveFight;
            tries_ = 0;
            break;
        case Step::LeaveFight:
            if (where == "garage") {
                step_ = Step::Collect;
                tries_ = 0;
                wait(engine, 1.0);
            } else if (!tap(engine, input, "NextButton") && !tap(engine, input, "NoThanksButton")) {
                wait(engine, 0.5);
            } else {
                wait(engine, 1.0);
            }
            break;
        case Step::Collect:
            if (tap(engine, input, "Collect")) {
                step_ = Step::Done;
                wait(engine, 0.5);
            } else if (++tries_ > 20) {
                step_ = Step::Done;  // nothing to collect (a fight that paid nothing shows no panel)
            } else {
                wait(engine, 0.5);
            }
            break;
        case Step::Done:
            break;
    }
}

}  // namespace gb::app
