#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Liveness.h"

namespace engine {

class Sequence;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutSine, OutBack };

// The shape of a tween over normalised time t in [0, 1].
float Evaluate(Ease ease, float t);

// A value animation. Created through Tweens; runs on the scaled clock unless told to ignore the time scale.
// Nothing kills a tween implicitly except the death of the target it was bound to with SetTarget.
class Tween {
public:
    Tween& OnComplete(std::function<void()> callback);
    Tween& SetEase(Ease value);
    Tween& SetIgnoreTimeScale(bool ignore = true);
    Tween& SetDelay(float seconds);
    Tween& SetTarget(const LifeToken& target);
    void Kill(bool complete = false);

    bool IsActive() const { return !finished; }
    float Duration() const { return duration; }
    float Elapsed() const { return elapsed; }

private:
    friend class Tweens;
    friend class Sequence;
    // Returns true once the tween has reached its end.
    bool Advance(float dt);
    void Finish(bool runCallback);

    std::function<void()> begin;      // captures the start value on the first step
    std::function<void(float)> apply; // applies the eased progress
    std::function<void()> onComplete;
    std::weak_ptr<Liveness> target;
    bool hasTarget = false;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool ignoreTimeScale = false;
    bool begun = false;
    bool finished = false;
    bool inSequence = false;
    Sequence* ownSequence = nullptr; // set when this tween is a sequence's own clock
};

// Tweens played one after the other. Itself a tween (OnComplete, SetIgnoreTimeScale...).
class Sequence {
public:
    Sequence& Append(Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Tween& AsTween() { return *self; }

private:
    friend class Tweens;
    struct Step {
        Tween* tween = nullptr;
        float interval = 0.0f;
        std::function<void()> callback;
    };
    std::vector<Step> steps;
    size_t current = 0;
    float intervalLeft = 0.0f;
    Tween* self = nullptr;
};

// Owns and advances every tween, after the update pass and before routines.
class Tweens {
public:
    static Tween& To(std::function<float()> getter, std::function<void(float)> setter, float end,
                     float duration);
    static Tween& To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                     const glm::vec3& end, float duration);
    static Sequence& NewSequence();

    // Advances all tweens: scaled ones by `scaledDt`, the others by `unscaledDt`.
    static void Tick(float scaledDt, float unscaledDt);
    static void Clear();
    static size_t Count();

private:
    static Tween& Add();
    static bool AdvanceSequence(Sequence& sequence, float dt);
};

} // namespace engine
