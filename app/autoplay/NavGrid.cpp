#include "app/autoplay/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace autoplay {
namespace {

// The downward probe starts this far above the head of a character standing on the floor it
// came from, and looks this far below that floor: far enough to see a drop for what it is.
constexpr float PROBE_HEADROOM = 0.3f;
constexpr float PROBE_DEPTH = 4.0f;
// Sideways probes: at the knee (above any step the character climbs) and at the chest.
constexpr float KNEE = 0.5f;
constexpr float CHEST = 1.3f;
// How much room beyond the capsule a cell keeps, so a path along cell centres does not graze.
constexpr float MARGIN = 0.1f;
// Cells near a wall or an edge cost more, so paths keep to the middle of a way.
constexpr uint8_t WALL_DISTANCE_CAP = 3;
constexpr float WALL_PENALTY = 0.6f;
// A floor tilted less than this counts as level (steps, not slopes).
constexpr float LEVEL_DEGREES = 2.0f;

std::vector<engine::RaycastHit>& Hits() {
    static thread_local std::vector<engine::RaycastHit> hits;
    return hits;
}

}  // namespace

void NavGrid::Clear() {
    _cells.clear();
    _size = 0;
    _walkable = 0;
    _rays = 0;
}

bool NavGrid::CellOf(const engine::Vector3& p, int& x, int& z) const {
    if (_size == 0) return false;
    x = static_cast<int>(std::floor((p.x - _origin.x) / _settings.cellSize));
    z = static_cast<int>(std::floor((p.z - _origin.z) / _settings.cellSize));
    return InGrid(x, z);
}

engine::Vector3 NavGrid::CentreOf(int x, int z) const {
    const Cell& c = _cells[Index(x, z)];
    return {_origin.x + (static_cast<float>(x) + 0.5f) * _settings.cellSize, c.floor, _origin.z + (static_cast<float>(z) + 0.5f) * _settings.cellSize};
}

bool NavGrid::Usable(int x, int z) const { return InGrid(x, z) && _cells[Index(x, z)].state == Walk; }

bool NavGrid::Linked(const Cell& a, const Cell& b) const {
    const float slope = std::max(a.slope, b.slope);
    float allowed = _settings.stepHeight + 0.02f;
    if (slope > LEVEL_DEGREES && slope <= _settings.slopeLimit)
        allowed = std::max(allowed, _settings.cellSize * std::tan(slope * 3.14159265f / 180.0f) * 1.25f + 0.02f);
    return std::fabs(a.floor - b.floor) <= allowed;
}

