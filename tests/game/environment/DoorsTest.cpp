/*
 * Builds small scenes around trigger volumes, moves character bodies in and out of them, works the
 * door key, and checks what the doors, lamps, animators and materials do in response. A test joins
 * one or more volumes into scene JSON, and Start builds it and runs one frame before anything is
 * inspected. Enter and Leave run three frames each, while Hold and Release run one each, so these
 * steps also advance game time and count towards the durations tested. The bodies differ in tag:
 * Player carries "Player", Walker carries "GameController" and Cat has none, which is how the
 * tests tell who may work a door.
 */
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/environment/Activators.h"
#include "game/environment/EnvironmentFixture.h"
#include "game/environment/PushTrigger.h"

namespace {

using engine::Key;
using engine::Vector3;

// Thirty units from the volumes, which all sit at z = 0, and the same spot where the player
// starts.
const Vector3 OUTSIDE{0, 1, -30};

// The manager with the player and the door key, the player, a second body, and `props`.
std::string Scene(const std::string& props) {
    // A comma already stands before `props`, so it must hold at least one object and must not
    // begin with a comma itself; further objects are joined with ", ".
    return R"({"objects": [
        {"name": "Town", "components": [{"type": "TownManager", "PlayerCollider": "Player", "DoorKeyCode": "E"}]},
        {"name": "Player", "tag": "Player", "position": [0, 1, -30], "components": [{"type": "CharacterMover"}]},
        {"name": "Walker", "tag": "GameController", "position": [3, 1, -30], "components": [{"type": "CharacterMover"}]},
        {"name": "Cat", "position": [6, 1, -30], "components": [{"type": "CharacterMover", "radius": 0.2, "height": 0.5}]},
        )" + props + "]}";
}

// A trigger volume at x carrying `components`, with `children`.
std::string Volume(const std::string& name, float x, const std::string& components, const std::string& children = "") {
    // The box is 2 units wide around (x, 1, 0), so a volume at 0 spans x from -1 to 1 and the next
    // one at 20 cannot share a body with it. `components` follows a comma and so must not be
    // empty; `children` may be.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1, 0], "components": [
        {"type": "MeshRenderer", "primitive": "Box"}, {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, )" + components +
           R"(], "children": [)" + children + "]}";
}

// Gives the tests content files, scene start-up and the two moves, entering and leaving. The files
// are written before a scene is built because the scene's components name them by path.
class DoorsTest : public envtest::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        // A one-second swing from 0 to 90 degrees about y, so the clip's time and the wing's angle
        // can be checked against each other.
        content_.Write("anim/wing.json", R"({"name": "door_01_wing_left", "length": 1, "curves": [{"path": "", "property": "rotation.y", "keys": [[0, 0], [1, 90]]}]})");
        content_.Write("materials/Plain.json", R"({"colors": {"_Color": "#808080"}})");
        content_.Write("materials/Lit.json", R"({"colors": {"_Color": "#FFFF00"}})");
    }
    // Build only wakes the objects; the extra frame gives the components their first update, so
    // starting states such as a hidden hint or an open pose can be checked straight away.
    void Start(const std::string& props) {
        Build(Scene(props));
        Frame();
    }
    // Aims for the volume's centre, so even the small Cat capsule overlaps it.
    void Enter(const std::string& body, const std::string& volume) { Walk(body, Find(volume)->GetTransform().Position()); }
    // Cat goes back to x = 6 so that it does not land on the player; the other bodies go to
    // OUTSIDE itself.
    void Leave(const std::string& body) { Walk(body, OUTSIDE + Vector3(body == "Cat" ? 6.0f : 0.0f, 0, 0)); }
    static engine::SceneObject* Hinge() { return Find("Door/Hinge"); }
};

// ---- Animated doors ----

