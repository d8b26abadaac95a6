/*
 * Renders the balance chart on the CPU into one 1200 by 900 RGBA buffer and hands that to the PNG
 * writer. The picture is built panel by panel: a Panel turns slots and values into pixel
 * positions, frame lays down the background and axis, and the bars or curves go on afterwards.
 * There are no layers, so later calls cover earlier ones and their order matters. Pixel y grows
 * downward, which means a larger value has a smaller y.
 */
#include "app/BalanceChart.h"

#include "engine/core/ContentFile.h"
#include "engine/render/Font.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Utf8.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace gb::app {
namespace {

using Colour = std::array<std::uint8_t, 3>;

constexpr int kWidth = 1200, kHeight = 900;
constexpr Colour kBackground{250, 250, 252}, kInk{30, 32, 40}, kGrid{214, 218, 226};
constexpr Colour kWin{46, 140, 87}, kLength{52, 101, 200}, kBand{222, 234, 252}, kCoins{212, 160, 23},
    kCrystals{28, 170, 200};
// Indexed by arena number minus one, so frame clamps the number to 1 to 5 first.
constexpr std::array<Colour, 5> kArenaTint{
    {{236, 241, 248}, {248, 239, 228}, {238, 233, 248}, {234, 244, 230}, {248, 233, 230}}};

// An RGB picture drawn on the CPU, with text from the game's own font.
class Canvas {
public:
    // Each byte starts at 255 and put writes just the three colour bytes, so alpha stays opaque.
    Canvas() : pixels_(std::size_t(kWidth) * kHeight * 4, 255) {
        fill(0, 0, kWidth, kHeight, kBackground);
        std::string error;
        font_ = Font::load(contentDir() / "fonts" / "DejaVuSans.ttf", error);
    }

    // x1 and y1 are exclusive. Clamping to the picture first means a rectangle outside it, or one
    // with its edges swapped, draws nothing.
    void fill(int x0, int y0, int x1, int y1, Colour c) {
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) put(x, y, c, 1.0f);
    }

    // A line two pixels wide, drawn in steps of half a pixel.
    void line(glm::vec2 a, glm::vec2 b, Colour c) {
        // At least one step, so a line whose ends coincide still leaves a dot and the division
        // below never meets zero.
        const int steps = std::max(1, int(glm::length(b - a) * 2));
        for (int i = 0; i <= steps; ++i) {
            const glm::vec2 p = a + (b - a) * (float(i) / float(steps));
            fill(int(p.x) - 1, int(p.y) - 1, int(p.x) + 1, int(p.y) + 1, c);
        }
    }

    // Text with its left end (or its centre, or right end) at x and its baseline at y.
    void text(const std::string& s, float x, float y, float size, Colour c, float anchor = 0.0f) {
        if (!font_) return;
        const stbtt_fontinfo& info = font_->info();
        const float scale = font_->unitScale(size);
        // The anchor is the share of the text's width that lies left of x: 0 starts there, 0.5
        // centres, 1 ends there.
        float pen = x - anchor * font_->lineWidth(s, size);
        for (std::size_t i = 0; i < s.size();) {
            const char32_t cp = utf8::next(s, i);
            const int glyph = font_->glyphIndex(cp);
            int w = 0, h = 0, ox = 0, oy = 0;
            unsigned char* bitmap = stbtt_GetGlyphBitmap(&info, scale, scale, glyph, &w, &h, &ox, &oy);
            // The bitmap holds coverage from 0 to 255, used as alpha for smooth edges. A glyph
            // without an outline, such as a space, has zero size and just moves the pen.
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx)
                    put(int(pen) + ox + gx, int(y) + oy + gy, c, float(bitmap[gy * w + gx]) / 255.0f);
            stbtt_FreeBitmap(bitmap, nullptr);
            pen += font_->advance(glyph, size);
        }
    }

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

private:
    void put(int x, int y, Colour c, float alpha) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || alpha <= 0) return;
        std::uint8_t* p = &pixels_[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
        // Blends toward the colour by alpha: halfway from 250 to 30 gives 140, and alpha 1 gives
        // the colour itself.
        for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(std::lround(p[i] + (c[i] - p[i]) * alpha));
    }

    std::vector<std::uint8_t> pixels_;
    std::unique_ptr<Font> font_;
};

// One panel: a plot area with a title, a y axis from 0 to `top` and an x axis of `count` slots.
struct Panel {
    // These four are pixel edges, while `top` below is the axis value drawn at topEdge. The panels
    // are brace-initialised, so the field order matters.
    float left, topEdge, right, bottom;
    float top;
    int count;
    // The middle of a slot: with 10 slots over 1080 pixels, slot 0 lies 54 pixels right of the
    // left edge.
    float x(float slot) const { return left + (right - left) * (slot + 0.5f) / float(std::max(1, count)); }
    float y(float v) const { return bottom - (bottom - topEdge) * std::clamp(v / top, 0.0f, 1.0f); }
};

// Rounds up to 1, 2, 2.5, 5 or 10 times a power of ten: 130 has step 100 and gives 200, 230 gives
// 250. Nothing above zero gives 1, since Panel::y divides by the result.
float niceTop(float largest) {
    if (largest <= 0) return 1.0f;
    const float step = std::pow(10.0f, std::floor(std::log10(largest)));
    for (float m : {1.0f, 2.0f, 2.5f, 5.0f, 10.0f})
        if (m * step >= largest) return m * step;
    return 10 * step;
}

