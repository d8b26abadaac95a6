#pragma once

#include "app/GameApp.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasPainter.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace gb::test {

/// Relative luminance of an sRGB colour with channels 0 … 1, as the accessibility guidelines define it.
inline double relativeLuminance(glm::dvec3 srgb) {
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(srgb.r) + 0.7152 * linear(srgb.g) + 0.0722 * linear(srgb.b);
}

/// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 for equal colours, 21 for black on white.
inline double contrastRatio(glm::dvec3 a, glm::dvec3 b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// A picture read back from the renderer, rows from the top.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    glm::dvec3 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return glm::dvec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0;
    }
};

inline double largestChannelGap(glm::dvec3 a, glm::dvec3 b) {
    const glm::dvec3 d = glm::abs(a - b);
    return std::max(d.r, std::max(d.g, d.b));
}

/// How one text reads on screen.
struct TextReading {
    /// Some of its letters reach the screen (they are not all covered or cut off).
    bool seen = false;
    /// The contrast of the letters against what lies right behind them: nine in ten of the letters' pixels
    /// stand at least this far apart.
    double ratio = 0.0;
    /// The letters' pixels it was measured on.
    int pixels = 0;
};

/// Reads one text from three pictures of the same moment, all with the text's outline as drawn: `normal`,
/// `probe` (its letters filled with `probeColour`) and `bare` (its letters clear, so each pixel shows what
/// lies right behind the letter: the outline where it has one, the panel or the scene otherwise). Where
/// probe and bare differ the letters reach the screen; the more they differ, the more of the letter shows
/// there, so a text seen through a see-through box is measured as dimly as it is seen. The letters' cores
/// are compared, in the normal picture, with the bare one.
/// `slack` pixels round the box count too, for letters that reach just past it.
inline TextReading readText(const Frame& normal, const Frame& probe, const Frame& bare, const UiRect& rect,
                            glm::dvec3 probeColour, int slack = 2) {
    const int x0 = std::max(0, static_cast<int>(std::floor(rect.x)) - slack);
    const int y0 = std::max(0, static_cast<int>(std::floor(rect.y)) - slack);
    const int x1 = std::min(normal.width, static_cast<int>(std::ceil(rect.right())) + slack);
    const int y1 = std::min(normal.height, static_cast<int>(std::ceil(rect.bottom())) + slack);
    struct Pixel {
        int x, y;
        double share;
    };
    std::vector<Pixel> letters;
    double most = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::dvec3 behind = bare.at(x, y);
            // Behind a backdrop of the probe's own colour the letters cannot be told apart.
            const double whole = largestChannelGap(probeColour, behind);
            const double gap = largestChannelGap(probe.at(x, y), behind);
            if (whole < 0.25 || gap < 16.0 / 255.0) continue;
            letters.push_back({x, y, gap / whole});
            most = std::max(most, gap / whole);
        }
    TextReading r;
    if (letters.size() < 4) return r;
    r.seen = true;
    std::vector<double> ratios;
    for (const Pixel& p : letters)
        if (p.share >= 0.75 * most) ratios.push_back(contrastRatio(normal.at(p.x, p.y), bare.at(p.x, p.y)));
    std::sort(ratios.begin(), ratios.end());
    r.pixels = static_cast<int>(ratios.size());
    r.ratio = ratios[(ratios.size() - 1) / 10];
    return r;
}

/// One shown text and how it reads.
struct ShownText {
    std::string path;
    std::string text;
    UiRect rect;
    TextReading reading;
    /// A modal box is shown and the text is not in it: it is out of use, dimmed behind the box, and is read
    /// only where it lies under the box's cards (which must hide it).
    bool behindModal = false;
    /// The names of the box's cards the text shows through.
    std::vector<std::string> showsThrough;
};

