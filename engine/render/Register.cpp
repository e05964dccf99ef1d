/*
 * Turns content paths into meshes, textures, materials, sprite atlases, sprites and fonts, and
 * hands the loaders to Assets along with the render components. A loader takes a path and an error
 * string, and returns null with the reason in the error when it finds nothing usable. Built-in
 * names and files are tried in a fixed order and the first match decides, even if that file then
 * fails to load. A sprite cut from an atlas fetches the atlas through Assets::Load, so the atlas
 * loader must be registered as well as the sprite loader.
 */
#include "engine/render/Register.h"

#include <filesystem>

#include "engine/reflect/Asset.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// rfind with start 0 can match only at index 0, so "builtin/box" passes for "builtin/" and
// "my/builtin/box" does not.
bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The error_code overload turns a missing or unreachable path into false; the other overload could
// throw out of a loader that is merely probing.
bool IsFile(const std::string& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// "RRGGBB" or "RRGGBBAA" (hex) to a colour.
bool ParseHexColor(std::string_view hex, glm::vec4& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 and only the eight-digit form overwrites it, so six digits give an opaque
    // colour.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        for (size_t k = 0; k < 2; ++k) {
            const char ch = hex[i + k];
            value <<= 4;
            if (ch >= '0' && ch <= '9')
                value |= static_cast<unsigned>(ch - '0');
            else if (ch >= 'a' && ch <= 'f')
                value |= static_cast<unsigned>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F')
                value |= static_cast<unsigned>(ch - 'A' + 10);
            else
                return false;
        }
        // Two digits make one byte: "FF8000" gives 255, 128, 0, stored as 1.0, about 0.502 and
        // 0.0. The digit positions 0, 2, 4, 6 become components 0 to 3.
        c[i / 2] = static_cast<float>(value) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Colours that exist without a file, so a template can name them before content ships its own.
bool NamedSolid(std::string_view name, glm::vec4& out) {
    if (name == "team_blue")
        out = {0.23f, 0.48f, 1.0f, 1.0f};
    else if (name == "team_red")
        out = {0.93f, 0.26f, 0.21f, 1.0f};
    else if (name == "white")
        out = {1, 1, 1, 1};
    else if (name == "black")
        out = {0, 0, 0, 1};
    else if (name == "grey")
        out = {0.5f, 0.5f, 0.5f, 1};
    else
        return false;
    return true;
}

std::shared_ptr<Mesh> LoadMesh(const std::string& path, std::string& error) {
    if (StartsWith(path, "builtin/")) {
        auto mesh = Mesh::Builtin(std::string_view(path).substr(8));
        if (!mesh)
            error =
                "mesh \"" + path + "\": unknown shape (box, sphere, capsule, cylinder, cone, plane, quad)";
        return mesh;
    }
    // A .json hides an .obj of the same path. A file that exists but fails to load ends the search
    // with its own error, and the other extension is not tried.
    for (const char* extension : {".json", ".obj"}) {
        const std::string file = Assets::ContentPath(path, extension);
        if (IsFile(file)) {
            auto mesh = Mesh::LoadFile(file, error);
            // A name the file gave its mesh is kept; the path only fills an empty one.
            if (mesh && mesh->name.empty()) mesh->name = path;
            return mesh;
        }
    }
    error = "mesh \"" + path + "\": no file " + Assets::ContentPath(path, ".json") + " (or .obj)";
    return nullptr;
}

std::shared_ptr<Texture> LoadTextureDescription(const std::string& file, std::string& error) {
    std::string text;
    if (!Assets::ReadText(file, text, error)) return nullptr;
    Json root;
    if (!ParseJson(text, file, root, error)) return nullptr;
    if (!root.is_object()) {
        error = file + ": expected a JSON object";
        return nullptr;
    }
    std::shared_ptr<Texture> texture;
    // When both fields are present solid wins and image is not read.
    if (root.contains("solid")) {
        const Json& c = root["solid"];
        glm::vec4 color(1.0f);
        bool ok = c.is_array() && (c.size() == 3 || c.size() == 4);
        // Having ok in the condition stops the loop at the first component that fails to convert.
        // With three components alpha keeps the 1 it started with.
        for (size_t i = 0; ok && i < c.size(); ++i) {
            ok = JsonToFloat(c[i], color[static_cast<int>(i)]);
        }
        if (!ok) {
            error = file + ": solid: expected a colour [r, g, b, a] with components 0..1";
            return nullptr;
        }
        texture = Texture::Solid(color);
    } else if (root.contains("image") && root["image"].is_string()) {
        // The image is found relative to the description's own folder: "b.png" named in
        // textures/a.json is textures/b.png.
        const std::string image = (fs::path(file).parent_path() / root["image"].get<std::string>()).string();
        texture = Texture::LoadImageFile(image, error);
        if (!texture) {
            error = file + ": image: " + error;
            return nullptr;
        }
    } else {
        error = file + ": expected \"solid\": [r, g, b, a] or \"image\": \"file.png\"";
        return nullptr;
    }
    // Both filter and wrap are optional, and leaving one out keeps the mode the texture was
    // created with. An unknown value fails the whole load, so a typo is reported and not silently
    // ignored.
    if (root.contains("filter")) {
        const Json& f = root["filter"];
        if (f == "point")
            texture->SetFilterMode(FilterMode::Point);
        else if (f == "bilinear")
            texture->SetFilterMode(FilterMode::Bilinear);
        else {
            error = file + ": filter: expected \"point\" or \"bilinear\"";
            return nullptr;
        }
    }
    if (root.contains("wrap")) {
        const Json& w = root["wrap"];
        if (w == "repeat")
            texture->SetWrapMode(WrapMode::Repeat);
        else if (w == "clamp")
            texture->SetWrapMode(WrapMode::Clamp);
        else {
            error = file + ": wrap: expected \"repeat\" or \"clamp\"";
            return nullptr;
        }
    }
    return texture;
}

std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string& error) {
    std::shared_ptr<Texture> texture;
    if (StartsWith(path, "builtin/solid/")) {
        glm::vec4 color;
        if (!ParseHexColor(std::string_view(path).substr(14), color)) {
            error = "texture \"" + path + "\": expected builtin/solid/RRGGBB or RRGGBBAA";
            return nullptr;
        }
        texture = Texture::Solid(color);
    } else if (const std::string png = Assets::ContentPath(path, ".png"); IsFile(png)) {
        // The png and json strings declared in these conditions stay in scope down the else chain,
        // which lets the final error name the file that was tried.
        texture = Texture::LoadImageFile(png, error);
    } else if (const std::string json = Assets::ContentPath(path, ".json"); IsFile(json)) {
        texture = LoadTextureDescription(json, error);
    } else if (glm::vec4 color; NamedSolid(fs::path(path).filename().string(), color)) {
        // Reached only when neither file exists, so content can replace a named colour. Only the
        // last part of the path counts: "textures/team_red" and "team_red" give the same solid.
        texture = Texture::Solid(color);
    } else {
        error = "texture \"" + path + "\": no file " + png + " (or .json)";
        return nullptr;
    }
    if (texture) texture->name = path;
    return texture;
}

