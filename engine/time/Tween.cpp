/*
 * Animates values by calling a getter once for the start and a setter on each step with the eased
 * blend towards the end. A single store owns the tweens and sequences; Tick advances free tweens
 * directly and sequences through AdvanceSequence, which in turn advances the tweens appended to
 * them. Each sequence also has a tween of its own that carries its completion callback and
 * finished flag. Finished objects stay in the store until the outermost Tick ends, so callbacks
 * can add tweens during a pass.
 */
#include "engine/time/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
struct Store {
    std::vector<std::unique_ptr<Tween>> tweens;
    std::vector<std::unique_ptr<Sequence>> sequences;
    int tickDepth = 0;
};
Store& TheStore() {
    static Store store;
    return store;
}
} // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutSine:
        return -0.5f * (std::cos(3.14159265f * t) - 1.0f);
    // Overshoots before settling: at t = 0.5, u is -0.5 and the result is about 1.088, so setters
    // can receive values beyond the end value.
    case Ease::OutBack: {
        const float s = 1.70158f;
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    }
    return t;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
}
Tween& Tween::SetEase(Ease value) {
    ease = value;
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale = ignore;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    delay = seconds;
    return *this;
}
Tween& Tween::SetTarget(const LifeToken& token) {
    target = token;
    hasTarget = true;
    return *this;
}

void Tween::Kill(bool complete) {
    if (finished) return;
    if (complete) {
        // A tween killed before its first step has not read its start value yet, and apply needs
        // it.
        if (!begun && begin) begin();
        begun = true;
        if (apply) apply(1.0f);
    }
    Finish(complete);
}

void Tween::Finish(bool runCallback) {
    // Set before the callback runs, so a Kill on this tween from inside the callback returns at
    // once instead of completing it again.
    finished = true;
    if (runCallback && onComplete) {
        auto callback = onComplete; // the callback may start new tweens
        callback();
    }
}

bool Tween::Advance(float dt) {
    if (finished) return true;
    if (hasTarget) {
        auto life = target.lock();
        if (!life || !life->alive) {
            Finish(false);
            return true;
        }
    }
    if (delay > 0.0f) {
        delay -= dt;
        if (delay > 0.0f) return false;
        // The part of the step left after the delay goes to the animation: a delay of 0.1 with dt
        // 0.25 leaves dt at 0.15.
        dt = -delay;
        delay = 0.0f;
    }
    if (!begun) {
        // Begins only after the delay, so the start value is the one current at that moment, not
        // at creation.
        begun = true;
        if (begin) begin();
    }
    elapsed += dt;
    // A duration of zero or less jumps to the end on the first step, which also avoids dividing by
    // zero.
    const float t = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
    if (apply) apply(Evaluate(ease, t));
    if (t >= 1.0f) {
        Finish(true);
        return true;
    }
    return false;
}

// Each tween has its own heap allocation, so the returned reference survives growth of the vector.
// It ends when Tick erases the finished tween or Clear runs.
Tween& Tweens::Add() {
    auto& store = TheStore();
    store.tweens.push_back(std::make_unique<Tween>());
    return *store.tweens.back();
}

Tween& Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration) {
    Tween& tween = Add();
    // Shared by both closures: begin writes the start value and apply reads it on later steps.
    auto start = std::make_shared<float>(0.0f);
    tween.duration = duration;
    tween.begin = [start, getter = std::move(getter)] { *start = getter(); };
    tween.apply = [start, setter = std::move(setter), end](float k) { setter(*start + (end - *start) * k); };
    return tween;
}

Tween& Tweens::To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                  const glm::vec3& end, float duration) {
    Tween& tween = Add();
    auto start = std::make_shared<glm::vec3>(0.0f);
    tween.duration = duration;
    tween.begin = [start, getter = std::move(getter)] { *start = getter(); };
    tween.apply = [start, setter = std::move(setter), end](float k) { setter(*start + (end - *start) * k); };
    return tween;
}

Sequence& Sequence::Append(Tween& tween) {
    tween.inSequence = true;
    steps.push_back(Step{&tween, 0.0f, {}});
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    steps.push_back(Step{nullptr, seconds, {}});
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    steps.push_back(Step{nullptr, 0.0f, std::move(callback)});
    return *this;
}

Sequence& Tweens::NewSequence() {
    auto& store = TheStore();
    store.sequences.push_back(std::make_unique<Sequence>());
    Sequence* sequence = store.sequences.back().get();
    Tween& self = Add();
    sequence->self = &self;
    self.duration = 0.0f;
    self.ease = Ease::Linear;
    // A sequence runs its steps itself, so its own clock never finishes it by time.
    self.apply = nullptr;
    self.ownSequence = sequence;
    self.begin = [sequence] {
        sequence->current = 0;
        // Negative means that no interval is in progress; AdvanceSequence then loads the length of
        // the step it reaches.
        sequence->intervalLeft = -1.0f;
    };
    return *sequence;
}

void Tweens::Tick(float scaledDt, float unscaledDt) {
    auto& store = TheStore();
    ++store.tickDepth;
    // Tweens added by callbacks during this pass lie beyond count and get their first step in a
    // later Tick.
    const size_t count = store.tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = store.tweens[i].get();
        // Appended tweens are driven by their sequence with its dt, so their own ignoreTimeScale
        // is not consulted.
        if (tween->finished || tween->inSequence) continue;
        const float dt = tween->ignoreTimeScale ? unscaledDt : scaledDt;
        if (Sequence* sequence = tween->ownSequence) {
            if (!tween->begun) {
                tween->begun = true;
                tween->begin();
            }
            if (AdvanceSequence(*sequence, dt)) tween->Finish(true);
        } else {
            tween->Advance(dt);
        }
    }
    --store.tickDepth;
    if (store.tickDepth == 0) {
        // Sequences go first because the test reads their own tween, which the next erase may
        // free.
        std::erase_if(store.sequences,
                      [](const std::unique_ptr<Sequence>& s) { return !s->AsTween().IsActive(); });
        std::erase_if(store.tweens, [](const std::unique_ptr<Tween>& t) { return t->finished; });
    }
}

bool Tweens::AdvanceSequence(Sequence& s, float dt) {
    while (s.current < s.steps.size()) {
        auto& step = s.steps[s.current];
        if (step.tween) {
            if (!step.tween->Advance(dt)) return false;
            // Time a tween did not need is dropped, so a following tween starts with a step of
            // zero.
            dt = 0.0f;
        } else if (step.callback) {
            step.callback();
        } else {
            // Unlike a tween, an interval passes its surplus on: 0.5 with steps of 0.2 leaves 0.3,
            // 0.1, then -0.1, and the next step receives dt 0.1.
            if (s.intervalLeft < 0.0f) s.intervalLeft = step.interval;
            s.intervalLeft -= dt;
            if (s.intervalLeft > 0.0f) return false;
            dt = -s.intervalLeft;
            s.intervalLeft = -1.0f;
        }
        ++s.current;
    }
    return true;
}

void Tweens::Clear() {
    auto& store = TheStore();
    store.tweens.clear();
    store.sequences.clear();
}

size_t Tweens::Count() {
    size_t n = 0;
    for (auto& t : TheStore().tweens)
        if (!t->finished && !t->inSequence) ++n;
    return n;
}

} // namespace engine
