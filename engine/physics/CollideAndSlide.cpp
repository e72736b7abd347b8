#include "engine/physics/CollideAndSlide.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int MAX_SLIDE_ITERATIONS = 4;
constexpr int MAX_DEPENETRATION_ITERATIONS = 4;
constexpr float MIN_MOVE = 1e-5f;
// Grazing hits back off along the motion at most 1 / MIN_APPROACH skin widths.
constexpr float MIN_APPROACH = 0.1f;
// Below this a downward-facing normal is a ceiling; between it and walkable ground lie walls
// and slopes too steep to stand on.
constexpr float CEILING_NORMAL_Y = -0.1f;
// How far below the skin the ground may be for the character to count as standing on it.
constexpr float GROUND_TOLERANCE = 0.02f;
// How far past a leaning contact we look for the flat top of a ledge.
constexpr float EDGE_PROBE_DISTANCE = 0.05f;
constexpr float EDGE_PROBE_TOLERANCE = 0.01f;

const PhysVec3 UP{0, 1, 0};
const PhysVec3 DOWN{0, -1, 0};

PhysVec3 Horizontal(const PhysVec3& v) { return {v.x, 0, v.z}; }

}  // namespace

CollideAndSlide::CollideAndSlide(const CharacterQueries& queries, const CharacterMotion& motion)
    : _queries(queries), _motion(motion) {}

MoveResult CollideAndSlide::Move(const PhysVec3& start, const PhysVec3& displacement, bool wasGrounded) const {
    const PhysVec3 from = Depenetrate(start);
    Slide chosen = SlideAlong(from, displacement);

    // A ledge blocks the plain move sideways: try lifting over it. Only from the ground, so
    // falling or jumping characters do not hook onto edges.
    const PhysVec3 horizontal = Horizontal(displacement);
    if (chosen.sides && _motion.stepOffset > 0 && displacement.y <= 0 && LengthSquared(horizontal) > MIN_MOVE * MIN_MOVE &&
        (wasGrounded || chosen.below)) {
        Slide stepped;
        if (StepUp(from, horizontal, displacement.y, stepped)) {
            // Progress along the way the caller wanted to go, not just any distance: in a
            // corner both paths only shuffle sideways.
            const PhysVec3 wanted = Normalize(horizontal);
            const float plainProgress = Dot(chosen.end - from, wanted);
            const float stepProgress = Dot(stepped.end - from, wanted);
            if (stepProgress > plainProgress + 1e-3f) chosen = stepped;
        }
    }

    MoveResult result;
    result.position = chosen.end;
    result.moved = chosen.end - start;
    result.grounded = IsOnGround(chosen.end);
    result.collidedSides = chosen.sides;
    result.collidedAbove = chosen.above;
    result.collidedBelow = chosen.below || result.grounded;
    return result;
}

bool CollideAndSlide::IsOnGround(const PhysVec3& position) const {
    SweepHit hit;
    if (_queries.Sweep(position, DOWN, _motion.skinWidth + GROUND_TOLERANCE, hit)) return IsWalkable(hit);
    // Already touching: a sweep that starts in contact may report nothing.
    PhysVec3 normal;
    float depth = 0;
    return _queries.Penetration(position, normal, depth) && normal.y >= _motion.minGroundNormalY;
}

CollideAndSlide::Slide CollideAndSlide::SlideAlong(const PhysVec3& start, const PhysVec3& motion) const {
    Slide slide;
    PhysVec3 position = start;
    PhysVec3 remaining = motion;
    // The planes hit so far in this move, as the deflection saw them.
    PhysVec3 planes[MAX_SLIDE_ITERATIONS];
    int planeCount = 0;
    for (int i = 0; i < MAX_SLIDE_ITERATIONS; ++i) {
        const float length = Length(remaining);
        if (length < MIN_MOVE) break;
        const PhysVec3 dir = remaining / length;
        // Look a skin further than the move, so a move ending just short of a surface still
        // keeps its distance from it.
        SweepHit hit;
        if (!_queries.Sweep(position, dir, length + _motion.skinWidth, hit)) {
            position += remaining;
            break;
        }
        const PhysVec3 n = hit.normal;
        // Stop short of the contact, a skin's width from the surface, so the next sweep starts
        // clear of it. Backing off along the motion rather than the normal keeps a character
        // pushing into a corner still instead of nudging it from wall to wall.
        const float approach = std::max(-Dot(dir, n), MIN_APPROACH);
        const float travel = std::clamp(hit.distance - _motion.skinWidth / approach, 0.0f, length);
        position += dir * travel;
        PhysVec3 rest = dir * (length - travel);

        if (n.y >= _motion.minGroundNormalY)
            slide.below = true;
        else if (n.y <= CEILING_NORMAL_Y)
            slide.above = true;
        else
            slide.sides = true;

        rest = Deflect(rest, n);
        // Sliding off this plane back into one hit before: follow the crease between the two,
        // and stop where a third closes the corner. Without this the character rattles
        // between the walls of a corner it pushes into.
        const PhysVec3 plane = BlockingPlane(n);
        for (int k = 0; k < planeCount; ++k) {
            if (Dot(rest, planes[k]) >= -1e-6f) continue;
            const PhysVec3 crease = Cross(planes[k], plane);
            if (LengthSquared(crease) < 1e-8f) continue;
            const PhysVec3 along = Normalize(crease);
            rest = along * Dot(rest, along);
            for (int m = 0; m < planeCount; ++m)
                if (m != k && Dot(rest, planes[m]) < -1e-6f) rest = {};
            break;
        }
        planes[planeCount++] = plane;
        // Never slide back against the way the move was meant to go: pushing diagonally into
        // a corner would otherwise bounce the character out of it.
        if (Dot(rest, motion) <= 0) break;
        remaining = rest;
    }
    slide.end = position;
    return slide;
}