inline bool isInside(const GameObject& object, const GameObject* ancestor) {
    for (const GameObject* p = &object; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

inline UiRect overlap(const UiRect& a, const UiRect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const float r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    return {x, y, std::max(0.0f, r - x), std::max(0.0f, btm - y)};
}

inline std::string objectPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

/// A card of an open box: its name and the part of it that hides what lies behind.
struct BoxCard {
    std::string name;
    UiRect inner;
};

/// The cards of the modal box `modal`: whatever it holds smaller than the screen, as drawn, each inside its
/// rim only (the rim is drawn see-through on purpose, a line, not a window; a rounded corner leaves out
/// about three tenths of its radius along the diagonal).
inline std::vector<BoxCard> boxCards(const Scene& scene, const GameObject& modal, glm::vec2 viewport) {
    std::vector<BoxCard> cards;
    const float pixelsPerUnit = std::min(viewport.x / 1920.0f, viewport.y / 1080.0f);
    for (GameObject* object : scene.objects()) {
        if (!object->activeInHierarchy() || !isInside(*object, &modal)) continue;
        const auto* image = object->getComponent<ui::Image>();
        const auto* e = object->getComponent<ui::Element>();
        if (!image || !e || !image->enabled() || image->color.a * image->tint.a < 0.5f) continue;
        const UiRect r = e->pixelRect();
        const float rim = (image->borderWidth + 0.3f * image->radius) * pixelsPerUnit + 2.0f;
        if (r.width * r.height < 0.9f * viewport.x * viewport.y)
            cards.push_back(
                {objectPath(*object), {r.x + rim, r.y + rim, r.width - 2 * rim, r.height - 2 * rim}});
    }
    return cards;
}

/// Every text of the game's scene as the game shows it now, each read from the pixels (see readText). The
/// frame is drawn again without advancing the game: the letters in a probe colour, then clear (for the texts
/// of an open box and those behind it apart), then once more as it was, so a picture written afterwards is
/// the game's own.
inline std::vector<ShownText> readShownTexts(app::GameApp& app) {
    Scene* scene = app.engine().currentScene();
    if (!scene) return {};
    Renderer& renderer = app.display().renderer();
    const glm::vec2 viewport = renderer.size();
    auto draw = [&](Frame& into) {
        app.display().present(*scene, [&](UiCanvas& canvas) {
            ui::CanvasPainter painter(canvas);
            app.ui().draw(app.engine(), painter, viewport);
        });
        renderer.readPixels(into.rgba, into.width, into.height);
    };
    // With a box open, the texts in it and those behind it are probed apart, so the letters of one are
    // never taken for the other's where the two overlap.
    GameObject* modal = app.ui().topModal();
    struct Kept {
        ui::Text* text;
        glm::vec4 colour, tint;
        int group;
    };
    std::vector<Kept> texts;
    for (GameObject* object : scene->objects()) {
        if (!object->activeInHierarchy()) continue;
        for (ui::Text* t : object->getComponents<ui::Text>())
            if (t->enabled() && t->text.find_first_not_of(" \n") != std::string::npos)
                texts.push_back({t, t->color, t->tint, modal && !isInside(*object, modal) ? 1 : 0});
    }
    const glm::dvec3 probeColour{1.0, 0.0, 1.0};
    Frame normal;
    Frame probe[2], bare[2];
    draw(normal);
    for (int g = 0; g < (modal ? 2 : 1); ++g) {
        for (const Kept& k : texts)
            if (k.group == g) {
                k.text->color = glm::vec4(probeColour, 1.0);
                k.text->tint = glm::vec4(1.0f);
            }
        draw(probe[g]);
        for (const Kept& k : texts)
            if (k.group == g) k.text->color.a = 0.0f;
        draw(bare[g]);
        for (const Kept& k : texts) {
            k.text->color = k.colour;
            k.text->tint = k.tint;
        }
    }
    Frame again;
    draw(again);

    const std::vector<BoxCard> cards = modal ? boxCards(*scene, *modal, viewport) : std::vector<BoxCard>{};
    std::vector<ShownText> shown;
    if (normal.width <= 0 || normal.rgba.empty()) return shown;
    for (const Kept& k : texts) {
        GameObject& object = k.text->gameObject();
        const ui::Element* e = object.getComponent<ui::Element>();
        if (!e && object.parent()) e = object.parent()->getComponent<ui::Element>();
        if (!e) continue;
        const UiRect rect = e->pixelRect();
        const Frame& p = probe[k.group];
        const Frame& b = bare[k.group];
        const TextReading reading = readText(normal, p, b, rect, probeColour);
        if (!reading.seen) continue;
        ShownText s{objectPath(object), k.text->text, rect, reading, k.group == 1, {}};
        if (s.behindModal)
            for (const BoxCard& card : cards) {
                const UiRect under = overlap(rect, card.inner);
                if (under.width >= 1.0f && under.height >= 1.0f &&
                    readText(normal, p, b, under, probeColour, 0).seen)
                    s.showsThrough.push_back(card.name);
            }
        shown.push_back(std::move(s));
    }
    return shown;
}

/// Fails the test for each text shown now whose letters stand less than `minimum` : 1 from what is behind
/// them, naming it; `moment` says where the game was. Returns how many texts were read. With
/// GEARBRAWL_CONTRAST_LOG set every reading is printed.
inline int expectReadableTexts(app::GameApp& app, const std::string& moment, double minimum = 4.5) {
    const std::vector<ShownText> shown = readShownTexts(app);
    const bool tell = std::getenv("GEARBRAWL_CONTRAST_LOG") != nullptr;
    for (const ShownText& s : shown) {
        const std::string line = fmt::format(
            "{}: '{}' ({}) at {:.0f},{:.0f} {:.0f}x{:.0f}: {:.2f}:1 over {} pixels", moment, s.text, s.path,
            s.rect.x, s.rect.y, s.rect.width, s.rect.height, s.reading.ratio, s.reading.pixels);
        if (tell) std::printf("%s%s\n", line.c_str(), s.behindModal ? " (behind the box)" : "");
        if (!s.behindModal) {
            EXPECT_GE(s.reading.ratio, minimum) << line;
            continue;
        }
        for (const std::string& card : s.showsThrough) ADD_FAILURE() << line << ": shows through " << card;
    }
    return static_cast<int>(shown.size());
}

}  // namespace gb::test
