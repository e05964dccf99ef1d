/*
 * Fills the type registries and opens the preference store, then links the language choice to that
 * store through two callbacks.
 */
#include "engine/app/Boot.h"

#include "engine/anim/Register.h"
#include "engine/audio/Register.h"
#include "engine/i18n/Localization.h"
#include "engine/nav/Register.h"
#include "engine/physics/Register.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Template.h"
#include "engine/render/Register.h"
#include "engine/ui/Register.h"

namespace engine {

void RegisterEngineTypes() {
    // A Template loader registered earlier is kept, so a second call does not replace it.
    if (!Assets::HasLoader<Template>()) Assets::RegisterLoader<Template>(&LoadTemplate);
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterNavTypes();
    RegisterPhysicsTypes();
}

bool OpenSaveStore(const RunOptions& options) {
    std::string dir = options.dataDir.empty() ? PlayerPrefs::DefaultDirectory() : options.dataDir;
    // "saves" becomes "saves/" and gives "saves/prefs.sqlite"; an empty folder name stays empty,
    // so the path is relative.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const bool opened = PlayerPrefs::Open(dir + "prefs.sqlite");
    // Hooked up even when the open failed; the return value alone reports that.
    KeepLocaleInSaves();
    return opened;
}

void KeepLocaleInSaves() {
    Localization::SetSelectionStore([] { return PlayerPrefs::GetString("Locale", ""); },
                                    [](const std::string& code) { PlayerPrefs::SetString("Locale", code); });
}

} // namespace engine
