#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/ui/Build.h"
#include "game/combat/Knockdown.h"
#include "game/combat/PunchImage.h"
#include "game/robot/RobotBody.h"
#include "scenes/props/PropBuilders.h"
#include "scenes/props/PropTuning.h"

#include <array>

namespace gb::scenes::props {
namespace {

using ui::Build;
using ui::Channel;
using ui::Clip;
using ui::Ease;
using ui::Place;

/// A punch image bursting in: it overshoots, settles, and fades away, then hides itself.
Clip punchClip() {
    Clip c;
    c.name = "Punch";
    c.deactivateAtEnd = true;
    c.track(Channel::Scale, {{0.0f, 0.35f}, {0.09f, 1.25f, Ease::OutQuad}, {0.2f, 1.0f, Ease::InOutQuad}});
    c.track(Channel::Opacity, {{0.0f, 1.0f}, {0.45f, 1.0f}, {0.75f, 0.0f, Ease::InOutQuad}});
    return c;
}

struct PunchWord {
    const char* word;
    glm::vec2 home;
    glm::vec4 burst;
    float size;
};

/// The words and where they burst, round the middle of the screen and clear of the bars and the controls.
/// The last one is never drawn: the punch image skips the end of its list.
constexpr std::array<PunchWord, 4> kWords{{{"POW!", {-470, 110}, {1.0f, 0.55f, 0.1f, 0.9f}, 92},
                                           {"BAM!", {380, 140}, {1.0f, 0.32f, 0.2f, 0.9f}, 88},
                                           {"WHAM!", {-80, 60}, {0.95f, 0.75f, 0.12f, 0.9f}, 84},
                                           {"KRAK!", {0, 40}, {1.0f, 1.0f, 1.0f, 0.9f}, 80}}};

}  // namespace

game::PunchImage& buildPunchImage(Scene&, GameObject& panels) {
    auto& canvas = Build::group(panels, "PunchEffectCanvas");
    auto& punch = canvas.gameObject().addComponent<game::PunchImage>();
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        const PunchWord& w = kWords[i];
        // The home sits where the word belongs; the placement inside it is what the punch image moves.
        auto& home = Build::group(canvas.gameObject(), "PunchHome" + std::to_string(i + 1),
                                  Place::at(ui::anchor::kCentre, w.home, {w.size * 3.2f, w.size * 1.7f}));
        auto& place = Build::group(home.gameObject(), "PunchPlace" + std::to_string(i + 1),
                                   Place::at(ui::anchor::kCentre, {0, 0}, {w.size * 3.2f, w.size * 1.7f}));
        auto& image = Build::group(place.gameObject(), "PunchImage" + std::to_string(i + 1));
        auto& burst = Build::icon(image.gameObject(), "Burst",
                                  Place::fill(-w.size * 0.2f, -w.size * 0.5f, -w.size * 0.2f, -w.size * 0.5f),
                                  UiIcon::Star, w.burst);
        burst.blocksTouches = false;
        auto& word = Build::text(image.gameObject(), "Word", Place::fill(), w.word, w.size, true,
                                 {1.0f, 0.97f, 0.88f, 1.0f});
        word.outlineWidth = w.size * 0.1f;
        word.outlineColor = {0.25f, 0.05f, 0.02f, 1.0f};
        auto& animation = Build::animator(image.gameObject(), "Punch");
        animation.addClip(punchClip());
        image.gameObject().setActive(false);
        punch.images.push_back(&image.gameObject());
        punch.placements.push_back(&place.gameObject());
    }
    return punch;
}

game::Knockdown& addKnockdownSensor(game::RobotBody& robot, const PropTuning& tuning) {
    GameObject& at = robot.pelvis() ? robot.pelvis()->gameObject() : robot.gameObject();
    auto& knockdown = at.addComponent<game::Knockdown>();
    knockdown.joints = robot.joints;
    knockdown.collapseSpring = tuning.knockdown.collapseSpring;
    knockdown.standUpSpring = tuning.knockdown.standUpSpring;
    knockdown.downSeconds = tuning.knockdown.downSeconds;
    knockdown.standUpSeconds = tuning.knockdown.standUpSeconds;
    return knockdown;
}

}  // namespace gb::scenes::props