std::shared_ptr<Material> LoadMaterial(const std::string& path, std::string& error) {
    // Built-in paths are answered before the content lookup, so a file at the same path is not
    // consulted.
    if (path == "builtin/lit" || path == "builtin/unlit") {
        auto material = std::make_shared<Material>(path == "builtin/lit" ? "Lit" : "Unlit");
        material->name = path;
        return material;
    }
    if (path == "builtin/ui/greyscale") {
        auto material = std::make_shared<Material>("UI/Greyscale");
        material->name = path;
        return material;
    }
    const std::string file = Assets::ContentPath(path, ".json");
    std::string text;
    if (!Assets::ReadText(file, text, error)) return nullptr;
    auto material = Material::ParseJson(text, file, error);
    if (material) material->name = path;
    return material;
}

std::shared_ptr<SpriteAtlas> LoadAtlas(const std::string& path, std::string& error) {
    auto atlas = SpriteAtlas::LoadFile(Assets::ContentPath(path, ".json"), error);
    if (atlas) {
        atlas->name = path;
        atlas->texture->name = path;
    }
    return atlas;
}

// "sprites/panel" is sprites/panel.png (with an optional sprites/panel.json giving border and pivot);
// "sprites/icons/coin" is the sprite "coin" of the atlas "sprites/icons".
std::shared_ptr<Sprite> LoadSprite(const std::string& path, std::string& error) {
    // A PNG at the exact path wins over an atlas sprite of the same path; the atlas is considered
    // only when there is no such file.
    if (const std::string png = Assets::ContentPath(path, ".png"); IsFile(png)) {
        auto texture = Texture::LoadImageFile(png, error);
        if (!texture) return nullptr;
        auto sprite = Sprite::FromTexture(texture, fs::path(path).filename().string());
        const std::string side = Assets::ContentPath(path, ".json");
        if (IsFile(side)) {
            std::string text;
            if (!Assets::ReadText(side, text, error)) return nullptr;
            Json root;
            if (!ParseJson(text, side, root, error)) return nullptr;
            // An absent field counts as success and leaves the sprite's value as it was; a wrong
            // type, length or element is a failure. A failure part way may already have written
            // some elements, so the sprite has to be dropped, as both callers below do.
            auto readInto = [&](const char* field, float* out, size_t n) {
                if (!root.contains(field)) return true;
                const Json& v = root[field];
                if (!v.is_array() || v.size() != n) return false;
                for (size_t i = 0; i < n; ++i) {
                    if (!JsonToFloat(v[i], out[i])) return false;
                }
                return true;
            };
            // Checked before the fields are read, because contains is false on anything but an
            // object: a file holding just [1, 2] would otherwise pass as one that sets neither
            // field.
            if (!root.is_object()) {
                error = side + ": expected a JSON object";
                return nullptr;
            }
            if (!readInto("border", &sprite->border[0], 4)) {
                error = side + ": border: expected [left, bottom, right, top]";
                return nullptr;
            }
            if (!readInto("pivot", &sprite->pivot[0], 2)) {
                error = side + ": pivot: expected [x, y]";
                return nullptr;
            }
        }
        return sprite;
    }
    // The split is at the last slash, so an atlas path may have folders of its own: "a/b/c" is
    // sprite "c" of atlas "a/b". Without a slash there is no atlas to look in.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        error = "sprite \"" + path + "\": no file " + Assets::ContentPath(path, ".png");
        return nullptr;
    }
    const std::string atlasPath = path.substr(0, slash), name = path.substr(slash + 1);
    // Probed before loading so that the error can name both places searched.
    if (!IsFile(Assets::ContentPath(atlasPath, ".json"))) {
        error = "sprite \"" + path + "\": no file " + Assets::ContentPath(path, ".png") + " and no atlas " +
                Assets::ContentPath(atlasPath, ".json");
        return nullptr;
    }
    std::string atlasError;
    Asset<SpriteAtlas> atlas = Assets::Load<SpriteAtlas>(atlasPath, &atlasError);
    if (!atlas) {
        error = atlasError;
        return nullptr;
    }
    auto sprite = atlas->GetShared(name);
    if (!sprite)
        error = "sprite \"" + path + "\": the atlas " + atlasPath + " has no sprite \"" + name + "\"";
    return sprite;
}

