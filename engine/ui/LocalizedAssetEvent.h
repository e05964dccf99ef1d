#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Types.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// The asset a locale gives when a localized reference names none for it: the locale's own font, or its
// font material (both from locales.json).
inline std::string LocaleDefaultAssetPath(const LocaleInfo& locale, const Font*) {
    return locale.font;
}
inline std::string LocaleDefaultAssetPath(const LocaleInfo& locale, const Material*) {
    return locale.fontMaterial;
}

// A reference to an asset that differs per locale: `assets` by locale code; a locale missing there takes
// its default from locales.json. Authored as {"assets": {"vi": {"asset": "fonts/DejaVuSerif"}}}.
template <class T>
class LocalizedAsset {
public:
    IdTable<Asset<T>> assets;

    template <class V>
    void Reflect(V& v) {
        v("assets", assets);
    }

    // The asset of a locale; empty when neither the table nor the locale names one (or it fails to load).
    Asset<T> LoadAsset(const LocaleInfo& locale) const {
        if (const Asset<T>* own = assets.Find(locale.code)) return *own;
        const std::string path = LocaleDefaultAssetPath(locale, static_cast<const T*>(nullptr));
        return path.empty() ? Asset<T>() : Assets::Load<T>(path);
    }
};

// Puts an asset on a label: a font, or a font material.
inline void ApplyToLabel(Text& label, const Asset<Font>& font) {
    label.font = font;
}
inline void ApplyToLabel(Text& label, const Asset<Material>& material) {
    label.material = material;
}

// An event carrying one asset. The labels wired in the template (`labels`) take the asset; listeners
// added by code are called after them.
template <class T>
class AssetEvent : public UiEvent<const Asset<T>&> {
public:
    std::vector<Ref<Text>> labels;

    template <class V>
    void Reflect(V& v) {
        v("labels", labels);
    }

    void Raise(const Asset<T>& asset) {
        for (const Ref<Text>& label : labels)
            if (Text* text = label.get()) ApplyToLabel(*text, asset);
        this->Invoke(asset);
    }
};

// While enabled, looks up the selected locale's asset in `localizedAsset` (at once, and after every locale
// change) and raises `onUpdateAsset` with it. A locale without an asset raises nothing.
template <class T, class TReference, class TEvent>
class LocalizedAssetEvent : public Component {
public:
    TReference localizedAsset;
    TEvent onUpdateAsset;

    template <class V>
    void Reflect(V& v) {
        v("localizedAsset", localizedAsset);
        v("onUpdateAsset", onUpdateAsset);
    }

    void OnEnable() override {
        Ref<Component> self(this);
        subscription = Localization::SubscribeLocale([this, self](const std::string&) {
            if (self) Refresh();
        });
        Refresh();
    }
    void OnDisable() override { subscription.Reset(); }

    // Raises the event with the selected locale's asset: on enable and on every locale change, not every
    // frame (a label keeps the font it was given).
    void Refresh() {
        const LocaleInfo* locale = Localization::FindLocale(Localization::SelectedLocale());
        if (!locale) return;
        const Asset<T> asset = localizedAsset.LoadAsset(*locale);
        if (asset) onUpdateAsset.Raise(asset);
    }

private:
    LocalizationSubscription subscription;
};

} // namespace engine
