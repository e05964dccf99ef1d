// Animation clips: any text either fails with a message naming the file, or gives a clip that samples
// at any time without trouble.
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/reflect/JsonRead.h"
#include "support/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PrepareOnce(false);
    engine::Json json;
    std::string error;
    if (!engine::ParseJson(fuzzsupport::AsText(data, size), "anim/input.json", json, error)) return 0;
    auto clip = engine::ParseAnimationClip(json, "anim/input.json", "input", error);
    if (!clip) {
        if (error.find("anim/input.json") == std::string::npos) fuzzsupport::Fail("error without the file");
        return 0;
    }
    for (const auto& track : clip->tracks) {
        for (float t : {-1.0f, 0.0f, 0.25f, 1e30f, clip->length, clip->length * 0.5f}) {
            (void)engine::AnimationClip::Sample(track.position, t);
            (void)engine::AnimationClip::Sample(track.rotation, t);
            (void)engine::AnimationClip::Sample(track.scale, t);
        }
    }
    return 0;
}
