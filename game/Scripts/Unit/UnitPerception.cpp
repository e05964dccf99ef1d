#include "Scripts/Unit/UnitPerception.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Scripts/Unit/EntityController.h"
#include "engine/time/Time.h"

namespace {

struct Entry {
    EntityController* unit;
    glm::vec3 position;
    float radius;
    int index; // in the manager's list
};

struct Grid {
    const void* list = nullptr;
    size_t listSize = 0;
    uint64_t frame = std::numeric_limits<uint64_t>::max();
    bool valid = false;

    std::vector<Entry> entries;     // finite positions only, in list order
    std::vector<int> cellStart;     // per cell, first slot in cellEntries; one extra at the end
    std::vector<Entry> cellEntries; // the entries grouped by cell, in list order within each cell
    std::vector<int> cellOf;        // cell of each entry
    // The hits of one detection by list index: a bit per index, the distance and unit beside it. Reading the
    // bits in order gives the hits in list order without sorting.
    std::vector<int> order; // build scratch
    std::vector<uint64_t> hitBits;
    std::vector<float> hitD2;
    std::vector<EntityController*> hitUnit;

    float minX = 0.0f, minZ = 0.0f, cellSize = 6.0f, maxRadius = 0.0f;
    int nx = 1, nz = 1;

    void Build(const std::vector<engine::Ref<EntityController>>& units) {
        entries.clear();
        maxRadius = 0.0f;
        float maxX = -std::numeric_limits<float>::infinity(), maxZ = maxX;
        minX = std::numeric_limits<float>::infinity();
        minZ = minX;
        for (size_t i = 0; i < units.size(); ++i) {
            EntityController* u = units[i].get();
            if (!u) continue;
            const glm::vec3 p = u->transform()->position();
            // A non-finite position never passes the distance test, either way round.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
            const float r = u->AgentRadius();
            entries.push_back({u, p, r, static_cast<int>(i)});
            if (std::isfinite(r)) maxRadius = std::max(maxRadius, std::fabs(r));
            minX = std::min(minX, p.x);
            minZ = std::min(minZ, p.z);
            maxX = std::max(maxX, p.x);
            maxZ = std::max(maxZ, p.z);
        }
        if (entries.empty()) {
            nx = nz = 1;
            minX = minZ = 0.0f;
        }
        cellSize = 6.0f;
        const double spanX = entries.empty() ? 0.0 : static_cast<double>(maxX) - minX;
        const double spanZ = entries.empty() ? 0.0 : static_cast<double>(maxZ) - minZ;
        const double maxCells = 4.0 * static_cast<double>(entries.size()) + 64.0;
        while ((spanX / cellSize + 1.0) * (spanZ / cellSize + 1.0) > maxCells) cellSize *= 2.0f;
        nx = static_cast<int>(spanX / cellSize) + 1;
        nz = static_cast<int>(spanZ / cellSize) + 1;

        const size_t cells = static_cast<size_t>(nx) * static_cast<size_t>(nz);
        cellStart.assign(cells + 1, 0);
        cellOf.resize(entries.size());
        for (size_t e = 0; e < entries.size(); ++e) {
            const int cx = Clamp(static_cast<int>((entries[e].position.x - minX) / cellSize), nx);
            const int cz = Clamp(static_cast<int>((entries[e].position.z - minZ) / cellSize), nz);
            cellOf[e] = cz * nx + cx;
            ++cellStart[static_cast<size_t>(cellOf[e]) + 1];
        }
        for (size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
        cellEntries.resize(entries.size());
        order.assign(cellStart.begin(), cellStart.end() - 1);
        for (size_t e = 0; e < entries.size(); ++e)
            cellEntries[static_cast<size_t>(order[static_cast<size_t>(cellOf[e])]++)] = entries[e];
        hitBits.assign((units.size() + 63) / 64, 0u);
        hitD2.resize(units.size());
        hitUnit.resize(units.size());
    }

    static int Clamp(int value, int count) { return value < 0 ? 0 : (value >= count ? count - 1 : value); }
    int CellIndex(float value, float origin, int count) const {
        const float c = std::floor((value - origin) / cellSize);
        if (!(c > 0.0f)) return 0; // also NaN
        if (c >= static_cast<float>(count - 1)) return count - 1;
        return static_cast<int>(c);
    }
};

Grid& TheGrid() {
    static Grid grid;
    return grid;
}

} // namespace

void UnitPerception::Invalidate() {
    TheGrid().valid = false;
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
    Grid& g = TheGrid();
    const uint64_t frame = engine::Time::frameCount();
    if (!g.valid || g.frame != frame || g.list != &units || g.listSize != units.size()) {
        g.Build(units);
        g.valid = true;
        g.frame = frame;
        g.list = &units;
        g.listSize = units.size();
    }

    const glm::vec3 p = self.transform()->position();
    const float rS = self.AgentRadius();
    const float range = self.currentInfo.detectRange;
    size_t count = 0;
    size_t firstWord = g.hitBits.size(), lastWord = 0;
    uint64_t* hitBits = g.hitBits.data();
    float* hitD2 = g.hitD2.data();
    EntityController** hitUnit = g.hitUnit.data();
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && !std::isnan(range) &&
        !g.entries.empty()) {
        // Reach along x and z, padded: the exact test below decides, the grid only has to miss nothing.
        const double rr = static_cast<double>(std::fabs(rS)) + g.maxRadius;
        const double reach = std::sqrt(static_cast<double>(range) * range + rr * rr) * 1.001 + 1e-3;
        const float fr = reach > 1e30 ? std::numeric_limits<float>::infinity() : static_cast<float>(reach);
        const int x0 = g.CellIndex(p.x - fr, g.minX, g.nx), x1 = g.CellIndex(p.x + fr, g.minX, g.nx);
        const int z0 = g.CellIndex(p.z - fr, g.minZ, g.nz), z1 = g.CellIndex(p.z + fr, g.minZ, g.nz);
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
            for (int cx = rx0; cx <= rx1; ++cx) {
                const size_t cell = static_cast<size_t>(cz * g.nx + cx);
                const Entry* e = g.cellEntries.data() + g.cellStart[cell];
                const Entry* end = g.cellEntries.data() + g.cellStart[cell + 1];
                for (; e != end; ++e) {
                    // The distance test on the grid's copy, without a branch (passes and misses alternate
                    // unpredictably in a crowd): the slot of every tested entry is written, only the bit
                    // says it is a hit. The dead flag is read from the hits below, in one run of reads.
                    const float d2 = engine::SqrDistance(e->position, p);
                    const uint64_t hit = InRange(d2, e->radius, rS, range) ? 1u : 0u;
                    const size_t index = static_cast<size_t>(e->index), word = index >> 6;
                    hitBits[word] |= hit << (index & 63u);
                    hitD2[index] = d2;
                    hitUnit[index] = e->unit;
                    firstWord = std::min(firstWord, word);
                    lastWord = std::max(lastWord, word);
                    count += hit;
                }
            }
        }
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
