// A character that has settled on the ground is not swept again while nothing around it
// changes. Each case changes something near (or far from) a resting character and compares its
// next move with the move a character that never rested makes from the same spot in a world
// with the same change: resting must never hide a change that matters.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float HALF_HEIGHT = 0.9f;
constexpr float SKIN = 0.02f;
constexpr int FLOOR_LAYER = 3;
const PhysVec3 PRESS{0, -0.05f, 0};  // what a caller adds each frame for gravity

ColliderDesc Box(const PhysVec3& position, const PhysVec3& half, BodyType type = BodyType::Static) {
    ColliderDesc d;
    d.shape = ShapeDesc::Box(half);
    d.position = position;
    d.bodyType = type;
    d.mass = 1;
    return d;
}

// A floor, a crate far off, and a character standing on the floor.
struct Level {
    PhysicsWorld world;
    ColliderId floor = INVALID_COLLIDER;
    ColliderId crate = INVALID_COLLIDER;
    ColliderId hero = INVALID_COLLIDER;

    explicit Level(const PhysVec3& heroAt) {
        ColliderDesc floorDesc = Box({0, -0.5f, 0}, {20, 0.5f, 20});
        floorDesc.layer = FLOOR_LAYER;
        floor = world.AddCollider(floorDesc);
        crate = world.AddCollider(Box({15, 0.5f, 15}, {0.5f, 0.5f, 0.5f}));
        CharacterDesc d;
        d.radius = 0.4f;
        d.height = 2 * HALF_HEIGHT;
        d.skinWidth = SKIN;
        d.position = heroAt;
        hero = world.AddCharacter(d);
    }
};

struct Change {
    const char* name;
    std::function<void(Level&)> apply;
    bool staysPut;  // what the next move should find
};

TEST(CharacterRestTest, ARestingCharacterSeesEveryChangeThatMatters) {
    const std::vector<Change> changes = {
        {"nothing", [](Level&) {}, true},
        {"a crate moved far away", [](Level& l) { l.world.SetPose(l.crate, {-15, 0.5f, -15}, {}); }, true},
        {"the floor removed", [](Level& l) { l.world.RemoveCollider(l.floor); }, false},
        {"the floor switched off", [](Level& l) { l.world.SetEnabled(l.floor, false); }, false},
        {"the floor made a trigger", [](Level& l) { l.world.SetTrigger(l.floor, true); }, false},
        {"the floor lowered", [](Level& l) { l.world.SetPose(l.floor, {0, -1.5f, 0}, {}); }, false},
        {"the floor's layer no longer blocks it", [](Level& l) { l.world.SetLayerCollision(0, FLOOR_LAYER, false); }, false},
        {"the floor moved to a layer that does not block it",
         [](Level& l) {
             l.world.SetLayerCollision(0, 7, false);
             l.world.SetLayer(l.floor, 7);
         },
         false},
        {"a crate moved into it", [](Level& l) { l.world.SetPose(l.crate, {0.6f, 0.5f, 0}, {}); }, false},
        {"a crate added into it", [](Level& l) { l.world.AddCollider(Box({-0.6f, 0.5f, 0}, {0.5f, 0.5f, 0.5f})); }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Level rested({0, HALF_HEIGHT + 0.2f, 0});
        MoveResult r;
        for (int i = 0; i < 10; ++i) r = rested.world.MoveCharacter(rested.hero, PRESS);
        ASSERT_TRUE(r.grounded);
        const PhysVec3 at = rested.world.GetPose(rested.hero).position;

        // The same spot, reached without resting.
        Level fresh(at);
        change.apply(rested);
        change.apply(fresh);
        const MoveResult expected = fresh.world.MoveCharacter(fresh.hero, PRESS);
        const MoveResult got = rested.world.MoveCharacter(rested.hero, PRESS);
        EXPECT_NEAR(got.position.x, expected.position.x, 1e-4f);
        EXPECT_NEAR(got.position.y, expected.position.y, 1e-4f);
        EXPECT_NEAR(got.position.z, expected.position.z, 1e-4f);
        EXPECT_EQ(got.grounded, expected.grounded);
        EXPECT_EQ(LengthSquared(got.position - at) < 1e-8f, change.staysPut);
    }
}

TEST(CharacterRestTest, AFallingBodyLandsOnARestingCharacter) {
    Level level({0, HALF_HEIGHT + 0.2f, 0});
    for (int i = 0; i < 10; ++i) level.world.MoveCharacter(level.hero, PRESS);
    const ColliderId box = level.world.AddCollider(Box({0, 3.5f, 0}, {0.2f, 0.2f, 0.2f}, BodyType::Dynamic));
    for (int i = 0; i < 150; ++i) {
        level.world.MoveCharacter(level.hero, PRESS);
        level.world.Step(0.02f);
    }
    // On the capsule's top (2 * HALF_HEIGHT plus the skin), not through it to the floor.
    EXPECT_GT(level.world.GetPose(box).position.y, 2 * HALF_HEIGHT);
}

TEST(CharacterRestTest, TeleportingOrWalkingEndsTheRest) {
    Level level({0, HALF_HEIGHT + 0.2f, 0});
    for (int i = 0; i < 10; ++i) level.world.MoveCharacter(level.hero, PRESS);
    level.world.SetCharacterPosition(level.hero, {5, 3, 5});
    EXPECT_LT(level.world.MoveCharacter(level.hero, PRESS).position.y, 3.0f);  // falls from there

    for (int i = 0; i < 100; ++i) level.world.MoveCharacter(level.hero, PRESS);
    const MoveResult walked = level.world.MoveCharacter(level.hero, {0.1f, PRESS.y, 0});
    EXPECT_NEAR(walked.position.x, 5.1f, 1e-3f);
    EXPECT_TRUE(walked.grounded);
}

}  // namespace
}  // namespace engine