bool NavGrid::RayDown(const engine::Vector3& origin, float length, float& floor, float& slope, bool& hazard) {
    ++_rays;
    engine::Physics::RaycastAll(origin, {0.0f, -1.0f, 0.0f}, length, Hits(), engine::ALL_LAYERS, true);
    for (const engine::RaycastHit& hit : Hits()) {
        if (!hit.collider) continue;
        if (hit.collider->IsTrigger()) {
            if (_isHazard && _isHazard(*hit.collider)) hazard = true;
            continue;
        }
        if (_isScenery && !_isScenery(*hit.collider)) continue;
        floor = hit.point.y;
        slope = std::acos(std::clamp(hit.normal.y, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
        return true;
    }
    return false;
}

bool NavGrid::Blocked(const engine::Vector3& origin, const engine::Vector3& direction, float length) {
    ++_rays;
    engine::Physics::RaycastAll(origin, direction, length, Hits());
    for (const engine::RaycastHit& hit : Hits())
        if (hit.collider && (!_isScenery || _isScenery(*hit.collider))) return true;
    return false;
}

void NavGrid::Probe(int x, int z, float fromFloor) {
    Cell& cell = _cells[Index(x, z)];
    cell.state = NotWalkable;
    const float top = fromFloor + _settings.height + PROBE_HEADROOM;
    const float length = top - fromFloor + PROBE_DEPTH;
    const engine::Vector3 centre = CentreOf(x, z);
    bool hazard = false;
    float floor = 0.0f, slope = 0.0f;
    if (!RayDown({centre.x, top, centre.z}, length, floor, slope, hazard)) return;  // a hole
    cell.floor = floor;
    cell.slope = slope;
    if (slope > _settings.slopeLimit || hazard) return;

    // Under the whole capsule: the same floor (no edge to drop off, no kerb to stub a toe on)
    // and no hazard.
    const float r = _settings.radius;
    const engine::Vector3 offsets[] = {{r, 0, 0}, {-r, 0, 0}, {0, 0, r}, {0, 0, -r}};
    for (const engine::Vector3& o : offsets) {
        float f = 0.0f, s = 0.0f;
        if (!RayDown({centre.x + o.x, top, centre.z + o.z}, length, f, s, hazard) || hazard) return;
        Cell probe{f, s, 0, 0};
        if (!Linked(cell, probe)) return;
    }

    // Head room, then nothing solid within reach at the knee or the chest.
    const engine::Vector3 feet{centre.x, floor, centre.z};
    if (Blocked(feet + engine::Vector3{0.0f, 0.1f, 0.0f}, {0.0f, 1.0f, 0.0f}, _settings.height - 0.1f)) return;
    const float reach = r + MARGIN;
    constexpr float D = 0.70710678f;
    const engine::Vector3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {D, 0, D}, {-D, 0, D}, {D, 0, -D}, {-D, 0, -D}};
    for (float h : {KNEE, CHEST})
        for (const engine::Vector3& d : directions)
            if (Blocked(feet + engine::Vector3{0.0f, h, 0.0f}, d, reach)) return;
    cell.state = Walk;
}

void NavGrid::Build(const engine::Vector3& start, const NavSettings& settings, const ColliderTest& isScenery, const ColliderTest& isHazard) {
    Clear();
    _settings = settings;
    _isScenery = isScenery;
    _isHazard = isHazard;
    _size = std::max(1, static_cast<int>(std::ceil(2.0f * settings.range / settings.cellSize)));
    const float half = static_cast<float>(_size) * settings.cellSize * 0.5f;
    _origin = {start.x - half, 0.0f, start.z - half};
    _cells.assign(static_cast<size_t>(_size) * static_cast<size_t>(_size), Cell{});
    std::vector<bool> reached(_cells.size(), false);

    int sx = 0, sz = 0;
    CellOf(start, sx, sz);
    std::queue<std::pair<int, int>> open;
    // The start is where the character stands, so it is walkable if it has a floor at all, even
    // if the probe finds it too close to a wall.
    Probe(sx, sz, start.y);
    Cell& first = _cells[Index(sx, sz)];
    if (first.state == NotWalkable && std::fabs(first.floor - start.y) <= 1.0f) first.state = Walk;
    if (first.state != Walk) return;
    open.push({sx, sz});
    reached[Index(sx, sz)] = true;

    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
        auto [x, z] = open.front();
        open.pop();
        const Cell here = _cells[Index(x, z)];
        const engine::Vector3 feet = CentreOf(x, z);
        for (const auto& s : steps) {
            const int nx = x + s[0], nz = z + s[1];
            if (!InGrid(nx, nz) || reached[Index(nx, nz)]) continue;
            Cell& next = _cells[Index(nx, nz)];
            if (next.state == Unknown) Probe(nx, nz, here.floor);
            if (next.state != Walk || !Linked(here, next)) continue;
            // The step itself, seen from the side it starts on, as far as the capsule reaches past
            // the next centre: a wall thinner than a cell has cells inside it whose own probes
            // start in it (or on its face) and see nothing.
            const engine::Vector3 d{static_cast<float>(s[0]), 0.0f, static_cast<float>(s[1])};
            const float rise = std::max(0.0f, next.floor - here.floor);
            const float reach = _settings.cellSize + _settings.radius;
            if (Blocked(feet + engine::Vector3{0.0f, KNEE + rise, 0.0f}, d, reach) || Blocked(feet + engine::Vector3{0.0f, CHEST + rise, 0.0f}, d, reach))
                continue;
            reached[Index(nx, nz)] = true;
            open.push({nx, nz});
        }
    }
    // Walkable but never reached (an island the flood could not climb to) is no use.
    for (size_t i = 0; i < _cells.size(); ++i) {
        if (_cells[i].state == Walk && !reached[i]) _cells[i].state = NotWalkable;
        if (_cells[i].state == Walk) ++_walkable;
    }
    MeasureWalls();
}

