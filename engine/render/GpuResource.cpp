/*
 * Gives every constructed object, copies included, a fresh serial, so a copy is never mistaken for
 * its source; assignment keeps the target's serial and raises its version instead.
 */
#include "engine/render/GpuResource.h"

namespace engine {
namespace {
uint64_t nextSerial = 1;
GpuResource::ReleaseHook releaseHook = nullptr;
} // namespace

void GpuResource::SetReleaseHook(ReleaseHook hook) {
    releaseHook = hook;
}

GpuResource::GpuResource() : serial(nextSerial++) {}
GpuResource::GpuResource(const GpuResource&) : serial(nextSerial++) {}
GpuResource& GpuResource::operator=(const GpuResource&) {
    MarkChanged();
    return *this;
}
GpuResource::~GpuResource() {
    if (releaseHook) releaseHook(serial);
}

} // namespace engine
