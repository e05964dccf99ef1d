#pragma once

namespace engine {

// Script actions that act like a finger: "touch" (began/moved/ended at x, y) and "tap".
void RegisterInputScriptActions();

} // namespace engine
