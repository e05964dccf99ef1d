/*
 * Stores each pose relative to the parent and works out world values on demand by recursing
 * through the ancestors, so no world pose is cached here. World setters convert their input into
 * the parent's space and then write the local fields. Writes go through Assign, which advances the
 * change stamp when bits differ, and then through a note call that feeds the watch list shared by
 * all transforms.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// A transform has no token of its own, so a Ref to it reads absent as soon as its game object is
// destroyed.
const LifeToken& Transform::Life() const {
    return owner->Life();
}

namespace {
struct WatchState {
    std::vector<Transform::WatchedMove> moved;
    // Starts above the transforms' initial watchRound of 0, so a move in the very first round is
    // already listed.
    uint32_t round = 1;
    uint64_t ancestorMoves = 0;
};
WatchState& Watching() {
    static WatchState state;
    return state;
}
} // namespace

void Transform::Watch(int32_t tag) {
    watchBits |= kWatched;
    watchTag = tag;
    for (Transform* p = parentTransform; p && !(p->watchBits & kWatchedBelow); p = p->parentTransform)
        p->watchBits |= kWatchedBelow;
}

void Transform::StartWatchRound() {
    WatchState& w = Watching();
    w.moved.clear();
    ++w.round;
}

// The span views the live vector, so a later noted move or a new round can invalidate it.
std::span<const Transform::WatchedMove> Transform::MovedWatched() {
    return Watching().moved;
}

uint64_t Transform::AncestorMoves() {
    return Watching().ancestorMoves;
}

void Transform::NoteMove() {
    WatchState& w = Watching();
    // A rotation or scale write gets here only when the below bit is set. If this transform is
    // watched as well, it is then listed although its own position has not changed.
    if (watchBits & kWatchedBelow) ++w.ancestorMoves;
    if ((watchBits & kWatched) && watchRound != w.round) {
        watchRound = w.round;
        w.moved.push_back({this, watchTag});
    }
}

void Transform::SetLocalPosition(const glm::vec3& value) {
    Assign(localPos, value);
    // Noted even when Assign found identical bits and took no stamp, so the moved list can name a
    // transform that stayed in place.
    NotePositionWrite();
}
void Transform::SetLocalRotation(const glm::quat& value) {
    Assign(localRot, glm::normalize(value));
    NotePoseWrite();
}
void Transform::SetLocalScale(const glm::vec3& value) {
    Assign(localScl, value);
    NotePoseWrite();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    Assign(localPos, position);
    Assign(localRot, glm::normalize(rotation));
    NotePositionWrite();
}
glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRot);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    Assign(localRot, EulerToQuat(degrees));
    NotePoseWrite();
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPos) * glm::mat4_cast(localRot) *
                      glm::scale(glm::mat4(1.0f), localScl);
    return parentTransform ? parentTransform->localToWorldMatrix() * local : local;
}

// The transform's own rotation and scale play no part here, which is why writing them needs no
// position note for the transform itself.
glm::vec3 Transform::position() const {
    if (!parentTransform) return localPos;
    return parentTransform->TransformPoint(localPos);
}

glm::quat Transform::rotation() const {
    if (!parentTransform) return localRot;
    return parentTransform->rotation() * localRot;
}

// Multiplies per axis and ignores rotation, so it is approximate for turned children. Under a
// parent scaled (2, 1, 1), a child turned 90° about Y is really stretched along its own Z, yet
// this reports (2, 1, 1).
glm::vec3 Transform::lossyScale() const {
    if (!parentTransform) return localScl;
    return parentTransform->lossyScale() * localScl;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    glm::vec3 p = localRot * (localScl * point) + localPos;
    return parentTransform ? parentTransform->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down: offset first, then rotation, then scale. With localPos
// (1, 0, 0) and scale 2, the point (5, 0, 0) becomes (5 - 1) / 2 = 2 on X. An axis scaled to 0
// cannot be undone and yields 0.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    glm::vec3 p = parentTransform ? parentTransform->InverseTransformPoint(point) : point;
    p = glm::inverse(localRot) * (p - localPos);
    auto safeDivide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDivide(p.x, localScl.x), safeDivide(p.y, localScl.y), safeDivide(p.z, localScl.z)};
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}

void Transform::SetPosition(const glm::vec3& value) {
    Assign(localPos, parentTransform ? parentTransform->InverseTransformPoint(value) : value);
    NotePositionWrite();
}

void Transform::SetRotation(const glm::quat& value) {
    Assign(localRot,
           glm::normalize(parentTransform ? glm::inverse(parentTransform->rotation()) * value : value));
    NotePoseWrite();
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // The position is solved from the parent alone, so the rotation written next cannot shift it.
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

void Transform::SetForward(const glm::vec3& direction) {
    if (glm::length(direction) <= 1e-5f) return;
    LookAt(position() + direction);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat delta = EulerToQuat(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the World branch puts delta
        // on the left to turn about the world's.
        Assign(localRot, glm::normalize(localRot * delta));
        NotePoseWrite();
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
    if (glm::length(axis) <= 1e-5f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (relativeTo == Space::Self) {
        Assign(localRot, glm::normalize(localRot * delta));
        NotePoseWrite();
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Translate(const glm::vec3& translation, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // TransformDirection carries no scale, so the step is in world units: (0, 0, 1) moves one
        // unit forward even under a parent scaled by 2.
        SetPosition(position() + TransformDirection(translation));
    } else {
        SetPosition(position() + translation);
    }
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 forward = worldPoint - position();
    if (glm::length(forward) <= 1e-5f) return;
    forward = glm::normalize(forward);
    glm::vec3 right = glm::cross(worldUp, forward);
    // Looking along worldUp leaves no sideways direction, so Z stands in for it. Looking straight
    // up, forward (0, 1, 0) gives right (-1, 0, 0) and up (0, 0, 1).
    if (glm::length(right) <= 1e-5f) right = glm::cross(glm::vec3(0, 0, 1), forward);
    // Reached when forward lies along Z and worldUp is zero or along Z too; X is then
    // perpendicular to forward.
    if (glm::length(right) <= 1e-5f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(forward, right);
    glm::mat3 basis(right, up, forward);
    SetRotation(glm::quat_cast(basis));
}

// Only unlinks: the local pose stays as it is, and the scene index and active flags are left to
// the caller.
void Transform::DetachFromParent() {
    if (!parentTransform) return;
    NotePositionWrite();
    auto& siblings = parentTransform->childList;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentTransform = nullptr;
    Stamp();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    for (Transform* p = newParent; p; p = p->parentTransform)
        if (p == this) return; // never parent an object under its own descendant
    // Read before detaching, because scene() asks the root. Once detached, this object is its own
    // root and its stored index may be out of date.
    const int scene = owner->scene();
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    DetachFromParent();
    if (newParent) {
        parentTransform = newParent;
        newParent->childList.push_back(this);
        Stamp();
        if (watchBits & kWatched) Watch(watchTag); // its new ancestors
    } else {
        owner->sceneIndex = scene;
    }
    if (worldPositionStays) {
        // The new parent must already be linked, since both setters convert through it. With
        // worldPositionStays false the local values are kept and the object may jump.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scaled by 4 becomes 0.5 locally. Under a parent scaled
        // to 0 the world value 2 is kept, so the object's own scale is not lost.
        auto safeDivide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        Assign(localScl,
               glm::vec3(safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                         safeDivide(worldScale.z, parentScale.z)));
    }
    NotePositionWrite();
    World::Get().RefreshHierarchyFlags(*owner, newParent ? newParent->owner->activeInHierarchy() : true);
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) {
        const auto roots = World::Get().RootObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (&roots[i]->transform() == this) return static_cast<int>(i);
        return 0;
    }
    const auto& siblings = parentTransform->childList;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& siblings = parentTransform->childList;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the index counts among the remaining siblings. In A, B, C,
    // moving A to 1 gives B, A, C, and the 3 passed by SetAsLastSibling becomes 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (!parentTransform) return;
    SetSiblingIndex(static_cast<int>(parentTransform->childList.size()));
}

// Empty parts and "." are skipped, so "a//b" equals "a/b" and an empty path returns this
// transform. The first living child with a matching name is taken for good: a later namesake is
// not tried if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* child : current->childList)
            if (!child->owner->destroyed() && child->owner->name == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &other) return true;
    return false;
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[col][row]; the rotation is Ry * Rx * Rz.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Near ±90° of X, the Y and Z turns share one axis and cannot be told apart, so Z is set to 0
    // and Y takes up both. The angles (90, 30, 10) come back as about (90, 20, 0).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // fmod keeps the sign of its input, so negative angles need the added turn: -30 becomes 330.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0.0f ? deg + 360.0f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

} // namespace engine
