#pragma once
#include <string>

#include "engine/app/RunOptions.h"

namespace engine {

// Registers every engine component and asset type with the template loader.
void RegisterEngineTypes();

// Opens the preference store in the save folder (`--data-dir` or the default one).
bool OpenSaveStore(const RunOptions& options);

} // namespace engine
