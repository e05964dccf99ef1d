/*
 * Buckets item bounds by their cells on the XZ plane, ignoring height, in one flat array sorted by
 * bucket. Rebuild refills that array; between rebuilds, added or moved items go to the loose list
 * instead. An outdated array entry stays in place and is disowned through its id's flag in binned,
 * while stale counts the items disowned this way.
 */
#include "engine/physics/QueryGrid.h"

#include <algorithm>

namespace engine::physics_detail {
namespace {
// Colliders spanning more cells than this per side stay in the loose list.
constexpr int kMaxCellsPerSide = 8;
} // namespace

void QueryGrid::Rebuild(const std::vector<Item>& items) {
    for (const Item& item : loose) item.slot->loose = -1;
    loose.clear();
    stale = 0;
    // Entries of the previous build still carry these ids, so they become reusable only now that
    // the array is about to be refilled.
    freeIds.insert(freeIds.end(), releasedIds.begin(), releasedIds.end());
    releasedIds.clear();
    // Cells about twice the typical collider width: most colliders fall in one to four cells.
    double widths = 0.0;
    for (const Item& item : items) widths += std::max(item.max.x - item.min.x, item.max.z - item.min.z);
    const float typical =
        items.empty() ? 1.0f : static_cast<float>(widths / static_cast<double>(items.size()));
    // An average width of 1.5 gives cells of 3; the clamp keeps cells between 0.5 and 16.
    inverseCell = 1.0f / std::clamp(2.0f * typical, 0.5f, 16.0f);

    // Each item's cell range, worked out once.
    ranges.resize(items.size());
    size_t total = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        CellRange& r = ranges[i];
        r.x0 = Cell(item.min.x);
        r.x1 = Cell(item.max.x);
        r.z0 = Cell(item.min.z);
        r.z1 = Cell(item.max.z);
        // Ranges include both ends: a difference of 7 is eight cells and still fits, 8 is nine and
        // goes loose.
        r.large = r.x1 - r.x0 >= kMaxCellsPerSide || r.z1 - r.z0 >= kMaxCellsPerSide;
        if (r.large) continue;
        total += (static_cast<size_t>(r.x1 - r.x0) + 1) * (static_cast<size_t>(r.z1 - r.z0) + 1);
    }
    // About twice as many buckets as entries, so few cells share one.
    uint32_t buckets = 256;
    while (buckets < 2 * std::min<size_t>(total, 1u << 22)) buckets *= 2;
    bucketMask = buckets - 1;

    // A counting sort of the entries by bucket.
    bucketStart.assign(buckets + 1, 0u);
    // Counts are stored one place up, so the running sum leaves each bucket's start at b and its
    // end at b + 1: counts 2, 0, 3 become 0, 2, 2, 5.
    for (const CellRange& r : ranges) {
        if (r.large) continue;
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z) ++bucketStart[Bucket(x, z) + 1];
    }
    for (uint32_t b = 0; b < buckets; ++b) bucketStart[b + 1] += bucketStart[b];
    entries.resize(bucketStart[buckets]);
    // The fill advances this copy, leaving bucketStart intact.
    cursor.assign(bucketStart.begin(), bucketStart.end() - 1);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const CellRange& r = ranges[i];
        const int id = item.id;
        if (r.large) {
            binned[static_cast<size_t>(id)] = 0;
            AddLoose(item);
            continue;
        }
        binned[static_cast<size_t>(id)] = 1;
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z)
                entries[cursor[Bucket(x, z)]++] = {item.min, item.max, x, z, r.x0, r.z0, id, item.collider};
    }
}

void QueryGrid::AddLoose(const Item& item) {
    item.slot->loose = static_cast<int>(loose.size());
    loose.push_back(item);
}

void QueryGrid::Add(const Item& item) {
    Slot& slot = *item.slot;
    if (freeIds.empty()) {
        slot.id = static_cast<int>(binned.size());
        binned.push_back(0);
    } else {
        slot.id = freeIds.back();
        freeIds.pop_back();
        binned[static_cast<size_t>(slot.id)] = 0;
    }
    Item added = item;
    added.id = slot.id;
    AddLoose(added);
}

// Needs an item whose id already matches its slot, since it is stored unchanged.
void QueryGrid::MakeLoose(const Item& item) {
    Slot& slot = *item.slot;
    if (binned[static_cast<size_t>(slot.id)]) {
        binned[static_cast<size_t>(slot.id)] = 0;
        ++stale;
    }
    if (slot.loose >= 0) {
        Item& existing = loose[static_cast<size_t>(slot.loose)];
        existing.min = item.min;
        existing.max = item.max;
        return;
    }
    AddLoose(item);
}

void QueryGrid::Remove(Slot& slot) {
    if (slot.id < 0) return;
    if (binned[static_cast<size_t>(slot.id)]) {
        binned[static_cast<size_t>(slot.id)] = 0;
        ++stale;
    }
    releasedIds.push_back(slot.id);
    slot.id = -1;
    if (slot.loose >= 0) {
        const size_t index = static_cast<size_t>(slot.loose);
        // The last item fills the gap. If the removed item is itself last, its slot is rewritten
        // here, so the reset to -1 must come afterwards.
        loose[index] = loose.back();
        loose[index].slot->loose = static_cast<int>(index);
        loose.pop_back();
        slot.loose = -1;
    }
}

} // namespace engine::physics_detail
