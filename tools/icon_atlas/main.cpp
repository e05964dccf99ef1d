// icon_atlas CONTENT_DIR OUT_DIR: writes OUT_DIR/icons.png and OUT_DIR/icons.json, the sprite atlas the
// data's iconAtlas names. Units and ability instances are their own templates drawn offscreen from a
// three-quarter view (units in the player's colour); boosts get an emblem chosen by their first effect;
// the coin, the selection outline and the base marker serve the screens.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Emblems.h"
#include "Scripts/Data/GameData.h"
#include "Scripts/GameTypes.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/app/Boot.h"
#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/text/JsonWriter.h"

namespace {

constexpr int kTile = 128;         // atlas tile
constexpr int kRender = 2 * kTile; // drawn at twice the size, then halved for smooth edges
// The atlas has a fixed width of 8 cells, 1024 pixels; more sprites add rows, not columns.
constexpr int kColumns = 8;
constexpr int kBoostTile = 72; // boost cards show their icon at its native size
// Used twice, for the camera and for the distance worked out in DrawObject. The two must agree, or
// objects get cropped or come out too small.
constexpr float kFov = 30.0f;

// One finished sprite waiting for WriteAtlas. `rgba` must hold size * size * 4 bytes, and `size`
// must not exceed kTile, because each sprite gets one cell of that size.
struct Tile {
    std::string name;
    int size = kTile;
    std::vector<uint8_t> rgba; // bottom-up
    // Margins for 9-sliced drawing, written to the JSON in x, y, z, w order; they stay 0 except on
    // the card outline.
    glm::vec4 border{0.0f};
};

// Returns the exit code, so main can report an error and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "icon_atlas: %s\n", message.c_str());
    return 1;
}

// Renders one frame and reads it back. The step of 0 keeps the object in the same pose for both
// shots that DrawObject compares. A buffer of another size counts as a failure, since DrawObject
// reads pixels up to index 255 in both directions.
bool Capture(const glm::vec4& background, engine::Camera& camera, engine::PixelBuffer& out) {
    camera.backgroundColor = background;
    engine::RunFrame(0.0f);
    engine::Renderer::Finish();
    return engine::Renderer::ReadPixels(out) && out.width == kRender && out.height == kRender;
}

// Draws what is under `root` on black and on white: where the two differ the background shows through,
// which gives each pixel its coverage without relying on an alpha channel in the frame buffer.
bool DrawObject(engine::GameObject& root, engine::Camera& camera, Tile& tile, std::string& error) {
    std::vector<engine::RenderComponent*> renderers;
    root.GetComponentsInChildren(renderers);
    bool any = false;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (engine::RenderComponent* r : renderers) {
        // Disabled renderers and those with an empty box are left out, so they cannot stretch the
        // framing.
        if (!r->enabled()) continue;
        const engine::Bounds b = r->bounds();
        if (b.extents == glm::vec3(0.0f)) continue;
        // The first box replaces the zero start values instead of merging with them; otherwise an
        // object lying from 2 to 4 would be framed from 0 to 4.
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    if (!any) {
        error = "nothing to draw";
        return false;
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Half the diagonal of the box is the radius of a sphere around it, so the framing holds from
    // whatever side the camera looks.
    const float radius = glm::length(hi - lo) * 0.5f;
    const float yaw = glm::radians(35.0f), pitch = glm::radians(22.0f);
    // A vector of length 1, about (0.53, 0.37, 0.76), so `distance` alone decides how far away the
    // camera stands.
    const glm::vec3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    // At this distance the sphere just touches the edges of the view cone. With 30 degrees,
    // sin(15) is about 0.259, so the camera stands about 3.86 radii away.
    const float distance = radius / std::sin(glm::radians(kFov * 0.5f));
    camera.transform()->SetPosition(centre + dir * distance);
    camera.transform()->LookAt(centre);
    engine::PixelBuffer black, white;
    if (!Capture({0, 0, 0, 1}, camera, black) || !Capture({1, 1, 1, 1}, camera, white)) {
        error = "cannot read the frame back";
        return false;
    }
    tile.rgba.assign(static_cast<size_t>(kTile * kTile) * 4, 0);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            glm::vec4 sum(0.0f); // premultiplied colour and coverage of the 2 x 2 block
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const glm::vec3 b = glm::vec3(black.At(2 * x + dx, 2 * y + dy)) / 255.0f;
                    const glm::vec3 w = glm::vec3(white.At(2 * x + dx, 2 * y + dy)) / 255.0f;
                    // A pixel with coverage a shows c * a on black and c * a + (1 - a) on white,
                    // so each channel differs by 1 - a. Half-covered red reads (0.5, 0, 0) and (1,
                    // 0.5, 0.5): the differences add up to 1.5, a third of that is 0.5, and a is
                    // 0.5. The mean of three channels evens out rounding in the frame buffer.
                    const float a = glm::clamp(1.0f - (w.r - b.r + w.g - b.g + w.b - b.b) / 3.0f, 0.0f, 1.0f);
                    sum += glm::vec4(b, a); // on black, the colour is already multiplied by coverage
                }
            sum *= 0.25f;
            uint8_t* p = &tile.rgba[(static_cast<size_t>(y) * kTile + static_cast<size_t>(x)) * 4];
            // Averaging is done on premultiplied colour so that empty pixels do not darken the
            // edges; dividing by the coverage then restores the plain colour. One opaque red pixel
            // of four gives (0.25, 0, 0, 0.25), stored as full red with alpha 64. Zero coverage is
            // kept out of the division.
            const glm::vec3 colour =
                sum.a > 0.0f ? glm::clamp(glm::vec3(sum) / sum.a, 0.0f, 1.0f) : glm::vec3(0);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::lround(colour[c] * 255.0f));
            p[3] = static_cast<uint8_t>(std::lround(sum.a * 255.0f));
        }
    return true;
}

