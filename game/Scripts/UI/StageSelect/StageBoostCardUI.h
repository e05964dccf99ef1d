#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class GameManager;

// One boost of the stage select: icon, localized title, "+value" at its current level, and the price of
// the next level, bought with the stage's coins.
class StageBoostCardUI : public engine::Component {
public:
    engine::Ref<engine::Button> btn;
    int index = 0;
    engine::Ref<engine::LocalizedText> glyrTittle;
    engine::Ref<engine::Text> glyrEffect;
    engine::Ref<engine::Text> glyrCost;
    engine::Ref<engine::Image> icon;
    engine::Ref<GameManager> gameManager;
    engine::Asset<engine::Material> greyscaleMat;
    std::vector<engine::Ref<engine::Image>> graphics; // turn grey while the next level is unaffordable

    template <class V>
    void Reflect(V& v) {
        v("btn", btn);
        v("index", index);
        v("glyrTittle", glyrTittle);
        v("glyrEffect", glyrEffect);
        v("glyrCost", glyrCost);
        v("icon", icon);
        v("greyscaleMat", greyscaleMat);
        v("graphics", graphics);
    }

    void Init(GameManager& gameManager, int index);
    // The price of the slot's next level: floor(upgradeCost x costMultiPerLevel ^ level); infinite when
    // the slot or its boost is missing.
    float NextPrice() const;

    void Start() override;

private:
    void OnBuy();
};
