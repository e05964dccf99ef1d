#pragma once
#include <string>

#include "engine/reflect/Asset.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/text/Enum.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
ENGINE_ENUM_NAMES(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
                  {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
                  {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
                  {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
                  {TextAnchor::LowerRight, "LowerRight"})

// A text label: UTF-8 text in its rectangle, `fontSize` in canvas units per em. With `wrap` on, lines
// break at spaces to fit the width. Without a font asset the default font is used. Labels take no
// presses unless raycastTarget is turned on. A font material (per locale, see LocalizedAssetEvent) tints
// the glyphs by its "_Color".
class Text : public Graphic {
public:
    std::string text;
    Asset<Font> font;
    Asset<Material> material;
    float fontSize = 24.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    Text() { raycastTarget = false; }

    template <class V>
    void Reflect(V& v) {
        v("text", text);
        v("font", font);
        v("material", material);
        v("fontSize", fontSize);
        v("color", color);
        v("alignment", alignment);
        v("wrap", wrap);
        v("lineSpacing", lineSpacing);
        v("raycastTarget", raycastTarget);
    }

    Font* ResolvedFont() const;
    TextAlign horizontalAlign() const { return static_cast<TextAlign>(static_cast<int>(alignment) % 3); }
    TextVerticalAlign verticalAlign() const {
        return static_cast<TextVerticalAlign>(static_cast<int>(alignment) / 3);
    }

    void Draw(const ScreenRect& rect, const DrawState& state, float pixelScale) const override;
};

} // namespace engine
