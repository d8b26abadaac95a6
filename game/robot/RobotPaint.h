#pragma once

#include "engine/render/Material.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>

namespace gb::game {

/// What a shape of a robot model is painted with, as the model data names it. Only the first two come
/// from the model; the rest are shared by every robot, so parts from different models still belong together.
enum class PaintRole : std::uint8_t {
    Primary,    ///< The model's main paint.
    Secondary,  ///< The model's second paint (trim, panels).
    Dark,       ///< Joints, seams, vents, rubber.
    Metal,      ///< Bare steel: bolts, pistons, blades, barrels.
    Accent,     ///< The robot's own glow colour (lamps, cores, stripes).
    Eye,        ///< A strong glow of the accent (eyes, visors, muzzles).
};

/// How one robot is painted when its models are built: its accent glow and an optional tint or darkening.
/// The same model is player-cyan or enemy-orange by this alone.
struct RobotPaint {
    /// Glow colour of Accent and Eye shapes (sRGB).
    glm::vec3 accent{0.2f, 0.9f, 1.0f};
    /// How strongly Accent shapes glow; Eye shapes glow about twice as strongly.
    float accentStrength = 1.6f;
    /// Multiplies the model's own paints (white keeps them).
    glm::vec3 tint{1.0f};
    /// 0 for a working robot … 1 for a burnt wreck: paint darkens and roughens, the glow goes out.
    float wreck = 0.0f;

    /// The player's robot: one cyan accent on every part, so it is found at a glance in a crowd.
    static RobotPaint player() { return {}; }
    /// An ordinary enemy: a warm orange accent.
    static RobotPaint enemy() { return {{1.0f, 0.48f, 0.12f}, 1.6f, glm::vec3(1.0f), 0.0f}; }
    /// A boss: a hot red accent with a much stronger glow.
    static RobotPaint boss() { return {{1.0f, 0.18f, 0.08f}, 3.2f, glm::vec3(1.0f), 0.0f}; }
    /// This paint as a wreck of `amount` (0 … 1).
    RobotPaint wrecked(float amount = 1.0f) const {
        RobotPaint p = *this;
        p.wreck = std::clamp(amount, 0.0f, 1.0f);
        return p;
    }

    /// The material of a shape of `role` on a model painted `primary` and `secondary`.
    Material material(PaintRole role, glm::vec3 primary, glm::vec3 secondary) const {
        Material m;
        switch (role) {
            case PaintRole::Primary:
                m = Material::paint(primary * tint, 0.42f);
                m.metalness = 0.2f;
                break;
            case PaintRole::Secondary:
                m = Material::paint(secondary * tint, 0.5f);
                m.metalness = 0.15f;
                break;
            case PaintRole::Dark:
                m = Material::paint(glm::vec3(0.13f, 0.14f, 0.16f), 0.6f);
                m.metalness = 0.3f;
                break;
            case PaintRole::Metal:
                m = Material::metal(glm::vec3(0.64f, 0.66f, 0.7f), 0.32f);
                break;
            case PaintRole::Accent:
                m = Material::glow(accent, accentStrength);
                break;
            case PaintRole::Eye:
                m = Material::glow(accent + (glm::vec3(1.0f) - accent) * 0.35f, accentStrength * 2.0f);
                break;
        }
        if (wreck > 0.0f) {
            // Soot: colours sink toward a dark brown-grey, surfaces lose their sheen, lamps die.
            const glm::vec3 soot(0.07f, 0.065f, 0.06f);
            const glm::vec3 c(m.baseColour);
            m.baseColour = glm::vec4(c + (soot - c) * (0.8f * wreck), m.baseColour.a);
            m.roughness = m.roughness + (0.85f - m.roughness) * wreck;
            m.emissiveStrength *= 1.0f - wreck;
        }
        return m;
    }
};

}  // namespace gb::game