PhysVec3 CollideAndSlide::Deflect(const PhysVec3& rest, const PhysVec3& n) const {
    if (n.y >= _motion.minGroundNormalY) {
        // Ground: stand on it instead of sliding down it, and walk along its slope.
        PhysVec3 r = rest;
        if (r.y < 0) r.y = 0;
        const float d = Dot(r, n);
        if (d < 0) r -= n * d;
        return r;
    }
    if (n.y > 0) {
        // Too steep to walk: a wall for the horizontal part, a slide for falling.
        const PhysVec3 wall = Normalize(Horizontal(n));
        PhysVec3 h = Horizontal(rest);
        const float dh = Dot(h, wall);
        if (dh < 0) h -= wall * dh;
        PhysVec3 v{0, rest.y, 0};
        const float dv = Dot(v, n);
        if (dv < 0) v -= n * dv;
        return h + v;
    }
    PhysVec3 r = rest;
    const float d = Dot(r, n);
    if (d < 0) r -= n * d;
    return r;
}

PhysVec3 CollideAndSlide::BlockingPlane(const PhysVec3& n) const {
    // A slope too steep to walk blocks like a wall (see Deflect).
    if (n.y < _motion.minGroundNormalY && n.y > 0) return Normalize(Horizontal(n));
    return n;
}

bool CollideAndSlide::StepUp(const PhysVec3& start, const PhysVec3& horizontal, float vertical, Slide& out) const {
    SweepHit hit;
    float lift = _motion.stepOffset;
    if (_queries.Sweep(start, UP, lift, hit)) lift = std::max(0.0f, hit.distance - _motion.skinWidth);
    if (lift < MIN_MOVE) return false;

    const Slide forward = SlideAlong(start + UP * lift, horizontal);

    // Come back down onto whatever is below; nothing there means a drop, not a step, and the
    // plain move handles walking off edges.
    const float drop = lift + std::max(0.0f, -vertical) + _motion.skinWidth;
    if (!_queries.Sweep(forward.end, DOWN, drop, hit)) return false;
    if (!IsWalkable(hit)) return false;

    // What we came down on must be within the step offset of the feet. Landing on a ledge's
    // edge can leave the capsule well below its top, and sliding forward while lifted can
    // ride up a rounded edge: both would otherwise climb higher than a step.
    const float feet = start.y - _motion.halfHeight;
    if (hit.point.y - feet > _motion.stepOffset + _motion.skinWidth) return false;
    out.end = forward.end + DOWN * std::max(0.0f, hit.distance - _motion.skinWidth);
    if (out.end.y - start.y > _motion.stepOffset + _motion.skinWidth) return false;
    out.sides = forward.sides;
    out.above = forward.above;
    out.below = true;
    return true;
}

bool CollideAndSlide::IsWalkable(const SweepHit& hit) const {
    if (hit.normal.y >= _motion.minGroundNormalY) return true;
    if (hit.normal.y <= 0) return false;
    // A capsule resting on the edge of a ledge has a leaning contact normal although the top
    // beyond the edge is flat. Look straight down just past the contact: a ledge shows its
    // top there, a steep slope shows itself again (or the probe starts inside it and misses).
    const PhysVec3 away = Normalize(Horizontal(hit.normal));
    const PhysVec3 probe = hit.point - away * EDGE_PROBE_DISTANCE + UP * EDGE_PROBE_DISTANCE;
    // The top must be level with the contact or above it: ground found further down is the
    // floor at the foot of a slope, not the top of a ledge.
    SweepHit ground;
    if (!_queries.Ray(probe, DOWN, EDGE_PROBE_DISTANCE + EDGE_PROBE_TOLERANCE, ground)) return false;
    return ground.normal.y >= _motion.minGroundNormalY;
}

PhysVec3 CollideAndSlide::Depenetrate(const PhysVec3& position) const {
    PhysVec3 p = position;
    for (int i = 0; i < MAX_DEPENETRATION_ITERATIONS; ++i) {
        PhysVec3 normal;
        float depth = 0;
        if (!_queries.Penetration(p, normal, depth)) break;
        p += normal * (depth + _motion.skinWidth);
    }
    return p;
}

}  // namespace engine
