/*
 * Wires the Button on the component's own object to a static click handler. The handler looks up
 * the match manager anew on each click, so the button holds no pointer that a scene change could
 * leave stale.
 */
#include "Scripts/Debug/btnCheatGold.h"

#include <functional>

#include "Scripts/Manager/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/ui/Selectable.h"

namespace {
// One handler for every cheat button, made the first time one starts.
const std::function<void()>& SharedClick() {
    static const std::function<void()> click = &btnCheatGold::OnClick;
    return click;
}
} // namespace

void btnCheatGold::Start() {
    engine::Button* button = gameObject()->GetComponent<engine::Button>();
    if (!button) {
        engine::Debug::LogError("btnCheatGold: " + gameObject()->Path() + " has no Button");
        return;
    }
    // OnClick is static, so the listener captures no component and does not depend on this one
    // staying alive.
    button->onClick.AddListener(SharedClick());
}

void btnCheatGold::OnClick() {
    GameManager* manager = engine::World::Get().FindObjectOfType<GameManager>();
    if (!manager) {
        engine::Debug::LogError("btnCheatGold: no match manager is loaded; the coins stay as they are");
        return;
    }
    manager->UpdateCurrency(kCheatCoins);
}
