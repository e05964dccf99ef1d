#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ScreenRect.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture drawn by the 2D layer.
class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    ScreenRect rect;        // pixels of the texture, bottom-left origin
    glm::vec4 border{0.0f}; // left, bottom, right, top: the fixed edges of a sliced (9-patch) draw
    glm::vec2 pivot{0.5f};  // 0..1 within the rectangle

    glm::vec2 size() const { return {rect.width, rect.height}; }
    // Texture coordinates of the rectangle: (u0, v0, u1, v1).
    glm::vec4 uvRect() const;
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = "");
};

// Sprites packed in one texture, read from a JSON description next to its PNG:
//   {"texture": "icons.png",
//    "sprites": {"coin": {"rect": [0, 0, 64, 64], "border": [0, 0, 0, 0], "pivot": [0.5, 0.5]}, ...}}
// Rectangles are [x, y, width, height] in pixels counted from the image's top-left corner (as image
// editors show them); border is [left, bottom, right, top] in pixels. "texture" is relative to the JSON file.
class SpriteAtlas {
public:
    std::string name;
    std::shared_ptr<Texture> texture;

    Sprite* GetSprite(std::string_view spriteName) const;
    std::shared_ptr<Sprite> GetShared(std::string_view spriteName) const;
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return list; }

    static std::shared_ptr<SpriteAtlas> LoadFile(const std::string& jsonFile, std::string& error);
    // `texture` is the decoded image the description refers to.
    static std::shared_ptr<SpriteAtlas> Parse(std::string_view json, const std::string& file,
                                              std::shared_ptr<Texture> texture, std::string& error);

private:
    std::vector<std::shared_ptr<Sprite>> list;
};

} // namespace engine
