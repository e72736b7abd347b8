/*
 * Drives capsule characters through a physics world and checks where they end up and which
 * contacts a move reports. Every test starts with a fresh world holding one floor, spawns a
 * character, and moves it by displacements, not velocities. MoveCharacter takes effect at once,
 * without a world step; Step is needed only where trigger events and velocity are examined.
 * Gravity is not applied by the move itself, so tests that need ground contact add a small
 * downward part to each displacement.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A capsule 1.8 tall: standing on y = 0 puts its centre at 0.9 plus the skin.
constexpr float RADIUS = 0.4f;
constexpr float HALF_HEIGHT = 0.9f;
constexpr float SKIN = 0.02f;
constexpr float GRAVITY_STEP = -0.05f;  // what a caller would add per move

// Takes the centre and half extents, so a box resting on the floor needs a y position equal to its
// half height. The large mass matters for the dynamic crate that has to block a character.
ColliderDesc Box(const PhysVec3& position, const PhysVec3& half, BodyType type = BodyType::Static) {
    ColliderDesc d;
    d.shape = ShapeDesc::Box(half);
    d.position = position;
    d.bodyType = type;
    d.mass = 500;
    return d;
}

class CharacterTest : public ::testing::Test {
protected:
    // Centre -0.5 plus half height 0.5 puts the top face at y = 0, the level the expected heights
    // are measured from.
    void SetUp() override { world.AddCollider(Box({0, -0.5f, 0}, {20, 0.5f, 20})); }

    // The position is the capsule's centre, not its feet. Step and slope limits are left at
    // CharacterDesc's defaults, so the ledge and slope tests depend on those defaults.
    ColliderId Spawn(const PhysVec3& position) {
        CharacterDesc d;
        d.radius = RADIUS;
        d.height = 2 * HALF_HEIGHT;
        d.skinWidth = SKIN;
        d.position = position;
        return world.AddCharacter(d);
    }

    // Returns the result of the last move only, so a contact that happened earlier and then ended
    // is not seen by the caller.
    MoveResult Walk(ColliderId id, const PhysVec3& perMove, int moves) {
        MoveResult last;
        for (int i = 0; i < moves; ++i) last = world.MoveCharacter(id, perMove);
        return last;
    }

    PhysVec3 Position(ColliderId id) const { return world.GetPose(id).position; }

    PhysicsWorld world;
};

TEST_F(CharacterTest, LandsOnTheFloorAndStaysOnIt) {
    const ColliderId hero = Spawn({0, 1.5f, 0});
    EXPECT_FALSE(world.IsGrounded(hero));
    // Fifteen moves ask for 1.5 down, but only 0.58 is free (1.5 to 0.92). The rest press against
    // the floor, so the last result must report contact.
    MoveResult r = Walk(hero, {0, -0.1f, 0}, 15);
    EXPECT_TRUE(r.grounded);
    EXPECT_TRUE(r.collidedBelow);
    EXPECT_FALSE(r.collidedSides);
    EXPECT_NEAR(Position(hero).y, HALF_HEIGHT + SKIN, 0.01f);

    for (int i = 0; i < 100; ++i) {
        r = world.MoveCharacter(hero, {0.05f, GRAVITY_STEP, 0});
        ASSERT_TRUE(r.grounded) << "move " << i;
        // The capsule may use up its skin, but it must not sink into the floor itself by more than
        // the tolerance.
        ASSERT_GE(Position(hero).y, HALF_HEIGHT - 1e-3f) << "sank at move " << i;
        ASSERT_LE(Position(hero).y, HALF_HEIGHT + SKIN + 1e-3f) << "lifted at move " << i;
    }
    EXPECT_NEAR(Position(hero).x, 5.0f, 0.01f);
    EXPECT_TRUE(world.IsGrounded(hero));

    // Walking off into the air: no ground any more.
    world.SetCharacterPosition(hero, {0, 5, 0});
    // Holds straight after the teleport, before any move: setting the position must drop the old
    // ground contact.
    EXPECT_FALSE(world.IsGrounded(hero));
    EXPECT_FALSE(world.MoveCharacter(hero, {0.1f, 0, 0}).grounded);
}

TEST_F(CharacterTest, PushedOutWhenStartingInsideTheFloor) {
    const ColliderId hero = Spawn({0, HALF_HEIGHT - 0.15f, 0});
    // A move of zero length still has to resolve the overlap. The capsule starts 0.15 deep in the
    // floor.
    const MoveResult r = world.MoveCharacter(hero, {0, 0, 0});
    EXPECT_GE(r.position.y, HALF_HEIGHT - 1e-3f);
    EXPECT_TRUE(r.grounded);
}

TEST_F(CharacterTest, SlidesAlongWallsWithoutPassingThem) {
    // The same wall as a static box and as a heavy crate: both block.
    for (BodyType type : {BodyType::Static, BodyType::Dynamic}) {
        PhysicsWorld& w = world;
        const ColliderId wall = w.AddCollider(Box({2, 1, 0}, {0.5f, 1, 10}, type));
        const ColliderId hero = Spawn({0, HALF_HEIGHT + SKIN, 0});
        bool sawSides = false;
        for (int i = 0; i < 60; ++i) {
            // Sixty moves ask for 6 along x and 3 along z. The wall's face is at 1.5, so the
            // centre must stop near 1.5 - 0.4 = 1.1 while z still covers its full 3.
            const MoveResult r = w.MoveCharacter(hero, {0.1f, GRAVITY_STEP, 0.05f});
            sawSides = sawSides || r.collidedSides;
            ASSERT_LE(Position(hero).x, 1.5f - RADIUS + 1e-3f) << "through the wall at move " << i;
        }
        EXPECT_TRUE(sawSides);
        EXPECT_GT(Position(hero).x, 1.5f - RADIUS - 2 * SKIN);
        EXPECT_NEAR(Position(hero).z, 3.0f, 0.05f);  // the sideways part is kept
        // The world is shared by both passes, so the wall and character must go before the next
        // pair is placed in the same spot.
        w.RemoveCollider(wall);
        w.RemoveCollider(hero);
    }
}

TEST_F(CharacterTest, ClimbsLedgesUpToTheStepOffset) {
    struct Case {
        float ledge;
        bool climbs;
    };
    // The default step limit has to lie between 0.25 and 0.45 for these cases to hold.
    for (const Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}}) {
        // The ledge's face is at x = 1.
        const ColliderId ledge = world.AddCollider(Box({3, c.ledge / 2, 0}, {2, c.ledge / 2, 2}));
        const ColliderId hero = Spawn({0, HALF_HEIGHT + SKIN, 0});
        // Sixty moves ask for 3 along x. A climber gets well onto the ledge, which runs from x = 1
        // to 5; a blocked one stops with its centre near 1 - 0.4 = 0.6.
        const MoveResult r = Walk(hero, {0.05f, GRAVITY_STEP, 0}, 60);
        if (c.climbs) {
            EXPECT_GT(Position(hero).x, 2.5f) << "ledge " << c.ledge;
            EXPECT_NEAR(Position(hero).y, c.ledge + HALF_HEIGHT + SKIN, 0.02f) << "ledge " << c.ledge;
            EXPECT_TRUE(r.grounded) << "ledge " << c.ledge;
        } else {
            EXPECT_LT(Position(hero).x, 1.0f - RADIUS + 1e-3f) << "ledge " << c.ledge;
            EXPECT_NEAR(Position(hero).y, HALF_HEIGHT + SKIN, 0.02f) << "ledge " << c.ledge;
            EXPECT_TRUE(r.collidedSides) << "ledge " << c.ledge;
        }
        world.RemoveCollider(ledge);
        world.RemoveCollider(hero);
    }
}

TEST_F(CharacterTest, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{25, true}, Case{40, true}, Case{55, false}, Case{70, false}}) {
        // A ramp rising along +x from its foot at x = 1, three metres long.
        const float rise = 3 * std::tan(c.degrees * 3.14159265f / 180);
        ColliderDesc ramp;
        // Two triangles share the diagonal from vertex 0 to 2. Their winding makes the cross
        // product of the edges point up and towards -x, the side the character comes from.
        ramp.shape = ShapeDesc::Mesh({{1, 0, -3}, {1, 0, 3}, {4, rise, 3}, {4, rise, -3}}, {0, 1, 2, 0, 2, 3});
        const ColliderId slope = world.AddCollider(ramp);
        const ColliderId hero = Spawn({0, HALF_HEIGHT + SKIN, 0});
        Walk(hero, {0.05f, GRAVITY_STEP, 0}, 50);
        if (c.climbs) {
            EXPECT_GT(Position(hero).y, HALF_HEIGHT + 0.5f) << c.degrees << " degrees";
        } else {
            // Allows a slight lift from the rounded bottom meeting the ramp, but no real climb.
            EXPECT_LT(Position(hero).y, HALF_HEIGHT + 0.1f) << c.degrees << " degrees";
            EXPECT_LT(Position(hero).x, 1.0f) << c.degrees << " degrees";
        }
        world.RemoveCollider(slope);
        world.RemoveCollider(hero);
    }
}

TEST_F(CharacterTest, SlidesDownSlopesTooSteepToStandOn) {
    const float rise = 3 * std::tan(60 * 3.14159265f / 180);
    ColliderDesc ramp;
    ramp.shape = ShapeDesc::Mesh({{1, 0, -3}, {1, 0, 3}, {4, rise, 3}, {4, rise, -3}}, {0, 1, 2, 0, 2, 3});
    world.AddCollider(ramp);
    // At x = 2.5 the ramp is 1.5 * tan(60) = 2.6 high and the capsule's lowest point is at 3.1, so
    // it starts clear of the surface and falls onto it.
    const ColliderId hero = Spawn({2.5f, 4, 0});
    // The moves point straight down, so any travel along x comes from sliding on the ramp.
    const MoveResult r = Walk(hero, {0, -0.1f, 0}, 80);
    EXPECT_LT(Position(hero).x, 1.0f);  // ended at the foot, on the floor
    EXPECT_TRUE(r.grounded);
}

TEST_F(CharacterTest, JumpStopsUnderACeiling) {
    world.AddCollider(Box({0, 2.5f, 0}, {5, 0.25f, 5}));  // underside at 2.25
    const ColliderId hero = Spawn({0, HALF_HEIGHT + SKIN, 0});
    // The head starts at 1.82 and a rise of 1.0 would take it to 2.82, through the ceiling, in a
    // single move.
    const MoveResult r = world.MoveCharacter(hero, {0.2f, 1.0f, 0});
    EXPECT_TRUE(r.collidedAbove);
    EXPECT_FALSE(r.grounded);
    EXPECT_LE(Position(hero).y + HALF_HEIGHT, 2.25f);
    EXPECT_GT(Position(hero).y + HALF_HEIGHT, 2.25f - 2 * SKIN);
    EXPECT_NEAR(Position(hero).x, 0.2f, 1e-3f);  // the sideways part goes on
}

TEST_F(CharacterTest, RejectsAShapelessCapsule) {
    CharacterDesc d;
    d.radius = 0;
    // Must exist before the call below, so that the message logged by the refusal is caught.
    LogCapture capture;
    EXPECT_EQ(world.AddCharacter(d), INVALID_COLLIDER);
    EXPECT_TRUE(capture.Contains("radius"));
}

TEST_F(CharacterTest, TriggersSeeTheCharacterOnTheNextStep) {
    ColliderDesc zone = Box({2, 1, 0}, {0.5f, 1, 1});
    zone.isTrigger = true;
    const ColliderId trigger = world.AddCollider(zone);
    const ColliderId hero = Spawn({0, HALF_HEIGHT + SKIN, 0});
    // This step sees the character outside the zone, which gives the next step a starting position
    // to measure both the entry and the velocity from.
    world.Step(0.02f);
    const MoveResult r = world.MoveCharacter(hero, {2, 0, 0});
    EXPECT_FALSE(r.collidedSides);  // triggers do not block
    EXPECT_NEAR(r.position.x, 2.0f, 1e-4f);
    // The move alone raises no event, although the character now stands inside the zone; events
    // come from Step.
    EXPECT_TRUE(world.Events().empty());
    world.Step(0.02f);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].trigger, trigger);
    EXPECT_EQ(world.Events()[0].other, hero);
    EXPECT_NEAR(world.GetVelocity(hero).x, 100.0f, 0.01f);  // 2 m in one 0.02 s step
}

}  // namespace
}  // namespace engine