TEST_F(DoorsTest, ClipDoorsOpenOnlyForTheGameControllerTag) {
    // Automatic playing is off, so IsPlaying can only become true because the door started the
    // clip.
    const std::string wing = R"({"name": "Wing", "components": [{"type": "ClipPlayer", "clip": "anim/wing.json", "playAutomatically": false}]})";
    // The double door needs a second wing, but the loop below reads the child named Wing, which
    // both doors have.
    Start(Volume("Double", 0, R"({"type": "AudioSource", "playOnAwake": false}, {"type": "Door_01", "WingLeft": "Double/Wing", "WingRight": "Double/Wing2"})",
                 wing + R"(, {"name": "Wing2", "components": [{"type": "ClipPlayer", "clip": "anim/wing.json", "playAutomatically": false}]})") +
          ", " + Volume("Single", 20, R"({"type": "Door_02", "Wing": "Single/Wing"})", wing));
    for (const char* door : {"Double", "Single"}) {
        SCOPED_TRACE(door);
        const std::string path = std::string(door) + "/Wing";
        auto& player = Get<engine::ClipPlayer>(path);

        Enter("Player", door);  // tagged "Player": not an opener
        EXPECT_FALSE(player.IsPlaying());
        Leave("Player");
        EXPECT_FALSE(player.IsPlaying());

        Enter("Walker", door);
        EXPECT_TRUE(player.IsPlaying());
        EXPECT_EQ(player.speed, 1.0f);
        // 70 frames are about 1.17 s, enough for the one-second clip to finish and leave the wing
        // at its last key.
        Frame(70);  // past the clip's second
        EXPECT_NEAR(Find(path)->GetTransform().LocalEulerAngles().y, 90.0f, 0.01f);

        Leave("Walker");
        EXPECT_TRUE(player.IsPlaying());
        EXPECT_EQ(player.speed, -1.0f);  // backwards from the end
        // Leave has already run three frames, so up to 0.05 s may have played back from 1; 0.9
        // leaves room for that and still shows that closing began at the end of the clip.
        EXPECT_GT(player.time, 0.9f);
        Frame(70);
        EXPECT_NEAR(Find(path)->GetTransform().LocalEulerAngles().y, 0.0f, 0.01f);
    }
}

TEST_F(DoorsTest, AnimatorDoorSetsOpenAndPlaysItsTwoSounds) {
    const std::string animator = R"({"type": "Animator", "parameters": [{"name": "Open", "type": "Bool"}]})";
    // The two doors differ in skipCheckForTag: the first must turn Walker away, the second must
    // open even for the untagged Cat.
    Start(Volume("Tagged", 0, animator + R"(, {"type": "AudioSource", "playOnAwake": false}, {"type": "Animation_door"})") + ", " +
          Volume("Anyone", 20, animator + R"(, {"type": "Animation_door", "skipCheckForTag": true})"));

    auto& tagged = Get<engine::Animator>("Tagged");
    Enter("Walker", "Tagged");
    // Walker's tag opens the clip doors but not this one, which wants "Player".
    EXPECT_FALSE(tagged.GetBool("Open"));
    Leave("Walker");
    Enter("Player", "Tagged");
    EXPECT_TRUE(tagged.GetBool("Open"));
    Leave("Player");
    EXPECT_FALSE(tagged.GetBool("Open"));

    auto& anyone = Get<engine::Animator>("Anyone");
    Enter("Cat", "Anyone");
    EXPECT_TRUE(anyone.GetBool("Open"));
}

// ---- The hinge door ----

std::string HingeDoor(const std::string& fields, float duration = 0.5f) {
    // `fields` adds or sets further PushTrigger fields and gets its comma only when it is not
    // empty. The default duration of 0.5 s is 30 frames, so the 40 frames many tests wait are
    // enough for a full swing.
    return Volume("Door", 0, R"({"type": "PushTrigger", "ManagerScript": "Town", "DoorHinge": "Door/Hinge", "XYZDisplacement": [0, 0, 2],
                                "Duration": )" + std::to_string(duration) + (fields.empty() ? "" : ", " + fields) + "}",
                  R"({"name": "Hinge"})");
}

