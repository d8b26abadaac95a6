#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/UiCanvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasPainter.h"
#include "engine/ui/Control.h"
#include "engine/ui/Drawable.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gb::test {

/// Checks the interface as laid out at one window size, from the elements' rectangles and the draw order,
/// and names every fault a player would see or feel:
/// - two buttons (or a button and the stick) that can both be used overlap, so a tap meant for one lands on
///   the other;
/// - a button sticks out of the panel it hangs on;
/// - a text's letters are partly drawn under a later opaque box or icon (a panel, a button's body, a star),
///   or reach out of the box of the element they hang on.
///
/// What is wholly covered by a later element (a menu under an opaque catalog) or lies outside the modal box
/// that holds the input cannot be used or read, and is left out. Letters are measured with the real fonts
/// at the size the text shrinks to, so the check sees what is drawn, not just the rectangles.
class PanelLayoutCheck {
public:
    explicit PanelLayoutCheck(const FontLibrary& fonts) : canvas_(fonts), painter_(canvas_) {}

    /// The faults of every enabled screen of `engine` in a window of `viewport` pixels; `where` begins each.
    std::vector<std::string> faults(Engine& engine, glm::vec2 viewport, const std::string& where) {
        collect(engine, viewport);
        std::vector<std::string> out;
        checkControls(where, out);
        checkTexts(where, out);
        return out;
    }

private:
    // Slack for rounding: rectangles meeting along an edge, a letter's antialiased rim.
    static constexpr float kSlack = 1.5f;
    // A later image at least this opaque hides what is under it.
    static constexpr float kOpaque = 0.8f;

    struct Item {
        int screen = 0;
        int node = 0;
        const ui::Node* n = nullptr;
        UiRect rect;
        bool control = false;
        bool blocks = false;
        // An opaque box (a panel, a button's body), and where it covers.
        bool opaque = false;
        // Draws a visible box of its own (not an icon): what hangs on it belongs inside it.
        bool panel = false;
        UiRect opaqueRect;
        ui::Text* text = nullptr;
        UiRect ink;
        int parentItem = -1;
    };

    static bool overlaps(const UiRect& a, const UiRect& b) {
        const UiRect i = a.intersect(b);
        return i.width > kSlack && i.height > kSlack;
    }
    static bool covers(const UiRect& outer, const UiRect& inner) {
        return outer.x <= inner.x + kSlack && outer.y <= inner.y + kSlack &&
               outer.right() >= inner.right() - kSlack && outer.bottom() >= inner.bottom() - kSlack;
    }
    static std::string rectText(const UiRect& r) {
        return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", r.x, r.y, r.width, r.height);
    }
    std::string path(const Item& item) const {
        std::string p;
        for (int k = item.node; k >= 0; k = nodes_[item.screen][k].parent)
            p = nodes_[item.screen][k].object->name() + (p.empty() ? "" : "/" + p);
        return p;
    }
    /// `inner` is `outer` or lies under it in its tree.
    bool within(const Item& inner, const Item& outer) const {
        if (inner.screen != outer.screen) return false;
        for (int k = inner.node; k >= 0; k = nodes_[inner.screen][k].parent)
            if (k == outer.node) return true;
        return false;
    }

    void collect(Engine& engine, glm::vec2 viewport) {
        std::vector<ui::Screen*> screens = engine.values().get<ui::ScreenList>().screens;
        std::stable_sort(screens.begin(), screens.end(), [](const ui::Screen* a, const ui::Screen* b) {
            return a->sortOrder < b->sortOrder;
        });
        screens.erase(std::remove_if(screens.begin(), screens.end(),
                                     [](const ui::Screen* s) { return !s->isActiveAndEnabled(); }),
                      screens.end());
        nodes_.assign(screens.size(), {});
        items_.clear();
        modal_ = -1;
        canvas_.begin(viewport);
        const UiRect window{0, 0, viewport.x, viewport.y};
        for (std::size_t s = 0; s < screens.size(); ++s) {
            screens[s]->setViewport(viewport);
            ui::Layout::build(*screens[s], nodes_[s]);
            std::vector<int> itemOf(nodes_[s].size(), -1);
            for (std::size_t i = 0; i < nodes_[s].size(); ++i) {
                const ui::Node& n = nodes_[s][i];
                if (n.element && n.element->modal) modal_ = static_cast<int>(items_.size());
                Item item;
                item.screen = static_cast<int>(s);
                item.node = static_cast<int>(i);
                item.n = &n;
                item.rect = screens[s]->toPixels(n.bounds);
                item.parentItem = n.parent >= 0 ? itemOf[n.parent] : -1;
                itemOf[i] = static_cast<int>(items_.size());
                if (n.opacity > 0.05f && overlaps(item.rect, window)) describe(item, screens[s]->scale());
                items_.push_back(item);
            }
        }
    }

