#pragma once
#include <functional>
#include <string>

namespace engine {

// Scenes by build index, from content/scenes/<index>_<name>.json. Loading replaces every object that is
// not kept across loads. Loads happen at the start of the next frame, so no running component is freed
// under its own feet; the async form calls back once the new scene is awake.
class SceneManager {
public:
    static void LoadScene(int buildIndex);
    static void LoadSceneAsync(int buildIndex, std::function<void()> onLoaded = {});
    // Loads now (boot, tests). Returns false and logs when the scene is missing or bad.
    static bool LoadSceneNow(int buildIndex);
    static int activeSceneIndex();
    static std::string SceneFile(int buildIndex);
    // Runs a requested load, if any (called by the frame loop).
    static void ProcessPending();
    static bool HasPending();
    // Loads that failed since the last Reset, and the message of the latest ("" when none), so code
    // waiting for a scene can tell that it will not come.
    static int failedLoadCount();
    static const std::string& lastLoadError();
    static void Reset();
};

// Quitting the application: the app's loop ends after the current frame.
class Application {
public:
    static void Quit() { quitRequested = true; }
    static bool IsQuitRequested() { return quitRequested; }
    static void ResetQuit() { quitRequested = false; }

private:
    static inline bool quitRequested = false;
};

} // namespace engine
