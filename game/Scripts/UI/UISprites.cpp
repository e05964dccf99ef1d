/*
 * Loads an atlas by path and puts one of its sprites on an image, reporting failure through the
 * return value and the log.
 */
#include "Scripts/UI/UISprites.h"

#include <set>

#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"

bool SetAtlasSprite(engine::Image& image, const std::string& atlasPath, const std::string& name) {
    static std::set<std::string> reported;
    std::string error;
    const engine::Asset<engine::SpriteAtlas> atlas =
        engine::Assets::Load<engine::SpriteAtlas>(atlasPath, &error);
    if (atlas && image.SetSprite(atlas, name)) return true;
    // insert yields false for a known pair, which keeps repeated calls from flooding the log.
    if (reported.insert(atlasPath + "/" + name).second)
        engine::Debug::LogError("icon atlas \"" + atlasPath + "\" has no sprite \"" + name + "\"" +
                                (error.empty() ? "" : ": " + error));
    return false;
}