    void describe(Item& item, float screenScale) {
        const float opacity = item.n->opacity;
        for (const auto& c : item.n->object->components()) {
            if (!c->enabled()) continue;
            if (dynamic_cast<ui::Button*>(c.get()) || dynamic_cast<ui::Joystick*>(c.get()))
                item.control = true;
            if (dynamic_cast<ui::Control*>(c.get())) item.blocks = true;
            auto* d = dynamic_cast<ui::Drawable*>(c.get());
            if (!d) continue;
            if (d->blocksTouches) item.blocks = true;
            auto* image = dynamic_cast<ui::Image*>(d);
            if (image && !image->icon && d->drawnColor(opacity).a >= 0.3f) item.panel = true;
            if (image && d->drawnColor(opacity).a >= kOpaque) {
                item.opaque = true;
                // An icon's shape fills the middle of the square it is fitted in, not its corners and rim.
                const float side = std::min(item.rect.width, item.rect.height);
                item.opaqueRect =
                    image->icon ? UiRect::centred(item.rect.centre(), glm::vec2(side * 0.7f)) : item.rect;
            }
            if (auto* text = dynamic_cast<ui::Text*>(d);
                text && !text->text.empty() && d->drawnColor(opacity).a > 0.05f) {
                item.text = text;
                item.ink = inkOf(*text, item.rect, screenScale * item.n->world.scale, opacity);
            }
        }
    }

    UiRect inkOf(ui::Text& text, const UiRect& rect, float pixelsPerUnit, float opacity) {
        const ui::DrawContext context{rect, pixelsPerUnit, opacity};
        const TextStyle style = text.fittedStyle(painter_, context);
        const glm::vec2 block = painter_.measureText(text.text, style, text.wrap ? rect.width : 0.0f);
        const float x = text.align == TextAlign::Left    ? rect.x
                        : text.align == TextAlign::Right ? rect.right() - block.x
                                                         : rect.x + (rect.width - block.x) * 0.5f;
        const float y = text.verticalAlign == TextVAlign::Top      ? rect.y
                        : text.verticalAlign == TextVAlign::Bottom ? rect.bottom() - block.y
                                                                   : rect.y + (rect.height - block.y) * 0.5f;
        return {x, y, block.x, block.y};
    }

    /// Outside the modal box that holds the input, or wholly under a later element that takes touches.
    bool unusable(int index) const {
        const Item& item = items_[index];
        if (modal_ >= 0 && !within(item, items_[modal_])) return true;
        for (std::size_t k = index + 1; k < items_.size(); ++k) {
            const Item& later = items_[k];
            if (later.blocks && later.n->opacity > 0.05f && !within(later, item) &&
                covers(later.rect, item.rect))
                return true;
        }
        return false;
    }

    /// The nearest element above `index` that draws a panel (groups draw nothing and bound nothing).
    int panelAbove(int index) const {
        for (int k = items_[index].parentItem; k >= 0; k = items_[k].parentItem)
            if (items_[k].panel) return k;
        return -1;
    }

    void checkControls(const std::string& where, std::vector<std::string>& out) const {
        std::vector<int> live;
        for (int i = 0; i < static_cast<int>(items_.size()); ++i)
            if (items_[i].control && !unusable(i)) live.push_back(i);
        for (const int i : live) {
            const int p = panelAbove(i);
            if (p >= 0 && !covers(items_[p].rect, items_[i].rect))
                out.push_back(fmt::format("{}: {} {} sticks out of its panel {} {}", where, path(items_[i]),
                                          rectText(items_[i].rect), path(items_[p]),
                                          rectText(items_[p].rect)));
        }
        for (std::size_t a = 0; a < live.size(); ++a)
            for (std::size_t b = a + 1; b < live.size(); ++b) {
                const Item& first = items_[live[a]];
                const Item& second = items_[live[b]];
                if (within(second, first) || within(first, second) || !overlaps(first.rect, second.rect))
                    continue;
                out.push_back(fmt::format("{}: {} {} overlaps {} {}", where, path(first),
                                          rectText(first.rect), path(second), rectText(second.rect)));
            }
    }

    void checkTexts(const std::string& where, std::vector<std::string>& out) const {
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            const Item& t = items_[i];
            if (!t.text || unusable(i)) continue;
            std::string coveredBy;
            bool hidden = false;
            for (std::size_t k = i + 1; k < items_.size() && !hidden; ++k) {
                const Item& later = items_[k];
                if (!later.opaque || within(later, t) || !overlaps(later.opaqueRect, t.ink)) continue;
                if (covers(later.opaqueRect, t.ink))
                    hidden = true;
                else if (coveredBy.empty())
                    coveredBy = fmt::format("{} {}", path(later), rectText(later.opaqueRect));
            }
            if (hidden) continue;
            if (!coveredBy.empty())
                out.push_back(fmt::format("{}: the text \"{}\" of {} {} is partly under {}", where,
                                          t.text->text, path(t), rectText(t.ink), coveredBy));
            if (t.parentItem >= 0) {
                const Item& parent = items_[t.parentItem];
                if (!covers(parent.rect, t.ink))
                    out.push_back(fmt::format("{}: the text \"{}\" of {} {} reaches out of {} {}", where,
                                              t.text->text, path(t), rectText(t.ink), path(parent),
                                              rectText(parent.rect)));
            }
        }
    }

    UiCanvas canvas_;
    ui::CanvasPainter painter_;
    std::vector<std::vector<ui::Node>> nodes_;
    std::vector<Item> items_;
    int modal_ = -1;
};

}  // namespace gb::test
