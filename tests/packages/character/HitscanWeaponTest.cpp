/*
 * Fires a hitscan weapon along a line of characters and checks who is damaged, how often it may
 * fire and what becomes of its muzzle flash. The fixture lines up the shooter, a shield it owns, a
 * near robot and a far robot along z, and records each shot through onFire. A test calls Use() and
 * reads the result from the weapon, the targets' health and that record. Shots depend on game
 * time, so a test must step past the fire interval before it fires again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "packages/character/HitscanWeapon.h"
#include "packages/character/MuzzleFlash.h"
#include "packages/character/ObjectPool.h"
#include "packages/character/WeaponPerspectiveProperties.h"
#include "tests/packages/character/CharacterFixture.h"

using namespace engine;

namespace character::testing {
namespace {

// The game's way to reach a character from a separate hit box: a pointer component.
class HealthPointer : public Behaviour {
public:
    Ref<CharacterHealth> health;
};

class PointerWeapon : public HitscanWeapon {
public:
    // A HealthPointer on the struck object decides alone: even if its reference is empty, the base
    // lookup isn't tried. Other colliders fall through to the base class.
    CharacterHealth* FindHealth(Collider& collider) const override {
        if (auto* p = collider.Object().GetComponent<HealthPointer>()) return p->health.Get();
        return HitscanWeapon::FindHealth(collider);
    }
};

class HitscanWeaponTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Floor();
        shooter = Character("Player", Vector3(0, 0, 0));
        // A shield of the shooter's own, right in front of the muzzle.
        auto* shield = SceneObject::Create("Shield", shooter);
        // The shield is a child of the shooter, which is what lets the weapon tell it from a
        // stranger's. The muzzle ends up at z 0.6 + 0.3 = 0.9, behind the shield's centre at 1.5,
        // so each forward shot meets it first.
        shield->GetTransform().SetLocalPosition(Vector3(0, 1.4f, 1.5f));
        shield->AddComponent<BoxCollider>();
        auto* gun = SceneObject::Create("Gun", shooter);
        gun->GetTransform().SetLocalPosition(Vector3(0, 1.4f, 0.6f));
        auto* muzzle = SceneObject::Create("Muzzle", gun);
        muzzle->GetTransform().SetLocalPosition(Vector3(0, 0, 0.3f));
        weapon = gun->AddComponent<PointerWeapon>();
        auto* perspective = gun->AddComponent<WeaponPerspectiveProperties>();
        perspective->SetFirePointLocation(gun);
        perspective->SetMuzzleFlashLocation(muzzle);
        // Against the robots' health of 50, one shot leaves 10 and a second one kills. A fire rate
        // of 2 means half a second, or 30 frames, between shots.
        weapon->damage = 40;
        weapon->fireRate = 2;
        weapon->muzzleFlash = Template::FromText(R"({"root": {"name": "Flash", "components": [{"type": "MuzzleFlash", "duration": 0.1}]}})", "Flash.json");
        near = Character("Near Robot", Vector3(0, 0, 6), 50);
        far = Character("Far Robot", Vector3(0, 0, 12), 50);
        weapon->onFire.AddListener(Callback<Vector3, Vector3, CharacterHealth*>::Keyed(this, [this](Vector3, Vector3 end, CharacterHealth* h) {
            shots.push_back(h);
            ends.push_back(end);
        }));
        Step(2);
    }
    CharacterHealth* Health(SceneObject* o) { return o->GetComponent<CharacterHealth>(); }

    SceneObject* shooter = nullptr;
    SceneObject* near = nullptr;
    SceneObject* far = nullptr;
    PointerWeapon* weapon = nullptr;
    // Grows in step with ends: the same index in both is the same shot. An entry is null when the
    // shot struck something that has no health.
    std::vector<CharacterHealth*> shots;
    std::vector<Vector3> ends;
};

TEST_F(HitscanWeaponTest, ShotPassesOverTheShootersBodyAndDamagesTheFirstCharacter) {
    ASSERT_TRUE(weapon->Use());
    // Shield, near robot and far robot were all on the ray, nearest first.
    ASSERT_EQ(weapon->Hits().size(), 3u);
    EXPECT_EQ(weapon->Hits()[0].collider->Object().Name(), "Shield");
    EXPECT_EQ(&weapon->ShotHit().collider->Object(), near);
    EXPECT_EQ(Health(near)->Value(), 10.0f);
    EXPECT_EQ(Health(far)->Value(), 50.0f);
    EXPECT_EQ(shots, (std::vector<CharacterHealth*>{Health(near)}));
    // The robot stands at z 6 and its body reaches 0.4 towards the shooter, so the ray ends on its
    // surface at 5.6.
    EXPECT_NEAR(ends[0].z, 6.0f - 0.4f, 0.05f);

    // The fire rate holds the next shot back until half a second has passed.
    EXPECT_FALSE(weapon->Use());
    // After 29 frames about 0.483 seconds have passed, just short of the interval. Two more make
    // 31 frames, one past the limit, so rounding in the clock can't decide the result.
    Step(29);
    EXPECT_FALSE(weapon->Use());
    Step(2);
    EXPECT_TRUE(weapon->Use());
    EXPECT_FALSE(Health(near)->IsAlive());
}

TEST_F(HitscanWeaponTest, SceneryStopsTheShotAndHitBoxesReachTheirCharacter) {
    auto* wall = SceneObject::Create("Wall");
    wall->GetTransform().SetPosition(Vector3(0, 1.4f, 9));
    // The wall stands at z 9, between the robots at 6 and 12, so it is the first thing struck once
    // the near one is out of the way.
    wall->AddComponent<BoxCollider>()->size = Vector3(4, 4, 0.2f);
    wall->GetComponent<BoxCollider>()->Refresh();
    near->GetComponent<CharacterMover>()->SetEnabled(false);  // out of the way
    Step(1);
    weapon->Use();
    EXPECT_EQ(&weapon->ShotHit().collider->Object(), wall);
    EXPECT_TRUE(weapon->ShotTaken());
    EXPECT_EQ(shots, (std::vector<CharacterHealth*>{nullptr}));
    EXPECT_EQ(Health(far)->Value(), 50.0f);

    // A hit box that only points at its character.
    auto* box = SceneObject::Create("Hit Box");
    // The box floats at z 4, in front of the wall that still shields the far robot. Its health can
    // therefore drop from 50 to 10 only through the pointer.
    box->GetTransform().SetPosition(Vector3(0, 1.4f, 4));
    box->AddComponent<SphereCollider>();
    box->AddComponent<HealthPointer>()->health.Reset(Health(far));
    Step(31);
    ASSERT_TRUE(weapon->Use());
    EXPECT_EQ(Health(far)->Value(), 10.0f);
    EXPECT_EQ(weapon->LastTarget(), Health(far));
}

TEST_F(HitscanWeaponTest, MuzzleFlashComesFromThePoolRolledByWholeDegreesAndGoesBack) {
    weapon->Use();
    SceneObject* flash = weapon->SpawnedMuzzleFlash();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(ObjectPool::IsPooled(flash));
    EXPECT_EQ(flash->Parent()->Name(), "Muzzle");
    EXPECT_TRUE(Approximately(flash->GetTransform().Position(), shooter->Find("Gun/Muzzle")->GetTransform().Position()));
    // The tolerance takes up the rounding of turning a rotation back into angles.
    const float roll = flash->GetTransform().LocalEulerAngles().z;
    EXPECT_NEAR(roll, std::round(roll), 0.05f);

    // Ten frames are about 0.17 seconds, against a flash duration of 0.1.
    Step(10);  // longer than the flash lasts
    EXPECT_FALSE(flash->ActiveSelf());
    EXPECT_EQ(ObjectPool::AvailableCount(weapon->muzzleFlash), 1u);
    // With the ten frames above this makes 35, past the 30 the fire rate asks for. The pool holds
    // just the one returned flash, so the next shot has to bring back the same object.
    Step(25);
    ASSERT_TRUE(weapon->Use());
    EXPECT_EQ(weapon->SpawnedMuzzleFlash(), flash);
    EXPECT_TRUE(flash->ActiveInHierarchy());
}

TEST_F(HitscanWeaponTest, DeadShooterCannotFire) {
    Health(shooter)->Kill();
    EXPECT_FALSE(weapon->Use());
    EXPECT_TRUE(shots.empty());
}

}  // namespace
}  // namespace character::testing
