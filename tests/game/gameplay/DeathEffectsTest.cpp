/*
 * Kills robots by a lethal hit, by a direct kill request and by a kill volume, then steps frames
 * and checks what their death components did: the material swap, the dropped item and the two
 * sounds. The fixture writes the materials, the item template and silent clips, and Robot composes
 * the template text that Spawn turns into an object. Tests run some frames before the death and
 * some after it, then read the scene back through BodyMaterial, Items and Playing. The first
 * test's results hang on exact frame counts, so adding or dropping a Frame call there changes what
 * it proves.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Cure.h"
#include "game/gameplay/DropItemOnDeath.h"
#include "game/gameplay/PlayerKillVolume.h"
#include "game/gameplay/abilities/PlayAudioOnDeath.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/CharacterLocomotion.h"
#include "packages/character/ObjectPool.h"
#include "tests/game/gameplay/FightFixture.h"

using namespace engine;

namespace {

// A robot with every death reaction, each after `delay` seconds; `cure` is the Cure's own line.
std::string Robot(float delay, const std::string& cure = "") {
    const std::string d = std::to_string(delay);
    // A caller's own cure line replaces the default whole, so `delay` no longer reaches the Cure
    // and then applies just to the item drop and the delayed sound.
    const std::string cureLine = cure.empty() ? R"({"type": "Cure", "_rendererToChange": "Robot/Body", "_materialToChange": "materials/Cured.json", "m_StartDelay": )" + d + "}" : cure;
    // The two PlayAudioOnDeath types differ by their prefix: the one under Abilities takes the
    // delay and plays the cure sound, the plain one has no delay field and plays the shutdown
    // sound. The Body child starts with the Hostile material, so a changed name on it shows that
    // the cure has run.
    return R"({"root": {"name": "Robot", "components": [
        {"type": "CharacterMover", "center": [0, 0.9, 0]}, {"type": "CharacterHealth", "health": 30, "maxHealth": 30},
        {"type": "CharacterEvents"}, {"type": "CharacterLocomotion"}, {"type": "CharacterHealthPointer", "_characterHealth": "Robot"},
        )" + cureLine + R"(,
        {"type": "DropItemOnDeath", "_transformToDrop": "templates/Item.json", "m_StartDelay": )" + d + R"(},
        {"type": "Abilities.PlayAudioOnDeath", "_audioClipToPlay": "sounds/cure.wav", "m_StartDelay": )" + d + R"(},
        {"type": "PlayAudioOnDeath", "_audioClipToPlay": "sounds/shutdown.wav"}],
      "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "primitive": "Box", "sharedMaterials": ["materials/Hostile.json"]}]}]}})";
}

class DeathEffectsTest : public gametest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        content_.Write("materials/Hostile.json", R"({"colors": {"_Color": "#C8503C"}})");
        content_.Write("materials/Cured.json", R"({"colors": {"_Color": "#3CC878"}})");
        content_.Write("templates/Item.json", R"({"root": {"name": "Item"}})");
        WriteClip("sounds/cure.wav", 1.0);
        WriteClip("sounds/shutdown.wav", 1.0);
        // Loading the item template here makes a broken one fail in setup with the loader's
        // message, not later as a missing drop.
        item_ = Assets::Load<Template>("templates/Item.json", error_);
        ASSERT_NE(item_, nullptr) << error_;
        auto* floor = SceneObject::Create("Floor");
        // The box is 1 high and centred at y -0.5, so its top lies at 0, the height the robots are
        // spawned at. At 60 by 60 it reaches 30 to each side and also lies under the hazard at
        // (12, -7).
        floor->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = Vector3(60, 1, 60);
        floor->GetComponent<BoxCollider>()->Refresh();
    }
    static character::CharacterHealth* Health(SceneObject* o) { return o->GetComponent<character::CharacterHealth>(); }
    static std::string BodyMaterial(SceneObject* robot) {
        auto m = robot->Find("Body")->GetComponent<MeshRenderer>()->SharedMaterial();
        // A renderer without a material gives an empty name, which matches neither Hostile nor
        // Cured.
        return m ? m->Name() : "";
    }
    // Items out of the pool, in the scene.
    static std::vector<SceneObject*> Items() {
        // Looks at scene roots alone, so an item parented under another object would not be
        // counted.
        std::vector<SceneObject*> out;
        for (SceneObject* root : World::Get().Roots())
            if (root->Name() == "Item(Clone)" && root->ActiveInHierarchy()) out.push_back(root);
        return out;
    }

    std::shared_ptr<Template> item_;
    std::string error_;
};

TEST_F(DeathEffectsTest, TheCuredLookTheItemAndTheSoundComeAfterTheDelayWhereTheRobotDied) {
    struct Case {
        float delay;
        int framesBefore;  // the last frame on which nothing has happened yet
    };
    // With no delay the steps wait for the scheduler's next fixed step: the second frame's.
    for (const Case c : {Case{2.0f, 119}, Case{0.0f, 0}}) {
        const Vector3 where(3, 0, 5);
        SceneObject* robot = Spawn(Robot(c.delay), where, Quaternion::Euler(0, 90, 0));
        Frame(2);
        // The robot has 30 health, so this single hit of 30 is lethal. Its point and direction are
        // what the Cure is expected to hand back below, with the unit direction turned into a
        // force of 50 along z.
        Health(robot)->Damage(30, where, Vector3(0, 0, 1), nullptr);
        auto* cure = robot->GetComponent<game::Cure>();
        EXPECT_TRUE(cure->IsActive()) << c.delay;
        EXPECT_EQ(cure->Force(), Vector3(0, 0, 50)) << c.delay;
        EXPECT_EQ(cure->Position(), where) << c.delay;
        // The shutdown sound plays at once: the cure ability started.
        EXPECT_EQ(Playing("shutdown").size(), 1u) << c.delay;

        // The body is moved before the steps run: the item falls where the robot died, the
        // sound plays where the robot is then.
        robot->GetComponent<character::CharacterLocomotion>()->Teleport(Vector3(-4, 0, 1));
        // At 60 frames a second, a delay of 2 seconds is 120 frames: after 119 nothing may have
        // changed, and the two frames that follow carry the test past the mark. With no delay this
        // runs 0 frames and the same two frames cover the wait.
        Frame(c.framesBefore);
        EXPECT_EQ(BodyMaterial(robot), "Hostile") << c.delay;
        EXPECT_TRUE(Items().empty()) << c.delay;
        EXPECT_TRUE(Playing("cure").empty()) << c.delay;
        Frame(2);
        EXPECT_EQ(BodyMaterial(robot), "Cured") << c.delay;
        ASSERT_EQ(Items().size(), 1u) << c.delay;
        SceneObject* dropped = Items()[0];
        // The item must lie at the place of death although the robot now stands at (-4, 0, 1), and
        // must have no rotation although the robot was spawned with a yaw of 90.
        EXPECT_EQ(dropped->GetTransform().Position(), where) << c.delay;
        EXPECT_EQ(dropped->GetTransform().Rotation(), Quaternion::Identity()) << c.delay << ": the robot faced sideways";
        EXPECT_TRUE(character::ObjectPool::IsPooled(dropped)) << c.delay;
        ASSERT_EQ(Playing("cure").size(), 1u) << c.delay;
        EXPECT_TRUE(Approximately(Playing("cure")[0]->GetTransform().Position(), Vector3(-4, 0, 1), 1e-3f)) << c.delay;
        // The abilities stay active, and a second death request changes nothing.
        EXPECT_TRUE(cure->IsActive()) << c.delay;
        // The robot is already dead here. The 150 frames, 2.5 seconds, outlast the longest delay
        // of 2 seconds, so a second drop would have shown up by the count.
        Health(robot)->Kill();
        Frame(150);
        EXPECT_EQ(Items().size(), 1u) << c.delay;
        Frame(70);  // the sounds end
        // A robot that goes away (its level unloads) stops its cure without a sound.
        World::Get().DestroyImmediate(robot);
        // The clips last 1 second, so those from the death are over by now, and a shutdown sound
        // found here could come just from the robot's removal.
        EXPECT_TRUE(Playing("shutdown").empty()) << c.delay;
        // The item is a root of its own and outlives the robot; left in place, it would make the
        // next case count two.
        World::Get().DestroyImmediate(dropped);
    }
}

TEST_F(DeathEffectsTest, AnAbilityThatIsOffOrDisabledOrMissesItsReferenceDoesNothing) {
    struct Case {
        const char* what;
        std::string cure;
        bool disableDrop;
    };
    // The first row has a complete Cure that is told not to start on death. The other two each
    // leave out one reference: their Cure does start, but has nothing to change or nothing to
    // change it to.
    const Case cases[] = {
        {"not on death", R"({"type": "Cure", "_rendererToChange": "Robot/Body", "_materialToChange": "materials/Cured.json", "m_StartOnDeath": false})", true},
        {"no renderer", R"({"type": "Cure", "_materialToChange": "materials/Cured.json"})", false},
        {"no material", R"({"type": "Cure", "_rendererToChange": "Robot/Body"})", false},
    };
    for (const Case& c : cases) {
        SceneObject* robot = Spawn(Robot(0.0f, c.cure), Vector3(0, 0, 0));
        if (c.disableDrop) robot->GetComponent<game::DropItemOnDeath>()->SetEnabled(false);
        Frame(2);
        // Items dropped in earlier rows stay in the scene, so the count is compared with the one
        // before the kill: 0 stays 0 in the first row, then 0 becomes 1, then 1 becomes 2.
        const size_t itemsBefore = Items().size();
        Health(robot)->Kill();
        Frame(5);
        EXPECT_EQ(BodyMaterial(robot), "Hostile") << c.what;
        EXPECT_EQ(Items().size(), itemsBefore + (c.disableDrop ? 0 : 1)) << c.what;
        // Only a started cure makes the shutdown sound.
        EXPECT_EQ(robot->GetComponent<game::Cure>()->IsActive(), std::string(c.what) != "not on death") << c.what;
        World::Get().DestroyImmediate(robot);
    }
}

TEST_F(DeathEffectsTest, TheShutdownSoundNeedsACureAbility) {
    SceneObject* plain = Spawn(R"({"root": {"name": "Plain", "components": [{"type": "CharacterHealth"}, {"type": "CharacterEvents"},
        {"type": "CharacterLocomotion"}, {"type": "PlayAudioOnDeath", "_audioClipToPlay": "sounds/shutdown.wav"},
        {"type": "DropItemOnDeath", "_transformToDrop": "templates/Item.json"}]}})");
    Frame(2);
    // Kill needs no damage amount, which suits a template that sets no health values.
    Health(plain)->Kill();
    Frame(5);
    EXPECT_EQ(Items().size(), 1u);  // the other reactions do run
    EXPECT_TRUE(Playing("shutdown").empty());
}

TEST_F(DeathEffectsTest, ARobotKilledByAKillVolumeDropsItsItemWhereItFell) {
    auto* volume = SceneObject::Create("Hazard");
    // The trigger is 4 by 1 by 4, so it spans x 10 to 14, y 0 to 1 and z -9 to -5. The robot
    // spawns outside it at the origin and is then teleported to the middle of its base.
    volume->GetTransform().SetPosition(Vector3(12, 0.5f, -7));
    auto* box = volume->AddComponent<BoxCollider>();
    box->size = Vector3(4, 1, 4);
    box->isTrigger = true;
    box->Refresh();
    volume->AddComponent<game::PlayerKillVolume>();
    SceneObject* robot = Spawn(Robot(0.0f), Vector3(0, 0, 0));
    Frame(2);
    robot->GetComponent<character::CharacterLocomotion>()->Teleport(Vector3(12, 0, -7));
    Frame(6);
    ASSERT_FALSE(Health(robot)->IsAlive());
    ASSERT_EQ(Items().size(), 1u);
    // The tolerance of 0.05 leaves room for a small shift between the teleport and the death.
    EXPECT_TRUE(Approximately(Items()[0]->GetTransform().Position(), Vector3(12, 0, -7), 0.05f));
}

}  // namespace
