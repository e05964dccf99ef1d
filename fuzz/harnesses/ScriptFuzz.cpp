// Script files: any text either loads (every line a known action with its time) or fails with a
// message naming the file and line.
#include "Scripts/Debug/MatchScriptActions.h"
#include "engine/app/Runner.h"
#include "engine/app/Script.h"
#include "support/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PrepareOnce(true);
    static const bool registered = [] {
        engine::RegisterBuiltInScriptActions();
        RegisterMatchScriptActions();
        return true;
    }();
    (void)registered;
    engine::Script script;
    std::string error;
    if (!script.LoadText(std::string(fuzzsupport::AsText(data, size)), "input.jsonl", error) &&
        error.find("input.jsonl") == std::string::npos)
        fuzzsupport::Fail("error without the file");
    return 0;
}
