#include "Scripts/Unit/UnitPerception.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Scripts/Ability/Ability.h"
#include "Scripts/Unit/EntityController.h"
#include "engine/time/Time.h"

namespace {

bool Finite(const glm::vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

// The grid; a friend of the unit, whose list index it notes.
struct UnitPerceptionGrid {
    const void* list = nullptr;
    size_t listSize = 0;
    uint64_t frame = std::numeric_limits<uint64_t>::max();
    uint64_t ancestorMoves = 0; // Transform::AncestorMoves() when built
    size_t movesSeen = 0;       // entries of Transform::MovedWatched() taken in
    bool valid = false;

    // Per list index: the transform watched for it, its slot in the cells (-1: none) and whether it is loose.
    std::vector<const engine::Transform*> watched;
    std::vector<EntityController*> listUnit; // the list's units when built
    // The first unit of the list when built: gone, the grid belongs to a world since cleared (the frame
    // count starts again and a new list may sit where the old one was), and is built anew.
    engine::Ref<EntityController> anchor;
    bool hadUnits = false;
    std::vector<int> slotOf;
    std::vector<uint8_t> isLoose;
    // The cells' copies, grouped by cell, in list order within each cell (one array per field, so the
    // distance test streams through them).
    std::vector<int> cellStart; // per cell, first slot; one extra at the end
    std::vector<float> px, py, pz, radius;
    std::vector<int> index;
    std::vector<EntityController*> unit;
    // Loose units, tested on their live state by every detection: moved or destroyed since the build, or
    // with an infinite agent radius. List indices, in the order they came loose.
    std::vector<int> loose;
    // The hits of one detection by list index: a bit per index, the distance and unit beside it. Reading the
    // bits in order gives the hits in list order without sorting.
    std::vector<uint64_t> hitBits;
    std::vector<float> hitD2;
    std::vector<EntityController*> hitUnit;
    // Build scratch.
    std::vector<int> cellOfIndex, fill;

    float minX = 0.0f, minZ = 0.0f, cellSize = 6.0f, maxRadius = 0.0f;
    int nx = 1, nz = 1;

    void Build(const std::vector<engine::Ref<EntityController>>& units) {
        engine::Transform::StartWatchRound();
        ancestorMoves = engine::Transform::AncestorMoves();
        movesSeen = 0;
        const size_t n = units.size();
        watched.assign(n, nullptr);
        listUnit.assign(n, nullptr);
        anchor.Reset();
        hadUnits = false;
        slotOf.assign(n, -1);
        isLoose.assign(n, 0);
        loose.clear();
        cellOfIndex.assign(n, -1);
        px.resize(n);
        py.resize(n);
        pz.resize(n);
        radius.resize(n);
        index.resize(n);
        unit.resize(n);
        maxRadius = 0.0f;
        float maxX = -std::numeric_limits<float>::infinity(), maxZ = maxX;
        minX = std::numeric_limits<float>::infinity();
        minZ = minX;
        // First the copies in list order (px.. at the list index), then they are placed by cell.
        size_t placed = 0;
        for (size_t i = 0; i < n; ++i) {
            EntityController* u = units[i].get();
            if (!u) continue;
            engine::Transform& t = *u->transform();
            t.Watch(static_cast<int32_t>(i));
            watched[i] = &t;
            listUnit[i] = u;
            if (!hadUnits) {
                anchor.Reset(u);
                hadUnits = true;
            }
            u->perceptionIndex = static_cast<int>(i);
            const glm::vec3 p = t.position();
            // A non-finite position never passes the distance test, either way round.
            if (!Finite(p)) continue;
            const float r = u->AgentRadius();
            if (std::isinf(r)) {
                MakeLoose(static_cast<int>(i));
                continue;
            }
            px[i] = p.x;
            py[i] = p.y;
            pz[i] = p.z;
            radius[i] = r;
            cellOfIndex[i] = 0;
            ++placed;
            if (!std::isnan(r)) maxRadius = std::max(maxRadius, std::fabs(r));
            minX = std::min(minX, p.x);
            minZ = std::min(minZ, p.z);
            maxX = std::max(maxX, p.x);
            maxZ = std::max(maxZ, p.z);
        }
        if (placed == 0) minX = minZ = maxX = maxZ = 0.0f;
        cellSize = 6.0f;
        const double spanX = static_cast<double>(maxX) - minX;
        const double spanZ = static_cast<double>(maxZ) - minZ;
        const double maxCells = 4.0 * static_cast<double>(placed) + 64.0;
        while ((spanX / cellSize + 1.0) * (spanZ / cellSize + 1.0) > maxCells) cellSize *= 2.0f;
        nx = static_cast<int>(spanX / cellSize) + 1;
        nz = static_cast<int>(spanZ / cellSize) + 1;

        const size_t cells = static_cast<size_t>(nx) * static_cast<size_t>(nz);
        cellStart.assign(cells + 1, 0);
        for (size_t i = 0; i < n; ++i) {
            if (cellOfIndex[i] < 0) continue;
            // The same cell function as the queries, so a unit always lies in a cell its neighbours test.
            cellOfIndex[i] = CellIndex(pz[i], minZ, nz) * nx + CellIndex(px[i], minX, nx);
            ++cellStart[static_cast<size_t>(cellOfIndex[i]) + 1];
        }
        for (size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
        // Counting sort by cell, stable: list order within each cell. The copies move from the list-index
        // slots to the cell slots through the scratch below.
        fill.assign(cellStart.begin(), cellStart.end() - 1);
        scratchX.resize(n);
        scratchY.resize(n);
        scratchZ.resize(n);
        scratchR.resize(n);
        for (size_t i = 0; i < n; ++i) {
            if (cellOfIndex[i] < 0) continue;
            const auto slot = static_cast<size_t>(fill[static_cast<size_t>(cellOfIndex[i])]++);
            scratchX[slot] = px[i];
            scratchY[slot] = py[i];
            scratchZ[slot] = pz[i];
            scratchR[slot] = radius[i];
            index[slot] = static_cast<int>(i);
            unit[slot] = units[i].get();
            slotOf[i] = static_cast<int>(slot);
        }
        px.swap(scratchX);
        py.swap(scratchY);
        pz.swap(scratchZ);
        radius.swap(scratchR);
        hitBits.assign((n + 63) / 64, 0u);
        hitD2.resize(n);
        hitUnit.resize(n);
    }

    void MakeLoose(int i) {
        if (isLoose[static_cast<size_t>(i)]) return;
        isLoose[static_cast<size_t>(i)] = 1;
        loose.push_back(i);
    }

    // Takes in the moves noted since the last look: each moved unit leaves its cell (its copy can no longer
    // pass) and is tested live from now on.
    void CatchUp() {
        const auto moved = engine::Transform::MovedWatched();
        for (; movesSeen < moved.size(); ++movesSeen) {
            const engine::Transform::WatchedMove& m = moved[movesSeen];
            const auto i = static_cast<size_t>(m.tag);
            if (m.tag < 0 || i >= watched.size() || watched[i] != m.transform) continue;
            if (const int slot = slotOf[i]; slot >= 0) {
                px[static_cast<size_t>(slot)] = std::numeric_limits<float>::quiet_NaN();
                slotOf[i] = -1;
            }
            MakeLoose(m.tag);
        }
    }

    std::vector<float> scratchX, scratchY, scratchZ, scratchR;

    int CellIndex(float value, float origin, int count) const {
        const float c = std::floor((value - origin) / cellSize);
        if (!(c > 0.0f)) return 0; // also NaN
        if (c >= static_cast<float>(count - 1)) return count - 1;
        return static_cast<int>(c);
    }
};

namespace {

UnitPerceptionGrid& TheGrid() {
    static UnitPerceptionGrid grid;
    return grid;
}

} // namespace

void UnitPerception::PrefetchAhead(const EntityController& self) {
    const UnitPerceptionGrid& g = TheGrid();
    const auto i = static_cast<size_t>(self.perceptionIndex);
    if (self.perceptionIndex < 0 || i >= g.listUnit.size() || g.listUnit[i] != &self) return;
    const size_t n = g.listUnit.size();
    // Three steps deep, each following the pointers the step before brought in: the unit's own lines, then
    // the blocks they point to, then the abilities.
    if (i + 3 < n) {
        if (const EntityController* u = g.listUnit[i + 3]) {
            __builtin_prefetch(u);
            __builtin_prefetch(&u->isDead);
            __builtin_prefetch(&u->currentInfo.detectRange);
            __builtin_prefetch(&u->abilities);
            __builtin_prefetch(&u->gameManager);
            __builtin_prefetch(&u->unitsInRange);
            __builtin_prefetch(&u->sortScratch);
            __builtin_prefetch(&u->agent);
        }
    }
    if (i + 2 < n) {
        if (const EntityController* u = g.listUnit[i + 2]) {
            __builtin_prefetch(u->abilities.data());
            __builtin_prefetch(u->unitsInRange.data(), 1);
            __builtin_prefetch(u->rangeDistances.data(), 1);
            __builtin_prefetch(&u->gameObject()->transform());
            __builtin_prefetch(u->agent.get());
        }
    }
    if (i + 1 < n) {
        if (const EntityController* u = g.listUnit[i + 1]) {
            for (const auto& ability : u->abilities) {
                if (const Ability* a = ability.get()) {
                    __builtin_prefetch(&a->currentInfo.range);
                    __builtin_prefetch(&a->timer);
                    __builtin_prefetch(&a->currentTargets);
                }
            }
        }
    }
}

void UnitPerception::DetectAll(EntityController& self,
                               const std::vector<engine::Ref<EntityController>>& units) {
    self.unitsInRange.clear();
    self.rangeDistances.clear();
    const glm::vec3 p = self.transform()->position();
    const float rS = self.AgentRadius();
    const float range = self.currentInfo.detectRange;
    for (const engine::Ref<EntityController>& ref : units) {
        EntityController* u = ref.get();
        if (!u) continue;
        const float rU = u->AgentRadius();
        if (u->isDead) continue;
        const float d2 = engine::SqrDistance(u->transform()->position(), p);
        if (InRange(d2, rU, rS, range)) {
            self.unitsInRange.push_back(u);
            self.rangeDistances.push_back(d2);
        }
    }
}

void UnitPerception::Detect(EntityController& self, const std::vector<engine::Ref<EntityController>>& units) {
    UnitPerceptionGrid& g = TheGrid();
    const uint64_t frame = engine::Time::frameCount();
    if (!g.valid || g.frame != frame || g.list != &units || g.listSize != units.size() ||
        g.ancestorMoves != engine::Transform::AncestorMoves() || (g.hadUnits && !g.anchor)) {
        g.Build(units);
        g.valid = true;
        g.frame = frame;
        g.list = &units;
        g.listSize = units.size();
    } else {
        g.CatchUp();
    }

    // A unit that has not moved since the build reads its own copy: the same values, already at hand.
    glm::vec3 p;
    float rS;
    const auto selfIndex = static_cast<size_t>(self.perceptionIndex);
    if (self.perceptionIndex >= 0 && selfIndex < g.listUnit.size() && g.listUnit[selfIndex] == &self &&
        g.slotOf[selfIndex] >= 0) {
        const auto slot = static_cast<size_t>(g.slotOf[selfIndex]);
        p = {g.px[slot], g.py[slot], g.pz[slot]};
        rS = g.radius[slot];
    } else {
        p = self.transform()->position();
        rS = self.AgentRadius();
    }
    const float range = self.currentInfo.detectRange;
    size_t count = 0;
    size_t firstWord = g.hitBits.size(), lastWord = 0;
    uint64_t* hitBits = g.hitBits.data();
    float* hitD2 = g.hitD2.data();
    EntityController** hitUnit = g.hitUnit.data();
    const auto note = [&](size_t index, float d2, bool hit, EntityController* u) {
        const size_t word = index >> 6;
        hitBits[word] |= uint64_t{hit} << (index & 63u);
        hitD2[index] = d2;
        hitUnit[index] = u;
        firstWord = std::min(firstWord, word);
        lastWord = std::max(lastWord, word);
        count += hit;
    };
    if (Finite(p) && !std::isnan(range) && g.cellStart.back() > 0) {
        // Reach along x and z, padded: the exact test below decides, the grid only has to miss nothing.
        const double rr = static_cast<double>(std::fabs(rS)) + g.maxRadius;
        const double reach = std::sqrt(static_cast<double>(range) * range + rr * rr) * 1.001 + 1e-3;
        const float fr = reach > 1e30 ? std::numeric_limits<float>::infinity() : static_cast<float>(reach);
        const int x0 = g.CellIndex(p.x - fr, g.minX, g.nx), x1 = g.CellIndex(p.x + fr, g.minX, g.nx);
        const int z0 = g.CellIndex(p.z - fr, g.minZ, g.nz), z1 = g.CellIndex(p.z + fr, g.minZ, g.nz);
        const float* px = g.px.data();
        const float* py = g.py.data();
        const float* pz = g.pz.data();
        const float* radius = g.radius.data();
        const int* index = g.index.data();
        EntityController* const* unit = g.unit.data();
        for (int cz = z0; cz <= z1; ++cz) {
            // The row's x reach: the reach circle is narrower at the rows away from the unit's own.
            int rx0 = x0, rx1 = x1;
            if (std::isfinite(fr)) {
                const float rowLow = g.minZ + static_cast<float>(cz) * g.cellSize;
                const float rowHigh = rowLow + g.cellSize;
                const float dz = p.z < rowLow ? rowLow - p.z : (p.z > rowHigh ? p.z - rowHigh : 0.0f);
                // Padded like the reach itself; a row beyond the reach is skipped.
                const float left = fr * fr - dz * dz;
                if (cz != z0 && cz != z1 && left <= 0.0f) continue;
                const float half = left > 0.0f ? std::sqrt(left) * 1.001f + 1e-3f : fr;
                rx0 = std::max(x0, g.CellIndex(p.x - half, g.minX, g.nx));
                rx1 = std::min(x1, g.CellIndex(p.x + half, g.minX, g.nx));
            }
            // The cells of a row are side by side in the slots: one run from the first to the last.
            const auto begin = static_cast<size_t>(g.cellStart[static_cast<size_t>(cz * g.nx + rx0)]);
            const auto end = static_cast<size_t>(g.cellStart[static_cast<size_t>(cz * g.nx + rx1) + 1]);
            for (size_t s = begin; s < end; ++s) {
                // The distance test on the grid's copy, without a branch (passes and misses alternate
                // unpredictably in a crowd): the slot of every tested unit is written, only the bit says it
                // is a hit. The dead flag is read from the hits below, in one run of reads.
                const float dx = px[s] - p.x, dy = py[s] - p.y, dz = pz[s] - p.z;
                const float d2 = dx * dx + dy * dy + dz * dz;
                // No prefetch of the units tested: at a hundred candidates a detection and a few thousand
                // units, asking for each one's lines crowds out the reads that matter.
                note(static_cast<size_t>(index[s]), d2, InRange(d2, radius[s], rS, range), unit[s]);
            }
        }
    }
    // Loose units last, so their live test overrides the stale copy of their old cell.
    for (const int i : g.loose) {
        EntityController* u = units[static_cast<size_t>(i)].get();
        if (!u) continue;
        const float d2 = engine::SqrDistance(u->transform()->position(), p);
        note(static_cast<size_t>(i), d2, InRange(d2, u->AgentRadius(), rS, range), u);
    }
    // In list order: the set bits from the lowest index up (each index is hit at most once), cleared behind;
    // dead units dropped.
    // Room to spare when the lists must grow, so a unit meeting a few more units than ever before does not
    // reallocate frame after frame.
    if (count > self.unitsInRange.capacity()) self.unitsInRange.reserve(count + count / 2);
    if (count > self.rangeDistances.capacity()) self.rangeDistances.reserve(count + count / 2);
    self.unitsInRange.resize(count);
    self.rangeDistances.resize(count);
    EntityController** found = self.unitsInRange.data();
    float* distances = self.rangeDistances.data();
    size_t out = 0;
    for (size_t word = firstWord; word <= lastWord && word < g.hitBits.size(); ++word) {
        for (uint64_t bits = hitBits[word]; bits != 0; bits &= bits - 1) {
            const size_t index = (word << 6) + static_cast<size_t>(std::countr_zero(bits));
            EntityController* u = hitUnit[index];
            // A branch, not a select: few are dead, and the next reads need not wait for this flag.
            if (u->isDead) continue;
            found[out] = u;
            distances[out] = hitD2[index];
            ++out;
        }
        hitBits[word] = 0;
    }
    self.unitsInRange.resize(out);
    self.rangeDistances.resize(out);
}
