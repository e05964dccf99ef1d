#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/Json.h"

namespace engine {

// A keyframed animation of the local pose of an object and its children, with events at given times.
// Loaded from content/anim/<name>.json (see LoadAnimationClip) or built in code.
struct AnimationClip {
    template <class V>
    struct Key {
        float time = 0.0f;
        V value{};
    };
    // One animated transform: `path` names a descendant of the animated object by child names joined
    // with '/' ("" is the object itself). Keys are in ascending time order; a property without keys is
    // left alone.
    struct Track {
        std::string path;
        std::vector<Key<glm::vec3>> position;
        std::vector<Key<glm::quat>> rotation;
        std::vector<Key<glm::vec3>> scale;
    };
    // Calls `function` with `intParameter` on the receivers of the animated object when playback
    // crosses `time`.
    struct Event {
        float time = 0.0f;
        std::string function;
        int intParameter = 0;
    };

    std::string name; // the animator's state name for this clip
    float length = 1.0f;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events; // ascending time; equal times keep their authored order

    // Puts the events in time order (call after adding events out of order in code).
    void SortEvents();

    // Values at clip time `t`: linear between keys (spherical for rotations, the shorter way round),
    // the first key's value before it and the last key's value after it.
    static glm::vec3 Sample(const std::vector<Key<glm::vec3>>& keys, float t);
    static glm::quat Sample(const std::vector<Key<glm::quat>>& keys, float t);
};

// Builds a clip from its JSON description; on bad input returns null and sets `error` to a message
// naming `file` and the field. The format:
//   { "name": "unit1_attack",            optional, defaults to the file's base name
//     "length": 0.8,                     seconds, above 0
//     "loop": false,                     optional, default false
//     "tracks": [ { "path": "Body/ArmR", "" (or absent) for the animated object itself
//                   "position": [[0, [0, 0, 0]], [0.4, [0, 0.2, 0]]],      [time, [x, y, z]]
//                   "rotation": [[0, [0, 0, 0]], [0.4, [-90, 0, 0]]],      [time, Euler degrees] or
//                                                                           [time, [x, y, z, w]] quaternion
//                   "scale":    [[0, [1, 1, 1]]] } ],
//     "events": [ { "time": 0.4, "function": "OnAbilitySpawn", "int": 0 } ] }   "int" optional, default 0
// Key and event times lie in [0, length]; keys of a property are in non-decreasing time order.
std::shared_ptr<AnimationClip> ParseAnimationClip(const Json& json, const std::string& file,
                                                  const std::string& defaultName, std::string& error);
// Loads content/<path>.json (path like "anim/unit1_attack"). The loader of Asset<AnimationClip>.
std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& path, std::string& error);

} // namespace engine
