// The frame loop under many small behaviours: N patrolling robots, each a behaviour on its own
// object, and one updater that lets one close and one distant robot think each frame. What this
// measures is the world's cost per behaviour (visiting, hooks, transforms), not physics or AI.
// The goal: 1,000 robots in 15 us a frame or less, and the cost growing linearly to 10,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include "AllocationCounter.h"

namespace {

using engine::Vector3;

constexpr int GRID_WIDTH = 40;
constexpr float GRID_SPACING = 3.0f;
constexpr float WAYPOINT_SPACING = 2.0f;
constexpr float PATROL_SPEED = 3.0f;
constexpr float ARRIVAL_DISTANCE = 0.1f;
constexpr float CLOSE_DISTANCE_SQUARED = 1600.0f;
constexpr float THINK_DISTANCE = 10.0f;
const Vector3 PLAYER_POSITION(61.0f, 0.0f, 37.0f);

class PatrolRobot : public engine::Behaviour {
public:
    void SetRoute(const Vector3& corner) {
        _waypoints[0] = corner;
        _waypoints[1] = corner + Vector3(WAYPOINT_SPACING, 0.0f, 0.0f);
        _waypoints[2] = corner + Vector3(WAYPOINT_SPACING, 0.0f, WAYPOINT_SPACING);
        _waypoints[3] = corner + Vector3(0.0f, 0.0f, WAYPOINT_SPACING);
    }

    // Faces the player when near enough to notice it.
    void Think(const Vector3& player) {
        engine::Transform& t = GetTransform();
        const Vector3 toPlayer = player - t.Position();
        if (toPlayer.SqrMagnitude() < THINK_DISTANCE * THINK_DISTANCE) t.LookAt(player);
        ++_thoughts;
    }
    long Thoughts() const { return _thoughts; }

protected:
    void OnFrame() override {
        engine::Transform& t = GetTransform();
        Vector3 position = t.Position();
        const Vector3 toWaypoint = _waypoints[_current] - position;
        const float distance = toWaypoint.Magnitude();
        if (distance > 0.0f) position += toWaypoint * (std::min(PATROL_SPEED * engine::Time::DeltaTime(), distance) / distance);
        t.SetPosition(position);
        if ((_waypoints[_current] - position).Magnitude() < ARRIVAL_DISTANCE) _current = (_current + 1) % 4;
    }

private:
    Vector3 _waypoints[4];
    int _current = 1;
    long _thoughts = 0;
};

// One close and one distant robot a frame; the split is redone at the end of each distant sweep.
class PatrolUpdater : public engine::Behaviour {
public:
    void Collect(std::vector<PatrolRobot*> robots) {
        _robots = std::move(robots);
        _close.reserve(_robots.size());
        _distant.reserve(_robots.size());
        Split();
    }
    size_t CloseCount() const { return _close.size(); }

protected:
    void OnFrame() override {
        if (_nextClose < _close.size()) {
            _close[_nextClose++]->Think(PLAYER_POSITION);
        } else {
            _nextClose = 0;
        }
        if (_nextDistant < _distant.size()) {
            _distant[_nextDistant++]->Think(PLAYER_POSITION);
        } else {
            _nextDistant = 0;
            Split();
        }
    }

private:
    void Split() {
        _close.clear();
        _distant.clear();
        for (PatrolRobot* r : _robots) {
            const float d2 = (r->GetTransform().Position() - PLAYER_POSITION).SqrMagnitude();
            (d2 < CLOSE_DISTANCE_SQUARED ? _close : _distant).push_back(r);
        }
    }

    std::vector<PatrolRobot*> _robots, _close, _distant;
    size_t _nextClose = 0;
    size_t _nextDistant = 0;
};

void BM_PatrolFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    // Nothing left of a game an earlier benchmark ran: only the robots and the engine's systems.
    engine::ResetProcessState();
    const int count = static_cast<int>(state.range(0));
    std::vector<PatrolRobot*> robots;
    robots.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vector3 corner(static_cast<float>(i % GRID_WIDTH) * GRID_SPACING, 0.0f, static_cast<float>(i / GRID_WIDTH) * GRID_SPACING);
        engine::SceneObject* o = engine::SceneObject::Create("Robot");
        o->GetTransform().SetPosition(corner);
        auto* robot = o->AddComponent<PatrolRobot>();
        robot->SetRoute(corner);
        robots.push_back(robot);
    }
    auto* updater = engine::SceneObject::Create("Updater")->AddComponent<PatrolUpdater>();
    updater->Collect(robots);

    engine::World& world = engine::World::Get();
    constexpr double FRAME = 1.0 / 60.0;
    // Past the first-frame hooks; the lists already have their final size.
    for (int i = 0; i < 120; ++i) world.Tick(FRAME);
    const long allocationsBefore = AllocationCount();
    for (auto _ : state) world.Tick(FRAME);
    const long allocations = AllocationCount() - allocationsBefore;

    state.counters["robots"] = count;
    state.counters["close"] = static_cast<double>(updater->CloseCount());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["s/robot"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(robots.front()->Thoughts());
    engine::ResetProcessState();
}
BENCHMARK(BM_PatrolFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
