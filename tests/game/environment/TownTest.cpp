/*
 * Builds a small town scene as JSON text and checks which floors, decoration and ceiling shadows
 * are shown as bodies walk through trigger volumes. The text is nested: trigger nodes go into a
 * building, and two buildings go into the town next to a manager, a player and a cat. The fixture
 * builds that scene and runs a frame, after which a test walks a body to a trigger and reads the
 * result from the manager, the building or the scene objects.
 */
#include <string>

#include "engine/render/MeshRenderer.h"
#include "game/environment/BuildingControl.h"
#include "game/environment/EnvironmentFixture.h"
#include "game/environment/TownManager.h"

namespace {

using engine::Vector3;
using game::BuildingControl;
using game::TownManager;

// A building named `name` at x with floors 0, 1, 2 (geometry, decoration and ceiling shadow each),
// and trigger volumes given as {"x": offset, "fields": ...}.
std::string Building(const std::string& name, float x, const std::string& triggers, bool decorationOnAllFloors0 = false) {
    // The two strings must agree: `floors` refers by path to the objects that `children` creates,
    // so "House/Floor1" in the first needs a child "Floor1" in the second.
    std::string floors;
    std::string children;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        floors += std::string(i ? ", " : "") + R"({"FloorName": "Floor )" + n + R"(", "FloorNum": )" + n + R"(, "TargetGo": ")" + name +
                  "/Floor" + n + R"(", "PropsGroup": ")" + name + "/Props" + n + R"(", "CeilingShadow": ")" + name + "/Shadow" + n +
                  R"(", "AllFloors": )" + (i == 0 && decorationOnAllFloors0 ? "true" : "false") + "}";
        // Every child ends with a comma, so the list counts on `triggers` to follow with at least
        // one object.
        children += R"({"name": "Floor)" + n + R"("}, {"name": "Props)" + n + R"("}, {"name": "Shadow)" + n + R"("}, )";
    }
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0], "components": [
        {"type": "BuildingControl", "BuildingName": ")" + name + R"(", "TownManagerScript": "Town", "Floors": [)" + floors + R"(]}],
        "children": [)" + children + triggers + "]}";
}

// A trigger volume at local (dx, 0, 0) of the building.
std::string Trigger(const std::string& building, const std::string& name, float dx, const std::string& fields) {
    // `fields` is pasted in as raw JSON after a comma, so it must not be empty or begin with a
    // comma itself. The volume sits at height 1, the height at which both bodies stand.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(dx) + R"(, 1, 0], "components": [
        {"type": "MeshRenderer", "primitive": "Box"}, {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "BuildingTrigger", "Building": ")" + building + "\", " + fields + "}]}";
}

// The manager lists both buildings unless `managerFields` gives its own list.
std::string Town(const std::string& managerFields, const std::string& buildings) {
    // The key is searched with its quotes, so only a real "Buildings" entry drops the default
    // list. Without this check the key would appear twice in the manager.
    const std::string list = managerFields.find("\"Buildings\"") == std::string::npos
                                 ? R"(, "Buildings": [{"BuildingTarget": "House"}, {"BuildingTarget": "Shop"}])"
                                 : "";
    // Both bodies start at z -30, well clear of the trigger volumes around z 0. Only "Player" is
    // named to the manager, which makes the cat a body that can enter triggers without being the
    // player.
    return R"({"objects": [
        {"name": "Town", "components": [{"type": "TownManager", "PlayerCollider": "Player")" + list +
           (managerFields.empty() ? "" : ", " + managerFields) + R"(}]},
        {"name": "Player", "position": [0, 1, -30], "components": [{"type": "CharacterMover"}]},
        {"name": "Cat", "position": [5, 1, -30], "components": [{"type": "CharacterMover", "radius": 0.2, "height": 0.5}]},
        )" + buildings + "]}";
}

// The volumes are 2 wide and 4 apart, so a body standing at the centre of one is outside its
// neighbours. The three dynamic ones share FloorLevel 1, which gives floor 2 for Up, 1 for Stay
// and 0 for Down.
const std::string HOUSE = Building("House", 0,
                                   Trigger("House", "Fixed", 0, R"("Dynamic": false, "TargetFloor": 1)") + ", " +
                                       Trigger("House", "Up", 4, R"("FloorLevel": 1, "FloorMovement": "RiseUpFloor")") + ", " +
                                       Trigger("House", "Stay", 8, R"("FloorLevel": 1, "FloorMovement": "StayOnFloor")") + ", " +
                                       Trigger("House", "Down", 12, R"("FloorLevel": 1, "FloorMovement": "DownFloor")"),
                                   /*decorationOnAllFloors0=*/true);
