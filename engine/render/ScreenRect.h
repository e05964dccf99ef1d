/*
 * A plain float rectangle for pixel areas, with derived edges and a half-open hit test.
 */
#pragma once
#include <glm/glm.hpp>

namespace engine {

// Rectangle in pixels: (x, y) is the bottom-left corner, y grows upwards.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }
    // The left and bottom edges count as inside, the right and top edges do not: with x = 0 and
    // width = 10, 0 is inside and 10 is not. Rectangles that share an edge therefore never both
    // claim a point on it, and an empty one contains nothing.
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    friend bool operator==(const ScreenRect& a, const ScreenRect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

} // namespace engine
