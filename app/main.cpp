#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Boot.h"
#include "engine/app/RunOptions.h"
#include "engine/app/Runner.h"
#include "engine/audio/Audio.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneManager.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::RunOptions options;
    std::string error;
    if (!engine::ParseRunOptions(args, options, error)) {
        std::fprintf(stderr, "lane-battle: %s\n%s\n", error.c_str(), engine::RunOptionsUsage().c_str());
        return 2;
    }
    engine::Debug::SetQuiet(options.quiet);
    engine::RegisterEngineTypes();
    if (!engine::OpenSaveStore(options))
        std::fprintf(stderr, "lane-battle: running without saved progress\n");
    // Until the window exists, both modes run the same fixed-step loop without drawing.
    engine::Audio::Init(true);
    auto boot = [] { return engine::SceneManager::LoadSceneNow(0); };
    const int status = engine::RunHeadless(options, boot);
    engine::Audio::Shutdown();
    return status;
}
