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
#include "game/support/ScreenLayoutCheck.h"

namespace {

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
    gametest::CheckScreenLayout(*canvas, canvas->GetComponent<engine::Canvas>()->scaleFactor(), GetParam(),
                                30);
}

INSTANTIATE_TEST_SUITE_P(Screens, UnitEditorLayoutTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2340, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
