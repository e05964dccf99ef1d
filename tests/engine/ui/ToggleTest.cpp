/*
 * Checks when a toggle changes and who is told, alone and as a member of a group. The fixture's
 * toggles write each notification into one shared log as "name:on" or "name:off", so a test can
 * compare the order across several toggles as well as the values. Tests clear the log between
 * steps so that a comparison covers the latest step. Changes come from code through SetIsOn or
 * SetGroup, and from taps that go through the frame loop.
 */
#include "engine/ui/Toggle.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class ToggleTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    Toggle* MakeToggle(const char* name, float x) {
        // The toggles are 50 units wide and the tests place them 100 apart, so a tap on one cannot
        // reach its neighbour.
        Toggle* toggle = MakeSelectable<Toggle>(name, canvas->gameObject(), {x, 100}, {50, 50});
        toggle->onValueChanged.AddListener(
            [this, n = std::string(name)](bool on) { log.push_back(n + (on ? ":on" : ":off")); });
        return toggle;
    }
    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

TEST_F(ToggleTest, OnlyAWriteThatChangesTheValueNotifies) {
    Toggle* t = MakeToggle("t", 100);
    struct Write {
        bool value;
        const char* expected; // nullptr: nobody is notified
    } writes[] = {{false, nullptr}, {true, "t:on"}, {true, nullptr}, {false, "t:off"}, {false, nullptr}};
    for (const Write& w : writes) {
        log.clear();
        t->SetIsOn(w.value);
        EXPECT_EQ(t->isOn(), w.value);
        if (w.expected)
            EXPECT_EQ(log, std::vector<std::string>{w.expected});
        else
            EXPECT_TRUE(log.empty()) << "write " << w.value;
    }
    log.clear();
    // This is a real change from off to on, so it would have logged "t:on" through SetIsOn.
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(log.empty());
}

TEST_F(ToggleTest, ClicksFlipItOnlyWhileInteractable) {
    Toggle* t = MakeToggle("t", 100);
    Tap(Centre(t));
    Tap(Centre(t));
    EXPECT_EQ(log, (std::vector<std::string>{"t:on", "t:off"}));
    t->interactable = false;
    Tap(Centre(t));
    EXPECT_FALSE(t->isOn());
    // Still the two entries from the earlier taps; the refused one added nothing.
    EXPECT_EQ(log.size(), 2u);
    // Code still writes a non-interactable toggle, with its notification.
    t->SetIsOn(true);
    EXPECT_EQ(log.back(), "t:on");
}

TEST_F(ToggleTest, AGroupTurnsThePreviousOneOffBeforeTheNewOneIsNotified) {
    auto* group = GameObject::Create("Group", canvas->transform())->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", 100);
    Toggle* b = MakeToggle("b", 200);
    Toggle* c = MakeToggle("c", 300);
    for (Toggle* t : {a, b, c}) t->SetGroup(group);
    a->SetIsOn(true);
    // Nothing was on before, so there is no "off" entry ahead of it.
    EXPECT_EQ(log, std::vector<std::string>{"a:on"});

    log.clear();
    Tap(Centre(b)); // by the player
    EXPECT_EQ(log, (std::vector<std::string>{"a:off", "b:on"}));
    log.clear();
    c->SetIsOn(true); // by code
    EXPECT_EQ(log, (std::vector<std::string>{"b:off", "c:on"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{c});

    // The last one on stays on: neither a click nor code turns it off, and nobody hears of it.
    log.clear();
    Tap(Centre(c));
    // The group does not allow switching off yet, so this write is refused even though it comes
    // from code.
    c->SetIsOn(false);
    EXPECT_TRUE(c->isOn());
    EXPECT_TRUE(log.empty());
    group->allowSwitchOff = true;
    // With switching off allowed, the same tap works and the group may be left with none on.
    Tap(Centre(c));
    EXPECT_EQ(log, std::vector<std::string>{"c:off"});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, AHandlerSeesTheGroupAlreadySwitched) {
    // Each card clears the selection when its toggle turns off, so the off must come first.
    auto* group = GameObject::Create("Group", canvas->transform())->AddComponent<ToggleGroup>();
    group->allowSwitchOff = true;
    Toggle* a = MakeToggle("a", 100);
    Toggle* b = MakeToggle("b", 200);
    a->SetGroup(group);
    b->SetGroup(group);
    const Toggle* selected = nullptr;
    a->onValueChanged.AddListener([&](bool on) { selected = on ? a : nullptr; });
    b->onValueChanged.AddListener([&](bool on) { selected = on ? b : nullptr; });
    a->SetIsOn(true);
    // This raises a's off, which clears the selection, and then b's on, which sets it. In the
    // reverse order the selection would end as nullptr although b is on.
    b->SetIsOn(true);
    EXPECT_EQ(selected, b);
    EXPECT_FALSE(a->isOn());
}

TEST_F(ToggleTest, JoiningAGroupByCodeTurnsTheOthersOff) {
    auto* group = GameObject::Create("Group", canvas->transform())->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", 100);
    Toggle* b = MakeToggle("b", 200);
    a->SetIsOn(true);
    a->SetGroup(group);
    log.clear();
    b->SetIsOnWithoutNotify(true); // as a language list built before its handlers are attached
    // Joining while on acts like being switched on: a goes off and is notified. b's own state does
    // not change here, so the log holds nothing for b.
    b->SetGroup(group);
    EXPECT_EQ(log, std::vector<std::string>{"a:off"});
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});

    // Leaving the group: b's state no longer affects a.
    b->SetGroup(nullptr);
    log.clear();
    a->SetIsOn(true);
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(log, std::vector<std::string>{"a:on"});
    EXPECT_EQ(b->group(), nullptr);
}

TEST_F(ToggleTest, InactiveMembersAreLeftAlone) {
    auto* group = GameObject::Create("Group", canvas->transform())->AddComponent<ToggleGroup>();
    group->allowSwitchOff = true;
    Toggle* a = MakeToggle("a", 100);
    Toggle* b = MakeToggle("b", 200);
    a->SetGroup(group);
    b->SetGroup(group);
    a->SetIsOn(true);
    // a keeps its on state while hidden, so the group for now holds two toggles that are on.
    a->gameObject()->SetActive(false);
    log.clear();
    b->SetIsOn(true);
    EXPECT_TRUE(a->isOn());
    EXPECT_EQ(log, std::vector<std::string>{"b:on"});
    // Coming back while on turns the others off.
    a->gameObject()->SetActive(true);
    // The log was not cleared, so "b:on" is from the earlier write. Coming back adds b's off
    // alone; a was on all along and is not notified.
    EXPECT_EQ(log, (std::vector<std::string>{"b:on", "b:off"}));
}

} // namespace
