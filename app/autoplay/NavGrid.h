#pragma once
// Where the player can walk, worked out from the level's colliders as a player would find out
// by looking: a grid of square cells over the ground, built once per scene from the physics
// world by ray casts, and A* over it.
//
// Building floods outwards from the player's feet. A cell is probed with one ray straight down
// from above the floor it was reached from (its floor height and slope), rays across its centre
// at knee and chest height (nothing solid within the capsule's reach), one ray up (head room)
// and rays down at its edges that also see trigger volumes (a hazard anywhere under the capsule
// rules the cell out). Two neighbouring cells are linked when the step between their floors is
// one the character can climb: its step height, or more on a slope it can walk. Only cells
// linked to the start are ever probed, so the insides of walls and the tops of crates, which
// rays cannot reach sensibly, stay unknown. Characters (the player, robots) are not scenery and
// are looked through.
//
// Rays that start inside a collider do not see it, which is why the probes never start inside
// what they test: the downward ray starts above the floor it came from, the sideways rays start
// at the centre of a cell whose floor is clear.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class Collider;
}

namespace autoplay {

struct NavSettings {
    float cellSize = 0.5f;
    float radius = 0.4f;       // the character's capsule
    float height = 1.8f;
    float stepHeight = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float range = 60.0f;       // metres from the start in x and z that the grid covers
};

class NavGrid {
public:
    // What the probes look through (characters) and what they avoid (hazard volumes).
    using ColliderTest = std::function<bool(const engine::Collider&)>;

    // Replaces the grid. `isScenery` false: rays pass through the collider; `isHazard` true for
    // a trigger volume to keep out of.
    void Build(const engine::Vector3& start, const NavSettings& settings, const ColliderTest& isScenery, const ColliderTest& isHazard);
    void Clear();

    bool Empty() const { return _walkable == 0; }
    size_t WalkableCells() const { return _walkable; }
    size_t RaysCast() const { return _rays; }
    const NavSettings& Settings() const { return _settings; }

    // Whether the point's cell can be stood in (its floor, not the point's height).
    bool Walkable(const engine::Vector3& point) const;
    // The walkable cell centre (on its floor) nearest to `point` within `maxDistance` in x and z.
    std::optional<engine::Vector3> NearestWalkable(const engine::Vector3& point, float maxDistance) const;
    // A path of floor points from `from` to the walkable cell nearest `to`, corners only (straight
    // stretches are merged). Empty when there is none.
    std::vector<engine::Vector3> FindPath(const engine::Vector3& from, const engine::Vector3& to) const;
    // Whether a straight walk from a to b stays on linked, walkable cells.
    bool StraightWalk(const engine::Vector3& a, const engine::Vector3& b) const;

    // Rules out the cells within `radius` of a point (where the bot got stuck) until the next
    // build, so the next path goes round it. The start and goal cells of a search stay usable.
    void Block(const engine::Vector3& point, float radius);

private:
    struct Cell {
        float floor = 0.0f;
        float slope = 0.0f;  // degrees from level
        uint8_t state = 0;   // Unknown, Probed (not walkable), Walkable, Blocked (by the bot)
        uint8_t wallDistance = 0;  // cells to the nearest cell that is not walkable, up to a cap
    };
    enum State : uint8_t { Unknown = 0, NotWalkable = 1, Walk = 2, BlockedByBot = 3 };

    int Index(int x, int z) const { return z * _size + x; }
    bool InGrid(int x, int z) const { return x >= 0 && z >= 0 && x < _size && z < _size; }
    bool CellOf(const engine::Vector3& p, int& x, int& z) const;
    engine::Vector3 CentreOf(int x, int z) const;
    bool Linked(const Cell& a, const Cell& b) const;
    bool Usable(int x, int z) const;
    void Probe(int x, int z, float fromFloor);
    bool RayDown(const engine::Vector3& origin, float length, float& floor, float& slope, bool& hazard);
    bool Blocked(const engine::Vector3& origin, const engine::Vector3& direction, float length);
    void MeasureWalls();

    NavSettings _settings;
    ColliderTest _isScenery;
    ColliderTest _isHazard;
    engine::Vector3 _origin{};  // world x, z of cell (0, 0)'s corner
    int _size = 0;
    std::vector<Cell> _cells;
    size_t _walkable = 0;
    size_t _rays = 0;
};

}  // namespace autoplay
