/*
 * Adds up scaled frame time and deactivates the object once lifetime is reached.
 */
#include "Scripts/Ability/AbilityLifetime.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

void AbilityLifetime::Update() {
    elapsed += engine::Time::deltaTime();
    if (elapsed >= lifetime) gameObject()->SetActive(false);
}
