/*
 * Keeps a hash table from ground column to the count of the last change there. Mark raises the
 * count once and stamps the covered columns with it; LatestIn takes the highest stamp in a range.
 * When a range is invalid or too wide, both answer for the whole world instead, so a caller may
 * look needlessly but does not miss a change.
 */
#include "engine/physics/ChangeGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::physicsdetail {
namespace {

// A power of two, and Grow doubles it, because SlotOf masks instead of taking a remainder.
constexpr size_t INITIAL_SLOTS = 1024;
// Beyond this many metres from the origin a column number would not fit its half of the key.
constexpr float MAX_COORDINATE = 1.0e9f;

uint64_t KeyOf(int64_t x, int64_t z) {
    // Offset so that both halves are positive and the key is never 0.
    return (static_cast<uint64_t>(x + 0x80000000LL) << 32) | static_cast<uint64_t>(z + 0x80000001LL);
}

}  // namespace

ChangeGrid::ChangeGrid() : _cells(INITIAL_SLOTS) {}

bool ChangeGrid::CellRange(float minX, float minZ, float maxX, float maxZ, int64_t& x0, int64_t& z0, int64_t& x1, int64_t& z1) {
    auto inRange = [](float v) { return std::isfinite(v) && std::fabs(v) < MAX_COORDINATE; };
    if (!inRange(minX) || !inRange(minZ) || !inRange(maxX) || !inRange(maxZ)) return false;
    // Floor, not truncation: -1 m belongs to column -1, not to column 0 with +1 m.
    x0 = static_cast<int64_t>(std::floor(minX / CELL_SIZE));
    z0 = static_cast<int64_t>(std::floor(minZ / CELL_SIZE));
    x1 = static_cast<int64_t>(std::floor(maxX / CELL_SIZE));
    z1 = static_cast<int64_t>(std::floor(maxZ / CELL_SIZE));
    if (x1 < x0) std::swap(x0, x1);
    if (z1 < z0) std::swap(z0, z1);
    return true;
}

// Returns the key's slot, or the empty one where it belongs. Probing ends because Stamp keeps at
// least half the slots empty.
size_t ChangeGrid::SlotOf(uint64_t key) const {
    uint64_t h = key * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
    const size_t mask = _cells.size() - 1;
    size_t slot = static_cast<size_t>(h) & mask;
    while (_cells[slot].key != 0 && _cells[slot].key != key) slot = (slot + 1) & mask;
    return slot;
}

void ChangeGrid::Stamp(uint64_t key) {
    size_t slot = SlotOf(key);
    if (_cells[slot].key == 0) {
        // With 1024 slots, the 513th column triggers growth.
        if ((_used + 1) * 2 > _cells.size()) {
            Grow();
            // Growing rehashes the entries, so the slot found before is outdated.
            slot = SlotOf(key);
        }
        _cells[slot].key = key;
        ++_used;
    }
    _cells[slot].stamp = _now;
}

void ChangeGrid::Grow() {
    std::vector<Cell> old(_cells.size() * 2);
    old.swap(_cells);
    for (const Cell& c : old)
        if (c.key != 0) _cells[SlotOf(c.key)] = c;
}

void ChangeGrid::Mark(float minX, float minZ, float maxX, float maxZ) {
    int64_t x0, z0, x1, z1;
    if (!CellRange(minX, minZ, maxX, maxZ, x0, z0, x1, z1) || (x1 - x0 + 1) * (z1 - z0 + 1) > MAX_CELLS_PER_CHANGE) {
        MarkEverywhere();
        return;
    }
    ++_now;
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t z = z0; z <= z1; ++z) Stamp(KeyOf(x, z));
}

uint64_t ChangeGrid::LatestIn(float minX, float minZ, float maxX, float maxZ) const {
    int64_t x0, z0, x1, z1;
    if (!CellRange(minX, minZ, maxX, maxZ, x0, z0, x1, z1) || (x1 - x0 + 1) * (z1 - z0 + 1) > MAX_CELLS_PER_CHANGE) return _now;
    uint64_t latest = _everywhere;
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t z = z0; z <= z1; ++z) latest = std::max(latest, _cells[SlotOf(KeyOf(x, z))].stamp);
    return latest;
}

}  // namespace engine::physicsdetail
