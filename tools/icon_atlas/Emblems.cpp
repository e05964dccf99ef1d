/*
 * Draws small emblems into a square RGBA pixel buffer. Each shape method hands Paint a bounding
 * box and an inside test, both in coordinates from 0 to 1, so the same drawing fits any tile size.
 * Paint smooths the edges and blends onto what is already there, so the order of calls decides
 * what ends up on top. The two Draw functions at the end build whole pictures from these shapes.
 */
#include "Emblems.h"

#include <algorithm>
#include <cmath>

// Four bytes a pixel, all zero, so the tile starts fully transparent.
EmblemTile::EmblemTile(int size) : n(size), pixels(static_cast<size_t>(size * size) * 4, 0) {}

template <class Inside>
void EmblemTile::Paint(glm::vec2 lo, glm::vec2 hi, glm::vec4 color, Inside inside) {
    // The box is widened by a pixel for soft edges and clamped to the tile, so shapes may overhang
    // it. Anything a shape has well outside its box is never tested.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x * n)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y * n)) - 1);
    const int x1 = std::min(n - 1, static_cast<int>(std::ceil(hi.x * n)) + 1);
    const int y1 = std::min(n - 1, static_cast<int>(std::ceil(hi.y * n)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Tests a 4 by 4 grid of points in each pixel. The share that falls inside scales the
            // alpha: 8 hits with alpha 0.5 give 0.25.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(
                            glm::vec2((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f) / n,
                                      (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) / n)))
                        ++hits;
            if (!hits) continue;
            const float a = color.a * static_cast<float>(hits) / 16.0f;
            uint8_t* p =
                &pixels[(static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)) * 4];
            // "Over" compositing onto what is there already.
            const float da = p[3] / 255.0f;
            const float oa = a + da * (1.0f - a);
            for (int c = 0; c < 3; ++c) {
                const float dc = p[c] / 255.0f;
                // Colours are stored without alpha multiplied in, hence the division. On an empty
                // pixel this gives the pure colour, so soft edges don't darken; half-covered white
                // on opaque black gives 0.5.
                const float oc = oa > 0.0f ? (color[c] * a + dc * da * (1.0f - a)) / oa : 0.0f;
                p[c] = static_cast<uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255.0f));
            }
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255.0f));
        }
}

void EmblemTile::Circle(glm::vec2 c, float r, glm::vec4 color) {
    Paint(c - r, c + r, color, [&](glm::vec2 p) { return glm::distance(p, c) <= r; });
}

// The width w is measured inwards, so r stays the outer radius.
void EmblemTile::Ring(glm::vec2 c, float r, float w, glm::vec4 color) {
    Paint(c - r, c + r, color, [&](glm::vec2 p) {
        const float d = glm::distance(p, c);
        return d <= r && d >= r - w;
    });
}

