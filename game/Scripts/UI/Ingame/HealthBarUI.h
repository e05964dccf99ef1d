#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// The health bar that floats over a unit or base. Units place it by writing its anchored position (the
// template sits at the bottom-left corner of a holder that covers the screen) and fill it with their hp
// fraction; the frame and fill show only while the unit is hurt.
class HealthBarUI : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::GameObject> content; // frame and fill: active only while the fraction is below 1
    engine::Ref<engine::Image> hpFill;
    engine::Ref<engine::Image> icon; // the marker of a base's bar, shown through its own object

    template <class V>
    void Reflect(V& v) {
        v("rectTransform", rectTransform);
        v("content", content);
        v("hpFill", hpFill);
        v("icon", icon);
    }

    void Init(bool showIcon);
    void UpdateFill(float fill);
};
