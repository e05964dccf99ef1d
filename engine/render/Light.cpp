#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<Light*>& List() {
    static std::vector<Light*> list;
    return list;
}
} // namespace

Light* Light::Active() {
    return List().empty() ? nullptr : List().front();
}

void Light::OnEnable() {
    if (listed) return;
    listed = true;
    List().push_back(this);
}
void Light::OnDisable() {
    if (!listed) return;
    listed = false;
    std::erase(List(), this);
}
Light::~Light() {
    OnDisable();
}

} // namespace engine
