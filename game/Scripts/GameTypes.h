#pragma once

// Registers the game's component types for templates and dumps, and the loader of the data asset.
// Call once at start-up (safe to call again).
void RegisterGameTypes();
