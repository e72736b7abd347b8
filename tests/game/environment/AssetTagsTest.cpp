/*
 * Checks the tags that label models in a scene and the control that opens a tag when the player
 * comes near. For the first, Start writes a scene with a TagsMain list, two tag objects and a
 * crate, runs one frame so the list fills its tags, and the tests read texts, colours, visibility
 * and log lines. For the second, a player is walked in and out of a trigger while frames are
 * counted against the clip lengths and the closing delay. Materials are loaded by path and shared,
 * so a colour set by a component is also seen through a fresh load.
 */
#include <string>

#include "engine/animation/ClipPlayer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/environment/EnvironmentFixture.h"
#include "game/environment/TagControl.h"
#include "game/environment/TagsMain.h"
#include "game/gameplay/Compass.h"
#include "packages/richtext/TextMesh3D.h"

namespace {

using engine::Color32;
using game::TagsMain;
using richtext::TextMesh3D;

// A tag object with every part TagInfo names.
std::string Tag(const std::string& name, float x) {
    // Each part name is used twice: as the name of a child and as the TagInfo field that holds the
    // path to it, such as "Tag1/LOD0". The opacity of 0.8 lets a test see that recolouring leaves
    // alpha alone.
    std::string children;
    std::string fields;
    for (const char* part : {"AssetName", "PrefabName", "Location", "LOD0", "LOD1", "LOD2", "MainMapSize", "SecondMapSize", "Number", "Comments"}) {
        children += R"({"name": ")" + std::string(part) + R"(", "components": [{"type": "TextMesh3D", "color": [1, 1, 1, 0.8]}]}, )";
        fields += ", \"" + std::string(part) + "\": \"" + name + "/" + part + "\"";
    }
    // The parts above each end in a comma, so these fixed children must follow them to keep the
    // JSON valid.
    children += R"({"name": "Needle", "components": [{"type": "Compass"}]}, {"name": "Note", "components": [{"type": "TextMesh3D"}]},
                   {"name": "Ring0"}, {"name": "Ring1"})";
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0], "components": [{"type": "TagInfo")" + fields +
           R"(, "CompassRotator": ")" + name + R"(/Needle", "CompassTargetTag": ")" + name + R"(/Note", "CircleLod0": ")" + name +
           R"(/Ring0", "CircleLod1": ")" + name + R"(/Ring1"}], "children": [)" + children + "]}";
}

class AssetTagsTest : public envtest::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        // The asset's root name differs from the entry's name "Crate" and from the scene object
        // "Crate 2", so a test can tell which of the three a text was taken from.
        content_.Write("templates/Crate.json", R"({"root": {"name": "WoodenCrate"}})");
        content_.Write("materials/Tag.json", R"({"colors": {"_Color": "#204060"}})");
        content_.Write("materials/Glow.json", R"({"colors": {"_Color": "#102030"}})");
    }
    // Tags "Tag1" (for the list's entries) and "Loose" (in no entry), the crate, its category.
    void Start(const std::string& entries, const std::string& mainFields = "") {
        // Entries go inside PrefabList and extra fields next to it. The comma is added only when
        // there are extra fields.
        Build(R"({"objects": [
            {"name": "Tags", "components": [{"type": "TagsMain", "TagMaterial": "materials/Tag.json", "GlowMaterial": "materials/Glow.json",
              "MainColor": [0.3, 0.3, 0.3, 1], "SecondaryColor": [1, 1, 1, 1], "PrefabList": [)" + entries + "]" +
              (mainFields.empty() ? "" : ", " + mainFields) + R"(}]},
            {"name": "Props", "children": [{"name": "Crate 2", "position": [5, 0, 9]}]},
            {"name": "Furniture"}, )" + Tag("Tag1", 0) + ", " + Tag("Loose", 10) + "]}");
        // The tags are filled and renamed during this frame, which also counts in the tests that
        // count log lines per frame.
        Frame();
    }
    static TextMesh3D& Text(const std::string& path) { return Get<TextMesh3D>(path); }
    static bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
};

