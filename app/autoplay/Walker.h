#pragma once
// Walks the player to a place: a path over the scene's NavGrid, followed by turning the camera
// towards the next corner and pushing the move stick (forward, with some strafe while the
// camera comes round). The path is planned again when the goal moves, every few seconds, and
// when the walk stalls.
//
// Stalling is judged by progress, not by speed: a second in which the player got no closer to
// its corner counts as stuck. Stuck, it jumps; stuck again, it backs off and sidesteps; stuck
// a third time, the cells ahead are ruled out and a new path goes round them. Each answer is
// tried once per stall before the next; enough stalls without progress and the walk gives up.
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace autoplay {

class BotInput;
class GameView;
class NavGrid;

enum class WalkStatus {
    Walking,
    Arrived,
    NoPath,  // the grid has no way there
    Stuck,   // every way of getting unstuck was tried
};

class Walker {
public:
    // Forgets the path and the stall counters (a new scene, a new goal).
    void Reset();

    // One frame of walking to `goal`; arrived within `arriveRadius` (in x and z). `now` is the
    // bot's clock in seconds. Asks the hands for movement and look only.
    WalkStatus Step(const GameView& view, NavGrid& grid, const engine::Vector3& goal, float arriveRadius, BotInput& hands, double now);

    // Holds still: no movement, the camera left alone.
    static void Stop(BotInput& hands);

    const std::vector<engine::Vector3>& Path() const { return _path; }
    int Stalls() const { return _stalls; }
    std::string LastTrouble() const { return _trouble; }

private:
    bool Plan(const GameView& view, NavGrid& grid, const engine::Vector3& from, const engine::Vector3& goal, double now);

    std::vector<engine::Vector3> _path;
    size_t _next = 0;
    engine::Vector3 _plannedGoal{};
    bool _hasPlan = false;
    double _plannedAt = -1e9;

    // Progress watch.
    double _checkAt = 0.0;
    float _bestDistance = 1e9f;
    engine::Vector3 _lastPosition{};
    int _stalls = 0;
    int _answer = 0;         // the next way out to try
    double _backOffUntil = -1.0;
    float _sidestep = 1.0f;  // which way the next back-off sidesteps
    bool _jumpNow = false;
    std::string _trouble;
};

}  // namespace autoplay