// Instantiates a template, puts units in the player's colour and draws it onto a tile.
bool DrawTemplate(const engine::Asset<engine::Template>& description, const std::string& name,
                  engine::Camera& camera, std::vector<Tile>& tiles, std::string& error) {
    // A template that is missing and one that fails to instantiate end in the same error.
    engine::GameObject* object = description ? engine::Instantiate(*description, nullptr) : nullptr;
    if (!object) {
        error = name + ": template not loaded";
        return false;
    }
    // Must happen before the draw. Objects without an EntityController or without textures keep
    // the material they came with.
    if (auto* unit = object->GetComponent<EntityController>();
        unit && !unit->textures.empty() && unit->textures[0])
        for (const auto& skinned : unit->skinMeshRenders)
            if (engine::SkinnedMeshRenderer* r = skinned.get())
                r->material()->SetTexture("_BaseMap", unit->textures[0]);
    Tile tile;
    tile.name = name;
    // The result is only checked after the object has been destroyed, so a failed draw does not
    // leave it in the scene.
    const bool ok = DrawObject(*object, camera, tile, error);
    engine::GameObject::Destroy(object);
    engine::RunFrame(0.0f); // frees it before the next one is drawn
    if (!ok) {
        error = name + ": " + error;
        return false;
    }
    tiles.push_back(std::move(tile));
    return true;
}

// Takes over an emblem at its own size, without the halving that rendered objects go through.
Tile FromEmblem(const std::string& name, const EmblemTile& emblem, glm::vec4 border = glm::vec4(0.0f)) {
    Tile tile;
    tile.name = name;
    tile.size = emblem.size();
    tile.rgba = emblem.rgba();
    tile.border = border;
    return tile;
}

