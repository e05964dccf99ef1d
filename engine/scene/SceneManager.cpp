/*
 * Keeps a first-in, first-out queue of scene requests and carries each one out by replacing the
 * world's scene objects with those built from a JSON file. LoadScene and LoadSceneAsync only queue
 * and register the frame hook; ProcessPending, run at the beginning of a frame, drains the queue
 * through LoadSceneNow. All state is file-level and shared, with no locking.
 */
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/FieldIO.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/Template.h"

namespace engine {
namespace {
struct PendingLoad {
    int index = -1;
    std::function<void()> onLoaded;
};
std::vector<PendingLoad> pending;
int activeIndex = -1;
int failedLoads = 0;
std::string lastError;

// Always returns false, so a caller can record the error and leave in one return statement.
bool Failed(std::string error) {
    Debug::LogError(error);
    ++failedLoads;
    lastError = std::move(error);
    return false;
}

void EnsureHook() {
    FrameHooks::Set(FramePhase::BeginFrame, "scene-load", [] { SceneManager::ProcessPending(); });
}
} // namespace

std::string SceneManager::SceneFile(int buildIndex) {
    namespace fs = std::filesystem;
    const fs::path dir = Assets::ContentPath("scenes");
    std::error_code ec;
    // The underscore ends the number: index 1 looks for "1_" and so does not match "10_boss.json".
    const std::string prefix = std::to_string(buildIndex) + "_";
    // With the error code overload, a directory that cannot be opened gives an empty range, and
    // the result is an empty string.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".json") return entry.path().string();
    }
    return {};
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    const std::string file = SceneFile(buildIndex);
    if (file.empty())
        return Failed("Scene with build index " + std::to_string(buildIndex) + " not found in " +
                      Assets::ContentPath("scenes"));
    std::string text, error;
    if (!Assets::ReadText(file, text, error)) return Failed(error);
    Json json;
    if (!ParseJson(text, file, json, error)) return Failed(error);
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
        return Failed(file + ": a scene is a JSON object with an \"objects\" array");
    World& world = World::Get();
    // Everything that can be checked beforehand has passed by now, so a missing or malformed file
    // leaves the current scene standing. A failure after this point does not bring the old objects
    // back.
    world.DestroySceneObjects();
    world.SetActiveScene(buildIndex);
    activeIndex = buildIndex;
    std::vector<GameObject*> roots;
    if (InstantiateSceneRoots(json["objects"], file, roots, error)) return true;
    ++failedLoads; // already logged by the loader
    lastError = error.empty() ? file + ": the scene could not be built" : error;
    return false;
}

void SceneManager::LoadScene(int buildIndex) {
    EnsureHook();
    pending.push_back({buildIndex, {}});
}

void SceneManager::LoadSceneAsync(int buildIndex, std::function<void()> onLoaded) {
    EnsureHook();
    pending.push_back({buildIndex, std::move(onLoaded)});
}

void SceneManager::ProcessPending() {
    while (!pending.empty()) {
        // The request leaves the queue before it runs, because onLoaded may queue another load and
        // so change the vector. The loop then handles that new request in the same call.
        PendingLoad load = std::move(pending.front());
        pending.erase(pending.begin());
        if (LoadSceneNow(load.index) && load.onLoaded) load.onLoaded();
    }
}

bool SceneManager::HasPending() {
    return !pending.empty();
}
int SceneManager::activeSceneIndex() {
    return activeIndex;
}

int SceneManager::failedLoadCount() {
    return failedLoads;
}
const std::string& SceneManager::lastLoadError() {
    return lastError;
}

// Clears the bookkeeping only; the world's objects and the frame hook stay.
void SceneManager::Reset() {
    pending.clear();
    activeIndex = -1;
    failedLoads = 0;
    lastError.clear();
}

} // namespace engine
