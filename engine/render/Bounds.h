/*
 * Keeps a box as centre and half-size, which serves point tests and transforms directly, and goes
 * through its min and max corners whenever it is built from corners or grown.
 */
#pragma once
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

// Axis-aligned box given by its centre and half-size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& center, const glm::vec3& size) : center(center), extents(size * 0.5f) {}

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        Bounds b;
        b.SetMinMax(min, max);
        return b;
    }

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    void SetMinMax(const glm::vec3& min, const glm::vec3& max) {
        center = (min + max) * 0.5f;
        extents = (max - min) * 0.5f;
    }
    // A default box is the point at the origin rather than an empty box, so adding (2, 2, 2) to it
    // spans 0 to 2 on each axis.
    void Encapsulate(const glm::vec3& point) { SetMinMax(glm::min(min(), point), glm::max(max(), point)); }
    bool Contains(const glm::vec3& point) const {
        const glm::vec3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }

    // The axis-aligned box around this box after an affine transform.
    Bounds Transformed(const glm::mat4& m) const {
        Bounds out;
        out.center = glm::vec3(m * glm::vec4(center, 1.0f));
        const glm::mat3 a(m);
        // Absolute values add up the full reach of the three box axes; signed terms could cancel.
        // Half-sizes (2, 1, 1) turned 90 degrees about z become (1, 2, 1).
        for (int row = 0; row < 3; ++row)
            out.extents[row] = std::abs(a[0][row]) * extents.x + std::abs(a[1][row]) * extents.y +
                               std::abs(a[2][row]) * extents.z;
        return out;
    }

    friend bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

} // namespace engine
