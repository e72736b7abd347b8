#include "app/autoplay/Walker.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/BotInput.h"
#include "app/autoplay/GameView.h"
#include "app/autoplay/NavGrid.h"
#include "app/autoplay/Steering.h"
#include "engine/scene/SceneObject.h"
#include "packages/character/ThirdPersonCamera.h"

namespace autoplay {
namespace {

// A corner counts as reached this close (x and z), and the walk goes on to the next.
constexpr float CORNER_RADIUS = 0.45f;
// A goal that moves further than this is planned for again; any plan is renewed this often.
constexpr float REPLAN_DISTANCE = 1.0f;
constexpr double REPLAN_SECONDS = 4.0;
// Progress is judged once a second: closer to the corner by this much, or it is a stall.
constexpr double PROGRESS_SECONDS = 1.0;
constexpr float PROGRESS_METRES = 0.3f;
constexpr double BACK_OFF_SECONDS = 0.6;
// Stalls in a row after which the walk gives up.
constexpr int MAX_STALLS = 9;
// The camera looks a little down while walking, so the way ahead is in view.
constexpr float WALK_PITCH = 12.0f;
// Beyond this heading error the player walks slowly while the camera comes round, so corners
// are turned, not overshot.
constexpr float SLOW_TURN_DEGREES = 60.0f;

}  // namespace

void Walker::Reset() {
    _path.clear();
    _next = 0;
    _hasPlan = false;
    _plannedAt = -1e9;
    _checkAt = 0.0;
    _bestDistance = 1e9f;
    _stalls = 0;
    _answer = 0;
    _backOffUntil = -1.0;
    _jumpNow = false;
    _trouble.clear();
}

void Walker::Stop(BotInput& hands) { hands.Move({}); }

bool Walker::Plan(const GameView& view, NavGrid& grid, const engine::Vector3& from, const engine::Vector3& goal, double now) {
    (void)view;
    _path = grid.FindPath(from, goal);
    _next = _path.size() > 1 ? 1 : 0;
    _plannedGoal = goal;
    _hasPlan = true;
    _plannedAt = now;
    return !_path.empty();
}

WalkStatus Walker::Step(const GameView& view, NavGrid& grid, const engine::Vector3& goal, float arriveRadius, BotInput& hands, double now) {
    engine::SceneObject* player = view.Player();
    character::ThirdPersonCamera* camera = view.Camera();
    if (!player || !camera) return WalkStatus::Walking;
    const engine::Vector3 at = player->GetTransform().Position();
    if (FlatDistance(at, goal) <= arriveRadius) {
        Stop(hands);
        _stalls = 0;
        return WalkStatus::Arrived;
    }

    if (!_hasPlan || FlatDistance(goal, _plannedGoal) > REPLAN_DISTANCE || now - _plannedAt > REPLAN_SECONDS) {
        if (!Plan(view, grid, at, goal, now)) {
            _trouble = "no path from (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
            Stop(hands);
            return WalkStatus::NoPath;
        }
        _checkAt = now + PROGRESS_SECONDS;
        _bestDistance = 1e9f;
    }

    // The corner to head for: the next one not yet reached; past the last, the goal itself (the
    // path ends on the walkable cell nearest the goal, which may be short of a trigger's middle).
    while (_next < _path.size() && FlatDistance(at, _path[_next]) < CORNER_RADIUS) ++_next;
    // Skip ahead while the corner after this one is in a straight walk already.
    while (_next + 1 < _path.size() && grid.StraightWalk(at, _path[_next + 1])) ++_next;
    const engine::Vector3 corner = _next < _path.size() ? _path[_next] : goal;

    // Progress watch.
    const float distance = FlatDistance(at, corner);
    _bestDistance = std::min(_bestDistance, distance);
    if (now >= _checkAt) {
        const bool moved = FlatDistance(at, _lastPosition) >= PROGRESS_METRES;
        if (!moved && _bestDistance > PROGRESS_METRES && now > _backOffUntil) {
            ++_stalls;
            _trouble = "stalled near (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
            switch (_answer++ % 3) {
                case 0: _jumpNow = true; break;
                case 1:
                    _backOffUntil = now + BACK_OFF_SECONDS;
                    _sidestep = -_sidestep;
                    break;
                case 2: {
                    // Whatever is ahead is not on the grid: rule it out and go round.
                    const engine::Vector3 ahead = at + (corner - at).Normalized() * 0.8f;
                    grid.Block(ahead, 0.6f);
                    _hasPlan = false;
                    break;
                }
            }
            if (_stalls >= MAX_STALLS) {
                Stop(hands);
                return WalkStatus::Stuck;
            }
        } else if (moved) {
            _stalls = 0;
        }
        _lastPosition = at;
        _bestDistance = distance;
        _checkAt = now + PROGRESS_SECONDS;
    }

    const float yaw = BearingTo(at, corner);
    const engine::Vector2 turn = TurnToward(camera->yaw, camera->pitch, yaw, WALK_PITCH);
    hands.Look(turn.x, turn.y);
    engine::Vector3 direction = corner - at;
    if (now < _backOffUntil) {
        // Back off and to one side, still facing the way.
        const float a = camera->yaw * 3.14159265f / 180.0f;
        const engine::Vector3 right{std::cos(a), 0.0f, -std::sin(a)};
        direction = direction.Normalized() * -1.0f + right * _sidestep;
    }
    engine::Vector2 move = MoveAlong(direction, camera->yaw);
    if (std::fabs(AngleBetween(camera->yaw, yaw)) > SLOW_TURN_DEGREES && now >= _backOffUntil) move = move * 0.5f;
    hands.Move(move);
    if (_jumpNow) {
        hands.Hold(Control::Jump);
        _jumpNow = false;
    }
    return WalkStatus::Walking;
}

}  // namespace autoplay
