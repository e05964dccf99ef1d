#pragma once
#include "engine/core/Component.h"

// The home screen's own component; it has no behaviour.
class HomeUI : public engine::Component {
public:
    template <class V>
    void Reflect(V&) {}
};
