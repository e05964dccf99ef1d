#pragma once
#include <string>

#include "engine/ui/Image.h"

// Puts the sprite `name` of the atlas at content path `atlasPath` on `image`. A missing atlas or sprite
// leaves the image as it was and is logged once per atlas and name.
bool SetAtlasSprite(engine::Image& image, const std::string& atlasPath, const std::string& name);
