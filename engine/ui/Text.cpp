/*
 * Packs a label's settings into one TextDraw, leaving early when the text is empty or fully
 * transparent.
 */
#include "engine/ui/Text.h"

namespace engine {

Font* Text::ResolvedFont() const {
    return font ? font.get() : Font::Default();
}

void Text::Draw(const ScreenRect& rect, const DrawState& state, float pixelScale) const {
    if (text.empty()) return;
    TextDraw draw;
    draw.text = text;
    draw.rect = rect;
    draw.size = fontSize * pixelScale;
    draw.color = color * state.tint * (material ? material->color() : glm::vec4(1.0f));
    if (draw.color.a <= 0.0f) return;
    // The anchor splits into column and row: MiddleRight is 5, giving column 2 and row 1.
    draw.align = horizontalAlign();
    draw.verticalAlign = verticalAlign();
    draw.font = ResolvedFont();
    draw.wrap = wrap;
    draw.lineSpacing = lineSpacing;
    Draw2D::Text(draw);
}

} // namespace engine
