#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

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
    EXPECT_EQ(volume->log, (std::vector<std::string>{"enter Player", "exit Player"}));
}

TEST_F(ColliderComponentTest, RaysReturnCollidersNearestFirst) {
    for (int i = 1; i <= 3; ++i) {
        auto* o = SceneObject::Create("Target " + std::to_string(i));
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
    EXPECT_EQ(first.collider, hits[0].collider);
}

TEST_F(ColliderComponentTest, CharacterMoverStandsOnTheFloorAndDynamicBodiesFall) {
    Floor();
    auto* player = SceneObject::Create("Player");
    player->GetTransform().SetPosition(Vector3(0, 2, 0));
    auto* mover = player->AddComponent<CharacterMover>();
    mover->center = Vector3(0, 0.9f, 0);
    mover->Refresh();
    for (int i = 0; i < 60; ++i) {
        mover->Move(Vector3(0, -9.81f * Time::DeltaTime() * 2.0f, 0));
        Frames(1);
    }
    EXPECT_TRUE(mover->IsGrounded());
    EXPECT_NEAR(player->GetTransform().Position().y, 0.0f, 0.05f);

    auto* crate = SceneObject::Create("Crate");
    crate->GetTransform().SetPosition(Vector3(3, 3, 0));
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    Frames(120);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
}

}  // namespace

namespace {

TEST_F(ColliderComponentTest, ATriggerSeesACharacterTeleportedInAfterResting) {
    auto* volumeObject = SceneObject::Create("Volume");
    volumeObject->GetTransform().SetPosition(Vector3(10, 0, 0));
    auto* box = volumeObject->AddComponent<BoxCollider>();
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
        Frames(200 + phase);  // resting long enough to be put aside by the broadphase
        mover->Teleport(Vector3(10, 0, 0));
        Frames(3);
        ASSERT_EQ(volume->log.size(), phase == 0 ? 1u : 2u);
        EXPECT_EQ(volume->log.back(), "enter Robot");
    }
}

}  // namespace
