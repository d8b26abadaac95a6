#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace gb::ui {
class Element;
class Screen;
}  // namespace gb::ui

namespace gb::game {

class CatalogPanel;

/// The garage camera's views, chosen by bool parameters the way the menu sets them: "Arena1" … "Arena5"
/// (the level map) win over the close-ups of the part categories, which win over "Focused" (the menu's view
/// of the whole robot); with none set the camera shows the first screen. The camera glides to the chosen
/// view with critically damped motion, in unscaled time.
///
/// A close-up of a catalog frames the part it sells: while one of its panels is open, the camera keeps the
/// view's direction (from `eye` toward `target`) and comes as close as the shown preview of that panel
/// allows, so the part lies whole in the picture between the top bar and the open panel's top edge, centred
/// across. A tall pair of legs or a long gun is seen whole as well as a small head.
class GarageCameraRig : public ComponentOf<GarageCameraRig> {
public:
    /// One view: where the eye is and what it looks at, both relative to `follow` when it is set.
    struct View {
        std::string name;
        glm::vec3 eye{0.0f};
        glm::vec3 target{0.0f};
        /// An object the view moves with (the robot on its lift); null for a fixed view.
        GameObject* follow = nullptr;
        /// Catalog panels whose shown preview the view frames while the panel is open.
        std::vector<CatalogPanel*> frames{};
        /// What else a framed view keeps in the picture, so the part is seen where it sits (the head
        /// above a weapon held low).
        std::vector<GameObject*> alsoFrame{};
    };

    /// The first screen's view, used while no bool is set.
    View idle;
    /// The named views; their names are the bool parameters.
    std::vector<View> views;
    /// Seconds the glide takes to settle.
    float smoothTime = 0.45f;
    /// The interface screen (its size in pixels is the picture's) and the bar a framed part stays below;
    /// without the screen no view is framed.
    ui::Screen* screen = nullptr;
    ui::Element* topBar = nullptr;
    /// Share of the free band's height kept clear above and below a framed part, and of the width at the
    /// sides.
    float framingMargin = 0.08f;

    /// Sets a bool parameter; unknown names are kept too, so a later view of that name sees them.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    /// The view the bools select now.
    const View& selected() const;
    /// The level-map place (0 … 4) the camera is set to, or −1 when it is not on the level map.
    int arenaPlace() const;
    /// Puts the camera on the selected view at once (a scene's first frame).
    void snap();

    /// Where the eye goes and what it looks at to frame `points` in the picture's band from `bandTop` to
    /// `bandBottom` (pixels from the top of a `viewport`-sized picture), looking along `direction` through
    /// a vertical field of view of `fovY` degrees; empty when no distance up to 40 m fits them.
    static std::optional<std::pair<glm::vec3, glm::vec3>> frame(const std::vector<glm::vec3>& points,
                                                                glm::vec3 direction, float fovY,
                                                                glm::vec2 viewport, float bandTop,
                                                                float bandBottom, float sideMargin);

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
    /// The eye and look point of a view, framed when it frames an open panel's preview.
    std::pair<glm::vec3, glm::vec3> pose(const View& v);
    std::optional<std::pair<glm::vec3, glm::vec3>> framedPose(const View& v);
    std::vector<Param> params_;
    glm::vec3 velocity_{0.0f};
    glm::vec3 lookVelocity_{0.0f};
    glm::vec3 look_{0.0f};
};

}  // namespace gb::game
