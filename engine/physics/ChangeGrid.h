#pragma once
// Where the physics world last changed, by columns of the ground plane: every change to what a
// character could bump into (a collider added, removed, moved, switched on or off, turned into a
// trigger, put on another layer) stamps the columns its bounds cover, before and after, with a
// rising count. A character at rest remembers the count when it settled; while no column around
// it holds a later stamp, nothing it touches can have changed, and moving it again would find it
// where it is. Physics module internal.
//
// Columns cover all heights, so storeys above each other share them: a change upstairs costs a
// resting character downstairs one needless look, never a missed one. A change too wide to stamp
// column by column (a whole level's floor) stamps everything at once.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physicsdetail {

class ChangeGrid {
public:
    // Metres on a side: a few per character, so a robot walking by stamps only its neighbours.
    static constexpr float CELL_SIZE = 2.0f;
    // Wider changes count as everywhere.
    static constexpr int MAX_CELLS_PER_CHANGE = 256;

    ChangeGrid();

    // Stamps the columns that [minX, maxX] x [minZ, maxZ] touches.
    void Mark(float minX, float minZ, float maxX, float maxZ);
    void MarkEverywhere() { _everywhere = ++_now; }
    // The latest stamp of any change that touched [minX, maxX] x [minZ, maxZ]; 0 for none.
    uint64_t LatestIn(float minX, float minZ, float maxX, float maxZ) const;
    // The stamp of the last change anywhere.
    uint64_t Now() const { return _now; }

private:
    struct Cell {
        uint64_t key = 0;  // 0: empty slot
        uint64_t stamp = 0;
    };
    // False when the range is not finite or too far out for cell numbers.
    static bool CellRange(float minX, float minZ, float maxX, float maxZ, int64_t& x0, int64_t& z0, int64_t& x1, int64_t& z1);
    size_t SlotOf(uint64_t key) const;
    void Stamp(uint64_t key);
    void Grow();

    // Open addressing, grown (and only then allocated) when the columns touched so far fill
    // half of it: a level's robots walking their rounds touch the same columns again and again.
    std::vector<Cell> _cells;
    size_t _used = 0;
    uint64_t _now = 0;
    uint64_t _everywhere = 0;
};

}  // namespace engine::physicsdetail
