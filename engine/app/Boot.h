#pragma once
#include <string>

#include "engine/app/RunOptions.h"

namespace engine {

// Registers every engine component and asset type with the template loader.
void RegisterEngineTypes();

// Opens the preference store in the save folder (`--data-dir` or the default one), and keeps the chosen
// language in it (KeepLocaleInSaves).
bool OpenSaveStore(const RunOptions& options);

// The language the player picks is kept in the preference store under "Locale" (a locale code) and
// selected again at the next start; an unknown stored code is ignored.
void KeepLocaleInSaves();

} // namespace engine
