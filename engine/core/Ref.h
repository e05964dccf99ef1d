#pragma once
#include <cstddef>

#include "engine/core/Liveness.h"

namespace engine {

// Weak handle to a game object, a transform or a component: present means set and not destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }

    void Reset(T* object = nullptr) {
        ptr = object;
        life = object ? object->Life() : LifeToken{};
    }
    T* get() const { return (life && life->alive) ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr = nullptr;
    LifeToken life;
};

} // namespace engine
