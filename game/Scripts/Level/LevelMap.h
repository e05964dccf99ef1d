#pragma once
#include "engine/core/Component.h"

// The root component of a level-map template. Its spawn areas and default entities come with the
// battle code; the data only names the templates that carry it.
class LevelMap : public engine::Component {
public:
    template <class V>
    void Reflect(V&) {}
};
