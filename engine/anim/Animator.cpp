/*
 * Plays clips on a game object by writing sampled local poses to its transforms and calling event
 * receivers on the way. Enabled animators sit in one shared AnimatorRuntime, whose Step runs from
 * the animation frame hook and calls Advance, which moves the clock, delivers events and then
 * calls Pose. Play chooses the clip and resets the clock. BindingFor resolves track paths once and
 * caches them, so Rebind is needed to look them up again. While playing is not null, it points to
 * the clip owned by bindings[binding].
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace engine {

const std::string Animator::EmptyState = "Empty";

// The enabled animators, advanced once a frame in the animation phase in the order they were enabled.
struct AnimatorRuntime {
    // Each listed animator's listIndex is its position here. Slots of removed animators stay null
    // until the next Step.
    std::vector<Animator*> active;
    bool holes = false;
    // Counts constructed animators, enabled or not.
    int live = 0;
    std::unordered_set<std::string> logged; // messages already given, until the last animator goes

    static AnimatorRuntime& Get() {
        // Never destroyed: animators owned by static objects may outlive any static of this file.
        static AnimatorRuntime* runtime = [] {
            auto* r = new AnimatorRuntime;
            r->active.reserve(256);
            FrameHooks::Set(FramePhase::Animation, "animation", [] { AnimatorRuntime::Get().Step(); });
            return r;
        }();
        return *runtime;
    }

    void Add(Animator& animator) {
        if (animator.listIndex >= 0) return;
        animator.listIndex = static_cast<int>(active.size());
        active.push_back(&animator);
    }
    void Remove(Animator& animator) {
        if (animator.listIndex < 0) return;
        // The slot is cleared and not erased because Step may be walking the list: erasing entry 2
        // during its own turn would move entry 3 into its place and skip it.
        active[static_cast<size_t>(animator.listIndex)] = nullptr;
        animator.listIndex = -1;
        holes = true;
    }
    void Step() {
        if (holes) {
            // Compacting happens only before the walk begins. Entries move down, so the indices
            // are rewritten: in [A, null, B], B goes from 2 to 1.
            std::erase(active, nullptr);
            for (size_t i = 0; i < active.size(); ++i) active[i]->listIndex = static_cast<int>(i);
            holes = false;
        }
        const float dt = Time::deltaTime();
        // Animators enabled by an event start next frame.
        const size_t count = active.size();
        // Goes by index because an event may enable another animator and make the vector
        // reallocate. The null test skips those disabled earlier in this walk.
        for (size_t i = 0; i < count; ++i)
            if (Animator* animator = active[i]) animator->Advance(dt);
    }
    void LogOnce(const std::string& key, const std::string& message) {
        if (logged.insert(key).second) Debug::LogError(message);
    }
};

Animator::Animator() {
    ++AnimatorRuntime::Get().live;
}

Animator::~Animator() {
    AnimatorRuntime& runtime = AnimatorRuntime::Get();
    runtime.Remove(*this);
    if (--runtime.live == 0) runtime.logged.clear();
}

void Animator::Awake() {
    // A Play call made before Awake wins over the default state, even if it asked for "Empty".
    if (!played && !defaultState.empty()) Play(defaultState);
}

void Animator::OnEnable() {
    AnimatorRuntime::Get().Add(*this);
}

void Animator::OnDisable() {
    AnimatorRuntime::Get().Remove(*this);
}

bool Animator::HasState(const std::string& stateName) const {
    if (stateName.empty() || stateName == EmptyState) return true;
    for (const auto& clip : clips)
        if (clip && clip->name == stateName) return true;
    return false;
}

void Animator::Play(const std::string& stateName) {
    played = true;
    // Lets an Advance in progress notice the restart, even when the same clip is played again.
    ++playSerial;
    time = 0.0f;
    loops = 0;
    nextEvent = 0;
    finished = false;
    // Cleared before the search, so an unknown state ends up as "Empty". The transforms keep their
    // last pose.
    playing = nullptr;
    if (stateName.empty() || stateName == EmptyState) return;
    for (const auto& clip : clips)
        if (clip && clip->name == stateName) {
            // The first clip with the name wins. The binding shares ownership, so the raw playing
            // pointer stays valid even if the clip leaves the clips list.
            binding = BindingFor(clip.shared());
            playing = bindings[binding].clip.get();
            return;
        }
    AnimatorRuntime::Get().LogOnce("state:" + stateName, "Animator on '" + gameObject()->Path() +
                                                             "' has no state \"" + stateName +
                                                             "\"; playing \"Empty\"");
}

const std::string& Animator::currentStateName() const {
    return playing ? playing->name : EmptyState;
}

float Animator::normalizedTime() const {
    if (!playing) return 0.0f;
    if (finished) return 1.0f;
    // Whole rounds plus the fraction of the current one: two loops and 0.2 s into a 0.8 s clip
    // give 2.25.
    return playing->length > 0.0f ? static_cast<float>(loops) + time / playing->length : 0.0f;
}

void Animator::AddClip(std::shared_ptr<AnimationClip> clip) {
    clips.emplace_back(std::move(clip), std::string());
}

void Animator::Rebind() {
    // The binding may be the clip's last owner, so a reference is held while the cache is cleared.
    // The clock is untouched and playback goes on.
    std::shared_ptr<AnimationClip> keep = playing ? bindings[binding].clip : nullptr;
    bindings.clear();
    if (keep) binding = BindingFor(keep);
}

size_t Animator::BindingFor(const std::shared_ptr<AnimationClip>& clip) {
    for (size_t i = 0; i < bindings.size(); ++i)
        if (bindings[i].clip == clip) return i;
    Binding added;
    added.clip = clip;
    added.targets.reserve(clip->tracks.size());
    for (const AnimationClip::Track& track : clip->tracks) {
        Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
        if (!target)
            AnimatorRuntime::Get().LogOnce("path:" + clip->name + ":" + track.path,
                                           "Animator on '" + gameObject()->Path() + "': clip \"" +
                                               clip->name + "\" animates \"" + track.path +
                                               "\", which is not below the object; that track is skipped");
        // Added even when null, so that targets[i] keeps matching tracks[i] in Pose.
        added.targets.emplace_back(target);
    }
    bindings.push_back(std::move(added));
    return bindings.size() - 1;
}

void Animator::Deliver(const AnimationClip::Event& event) {
    const auto& components = gameObject()->components();
    bool received = false;
    // A receiver may add components: index, and re-read the size every step.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        // Only liveness is checked, so a disabled component still receives events.
        if (!IsAlive(component->Life())) continue;
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(component)) {
            received = true;
            receiver->OnAnimationEvent(event.function, event.intParameter);
        }
    }
    // Here no receiver has run that could have changed playing, so its name can be read.
    if (!received)
        AnimatorRuntime::Get().LogOnce("receiver:" + playing->name + ":" + event.function,
                                       "Animator on '" + gameObject()->Path() + "': event \"" +
                                           event.function + "\" of clip \"" + playing->name +
                                           "\" has no receiver");
}

void Animator::Advance(float seconds) {
    if (!playing) return;
    const AnimationClip& clip = *playing;
    const std::vector<AnimationClip::Event>& events = clip.events;
    const uint64_t serial = playSerial;
    const bool wasRunning = isActiveAndEnabled();
    // An event's receiver may restart, disable or destroy this animator: then this step ends there.
    auto interrupted = [&] {
        return playSerial != serial || !IsAlive(Life()) || (wasRunning && !isActiveAndEnabled());
    };
    // A negative speed holds the clock still; it does not play backwards.
    const float delta = seconds * speed > 0.0f ? seconds * speed : 0.0f;

    if (clip.loop && clip.length > 0.0f) {
        float end = time + delta;
        // Also keeps the loop below finite: for a huge float, subtracting the length may change
        // nothing. The skipped rounds are not added to loops.
        if (end >= clip.length * 1.0e6f) end = std::fmod(end, clip.length); // absurd steps skip crossings
        for (;;) {
            // Each pass covers one round. With length 1, time 0.9 and delta 0.3, the first pass
            // delivers events up to 1, and the second starts again at 0 and delivers those up to
            // 0.2.
            const float limit = std::min(end, clip.length);
            while (nextEvent < events.size() && events[nextEvent].time <= limit) {
                // The index moves on before the call, so an event whose receiver disables the
                // animator is not sent again after re-enabling.
                const AnimationClip::Event& event = events[nextEvent++];
                time = std::max(time, event.time);
                Deliver(event);
                // Leaves without posing, since playing and binding may already belong to another
                // clip.
                if (interrupted()) return;
            }
            if (end < clip.length) break;
            end -= clip.length;
            time = 0.0f;
            nextEvent = 0;
            ++loops;
        }
        time = end;
    } else if (!finished) {
        const float length = std::max(clip.length, 0.0f);
        // Clamped to the end, so an event at exactly the length is still delivered before finished
        // is set. After that, Advance only repeats the last pose.
        const float end = std::min(time + delta, length);
        while (nextEvent < events.size() && events[nextEvent].time <= end) {
            const AnimationClip::Event& event = events[nextEvent++];
            time = std::max(time, event.time);
            Deliver(event);
            if (interrupted()) return;
        }
        time = end;
        finished = time >= length;
    }
    Pose();
}

void Animator::Pose() {
    const Binding& bound = bindings[binding];
    const std::vector<AnimationClip::Track>& tracks = playing->tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        Transform* target = bound.targets[i].get();
        // Null when the path was not found or the transform no longer exists.
        if (!target) continue;
        const AnimationClip::Track& track = tracks[i];
        // The empty checks matter: Sample returns zero for an empty list, which as a scale would
        // collapse the object.
        if (!track.position.empty()) target->SetLocalPosition(AnimationClip::Sample(track.position, time));
        if (!track.rotation.empty()) target->SetLocalRotation(AnimationClip::Sample(track.rotation, time));
        if (!track.scale.empty()) target->SetLocalScale(AnimationClip::Sample(track.scale, time));
    }
}

} // namespace engine
