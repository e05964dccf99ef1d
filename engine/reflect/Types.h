#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// A string that may be null, kept apart from the empty string (written as JSON null).
using NullableString = std::optional<std::string>;

// An id-keyed table that keeps its authored order.
template <class T>
class IdTable {
public:
    using Entry = std::pair<std::string, T>;

    T* Find(const std::string& id) {
        auto it = index.find(id);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    const T* Find(const std::string& id) const {
        auto it = index.find(id);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    bool Contains(const std::string& id) const { return index.count(id) > 0; }
    // Adds or replaces, keeping the first position of an id.
    void Set(const std::string& id, T value) {
        if (auto* existing = Find(id)) {
            *existing = std::move(value);
            return;
        }
        index[id] = entries.size();
        entries.emplace_back(id, std::move(value));
    }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    void clear() {
        entries.clear();
        index.clear();
    }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    const std::vector<Entry>& Entries() const { return entries; }

private:
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> index;
};

} // namespace engine