// Sprite i goes to column i % 8 and row i / 8, so the order of `tiles` decides the layout. The PNG
// is written before the JSON, and a failure of either is described in `error`.
bool WriteAtlas(const std::vector<Tile>& tiles, const std::string& dir, std::string& error) {
    // Rounds up: 17 tiles give (17 + 7) / 8 = 3 rows.
    const int rows = (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns;
    const int width = kColumns * kTile, height = rows * kTile;
    // Starts fully transparent, which is what remains around tiles smaller than their cell and in
    // unused cells.
    std::vector<uint8_t> image(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    engine::JsonWriter w;
    w.BeginObject();
    w.Key("texture").Value(std::string_view("icons.png"));
    w.Key("sprites").BeginObject();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Tile& t = tiles[i];
        const int left = static_cast<int>(i % kColumns) * kTile;
        const int top = static_cast<int>(i / kColumns) * kTile; // from the image's top edge
        // Small tiles sit at the top left of their cell. With two rows the height is 256, so a 72
        // pixel tile in the first row starts at 256 - 0 - 72 = 184 and fills rows 184 to 255.
        const int bottomRow = height - top - t.size;            // the tile's lowest row, bottom-up
        for (int y = 0; y < t.size; ++y)
            for (int x = 0; x < t.size; ++x)
                for (int c = 0; c < 4; ++c)
                    image[((static_cast<size_t>(bottomRow + y) * static_cast<size_t>(width)) +
                           static_cast<size_t>(left + x)) *
                              4 +
                          static_cast<size_t>(c)] =
                        t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.size) +
                                static_cast<size_t>(x)) *
                                   4 +
                               static_cast<size_t>(c)];
        // The name becomes a JSON key, so it has to be unique across units, abilities, boosts and
        // the fixed sprites.
        w.Key(t.name).BeginObject();
        // The rectangle counts from the top edge, unlike the pixel rows copied above.
        w.Key("rect")
            .BeginArray()
            .Value(left)
            .Value(top)
            .Value(t.size)
            .Value(t.size)
            .EndArray();
        w.Key("border")
            .BeginArray()
            .Value(t.border.x)
            .Value(t.border.y)
            .Value(t.border.z)
            .Value(t.border.w)
            .EndArray();
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    // Has to come first, as opening an output stream does not create folders.
    std::filesystem::create_directories(dir);
    if (!engine::WritePng(dir + "/icons.png", width, height, image, error)) return false;
    std::ofstream json(dir + "/icons.json");
    json << w.Take() << "\n";
    // A file that did not open leaves the stream in a failed state, so this check covers the open
    // as well.
    if (!json) {
        error = dir + "/icons.json: cannot write";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: icon_atlas CONTENT_DIR OUT_DIR");
    engine::Assets::SetContentDir(argv[1]);
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    std::string error;
    // The data is loaded before the window is opened, so a wrong content folder is reported
    // without needing a graphics context.
    const std::shared_ptr<GameData> data = GameData::Load("gamedata", error);
    if (!data) return Fail(error);
    // The window must be exactly this size, or Capture rejects what it reads back.
    if (!engine::Window::Open(kRender, kRender))
        return Fail("no OpenGL context (" + engine::Window::lastError() +
                    "); the atlas is drawn offscreen, SDL_VIDEODRIVER=offscreen needs Mesa's EGL");
    engine::RenderSettings::Reset();
    auto* camera = engine::GameObject::Create("IconCamera")->AddComponent<engine::Camera>();
    camera->fieldOfView = kFov;
    camera->nearClipPlane = 0.05f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->isMain = true;
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform().SetEulerAngles(glm::vec3(40, -150, 0));
    sun->AddComponent<engine::Light>()->intensity = 0.95f;

    std::vector<Tile> tiles;
    // The data ids become the sprite names. The first template that fails ends the run before any
    // output file is written.
    for (const auto& [id, prefab] : data->unitControllerData)
        if (!DrawTemplate(prefab.templateAsset(), id, *camera, tiles, error)) return Fail(error);
    for (const auto& [id, prefab] : data->abilityBehaviourData)
        if (!DrawTemplate(prefab.templateAsset(), id, *camera, tiles, error)) return Fail(error);
    if (!DrawTemplate(engine::Assets::Load<engine::Template>("templates/drops/coin_drop"), "coin", *camera,
                      tiles, error))
        return Fail(error);
    for (const auto& [id, boost] : data->buffData) {
        EmblemTile emblem(kBoostTile);
        // Only the first effect of the first level counts; a boost without one passes -1, which is
        // drawn as the default star.
        const int type = !boost.effectsOfLevel.empty() && !boost.effectsOfLevel[0].effects.empty()
                             ? static_cast<int>(boost.effectsOfLevel[0].effects[0].type)
                             : -1;
        DrawBoostEmblem(emblem, type);
        tiles.push_back(FromEmblem(id, emblem));
    }
    // Margins of 20 on a 64 pixel tile leave 64 - 2 * 20 = 24 pixels in the middle to stretch.
    EmblemTile outline(64);
    DrawCardOutline(outline);
    tiles.push_back(FromEmblem("card_outline", outline, glm::vec4(20.0f)));
    // The tiles already hold their pixels in memory, so the atlas can be written without the
    // window.
    engine::Window::Close();
    if (!WriteAtlas(tiles, argv[2], error)) return Fail(error);
    std::printf("icon_atlas: %zu sprites into %s/icons.png\n", tiles.size(), argv[2]);
    return 0;
}
