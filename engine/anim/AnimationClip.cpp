/*
 * Turns JSON clip descriptions into AnimationClip objects and evaluates their key lists at a given
 * time. LoadAnimationClip reads the text and hands the parsed JSON to ParseAnimationClip, which
 * checks it through a Reader and gives up at the first problem, leaving the message in the
 * caller's error string. The length is read before tracks and events because their times are
 * checked against it. Sampling searches the keys by bisection, so it depends on the time order
 * that the parser enforces and that clips built in code must keep themselves.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/JsonRead.h"

namespace engine {

void AnimationClip::SortEvents() {
    // Animator::Advance walks the events with an index that only moves forward within a round.
    // With times 0.6 and 0.2 left in that order, the second event would wait until 0.6.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
}

namespace {
template <class V>
size_t FirstKeyAfter(const std::vector<AnimationClip::Key<V>>& keys, float t) {
    // Gives the index of the first key strictly later than t, or keys.size() if there is none. For
    // keys at 0, 0.4 and 0.8, t = 0.4 gives 2, so a key exactly at t becomes the left neighbour.
    return static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), t,
                                                [](float time, const auto& key) { return time < key.time; }) -
                               keys.begin());
}
} // namespace

glm::vec3 AnimationClip::Sample(const std::vector<Key<glm::vec3>>& keys, float t) {
    if (keys.empty()) return glm::vec3(0.0f);
    const size_t next = FirstKeyAfter(keys, t);
    // The two early returns also cover a list with a single key, so below them both neighbours
    // exist.
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;
    const Key<glm::vec3>& a = keys[next - 1];
    const Key<glm::vec3>& b = keys[next];
    // The divisor is above zero even with duplicate key times, because a.time <= t < b.time. Keys
    // at 0.2 and 0.6 with t = 0.3 give f = 0.25.
    const float f = (t - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

glm::quat AnimationClip::Sample(const std::vector<Key<glm::quat>>& keys, float t) {
    // The identity rotation: glm's constructor takes w first.
    if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const size_t next = FirstKeyAfter(keys, t);
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;
    const Key<glm::quat>& a = keys[next - 1];
    const Key<glm::quat>& b = keys[next];
    const float f = (t - a.time) / (b.time - a.time);
    // Keys at 0 and 270 degrees about one axis turn back by 90, so a longer turn needs keys in
    // between.
    return glm::slerp(a.value, b.value, f);
}

namespace {

// Collects the first problem, prefixed with the file and the field it was found in.
struct Reader {
    // Both members refer to the caller's strings, which must outlive the Reader.
    const std::string& file;
    std::string& error;

    // Returns false in every case so that a check can report and leave in one statement. Only the
    // first message is kept, which requires error to be empty at the start.
    bool Fail(const std::string& field, const std::string& problem) {
        if (error.empty()) error = file + ": " + field + ": " + problem;
        return false;
    }
    bool Number(const Json& json, const std::string& field, float& out) {
        if (!json.is_number()) return Fail(field, "expected a number");
        if (!JsonToFloat(json, out)) return Fail(field, "expected a finite number");
        return true;
    }
    // Both ends are allowed: with length 0.8, an event at exactly 0.8 is accepted, and
    // Animator::Advance delivers it as the clip reaches its end.
    bool Time(const Json& json, const std::string& field, float length, float& out) {
        if (!Number(json, field, out)) return false;
        if (out < 0.0f || out > length)
            return Fail(field, "time " + Text(out) + " is outside the clip (0 to " + Text(length) + ")");
        return true;
    }
    // The caller provides room for count floats. On failure, the elements before the bad one have
    // already been written.
    bool Numbers(const Json& json, const std::string& field, size_t count, float* out) {
        if (!json.is_array() || json.size() != count)
            return Fail(field, "expected an array of " + std::to_string(count) + " numbers");
        for (size_t i = 0; i < count; ++i)
            if (!Number(json[i], field + "[" + std::to_string(i) + "]", out[i])) return false;
        return true;
    }
    static std::string Text(float value) {
        // std::to_string writes six decimals: 0.800000 becomes 0.8, and 10.000000 stops at the dot
        // and becomes 10. A time barely past the end can therefore print the same as the length.
        std::string s = std::to_string(value);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    // Refuses unknown keys so that a misspelt optional field is reported instead of silently
    // taking its default. An empty field means the root object, whose keys are named without a
    // prefix.
    bool Known(const Json& object, const std::string& field, std::initializer_list<const char*> names) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char* name : names) known = known || it.key() == name;
            if (!known) return Fail(field.empty() ? it.key() : field + "." + it.key(), "unknown field");
        }
        return true;
    }

    // Selects only the wording of the error message; how a value is parsed depends on the template
    // argument V.
    enum class KeyKind { Vector, Rotation };

    template <class V>
    bool Keys(const Json& json, const std::string& field, float length, KeyKind kind,
              std::vector<AnimationClip::Key<V>>& out) {
        if (!json.is_array()) return Fail(field, "expected an array of keys [time, value]");
        out.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            const std::string keyField = field + "[" + std::to_string(i) + "]";
            const Json& key = json[i];
            if (!key.is_array() || key.size() != 2)
                return Fail(keyField,
                            kind == KeyKind::Rotation
                                ? "expected [time, [x, y, z]] (Euler degrees) or [time, [x, y, z, w]]"
                                : "expected [time, [x, y, z]]");
            AnimationClip::Key<V> parsed;
            if (!Time(key[0], keyField + "[0]", length, parsed.time)) return false;
            // Equal times pass and make a jump: with two keys at 0.4, sampling heads for the first
            // one before 0.4 and starts from the second at 0.4.
            if (!out.empty() && parsed.time < out.back().time)
                return Fail(keyField, "keys must be in ascending time order");
            const Json& value = key[1];
            float v[4] = {0, 0, 0, 0};
            // The branch is chosen at compile time because parsed.value has a different type in
            // each instantiation.
            if constexpr (std::is_same_v<V, glm::quat>) {
                // The element count tells the two rotation forms apart: four numbers are a
                // quaternion, three are Euler degrees.
                if (value.is_array() && value.size() == 4) {
                    if (!Numbers(value, keyField + "[1]", 4, v)) return false;
                    // The file has w last and glm takes it first, so [0, 0, 0, 1] is the identity.
                    const glm::quat q(v[3], v[0], v[1], v[2]);
                    // A quaternion this short gives no usable direction. Longer ones are scaled to
                    // unit length, which slerp expects.
                    if (glm::length(q) < 1e-6f) return Fail(keyField + "[1]", "quaternion of length zero");
                    parsed.value = glm::normalize(q);
                } else {
                    if (!value.is_array() || value.size() != 3)
                        return Fail(keyField + "[1]",
                                    "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
                    if (!Numbers(value, keyField + "[1]", 3, v)) return false;
                    // Converted at load time, so playback blends rotations and not the authored
                    // angles.
                    parsed.value = EulerToQuat(glm::vec3(v[0], v[1], v[2]));
                }
            } else {
                if (!Numbers(value, keyField + "[1]", 3, v)) return false;
                parsed.value = glm::vec3(v[0], v[1], v[2]);
            }
            out.push_back(parsed);
        }
        return true;
    }
};

} // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(const Json& json, const std::string& file,
                                                  const std::string& defaultName, std::string& error) {
    // Text left from an earlier call would otherwise stop Fail from storing the new message.
    error.clear();
    Reader r{file, error};
    if (!json.is_object()) {
        r.Fail("(root)", "expected an object");
        return nullptr;
    }
    if (!r.Known(json, "", {"name", "length", "loop", "tracks", "events"})) return nullptr;
    auto clip = std::make_shared<AnimationClip>();

    // An explicit name replaces this default but may not be empty, because Animator::Play takes an
    // empty name as the request to play nothing.
    clip->name = defaultName;
    if (auto it = json.find("name"); it != json.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
            r.Fail("name", "expected a non-empty string");
            return nullptr;
        }
        clip->name = it->get<std::string>();
    }
    auto length = json.find("length");
    if (length == json.end()) {
        r.Fail("length", "missing (the clip's length in seconds)");
        return nullptr;
    }
    if (!r.Number(*length, "length", clip->length)) return nullptr;
    // Animator::normalizedTime divides by the length, and a looping clip takes it off the clock
    // once per round.
    if (clip->length <= 0.0f) {
        r.Fail("length", "must be above 0");
        return nullptr;
    }
    if (auto it = json.find("loop"); it != json.end()) {
        if (!it->is_boolean()) {
            r.Fail("loop", "expected true or false");
            return nullptr;
        }
        clip->loop = it->get<bool>();
    }

    // Tracks may be absent, so a clip can consist of events alone.
    if (auto tracks = json.find("tracks"); tracks != json.end()) {
        if (!tracks->is_array()) {
            r.Fail("tracks", "expected an array");
            return nullptr;
        }
        for (size_t i = 0; i < tracks->size(); ++i) {
            const std::string field = "tracks[" + std::to_string(i) + "]";
            const Json& t = (*tracks)[i];
            if (!t.is_object()) {
                r.Fail(field, "expected an object");
                return nullptr;
            }
            if (!r.Known(t, field, {"path", "position", "rotation", "scale"})) return nullptr;
            AnimationClip::Track track;
            if (auto path = t.find("path"); path != t.end()) {
                if (!path->is_string()) {
                    r.Fail(field + ".path", "expected a string");
                    return nullptr;
                }
                track.path = path->get<std::string>();
            }
            if (auto keys = t.find("position"); keys != t.end())
                if (!r.Keys(*keys, field + ".position", clip->length, Reader::KeyKind::Vector,
                            track.position))
                    return nullptr;
            if (auto keys = t.find("rotation"); keys != t.end())
                if (!r.Keys(*keys, field + ".rotation", clip->length, Reader::KeyKind::Rotation,
                            track.rotation))
                    return nullptr;
            if (auto keys = t.find("scale"); keys != t.end())
                if (!r.Keys(*keys, field + ".scale", clip->length, Reader::KeyKind::Vector, track.scale))
                    return nullptr;
            // An empty key array passes Keys, so a track with only "position": [] is caught here.
            if (track.position.empty() && track.rotation.empty() && track.scale.empty()) {
                r.Fail(field, "has no keys (give position, rotation or scale keys)");
                return nullptr;
            }
            clip->tracks.push_back(std::move(track));
        }
    }

    if (auto events = json.find("events"); events != json.end()) {
        if (!events->is_array()) {
            r.Fail("events", "expected an array");
            return nullptr;
        }
        for (size_t i = 0; i < events->size(); ++i) {
            const std::string field = "events[" + std::to_string(i) + "]";
            const Json& e = (*events)[i];
            if (!e.is_object()) {
                r.Fail(field, "expected an object");
                return nullptr;
            }
            if (!r.Known(e, field, {"time", "function", "int"})) return nullptr;
            AnimationClip::Event event;
            auto time = e.find("time");
            if (time == e.end()) {
                r.Fail(field + ".time", "missing");
                return nullptr;
            }
            if (!r.Time(*time, field + ".time", clip->length, event.time)) return nullptr;
            auto function = e.find("function");
            if (function == e.end() || !function->is_string() || function->get<std::string>().empty()) {
                r.Fail(field + ".function", "expected the name of the function to call");
                return nullptr;
            }
            event.function = function->get<std::string>();
            if (auto param = e.find("int"); param != e.end()) {
                // The range is tested as long long before narrowing to int, so 3000000000 is
                // refused and not wrapped. A number with a fraction is refused too.
                if (!param->is_number_integer() || param->get<long long>() < INT32_MIN ||
                    param->get<long long>() > INT32_MAX) {
                    r.Fail(field + ".int", "expected an integer");
                    return nullptr;
                }
                event.intParameter = param->get<int>();
            }
            clip->events.push_back(std::move(event));
        }
        // Events may be listed in any order, unlike keys, which are refused when out of order.
        clip->SortEvents();
    }
    return clip;
}

std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& path, std::string& error) {
    const std::string file = Assets::ContentPath(path, ".json");
    std::string text;
    if (!Assets::ReadText(file, text, error)) return nullptr;
    Json json;
    if (!ParseJson(text, file, json, error)) return nullptr;
    // The default clip name is the part after the last slash: "anim/unit1_attack" gives
    // "unit1_attack", and a path without a slash is used whole.
    const size_t slash = path.find_last_of('/');
    const std::string baseName = slash == std::string::npos ? path : path.substr(slash + 1);
    return ParseAnimationClip(json, file, baseName, error);
}

} // namespace engine
