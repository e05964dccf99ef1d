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

// The actions every script has: "dump", "screenshot", "quit", "touch", "tap" and the UI ones.
void RegisterBuiltInScriptActions();

// Ends the run once the current frame is over: logs `message` and makes `status` the exit status. For
// failures found after the action that caused them returned, e.g. a match action whose scene cannot
// come up (status 4). The first failure of a run wins.
void FailRun(int status, const std::string& message);
// The status of the run's failure so far, 0 when none.
int RunFailureStatus();

// Gives the length of the next frame in unscaled seconds; false ends the run.
using FrameClock = std::function<bool(float& unscaledSeconds)>;

// Runs the game loop: seeded generator, optional script, dump at the end. `boot` loads the first scene;
// `clock` paces the frames. Returns the process exit status (0 on a clean run).
int RunGame(const RunOptions& options, const std::function<bool()>& boot, const FrameClock& clock);

// Headless: a fixed frame time for the frame budget of the options; never reads the wall clock.
int RunHeadless(const RunOptions& options, const std::function<bool()>& boot);

} // namespace engine
