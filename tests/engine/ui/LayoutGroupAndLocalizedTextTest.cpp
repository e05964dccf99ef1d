/*
 * Checks that a layout group places its children by sibling order, and that a localized label
 * follows its table entry and the selected locale. Rectangles are computed anew on each query, so
 * changes to the hierarchy or the group show without a Step in between. Locales and strings are
 * loaded into static state, which is reset after each localization test.
 */
#include "UiFixture.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Register.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedText.h"

using namespace engine;

namespace {

class LayoutGroupTest : public uitest::UiFixture {};

TEST_F(LayoutGroupTest, ChildrenLineUpInSiblingOrderAndSkipInactiveOnes) {
    Canvas* canvas = MakeCanvas();
    GameObject* holder = MakeRect("Holder", canvas->gameObject(), {100, 100}, {300, 400});
    auto* group = holder->AddComponent<LayoutGroup>();
    group->spacing = 10;
    group->padding = {5, 5, 20, 0};
    GameObject* a = MakeRect("A", holder, {999, 999}, {100, 50}); // its own position is ignored
    GameObject* b = MakeRect("B", holder, {0, 0}, {120, 30});
    GameObject* c = MakeRect("C", holder, {0, 0}, {80, 40});
    auto rectOf = [](GameObject* o) { return ComputeUiNode(*o).ScreenRectPixels(); };
    // The holder covers y 100 to 500, with y growing upwards. Left padding 5 gives x 105, and top
    // padding 20 puts A between 430 and 480. With a gap of 10 each time, B takes 390 to 420 and C
    // 340 to 380.
    EXPECT_EQ(rectOf(a), (ScreenRect{105, 500 - 20 - 50, 100, 50}));
    EXPECT_EQ(rectOf(b), (ScreenRect{105, 430 - 10 - 30, 120, 30}));
    EXPECT_EQ(rectOf(c), (ScreenRect{105, 390 - 10 - 40, 80, 40}));

    b->SetActive(false); // C moves up into B's place
    EXPECT_EQ(rectOf(c), (ScreenRect{105, 430 - 10 - 40, 80, 40}));
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(rectOf(c), (ScreenRect{105, 480 - 40, 80, 40}));

    group->direction = LayoutDirection::Horizontal;
    group->controlChildSize = true;
    // Controlling the size stretches children across the row only: the height becomes 400 less the
    // padding of 20, while each width stays its own. B is still inactive, so A follows C directly
    // at x 195.
    EXPECT_EQ(rectOf(c), (ScreenRect{105, 100, 80, 380}));
    EXPECT_EQ(rectOf(a), (ScreenRect{105 + 80 + 10, 100, 100, 380}));

    // The event system hits children where the group put them.
    auto* button = a->AddComponent<Image>()->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(rectOf(a).center());
    EXPECT_EQ(clicks, 1);
}

class LocalizedTextTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RegisterRenderAssetLoaders();
        std::string error;
        ASSERT_TRUE(Localization::LoadLocales(
            R"({"locales": [{"code": "en", "name": "English", "font": "fonts/DejaVuSans"},
                            {"code": "vi", "name": "Tiếng Việt", "font": "fonts/DejaVuSans-Bold"}]})",
            "test-locales", error))
            << error;
        ASSERT_TRUE(Localization::LoadTable("Strings", "key,en,vi\nplay,Play,Chơi\nwin,+{0} coins,+{0} xu\n",
                                            "test-table", error))
            << error;
        Localization::SetLocale("en");
    }
    void TearDown() override {
        UiFixture::TearDown();
        Localization::Reset();
    }
};

TEST_F(LocalizedTextTest, TheLabelFollowsTheEntryAndTheSelectedLocale) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = MakeRect("Title", canvas->gameObject(), {0, 0}, {200, 40});
    auto* label = go->AddComponent<Text>();
    auto* localized = go->AddComponent<LocalizedText>();
    localized->useLocaleFont = true;
    localized->SetReference("Strings", "play");
    EXPECT_EQ(label->text, "Play");
    Localization::SetLocale("vi");
    EXPECT_EQ(label->text, "Chơi");
    EXPECT_EQ(label->font.path(), "fonts/DejaVuSans-Bold");
    EXPECT_TRUE(label->font) << "the locale font loads";
    localized->SetReference("Strings", "win");
    // The variable name matches the {0} in the entry, and the label updates at once.
    localized->binding().SetVariable("0", "12.5");
    EXPECT_EQ(label->text, "+12.5 xu");

    // While disabled the label is left alone.
    localized->SetEnabled(false);
    Localization::SetLocale("en");
    EXPECT_EQ(label->text, "+12.5 xu");
    // Enabling catches up with the locale change missed meanwhile and keeps the variable's value.
    localized->SetEnabled(true);
    EXPECT_EQ(label->text, "+12.5 coins");
}

} // namespace
