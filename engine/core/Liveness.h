#pragma once
#include <memory>

namespace engine {

// Shared with weak handles: an object's token reads dead from the moment it is destroyed.
struct Liveness {
    bool alive = true;
};
using LifeToken = std::shared_ptr<Liveness>;

inline LifeToken MakeLifeToken() {
    return std::make_shared<Liveness>();
}
inline bool IsAlive(const LifeToken& token) {
    return token && token->alive;
}

} // namespace engine