void EmblemTile::Polygon(const std::vector<glm::vec2>& pts, glm::vec4 color) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Paint(lo, hi, color, [&](glm::vec2 p) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const glm::vec2 a = pts[i], b = pts[j];
            // Even-odd rule: each edge crossed to the right of the point flips the answer. A level
            // edge fails the first test, so the division never meets zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

namespace {
bool InRounded(glm::vec2 p, glm::vec2 lo, glm::vec2 hi, float r) {
    // The nearest point of the box shrunk by r. A point in the middle is its own nearest, and near
    // a corner the distance rounds it off. The box must be at least 2r wide and high.
    const glm::vec2 q = glm::clamp(p, lo + r, hi - r);
    return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y && glm::distance(p, q) <= r;
}
} // namespace

void EmblemTile::RoundedRect(glm::vec2 lo, glm::vec2 hi, float r, glm::vec4 color) {
    Paint(lo, hi, color, [&](glm::vec2 p) { return InRounded(p, lo, hi, r); });
}

void EmblemTile::RoundedFrame(glm::vec2 lo, glm::vec2 hi, float r, float w, glm::vec4 color) {
    Paint(lo, hi, color, [&](glm::vec2 p) {
        // The hole's radius shrinks by w so that the frame keeps its width round the corners.
        return InRounded(p, lo, hi, r) && !InRounded(p, lo + w, hi - w, std::max(0.0f, r - w));
    });
}

namespace {

std::vector<glm::vec2> Star(glm::vec2 c, float outer, float inner, int points) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top and steps by half a point, alternating tip and notch; five points give
        // ten corners 36 degrees apart. Up is larger y here.
        const float a = 3.14159265f / 2.0f + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        const float r = i % 2 ? inner : outer;
        out.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

} // namespace

void DrawBoostEmblem(EmblemTile& t, int effectType) {
    const glm::vec2 c(0.5f);
    const glm::vec4 white(1.0f), dark(0.1f, 0.1f, 0.16f, 1.0f);
    glm::vec4 badge(0.55f, 0.6f, 0.7f, 1.0f);
    switch (effectType) {
    case 6:
        badge = {0.85f, 0.35f, 0.25f, 1.0f};
        break; // physical damage
    case 7:
        badge = {0.45f, 0.35f, 0.9f, 1.0f};
        break; // magical damage
    case 4:
        badge = {0.9f, 0.65f, 0.2f, 1.0f};
        break; // capacity
    case 3:
        badge = {0.25f, 0.7f, 0.45f, 1.0f};
        break; // spawn cap
    case 2:
        badge = {0.9f, 0.3f, 0.45f, 1.0f};
        break; // heal
    default:
        break;
    }
    // The dark disc reaches 0.04 beyond the badge and forms its rim, so it must come first.
    t.Circle(c, 0.47f, dark);
    t.Circle(c, 0.43f, badge);
    t.Ring(c, 0.43f, 0.04f, glm::vec4(1, 1, 1, 0.5f));
    switch (effectType) {
    case 6: // a blade with its guard
        t.Polygon({{0.47f, 0.36f}, {0.53f, 0.36f}, {0.53f, 0.74f}, {0.5f, 0.82f}, {0.47f, 0.74f}}, white);
        t.Polygon({{0.36f, 0.33f}, {0.64f, 0.33f}, {0.64f, 0.38f}, {0.36f, 0.38f}}, white);
        t.Polygon({{0.475f, 0.18f}, {0.525f, 0.18f}, {0.525f, 0.33f}, {0.475f, 0.33f}}, white);
        break;
    case 4: // a full sack
        t.Circle({0.5f, 0.4f}, 0.2f, white);
        t.Polygon({{0.42f, 0.55f}, {0.58f, 0.55f}, {0.64f, 0.7f}, {0.36f, 0.7f}}, white);
        // A band in the badge's colour, drawn over the white to look like a tie at the neck.
        t.Polygon({{0.4f, 0.56f}, {0.6f, 0.56f}, {0.6f, 0.6f}, {0.4f, 0.6f}}, badge);
        break;
    case 3: // a plus
        t.Polygon({{0.44f, 0.24f}, {0.56f, 0.24f}, {0.56f, 0.76f}, {0.44f, 0.76f}}, white);
        t.Polygon({{0.24f, 0.44f}, {0.76f, 0.44f}, {0.76f, 0.56f}, {0.24f, 0.56f}}, white);
        break;
    case 2: // a heart
        t.Circle({0.41f, 0.58f}, 0.11f, white);
        t.Circle({0.59f, 0.58f}, 0.11f, white);
        t.Polygon({{0.31f, 0.55f}, {0.69f, 0.55f}, {0.5f, 0.27f}}, white);
        break;
    // Type 7 also ends here, so it gets the star on its own badge colour.
    default:
        t.Polygon(Star(c, 0.3f, 0.13f, 5), white);
        break;
    }
}

void DrawCardOutline(EmblemTile& t) {
    t.RoundedFrame(glm::vec2(0.02f), glm::vec2(0.98f), 0.25f, 0.12f, glm::vec4(1.0f));
}
