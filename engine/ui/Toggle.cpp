/*
 * Keeps toggles and their group consistent. Value changes go through Toggle::Set, which asks the
 * group's members whether switching off is allowed and has the group switch the others off, which
 * calls Set again on each.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::Set(bool value, bool notify) {
    if (on == value) return;
    ToggleGroup* g = group();
    // A disabled toggle bypasses the group's rules and changes freely.
    const bool grouped = g && isActiveAndEnabled();
    // The last toggle on in a group that must keep one on stays on.
    if (grouped && !value && !g->allowSwitchOff) {
        bool otherOn = false;
        for (const auto& member : g->toggles())
            if (Toggle* t = member.get(); t && t != this && t->on) otherOn = true;
        if (!otherOn) return;
    }
    // Must be set before the group is told. With A on and B being turned on, A's own Set(false)
    // looks for another toggle that is on, finds B, and goes through.
    on = value;
    if (grouped && on) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group()) old->UnregisterToggle(*this);
    groupRef.Reset(newGroup);
    // A disabled toggle only stores the group; OnEnable registers it later.
    if (!newGroup || !isActiveAndEnabled()) return;
    newGroup->RegisterToggle(*this);
    if (on) newGroup->NotifyToggleOn(*this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!on);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group()) {
        g->RegisterToggle(*this);
        // When two toggles start on, the one enabled later wins and switches the earlier one off.
        if (on) g->NotifyToggleOn(*this);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group()) g->UnregisterToggle(*this);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Copy: handlers may change the membership.
    const std::vector<Ref<Toggle>> current = members;
    for (const auto& member : current)
        if (Toggle* t = member.get(); t && t != &toggle && t->on) t->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(members.begin(), members.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& member : members)
        if (Toggle* t = member.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keep = allowSwitchOff;
    // Lifted for the loop, or Set would refuse to switch off the last toggle.
    allowSwitchOff = true;
    const std::vector<Ref<Toggle>> current = members;
    for (const auto& member : current)
        if (Toggle* t = member.get()) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // Clears out dead references, then the scan below keeps a toggle from being listed twice when
    // it registers again.
    std::erase_if(members, [](const Ref<Toggle>& t) { return !t; });
    for (const auto& member : members)
        if (member.get() == &toggle) return;
    members.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(members, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

} // namespace engine
