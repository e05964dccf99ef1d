#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// Never destroyed: lights of the world may still unlist themselves while statics are torn down.
std::vector<Light*>& List() {
    static auto* list = new std::vector<Light*>();
    return *list;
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
