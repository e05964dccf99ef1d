#pragma once
#include "Scripts/Data/AbilityInfo.h"
#include "Scripts/Unit/EntityController.h"
#include "Scripts/Utils/Utils.h"

// The rule of Utils::CanHit with the ability's target flags read once, for testing the many units around a
// unit against one ability every frame. Utils::CanHit itself goes through it, so there is one rule.
struct HitRule {
    explicit HitRule(const AbilityInfo& info)
        : enemy(Utils::Overlap(info.targetType, TargetType::Enemy)),
          allies(Utils::Overlap(info.targetType, TargetType::Allies)),
          self(Utils::Overlap(info.targetType, TargetType::Self)),
          resource(Utils::Overlap(info.targetType, TargetType::Resource)) {}

    bool operator()(const EntityController& owner, const EntityController& target) const {
        if (enemy && target.teamIndex != owner.teamIndex && !target.isResource) return true;
        if (allies && target.teamIndex == owner.teamIndex && &target != &owner && !target.isResource)
            return true;
        if (self && &target == &owner) return true;
        return resource && target.isResource;
    }

    bool enemy, allies, self, resource;
};
