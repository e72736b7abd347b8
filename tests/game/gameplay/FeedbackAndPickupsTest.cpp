/*
 * Checks the feedback for hits, healing and hurt: a robot's glow and sounds, a pickup that heals
 * the player, and a red flash over the screen. HitFeedbackTest builds the robot and reads
 * materials through its renderers, and PickupTest adds a pooled item and characters to send into
 * it. Tests act through Damage or Teleport, then step time and compare with durations set in the
 * template text, such as 0.2 seconds of glow and 0.5 of fading. Several checks follow the hit with
 * no frame between, so those effects have to begin inside the Damage call.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/gameplay/Cure.h"
#include "game/gameplay/DamageFeedback.h"
#include "game/gameplay/HurtScreenFlash.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/CharacterLocomotion.h"
#include "packages/character/ObjectPool.h"
#include "tests/game/gameplay/FightFixture.h"

using namespace engine;

namespace {

class HitFeedbackTest : public gametest::FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        // Hostile has an emission colour and Cured has none, so a test can tell an emission that
        // was put back from one that the glow left behind.
        content_.Write("materials/Hostile.json", R"({"colors": {"_Color": "#C8503C", "_EmissionColor": "#200000"}})");
        content_.Write("materials/Cured.json", R"({"colors": {"_Color": "#3CC878"}})");
        WriteClip("sounds/hit.wav", 0.3);
        WriteClip("sounds/down.wav", 0.5);
        WriteClip("sounds/pickup.wav", 0.3);
        auto* floor = SceneObject::Create("Floor");
        floor->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = Vector3(60, 1, 60);
        floor->GetComponent<BoxCollider>()->Refresh();
    }
    SceneObject* Robot(float cureDelay) {
        // _flashRenderer names the Body alone, yet the Node below it has a renderer of its own,
        // and the tests expect both to glow and both to be cured. The glow lasts 0.2 seconds;
        // `cureDelay` decides whether the cure falls inside that time.
        return Spawn(R"({"root": {"name": "Robot", "components": [{"type": "CharacterHealth", "health": 30, "maxHealth": 30}, {"type": "CharacterEvents"},
            {"type": "CharacterLocomotion"}, {"type": "DamageFeedback", "_hitClip": "sounds/hit.wav", "_deathClip": "sounds/down.wav",
             "_flashRenderer": "Robot/Body", "_flashColor": "#FFFFFF", "_flashSeconds": 0.2},
            {"type": "Cure", "_rendererToChange": "Robot/Body", "_materialToChange": "materials/Cured.json", "m_StartDelay": )" +
                     std::to_string(cureDelay) + R"(}],
            "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "primitive": "Box", "sharedMaterials": ["materials/Hostile.json"]}],
                "children": [{"name": "Node", "components": [{"type": "MeshRenderer", "primitive": "Box", "sharedMaterials": ["materials/Hostile.json"]}]}]}]}})",
                     Vector3(2, 0, 3));
    }
    // The body's own renderer, or one a model put on a node below it.
    static MeshRenderer* Body(SceneObject* robot, bool node = false) {
        SceneObject* body = robot->Find("Body");
        return (node ? body->Find("Node") : body)->GetComponent<MeshRenderer>();
    }
    static Color Emission(SceneObject* robot, bool node = false) { return Body(robot, node)->SharedMaterial()->GetColor(game::DamageFeedback::EMISSION); }
};

TEST_F(HitFeedbackTest, AHitSoundsWhereItLandsAndTheBodyGlowsThenGetsItsOwnEmissionBack) {
    SceneObject* robot = Robot(0.0f);
    Frame(1);
    // A hit of 5 leaves 25 of 30 health, so the robot lives: the cure does not start, and the
    // death clip must stay silent to the end of the test.
    robot->GetComponent<character::CharacterHealth>()->Damage(5, Vector3(2, 1.2f, 2.6f), {}, nullptr);
    ASSERT_EQ(Playing("hit").size(), 1u);
    EXPECT_TRUE(Approximately(Playing("hit")[0]->GetTransform().Position(), Vector3(2, 1.2f, 2.6f), 1e-3f));
    // White is the _flashColor. The material's own emission is a dark red, so this cannot pass
    // without the glow.
    EXPECT_EQ(Emission(robot), Color(1, 1, 1, 1));
    EXPECT_EQ(Emission(robot, true), Color(1, 1, 1, 1));
    std::string error;
    const auto shared = Assets::Load<Material>("materials/Hostile.json", error);
    ASSERT_NE(shared, nullptr) << error;
    // The red part of #200000 is 0x20, 32 of 255 or about 0.125. A glow written into the shared
    // asset would read 1 here and light up other robots using it.
    EXPECT_NEAR(shared->GetColor(game::DamageFeedback::EMISSION).r, 0x20 / 255.0f, 1e-3f);  // the asset itself is left alone
    // Slightly longer than the 0.2 seconds of glow, so the renderers should hold their former
    // emission again.
    Seconds(0.25);
    EXPECT_FALSE(robot->GetComponent<game::DamageFeedback>()->IsFlashing());
    for (bool node : {false, true}) {
        const Color after = Emission(robot, node);
        EXPECT_TRUE(Approximately(Vector3(after.r, after.g, after.b), Vector3(0x20 / 255.0f, 0, 0), 1e-3f)) << node;
    }
    EXPECT_TRUE(Playing("down").empty());
}

// The glow runs from 0 to 0.2 seconds and the cure comes at 0.05, so the material is swapped in
// the middle of the glow. When the glow ends it must not bring back the Hostile look it began on,
// nor write an emission into the Cured one.
TEST_F(HitFeedbackTest, TheLethalHitsGlowEndingLeavesTheCuredLookInPlace) {
    SceneObject* robot = Robot(0.05f);
    Frame(1);
    robot->GetComponent<character::CharacterHealth>()->Damage(30, Vector3(2, 1, 3), {}, nullptr);
    EXPECT_EQ(Playing("down").size(), 1u);
    Seconds(0.1);  // cured while still glowing
    EXPECT_EQ(Body(robot)->SharedMaterial()->Name(), "Cured");
    // This brings the time since the hit to 0.4 seconds, well past the end of the glow.
    Seconds(0.3);
    for (bool node : {false, true}) {
        EXPECT_EQ(Body(robot, node)->SharedMaterial()->Name(), "Cured") << node;
        // Testing for the property is stricter than testing for black, since a restored emission
        // of any colour would add it.
        EXPECT_FALSE(Body(robot, node)->SharedMaterial()->HasProperty(game::DamageFeedback::EMISSION)) << node;
    }
}

class PickupTest : public HitFeedbackTest {
protected:
    void SetUp() override {
        HitFeedbackTest::SetUp();
        // The trigger reaches 1 unit around the item, while walkers spawn 6 units away, so a
        // walker meets it first when WalkTo moves it.
        pickup_ = Template::FromText(R"({"root": {"name": "Pickup", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1},
            {"type": "HealthPickup", "_healAmount": 25, "_pickupClip": "sounds/pickup.wav"}], "children": [{"name": "Model"}]}})",
                                     "Pickup.json");
    }
    SceneObject* Walker(const std::string& name, bool player, float health) {
        // The name goes into the JSON as it is, so it must hold no quotes or backslashes. `player`
        // adds the PlayerCharacter component, the one difference between a robot and the player
        // here.
        SceneObject* o = Spawn(R"({"root": {"name": ")" + name + R"(", "components": [{"type": "CharacterMover", "center": [0, 0.9, 0]},
            {"type": "CharacterHealth", "health": )" + std::to_string(health) + R"(, "maxHealth": 100}, {"type": "CharacterLocomotion"})" +
                                   (player ? R"(, {"type": "PlayerCharacter"})" : "") + "]}}",
                               Vector3(-6, 0, 0));
        Frame(2);
        return o;
    }
    void WalkTo(SceneObject* o, const Vector3& where) {
        // The move is a jump, not a walk; the four frames give the trigger time to notice the
        // character.
        o->GetComponent<character::CharacterLocomotion>()->Teleport(where);
        Frame(4);
    }
    // Kept by the fixture because the pool is asked by template, both to hand out the item and to
    // count those returned.
    std::shared_ptr<Template> pickup_;
};

TEST_F(PickupTest, ThePlayerTakesTheItemOnlyWhenItHealsHimAndOthersPassThrough) {
    // One item serves all the rows, so the row that takes it has to come last; after that it is
    // inactive and nobody could pick it up.
    SceneObject* item = character::ObjectPool::Get(pickup_, Vector3(0, 0, 0), Quaternion::Identity());
    Frame(2);
    struct Case {
        const char* who;
        bool player;
        float health;
        float after;
        bool taken;
    };
    // The hurt player goes from 60 to 85 with the heal of 25. The robot has room for the heal but
    // is not the player, and the player at 100 is already at the maximum, so both leave the item
    // lying.
    const Case cases[] = {{"a robot", false, 40, 40, false}, {"the player at full health", true, 100, 100, false}, {"the hurt player", true, 60, 85, true}};
    for (const Case& c : cases) {
        SceneObject* walker = Walker(c.who, c.player, c.health);
        WalkTo(walker, Vector3(0, 0, 0));
        EXPECT_EQ(walker->GetComponent<character::CharacterHealth>()->Value(), c.after) << c.who;
        EXPECT_EQ(!item->ActiveSelf(), c.taken) << c.who;
        EXPECT_EQ(Playing("pickup").size(), c.taken ? 1u : 0u) << c.who;
        // Clears the walker out of the trigger before the next one arrives.
        World::Get().DestroyImmediate(walker);
        Frame(2);
    }
    // The taken item went back to the pool for reuse and was not destroyed.
    EXPECT_EQ(character::ObjectPool::AvailableCount(pickup_), 1u);
}

TEST_F(HitFeedbackTest, TheScreenFlashesRedOnEachHurtAndFadesOut) {
    // The image starts as red with zero alpha, so the flash changes just how visible it is. Peak
    // and fade time are both 0.5, which makes the alpha fall by 1 a second.
    Scene("Level1", R"({"objects": [{"template": "templates/Bootstrap.json"}, {"template": "templates/GameUI.json"},
        {"name": "Flash", "components": [{"type": "RectLayout"}, {"type": "Image", "color": "#FF000000"}, {"type": "HurtScreenFlash", "_peakAlpha": 0.5, "_fadeSeconds": 0.5}]},
        {"name": "Player", "tag": "Player", "components": [{"type": "CharacterHealth"}, {"type": "PlayerCharacter"}]}]})");
    Start("Level1");
    auto* flash = Find("Flash")->GetComponent<game::HurtScreenFlash>();
    EXPECT_EQ(flash->Alpha(), 0.0f);
    EXPECT_FALSE(Find("Flash")->GetComponent<Image>()->raycastTarget);  // clicks go through
    auto* health = Find("Player")->GetComponent<character::CharacterHealth>();
    health->Damage(10, {}, {}, nullptr);
    EXPECT_FLOAT_EQ(flash->Alpha(), 0.5f);
    Seconds(0.25);
    // Half of the fade has passed: 0.5 * (1 - 0.25 / 0.5) = 0.25. The tolerance covers about one
    // frame, 1/60 of a second.
    EXPECT_NEAR(flash->Alpha(), 0.25f, 0.02f);
    health->Damage(10, {}, {}, nullptr);
    // A new hit during the fade sets the alpha back to the peak; adding to what was left would
    // give 0.75.
    EXPECT_FLOAT_EQ(flash->Alpha(), 0.5f);
    Seconds(0.6);
    // The wait is longer than the fade, and the exact zero shows that the alpha stops there and
    // does not go below.
    EXPECT_EQ(flash->Alpha(), 0.0f);
}

}  // namespace