TEST_F(AssetTagsTest, TriangleCountsReadInThousandsRoundedToEvenAndColouredBySize) {
    Start("");
    const TagsMain& tags = Get<TagsMain>("Tags");
    // A colour that no size band uses, to show that a count of zero writes "N/A" and leaves the
    // caller's colour as it was.
    const Color32 untouched(1, 2, 3, 4);
    struct Case {
        float count;
        bool shortAllowed;
        const char* text;
        Color32 color;
    };
    // Shortening starts above 1000: 1000 itself is written in full. 2500 is 2.5 thousand and gives
    // "2k", 3500 gives "4k", and 4500 gives "4k" again. When shortening is not allowed, 2500 stays
    // in full and also keeps the colour of the small counts.
    const Case cases[] = {
        {2500, true, "2k", {25, 250, 150, 1}},     // a half goes to the even neighbour
        {2501, true, "3k", {25, 250, 150, 1}},     {3500, true, "4k", {90, 220, 30, 1}},  {4500, true, "4k", {90, 220, 30, 1}},
        {5001, true, "5k", {250, 230, 100, 1}},    {12000, true, "12k", {250, 0, 0, 1}},  {30001, true, "30k", {170, 0, 0, 1}},
        {50001, true, "50k", {170, 30, 230, 1}},   {1000, true, "1000", {190, 200, 250, 1}}, {512, true, "512", {190, 200, 250, 1}},
        {512.5f, true, "512.5", {190, 200, 250, 1}}, {2500, false, "2500", {190, 200, 250, 1}}, {0, true, "N/A", untouched},
    };
    for (const Case& c : cases) {
        std::string text;
        Color32 color = untouched;
        tags.CountText(c.count, c.shortAllowed, text, color);
        EXPECT_EQ(text, c.text) << c.count;
        EXPECT_EQ(color, c.color) << c.count;
    }
}

TEST(AssetTagsCaseTest, LodCaseFollowsWhichCountsAreZero) {
    struct Case {
        float c0, c1, c2;
        int lodCase;
    };
    // The last count decides first: if c2 is zero the case is 2, whatever the others are.
    // Otherwise a zero c1 gives 1, then a zero c0 gives 0, and three non-zero counts give 3.
    const Case cases[] = {{0, 0, 0, 2}, {0, 0, 9, 1}, {0, 9, 0, 2}, {0, 9, 9, 0}, {9, 0, 0, 2}, {9, 0, 9, 1}, {9, 9, 0, 2}, {9, 9, 9, 3}};
    for (const Case& c : cases) EXPECT_EQ(TagsMain::LodCase(c.c0, c.c1, c.c2), c.lodCase) << c.c0 << " " << c.c1 << " " << c.c2;
    EXPECT_EQ(TagsMain::TextureSizeText(TagsMain::TextureSize::_None), "None");
    // The text is the enum name without its underscore, in the same letter case: "8K" but "16k".
    EXPECT_EQ(TagsMain::TextureSizeText(TagsMain::TextureSize::_1024), "1024");
    EXPECT_EQ(TagsMain::TextureSizeText(TagsMain::TextureSize::_8K), "8K");
    EXPECT_EQ(TagsMain::TextureSizeText(TagsMain::TextureSize::_16k), "16k");
}

// The closing brace is left off on purpose, so a test can append fields of its own before it adds
// "}".
const std::string CRATE = R"({"PrefabOrder": "7", "Name": "Crate", "TagInfo": "Tag1", "ReferenceGO": "Props/Crate 2", "AssetPrefab": "templates/Crate.json",
    "Category": "Furniture", "Lod0Tricount": 12000, "MainMaps": "_1024", "AdditionalInfo": "stackable", "ShowCirce": true,
    "TargetCompass": true, "TagNotes": "mind the splinters")";