void NavGrid::MeasureWalls() {
    std::queue<int> open;
    for (int z = 0; z < _size; ++z)
        for (int x = 0; x < _size; ++x) {
            Cell& c = _cells[Index(x, z)];
            c.wallDistance = WALL_DISTANCE_CAP;
            if (c.state != Walk) {
                c.wallDistance = 0;
                open.push(Index(x, z));
            } else if (x == 0 || z == 0 || x == _size - 1 || z == _size - 1) {
                c.wallDistance = 1;
                open.push(Index(x, z));
            }
        }
    while (!open.empty()) {
        const int i = open.front();
        open.pop();
        const int x = i % _size, z = i / _size;
        const uint8_t d = _cells[i].wallDistance;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, nz = z + dz;
                if (!InGrid(nx, nz)) continue;
                Cell& n = _cells[Index(nx, nz)];
                if (n.state == Walk && n.wallDistance > d + 1) {
                    n.wallDistance = static_cast<uint8_t>(d + 1);
                    open.push(Index(nx, nz));
                }
            }
    }
}

bool NavGrid::Walkable(const engine::Vector3& point) const {
    int x = 0, z = 0;
    return CellOf(point, x, z) && Usable(x, z);
}

std::optional<engine::Vector3> NavGrid::NearestWalkable(const engine::Vector3& point, float maxDistance) const {
    if (_size == 0) return std::nullopt;
    const float cs = _settings.cellSize;
    const int cx = static_cast<int>(std::floor((point.x - _origin.x) / cs));
    const int cz = static_cast<int>(std::floor((point.z - _origin.z) / cs));
    const int reach = static_cast<int>(std::ceil(maxDistance / cs));
    std::optional<engine::Vector3> best;
    float bestDistance = maxDistance * maxDistance;
    for (int dz = -reach; dz <= reach; ++dz)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = cx + dx, z = cz + dz;
            if (!Usable(x, z)) continue;
            const engine::Vector3 c = CentreOf(x, z);
            const float d = (c.x - point.x) * (c.x - point.x) + (c.z - point.z) * (c.z - point.z);
            // Among equally near cells the one whose floor is closest to the point's height.
            const float tie = std::fabs(c.y - point.y) * 1e-3f;
            if (d + tie < bestDistance) {
                bestDistance = d + tie;
                best = c;
            }
        }
    return best;
}

bool NavGrid::StraightWalk(const engine::Vector3& a, const engine::Vector3& b) const {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    const int samples = std::max(1, static_cast<int>(std::ceil(length / (_settings.cellSize * 0.25f))));
    int px = 0, pz = 0;
    if (!CellOf(a, px, pz) || !Usable(px, pz)) return false;
    for (int i = 1; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        int x = 0, z = 0;
        if (!CellOf({a.x + dx * t, 0.0f, a.z + dz * t}, x, z) || !Usable(x, z)) return false;
        if (x == px && z == pz) continue;
        const Cell& c = _cells[Index(x, z)];
        if (!Linked(_cells[Index(px, pz)], c)) return false;
        // Away from the ends, cutting across keeps a cell clear of walls: the capsule strays
        // from cell centres there.
        if (i < samples && c.wallDistance < 2 && length > _settings.cellSize * 2.0f) return false;
        px = x, pz = z;
    }
    return true;
}

