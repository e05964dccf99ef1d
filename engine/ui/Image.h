#pragma once
#include <memory>
#include <string_view>

#include "engine/reflect/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/text/Enum.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
ENGINE_ENUM_NAMES(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"},
                  {ImageType::Filled, "Filled"})
enum class ImageFillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
ENGINE_ENUM_NAMES(ImageFillMethod, {ImageFillMethod::Horizontal, "Horizontal"},
                  {ImageFillMethod::Vertical, "Vertical"}, {ImageFillMethod::Radial360, "Radial360"})

// A sprite (or a plain colour when there is none) tinted by `color`. The material is either none (the
// default look) or a material whose shader is "UI/Greyscale", which draws the sprite desaturated.
// A Filled image shows `fillAmount` of itself, cut by its fill method; the amount always stays in
// [0, 1] and a NaN reads as 0.
class Image : public Graphic {
public:
    Asset<Sprite> sprite;
    Asset<Material> material;
    ImageType imageType = ImageType::Simple;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: starts at the top.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    template <class V>
    void Reflect(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("material", material);
        v("raycastTarget", raycastTarget);
        v("imageType", imageType); // "type" names the component in templates
        v("fillMethod", fillMethod);
        v("fillAmount", fill);
        v("fillOrigin", fillOrigin);
        v("fillClockwise", fillClockwise);
        v("preserveAspect", preserveAspect);
    }

    float fillAmount() const { return ClampFill(fill); }
    void SetFillAmount(float value) { fill = ClampFill(value); }
    static float ClampFill(float value);

    // The sprite named `name` in the atlas; false (and the sprite unchanged) when the atlas lacks it.
    bool SetSprite(const Asset<SpriteAtlas>& atlas, std::string_view name);
    void SetSprite(std::shared_ptr<Sprite> value, std::string path = "");
    // The rectangle takes the sprite's size in pixels (nothing happens without a sprite).
    void SetNativeSize();

    bool greyscale() const { return material && material->greyscale(); }
    // The shared "UI/Greyscale" material (also the asset "builtin/UI/Greyscale").
    static Asset<Material> GreyscaleMaterial();

    void Awake() override { fill = ClampFill(fill); }
    void Draw(const ScreenRect& rect, const DrawState& state, float pixelScale) const override;

private:
    float fill = 1.0f;
};

} // namespace engine
