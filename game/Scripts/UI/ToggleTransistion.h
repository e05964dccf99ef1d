#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

// Shows a toggle's state in pictures: the checkmark and the background each have an on and an off sprite.
class ToggleTransistion : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> checkmark;
    engine::Asset<engine::Sprite> on;
    engine::Asset<engine::Sprite> off;
    engine::Asset<engine::Sprite> bgOn;
    engine::Asset<engine::Sprite> bgOff;

    template <class V>
    void Reflect(V& v) {
        v("toggle", toggle);
        v("bg", bg);
        v("checkmark", checkmark);
        v("on", on);
        v("off", off);
        v("bgOn", bgOn);
        v("bgOff", bgOff);
    }

    void Start() override;

private:
    void Show(bool isOn);
};
