#pragma once
#include <cstdint>

namespace engine {

// Base of data the GL backend mirrors on the GPU (meshes, textures). The backend keys its copies by
// `gpuSerial` and refreshes them when `gpuVersion` changes; destroying the data frees the copy.
class GpuResource {
public:
    uint64_t gpuSerial() const { return serial; }
    uint64_t gpuVersion() const { return version; }

    // Called with the serial of each destroyed resource (set by the GL backend while it lives).
    using ReleaseHook = void (*)(uint64_t serial);
    static void SetReleaseHook(ReleaseHook hook);

protected:
    GpuResource();
    GpuResource(const GpuResource&);
    GpuResource& operator=(const GpuResource&);
    ~GpuResource();
    void MarkChanged() { ++version; }

private:
    uint64_t serial;
    uint64_t version = 1;
};

} // namespace engine
