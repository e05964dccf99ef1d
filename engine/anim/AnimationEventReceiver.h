#pragma once
#include <string>

namespace engine {

// Implemented by components that take the events of the clips an Animator on their object plays.
// Every receiver on the animator's object gets each event, in component order.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& function, int parameter) = 0;
};

} // namespace engine
