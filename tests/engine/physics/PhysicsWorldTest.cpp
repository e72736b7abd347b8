/*
 * Checks a physics world through its public calls: trigger events, dynamic and kinematic bodies,
 * refusal of bad descriptions, dead handles, rays and sphere casts. A test adds colliders, keeps
 * the returned ids, changes poses or flags, steps the world, and then reads events, poses or
 * velocities. Trigger changes show up in the events of the next step, so StepEvents runs one step
 * and copies what it reported. Ray tests query without stepping. The trigger and ray tests share
 * their setup through fixtures, whose members are built afresh for each test.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Fifty steps make one simulated second, so loop counts below read as time: 150 steps are 3
// seconds.
constexpr float DT = 0.02f;

ColliderDesc Box(const PhysVec3& position, const PhysVec3& half, BodyType type = BodyType::Static, int layer = 0) {
    ColliderDesc d;
    d.shape = ShapeDesc::Box(half);
    d.position = position;
    d.bodyType = type;
    d.layer = layer;
    return d;
}

ColliderDesc TriggerBox(const PhysVec3& position, const PhysVec3& half, int layer = 0) {
    ColliderDesc d = Box(position, half, BodyType::Static, layer);
    d.isTrigger = true;
    return d;
}

ColliderDesc Sphere(const PhysVec3& position, float radius, BodyType type = BodyType::Kinematic, int layer = 0) {
    ColliderDesc d;
    d.shape = ShapeDesc::Sphere(radius);
    d.position = position;
    d.bodyType = type;
    d.layer = layer;
    return d;
}

// Holds the fields of a TriggerEvent that the tests compare, with the equality that lets EXPECT_EQ
// check whole vectors, order included.
struct Ev {
    TriggerEvent::Type type;
    ColliderId trigger;
    ColliderId other;
    bool operator==(const Ev& o) const { return type == o.type && trigger == o.trigger && other == o.other; }
};

// GoogleTest finds this by argument-dependent lookup and prints failed comparisons as
// Enter(trigger, other) instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Ev& e) {
    return os << (e.type == TriggerEvent::Enter ? "Enter(" : "Exit(") << e.trigger << ", " << e.other << ")";
}

// Each call advances the world by one step, so two calls in a row check two different steps. The
// events are copied out, which keeps a result independent of later steps.
std::vector<Ev> StepEvents(PhysicsWorld& world) {
    world.Step(DT);
    std::vector<Ev> out;
    for (const TriggerEvent& e : world.Events()) out.push_back({e.type, e.trigger, e.other});
    return out;
}

// Well outside the fixture's trigger, which reaches from -1 to 1 on each axis.
const PhysVec3 FAR_AWAY{50, 0, 0};
const PhysVec3 ORIGIN{0, 0, 0};

class TriggerTest : public ::testing::Test {
protected:
    // Members initialise in declaration order: the world has to exist before the two AddCollider
    // calls, and the trigger is added before the body, an order the event-ordering test relies on.
    PhysicsWorld world;
    ColliderId trigger = world.AddCollider(TriggerBox(ORIGIN, {1, 1, 1}));
    ColliderId body = world.AddCollider(Sphere(FAR_AWAY, 0.25f));
};

TEST_F(TriggerTest, EnterOnceStayQuietExitOnce) {
    EXPECT_TRUE(StepEvents(world).empty());
    world.SetPose(body, {0.5f, 0, 0}, {});
    EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Enter, trigger, body}}));
    // Still inside, so moving within the trigger must not count as a new Enter.
    world.SetPose(body, {-0.5f, 0.2f, 0}, {});
    EXPECT_TRUE(StepEvents(world).empty());
    EXPECT_TRUE(StepEvents(world).empty());
    world.SetPose(body, FAR_AWAY, {});
    EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Exit, trigger, body}}));
    EXPECT_TRUE(StepEvents(world).empty());
}

TEST(TriggerShapes, UseTheExactShapeNotItsBounds) {
    // Each body sits first inside the trigger's bounding box but outside its shape, then
    // just inside the shape. Covers every shape pairing the overlap test treats separately.
    const float quarterTurn = 0.3826834f;  // sin(22.5 degrees): a 45 degree turn about y
    struct Case {
        const char* name;
        ShapeDesc trigger;
        // Components run x, y, z, w, holding the sine and cosine of half the turn angle.
        PhysQuat triggerRotation;
        ShapeDesc body;
        PhysVec3 outside, inside;
    };
    // The sphere at (0.9, 0.9) is 1.27 from the centre, beyond the radii's sum of 1.25, and 0.81
    // away at (0.7, 0.4). The turned box holds points with |x| + |z| up to 1.41: the body's
    // nearest corner gives 0.95 + 0.95 = 1.9 outside and 0.45 + 0.45 = 0.9 inside. The sphere is
    // 0.42 from the box's edge, then 0.28, against a radius of 0.4. Capsule heights include the
    // caps, so the 1.8 capsule's lower cap centre is 0.5 below its middle: 0.49 from the edge,
    // then 0.28.
    const Case cases[] = {
        {"sphere in sphere", ShapeDesc::Sphere(1), {}, ShapeDesc::Sphere(0.25f), {0.9f, 0.9f, 0}, {0.7f, 0.4f, 0}},
        {"box in turned box", ShapeDesc::Box({1, 1, 1}), {0, quarterTurn, 0, 0.9238795f}, ShapeDesc::Box({0.25f, 0.25f, 0.25f}),
         {1.2f, 0, 1.2f}, {0.7f, 0, 0.7f}},
        {"sphere in box", ShapeDesc::Box({1, 1, 1}), {}, ShapeDesc::Sphere(0.4f), {1.3f, 1.3f, 0}, {1.2f, 1.2f, 0}},
        {"capsule in box", ShapeDesc::Box({1, 1, 1}), {}, ShapeDesc::Capsule(0.4f, 1.8f), {1.35f, 1.85f, 0}, {1.2f, 1.7f, 0}},
        {"capsule in sphere", ShapeDesc::Sphere(1), {}, ShapeDesc::Capsule(0.25f, 1.5f), {0.9f, 1.4f, 0}, {0.7f, 0.9f, 0}},
    };
    for (const Case& c : cases) {
        // A fresh world per case keeps an earlier pair from adding events to this one.
        PhysicsWorld world;
        ColliderDesc t;
        t.shape = c.trigger;
        t.rotation = c.triggerRotation;
        t.isTrigger = true;
        const ColliderId trigger = world.AddCollider(t);
        ColliderDesc b;
        b.shape = c.body;
        b.bodyType = BodyType::Kinematic;
        b.position = c.outside;
        const ColliderId body = world.AddCollider(b);
        // The quiet first step is what catches a test against bounding boxes, which would already
        // report Enter here.
        EXPECT_TRUE(StepEvents(world).empty()) << c.name;
        world.SetPose(body, c.inside, {});
        EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Enter, trigger, body}})) << c.name;
    }
}

TEST_F(TriggerTest, MovingTheTriggerOverStillBodiesCountsToo) {
    world.SetPose(body, {10, 0, 0}, {});
    EXPECT_TRUE(StepEvents(world).empty());
    // The trigger now spans 9.5 to 11.5 on x and so covers the body at 10, which has not moved
    // since the previous step.
    world.SetPose(trigger, {10.5f, 0, 0}, {});
    EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Enter, trigger, body}}));
    EXPECT_TRUE(StepEvents(world).empty());
    world.SetPose(trigger, ORIGIN, {});
    EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Exit, trigger, body}}));
}

TEST_F(TriggerTest, DisabledTriggerForgetsSilentlyAndReportsOccupantsWhenEnabledAgain) {
    world.SetPose(body, ORIGIN, {});
    ASSERT_EQ(StepEvents(world).size(), 1u);

    // The occupant gets no Exit when its trigger is disabled, unlike the case where the occupant
    // itself goes away. Code that pairs Enter with Exit has to allow for this.
    world.SetEnabled(trigger, false);
    EXPECT_TRUE(StepEvents(world).empty());
    world.SetPose(body, {0.3f, 0, 0}, {});
    EXPECT_TRUE(StepEvents(world).empty());

    world.SetEnabled(trigger, true);
    // The body never left the volume, yet it is reported again because the trigger dropped its
    // record of occupants when it was disabled.
    EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Enter, trigger, body}}));
}

TEST_F(TriggerTest, DisablingOrRemovingAnOccupantExitsIt) {
    const ColliderId second = world.AddCollider(Sphere(ORIGIN, 0.25f));
    world.SetPose(body, ORIGIN, {});
    ASSERT_EQ(StepEvents(world).size(), 2u);

    // The body stays in place; losing its enabled state alone ends the overlap, and getting it
    // back starts a new one.
    world.SetEnabled(body, false);
    EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Exit, trigger, body}}));
    world.SetEnabled(body, true);
    EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Enter, trigger, body}}));

    world.RemoveCollider(second);
    // The Exit still carries the id of a collider that no longer exists, so a listener must not
    // assume it can look that id up. UserData answers null for it.
    EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Exit, trigger, second}}));
    EXPECT_EQ(world.UserData(second), nullptr);
    EXPECT_TRUE(StepEvents(world).empty());
}

TEST_F(TriggerTest, SimultaneousEventsAreOrderedByTriggerThenOther) {
    // Spans -0.5 to 1.5 on x, so both triggers contain both bodies at the poses set below. The ids
    // were handed out in the order trigger, body, trigger2, body2, which is the order expected
    // within each group.
    const ColliderId trigger2 = world.AddCollider(TriggerBox({0.5f, 0, 0}, {1, 1, 1}));
    const ColliderId body2 = world.AddCollider(Sphere(FAR_AWAY, 0.25f));
    // Move the later body first: the order must not depend on who moved first.
    world.SetPose(body2, {0.2f, 0, 0}, {});
    world.SetPose(body, {0.1f, 0, 0}, {});
    // The two triggers overlap, so each also reports the other.
    EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Enter, trigger, body},
                                                  {TriggerEvent::Enter, trigger, trigger2},
                                                  {TriggerEvent::Enter, trigger, body2},
                                                  {TriggerEvent::Enter, trigger2, trigger},
                                                  {TriggerEvent::Enter, trigger2, body},
                                                  {TriggerEvent::Enter, trigger2, body2}}));
}

TEST_F(TriggerTest, LayerMatrixDecidesWhatATriggerSees) {
    world.SetLayer(body, 3);
    // The pair is given as (0, 3) here and as (3, 0) below: the matrix is symmetric, and the
    // argument order must not matter.
    world.SetLayerCollision(0, 3, false);
    world.SetPose(body, ORIGIN, {});
    EXPECT_TRUE(StepEvents(world).empty());
    world.SetLayerCollision(3, 0, true);
    EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Enter, trigger, body}}));
    // The body stays where it is from here on. Changing its layer and switching that pair off must
    // end an overlap that has already been reported.
    world.SetLayer(body, 4);
    world.SetLayerCollision(4, 0, false);
    EXPECT_EQ(StepEvents(world), (std::vector<Ev>{{TriggerEvent::Exit, trigger, body}}));
}

TEST_F(TriggerTest, SeesDynamicBodiesWhereTheStepLeftThem) {
    // The ball's underside starts at 1.6 - 0.25 = 1.35 and the trigger's top is at 1, so contact
    // begins once the centre falls below 1.25.
    ColliderDesc ball = Sphere({0, 1.6f, 0}, 0.25f, BodyType::Dynamic);
    const ColliderId falling = world.AddCollider(ball);
    // Falling from 0.35 above the trigger top takes a handful of steps; the Enter must come
    // on the step whose motion carried the ball in, not one late.
    int enteredAt = -1;
    // Stops at the first Enter, so the pose read after the loop belongs to the step that reported
    // it. Fifty steps without one leave enteredAt at -1 and fail the test.
    for (int i = 0; i < 50 && enteredAt < 0; ++i) {
        for (const Ev& e : StepEvents(world))
            if (e.type == TriggerEvent::Enter && e.other == falling) enteredAt = i;
    }
    ASSERT_GE(enteredAt, 0);
    EXPECT_LT(world.GetPose(falling).position.y, 1.25f);
}

// --- Bodies ------------------------------------------------------------------------------

TEST(PhysicsBodies, DynamicBodyFallsAndRestsOnTheFloor) {
    PhysicsWorld world;
    world.AddCollider(Box({0, -0.5f, 0}, {10, 0.5f, 10}));
    const ColliderId crate = world.AddCollider(Box({0, 3, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic));
    const ColliderId floating = world.AddCollider(Box({3, 3, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic));
    world.SetUseGravity(floating, false);
    // Three seconds is enough for the crate to drop 2.5 and settle with its centre at 0.5, half
    // its height above the floor's top at 0. The floating box must hold its height for as long.
    for (int i = 0; i < 150; ++i) world.Step(DT);
    EXPECT_NEAR(world.GetPose(crate).position.y, 0.5f, 0.03f);
    EXPECT_NEAR(world.GetVelocity(crate).y, 0.0f, 0.05f);
    EXPECT_NEAR(world.GetPose(floating).position.y, 3.0f, 1e-4f);

    // With gravity off, one step at 1 m/s moves it 1 * 0.02, from 3 to 3.02.
    world.SetVelocity(floating, {1, 0, 0});
    world.Step(DT);
    EXPECT_NEAR(world.GetPose(floating).position.x, 3.02f, 1e-3f);
    // No step follows before the velocity is read: an impulse changes it at once.
    world.AddImpulse(floating, {0, 2, 0});  // mass 1: +2 m/s
    EXPECT_NEAR(world.GetVelocity(floating).y, 2.0f, 1e-4f);
}

TEST(PhysicsBodies, KinematicVelocityIsTheLastStepsDisplacement) {
    PhysicsWorld world;
    const ColliderId platform = world.AddCollider(Box({0, 0, 0}, {1, 0.1f, 1}, BodyType::Kinematic));
    // The velocity comes from the pose change over the step: 0.1 / 0.02 = 5.
    world.SetPose(platform, {0.1f, 0, 0}, {});
    world.Step(DT);
    EXPECT_NEAR(world.GetVelocity(platform).x, 5.0f, 1e-3f);
    // No new pose was set, so the displacement is zero. A velocity kept from the step before would
    // carry riders along on a platform that has stopped.
    world.Step(DT);
    EXPECT_NEAR(world.GetVelocity(platform).x, 0.0f, 1e-5f);
}

TEST(PhysicsBodies, RemovingTheSupportWakesWhatRestsOnIt) {
    PhysicsWorld world;
    const ColliderId shelf = world.AddCollider(Box({0, -0.5f, 0}, {2, 0.5f, 2}));
    // Placed exactly on the shelf's top at 0, so it rests from the first step.
    const ColliderId crate = world.AddCollider(Box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic));
    for (int i = 0; i < 200; ++i) world.Step(DT);  // long enough to fall asleep
    world.RemoveCollider(shelf);
    // In half a second the crate has to drop from 0.5 to below -0.5. A body left asleep would hang
    // at 0.5 with nothing under it.
    for (int i = 0; i < 25; ++i) world.Step(DT);
    EXPECT_LT(world.GetPose(crate).position.y, -0.5f);
}

TEST(PhysicsBodies, LayerMatrixLetsBodiesPassThrough) {
    PhysicsWorld world;
    world.AddCollider(Box({0, -0.5f, 0}, {10, 0.5f, 10}, BodyType::Static, 1));
    const ColliderId ghost = world.AddCollider(Box({0, 1, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic, 2));
    // Set as (1, 2) and queried as (2, 1), since the matrix holds one answer per pair.
    world.SetLayerCollision(1, 2, false);
    EXPECT_FALSE(world.LayersCollide(2, 1));
    for (int i = 0; i < 50; ++i) world.Step(DT);
    // Resting on the floor would leave the centre at 0.5; below -1 the centre has passed the
    // floor's underside.
    EXPECT_LT(world.GetPose(ghost).position.y, -1.0f);
}

TEST(PhysicsWorldInput, RejectsDescriptionsThatMakeNoShape) {
    using Cause = ColliderRefusal::Cause;
    struct Case {
        const char* name;
        ColliderDesc desc;
        Cause cause;
        const char* message;
    };
    // The three vertices are fixed, so valid indices are 0 to 2 and each mesh case differs only in
    // its indices or body type.
    auto mesh = [](std::vector<uint32_t> indices, BodyType type) {
        ColliderDesc d;
        d.shape = ShapeDesc::Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, std::move(indices));
        d.bodyType = type;
        return d;
    };
    auto scaled = [](ColliderDesc d, const PhysVec3& scale) {
        d.scale = scale;
        return d;
    };
    ColliderDesc badLayer = Box(ORIGIN, {1, 1, 1});
    // One past the highest layer, 31.
    badLayer.layer = 32;
    const Case cases[] = {
        {"layer", badLayer, Cause::Layer, "outside 0..31"},
        {"flat box", Box(ORIGIN, {1, 0, 1}), Cause::Shape, "size above zero"},
        {"nan pose", Box({NAN, 0, 0}, {1, 1, 1}), Cause::Pose, "not finite"},
        {"zero scale", scaled(Box(ORIGIN, {1, 1, 1}), {1, 0, 1}), Cause::Scale, "scale"},
        {"infinite scale", scaled(Sphere(ORIGIN, 1), {INFINITY, 1, 1}), Cause::Scale, "scale"},
        {"zero sphere", Sphere(ORIGIN, 0), Cause::Shape, "radius above zero"},
        {"negative capsule", [] {
             ColliderDesc d;
             d.shape = ShapeDesc::Capsule(-0.5f, 2);
             return d;
         }(),
         Cause::Shape, "radius above zero"},
        {"index past vertices", mesh({0, 1, 3}, BodyType::Static), Cause::Shape, "past its 3 vertices"},
        {"partial triangle", mesh({0, 1}, BodyType::Static), Cause::Shape, "three indices"},
        {"no triangles", mesh({}, BodyType::Static), Cause::Shape, "at least one triangle"},
        {"dynamic mesh", mesh({0, 1, 2}, BodyType::Dynamic), Cause::Body, "cannot be a dynamic body"},
    };
    // Shared by the cases on purpose: the count of zero after the loop shows that no refused
    // description left a collider behind.
    PhysicsWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check that content runs before anything is built says the same as the world.
        const std::optional<ColliderRefusal> refusal = PhysicsWorld::CheckCollider(c.desc);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->cause, c.cause);
        // Has to exist before AddCollider, whose log message it is there to catch, and ends with
        // each case so one message cannot satisfy the next.
        LogCapture capture;
        EXPECT_EQ(world.AddCollider(c.desc), INVALID_COLLIDER);
        EXPECT_TRUE(capture.Contains(c.message)) << refusal->reason;
        EXPECT_TRUE(capture.Contains(refusal->reason));
    }
    EXPECT_EQ(world.ColliderCount(), 0u);
    // The same box and triangle without a defect are accepted, which ties the refusals above to
    // the one thing each case changed.
    EXPECT_FALSE(PhysicsWorld::CheckCollider(Box(ORIGIN, {1, 1, 1})).has_value());
    EXPECT_FALSE(PhysicsWorld::CheckCollider(mesh({0, 1, 2}, BodyType::Static)).has_value());
}

TEST(PhysicsWorldInput, RejectsCharactersWithoutARadius) {
    // NaN compares false with everything, so a plain check for radius <= 0 would let it through.
    for (float radius : {0.0f, -0.4f, NAN}) {
        SCOPED_TRACE(radius);
        CharacterDesc d;
        d.radius = radius;
        const std::optional<ColliderRefusal> refusal = PhysicsWorld::CheckCharacter(d);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->cause, ColliderRefusal::Cause::Shape);
        PhysicsWorld world;
        LogCapture capture;
        EXPECT_EQ(world.AddCharacter(d), INVALID_COLLIDER);
        EXPECT_TRUE(capture.Contains(refusal->reason));
        EXPECT_EQ(world.ColliderCount(), 0u);
    }
    EXPECT_FALSE(PhysicsWorld::CheckCharacter(CharacterDesc{}).has_value());
}

TEST(PhysicsWorldInput, StaleHandlesStayDead) {
    PhysicsWorld world;
    const ColliderId first = world.AddCollider(Box(ORIGIN, {1, 1, 1}));
    world.RemoveCollider(first);
    // The new collider may take over the freed place, but its id has to differ or an old handle
    // would silently reach it.
    const ColliderId reused = world.AddCollider(Box(ORIGIN, {1, 1, 1}));
    EXPECT_NE(first, reused);
    EXPECT_FALSE(world.IsValid(first));
    LogCapture capture;
    // A dead handle is logged and otherwise ignored; had it reached the new collider, its x would
    // now read 1 instead of 0.
    world.SetPose(first, {1, 1, 1}, {});
    EXPECT_TRUE(capture.Contains("no collider"));
    EXPECT_EQ(world.GetPose(reused).position.x, 0.0f);
}

// --- Rays --------------------------------------------------------------------------------

class RayTest : public ::testing::Test {
protected:
    PhysicsWorld world;
    // Three crates along +x with their near faces at 1.5, 4.5 and 7.5; the middle one on
    // layer 1, and a trigger between the first two.
    ColliderId near = world.AddCollider(Box({2, 0, 0}, {0.5f, 0.5f, 0.5f}));
    ColliderId middle = world.AddCollider(Box({5, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Static, 1));
    ColliderId far = world.AddCollider(Box({8, 0, 0}, {0.5f, 0.5f, 0.5f}));
    ColliderId zone = world.AddCollider(TriggerBox({3.5f, 0, 0}, {0.25f, 1, 1}));
    // Reused between queries, so RaycastAll must replace the old contents rather than append to
    // them.
    std::vector<RayHit> hits;
};

TEST_F(RayTest, AllHitsComeNearestFirstWithTheirEntryPoints) {
    // Not unit length on purpose.
    ASSERT_EQ(world.RaycastAll({0, 0, 0}, {3, 0, 0}, 100, ALL_LAYERS, hits), 3);
    const ColliderId order[] = {near, middle, far};
    // Distances are in world units whatever the direction's length. Counted in multiples of the
    // direction, which is 3 long, the first would be 0.5.
    const float distance[] = {1.5f, 4.5f, 7.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].collider, order[i]);
        EXPECT_NEAR(hits[i].distance, distance[i], 1e-3f);
        EXPECT_NEAR(hits[i].point.x, distance[i], 1e-3f);
        EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-3f);
    }
    RayHit closest;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100, ALL_LAYERS, closest));
    EXPECT_EQ(closest.collider, near);
}

TEST_F(RayTest, MaskTriggersAndDistanceFilter) {
    struct Case {
        const char* name;
        uint32_t mask;
        bool triggers;
        float maxDistance;
        std::vector<ColliderId> expected;
    };
    // The crates are entered at 1.5, 4.5 and 7.5 and the trigger at 3.25. A limit of 5 therefore
    // keeps two crates, and 1.4 ends just before the first. The trigger has to be sorted in
    // between, not added at the end.
    const Case cases[] = {
        {"skip layer 1", ~LayerBit(1), false, 100, {near, far}},
        {"only layer 1", LayerBit(1), false, 100, {middle}},
        {"with triggers", ALL_LAYERS, true, 100, {near, zone, middle, far}},
        {"short", ALL_LAYERS, false, 5, {near, middle}},
        {"too short", ALL_LAYERS, false, 1.4f, {}},
    };
    for (const Case& c : cases) {
        world.RaycastAll({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, hits, c.triggers);
        std::vector<ColliderId> got;
        for (const RayHit& h : hits) got.push_back(h.collider);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(RayTest, StartingInsideAColliderSkipsIt) {
    // The ray starts at the first crate's centre. That crate gives neither a hit at distance zero
    // nor one on its far side.
    ASSERT_EQ(world.RaycastAll({2, 0, 0}, {1, 0, 0}, 100, ALL_LAYERS, hits), 2);
    EXPECT_EQ(hits[0].collider, middle);
    RayHit hit;
    ASSERT_TRUE(world.Raycast({2, 0, 0}, {1, 0, 0}, 100, ALL_LAYERS, hit));
    EXPECT_EQ(hit.collider, middle);
}

TEST_F(RayTest, DegenerateRaysAndDisabledCollidersFindNothing) {
    // A zero direction, a zero length and a NaN length each count as no ray, with no hits, rather
    // than spreading NaN into the results.
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {0, 0, 0}, 100, ALL_LAYERS, hits), 0);
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {1, 0, 0}, 0, ALL_LAYERS, hits), 0);
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {1, 0, 0}, NAN, ALL_LAYERS, hits), 0);
    world.SetEnabled(near, false);
    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100, ALL_LAYERS, hit));
    EXPECT_EQ(hit.collider, middle);
}

TEST_F(RayTest, RotatedScaledAndMeshShapes) {
    // A box turned 45 degrees about y shows an edge to the ray at sqrt(2) * 0.5 * scale.
    ColliderDesc turned = Box({0, 0, 10}, {0.5f, 0.5f, 0.5f});
    // The angle is pi / 8, half of the 45 degree turn, as a quaternion needs.
    turned.rotation = {0, std::sin(0.3926991f), 0, std::cos(0.3926991f)};
    turned.scale = {2, 2, 2};
    const ColliderId diamond = world.AddCollider(turned);
    ColliderDesc ground;
    // The quad is split along the diagonal between vertices 0 and 2, and the downward ray below
    // meets exactly that shared edge. It must not slip between the two triangles.
    ground.shape = ShapeDesc::Mesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    ground.position = {0, -3, 0};
    const ColliderId floor = world.AddCollider(ground);

    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, ALL_LAYERS, hit));
    EXPECT_EQ(hit.collider, diamond);
    // The scaled half size is 1, so the edge stands sqrt(2) = 1.41 in front of the centre and the
    // hit comes at about 8.59.
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 0.05f);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, -1, 0}, 100, ALL_LAYERS, hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(RayTest, SphereCastStopsWhereTheSphereTouches) {
    RayHit hit;
    ASSERT_TRUE(world.SphereCast({0, 0.9f, 0}, 0.5f, {1, 0, 0}, 100, ALL_LAYERS, hit));
    // The sphere's underside dips 0.1 below the first crate's top, so it meets the edge early.
    EXPECT_EQ(hit.collider, near);
    // The edge is 0.4 below the sphere's centre, so contact comes sqrt(0.25 - 0.16) = 0.3 before
    // the face, at a distance of about 1.2.
    EXPECT_LT(hit.distance, 1.5f);
    EXPECT_FALSE(world.SphereCast({0, 2, 0}, 0.5f, {1, 0, 0}, 100, ALL_LAYERS, hit));
    // Starting inside the first crate: it is skipped like a ray would skip it.
    ASSERT_TRUE(world.SphereCast({2, 0, 0}, 0.2f, {1, 0, 0}, 100, ALL_LAYERS, hit));
    EXPECT_EQ(hit.collider, middle);
    // The distance is how far the centre travels, not how far away the contact point is: the face
    // at 4.5 less the radius 0.2 and the start at 2 gives 2.3.
    EXPECT_NEAR(hit.distance, 2.3f, 1e-2f);
}

}  // namespace
}  // namespace engine