void frame(Canvas& c, const Panel& p, const std::string& title, const std::string& unit,
           const std::vector<int>& arenaOf) {
    // Shading comes first so the grid stays visible over it. The extra pixel on the right closes
    // gaps left by truncating to whole pixels.
    for (int i = 0; i < int(arenaOf.size()); ++i) {
        const float half = (p.right - p.left) / float(std::max(1, p.count)) / 2;
        const int a = std::clamp(arenaOf[std::size_t(i)], 1, 5) - 1;
        c.fill(int(p.x(float(i)) - half), int(p.topEdge), int(p.x(float(i)) + half + 1), int(p.bottom),
               kArenaTint[std::size_t(a)]);
    }
    for (int t = 0; t <= 4; ++t) {
        const float v = p.top * float(t) / 4;
        const float y = p.y(v);
        c.fill(int(p.left), int(y), int(p.right), int(y) + 1, kGrid);
        c.text(fmt::format("{:g}{}", std::round(v * 10) / 10, unit), p.left - 8, y + 5, 13, kInk, 1.0f);
    }
    c.fill(int(p.left), int(p.bottom), int(p.right), int(p.bottom) + 2, kInk);
    c.text(title, p.left, p.topEdge - 10, 17, kInk);
}

void levelTicks(Canvas& c, const Panel& p, int firstLevel) {
    // With 111 levels from 1 the labels are 1, 10, 20 and so on to 110; the first slot is labelled
    // even when it is no multiple.
    const int every = p.count > 40 ? 10 : (p.count > 15 ? 5 : 1);
    for (int i = 0; i < p.count; ++i) {
        const int level = firstLevel + i;
        if (level % every != 0 && !(every == 1) && i != 0) continue;
        c.text(std::to_string(level), p.x(float(i)), p.bottom + 18, 12, kInk, 0.5f);
    }
}

void curve(Canvas& c, const Panel& p, const std::vector<float>& values, Colour colour) {
    for (std::size_t i = 1; i < values.size(); ++i)
        c.line({p.x(float(i - 1)), p.y(values[i - 1])}, {p.x(float(i)), p.y(values[i])}, colour);
    // A single value has no segment to draw, so it gets a small square instead.
    if (values.size() == 1)
        c.fill(int(p.x(0)) - 3, int(p.y(values[0])) - 3, int(p.x(0)) + 3, int(p.y(values[0])) + 3, colour);
}

}  // namespace

bool writeBalanceChart(const std::filesystem::path& file, const BalanceChartData& data, std::string& error) {
    Canvas c;
    const int levels = int(data.winRate.size());
    const float left = 90, right = kWidth - 30;

    Panel win{left, 60, right, 280, 100, levels};
    frame(c, win, "Fights won per level (share of attempts, all seeds)", " %", data.arenaOf);
    // Bars take 70% of their slot, and at least two pixels however many levels there are.
    const float barHalf = std::max(1.0f, (right - left) / float(std::max(1, levels)) * 0.35f);
    for (int i = 0; i < levels; ++i)
        c.fill(int(win.x(float(i)) - barHalf), int(win.y(data.winRate[std::size_t(i)] * 100)),
               int(win.x(float(i)) + barHalf), int(win.bottom), kWin);
    levelTicks(c, win, data.firstLevel);

    const float longest = data.fightSeconds.empty()
                              ? 90.0f
                              : *std::max_element(data.fightSeconds.begin(), data.fightSeconds.end());
    // The axis reaches at least 100, which keeps the whole 20 to 90 band inside the panel even
    // when fights are short.
    Panel length{left, 350, right, 570, niceTop(std::max(100.0f, longest)), levels};
    frame(c, length, "Mean fight length per level (the aim: 20 to 90 s)", " s", data.arenaOf);
    // The value 90 gives the upper edge because y runs downward. The band is opaque, so it has to
    // precede the curve.
    c.fill(int(left), int(length.y(90)), int(right), int(length.y(20)), kBand);
    curve(c, length, data.fightSeconds, kLength);
    levelTicks(c, length, data.firstLevel);

    const int fights = int(data.walletCoins.size());
    // Starting at 1 keeps the scale positive for empty wallets. The loop indexes both lists by the
    // coin count, so walletCrystals must be at least as long.
    float richest = 1;
    for (std::size_t i = 0; i < data.walletCoins.size(); ++i)
        richest = std::max({richest, data.walletCoins[i], data.walletCrystals[i]});
    Panel wallet{left, 640, right, 860, niceTop(richest), std::max(1, fights)};
    frame(c, wallet, "Wallet after each fight's shopping (first seed): coins, crystals", "", {});
    curve(c, wallet, data.walletCoins, kCoins);
    curve(c, wallet, data.walletCrystals, kCrystals);
    c.text("fight 1", wallet.x(0), wallet.bottom + 18, 12, kInk, 0.0f);
    if (fights > 1)
        c.text(fmt::format("fight {}", fights), wallet.x(float(fights - 1)), wallet.bottom + 18, 12, kInk,
               1.0f);
    c.text("coins", right - 120, 632, 14, kCoins);
    c.text("crystals", right - 70, 632, 14, kCrystals);

    return writeRgbaPng(file, c.pixels(), kWidth, kHeight, error);
}

}  // namespace gb::app
