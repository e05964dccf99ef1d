// The HUD's health-bar pool and the bar widget.
#include <cmath>

#include "Scripts/GameTypes.h"
#include "Scripts/UI/Ingame/HealthBarUI.h"
#include "Scripts/UI/Ingame/IngameUI.h"
#include "engine/reflect/Template.h"
#include "support/EngineFixture.h"

namespace {

// Drives the HUD's bar pool and the bar widget on a bare HUD object, with no match running. SetUp
// builds an IngameUI and gives it a child transform as holder, under which new bars are created. A
// bar is free when its game object is inactive, so the tests hand bars out, recycle them, and
// compare pointers and activeSelf to see which one came back.
class HealthBarPoolTest : public testsupport::EngineFixture {
protected:
    IngameUI* ui = nullptr;
    engine::GameObject* holder = nullptr;
    void SetUp() override {
        testsupport::EngineFixture::SetUp();
        ui = engine::GameObject::Create("HUD")->AddComponent<IngameUI>();
        holder = engine::GameObject::Create("Bars", ui->transform());
        // Bars are parented to this transform, so it is set before a test asks for the first one.
        ui->healthBarHolder.Reset(&holder->transform());
    }
};

TEST_F(HealthBarPoolTest, TakesTheFirstFreeBarElseMakesOne) {
    HealthBarUI* first = ui->GetHealthBar();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent(), &holder->transform());
    EXPECT_EQ(ui->currentHealthBars.size(), 1u);
    HealthBarUI* second = ui->GetHealthBar();
    HealthBarUI* third = ui->GetHealthBar();
    // With the first and third free and the second in use, requests give the first, then the
    // third: list order, where a last-in-first-out pool would give the third first. The next
    // request finds none free and grows the list from 3 to 4.
    ui->RecycleHealthBar(*first);
    ui->RecycleHealthBar(*third);
    EXPECT_EQ(ui->GetHealthBar(), first);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(ui->GetHealthBar(), third);
    HealthBarUI* fourth = ui->GetHealthBar();
    EXPECT_NE(fourth, first);
    EXPECT_NE(fourth, second);
    EXPECT_EQ(ui->currentHealthBars.size(), 4u);
    ui->RecycleAllHealthBar();
    for (const auto& bar : ui->currentHealthBars) EXPECT_FALSE(bar->gameObject()->activeSelf());
    ui->RecycleAllHealthBar(); // all free already: nothing changes
    EXPECT_EQ(ui->currentHealthBars.size(), 4u);
}

TEST_F(HealthBarPoolTest, FillShowsContentOnlyBelowOneAndInitSetsTheIcon) {
    HealthBarUI* bar = ui->GetHealthBar();
    struct Case {
        float fill;
        bool shown;
        float amount;
    };
    // The amount is clamped to 0..1, so 1.5 becomes 1 and -0.5 becomes 0. NaN compares false with
    // every number, so it is not below one and the content stays hidden, with the amount at 0.
    const Case cases[] = {{1.0f, false, 1.0f}, {1.5f, false, 1.0f}, {0.999f, true, 0.999f},
                          {0.0f, true, 0.0f},  {-0.5f, true, 0.0f}, {std::nanf(""), false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        bar->UpdateFill(c.fill);
        EXPECT_EQ(bar->content->activeSelf(), c.shown);
        EXPECT_FLOAT_EQ(bar->hpFill->fillAmount(), c.amount);
    }
    bar->Init(true);
    EXPECT_TRUE(bar->icon->gameObject()->activeSelf());
    EXPECT_FALSE(bar->content->activeSelf());
    ui->RecycleHealthBar(*bar);
    HealthBarUI* again = ui->GetHealthBar();
    ASSERT_EQ(again, bar);
    EXPECT_TRUE(again->icon->gameObject()->activeSelf()) << "keeps the previous holder's icon until Init";
    again->Init(false);
    EXPECT_FALSE(again->icon->gameObject()->activeSelf());
}

TEST_F(HealthBarPoolTest, ANewBarFromATemplateSavedInactiveIsHandedOutActive) {
    // The template names its component by string, so the game types are registered before a bar is
    // made from it.
    RegisterGameTypes();
    auto description = std::make_shared<engine::Template>();
    description->path = "templates/test/inactive_bar";
    description->file = "inactive_bar.json";
    description->root = engine::Json::parse(R"({"name": "Bar", "active": false,
        "components": [{"type": "HealthBarUI"}]})");
    ui->healthBarPrefab =
        engine::Prefab<HealthBarUI>(engine::Asset<engine::Template>(description, description->path));
    HealthBarUI* bar = ui->GetHealthBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->gameObject()->activeSelf()) << "in use, so not free for the next request";
    // If the first bar had stayed inactive, the pool would take it for free and give two units the
    // same bar.
    EXPECT_NE(ui->GetHealthBar(), bar);
}

} // namespace
