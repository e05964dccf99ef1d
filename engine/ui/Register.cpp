/*
 * Connects the UI widgets to the rest of the engine in two ways: it registers their component
 * types by name, and it writes their current state as JSON. The dump visits each component of the
 * world's objects and relies on small helpers for the keys that widgets share.
 */
#include "engine/ui/Register.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/text/JsonWriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes() {
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<Image>("Image");
    RegisterComponent<Text>("Text");
    RegisterComponent<Button>("Button");
    RegisterComponent<Toggle>("Toggle");
    RegisterComponent<ToggleGroup>("ToggleGroup");
    RegisterComponent<InputField>("InputField");
    RegisterComponent<Dropdown>("Dropdown");
    RegisterComponent<PointerDownHandler>("PointerDownHandler");
    RegisterComponent<LayoutGroup>("LayoutGroup");
    RegisterComponent<LocalizedText>("LocalizedText");
    // Stored under its own path, so a lookup by that path yields this same shared material.
    const Asset<Material> grey = Image::GreyscaleMaterial();
    Assets::Put<Material>(grey.path(), grey.shared());
}

namespace {
// Opens the JSON object and leaves it open: the caller adds its own keys, and the loop in
// DumpUiJson closes it.
void Common(JsonWriter& w, const Component& c, const char* type) {
    w.BeginObject();
    w.Key("path").Value(std::string_view(c.gameObject()->Path()));
    w.Key("type").Value(type);
    // False when the component is disabled, even if its object is active.
    w.Key("active").Value(c.gameObject()->activeInHierarchy() && c.enabled());
}
// Writes the raw flag, not IsInteractable(), so a disabled button can show "interactable" true
// beside "active" false.
void SelectableState(JsonWriter& w, const Selectable& s) {
    w.Key("interactable").Value(s.interactable);
}
} // namespace

std::string DumpUiJson() {
    JsonWriter w;
    w.BeginObject().Key("widgets").BeginArray();
    for (GameObject* object : World::Get().AllObjects()) {
        // Entries are per component, so an object with both an Image and a Button yields two
        // entries with the same path.
        for (const auto& component : object->components()) {
            const Component* c = component.get();
            // The first cast that succeeds decides the entry, so a type derived from another one
            // tested here must come before its base.
            if (auto* b = dynamic_cast<const Button*>(c)) {
                Common(w, *c, "Button");
                SelectableState(w, *b);
            } else if (auto* t = dynamic_cast<const Toggle*>(c)) {
                Common(w, *c, "Toggle");
                SelectableState(w, *t);
                w.Key("isOn").Value(t->isOn());
            } else if (auto* f = dynamic_cast<const InputField*>(c)) {
                Common(w, *c, "InputField");
                SelectableState(w, *f);
                w.Key("text").Value(std::string_view(f->text()));
            } else if (auto* d = dynamic_cast<const Dropdown*>(c)) {
                Common(w, *c, "Dropdown");
                SelectableState(w, *d);
                w.Key("value").Value(d->value());
                // A dropdown without a caption label still gets the key, with an empty string.
                w.Key("caption").Value(
                    std::string_view(d->captionText ? d->captionText->text : std::string()));
                w.Key("options").BeginArray();
                for (const auto& option : d->options) w.Value(std::string_view(option.text));
                w.EndArray();
            } else if (auto* i = dynamic_cast<const Image*>(c)) {
                Common(w, *c, "Image");
                // The key is left out for other image types, so readers must treat "fill" as
                // optional.
                if (i->imageType == ImageType::Filled) w.Key("fill").Value(i->fillAmount());
                w.Key("sprite").Value(std::string_view(i->sprite.path()));
                w.Key("greyscale").Value(i->greyscale());
            } else if (auto* x = dynamic_cast<const Text*>(c)) {
                Common(w, *c, "Text");
                w.Key("text").Value(std::string_view(x->text));
            } else {
                // No JSON object was opened for this component, so the EndObject below must be
                // skipped.
                continue;
            }
            w.EndObject();
        }
    }
    w.EndArray().EndObject();
    return w.Take();
}

} // namespace engine