std::shared_ptr<Font> LoadFont(const std::string& path, std::string& error) {
    const std::string file = Assets::ContentPath(path, ".ttf");
    if (IsFile(file)) return Font::LoadFile(file, error);
    // Fonts the system has (fonts-dejavu-core): "fonts/DejaVuSans" and its siblings.
    const std::string system =
        "/usr/share/fonts/truetype/dejavu/" + fs::path(path).filename().string() + ".ttf";
    // Only the file name is used here, so "ui/DejaVuSans" finds the system's DejaVuSans.ttf. If
    // this misses too, the error names the content file, which is where a font should be added.
    if (IsFile(system)) return Font::LoadFile(system, error);
    error = "font \"" + path + "\": no file " + file;
    return nullptr;
}

} // namespace

void RegisterRenderAssetLoaders() {
    // The type argument decides which requests a loader serves, so it must match the type the
    // function returns.
    Assets::RegisterLoader<Mesh>(&LoadMesh);
    Assets::RegisterLoader<Texture>(&LoadTexture);
    Assets::RegisterLoader<Material>(&LoadMaterial);
    Assets::RegisterLoader<SpriteAtlas>(&LoadAtlas);
    Assets::RegisterLoader<Sprite>(&LoadSprite);
    Assets::RegisterLoader<Font>(&LoadFont);
}

void RegisterRenderTypes() {
    RegisterRenderAssetLoaders();
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RegisterComponent<MeshFilter>("MeshFilter");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<Light>("Light");
}

} // namespace engine
