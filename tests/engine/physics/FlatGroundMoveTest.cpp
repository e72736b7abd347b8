// Moves across open floor are worked out on the floor's plane instead of through the backend's
// sweeps. Each case walks (falls, jumps, presses) a character for a while in two copies of the
// same level, one with that shortcut and one without, and the two must agree every frame,
// including where the floor ends or something else comes within reach and the shortcut has to
// give way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float HALF_HEIGHT = 0.9f;
constexpr float DT = 1.0f / 60.0f;
constexpr float GRAVITY = -9.81f;
constexpr float STICK = -2.0f;  // what a grounded caller presses down with, per second

ColliderDesc Box(const PhysVec3& position, const PhysVec3& half) {
    ColliderDesc d;
    d.shape = ShapeDesc::Box(half);
    d.position = position;
    return d;
}

struct Level {
    PhysicsWorld world;
    ColliderId hero = INVALID_COLLIDER;

    Level(bool shortcut, float floorTop, const PhysVec3& heroAt, bool crate) {
        world.SetFlatGroundShortcut(shortcut);
        world.AddCollider(Box({0, floorTop - 0.5f, 0}, {10, 0.5f, 10}));
        if (crate) world.AddCollider(Box({3, floorTop + 0.5f, 0}, {0.5f, 0.5f, 0.5f}));
        // A step up onto a raised floor beyond x = 10.
        world.AddCollider(Box({15, floorTop - 0.4f, 0}, {5, 0.5f, 10}));
        CharacterDesc d;
        d.radius = 0.4f;
        d.height = 2 * HALF_HEIGHT;
        d.position = heroAt;
        hero = world.AddCharacter(d);
    }
};

struct Walk {
    const char* name;
    PhysVec3 start;          // feet
    PhysVec3 velocity;       // horizontal, per second
    float jumpSpeed = 0.0f;  // upward on the first frame
    int frames = 120;
    float floorTop = 0.0f;
    bool crate = false;
};

TEST(FlatGroundMoveTest, TheShortcutAndTheFullSweepsAgree) {
    const std::vector<Walk> walks = {
        {"standing", {0, 0.02f, 0}, {0, 0, 0}},
        {"walking slowly", {0, 0.02f, 0}, {0.5f, 0, 0.2f}},
        {"walking a patrol's pace", {-2, 0.02f, 1}, {0, 0, 3}},
        {"running diagonally", {-5, 0.02f, -5}, {4.2f, 0, 4.2f}},
        {"falling onto the floor", {1, 1.5f, 1}, {1, 0, 0}},
        {"jumping while walking", {0, 0.02f, 0}, {2, 0, 0}, 5.0f},
        {"on a raised floor", {0, 2.02f, 0}, {-1, 0, 2}, 0.0f, 120, 2.0f},
        {"below the floor's top, pushed out", {0, -0.1f, 0}, {1, 0, 0}, 0.0f, 30},
        {"into a crate", {0, 0.02f, 0}, {3, 0, 0}, 0.0f, 120, 0.0f, true},
        {"past a crate, sliding along it", {0, 0.02f, 0.6f}, {3, 0, 0.5f}, 0.0f, 120, 0.0f, true},
        {"up the step where the floor ends", {7, 0.02f, 0}, {3, 0, 0}},
        {"off the floor's far edge", {0, 0.02f, 7}, {0, 0, 3}},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        const PhysVec3 at{walk.start.x, walk.start.y + walk.floorTop + HALF_HEIGHT, walk.start.z};
        Level quick(true, walk.floorTop, at, walk.crate), full(false, walk.floorTop, at, walk.crate);
        float vertical = walk.jumpSpeed;
        for (int frame = 0; frame < walk.frames; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            vertical += GRAVITY * DT;
            const PhysVec3 d{walk.velocity.x * DT, vertical * DT, walk.velocity.z * DT};
            const MoveResult got = quick.world.MoveCharacter(quick.hero, d);
            const MoveResult expected = full.world.MoveCharacter(full.hero, d);
            ASSERT_NEAR(got.position.x, expected.position.x, 1e-5f);
            ASSERT_NEAR(got.position.y, expected.position.y, 1e-5f);
            ASSERT_NEAR(got.position.z, expected.position.z, 1e-5f);
            ASSERT_EQ(got.grounded, expected.grounded);
            ASSERT_EQ(got.collidedBelow, expected.collidedBelow);
            ASSERT_EQ(got.collidedSides, expected.collidedSides);
            ASSERT_EQ(got.collidedAbove, expected.collidedAbove);
            if (got.grounded && vertical < 0) vertical = STICK;
        }
    }
}

}  // namespace
}  // namespace engine
