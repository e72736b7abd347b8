/*
 * Tests the collider components through whole scene objects: trigger callbacks, ray queries,
 * falling and standing, and shapes the physics world refuses. The tests build objects, run frames
 * with Frames, then read back transforms, logs or handles. A collider builds its shape when it
 * becomes active, so fields changed after that need Refresh, while fields set on an inactive
 * object are picked up on activation.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Records callbacks in order, under the name of the other object, so a test can compare the whole
// history and notice missing or repeated calls.
class Volume : public Behaviour {
public:
    std::vector<std::string> log;
    void OnBodyEnter(Collider& c) override { log.push_back("enter " + c.Object().Name()); }
    void OnBodyExit(Collider& c) override { log.push_back("exit " + c.Object().Name()); }
};

class ColliderComponentTest : public testsupport::EngineTest {
protected:
    SceneObject* Floor() {
        auto* floor = SceneObject::Create("Floor");
        // Here size is the full extent, not the half extent, so a height of 1 centred at -0.5 puts
        // the top at y = 0.
        floor->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = Vector3(40, 1, 40);
        // Fields set after attaching: rebuild the shape.
        floor->GetComponent<BoxCollider>()->Refresh();
        return floor;
    }
};

TEST_F(ColliderComponentTest, TriggerVolumesTellBothSidesOnEnterAndExit) {
    auto* volumeObject = SceneObject::Create("Kill Volume");
    volumeObject->GetTransform().SetPosition(Vector3(0, 0, 5));
    auto* box = volumeObject->AddComponent<BoxCollider>();
    box->size = Vector3(2, 2, 2);
    box->SetIsTrigger(true);
    box->Refresh();
    auto* volume = volumeObject->AddComponent<Volume>();

    auto* player = SceneObject::Create("Player");
    player->GetTransform().SetPosition(Vector3(0, 1, 0));
    auto* mover = player->AddComponent<CharacterMover>();
    auto* playerSide = player->AddComponent<Volume>();

    Frames(3);
    EXPECT_TRUE(volume->log.empty());
    for (int i = 0; i < 10; ++i) {
        // The volume covers z from 4 to 6. Ten moves of 0.5 bring the player from 0 to 5, inside
        // it, and the next ten to 10, beyond it. A frame after each move lets the engine see the
        // positions in between.
        mover->Move(Vector3(0, 0, 0.5f));
        Frames(1);
    }
    ASSERT_FALSE(volume->log.empty());
    EXPECT_EQ(volume->log.front(), "enter Player");
    EXPECT_EQ(playerSide->log.front(), "enter Kill Volume");
    for (int i = 0; i < 10; ++i) {
        mover->Move(Vector3(0, 0, 0.5f));
        Frames(1);
    }
    // Compares the complete log: staying inside for several frames must not repeat the enter call.
    EXPECT_EQ(volume->log, (std::vector<std::string>{"enter Player", "exit Player"}));
}

TEST_F(ColliderComponentTest, RaysReturnCollidersNearestFirst) {
    for (int i = 1; i <= 3; ++i) {
        auto* o = SceneObject::Create("Target " + std::to_string(i));
        // Targets sit at z = 3, 6 and 9. The nearest surface is expected at 2.5, which is 3 less
        // the default sphere radius of 0.5.
        o->GetTransform().SetPosition(Vector3(0, 0, static_cast<float>(i * 3)));
        o->AddComponent<SphereCollider>();
    }
    Frames(1);
    std::vector<RaycastHit> hits;
    ASSERT_EQ(Physics::RaycastAll(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, hits), 3);
    EXPECT_EQ(hits[0].collider->Object().Name(), "Target 1");
    EXPECT_EQ(hits[2].collider->Object().Name(), "Target 3");
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    RaycastHit first;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, first));
    // The single-hit query must agree with the first entry of the sorted list.
    EXPECT_EQ(first.collider, hits[0].collider);
}

TEST_F(ColliderComponentTest, CharacterMoverStandsOnTheFloorAndDynamicBodiesFall) {
    Floor();
    auto* player = SceneObject::Create("Player");
    player->GetTransform().SetPosition(Vector3(0, 2, 0));
    auto* mover = player->AddComponent<CharacterMover>();
    // Raises the capsule above the object's origin, so the origin marks the feet and should end
    // near y = 0 on the floor.
    mover->center = Vector3(0, 0.9f, 0);
    mover->Refresh();
    for (int i = 0; i < 60; ++i) {
        // The mover takes a displacement, so the speed is multiplied by the frame time. The fall
        // has a constant speed of 19.62 and does not accelerate.
        mover->Move(Vector3(0, -9.81f * Time::DeltaTime() * 2.0f, 0));
        Frames(1);
    }
    EXPECT_TRUE(mover->IsGrounded());
    EXPECT_NEAR(player->GetTransform().Position().y, 0.0f, 0.05f);

    auto* crate = SceneObject::Create("Crate");
    crate->GetTransform().SetPosition(Vector3(3, 3, 0));
    // The default box comes to rest with its centre 0.5 above the floor, half of its height. The
    // Rigidbody added next is what makes it fall.
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    Frames(120);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
}

// A collider the world refuses must not stay behind in the physics system: it used to be
// registered under the invalid handle and kept in the step order after its object was freed.
TEST_F(ColliderComponentTest, RefusedCollidersAreNeverRegisteredAndGoCleanly) {
    struct Case {
        const char* name;
        std::function<Collider*(SceneObject&)> make;  // on an inactive object: fields before enabling
    };
    const std::vector<Case> cases = {
        {"zero scale", [](SceneObject& o) {
             o.GetTransform().SetLocalScale(Vector3(1, 0, 1));
             return o.AddComponent<BoxCollider>();
         }},
        {"box of size 0", [](SceneObject& o) {
             auto* box = o.AddComponent<BoxCollider>();
             box->size = Vector3(2, 2, 0);
             return box;
         }},
        {"sphere of radius 0", [](SceneObject& o) {
             auto* sphere = o.AddComponent<SphereCollider>();
             sphere->radius = 0;
             return sphere;
         }},
        {"capsule of negative radius", [](SceneObject& o) {
             auto* capsule = o.AddComponent<CapsuleCollider>();
             capsule->radius = -1;
             return capsule;
         }},
        {"mesh without triangles", [](SceneObject& o) {
             auto* mesh = o.AddComponent<MeshCollider>();
             mesh->vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)};
             return mesh;
         }},
        {"character of radius 0", [](SceneObject& o) {
             auto* mover = o.AddComponent<CharacterMover>();
             mover->radius = 0;
             return mover;
         }},
    };
    Floor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* o = SceneObject::Create(c.name);
        // Deactivated before the collider is added. Otherwise it would be built at once from its
        // valid default fields and the bad ones would not be tested at activation.
        o->SetActive(false);
        Collider* collider = c.make(*o);
        {
            // The inner scope limits the capture to activation, the moment when the refusal must
            // be logged.
            LogCapture capture;
            o->SetActive(true);
            EXPECT_TRUE(capture.Contains("refused"));
        }
        EXPECT_EQ(collider->Id(), INVALID_COLLIDER);
        // A lookup by the invalid handle must find nothing; a hit would mean the refused collider
        // had been stored under it.
        EXPECT_EQ(Physics::FromId(INVALID_COLLIDER), nullptr);
        collider->Refresh();  // still refused: still not registered
        EXPECT_EQ(Physics::FromId(INVALID_COLLIDER), nullptr);
        Frames(2);
        // The frames after this would reach a freed collider if the physics system still listed
        // it.
        Destroy(o);
        Frames(3);  // fixed steps walk the registered colliders
    }
    // Once the fields make a shape, the collider takes part again.
    auto* o = SceneObject::Create("Fixed later");
    o->SetActive(false);
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->radius = 0;
    o->SetActive(true);
    sphere->radius = 0.5f;
    // Changing the radius alone does not build a shape. Refresh has to try again and register the
    // collider even though its first attempt was refused.
    sphere->Refresh();
    ASSERT_NE(sphere->Id(), INVALID_COLLIDER);
    EXPECT_EQ(Physics::FromId(sphere->Id()), sphere);
}

}  // namespace

namespace {

TEST_F(ColliderComponentTest, ATriggerSeesACharacterTeleportedInAfterResting) {
    auto* volumeObject = SceneObject::Create("Volume");
    volumeObject->GetTransform().SetPosition(Vector3(10, 0, 0));
    auto* box = volumeObject->AddComponent<BoxCollider>();
    // Only 0.2 high and centred at y = 0, the volume spans -0.1 to 0.1, so it meets just the
    // bottom of the robot's capsule.
    box->size = Vector3(4, 0.2f, 4);
    box->SetIsTrigger(true);
    box->Refresh();
    auto* volume = volumeObject->AddComponent<Volume>();
    auto* robot = SceneObject::Create("Robot");
    auto* mover = robot->AddComponent<CharacterMover>();
    mover->center = Vector3(0, 0.9f, 0);
    mover->Refresh();
    for (int phase = 0; phase < 3; ++phase) {
        SCOPED_TRACE(phase);
        volume->log.clear();
        mover->Teleport(Vector3(-10, 0, 0));
        // Each phase waits one frame longer than the last, so the result does not hang on one
        // exact resting time.
        Frames(200 + phase);  // resting long enough to be put aside by the broadphase
        mover->Teleport(Vector3(10, 0, 0));
        Frames(3);
        // The robot starts at the origin, outside the volume, so phase 0 logs only an enter. Later
        // phases begin inside it, and teleporting away adds an exit first.
        ASSERT_EQ(volume->log.size(), phase == 0 ? 1u : 2u);
        EXPECT_EQ(volume->log.back(), "enter Robot");
    }
}

}  // namespace
