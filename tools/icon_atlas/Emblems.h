#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// A square RGBA tile (rows bottom to top) that flat shapes are painted onto, each pixel sampled 4 x 4 times
// so edges come out smooth. Coordinates are in tile units 0..1, y up.
class EmblemTile {
public:
    explicit EmblemTile(int size);
    int size() const { return n; }
    const std::vector<uint8_t>& rgba() const { return pixels; }

    void Circle(glm::vec2 centre, float radius, glm::vec4 color);
    void Ring(glm::vec2 centre, float radius, float width, glm::vec4 color);
    // A convex or concave polygon (even-odd rule).
    void Polygon(const std::vector<glm::vec2>& points, glm::vec4 color);
    void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color);
    void RoundedFrame(glm::vec2 min, glm::vec2 max, float radius, float width, glm::vec4 color);

private:
    template <class Inside>
    void Paint(glm::vec2 lo, glm::vec2 hi, glm::vec4 color, Inside inside);
    int n;
    std::vector<uint8_t> pixels;
};

// The symbol a boost's first effect calls for, on a round badge: a blade for physical damage, a star for
// magical damage, a sack for capacity, a plus for spawn cap, a heart for heals, a star otherwise.
void DrawBoostEmblem(EmblemTile& tile, int effectType);
// The selection outline of a unit card (a rounded frame, drawn 9-sliced).
void DrawCardOutline(EmblemTile& tile);
