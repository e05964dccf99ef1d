#pragma once
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off switch. A write that changes the value (from a click or from code) notifies onValueChanged
// with the new value; a write that changes nothing notifies nobody. `graphic` (the checkmark) shows only
// while on. In a group, turning this one on first turns the group's other toggles off, each with its
// own notification, then notifies this one.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        ReflectSelectable(v);
        v("isOn", on);
        v("graphic", graphic);
        v("group", groupRef);
    }

    bool isOn() const { return on; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return groupRef.get(); }
    // Joins (or with null leaves) a group; if on, the group's other toggles are turned off.
    void SetGroup(ToggleGroup* newGroup);

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);

    bool on = false;
    Ref<ToggleGroup> groupRef;
};

// Keeps at most one of its toggles on. With allowSwitchOff false, the last toggle that is on cannot be
// turned off (by a click or by code): the write is refused and nobody is notified.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    template <class V>
    void Reflect(V& v) {
        v("allowSwitchOff", allowSwitchOff);
    }

    // Turns every other registered toggle off (each notified), before `toggle`'s own notification.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Toggles register while enabled and in the group.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    const std::vector<Ref<Toggle>>& toggles() const { return members; }

private:
    std::vector<Ref<Toggle>> members;
};

} // namespace engine
