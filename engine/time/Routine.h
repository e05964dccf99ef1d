#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Liveness.h"

namespace engine {

// Waits a routine can co_await.
struct NextFrame {};
struct WaitForSeconds {
    float seconds; // scaled time
};
struct WaitForSecondsRealtime {
    float seconds; // unscaled time
};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds };

using RoutineId = uint64_t;

// A resumable routine (C++20 coroutine) owned by a component. Write it as a function returning Routine
// and co_await one of the waits above.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0.0;     // clock value at which a seconds wait is over
        uint64_t suspendFrame = 0; // frame in which the routine last suspended

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitForSeconds wait);
        Awaiter await_transform(WaitForSecondsRealtime wait);
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle, {}); }

private:
    std::coroutine_handle<promise_type> handle;
};

// Resumes suspended routines once a frame, after tweens. Owned routines end with their owner.
class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    // Runs the first step at once; keeps the routine if it suspended. Returns 0 when it already finished.
    RoutineId Start(const void* owner, const LifeToken& ownerLife, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const void* owner);
    // Resumes every routine whose wait is over (never in the frame it suspended).
    void Tick();
    void Clear();
    size_t Count() const;
    bool IsRunning(RoutineId id) const;

private:
    struct Entry {
        std::coroutine_handle<Routine::promise_type> handle;
        const void* owner = nullptr;
        std::weak_ptr<Liveness> ownerLife;
        RoutineId id = 0;
        bool running = false;
        bool cancelled = false;
        bool finished = false;
    };
    void Resume(size_t index);
    void Compact();

    std::vector<Entry> entries;
    RoutineId nextId = 1;
    int tickDepth = 0;
};

} // namespace engine
