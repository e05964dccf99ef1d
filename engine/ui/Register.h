#pragma once
#include <string>

namespace engine {

// Registers the UI components (Canvas, RectTransform, Image, Text, Button, Toggle, ToggleGroup,
// InputField, Dropdown, PointerDownHandler, LayoutGroup, LocalizedText) for templates and puts the
// "builtin/UI/Greyscale" material in the asset store. Idempotent.
void RegisterUiTypes();

// Every widget's state as JSON: {"widgets":[{"path":..., "type":"Button", "active":true,
// "interactable":true}, ...]}, with "isOn" for toggles, "text" for labels and input fields, "value",
// "caption" and "options" for dropdowns, "fill" for filled images and "sprite"/"greyscale" for images.
std::string DumpUiJson();

} // namespace engine