std::vector<engine::Vector3> NavGrid::FindPath(const engine::Vector3& from, const engine::Vector3& to) const {
    std::vector<engine::Vector3> path;
    int sx = 0, sz = 0, gx = 0, gz = 0;
    std::optional<engine::Vector3> start = Walkable(from) ? std::optional<engine::Vector3>(from) : NearestWalkable(from, 2.0f);
    std::optional<engine::Vector3> goal = NearestWalkable(to, 6.0f);
    if (!start || !goal || !CellOf(*start, sx, sz) || !CellOf(*goal, gx, gz)) return path;

    const size_t n = _cells.size();
    std::vector<float> cost(n, std::numeric_limits<float>::infinity());
    std::vector<int> cameFrom(n, -1);
    std::vector<bool> closed(n, false);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto heuristic = [&](int x, int z) {
        const float ax = static_cast<float>(std::abs(x - gx)), az = static_cast<float>(std::abs(z - gz));
        return (std::max(ax, az) + 0.41421356f * std::min(ax, az)) * _settings.cellSize;
    };
    const int s = Index(sx, sz), g = Index(gx, gz);
    cost[s] = 0.0f;
    open.push({heuristic(sx, sz), s});
    while (!open.empty()) {
        const int i = open.top().second;
        open.pop();
        if (closed[i]) continue;
        closed[i] = true;
        if (i == g) break;
        const int x = i % _size, z = i / _size;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                const int nx = x + dx, nz = z + dz;
                if (!Usable(nx, nz)) continue;
                const int j = Index(nx, nz);
                if (closed[j] || !Linked(_cells[i], _cells[j])) continue;
                // No cutting corners: a diagonal step needs both cells beside it.
                if (dx != 0 && dz != 0 && (!Usable(x + dx, z) || !Usable(x, z + dz))) continue;
                const float step = (dx != 0 && dz != 0 ? 1.41421356f : 1.0f) * _settings.cellSize;
                const float penalty = static_cast<float>(WALL_DISTANCE_CAP - _cells[j].wallDistance) * WALL_PENALTY;
                const float c = cost[i] + step * (1.0f + penalty);
                if (c < cost[j]) {
                    cost[j] = c;
                    cameFrom[j] = i;
                    open.push({c + heuristic(nx, nz), j});
                }
            }
    }
    if (!closed[g]) return path;

    std::vector<engine::Vector3> cells;
    for (int i = g; i != -1; i = cameFrom[i]) cells.push_back(CentreOf(i % _size, i / _size));
    std::reverse(cells.begin(), cells.end());
    // Corners only: from each kept point, as far along as a straight walk reaches.
    size_t anchor = 0;
    path.push_back(cells.front());
    for (size_t i = 2; i < cells.size(); ++i) {
        if (StraightWalk(cells[anchor], cells[i])) continue;
        anchor = i - 1;
        path.push_back(cells[anchor]);
    }
    if (cells.size() > 1) path.push_back(cells.back());
    return path;
}

void NavGrid::Block(const engine::Vector3& point, float radius) {
    int cx = 0, cz = 0;
    if (!CellOf(point, cx, cz)) return;
    const int reach = static_cast<int>(std::ceil(radius / _settings.cellSize));
    for (int dz = -reach; dz <= reach; ++dz)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = cx + dx, z = cz + dz;
            if (!InGrid(x, z) || _cells[Index(x, z)].state != Walk) continue;
            const engine::Vector3 c = CentreOf(x, z);
            if ((c.x - point.x) * (c.x - point.x) + (c.z - point.z) * (c.z - point.z) > radius * radius) continue;
            _cells[Index(x, z)].state = BlockedByBot;
            --_walkable;
        }
    MeasureWalls();
}

}  // namespace autoplay
