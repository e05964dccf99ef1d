#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ScreenRect.h"

namespace engine {

class Font;
class Sprite;
class Texture;

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };
enum class TextAlign { Left = 0, Center = 1, Right = 2 };
enum class TextVerticalAlign { Top = 0, Middle = 1, Bottom = 2 };

// A sprite (or a plain colour) in a screen rectangle.
struct QuadDraw {
    ScreenRect rect;
    glm::vec4 color{1.0f};
    const Sprite* sprite = nullptr; // none: a solid rectangle of `color`
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f; // 0..1
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial360 starts at the top.
    int fillOrigin = 0;
    bool fillClockwise = true; // Radial360 only
    bool greyscale = false;    // draw the sprite desaturated
    bool sliced = false;       // keep the sprite's border fixed and stretch the middle (9-patch)
    float borderScale = 1.0f;  // screen pixels per sprite border pixel
    bool preserveAspect = false;
    float rotation = 0.0f; // degrees, counter-clockwise on screen, about the pivot
    glm::vec2 pivot{0.5f}; // 0..1 within the rectangle
};

// A text block laid out in a rectangle.
struct TextDraw {
    std::string text;
    ScreenRect rect;
    float size = 24.0f; // pixels per em
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    Font* font = nullptr; // none: the default font
    bool wrap = false;    // break lines at spaces to fit the rectangle's width
    float lineSpacing = 1.0f;
};

struct Vertex2D {
    glm::vec2 position;
    glm::vec2 uv;
    glm::u8vec4 color;
    float greyscale;
};

// Triangles of the queued draws, grouped into runs that share a texture and a clip rectangle.
struct Geometry2D {
    struct Batch {
        const Texture* texture = nullptr; // none: plain white
        bool clipped = false;
        ScreenRect clip;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<Batch> batches;
    // Area covered by the triangles (pixels), for checks and statistics.
    float Area() const;
};

// The 2D layer: quads and text in screen pixels (origin bottom-left) queued during a frame and drawn
// after the 3D scene, in the order they were queued.
class Draw2D {
public:
    static void Quad(const ScreenRect& rect, const glm::vec4& color, const Sprite* sprite = nullptr,
                     FillMethod fillMethod = FillMethod::None, float fillAmount = 1.0f,
                     bool greyscale = false);
    static void Quad(const QuadDraw& quad);
    static void Text(const TextDraw& text);
    static void Text(std::string_view text, const ScreenRect& rect, float size, const glm::vec4& color,
                     TextAlign align = TextAlign::Left,
                     TextVerticalAlign verticalAlign = TextVerticalAlign::Top, Font* font = nullptr);
    // Later draws are clipped to the rectangle (intersected with any enclosing clip) until PopClip.
    static void PushClip(const ScreenRect& rect);
    static void PopClip();

    static size_t PendingCount();
    // Builds the triangles of everything queued so far (the queue stays).
    static Geometry2D BuildGeometry();
    static void Clear();

    // Triangles of single draws (appended to `out`), as BuildGeometry makes them.
    static void AppendQuad(const QuadDraw& quad, Geometry2D& out);
    static void AppendText(const TextDraw& text, Geometry2D& out);
};

} // namespace engine
