#pragma once
#include "Scripts/Unit/IState.h"

// Stands; plays the Idle clip. A passive unit or a base stays here for the whole battle.
class UnitIdleState : public IState {
public:
    void OnEnter(EntityController& controller) override;
    void OnUpdate(EntityController& controller) override;
    void OnExit(EntityController& controller) override;
};

// Walks toward the original target when it is near along the lane, else toward the nearest unit it can
// hit, else straight down the lane toward the enemy base.
class UnitMoveToTargetState : public IState {
public:
    void OnEnter(EntityController& controller) override;
    void OnUpdate(EntityController& controller) override;
    void OnExit(EntityController& controller) override;
};

// Stands and fires every ready ability.
class UnitUseAbilityState : public IState {
public:
    void OnEnter(EntityController& controller) override;
    void OnUpdate(EntityController& controller) override;
    void OnExit(EntityController& controller) override;
};

// A full worker carries its load home and delivers it.
class UnitReturnState : public IState {
public:
    void OnEnter(EntityController& controller) override;
    void OnUpdate(EntityController& controller) override;
    void OnExit(EntityController& controller) override;
};
