/*
 * Turns a JSON description and its image into named sprites, and a sprite's pixel rectangle into
 * texture coordinates. LoadFile reads the text, takes the image name from it, decodes the image
 * and hands both to Parse, which needs the texture's size to check and flip the rectangles. The
 * sprites of an atlas share ownership of its one texture. A failure at any step gives a null
 * result rather than a partly filled atlas.
 */
#include "engine/render/Sprite.h"

#include <filesystem>

#include "engine/reflect/Asset.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/JsonRead.h"

namespace engine {

glm::vec4 Sprite::uvRect() const {
    // Without a texture, or with an empty one, the full 0..1 range is returned, which also keeps
    // the divisions below away from zero.
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // A rect of (64, 32, 64, 64) in a 256 x 128 texture gives (0.25, 0.25, 0.5, 0.75).
    return {rect.x / tw, rect.y / th, rect.xMax() / tw, rect.yMax() / th};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // The size is read before the pointer is moved into the sprite; after the move the parameter
    // is empty. A null texture leaves the rect at zero size.
    if (texture)
        sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    return sprite;
}

// The pointer is borrowed: the atlas keeps the sprite alive. Null when the name is unknown.
Sprite* SpriteAtlas::GetSprite(std::string_view spriteName) const {
    return GetShared(spriteName).get();
}

std::shared_ptr<Sprite> SpriteAtlas::GetShared(std::string_view spriteName) const {
    // Linear search in list order; the first sprite with the name wins.
    for (const auto& s : list)
        if (s->name == spriteName) return s;
    return nullptr;
}

namespace {
// Fills `out` only from an array of exactly `count` numbers. A bad element stops it midway with
// earlier values already written, so callers drop the target on false.
bool ReadNumbers(const Json& value, size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!JsonToFloat(value[i], out[i])) return false;
    }
    return true;
}
} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view json, const std::string& file,
                                                std::shared_ptr<Texture> texture, std::string& error) {
    Json root;
    if (!ParseJson(json, file, root, error)) return nullptr;
    if (!root.is_object()) {
        error = file + ": expected a JSON object";
        return nullptr;
    }
    if (!root.contains("sprites") || !root["sprites"].is_object()) {
        error = file + ": sprites: expected an object of named sprites";
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->texture = texture;
    // With no texture both sizes are 0, so the bounds check below rejects any rectangle that has
    // an area.
    const float th = texture ? static_cast<float>(texture->height()) : 0.0f;
    const float tw = texture ? static_cast<float>(texture->width()) : 0.0f;
    for (const auto& [spriteName, entry] : root["sprites"].items()) {
        const std::string where = file + ": sprites." + spriteName;
        float r[4];
        if (!entry.is_object() || !entry.contains("rect") || !ReadNumbers(entry["rect"], 4, r)) {
            error = where + ".rect: expected [x, y, width, height]";
            return nullptr;
        }
        // Checked in the file's top-left coordinates, before the flip; touching the right or
        // bottom edge is allowed.
        if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || r[0] + r[2] > tw || r[1] + r[3] > th) {
            error = where + ".rect: lies outside the " + std::to_string(static_cast<int>(tw)) + "x" +
                    std::to_string(static_cast<int>(th)) + " texture";
            return nullptr;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = spriteName;
        sprite->texture = texture;
        // In a texture 256 high, a file rect of [0, 0, 64, 64] gets y = 256 - 0 - 64 = 192, the
        // top of the image in bottom-up rows.
        sprite->rect = {r[0], th - r[1] - r[3], r[2], r[3]}; // top-left rows to bottom-left origin
        // Border and pivot are optional: a missing key keeps the sprite's default, while a
        // malformed one fails the whole atlas.
        if (entry.contains("border") && !ReadNumbers(entry["border"], 4, &sprite->border[0])) {
            error = where + ".border: expected [left, bottom, right, top]";
            return nullptr;
        }
        if (entry.contains("pivot") && !ReadNumbers(entry["pivot"], 2, &sprite->pivot[0])) {
            error = where + ".pivot: expected [x, y]";
            return nullptr;
        }
        atlas->list.push_back(std::move(sprite));
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFile(const std::string& jsonFile, std::string& error) {
    std::string text;
    if (!Assets::ReadText(jsonFile, text, error)) return nullptr;
    Json root;
    if (!ParseJson(text, jsonFile, root, error)) return nullptr;
    if (!root.is_object()) {
        error = jsonFile + ": expected a JSON object";
        return nullptr;
    }
    if (!root.contains("texture") || !root["texture"].is_string()) {
        error = jsonFile + ": texture: expected the image file name";
        return nullptr;
    }
    const std::string image =
        (std::filesystem::path(jsonFile).parent_path() / root["texture"].get<std::string>()).string();
    std::string imageError;
    auto texture = Texture::LoadImageFile(image, imageError);
    if (!texture) {
        error = jsonFile + ": texture: " + imageError;
        return nullptr;
    }
    // Parse goes through the text again on its own, so it can also be called without LoadFile.
    auto atlas = Parse(text, jsonFile, texture, error);
    if (atlas) atlas->name = jsonFile;
    return atlas;
}

} // namespace engine
