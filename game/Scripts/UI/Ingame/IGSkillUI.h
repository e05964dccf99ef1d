#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class Ability;
class EntityController;
class GameManager;

// One manual-ability button of the match HUD: it follows the first live player unit that owns the ability,
// lights while the ability is ready, shows its cooldown and makes that unit use it when pressed.
class IGSkillUI : public engine::Component {
public:
    static constexpr int ExecutionOrder = 600;

    std::string id;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> glyrName;
    engine::Ref<engine::Image> icon; // optional: the ability's sprite from the icon atlas

    template <class V>
    void Reflect(V& v) {
        v("id", id);
        v("btn", btn);
        v("fill", fill);
        v("glyrName", glyrName);
        v("icon", icon);
    }

    void Init(const std::string& abilityId, GameManager& gameManager);
    void Start() override;
    void Update() override;

    EntityController* currentUnit() const { return unit.get(); }

private:
    void OnPress();

    engine::Ref<GameManager> gameManager;
    engine::Ref<EntityController> unit;
    std::weak_ptr<Ability> ability;
};
