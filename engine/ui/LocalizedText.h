#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedString.h"
#include "engine/ui/Text.h"

namespace engine {

// Keeps a label filled with one string-table entry in the selected locale (refilled on every locale
// change and whenever the reference or a variable changes). `label` defaults to the Text on the same
// object. With `useLocaleFont` on, the label also takes the selected locale's font.
class LocalizedText : public Component {
public:
    std::string table;
    std::string entry;
    Ref<Text> label;
    bool useLocaleFont = false;

    template <class V>
    void Reflect(V& v) {
        v("table", table);
        v("entry", entry);
        v("label", label);
        v("useLocaleFont", useLocaleFont);
    }

    // The binding itself: SetReference, SetVariable, RefreshString...
    LocalizedString& binding() { return str; }
    void SetReference(const std::string& tableName, const std::string& key);

    void OnEnable() override;
    void OnDisable() override;

private:
    Text* Target();
    LocalizedString str;
    LocalizationSubscription fontSubscription;
};

} // namespace engine