const std::string SHOP = Building("Shop", 40, Trigger("Shop", "Door", 0, R"("Dynamic": false, "TargetFloor": 0)"));

class TownTest : public envtest::EnvironmentTest {
protected:
    void Start(const std::string& managerFields = "") {
        Build(Town(managerFields, HOUSE + ", " + SHOP));
        Frame();
    }
    // Reads the object's own switch, not that of its parents. The path must exist, because the
    // result of Find is used unchecked.
    static bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
    TownManager& Manager() { return Get<TownManager>("Town"); }
    BuildingControl& House() { return Get<BuildingControl>("House"); }
    // Walks the body into a trigger, out again far away, and lets a frame pass.
    void Visit(const std::string& body, const std::string& trigger) {
        Walk(body, Find(trigger)->GetTransform().Position());
        // Going back to the start place makes the next visit a fresh entry, even into the same
        // trigger.
        Walk(body, Vector3(0, 1, -30));
    }
};

TEST_F(TownTest, BuildingShowsEverythingUntilThePlayerFirstStepsOnAFloor) {
    Start();
    Frame(5);
    // The floors are numbered 0 to 2, so 3 is one past the top and stands for no floor entered
    // yet.
    EXPECT_EQ(House().ActualFloor(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown("House/Floor" + std::to_string(i))) << i;
    // The volumes are seen only while editing.
    EXPECT_FALSE(Get<engine::MeshRenderer>("House/Fixed").Enabled());
}

TEST_F(TownTest, PlayerOnFloorOneHidesTheFloorAboveAndShowsCeilingsFromItsOwnUp) {
    Start();
    Visit("Player", "House/Fixed");
    EXPECT_EQ(Manager().PlayerLocation(), "House");
    EXPECT_EQ(Manager().ActualFloor(), 1);
    EXPECT_TRUE(Shown("House/Floor0"));
    EXPECT_TRUE(Shown("House/Floor1"));
    EXPECT_FALSE(Shown("House/Floor2"));
    // Floors show up to the player's number and shadows from that number on, so floor 1 is the one
    // with both.
    EXPECT_FALSE(Shown("House/Shadow0"));
    EXPECT_TRUE(Shown("House/Shadow1"));
    EXPECT_TRUE(Shown("House/Shadow2"));
}

TEST_F(TownTest, DynamicTriggersMoveOneFloorUpStayOrOneDown) {
    Start();
    struct Case {
        const char* trigger;
        int floor;
    };
    // The order shows that the result comes from the trigger's FloorLevel and not from the floor
    // before: Down after floor 2 gives 1 - 1 = 0, not 1, and Stay after floor 0 gives 1.
    for (const Case& c : {Case{"House/Up", 2}, Case{"House/Down", 0}, Case{"House/Stay", 1}, Case{"House/Up", 2}}) {
        Visit("Player", c.trigger);
        EXPECT_EQ(House().ActualFloor(), c.floor) << c.trigger;
        EXPECT_EQ(Manager().ActualFloor(), c.floor) << c.trigger;
    }
}

TEST_F(TownTest, AnotherBodyMovesTheLocationButNotTheFloor) {
    Start();
    Visit("Player", "House/Fixed");
    Visit("Player", "Shop/Door");
    // Must hold first, or finding "House" after the cat's visit would prove nothing.
    ASSERT_EQ(Manager().PlayerLocation(), "Shop");
    Visit("Cat", "House/Up");
    EXPECT_EQ(Manager().PlayerLocation(), "House");
    // The same trigger would have put the player on floor 2.
    EXPECT_EQ(House().ActualFloor(), 1);
    EXPECT_EQ(Manager().ActualFloor(), 1);  // the house's floor, copied whoever entered
}

TEST_F(TownTest, CheapDecorationShowsOnlyThePlayersFloorAndNothingElsewhere) {
    Start();
    Visit("Player", "House/Up");  // floor 2
    EXPECT_FALSE(Shown("House/Props1"));
    EXPECT_TRUE(Shown("House/Props2"));
    EXPECT_TRUE(Shown("House/Props0"));  // marked for all floors
    EXPECT_FALSE(Shown("Shop/Props0"));
    EXPECT_FALSE(Shown("Shop/Props1"));

    Visit("Player", "Shop/Door");
    EXPECT_TRUE(Shown("Shop/Props0"));
    // Even decoration marked for all floors goes once the player is in another building.
    EXPECT_FALSE(Shown("House/Props0"));
    EXPECT_FALSE(Shown("House/Props2"));
    // Floors keep their last state in the building the player left.
    EXPECT_TRUE(Shown("House/Floor2"));
}

TEST_F(TownTest, WithoutCheapDecorationEveryFloorKeepsItsDecoration) {
    Start(R"("CheapDecoration": false)");
    Visit("Player", "House/Up");
    // With the player on floor 2, Props1 is the telling one: the cheap setting would hide it.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown("House/Props" + std::to_string(i))) << i;
}

TEST_F(TownTest, FirstPersonModeKeepsEveryFloor) {
    Start(R"("FPSMode": true)");
    // Floor 0 is the strictest case, since floors 1 and 2 would otherwise be hidden. The floor
    // number is still tracked.
    Visit("Player", "House/Down");
    EXPECT_EQ(House().ActualFloor(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown("House/Floor" + std::to_string(i))) << i;
}

TEST_F(TownTest, ManagerHandsBuildingsTheirNamesAndTheTownWideSetting) {
    Start(R"("OverrideLocalSett": false, "CheapDecoration": true, "Buildings": [
        {"BuildingTarget": "House", "CheapDecoration": false}, {"BuildingTarget": "Shop", "CheapDecoration": true}])");
    Frame();
    EXPECT_EQ(Manager().Buildings()[0].Name, "House");
    EXPECT_EQ(Manager().Buildings()[1].Name, "Shop");
    // The town-wide value is true and the House entry says false, so false here means the town
    // value was not forced on the building.
    EXPECT_FALSE(House().CheapDecoration());
    EXPECT_TRUE(Get<BuildingControl>("Shop").CheapDecoration());
}

TEST_F(TownTest, ManagerOffFromTheStartNeverRunsAndBuildingsGoOnByThemselves) {
    // Calls Build directly because Start would run a frame before the building's own setting is
    // changed below.
    Build(Town(R"("EnableTownControl": false)", HOUSE + ", " + SHOP));
    Get<BuildingControl>("House").SetCheapDecoration(false);
    Frame(3);
    EXPECT_FALSE(Manager().Enabled());
    EXPECT_EQ(Manager().Buildings()[0].Name, "");  // its per-frame step never ran
    EXPECT_TRUE(House().Enabled());
    // The value set by hand survives because no manager step writes over it.
    EXPECT_FALSE(House().CheapDecoration());
    Visit("Player", "House/Fixed");
    EXPECT_FALSE(Shown("House/Floor2"));
}

TEST_F(TownTest, ManagerSwitchedOffLaterSwitchesTheFloorControlOff) {
    Start();
    // Unlike the test before, the manager has already run a frame when the switch changes.
    SetField(Manager(), "EnableTownControl", "false");
    Frame();
    EXPECT_FALSE(House().Enabled());
}

TEST_F(TownTest, EntriesWriteTheirStepsToTheLog) {
    Start();
    // Walks in without leaving, so the log is read while the player is still inside the volume.
    Walk("Player", Find("House/Up")->GetTransform().Position());
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log_.Lines())
        if (line.context == "Up") lines.push_back(line.message);
    // The comparison is exact, spelling and order included. Up sets no TargetFloor, hence the 0 in
    // the first lines, while the last line has the dynamic result 1 + 1 = 2.
    const std::vector<std::string> expected = {
        "Collision in course. Object: Player. Activator for this trigger [Player (CharacterMover)] This floor is 3Target floor is 0",
        "[Fase 1] Target floor is: 0",
        "[Fase 2] Target floor is: 0",
        "Dynamic mode on",
        "Script finished. Building script Floor now is 2",
    };
    EXPECT_EQ(lines, expected);

    Walk("Player", Vector3(0, 1, -30));
    Walk("Player", Find("House/Fixed")->GetTransform().Position());
    size_t fase1 = 0;
    for (const engine::LogLine& line : log_.Lines())
        if (line.context == "Fixed" && line.message == "[Fase 1] Target floor is: 1") ++fase1;
    EXPECT_EQ(fase1, 2u);  // again in the fixed-floor case
}

}  // namespace
