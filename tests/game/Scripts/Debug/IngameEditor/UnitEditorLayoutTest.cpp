// The unit editor at 16:9 and 19.5:9 with its form open and a refusal shown: every label fits its box and
// stays on screen, no two labels overlap, and every button, input and dropdown is at least 88 reference
// pixels tall.
#include <string>
#include <vector>

#include "Scripts/Debug/IngameEditor/UnitViewerEditor.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/support/BootFixture.h"

namespace {

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    const float slack = 1.0f;
    return a.x + slack < b.xMax() && b.x + slack < a.xMax() && a.y + slack < b.yMax() &&
           b.y + slack < a.yMax();
}

class UnitEditorLayoutTest : public gametest::BootFixture, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        engine::Screen::SetHeadlessSize(GetParam().x, GetParam().y);
        engine::Input::SetScreenSize(GetParam().x, GetParam().y);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(3));
        Step(2);
    }
    void TearDown() override {
        BootFixture::TearDown();
        engine::Assets::ClearCache();
        SetScreen();
    }
};

TEST_P(UnitEditorLayoutTest, FormAndListReadCleanly) {
    Tap("Canvas/List/Pager/btnNext");
    Tap("Canvas/List/Holder/btn_unit_worker");
    ASSERT_TRUE(Shown("Canvas/Form"));
    auto* input = Widget<engine::InputField>("Canvas/Form/Fields/spawnCoolDown");
    input->SetText("12.5.5x");
    Tap("Canvas/Form/Fields/btnSave");
    ASSERT_TRUE(Shown("Canvas/Form")) << "the refusal keeps the form open";

    engine::GameObject* canvas = Object("Canvas");
    const float scale = canvas->GetComponent<engine::Canvas>()->scaleFactor();
    std::vector<engine::Text*> texts;
    canvas->GetComponentsInChildren(texts);
    struct Label {
        std::string path;
        engine::ScreenRect box;
    };
    std::vector<Label> labels;
    for (engine::Text* text : texts) {
        if (text->text.empty() || !text->isActiveAndEnabled()) continue;
        const engine::ScreenRect rect = engine::ComputeUiNode(*text->gameObject()).ScreenRectPixels();
        engine::Font* font = text->ResolvedFont();
        ASSERT_NE(font, nullptr);
        const glm::vec2 measured = font->Measure(text->text, text->fontSize * scale, 0.0f);
        const std::string path = text->gameObject()->Path();
        EXPECT_LE(measured.x, rect.width + 1.0f) << path << " \"" << text->text << "\" is wider than its box";
        EXPECT_LE(measured.y, rect.height + 2.0f) << path << " is taller than its box";
        EXPECT_GE(text->fontSize, 20.0f) << path;
        const auto h = static_cast<int>(text->horizontalAlign());
        const auto v = static_cast<int>(text->verticalAlign());
        Label label{path, {}};
        label.box.width = measured.x;
        label.box.height = std::min(measured.y, rect.height);
        label.box.x = rect.x + (rect.width - measured.x) * 0.5f * static_cast<float>(h);
        label.box.y =
            rect.yMax() - label.box.height - (rect.height - label.box.height) * 0.5f * static_cast<float>(v);
        EXPECT_GE(label.box.x, -1.0f) << path;
        EXPECT_GE(label.box.y, -1.0f) << path;
        EXPECT_LE(label.box.xMax(), GetParam().x + 1.0f) << path;
        EXPECT_LE(label.box.yMax(), GetParam().y + 1.0f) << path;
        labels.push_back(label);
    }
    EXPECT_GE(labels.size(), 30u) << "the list, the field names, the values and the refusal show";
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(Overlap(labels[i].box, labels[j].box))
                << labels[i].path << " overlaps " << labels[j].path;
    std::vector<engine::Selectable*> targets;
    canvas->GetComponentsInChildren(targets);
    for (engine::Selectable* target : targets)
        EXPECT_GE(engine::ComputeUiNode(*target->gameObject()).ScreenRectPixels().height,
                  88.0f * scale - 0.5f)
            << target->gameObject()->Path();
}

INSTANTIATE_TEST_SUITE_P(Screens, UnitEditorLayoutTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2340, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
