/*
 * The static flag is read once, in Awake, so it must be set before the object wakes.
 */
#include "Scripts/Debug/DeveloperCorner.h"

#include "engine/core/GameObject.h"

void DeveloperCorner::Awake() {
    if (!shown) gameObject()->SetActive(false);
}
