#pragma once

class EntityController;

// A unit state. The objects hold no data: one shared instance of each serves every unit.
class IState {
public:
    virtual ~IState() = default;
    virtual void OnEnter(EntityController& controller) = 0;
    virtual void OnUpdate(EntityController& controller) = 0;
    virtual void OnExit(EntityController& controller) = 0;
};
