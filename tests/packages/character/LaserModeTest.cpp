/*
 * Checks the weapon's laser mode, its lights, its AI shots and its aiming through a camera. The
 * fixture builds a shooter whose gun has two muzzles and a light, and whose flash template carries
 * two line beams. The tests switch modes with SetLaser(), fire with Use() or TryFire(), and read
 * back the spawned flashes, the beams' end points, the light's state or the target's health. Its
 * first argument turns on the beams, the second adds the second muzzle and the third the lights.
 * Each shot needs at least one frame after the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/content/Template.h"
#include "engine/render/LineRenderer.h"
#include "packages/character/HitscanWeapon.h"
#include "packages/character/MuzzleFlash.h"
#include "packages/character/ObjectPool.h"
#include "packages/character/WeaponPerspectiveProperties.h"
#include "tests/packages/character/CharacterFixture.h"

using namespace engine;

namespace character::testing {
namespace {

// A laser's flash: a glow and two beams that fade on their own.
constexpr const char* LASER = R"({"root": {"name": "Laser", "children": [
    {"name": "Glow", "active": false, "components": [{"type": "MuzzleFlash", "duration": 0.05}]},
    {"name": "Beam", "active": false, "components": [{"type": "MuzzleFlash", "duration": 0.1}, {"type": "LineRenderer"}]},
    {"name": "Core", "active": false, "components": [{"type": "MuzzleFlash", "duration": 0.1}, {"type": "LineRenderer"}]}]}})";

class LaserModeTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Floor();
        shooter = Character("Shooter", Vector3(0, 0, 0));
        gun = SceneObject::Create("Gun", shooter);
        // The gun is off centre, so a beam that wrongly started or ended on the shooter's middle
        // line would show. The fire point is at (0.4, 1.4, 0.5), the first muzzle at x 0.4 and the
        // second at 0.4 - 0.8 = -0.4, both at z 0.8.
        gun->GetTransform().SetLocalPosition(Vector3(0.4f, 1.4f, 0.5f));
        muzzle = SceneObject::Create("Muzzle", gun);
        muzzle->GetTransform().SetLocalPosition(Vector3(0, 0, 0.3f));
        second = SceneObject::Create("Second Muzzle", gun);
        second->GetTransform().SetLocalPosition(Vector3(-0.8f, 0, 0.3f));
        light = SceneObject::Create("Light", gun);
        light->SetActive(false);
        weapon = gun->AddComponent<HitscanWeapon>();
        weapon->useCharacterInput = false;
        // The interval of 0.01 seconds is shorter than one frame of 1/60, so a single Step between
        // shots is enough.
        weapon->fireRate = 100;
        weapon->muzzleFlash = Template::FromText(LASER, "Laser.json");
        perspective = gun->AddComponent<WeaponPerspectiveProperties>();
        perspective->SetFirePointLocation(gun);
        perspective->SetMuzzleFlashLocation(muzzle);
        perspective->SetSecondMuzzleFlashLocation(second);
        perspective->SetLights({Ref<SceneObject>(light)});
        Step(1);
    }
    // The beams below a flash, with their two end points.
    static std::vector<std::pair<Vector3, Vector3>> Beams(SceneObject* flash) {
        std::vector<std::pair<Vector3, Vector3>> out;
        // A line lacking a point gives a zero vector for it, so a beam that was never drawn comes
        // out as a pair of zero vectors.
        for (LineRenderer* line : flash->GetComponentsInChildren<LineRenderer>(true))
            out.emplace_back(line->PositionCount() > 0 ? line->WorldPosition(0) : Vector3(), line->PositionCount() > 1 ? line->WorldPosition(1) : Vector3());
        return out;
    }
    // The wall is 0.2 thick, so its near face lies 0.1 before the given z: a wall at z 8 is struck
    // at 7.9. The frame stepped before returning also counts towards the fire interval.
    SceneObject* Wall(const Vector3& at) {
        auto* wall = SceneObject::Create("Wall");
        wall->GetTransform().SetPosition(at);
        auto* box = wall->AddComponent<BoxCollider>();
        box->size = Vector3(6, 4, 0.2f);
        box->Refresh();
        Step(1);
        return wall;
    }

    SceneObject* shooter = nullptr;
    SceneObject* gun = nullptr;
    SceneObject* muzzle = nullptr;
    SceneObject* second = nullptr;
    SceneObject* light = nullptr;
    HitscanWeapon* weapon = nullptr;
    WeaponPerspectiveProperties* perspective = nullptr;
};

TEST_F(LaserModeTest, BeamsRunFromEachMuzzleToTheHitOrToAPointAheadOfAndBelowTheFirePoint) {
    weapon->SetLaser(true, true);
    const Vector3 fire = gun->GetTransform().Position();
    struct Case {
        const char* what;
        bool wall;
        Vector3 end;
    };
    // With the fire point at (0.4, 1.4, 0.5), a miss ends the beams at (0.4, -0.1, 10.5), ten
    // ahead and 1.5 down. A hit ends them at (0.4, 1.4, 7.9), on the face of the wall.
    const Case cases[] = {
        {"nothing hit", false, fire + Vector3(0, 0, 10) + Vector3(0, -1.5f, 0)},
        {"a wall hit", true, Vector3(fire.x, fire.y, 7.9f)},
    };
    for (const Case& c : cases) {
        // Centred on x 0 and 6 wide, the wall covers x -3 to 3 and so lies across the shot at x
        // 0.4.
        SceneObject* wall = c.wall ? Wall(Vector3(0, 1.5f, 8)) : nullptr;
        // Twenty frames are a third of a second, longer than any part of the flash lasts. The
        // parts have faded before the next case, so finding them active there is the work of the
        // new shot.
        Step(20);
        ASSERT_TRUE(weapon->Use()) << c.what;
        EXPECT_EQ(weapon->IsHitting(), c.wall) << c.what;
        // Each flash is paired with the muzzle it must hang from. The beams start at different
        // muzzles but share one end point, since there is a single ray from the fire point.
        for (auto [flash, from] : {std::pair{weapon->SpawnedMuzzleFlash(), muzzle}, std::pair{weapon->SecondSpawnedMuzzleFlash(), second}}) {
            ASSERT_NE(flash, nullptr) << c.what;
            EXPECT_EQ(flash->Parent(), from) << c.what;
            const float roll = flash->GetTransform().LocalEulerAngles().z;
            EXPECT_NEAR(roll, std::round(roll), 0.05f) << c.what;
            const auto beams = Beams(flash);
            ASSERT_EQ(beams.size(), 2u) << c.what;
            for (const auto& [start, end] : beams) {
                EXPECT_TRUE(Approximately(start, from->GetTransform().Position(), 1e-3f)) << c.what;
                EXPECT_TRUE(Approximately(end, c.end, 0.05f)) << c.what << ": ends at " << end.x << ", " << end.y << ", " << end.z;
            }
            // Every part of the flash shows again, fading on its own.
            for (SceneObject* part : flash->Children()) EXPECT_TRUE(part->ActiveSelf()) << c.what << " " << part->Name();
        }
        EXPECT_NE(weapon->SecondSpawnedMuzzleFlash(), weapon->SpawnedMuzzleFlash());
        weapon->StopUse();
        // The wall must go before the next case, or a later shot could still strike it.
        if (wall) World::Get().DestroyImmediate(wall);
    }
}

TEST_F(LaserModeTest, AShotWhoseEveryHitIsTheShootersOwnStillHitsAndTheBeamsEndAtTheLastOfThem) {
    weapon->SetLaser(true);
    // Both shields lie across the shot at x 0.4, with near faces at z 1.4 and 2.4. As children of
    // the shooter they can't take the shot, yet the beam still needs an end, and it is the farther
    // face at 2.4.
    for (float z : {1.5f, 2.5f}) {
        auto* shield = SceneObject::Create("Shield", shooter);
        shield->GetTransform().SetLocalPosition(Vector3(0.4f, 1.4f, z));
        shield->AddComponent<BoxCollider>()->size = Vector3(1, 1, 0.2f);
        shield->GetComponent<BoxCollider>()->Refresh();
    }
    Step(1);
    ASSERT_TRUE(weapon->Use());
    // IsHitting() and ShotTaken() part ways here: the ray met something, but nothing that counts
    // as a target.
    EXPECT_TRUE(weapon->IsHitting());
    EXPECT_FALSE(weapon->ShotTaken());
    const auto beams = Beams(weapon->SpawnedMuzzleFlash());
    ASSERT_FALSE(beams.empty());
    EXPECT_NEAR(beams[0].second.z, 2.4f, 0.05f);
    EXPECT_EQ(weapon->SecondSpawnedMuzzleFlash(), nullptr);  // one laser: no second flash
}

TEST_F(LaserModeTest, WithoutTheLaserModeNoBeamIsDrawnAndAFlashWithoutLinesDrawsNone) {
    ASSERT_TRUE(weapon->Use());
    // The template has line renderers even in this mode, but they were given no points, so both
    // ends read as zero.
    for (const auto& [start, end] : Beams(weapon->SpawnedMuzzleFlash())) {
        EXPECT_EQ(start, Vector3());
        EXPECT_EQ(end, Vector3());
    }
    EXPECT_TRUE(weapon->LineRenderers().empty());

    weapon->SetLaser(true, true);
    // The laser mode is on now, so it is the flash without a LineRenderer that leaves the list
    // empty. The lines of the earlier shot must not linger in it.
    weapon->muzzleFlash = Template::FromText(R"({"root": {"name": "Plain", "components": [{"type": "MuzzleFlash"}]}})", "Plain.json");
    Step(2);
    ASSERT_TRUE(weapon->Use());
    EXPECT_TRUE(weapon->LineRenderers().empty());
}

TEST_F(LaserModeTest, LightsFaceTheHitWhileFiringAndGoOutWhenTheUseStops) {
    // This wall covers x 0 to 6, so the shot at x 0.4 strikes it near its left edge.
    Wall(Vector3(3, 1.4f, 8));
    weapon->SetLaser(true, false, true);
    ASSERT_TRUE(weapon->Use());
    EXPECT_TRUE(light->ActiveSelf());
    const Vector3 toHit = (weapon->ClosestRaycastHit().point - light->GetTransform().Position()).Normalized();
    EXPECT_TRUE(Approximately(light->GetTransform().Forward(), toHit, 1e-3f));
    Step(1);
    // A second shot in the same use must keep the light on; only StopUse() puts it out.
    weapon->Use();
    EXPECT_TRUE(light->ActiveSelf());
    weapon->StopUse();
    EXPECT_FALSE(light->ActiveSelf());

    // Without lights the lights are left as they are.
    weapon->SetLaser(true, false, false);
    // Switched on by hand, the light would go out at StopUse() if the weapon still managed it.
    light->SetActive(true);
    Step(2);
    weapon->Use();
    weapon->StopUse();
    EXPECT_TRUE(light->ActiveSelf());
}

TEST_F(LaserModeTest, AnAiShotAimsAtTheTargetsChestWithinItsSwingAndNeverAtTheDead) {
    SceneObject* target = Character("Target", Vector3(0, 0, 8), 50);
    SceneObject* behind = Character("Behind", Vector3(0, 0, -8), 50);
    weapon->damage = 10;
    Step(2);
    struct Case {
        const char* what;
        SceneObject* target;
        bool fires;
    };
    // The order matters for the health check below: the first case takes 50 down to 40, and the
    // refused shot must leave it there.
    const Case cases[] = {{"ahead", target, true}, {"behind the shooter", behind, false}};
    for (const Case& c : cases) {
        Step(2);
        EXPECT_EQ(weapon->TryFire(*c.target), c.fires) << c.what;
    }
    EXPECT_EQ(target->GetComponent<CharacterHealth>()->Value(), 40.0f);
    // The shot starts at height 1.4. Aimed at the feet it would strike the body at about y 0.1,
    // well outside the allowed 0.9 to 1.5.
    EXPECT_NEAR(weapon->ClosestRaycastHit().point.y, 1.2f, 0.3f);  // aimed at the chest, not the feet
    EXPECT_FALSE(weapon->IsInUse());  // each AI shot is a pull of its own

    target->GetComponent<CharacterHealth>()->Kill();
    // The target hasn't been moved and the fire interval has passed, so only its death can explain
    // the refusal.
    Step(2);
    EXPECT_FALSE(weapon->TryFire(*target));
}

TEST_F(LaserModeTest, CameraShotsGoWhereTheCameraLooksAndTheAssistTakesANearbyCharacterItCanReach) {
    auto* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform().SetPosition(Vector3(0.8f, 2.0f, -4));
    weapon->aimCamera.Reset(cameraObject);
    SceneObject* robot = Character("Robot", Vector3(3, 0, 12), 100);
    weapon->damage = 10;
    Step(2);
    // Only the camera turns. The gun keeps pointing along z, so a hit on the robot at x 3 shows
    // that the shot follows the camera.
    auto aimAt = [&](const Vector3& point) { cameraObject->GetTransform().LookAt(point); };
    auto health = [&] { return robot->GetComponent<CharacterHealth>()->Value(); };

    // Straight at the robot's chest.
    aimAt(Vector3(3, 1.2f, 12));
    ASSERT_TRUE(weapon->Use());
    EXPECT_EQ(weapon->LastTarget(), robot->GetComponent<CharacterHealth>());
    EXPECT_EQ(health(), 90.0f);

    // A little beside it, on the ground far below the chest: no assist, then the assist.
    struct Case {
        float assist;
        float expected;
    };
    // Health carries over from case to case: the miss leaves 90 and the assisted shot makes it 80,
    // so the order can't be swapped. Seen from the camera, the aim point is about 1.3 degrees to
    // the side of the chest and 5 degrees below it.
    for (const Case c : {Case{0.0f, 90.0f}, Case{6.0f, 80.0f}}) {
        weapon->aimAssistAngle = c.assist;
        aimAt(Vector3(2.4f, 0.0f, 10));
        Step(10);
        ASSERT_TRUE(weapon->Use());
        EXPECT_EQ(health(), c.expected) << "assist " << c.assist;
    }

    // Too far off to either side, or behind a wall: no assist.
    aimAt(Vector3(-6, 1.2f, 12));
    Step(10);
    weapon->Use();
    EXPECT_EQ(health(), 80.0f);
    // The wall covers x 0 to 6 at z 7, and the line from the gun to the robot crosses that depth
    // at about x 1.9. The aim is the same as in the assisted shot, so only the wall can make the
    // difference.
    Wall(Vector3(3, 1.5f, 7));
    aimAt(Vector3(2.4f, 0.0f, 10));
    Step(10);
    weapon->Use();
    EXPECT_EQ(health(), 80.0f);
}

}  // namespace
}  // namespace character::testing
