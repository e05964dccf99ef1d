#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Asset.h"

namespace engine {

// Plays one clip at a time on its object. Each clip is a state named by the clip's name; the built-in
// state "Empty" plays nothing (and wins over a clip of that name). Playback advances in the animation
// phase of the frame by Time::deltaTime() x speed while the animator is active and enabled; it keeps its
// state and time while disabled. Each step fires the events whose time it crosses, once per crossing
// (every loop of a looping clip, and again after Play restarts the state), to every
// AnimationEventReceiver on the object, then poses the animated transforms. A non-looping clip stops on
// its end and holds its last pose. Properties a clip does not key keep whatever value they had.
// A step that reaches an event's time exactly counts as crossing it; an event at time 0 fires on the
// first step after Play (even a step of 0 s). A receiver that restarts, disables or destroys the
// animator ends the step there: the rest of the step's events are not fired and no pose is applied.
class Animator : public Component {
public:
    static const std::string EmptyState; // "Empty"

    std::vector<Asset<AnimationClip>> clips;
    float speed = 1.0f;       // playback rate; below 0 counts as 0
    std::string defaultState; // played on first activation unless Play came first ("" is Empty)

    template <class V>
    void Reflect(V& v) {
        v("clips", clips);
        v("speed", speed);
        v("defaultState", defaultState);
    }

    Animator();
    ~Animator() override;

    // Starts `stateName` from time 0, also when it is the current state. "" and "Empty" play Empty; an
    // unknown name plays Empty and logs an error (once per name while any animator exists).
    void Play(const std::string& stateName);
    bool HasState(const std::string& stateName) const;

    const std::string& currentStateName() const;
    const AnimationClip* currentClip() const { return playing; }
    // Seconds into the current loop.
    float stateTime() const { return time; }
    // Loops completed plus the fraction of the current one (a finished non-looping clip reads 1);
    // 0 in Empty.
    float normalizedTime() const;
    // A non-looping clip that reached its end (and Empty) is done.
    bool isDone() const { return !playing || finished; }

    // Adds a clip built in code as a state. It has no content path, so a copy of the object made through
    // its reflected fields cannot load it; give it one with Assets::Put and add that asset to `clips`
    // instead when copies matter.
    void AddClip(std::shared_ptr<AnimationClip> clip);
    // Finds the animated transforms again (after the object's children changed). Paths are otherwise
    // resolved once, the first time each clip plays.
    void Rebind();
    // Moves playback on by `seconds` x speed now: fires events, then poses. The animation phase calls it.
    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        std::shared_ptr<AnimationClip> clip; // kept alive while the animator may still play it
        std::vector<Ref<Transform>> targets; // one per track; empty where the path found nothing
    };
    size_t BindingFor(const std::shared_ptr<AnimationClip>& clip);
    void Deliver(const AnimationClip::Event& event);
    void Pose();

    const AnimationClip* playing = nullptr; // null in Empty; owned by its binding
    std::vector<Binding> bindings;          // cache by clip, grows until Rebind
    size_t binding = 0;                     // index into bindings for the playing clip
    float time = 0.0f;
    int loops = 0;
    size_t nextEvent = 0; // first event of the current loop not fired yet
    bool finished = false;
    bool played = false;
    uint64_t playSerial = 0;
    int listIndex = -1; // place in the animation phase's list while enabled
    friend struct AnimatorRuntime;
};

} // namespace engine
