/*
 * Loads textures, sprites, materials, meshes and fonts through Assets::Load from a temporary
 * content folder and checks the values, the sharing of cached assets and the error texts. The
 * fixture registers the loaders, points Assets at the folder and restores the earlier setting
 * afterwards. Its helpers write text files and PNG images, which a test must do before it loads
 * the path. A table of bad assets runs through one parameterized test, which expects the same text
 * in the returned error and in the log.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/log/Debug.h"
#include "engine/reflect/Asset.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Register.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A throw-away content folder with the files each test writes.
class AssetLoaderTest : public ::testing::Test {
protected:
    // The old content folder is remembered before it is replaced. A folder left under the same
    // process id is deleted first, so each test starts with no files.
    void SetUp() override {
        RegisterRenderAssetLoaders();
        previous = Assets::ContentDir();
        dir = fs::temp_directory_path() / ("lb-render-assets-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Assets::SetContentDir(dir.string());
    }
    void TearDown() override {
        Assets::SetContentDir(previous);
        fs::remove_all(dir);
    }
    // Creates the parent folders first, because ofstream does not. The stream is a temporary that
    // closes at the end of its statement, so the text is on disk when the call returns.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path) << text;
    }
    // A PNG given top row first (as it looks), written through the engine's own writer.
    void WriteImage(const std::string& path, int w, int h, const std::vector<glm::u8vec4>& topDown) {
        fs::create_directories((dir / path).parent_path());
        std::vector<uint8_t> bottomUp(static_cast<size_t>(w * h * 4));
        // Flips the rows, since WritePng takes the bottom row first. In an image of height 2, row
        // 0 of the input goes to row 1 of the buffer; each pixel takes four bytes.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    bottomUp[static_cast<size_t>(((h - 1 - y) * w + x) * 4 + c)] =
                        topDown[static_cast<size_t>(y * w + x)][c];
        std::string error;
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_TRUE(WritePng((dir / path).string(), w, h, bottomUp, error)) << error;
    }

    fs::path dir;
    std::string previous;
    const glm::u8vec4 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        white{255, 255, 255, 255};
};

TEST_F(AssetLoaderTest, PngTexturesKeepTheBottomRowFirst) {
    WriteImage("textures/pattern.png", 2, 2, {red, green, blue, white});
    Asset<Texture> t = Assets::Load<Texture>("textures/pattern");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->GetPixel(0, 1), red); // top-left of the picture
    EXPECT_EQ(t->GetPixel(1, 1), green);
    EXPECT_EQ(t->GetPixel(0, 0), blue);
    EXPECT_EQ(t->GetPixel(1, 0), white);
    EXPECT_TRUE(t->mipmaps());
}

TEST_F(AssetLoaderTest, SolidTexturesFromPathsDescriptionsAndNames) {
    // Six hex digits give an opaque colour, while eight add the alpha: 40 in hex is 64.
    EXPECT_EQ(Assets::Load<Texture>("builtin/solid/FF8000")->GetPixel(0, 0), glm::u8vec4(255, 128, 0, 255));
    EXPECT_EQ(Assets::Load<Texture>("builtin/solid/00FF0040")->GetPixel(0, 0), glm::u8vec4(0, 255, 0, 64));
    Write("textures/lane.json", R"({"solid": [0.5, 0.25, 0, 1], "filter": "point", "wrap": "repeat"})");
    Asset<Texture> lane = Assets::Load<Texture>("textures/lane");
    ASSERT_TRUE(lane);
    // Channels are rounded to the nearest step: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 = 63.75
    // gives 64.
    EXPECT_EQ(lane->GetPixel(0, 0), glm::u8vec4(128, 64, 0, 255));
    EXPECT_EQ(lane->wrapMode(), WrapMode::Repeat);
    // Team colours exist without files; a file of the same name wins.
    const glm::u8vec4 teamBlue = Assets::Load<Texture>("textures/team_blue")->GetPixel(0, 0);
    // Asks for a clear lead of the main channel, so the exact shade can change without breaking
    // the test. The sum is computed as int and cannot wrap at 255.
    EXPECT_GT(teamBlue.b, teamBlue.r + 100);
    const glm::u8vec4 teamRed = Assets::Load<Texture>("textures/team_red")->GetPixel(0, 0);
    EXPECT_GT(teamRed.r, teamRed.b + 100);
    Write("textures/team_red.json", R"({"solid": [0, 1, 0]})");
    // team_red was loaded a moment ago, so the cache must be emptied for the new file to be seen.
    // With three numbers in "solid" the alpha becomes 255.
    Assets::ClearCache();
    EXPECT_EQ(Assets::Load<Texture>("textures/team_red")->GetPixel(0, 0), green);
}

TEST_F(AssetLoaderTest, AtlasRectanglesCountFromTheTopLeftOfTheImage) {
    // 4x4 image: the top-left 2x2 block is red, the rest white.
    std::vector<glm::u8vec4> px(16, white);
    // With four pixels per row, indexes 0 and 1 lie in the top row and 4 and 5 in the row below.
    px[0] = px[1] = px[4] = px[5] = red;
    WriteImage("sprites/icons.png", 4, 4, px);
    Write("sprites/icons.json", R"({"texture": "icons.png", "sprites": {
        "coin": {"rect": [0, 0, 2, 2]},
        "panel": {"rect": [0, 2, 4, 2], "border": [1, 0, 1, 0], "pivot": [0, 1]}}})");
    Asset<SpriteAtlas> atlas = Assets::Load<SpriteAtlas>("sprites/icons");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->sprites().size(), 2u);
    Sprite* coin = atlas->GetSprite("coin");
    ASSERT_NE(coin, nullptr);
    // The file counts y from the top and the sprite from the bottom: image height 4, minus top 0,
    // minus height 2, gives y = 2. For the panel below it is 4 - 2 - 2 = 0.
    EXPECT_EQ(coin->rect, (ScreenRect{0, 2, 2, 2}));
    // Left, bottom, right and top as fractions of the 4 pixel image: 0/4, 2/4, 2/4 and 4/4.
    EXPECT_EQ(coin->uvRect(), glm::vec4(0.0f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(coin->texture->GetPixel(static_cast<int>(coin->rect.x), static_cast<int>(coin->rect.y)), red);
    Sprite* panel = atlas->GetSprite("panel");
    EXPECT_EQ(panel->rect, (ScreenRect{0, 0, 4, 2}));
    EXPECT_EQ(panel->border, glm::vec4(1, 0, 1, 0));
    EXPECT_EQ(panel->pivot, glm::vec2(0, 1));
    // Sprites by path: "<atlas>/<name>".
    Asset<Sprite> byPath = Assets::Load<Sprite>("sprites/icons/coin");
    ASSERT_TRUE(byPath);
    // The same pointer, so loading by path returns the atlas's own sprite and not a second copy.
    EXPECT_EQ(byPath.get(), coin);
}

TEST_F(AssetLoaderTest, SingleImageSpritesTakeABorderFromTheirSideFile) {
    WriteImage("sprites/ui/button.png", 8, 4, std::vector<glm::u8vec4>(32, white));
    Write("sprites/ui/button.json", R"({"border": [2, 1, 2, 1]})");
    Asset<Sprite> s = Assets::Load<Sprite>("sprites/ui/button");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), glm::vec2(8, 4));
    EXPECT_EQ(s->border, glm::vec4(2, 1, 2, 1));
    // The name is the last part of the path, without folders or extension.
    EXPECT_EQ(s->name, "button");
}

TEST_F(AssetLoaderTest, MaterialAndMeshFiles) {
    Write("materials/rock.json",
          R"({"shader": "Lit", "_BaseMap": "textures/team_blue", "_Color": [0.8, 0.8, 0.8, 1]})");
    Asset<Material> m = Assets::Load<Material>("materials/rock");
    ASSERT_TRUE(m);
    // Comparing pointers shows that the material shares the cached texture. No file was written
    // for it, so this is the built-in team colour.
    EXPECT_EQ(m->baseMap(), Assets::Load<Texture>("textures/team_blue").get());
    Write("meshes/rock.json", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})");
    // OBJ faces count vertices from 1, while the triangles in the JSON mesh above count from 0.
    Write("meshes/tree.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_EQ(Assets::Load<Mesh>("meshes/rock")->triangleCount(), 1);
    EXPECT_EQ(Assets::Load<Mesh>("meshes/tree")->triangleCount(), 1);
    EXPECT_EQ(Assets::Load<Mesh>("builtin/cone").get(), Mesh::Builtin("cone").get());
    EXPECT_EQ(Assets::Load<Material>("builtin/unlit")->shader, "Unlit");
}

struct BadAsset {
    const char* kind;
    const char* path;
    const char* file; // written before loading (path relative to content), or empty
    const char* text;
    const char* expected; // in the error
};

class BadAssetTest : public AssetLoaderTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BadAssetTest, FailsWithAMessageNamingTheFileAndField) {
    const BadAsset& c = GetParam();
    // An empty file name marks a case where the asset is meant to be missing.
    if (*c.file) Write(c.file, c.text);
    // Written for every case, because the atlas descriptions in the table refer to this 4x4 image.
    WriteImage("sprites/atlas.png", 4, 4, std::vector<glm::u8vec4>(16, white));
    LogCapture log;
    std::string error;
    // Starts as true so that a kind the chain below does not know fails the test instead of
    // passing without a load.
    bool loaded = true;
    const std::string kind = c.kind;
    // The asset type is a template argument, so the kind from the table has to be turned into a
    // type by hand. A new kind needs its own branch here.
    if (kind == "mesh")
        loaded = static_cast<bool>(Assets::Load<Mesh>(c.path, &error));
    else if (kind == "texture")
        loaded = static_cast<bool>(Assets::Load<Texture>(c.path, &error));
    else if (kind == "material")
        loaded = static_cast<bool>(Assets::Load<Material>(c.path, &error));
    else if (kind == "sprite")
        loaded = static_cast<bool>(Assets::Load<Sprite>(c.path, &error));
    else if (kind == "font")
        loaded = static_cast<bool>(Assets::Load<Font>(c.path, &error));
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(c.expected));
}

// Missing assets must name the file that was tried, and broken ones the file and the field. In the
// case that lies outside, a rect starting at 2 with size 4 ends at 6 in an image 4 pixels wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAssetTest,
    ::testing::Values(
        BadAsset{"mesh", "builtin/teapot", "", "", "unknown shape"},
        BadAsset{"mesh", "meshes/none", "", "", "meshes/none.json"},
        BadAsset{"mesh", "meshes/bad", "meshes/bad.json", R"({"vertices": 3})", "meshes/bad.json: vertices"},
        BadAsset{"texture", "textures/none", "", "", "textures/none.png"},
        BadAsset{"texture", "textures/broken", "textures/broken.png", "not a png", "cannot decode"},
        BadAsset{"texture", "textures/odd", "textures/odd.json", R"({"solid": [1]})", "odd.json: solid"},
        BadAsset{"texture", "textures/f", "textures/f.json", R"({"solid": [1,1,1], "filter": "x"})",
                 "f.json: filter"},
        BadAsset{"material", "materials/none", "", "", "materials/none.json"},
        BadAsset{"material", "materials/m", "materials/m.json", R"({"_BaseMap": "textures/none"})",
                 "m.json: _BaseMap"},
        BadAsset{"sprite", "sprites/atlas/missing", "sprites/atlas.json",
                 R"({"texture": "atlas.png", "sprites": {"coin": {"rect": [0, 0, 1, 1]}}})",
                 "has no sprite \"missing\""},
        BadAsset{"sprite", "sprites/atlas/coin", "sprites/atlas.json",
                 R"({"texture": "atlas.png", "sprites": {"coin": {"rect": [2, 2, 4, 4]}}})",
                 "sprites.coin.rect: lies outside"},
        BadAsset{"sprite", "sprites/atlas/coin", "sprites/atlas.json",
                 R"({"texture": "nothere.png", "sprites": {}})", "atlas.json: texture"},
        BadAsset{"sprite", "sprites/atlas/coin", "sprites/atlas.json",
                 R"({"texture": "atlas.png", "sprites": {"coin": {"rect": [0, 0, 1, 1], "border": 2}}})",
                 "sprites.coin.border"},
        BadAsset{"font", "fonts/none", "", "", "fonts/none.ttf"},
        BadAsset{"font", "fonts/bad", "fonts/bad.ttf", "nope", "not a TrueType font"}));

TEST_F(AssetLoaderTest, SystemFontsLoadByName) {
    // No font was written to the content folder, so this one has to be found elsewhere on the
    // machine.
    Asset<Font> font = Assets::Load<Font>("fonts/DejaVuSans");
    ASSERT_TRUE(font);
    EXPECT_GT(font->LineHeight(20.0f), 20.0f);
}

} // namespace
