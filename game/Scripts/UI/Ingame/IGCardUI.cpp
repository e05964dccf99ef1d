#include "Scripts/UI/Ingame/IGCardUI.h"

#include <limits>

#include "Scripts/Manager/GameManager.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/time/Time.h"

float IGCardUI::GetRealCost(const GameManager& gameManager) const {
    if (info.type != UnitType::Worker) return info.cost;
    const GameData* gd = gameManager.data();
    if (!gd || currentUnitCount < 0 ||
        static_cast<size_t>(currentUnitCount) >= gd->desiredWorkerWaitTimes.size())
        return std::numeric_limits<float>::infinity(); // past the price table: not for sale
    return gd->desiredWorkerWaitTimes[static_cast<size_t>(currentUnitCount)] *
           static_cast<float>(currentUnitCount);
}

void IGCardUI::UpdateStatus(GameManager& gameManager) {
    currentUnitCount = 0;
    for (const auto& entry : gameManager.currentUnits)
        if (const EntityController* unit = entry.get();
            unit && unit->baseInfo.id == info.id && unit->teamIndex == 0 && !unit->isDead && unit->countToCap)
            ++currentUnitCount;
    const EntityController* base = gameManager.currentBase.get();
    const bool underCap = info.spawnCap == 0.0f || info.spawnCap > static_cast<float>(currentUnitCount);
    usable = underCap && base && base->resourceCarried >= GetRealCost(gameManager);
    if (!usable && gameManager.currentSelected.get() == this) gameManager.currentSelected.Reset();
}

void IGCardUI::Update() {
    if (info.spawnCooldown > std::numeric_limits<float>::denorm_min())
        remainCooldown -= engine::Time::deltaTime();
}