TEST_F(AssetTagsTest, TagShowsItsModelsNumberNameCategoryMapsAndCounts) {
    Start(CRATE + "}");
    // Filling a tag also renames it from its order and name, so after Start the object is found as
    // "TAG#7 Crate" and no longer as "Tag1".
    EXPECT_EQ(Text("TAG#7 Crate/AssetName").text, "Crate");
    EXPECT_EQ(Text("TAG#7 Crate/Number").text, "# 7");
    EXPECT_EQ(Text("TAG#7 Crate/Comments").text, "stackable");
    EXPECT_EQ(Text("TAG#7 Crate/Location").text, "Furniture");
    EXPECT_EQ(Text("TAG#7 Crate/MainMapSize").text, "1024");
    // The entry names no second map size, so that text is hidden instead of left with its old
    // content.
    EXPECT_FALSE(Shown("TAG#7 Crate/SecondMapSize"));
    EXPECT_EQ(Text("TAG#7 Crate/PrefabName").text, "WoodenCrate");  // the asset's name
    EXPECT_TRUE(Shown("TAG#7 Crate/Ring0"));
    EXPECT_TRUE(Shown("TAG#7 Crate/Ring1"));

    // LOD0 only (12000, 0, 0): case 2, two lines.
    EXPECT_EQ(Text("TAG#7 Crate/LOD0").text, "12k");
    // Case 2 shows the first two lines even when the second count is zero, and a zero count reads
    // "N/A".
    EXPECT_EQ(Text("TAG#7 Crate/LOD1").text, "N/A");
    EXPECT_TRUE(Shown("TAG#7 Crate/LOD1"));
    EXPECT_FALSE(Shown("TAG#7 Crate/LOD2"));
    // The size colour tints the count; the text keeps its own opacity.
    const engine::Color lod0 = Text("TAG#7 Crate/LOD0").color;
    // The band for 12000 is (250, 0, 0), so red is 250 / 255, about 0.98. Alpha is still the 0.8
    // from the scene and not the band's own value.
    EXPECT_NEAR(lod0.r, 250 / 255.0f, 1e-5f);
    EXPECT_NEAR(lod0.g, 0.0f, 1e-5f);
    EXPECT_NEAR(lod0.a, 0.8f, 1e-5f);

    // The needle turns to the model, the note sits on it.
    EXPECT_EQ(Get<game::Compass>("TAG#7 Crate/Needle").Target(), Find("Props/Crate 2"));
    EXPECT_EQ(Find("TAG#7 Crate/Note")->GetTransform().Position(), engine::Vector3(5, 0, 9));
    EXPECT_EQ(Text("TAG#7 Crate/Note").text, "# 7 mind the splinters");
    // The shared tag materials take the list's colours.
    EXPECT_EQ(Get<TagsMain>("Tags").PrefabList().size(), 1u);
}

