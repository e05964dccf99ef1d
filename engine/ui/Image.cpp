/*
 * Turns an image's settings into one QuadDraw for Draw2D, and holds the helpers that choose its
 * sprite, size and greyscale material. Fill amounts pass through ClampFill both when set and when
 * read, so Draw works with a value in [0, 1].
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Image::ClampFill(float value) {
    // Both comparisons below are false for a NaN, so without this test it would come back
    // unchanged.
    if (std::isnan(value)) return 0.0f;
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

bool Image::SetSprite(const Asset<SpriteAtlas>& atlas, std::string_view name) {
    if (!atlas) return false;
    std::shared_ptr<Sprite> found = atlas->GetShared(name);
    if (!found) return false;
    // The asset path is the atlas path, a slash and the sprite name.
    sprite = Asset<Sprite>(std::move(found), atlas.path() + "/" + std::string(name));
    return true;
}

void Image::SetSprite(std::shared_ptr<Sprite> value, std::string path) {
    sprite = Asset<Sprite>(std::move(value), std::move(path));
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    // RectSize is the anchored span plus sizeDelta. With a size of 320 and a sizeDelta of 20 the
    // span is 300, so a 64 pixel sprite needs a sizeDelta of -236 to end up 64 wide.
    const glm::vec2 parentSize = rt->RectSize() - rt->sizeDelta; // the anchored span
    rt->sizeDelta = sprite->size() - parentSize;
}

Asset<Material> Image::GreyscaleMaterial() {
    // Built on the first call; later calls return the same material.
    static const Asset<Material> material = [] {
        auto m = std::make_shared<Material>("UI/Greyscale");
        m->name = "UI/Greyscale";
        return Asset<Material>(std::move(m), "builtin/UI/Greyscale");
    }();
    return material;
}

void Image::Draw(const ScreenRect& rect, const DrawState& state, float pixelScale) const {
    QuadDraw quad;
    quad.rect = rect;
    quad.color = color * state.tint;
    if (quad.color.a <= 0.0f) return;
    quad.sprite = sprite.get();
    quad.greyscale = greyscale();
    quad.preserveAspect = preserveAspect;
    if (imageType == ImageType::Filled) {
        switch (fillMethod) {
        case ImageFillMethod::Horizontal:
            quad.fillMethod = FillMethod::Horizontal;
            break;
        case ImageFillMethod::Vertical:
            quad.fillMethod = FillMethod::Vertical;
            break;
        case ImageFillMethod::Radial360:
            quad.fillMethod = FillMethod::Radial360;
            break;
        }
        quad.fillAmount = fillAmount();
        quad.fillOrigin = fillOrigin;
        quad.fillClockwise = fillClockwise;
        // An empty fill draws nothing, so no quad is queued.
        if (quad.fillAmount <= 0.0f) return;
    } else if (imageType == ImageType::Sliced && quad.sprite && quad.sprite->hasBorder()) {
        quad.sliced = true;
        // Borders are given in canvas units; this brings them to screen pixels.
        quad.borderScale = pixelScale;
    }
    Draw2D::Quad(quad);
}

} // namespace engine
