#pragma once
// Internal to engine/physics: the spatial index of the overlap queries.
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Collider;
}

namespace engine::physics_detail {

// Colliders binned by their bounds into square cells of the ground plane (x, z), in flat arrays rebuilt in
// one pass after each sync; each cell's entries are stored together, bounds included, so a query reads
// memory in order. Colliders added or reshaped since the last rebuild, and very large ones, sit in a short
// "loose" list that every query scans.
class QueryGrid {
public:
    struct Slot {
        int id = -1;    // the collider's number in the grid while it is in it
        int loose = -1; // index into the loose list, or -1
    };
    struct Item {
        Collider* collider;
        Slot* slot;
        glm::vec3 min, max;
        int id = -1; // slot->id, copied while the slot is at hand (the rebuild then reads no slot)
    };

    // Re-bins all colliders (each added before).
    void Rebuild(const std::vector<Item>& items);
    // A new collider: every query scans it until the next rebuild.
    void Add(const Item& item);
    // The collider's bounds changed: likewise.
    void MakeLoose(const Item& item);
    void Remove(Slot& slot);
    bool NeedsRebuild() const { return !loose.empty() || stale > 0; }

    // Calls visit(collider) once for every collider whose bounds touch [min, max].
    template <class Visit>
    void Query(const glm::vec3& min, const glm::vec3& max, Visit&& visit) const {
        for (const Item& item : loose)
            if (Touch(item.min, item.max, min, max)) visit(item.collider);
        if (entries.empty()) return;
        const int x0 = Cell(min.x), x1 = Cell(max.x), z0 = Cell(min.z), z1 = Cell(max.z);
        const long cells = (static_cast<long>(x1) - x0 + 1) * (static_cast<long>(z1) - z0 + 1);
        if (cells > static_cast<long>(bucketMask) + 1) {
            // Wider than the table: every entry once, at its first cell.
            for (const Entry& e : entries)
                if (e.cellX == e.firstX && e.cellZ == e.firstZ && binned[e.id] &&
                    Touch(e.min, e.max, min, max))
                    visit(e.collider);
            return;
        }
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) {
                const uint32_t b = Bucket(x, z);
                for (uint32_t i = bucketStart[b], end = bucketStart[b + 1]; i < end; ++i) {
                    const Entry& e = entries[i];
                    // A collider over several cells is reported only in the first cell the query shares with
                    // it; entries of other cells that share the bucket are skipped.
                    const int firstX = e.firstX > x0 ? e.firstX : x0, firstZ = e.firstZ > z0 ? e.firstZ : z0;
                    const bool here = (e.cellX == x) & (e.cellZ == z) & (x == firstX) & (z == firstZ);
                    if (here && Touch(e.min, e.max, min, max) && binned[e.id]) visit(e.collider);
                }
            }
        }
    }

private:
    struct Entry {
        glm::vec3 min, max;
        int cellX, cellZ;   // the cell this entry was placed for
        int firstX, firstZ; // the collider's lowest cell
        int id;             // binned[id] is cleared when the collider moves or leaves
        Collider* collider;
    };
    static bool Touch(const glm::vec3& amin, const glm::vec3& amax, const glm::vec3& bmin,
                      const glm::vec3& bmax) {
        // Without early outs: on scattered data the branches would mispredict half the time.
        return (amin.x <= bmax.x) & (amax.x >= bmin.x) & (amin.y <= bmax.y) & (amax.y >= bmin.y) &
               (amin.z <= bmax.z) & (amax.z >= bmin.z);
    }
    uint32_t Bucket(int x, int z) const {
        return ((static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u)) & bucketMask;
    }
    int Cell(float v) const {
        const float c = std::floor(v * inverseCell);
        // Far outside any sensible world: clamp so the cell arithmetic stays in range.
        if (!(c > -1e8f)) return -100000000;
        if (c > 1e8f) return 100000000;
        return static_cast<int>(c);
    }
    void AddLoose(const Item& item);

    std::vector<Entry> entries;        // grouped by bucket
    std::vector<uint32_t> bucketStart; // bucket b holds entries[bucketStart[b] .. bucketStart[b + 1])
    std::vector<uint32_t> cursor;      // rebuild scratch
    struct CellRange {
        int x0, x1, z0, z1;
        bool large;
    };
    std::vector<CellRange> ranges; // rebuild scratch, by item
    std::vector<Item> loose;
    std::vector<uint8_t> binned;  // by id: the entries of this collider are current
    std::vector<int> freeIds;     // reusable now
    std::vector<int> releasedIds; // reusable once the next rebuild has dropped their old entries
    uint32_t bucketMask = 0;
    int stale = 0; // binned colliders since moved or removed
    float inverseCell = 0.5f;
};

} // namespace engine::physics_detail