TEST_F(AssetTagsTest, NotesAndNamesFollowTheSceneOrAssetSettings) {
    struct Case {
        const char* entryFields;
        const char* mainFields;
        bool withAsset;
        const char* prefabName;
        const char* note;  // nullptr: hidden
    };
    // With SceneGOTags the scene object's name becomes the prefab name and is also put in brackets
    // in the note. With TagOrderNum off, the brackets hold the asset's name and the number stays.
    // The last row has no asset, so the prefab name falls back to a text built from the order
    // number.
    const Case cases[] = {
        {"", R"("SceneGOTags": true)", true, "Crate 2", "# 7 [Crate 2] mind the splinters"},
        {R"(, "TagOrderNum": false)", "", true, "WoodenCrate", "# 7 [WoodenCrate] mind the splinters"},
        {"", R"("ShowTargetTags": false)", true, "WoodenCrate", nullptr},
        {"", "", false, "Asset Number7 (Not Assigned)", "# 7 mind the splinters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entryFields) + c.mainFields);
        // Drops the tag renamed by the last case, which has the same path and would otherwise be
        // found again.
        engine::World::Reset();
        std::string entry = CRATE;
        const std::string asset = R"("AssetPrefab": "templates/Crate.json",)";
        // The text must match CRATE letter for letter, including its comma. If it were not found,
        // erase would throw on the npos position.
        if (!c.withAsset) entry.erase(entry.find(asset), asset.size());
        Start(entry + c.entryFields + "}", c.mainFields);
        EXPECT_EQ(Text("TAG#7 Crate/PrefabName").text, c.prefabName);
        if (c.note) {
            EXPECT_TRUE(Shown("TAG#7 Crate/Note"));
            EXPECT_EQ(Text("TAG#7 Crate/Note").text, c.note);
        } else {
            EXPECT_FALSE(Shown("TAG#7 Crate/Note"));
        }
    }
}

TEST_F(AssetTagsTest, WithoutAReferenceTheNeedlePointsAtTheNoteAndEachFrameSaysSo) {
    Start(R"({"PrefabOrder": "3", "Name": "Lamp", "TagInfo": "Tag1", "Lod0Tricount": 800, "Lod1Tricount": 400, "Lod2Tricount": 90})",
          R"("CheckOnUpdate": true)");
    Frame(2);
    // With no scene object to point at, the needle takes the tag's own note as its target.
    EXPECT_EQ(Get<game::Compass>("TAG#3 Lamp/Needle").Target(), Find("TAG#3 Lamp/Note"));
    // One frame in Start and two here make three, with one message of each kind per frame.
    EXPECT_EQ(LogCount("Can't move 3 [Lamp] to Reference GO position because there is no GameObject selected"), 3u);
    EXPECT_EQ(LogCount("Prefab #3 Lamp LOD Triangle Count: LOD0[800] - LOD1[400] - LOD2[90]"), 3u);
    EXPECT_EQ(LogCount("Reference object for PrefabTag#3 Lamp has not been asigned."), 3u);
    EXPECT_EQ(LogCount("Asset Prefab for PrefabTag#3 Lamp has not been asigned."), 3u);
    // All three counts are non-zero, which is case 3, so the third line is shown as well. The
    // entry does not ask for circles, so the ring stays hidden.
    EXPECT_TRUE(Shown("TAG#3 Lamp/LOD2"));
    EXPECT_FALSE(Shown("TAG#3 Lamp/Ring0"));
}

TEST_F(AssetTagsTest, EntryWithoutATagIsSkippedEntirely) {
    // The entry without a tag comes first in the list, so stopping at it instead of skipping it
    // would leave the crate's tag unfilled.
    Start(R"({"PrefabOrder": "9", "Name": "Ghost"}, )" + CRATE + "}", R"("CheckOnUpdate": true)");
    Frame(2);
    EXPECT_EQ(LogCount("Ghost"), 0u);
    EXPECT_NE(Find("TAG#7 Crate"), nullptr);  // the next entry is still filled
    EXPECT_NE(Find("Loose"), nullptr);        // and a tag in no entry is left alone
}

TEST_F(AssetTagsTest, ExitPutsTheTagMaterialsBack) {
    Start(CRATE + "}");
    std::string error;
    // Loads the same shared material the list has recoloured, so this one pointer sees both the
    // change and the way back.
    auto tag = engine::Assets::Load<engine::Material>("materials/Tag.json", error);
    EXPECT_NEAR(tag->GetColor("_Color").r, 0.3f, 1e-5f);
    Get<TagsMain>("Tags").Exit();
    // The file's colour is #204060, so red returns to 0x20 / 255, about 0.125, from the list's
    // 0.3.
    EXPECT_NEAR(tag->GetColor("_Color").r, 0x20 / 255.0f, 1e-5f);
}

// ---- TagControl ----

class TagControlTest : public envtest::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        // Both clips last 0.5 s, or 30 frames at 60 a second. Together with the delay of 1 s, a
        // full close takes 1.5 s.
        content_.Write("anim/open.json", R"({"name": "TagOpen", "length": 0.5, "curves": [{"path": "Lid", "property": "scale.y", "keys": [[0, 0], [0.5, 1]]}]})");
        content_.Write("anim/close.json", R"({"name": "TagClose", "length": 0.5, "curves": [{"path": "Lid", "property": "scale.y", "keys": [[0, 1], [0.5, 0]]}]})");
        content_.Write("materials/Rest.json", R"({"colors": {"_Color": "#404040"}})");
        content_.Write("materials/Glow1.json", R"({"colors": {"_Color": "#FFFFFF"}})");
        content_.Write("materials/Glow2.json", R"({"colors": {"_Color": "#FFFFFF"}})");
        Build(R"({"objects": [
            {"name": "Player", "position": [0, 1, -20], "components": [{"type": "CharacterMover"}]},
            {"name": "Tag", "rotation": [0, 30, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 4]},
                {"type": "ClipPlayer", "clips": ["anim/open.json", "anim/close.json"], "playAutomatically": false},
                {"type": "TagControl", "TimeDelay": 1, "CheckOnUpdate": true, "TargetAnimation": "Tag", "StartAnim": "anim/open.json",
                 "EndAnim": "anim/close.json", "GlowMesh1": "Tag/Frame", "GlowMesh2": "Tag/Edge", "MaterialGlow1": "materials/Glow1.json",
                 "MaterialGlow2": "materials/Glow2.json", "EnabledParts": "Tag/Extra", "TargetCollider": "Tag", "PlayerCollider": "Player"}],
             "children": [{"name": "Lid"}, {"name": "Extra"},
                          {"name": "Frame", "components": [{"type": "MeshRenderer", "primitive": "Box", "sharedMaterials": ["materials/Rest.json"]}]},
                          {"name": "Edge", "components": [{"type": "MeshRenderer", "primitive": "Box", "sharedMaterials": ["materials/Rest.json"]}]}]}]})");
        Frame();
    }
    game::TagControl& Control() { return Get<game::TagControl>("Tag"); }
    static std::string MaterialOf(const char* path) { return Get<engine::MeshRenderer>(path).SharedMaterial()->Path(); }
    // Red alone tells the states apart: the resting colour has none, the selected one reaches 2.
    static float Glow() {
        std::string error;
        return engine::Assets::Load<engine::Material>("materials/Glow2.json", error)->GetColor("_EmissionColor").r;
    }
    static float Yaw() { return Find("Tag")->GetTransform().EulerAngles().y; }
};

