/*
 * Runs coroutines in steps. A co_await inside a routine records in its promise what it waits for
 * and the frame it stopped in; Tick compares that record with the Time clocks and passes ready
 * entries to Resume, which runs one step and frees a coroutine that has ended. Entries are
 * addressed by index during a step, so Compact erases the finished ones only when no step or Tick
 * is under way.
 */
#include "engine/time/Routine.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    suspendFrame = Time::frameCount();
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    suspendFrame = Time::frameCount();
    // Written as a negated test so that NaN, like zero and negative times, becomes a one-frame
    // wait.
    if (!(w.seconds > 0.0f)) {
        wait = WaitKind::NextFrame;
    } else {
        wait = WaitKind::ScaledSeconds;
        // At time() 2.0 a wait of 0.5 gives 2.5; the first Tick of a later frame with time() at or
        // past 2.5 resumes the routine.
        resumeAt = Time::time() + static_cast<double>(w.seconds);
    }
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    suspendFrame = Time::frameCount();
    if (!(w.seconds > 0.0f)) {
        wait = WaitKind::NextFrame;
    } else {
        wait = WaitKind::RealSeconds;
        resumeAt = Time::unscaledTime() + static_cast<double>(w.seconds);
    }
    return {};
}

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineId RoutineScheduler::Start(const void* owner, const LifeToken& ownerLife, Routine routine) {
    // Release hands the coroutine frame to the entry; otherwise the destructor of routine would
    // destroy it.
    auto handle = routine.Release();
    if (!handle) return 0;
    Entry entry;
    entry.handle = handle;
    entry.owner = owner;
    entry.ownerLife = ownerLife;
    entry.id = nextId++;
    const RoutineId id = entry.id;
    entries.push_back(entry);
    Resume(entries.size() - 1);
    // Start may be called from inside another routine's step; compacting then would shift the
    // indices that the outer Tick and Resume still use.
    if (tickDepth == 0) Compact();
    return IsRunning(id) ? id : 0;
}

void RoutineScheduler::Resume(size_t index) {
    entries[index].running = true;
    auto handle = entries[index].handle;
    ++tickDepth;
    handle.resume();
    --tickDepth;
    // The vector may have grown during the step: look the entry up again.
    Entry& entry = entries[index];
    entry.running = false;
    // final_suspend suspends, so an ended coroutine keeps its frame until it is destroyed here. A
    // routine stopped during its own step also ends here, once control is back.
    if (handle.done() || entry.cancelled) {
        handle.destroy();
        entry.handle = {};
        entry.finished = true;
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& entry : entries) {
        if (entry.id != id || entry.finished) continue;
        entry.cancelled = true;
        // A coroutine must not be destroyed while it executes, so one that stops itself is only
        // marked and Resume frees it.
        if (!entry.running) {
            entry.handle.destroy();
            entry.handle = {};
            entry.finished = true;
        }
    }
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& entry : entries) {
        if (entry.owner != owner || entry.finished) continue;
        entry.cancelled = true;
        if (!entry.running) {
            entry.handle.destroy();
            entry.handle = {};
            entry.finished = true;
        }
    }
}

void RoutineScheduler::Tick() {
    const uint64_t frame = Time::frameCount();
    const size_t count = entries.size();
    ++tickDepth;
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = entries[i];
        if (entry.finished || entry.running) continue;
        if (entry.ownerLife.expired() || !entry.ownerLife.lock()->alive) {
            entry.handle.destroy();
            entry.handle = {};
            entry.finished = true;
            continue;
        }
        auto& promise = entry.handle.promise();
        // A routine that suspended in frame 10 is passed over for the rest of frame 10, however
        // short its wait, and considered again from frame 11.
        if (promise.suspendFrame >= frame) continue;
        bool ready = false;
        switch (promise.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            ready = true;
            break;
        case WaitKind::ScaledSeconds:
            ready = Time::time() >= promise.resumeAt;
            break;
        case WaitKind::RealSeconds:
            ready = Time::unscaledTime() >= promise.resumeAt;
            break;
        }
        if (ready) Resume(i);
    }
    --tickDepth;
    if (tickDepth == 0) Compact();
}

void RoutineScheduler::Compact() {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.finished; }),
                  entries.end());
}

void RoutineScheduler::Clear() {
    for (auto& entry : entries)
        if (entry.handle && !entry.running) entry.handle.destroy();
    entries.clear();
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& entry : entries)
        if (!entry.finished) ++n;
    return n;
}

// A routine stopped during its own step still counts as running until that step ends.
bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const auto& entry : entries)
        if (entry.id == id) return !entry.finished;
    return false;
}

} // namespace engine
