#pragma once
#include <functional>
#include <string>

#include "engine/app/RunOptions.h"

namespace engine {

// Extra sections of the state dump (e.g. the game's saved progress), each a JSON value.
void RegisterDumpSection(const std::string& name, std::function<std::string()> writer);
// The whole dump: objects with their reflected fields, the preference store and the extra sections.
std::string BuildDump();
bool WriteTextFile(const std::string& file, const std::string& text, std::string& error);

// The actions every script has: "dump", "quit", "touch" and "tap".
void RegisterBuiltInScriptActions();

// Runs the game loop headless: fixed frame time, seeded generator, optional script; never reads the
// wall clock. `boot` loads the first scene. Returns the process exit status (0 on a clean run).
int RunHeadless(const RunOptions& options, const std::function<bool()>& boot);

} // namespace engine
