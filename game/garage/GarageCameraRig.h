#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace gb::game {

/// The garage camera's views, chosen by bool parameters the way the menu sets them: "Arena1" … "Arena5"
/// (the level map) win over the close-ups of the part categories, which win over "Focused" (the menu's view
/// of the whole robot); with none set the camera shows the first screen. The camera glides to the chosen
/// view with critically damped motion, in unscaled time.
class GarageCameraRig : public ComponentOf<GarageCameraRig> {
public:
    /// One view: where the eye is and what it looks at, both relative to `follow` when it is set.
    struct View {
        std::string name;
        glm::vec3 eye{0.0f};
        glm::vec3 target{0.0f};
        /// An object the view moves with (the robot on its lift); null for a fixed view.
        GameObject* follow = nullptr;
    };

    /// The first screen's view, used while no bool is set.
    View idle;
    /// The named views; their names are the bool parameters.
    std::vector<View> views;
    /// Seconds the glide takes to settle.
    float smoothTime = 0.45f;

    /// Sets a bool parameter; unknown names are kept too, so a later view of that name sees them.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    /// The view the bools select now.
    const View& selected() const;
    /// The level-map place (0 … 4) the camera is set to, or −1 when it is not on the level map.
    int arenaPlace() const;
    /// Puts the camera on the selected view at once (a scene's first frame).
    void snap();

    void onFirstUpdate() override;
    void onAfterFrame() override;
    void remapReferences(const CloneMap& map) override;

private:
    struct Param {
        std::string name;
        bool value = false;
    };
    glm::vec3 worldEye(const View& v) const;
    glm::vec3 worldTarget(const View& v) const;
    std::vector<Param> params_;
    glm::vec3 velocity_{0.0f};
    glm::vec3 lookVelocity_{0.0f};
    glm::vec3 look_{0.0f};
};

}  // namespace gb::game
