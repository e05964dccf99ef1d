#pragma once
#include <functional>
#include <vector>

namespace engine {

// A list of callbacks invoked in the order they were added. Listeners added while the event runs
// wait for the next invocation; RemoveAllListeners during a run stops the rest of that run.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() {
        listeners.clear();
        ++generation;
    }
    size_t listenerCount() const { return listeners.size(); }

    void Invoke(Args... args) {
        const size_t count = listeners.size();
        const unsigned runGeneration = generation;
        for (size_t i = 0; i < count && generation == runGeneration && i < listeners.size(); ++i) {
            Listener copy = listeners[i]; // a listener may add others (reallocating the list)
            copy(args...);
        }
    }

private:
    std::vector<Listener> listeners;
    unsigned generation = 0;
};

} // namespace engine
