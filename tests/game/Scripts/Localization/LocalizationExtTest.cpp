// Labels bound to the game's string table, and per-locale fonts and font materials, on the shipped
// locales and table.
#include "Scripts/Localization/LocalizationExt.h"
#include "Scripts/Localization/LocalizedFonts.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "game/support/UiGameFixture.h"

namespace {

class LocalizationExtTest : public gametest::UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        engine::Localization::Reset();
        ASSERT_TRUE(engine::Localization::SetLocale("en"));
    }
    void TearDown() override {
        engine::Localization::Reset();
        UiGameFixture::TearDown();
    }
    engine::Text* MakeLabel(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name, &MakeCanvas()->transform());
        return go->AddComponent<engine::Text>();
    }
};

TEST_F(LocalizationExtTest, DefaultEntryFollowsTheSelectedLocale) {
    EXPECT_EQ(LocalizationExt::tableName, "LocalizationTable");
    engine::Text* label = MakeLabel("Name");
    auto* binding = label->gameObject()->AddComponent<engine::LocalizedText>();
    LocalizationExt::SetDefaultEntry(*binding, "unit1");
    EXPECT_EQ(binding->binding().tableReference(), "LocalizationTable");
    EXPECT_EQ(label->text, "Swordsman");
    ASSERT_TRUE(engine::Localization::SetLocale("vi"));
    EXPECT_EQ(label->text, "Kiếm sĩ");
    // Hidden and shown again, the label keeps its entry.
    label->gameObject()->SetActive(false);
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text, "Kiếm sĩ");
}

TEST_F(LocalizationExtTest, LocalVariableFillsTheEntry) {
    engine::LocalizedString binding;
    std::string shown;
    binding.onChanged = [&](const std::string& text) { shown = text; };
    LocalizationExt::SetDefaultEntry(binding, "Stage {stage}");
    LocalizationExt::SetLocalVariable(binding, "stage", "3");
    EXPECT_EQ(shown, "Stage 3");
    LocalizationExt::SetLocalVariable(binding, "stage", "4"); // replaces the variable
    EXPECT_EQ(shown, "Stage 4");
    ASSERT_TRUE(engine::Localization::SetLocale("vi"));
    EXPECT_EQ(shown, "Màn 4");
}

TEST_F(LocalizationExtTest, FontAndFontMaterialSwapWithTheLocale) {
    engine::Text* title = MakeLabel("Title");
    engine::Text* other = MakeLabel("Other");
    title->gameObject()->SetActive(false); // wired first, as a template is
    auto* fonts = title->gameObject()->AddComponent<LocalizeGlyrFontEvent>();
    fonts->onUpdateAsset.labels = {title, other};
    std::vector<std::string> raised;
    fonts->onUpdateAsset.AddListener(
        [&](const engine::Asset<engine::Font>& f) { raised.push_back(f.path()); });
    auto* materials = title->gameObject()->AddComponent<LocalizeFontMaterialEvent>();
    materials->onUpdateAsset.labels = {title};
    // Enabled under the selected locale: the locales' own fonts.
    title->gameObject()->SetActive(true);
    EXPECT_EQ(title->font.path(), "fonts/DejaVuSans");
    EXPECT_EQ(other->font.path(), "fonts/DejaVuSans");
    EXPECT_EQ(title->material.path(), "materials/fonts/sans");
    ASSERT_TRUE(engine::Localization::SetLocale("vi"));
    EXPECT_EQ(title->font.path(), "fonts/DejaVuSerif");
    EXPECT_EQ(other->font.path(), "fonts/DejaVuSerif");
    EXPECT_EQ(title->material.path(), "materials/fonts/serif");
    EXPECT_NE(title->material->color(), glm::vec4(1.0f)) << "the serif material tints the glyphs";
    // A locale the reference names takes that asset instead of the locale's default.
    fonts->localizedAsset.assets.Set("en", engine::Assets::Load<engine::Font>("fonts/DejaVuSans-Bold"));
    ASSERT_TRUE(engine::Localization::SetLocale("en"));
    EXPECT_EQ(title->font.path(), "fonts/DejaVuSans-Bold");
    EXPECT_EQ(raised.back(), "fonts/DejaVuSans-Bold");
    // Between locale changes the labels keep what they were given: nothing is raised frame by frame.
    const size_t raisedBefore = raised.size();
    other->font = engine::Assets::Load<engine::Font>("fonts/DejaVuSerif");
    RunFor(0.1f);
    EXPECT_EQ(raised.size(), raisedBefore);
    EXPECT_EQ(other->font.path(), "fonts/DejaVuSerif");
    // Disabled: no more swaps.
    title->gameObject()->SetActive(false);
    ASSERT_TRUE(engine::Localization::SetLocale("vi"));
    EXPECT_EQ(title->font.path(), "fonts/DejaVuSans-Bold");
}

} // namespace