TEST_F(DoorsTest, HingeDoorMovesWhileTheKeyIsHeldAndFinishesWhenLetGo) {
    Start(HingeDoor(""));
    auto& door = Get<game::PushTrigger>("Door");
    Frame(40);
    EXPECT_FALSE(door.Moving());  // nobody inside

    Enter("Player", "Door");
    Frame(40);
    EXPECT_FALSE(door.Moving());  // inside, no key
    Hold(Key::E);
    EXPECT_TRUE(door.Moving());
    // Only one frame of the swing has run by now, so the door still has nearly all of its way to
    // go without the key.
    Release(Key::E);
    EXPECT_TRUE(door.Moving());  // letting go does not stop it
    Frame(40);
    EXPECT_FALSE(door.Moving());
    EXPECT_TRUE(door.Opened());
    // Exact equality holds only if progress is set to 1 at the end, since adding up frame times
    // would overshoot.
    EXPECT_EQ(door.Progress(), 1.0f);
    EXPECT_EQ(Hinge()->GetTransform().LocalPosition(), Vector3(0, 0, 2));
    // (0, 90, 0, 100) normalised: about 84 degrees about y.
    const engine::Quaternion q = Hinge()->GetTransform().LocalRotation();
    // The length of (0, 90, 0, 100) is about 134.5, which gives y near 0.669 and w near 0.743.
    EXPECT_NEAR(q.y, 90.0f / std::sqrt(90.0f * 90.0f + 100.0f * 100.0f), 1e-5f);
    EXPECT_NEAR(q.w, 100.0f / std::sqrt(90.0f * 90.0f + 100.0f * 100.0f), 1e-5f);
    EXPECT_EQ(LogCount("Door Opened"), 1u);

    // The same key now closes the door, because the direction follows from its opened state.
    Hold(Key::E);
    Release(Key::E);
    Frame(40);
    EXPECT_FALSE(door.Opened());
    EXPECT_EQ(Hinge()->GetTransform().LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(LogCount("Door Closed"), 1u);
    // The message prints the rotation as configured, before normalising, and appears once over the
    // opening and closing together.
    EXPECT_EQ(LogCount("Hinge (Transform) is moved: (0.00, 0.00, 2.00)and rotated: (0.00, 90.00, 0.00, 100.00) degrees from original position"), 1u);
}

TEST_F(DoorsTest, HingeDoorOpeningEndsOnTheFirstFramePastFullAndIsThenExactlyOpen) {
    Start(HingeDoor("", 0.1f));  // 6 frames of 1/60 s
    auto& door = Get<game::PushTrigger>("Door");
    Enter("Player", "Door");
    Hold(Key::E);
    Release(Key::E);
    // Hold and Release have each run a frame of the swing already.
    int frames = 2;
    // The limit of 20 ends the loop if the door does not stop, so the test fails instead of
    // hanging.
    while (door.Moving() && frames < 20) {
        EXPECT_LE(door.Progress(), 1.0f);
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 7);  // 7/60 s is the first frame past 0.1 s
    EXPECT_EQ(door.Progress(), 1.0f);
}

TEST_F(DoorsTest, AutomaticHingeDoorSwingsOpenAndShutWhileThePlayerStays) {
    Start(HingeDoor(R"("auto": true)"));
    auto& door = Get<game::PushTrigger>("Door");
    Enter("Player", "Door");
    // Three seconds hold about six half-second swings with no key pressed; asking for two of each
    // leaves room for frames lost at the turns.
    Frame(60 * 3);
    EXPECT_GE(LogCount("Door Opened"), 2u);
    EXPECT_GE(LogCount("Door Closed"), 2u);
    Leave("Player");
    // A swing under way may still finish after the player has gone, but a second is long enough
    // for it to end and to show that no other follows.
    Frame(60);
    EXPECT_FALSE(door.Moving());
}

TEST_F(DoorsTest, HingeDoorThatOpensPartWayStillCloses) {
    Start(HingeDoor(R"("Percentage": 50)"));
    auto& door = Get<game::PushTrigger>("Door");
    Enter("Player", "Door");
    Press(Key::E);
    Frame(30);
    // A door set to open half way must still count as opened, or the second press would not close
    // it. The rest of the test means nothing without this, hence the assertion.
    ASSERT_TRUE(door.Opened());
    Press(Key::E);
    Frame(40);
    EXPECT_FALSE(door.Opened());
    EXPECT_EQ(Hinge()->GetTransform().LocalPosition(), Vector3(0, 0, 0));
}

TEST_F(DoorsTest, HingeDoorSavedOpenStandsInItsOpenPose) {
    Start(HingeDoor(R"("opened": true)"));
    // Nobody has entered and no key was pressed, so the pose comes from the saved flag alone.
    EXPECT_EQ(Hinge()->GetTransform().LocalPosition(), Vector3(0, 0, 2));
    EXPECT_GT(Hinge()->GetTransform().LocalEulerAngles().y, 80.0f);
}

TEST_F(DoorsTest, OnlyThePlayerCanWorkTheHingeDoorAndAnyoneLeavingEndsThePlayersTurn) {
    Start(HingeDoor(""));
    auto& door = Get<game::PushTrigger>("Door");
    Enter("Cat", "Door");
    Press(Key::E);
    EXPECT_FALSE(door.Moving());

    Enter("Player", "Door");
    // Any body's exit clears the player's presence, so the key stops working until the player
    // leaves and enters again.
    Leave("Cat");  // the player is still inside
    EXPECT_EQ(LogCount("Cathas exit the door trigger"), 1u);
    Press(Key::E);
    EXPECT_FALSE(door.Moving());

    Leave("Player");
    Enter("Player", "Door");
    Press(Key::E);
    // Press runs two frames, well short of the 30 a swing takes, so the door is still on its way.
    EXPECT_TRUE(door.Moving());
}

// ---- Activators ----

TEST_F(DoorsTest, ActivateGOFlipsItsTargetsOnTheKeysReleaseAndShowsItsHintWhileOccupied) {
    Start(Volume("Switch", 0, R"({"type": "ActivateGO", "ManagerScript": "Town", "TargetGO": ["Lamp", "Fan"], "GOnTrigger": "Switch/Hint"})",
                 R"({"name": "Hint"})") +
          R"(, {"name": "Lamp"}, {"name": "Fan", "active": false})");
    EXPECT_FALSE(Find("Switch/Hint")->ActiveSelf());
    // The volume's own box is hidden in play, though its collider still works as the trigger.
    EXPECT_FALSE(Get<engine::MeshRenderer>("Switch").Enabled());
    Enter("Player", "Switch");
    EXPECT_TRUE(Find("Switch/Hint")->ActiveSelf());
    Hold(Key::E);
    EXPECT_TRUE(Find("Lamp")->ActiveSelf());  // pressing is not enough: the release counts
    Release(Key::E);
    EXPECT_FALSE(Find("Lamp")->ActiveSelf());
    // Each target is flipped from its own state: Lamp goes from on to off while Fan goes from off
    // to on.
    EXPECT_TRUE(Find("Fan")->ActiveSelf());
    Leave("Player");
    EXPECT_FALSE(Find("Switch/Hint")->ActiveSelf());
    EXPECT_EQ(LogCount("Playerhas exit the activator trigger"), 1u);
    Press(Key::E);
    EXPECT_FALSE(Find("Lamp")->ActiveSelf());
}

TEST_F(DoorsTest, ActivateGOCanOverrideWhatTheSceneShows) {
    Start(Volume("Switch", 0, R"({"type": "ActivateGO", "ManagerScript": "Town", "TargetGO": ["Lamp", "Fan"], "OverrideScene": true, "Enable": false})") +
          R"(, {"name": "Lamp"}, {"name": "Fan"})");
    // Both lamps are active in the scene, and Enable false turns them off at the start without a
    // player or a key.
    EXPECT_FALSE(Find("Lamp")->ActiveSelf());
    EXPECT_FALSE(Find("Fan")->ActiveSelf());
}

TEST_F(DoorsTest, AnimateGOTriggerFiresAndFlipsUnlessLockedOrAutomatic) {
    // Nothing leads out of Pulse, so an animator that received the trigger stays there and can be
    // checked later. Opened takes part in no transition and is read only as a flag.
    const std::string animator = R"({"type": "Animator", "parameters": [{"name": "Opened", "type": "Bool"}, {"name": "Actived", "type": "Trigger"}],
        "states": [{"name": "Idle"}, {"name": "Pulse"}], "transitions": [{"from": "*", "to": "Pulse", "condition": {"parameter": "Actived", "op": "trigger"}}]})";
    Start(Volume("Key", 0, R"({"type": "AnimateGOTrigger", "ManagerScript": "Town", "GoTarget": "Gate"})") + ", " +
          Volume("Locked", 20, R"({"type": "AnimateGOTrigger", "ManagerScript": "Town", "GoTarget": "Shutter", "Locked": true})") + ", " +
          Volume("Auto", 40, R"({"type": "AnimateGOTrigger", "ManagerScript": "Town", "GoTarget": "Hatch", "AutoAnim": true})") + R"(,
          {"name": "Gate", "components": [)" + animator + R"(]}, {"name": "Shutter", "components": [)" + animator + R"(]},
          {"name": "Hatch", "components": [)" + animator + "]}");
    auto& gate = Get<engine::Animator>("Gate");
    Enter("Player", "Key");
    EXPECT_EQ(LogCount("Playerhas entered the activator trigger"), 1u);
    Press(Key::E);
    // One more frame lets the animator act on the trigger before its state is read.
    Frame();
    EXPECT_TRUE(gate.IsInState("Pulse"));
    EXPECT_TRUE(gate.GetBool("Opened"));
    Press(Key::E);
    EXPECT_FALSE(gate.GetBool("Opened"));
    Leave("Player");

    auto& shutter = Get<engine::Animator>("Shutter");
    Enter("Player", "Locked");
    Press(Key::E);
    Frame();
    EXPECT_TRUE(shutter.IsInState("Idle"));
    EXPECT_FALSE(shutter.GetBool("Opened"));
    Leave("Player");

    auto& hatch = Get<engine::Animator>("Hatch");
    Enter("Cat", "Auto");  // presence alone, any body
    // Entering fires the trigger but leaves the flag as it was; the flag is seen to change only
    // after the body leaves.
    EXPECT_FALSE(hatch.GetBool("Opened"));
    EXPECT_TRUE(hatch.IsInState("Pulse"));
    Leave("Cat");
    EXPECT_TRUE(hatch.GetBool("Opened"));
}

TEST_F(DoorsTest, SetMaterialGOSwapsBetweenItsTwoMaterials) {
    Start(Volume("Switch", 0, R"({"type": "SetMaterialGO", "ManagerScript": "Town", "SwitchGO": ["Sign", "Sign2"],
                                  "OriginalMaterial": "materials/Plain.json", "SwitchedMaterial": "materials/Lit.json"})") +
          R"(, {"name": "Sign", "components": [{"type": "MeshRenderer", "primitive": "Box"}]},
               {"name": "Sign2", "components": [{"type": "MeshRenderer", "primitive": "Box"}]})");
    auto material = [](const char* path) { return Get<engine::MeshRenderer>(path).SharedMaterial()->Path(); };
    // Sign has no material in the scene, so this one was assigned by the switch at the start.
    EXPECT_EQ(material("Sign"), "materials/Plain.json");
    Enter("Player", "Switch");
    Press(Key::E);
    EXPECT_EQ(material("Sign"), "materials/Lit.json");
    EXPECT_EQ(material("Sign2"), "materials/Lit.json");
    EXPECT_TRUE(Get<game::SetMaterialGO>("Switch").Switched());
    Press(Key::E);
    EXPECT_EQ(material("Sign"), "materials/Plain.json");
}

}  // namespace
