/*
 * Ties a string binding and a font subscription to the enabled state of the component, with both
 * callbacks writing to the label that Target resolves at that moment.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Asset.h"

namespace engine {

Text* LocalizedText::Target() {
    if (Text* t = label.get()) return t;
    return gameObject()->GetComponent<Text>();
}

void LocalizedText::SetReference(const std::string& tableName, const std::string& key) {
    table = tableName;
    entry = key;
    str.SetReference(table, entry);
}

void LocalizedText::OnEnable() {
    Ref<LocalizedText> self(this);
    // Installed before SetReference so that text it delivers has a receiver. The captured Ref is
    // tested first because the callback may outlive the component.
    str.onChanged = [self](const std::string& text) {
        if (!self) return;
        if (Text* t = self->Target()) t->text = text;
    };
    if (!entry.empty()) str.SetReference(table, entry);
    fontSubscription = Localization::SubscribeFont([self](const LocaleInfo& locale) {
        if (!self || !self->useLocaleFont || locale.font.empty()) return;
        if (Text* t = self->Target()) t->font = Assets::Load<Font>(locale.font);
    });
}

void LocalizedText::OnDisable() {
    str.onChanged = nullptr;
    fontSubscription.Reset();
}

} // namespace engine
