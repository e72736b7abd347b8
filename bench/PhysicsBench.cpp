// One fixed physics step in a busy level: 250 dynamic crates and balls on the ground, 250
// kinematic movers posed every step (platforms, doors, carried things) and 200 trigger
// volumes they pass through. The goal is a median at or under 1 ms per step for the level
// as it plays (crates at rest until something hits them); the all-awake variant, with every
// crate thrown about at once, shows how close the worst case comes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr float DT = 0.02f;
constexpr int DYNAMIC_COUNT = 250;
constexpr int KINEMATIC_COUNT = 250;
constexpr int TRIGGER_COUNT = 200;
constexpr float SPACING = 3.0f;

struct Level {
    PhysicsWorld world;
    std::vector<ColliderId> dynamic;
    std::vector<ColliderId> kinematic;
    std::vector<PhysVec3> kinematicHome;
    ColliderId hero = INVALID_COLLIDER;
    int frame = 0;

    Level() {
        ColliderDesc ground;
        ground.shape = ShapeDesc::Box({200, 0.5f, 200});
        ground.position = {0, -0.5f, 0};
        world.AddCollider(ground);

        // Crates and balls on a grid, a few touching their neighbours.
        for (int i = 0; i < DYNAMIC_COUNT; ++i) {
            ColliderDesc d;
            d.shape = i % 2 ? ShapeDesc::Box({0.4f, 0.4f, 0.4f}) : ShapeDesc::Sphere(0.4f);
            d.bodyType = BodyType::Dynamic;
            d.position = {(i % 16) * SPACING * 0.5f, 0.45f, (i / 16) * SPACING};
            d.layer = 1;
            dynamic.push_back(world.AddCollider(d));
        }
        // Movers sweep back and forth on their own row, above the crates.
        for (int i = 0; i < KINEMATIC_COUNT; ++i) {
            ColliderDesc d;
            d.shape = ShapeDesc::Box({0.5f, 0.25f, 0.5f});
            d.bodyType = BodyType::Kinematic;
            d.position = {(i % 16) * SPACING, 2.0f, (i / 16) * SPACING + 1.5f};
            d.layer = 2;
            kinematic.push_back(world.AddCollider(d));
            kinematicHome.push_back(d.position);
        }
        // Trigger volumes straddling the movers' paths.
        for (int i = 0; i < TRIGGER_COUNT; ++i) {
            ColliderDesc d;
            d.shape = ShapeDesc::Box({1.0f, 1.5f, 1.0f});
            d.isTrigger = true;
            d.position = {(i % 14) * SPACING * 1.1f + 0.7f, 1.5f, (i / 14) * SPACING + 1.2f};
            d.layer = 3;
            world.AddCollider(d);
        }
        CharacterDesc c;
        c.position = {-5, 0.92f, -5};
        hero = world.AddCharacter(c);
        // Let the crates settle.
        for (int i = 0; i < 100; ++i) Frame();
    }

    void Frame() {
        const float t = frame * DT;
        for (size_t i = 0; i < kinematic.size(); ++i) {
            const PhysVec3& home = kinematicHome[i];
            world.SetPose(kinematic[i], {home.x + 2.0f * std::sin(t + 0.1f * i), home.y, home.z}, {});
        }
        world.Step(DT);
        ++frame;
    }
};

void BM_PhysicsStepSettled(benchmark::State& state) {
    Log::SetEcho(false);
    Level level;
    size_t events = 0;
    for (auto _ : state) {
        level.Frame();
        events += level.world.Events().size();
    }
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(events) / state.iterations());
}
BENCHMARK(BM_PhysicsStepSettled)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same level with every crate kept moving: nothing gets to sleep.
void BM_PhysicsStepAllAwake(benchmark::State& state) {
    Log::SetEcho(false);
    Level level;
    int kick = 0;
    for (auto _ : state) {
        if (level.frame % 25 == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < level.dynamic.size(); ++i) {
                const float a = 0.7f * static_cast<float>(i + kick);
                level.world.SetVelocity(level.dynamic[i], {2.0f * std::cos(a), 1.0f, 2.0f * std::sin(a)});
            }
            ++kick;
            state.ResumeTiming();
        }
        level.Frame();
    }
}
BENCHMARK(BM_PhysicsStepAllAwake)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PhysicsRaycastAll(benchmark::State& state) {
    Log::SetEcho(false);
    Level level;
    std::vector<RayHit> hits;
    int i = 0;
    for (auto _ : state) {
        const float z = static_cast<float>(i++ % 48);
        benchmark::DoNotOptimize(level.world.RaycastAll({-2, 0.4f, z}, {1, 0, 0}, 60, ALL_LAYERS, hits, true));
    }
}
BENCHMARK(BM_PhysicsRaycastAll)->Unit(benchmark::kMicrosecond);

void BM_PhysicsMoveCharacter(benchmark::State& state) {
    Log::SetEcho(false);
    Level level;
    int i = 0;
    for (auto _ : state) {
        // Walk a square among the crates so the mover keeps meeting obstacles.
        const int side = (i++ / 200) % 4;
        const PhysVec3 dirs[] = {{0.06f, -0.05f, 0}, {0, -0.05f, 0.06f}, {-0.06f, -0.05f, 0}, {0, -0.05f, -0.06f}};
        benchmark::DoNotOptimize(level.world.MoveCharacter(level.hero, dirs[side]));
    }
}
BENCHMARK(BM_PhysicsMoveCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace
