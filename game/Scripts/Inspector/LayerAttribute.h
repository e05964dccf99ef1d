#pragma once
#include "engine/reflect/FieldAttributes.h"

// Marks an integer field holding an object layer: templates may give the layer by name ("Unit") or by
// number. No field of the game carries it yet.
class LayerAttribute : public engine::LayerFieldAttribute {
public:
    LayerAttribute() = default;
};
