#pragma once

namespace engine {

// Registers the render components for templates and the asset loaders of the render types. Idempotent.
void RegisterRenderTypes();
// Only the asset loaders (Mesh, Texture, Material, SpriteAtlas, Sprite, Font); RegisterRenderTypes calls it.
void RegisterRenderAssetLoaders();

} // namespace engine