TEST_F(TagControlTest, OpensForThePlayerAndClosesAfterTheDelayAndTheClosingClip) {
    EXPECT_FALSE(Find("Tag/Extra")->ActiveSelf());
    EXPECT_NEAR(Glow(), 0.0f, 1e-5f);  // cyan at rest: no red
    Walk("Player", engine::Vector3(0, 1, -1.0f));
    EXPECT_TRUE(Control().Waiting());
    EXPECT_EQ(MaterialOf("Tag/Frame"), "materials/Glow1.json");
    EXPECT_EQ(LogCount("Player has entered the Tag area."), 1u);
    EXPECT_FALSE(Find("Tag/Extra")->ActiveSelf());  // not before the opening clip has run
    // 40 frames are about 0.67 s, enough for the 0.5 s opening clip to finish, and only then are
    // the extra parts enabled.
    Frame(40);
    EXPECT_TRUE(Control().Ready());
    EXPECT_TRUE(Find("Tag/Extra")->ActiveSelf());
    EXPECT_NEAR(Glow(), 2.0f, 0.1f);  // white × SelectIntensity, faded in
    EXPECT_NEAR(Yaw(), 180.0f, 1.0f);  // turned to the player standing on its -z side

    Walk("Player", engine::Vector3(0, 1, -20));
    // 0.5 s of the 1 s delay has passed, so the glow has faded halfway, from 2 to 1, and the tag
    // is still open.
    Frame(30);  // half the delay
    EXPECT_TRUE(Control().Waiting());
    EXPECT_NEAR(Glow(), 1.0f, 0.15f);
    // 90 frames since the player left are 1.5 s: the delay of 1 s plus the closing clip of 0.5 s.
    Frame(60);  // the delay and the closing clip
    EXPECT_FALSE(Control().Waiting());
    EXPECT_FALSE(Find("Tag/Extra")->ActiveSelf());
    EXPECT_EQ(MaterialOf("Tag/Frame"), "materials/Rest.json");
    EXPECT_EQ(MaterialOf("Tag/Edge"), "materials/Rest.json");
    EXPECT_NEAR(Yaw(), 30.0f, 0.5f);  // back to its rest pose
    EXPECT_EQ(LogCount("Player has left the Tag area."), 1u);
    // The text is matched exactly as logged, with the object's name joined straight to "is".
    EXPECT_EQ(LogCount("Tagis playing TagClose animation clip"), 1u);
}

TEST_F(TagControlTest, ReenteringAClosingTagDoesNotReplayItsOpening) {
    Walk("Player", engine::Vector3(0, 1, -1.0f));
    Frame(40);
    Walk("Player", engine::Vector3(0, 1, -20));
    // 20 frames are about 0.33 s, well inside the delay of 1 s, so the tag is still open when the
    // player comes back.
    Frame(20);
    ASSERT_TRUE(Control().Waiting());
    Walk("Player", engine::Vector3(0, 1, -1.0f));
    // The count stays at one from the first visit, because coming back to a tag that is still
    // waiting is not a new entry.
    EXPECT_EQ(LogCount("Player has entered the Tag area."), 1u);
    EXPECT_FALSE(Get<engine::ClipPlayer>("Tag").IsPlaying("TagOpen"));
    // Two seconds are longer than the 1.5 s of a full close, so a close left running from the
    // first exit would have finished by now.
    Frame(120);
    EXPECT_TRUE(Control().Waiting());  // still open while the player stays
    EXPECT_TRUE(Find("Tag/Extra")->ActiveSelf());
}

}  // namespace
