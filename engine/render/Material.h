#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/reflect/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

// A shader name and its properties, set by name: textures ("_BaseMap"), colours ("_Color", "_ColorAdd")
// and floats. A material is a plain value: renderers clone their shared material into their own
// instance on the first per-renderer write, so templates are never changed by one unit.
//
// Shaders: "Lit" (flat lit, the default), "Unlit" (texture x colour, no light), and for the 2D layer
// "UI/Default" and "UI/Greyscale" (the sprite drawn desaturated). `transparent` blends the result by
// its alpha and draws it after the opaque pass, back to front.
class Material {
public:
    using Value = std::variant<float, glm::vec4, Asset<Texture>>;
    struct Property {
        std::string name;
        Value value;
    };

    std::string name;
    std::string shader = "Lit";
    bool transparent = false;

    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    void SetTexture(std::string_view property, Asset<Texture> texture);
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
        SetTexture(property, Asset<Texture>(std::move(texture), ""));
    }
    // The texture set under the name, or an empty handle.
    Asset<Texture> GetTexture(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& color);
    // The colour set under the name; "_Color" defaults to white, every other name to (0, 0, 0, 0).
    glm::vec4 GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const { return Find(property) != nullptr; }
    const std::vector<Property>& properties() const { return props; }

    // What the renderer reads each frame, without a name lookup.
    const Texture* baseMap() const { return baseMapTexture; }
    const glm::vec4& color() const { return baseColor; }
    const glm::vec4& colorAdd() const { return addColor; }
    bool greyscale() const { return shader == "UI/Greyscale"; }
    bool lit() const { return shader != "Unlit"; }

    // Reads a material file: {"shader": "Lit", "transparent": false, "_BaseMap": "textures/team_blue",
    // "_Color": [1, 1, 1, 1], "_Glossiness": 0.5}. Texture paths load through the asset store.
    static std::shared_ptr<Material> ParseJson(std::string_view text, const std::string& file,
                                               std::string& error);
    // White, lit, shared: what a renderer without a material draws with.
    static const std::shared_ptr<Material>& Default();

private:
    const Property* Find(std::string_view property) const;
    Property& FindOrAdd(std::string_view property);
    void RefreshCache();

    std::vector<Property> props;
    const Texture* baseMapTexture = nullptr;
    glm::vec4 baseColor{1.0f};
    glm::vec4 addColor{0.0f};
};

} // namespace engine
