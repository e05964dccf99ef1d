/*
 * Prepares the engine once per process and ends the process when a harness reports a wrong result.
 */
#include "support/FuzzSetup.h"

#include <cstdio>
#include <cstdlib>

#include "Scripts/GameTypes.h"
#include "engine/app/Boot.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Asset.h"

namespace fuzzsupport {

void PrepareOnce(bool withTypes) {
    static bool prepared = false;
    // The first call decides: a later call returns here whatever its withTypes.
    if (prepared) return;
    prepared = true;
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Assets::SetContentDir(LB_SOURCE_DIR "/content");
    if (withTypes) {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
    }
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz harness: %s\n", what);
    std::abort();
}

} // namespace fuzzsupport
