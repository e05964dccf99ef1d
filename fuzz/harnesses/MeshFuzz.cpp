// Meshes, in both formats the content uses: the first byte picks JSON or OBJ, the rest is the file.
#include "engine/render/Mesh.h"
#include "support/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PrepareOnce(false);
    if (size == 0) return 0;
    const std::string_view text = fuzzsupport::AsText(data + 1, size - 1);
    std::string error;
    const bool obj = (data[0] & 1) != 0;
    const std::string file = obj ? "meshes/input.obj" : "meshes/input.json";
    auto mesh = obj ? engine::Mesh::ParseObj(text, file, error) : engine::Mesh::ParseJson(text, file, error);
    if (!mesh && error.find(file) == std::string::npos) fuzzsupport::Fail("error without the file");
    return 0;
}
