#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Liveness.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of a game object, relative to its parent. Y is up, Z is forward;
// a positive rotation about Y turns clockwise seen from above.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner; }
    const LifeToken& Life() const;

    // Local pose.
    const glm::vec3& localPosition() const { return localPos; }
    const glm::quat& localRotation() const { return localRot; }
    const glm::vec3& localScale() const { return localScl; }
    void SetLocalPosition(const glm::vec3& value);
    void SetLocalRotation(const glm::quat& value);
    void SetLocalScale(const glm::vec3& value);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& value);
    void SetRotation(const glm::quat& value);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    void SetForward(const glm::vec3& direction);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    void Translate(const glm::vec3& translation, Space relativeTo = Space::Self);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0)) {
        LookAt(target.position(), worldUp);
    }

    // Hierarchy.
    Transform* parent() const { return parentTransform; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* GetChild(int index) const { return childList[static_cast<size_t>(index)]; }
    const std::vector<Transform*>& children() const { return childList; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of child names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;

    // Watching, for a cache of world positions (the units' perception grid): the cache watches the transforms
    // it copied, each with a tag of its own choosing. From then on every write that can move a watched
    // transform's world position is noted until the next watch round: a write to its own position or parent,
    // and its destruction, put it (with its tag) once in MovedWatched(); a write to the pose or parent of
    // one of its ancestors counts in AncestorMoves(). Watching is never switched off; StartWatchRound()
    // empties the list. The list may name transforms destroyed since: match them by pointer, never read them.
    struct WatchedMove {
        const Transform* transform;
        int32_t tag;
    };
    void Watch(int32_t tag);
    static void StartWatchRound();
    static std::span<const WatchedMove> MovedWatched();
    static uint64_t AncestorMoves();
    void NoteDestroyed() { NotePositionWrite(); }

    // Change stamps, for caches of world poses (the colliders' world shapes): every write that changes the
    // local pose or the parent takes a new stamp from one clock, so a cache made when the clock read C is
    // current while no transform it read has a stamp above C. A write of the very same bits changes nothing
    // and takes no stamp (an animation holding its pose rewrites it every frame).
    uint64_t changeStamp() const { return stamp; }
    static uint64_t ChangeClock() { return changeClock; }

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void NotePositionWrite() {
        if (watchBits) NoteMove();
    }
    void NotePoseWrite() {
        if (watchBits & kWatchedBelow) NoteMove();
    }
    void NoteMove();
    static uint64_t NextStamp() { return ++changeClock; }
    // Writes `value` over `field`, stamped unless the bits are the same.
    template <class T>
    void Assign(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        Stamp();
    }
    void Stamp() { stamp = NextStamp(); }
    static inline uint64_t changeClock = 0;

    static constexpr uint8_t kWatched = 1, kWatchedBelow = 2;
    GameObject* owner;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childList;
    // Beside the pose, which every write of it touches anyway.
    uint8_t watchBits = 0;
    int32_t watchTag = 0;
    uint32_t watchRound = 0; // the round in which it was last listed as moved
    uint64_t stamp = NextStamp();
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScl{1.0f};
};

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);

} // namespace engine
