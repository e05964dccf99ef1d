// The layout of the boot, home, settings, language, win and lose screens on a 16:9 and a 19.5:9 phone,
// in every shipped language: touch targets at least 88 units tall at the 1280x720 reference, every label's
// text inside its rectangle, no two widgets or labels on top of each other, everything on screen.
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/support/BootFixture.h"

namespace {

// Opens each listed screen in a fresh runtime, then measures it in every locale at both phone
// sizes without reloading it. An entry gives the scene index, the objects to switch on and the
// root below which objects count. Open must come before Check, because Check sees only objects
// that are active in the hierarchy. From those it gathers two lists, touch targets with their full
// rectangles and labels with the block their text fills, and compares every pair within each list.
struct Screen {
    const char* name;
    int scene;
    std::vector<const char*> show; // objects of the game scene shown for this screen
    const char* root;              // what the player sees of it (null: the whole scene)
};

// The language page lies over the main page of the settings and hides it.
const Screen kScreens[] = {
    {"boot", 0, {}, nullptr},
    {"home", 1, {}, nullptr},
    {"settings", 2, {"Canvas/SettingUI"}, "Canvas/SettingUI"},
    {"language", 2, {"Canvas/SettingUI", "Canvas/SettingUI/Language"}, "Canvas/SettingUI/Language"},
    {"win", 2, {"Canvas/WinUI"}, "Canvas/WinUI"},
    {"lose", 2, {"Canvas/LoseUI"}, "Canvas/LoseUI"},
};

// The geometry helpers are static and work in screen pixels; sizes given in reference units are
// multiplied by the scale before they are compared.
class ScreenLayoutTest : public gametest::BootFixture {
protected:
    // The objects of a screen: under the given roots (the whole scene for boot and home), active only.
    static std::vector<engine::GameObject*> Objects(const Screen& screen) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* object : engine::World::Get().AllObjects()) {
            if (!object->activeInHierarchy()) continue;
            const std::string path = object->Path();
            // Searching backwards from position 0 is a starts-with test. The added slash keeps
            // siblings with a longer name out: Canvas/WinUI takes in Canvas/WinUI/Panel but would
            // not take in Canvas/WinUI2.
            const bool inside =
                !screen.root || path == screen.root || path.rfind(std::string(screen.root) + "/", 0) == 0;
            if (inside) out.push_back(object);
        }
        return out;
    }
    // True when either object lies under the other or both have the same path. A target inside
    // another target overlaps it by design, so such pairs are left out of the overlap check.
    static bool Nested(const engine::GameObject* a, const engine::GameObject* b) {
        const std::string pa = a->Path(), pb = b->Path();
        return pa.rfind(pb + "/", 0) == 0 || pb.rfind(pa + "/", 0) == 0 || pa == pb;
    }
    static bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
        // Rectangles that touch, or overlap by up to half a pixel through rounding, do not count.
        // With a right edge at 100, a neighbour starting at 99.5 passes and one at 99 overlaps on
        // that axis; both axes must overlap for the result to be true.
        const float eps = 0.5f;
        return a.x + eps < b.xMax() && b.x + eps < a.xMax() && a.y + eps < b.yMax() && b.y + eps < a.yMax();
    }
    // Where the text's lines are drawn: its measured block, aligned in its rectangle.
    static engine::ScreenRect TextBlock(const engine::Text& text, const engine::ScreenRect& rect,
                                        float scale) {
        engine::Font* font = text.ResolvedFont();
        // The font size is in reference units and is scaled to pixels first: 20 units at a height
        // of 1080 are measured at 30. A text that does not wrap passes 0 as its width.
        const glm::vec2 size =
            font->Measure(text.text, text.fontSize * scale, text.wrap ? rect.width : 0.0f, text.lineSpacing);
        // The alignment is read as row times three plus column. Value 4 gives column 1 and row 1,
        // which halves the spare room on both axes; value 0 starts at rect.x and ends at the
        // rectangle's yMax. Text larger than its rectangle gives negative spare room, so the block
        // sticks out.
        const int h = static_cast<int>(text.alignment) % 3, v = static_cast<int>(text.alignment) / 3;
        const float x = rect.x + (rect.width - size.x) * (h / 2.0f);
        const float y = rect.y + (rect.height - size.y) * ((2 - v) / 2.0f);
        return {x, y, size.x, size.y};
    }

    // Expects the screen to be open already and changes only the size and the locale, so the
    // layout and the labels have to follow both while they are shown.
    void Check(const Screen& screen, glm::ivec2 size, const std::string& locale) {
        SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size.x) + "x" +
                     std::to_string(size.y) + " in " + locale);
        engine::Screen::SetHeadlessSize(size.x, size.y);
        engine::Input::SetScreenSize(size.x, size.y);
        // Selecting the locale that is already active may report no change, so that counts as
        // success too.
        ASSERT_TRUE(engine::Localization::SetLocale(locale) ||
                    engine::Localization::SelectedLocale() == locale);
        // 1 at a height of 720 and 1.5 at 1080. The wider phone gains room at the sides but no
        // extra scale.
        const float scale = size.y / 720.0f; // the canvases match the height of the 1280x720 reference
        const engine::ScreenRect whole{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};

        // Targets keep their whole rectangle because all of it takes touches. Labels keep only the
        // text block, so two label rectangles may cross as long as the words do not.
        std::vector<std::pair<engine::GameObject*, engine::ScreenRect>> targets, labels;
        for (engine::GameObject* object : Objects(screen)) {
            const engine::ScreenRect rect = engine::ComputeUiNode(*object).ScreenRectPixels();
            auto* canvas = object->GetComponent<engine::Canvas>();
            // A canvas is checked for its scale alone; the size and edge checks are for the
            // widgets on it.
            if (canvas) {
                EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-4f);
                continue;
            }
            EXPECT_GE(rect.x, whole.x - 0.5f) << object->Path();
            EXPECT_LE(rect.xMax(), whole.xMax() + 0.5f) << object->Path();
            if (object->GetComponent<engine::Button>() || object->GetComponent<engine::Toggle>()) {
                // 88 units are 132 pixels at a height of 1080, with half a pixel allowed for
                // rounding.
                EXPECT_GE(rect.height, 88.0f * scale - 0.5f) << object->Path() << " is too small a target";
                targets.emplace_back(object, rect);
            }
            if (auto* text = object->GetComponent<engine::Text>(); text && !text->text.empty()) {
                const engine::ScreenRect block = TextBlock(*text, rect, scale);
                EXPECT_LE(block.width, rect.width + 0.5f) << object->Path() << " \"" << text->text << "\"";
                EXPECT_LE(block.height, rect.height + 0.5f) << object->Path() << " \"" << text->text << "\"";
                // Compared in reference units, so the limit is the same at both sizes.
                EXPECT_GE(text->fontSize, 20.0f) << object->Path();
                labels.emplace_back(object, block);
            }
        }
        // Without a target the pair loop below would pass with nothing checked. Only the boot
        // screen may have none.
        EXPECT_FALSE(targets.empty() && std::string(screen.name) != "boot");
        for (size_t i = 0; i < targets.size(); ++i)
            for (size_t j = i + 1; j < targets.size(); ++j)
                if (!Nested(targets[i].first, targets[j].first)) {
                    EXPECT_FALSE(Overlap(targets[i].second, targets[j].second))
                        << targets[i].first->Path() << " and " << targets[j].first->Path();
                }
        // Labels get no exception for nesting: text drawn over a parent's text is as unreadable as
        // any other overlap.
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(Overlap(labels[i].second, labels[j].second))
                    << labels[i].first->Path() << " and " << labels[j].first->Path();
    }

    void Open(const Screen& screen) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(screen.scene));
        if (screen.scene == 2) {
            GameManager* gm = Manager();
            ASSERT_NE(gm, nullptr);
            // The game scene's screens work on the saved stages, so an empty list is filled from
            // the game data first.
            if (UserData::stages.empty()) UserData::Init(*gm->data());
        }
        for (const char* path : screen.show) {
            ASSERT_NE(Object(path), nullptr) << path;
            // The parent comes before the child in the lists, so once the loop ends the whole
            // chain is active and the language page is in the hierarchy.
            Object(path)->SetActive(true);
        }
        Step(); // screens start: the language page builds its toggles
        if (engine::GameObject* language = Object("Canvas/SettingUI/Language");
            language && language->activeInHierarchy()) {
            // Check looks only below the language page when that is the root, so it never compares
            // the page with the main page underneath. That is sound only while the page covers the
            // main page completely, which is what is tested here.
            const engine::ScreenRect page = engine::ComputeUiNode(*language).ScreenRectPixels();
            const engine::ScreenRect main =
                engine::ComputeUiNode(*Object("Canvas/SettingUI/Main")).ScreenRectPixels();
            EXPECT_TRUE(page.x <= main.x && page.y <= main.y && page.xMax() >= main.xMax() &&
                        page.yMax() >= main.yMax())
                << "the language page covers the main page";
        }
        // A long amount with a decimal stands in for a real payout, so the label is measured with
        // wide text. In scenes without these screens the lookup gives null and nothing is set.
        if (auto* reward = Widget<engine::Text>("Canvas/WinUI/Panel/Reward/Value")) reward->text = "+1234.5";
        if (auto* reward = Widget<engine::Text>("Canvas/LoseUI/Panel/Reward/Value")) reward->text = "+1234.5";
    }
};

TEST_F(ScreenLayoutTest, EveryScreenFitsPhonesInEveryLanguage) {
    for (const Screen& screen : kScreens) {
        // Each screen starts from a new world, so objects switched on for the previous one cannot
        // appear in this one's checks.
        engine::ResetRuntime();
        SetScreen();
        Open(screen);
        for (const engine::LocaleInfo& locale : engine::Localization::Locales())
            for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2340, 1080)})
                Check(screen, size, locale.code);
        // The locale loop ends on whichever language is last; going back to English gives the next
        // screen the same start.
        engine::Localization::SetLocale("en");
    }
}

} // namespace
