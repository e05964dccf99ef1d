// Templates and scenes: any text either fails with a message naming the file, or builds an object tree
// (engine and game components, assets from the content folder) that lives through a frame and goes away.
#include <vector>

#include "engine/app/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/Template.h"
#include "support/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PrepareOnce(true);
    engine::Json json;
    std::string error;
    if (!engine::ParseJson(fuzzsupport::AsText(data, size), "input.json", json, error)) return 0;
    if (json.is_object() && json.contains("objects") && json["objects"].is_array()) {
        std::vector<engine::GameObject*> roots;
        engine::InstantiateSceneRoots(json["objects"], "scenes/input.json", roots, error);
    } else {
        engine::InstantiateJson(json, "templates/input.json", nullptr, &error);
    }
    engine::RunFrame(1.0f / 60.0f);
    engine::ResetRuntime();
    return 0;
}
