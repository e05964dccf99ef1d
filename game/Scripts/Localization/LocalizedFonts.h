#pragma once
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/ui/LocalizedAssetEvent.h"

// Per-locale fonts and font materials of labels. Placed and wired in templates, e.g.
//   { "type": "LocalizeGlyrFontEvent",
//     "localizedAsset": { "assets": { "vi": { "asset": "fonts/DejaVuSerif" } } },
//     "onUpdateAsset": { "labels": [ { "ref": "Canvas/Title", "component": "Text" } ] } }
// A locale missing from "assets" takes the font (or font material) that locales.json gives it.

// Names, per locale, the font to use.
class LocalizedGlyrFont : public engine::LocalizedAsset<engine::Font> {};

// Carries the selected locale's font to the labels wired to it.
class VeltraEventGlyrFont : public engine::AssetEvent<engine::Font> {};

// On every locale change, raises its event with the new locale's font.
class LocalizeGlyrFontEvent
    : public engine::LocalizedAssetEvent<engine::Font, LocalizedGlyrFont, VeltraEventGlyrFont> {};

// Carries the selected locale's font material.
class VeltraEventMaterial : public engine::AssetEvent<engine::Material> {};

// On every locale change, raises its event with the new locale's font material.
class LocalizeFontMaterialEvent
    : public engine::LocalizedAssetEvent<engine::Material, engine::LocalizedAsset<engine::Material>,
                                         VeltraEventMaterial> {};
