/*
 * Checks that plain structs with a Reflect function can serve as component fields: read from scene
 * JSON alone, in lists and nested, and written back as JSON. SetUp registers the enum, the
 * component and a texture file before a scene uses them. Both tests then go through Load, which
 * writes the scene text into temporary content, prepares it, creates the objects and returns an
 * error text that is empty on success. One test inspects the loaded component, the other the error
 * text and the world left behind.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/content/Texture.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

enum class FloorKind { Shop, Flat };

// A record within a record: Floor holds a list of these, so reading one floor has to read further
// records one level down.
struct FloorTag {
    static void Reflect(RecordBuilder<FloorTag>& r) { r.Name("FloorTag").Field("tag", &FloorTag::tag); }
    std::string tag;
};

struct Floor {
    // The order of the Field calls is the order in which the expected error messages list the
    // fields, so moving a line here changes those texts too.
    static void Reflect(RecordBuilder<Floor>& r) {
        r.Name("Floor")
            .Field("level", &Floor::level)
            .Field("label", &Floor::label)
            .Field("kind", &Floor::kind)
            .Field("root", &Floor::root)
            .Field("sign", &Floor::sign)
            .Field("tags", &Floor::tags);
    }
    // None of the defaults for level, label and kind is what a zeroed field would hold (Flat is
    // 1), so a reader that cleared fields instead of keeping defaults would fail the test.
    int level = 1;
    std::string label = "floor";
    FloorKind kind = FloorKind::Flat;
    Ref<SceneObject> root;
    std::shared_ptr<Texture> sign;
    std::vector<FloorTag> tags;
};

class Building : public Behaviour {
public:
    static void Reflect(TypeBuilder<Building>& t) { t.Field("floors", &Building::floors).Field("lobby", &Building::lobby); }
    std::vector<Floor> floors;
    Floor lobby;
};

class RecordFieldTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Scene files use these names for kind, and the unknown enum name message lists them in
        // this order.
        RegisterEnum<FloorKind>({{"Shop", FloorKind::Shop}, {"Flat", FloorKind::Flat}});
        TypeRegistry::Get().Register<Building>("Building");
        content_.Write("textures/Sign.json", R"({"width": 2, "height": 2, "color": "#FF0000"})");
    }

    // The scene's error, from preparation or (for references) from creating the objects.
    std::string Load(const std::string& json) {
        // Reusing one path lets the case table expect scenes/Town.json in its messages.
        content_.Write("scenes/Town.json", json);
        SceneDocument doc;
        std::string error;
        if (!PrepareScene("scenes/Town.json", doc, error)) return error;
        try {
            // References are resolved here, once there are objects to point at, so a bad path
            // arrives as an exception and not through the error string.
            InstantiateScene(doc);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }

    testsupport::TempContent content_;
};

TEST_F(RecordFieldTest, ListsOfRecordsReadEveryFieldWithItsOwnCodec) {
    // Town/Ground is named by a component that comes before the child in the text, so the
    // reference can't be resolved while the JSON is read in order.
    ASSERT_EQ(Load(R"({"objects": [{"name": "Town", "components": [{"type": "Building",
        "floors": [{"level": 0, "label": "ground", "kind": "Shop", "root": "Town/Ground", "sign": "textures/Sign.json",
                    "tags": [{"tag": "lit"}, {"tag": "open"}]},
                   {"level": 2}],
        "lobby": {"label": "lobby"}}],
        "children": [{"name": "Ground"}]}]})"),
              "");
    auto* building = World::Get().FindByPath("Town")->GetComponent<Building>();
    ASSERT_EQ(building->floors.size(), 2u);
    const Floor& ground = building->floors[0];
    EXPECT_EQ(ground.level, 0);
    EXPECT_EQ(ground.label, "ground");
    EXPECT_EQ(ground.kind, FloorKind::Shop);
    EXPECT_EQ(ground.root.Get(), World::Get().FindByPath("Town/Ground"));
    ASSERT_NE(ground.sign, nullptr);
    EXPECT_EQ(ground.sign->Width(), 2);
    ASSERT_EQ(ground.tags.size(), 2u);
    EXPECT_EQ(ground.tags[1].tag, "open");
    // Keys left out keep the record's defaults.
    EXPECT_EQ(building->floors[1].level, 2);
    EXPECT_EQ(building->floors[1].label, "floor");
    EXPECT_EQ(building->floors[1].kind, FloorKind::Flat);
    EXPECT_EQ(building->lobby.label, "lobby");
    EXPECT_EQ(building->lobby.level, 1);

    // Written back as objects of every field, so scenario expectations can read them.
    const JsonValue written = TypeRegistry::Get().Find("Building")->FindField("floors")->write(*building);
    ASSERT_TRUE(written.IsArray());
    EXPECT_EQ(written[0].Get("label").AsString(), "ground");
    EXPECT_EQ(written[0].Get("kind").AsString(), "Shop");
    EXPECT_EQ(written[0].Get("root").AsString(), "Town/Ground");
    EXPECT_EQ(written[0].Get("tags")[0].Get("tag").AsString(), "lit");
}

TEST_F(RecordFieldTest, MistakesInsideRecordsNameFileLineAndColumn) {
    struct Case {
        const char* name;
        const char* floors;  // the value of "floors", on line 2 of the scene
        const char* expected;
    };
    // Columns count from 1 and point at the offending value, even when the key is wrong: in the
    // first case the key levle starts at column 15 and its value 2 stands at column 24.
    const Case cases[] = {
        {"unknown key", R"([{"level": 1, "levle": 2}])", "scenes/Town.json:2:24: Floor has no field \"levle\" (it has: level, label, kind, root, sign, tags)"},
        {"wrong value type", R"([{"label": 5}])", "scenes/Town.json:2:12: expected a text"},
        {"fraction for an int", R"([{"level": 1.5}])", "scenes/Town.json:2:12: expected a whole number"},
        {"unknown enum name", R"([{"kind": "Shed"}])", "scenes/Town.json:2:11: unknown value \"Shed\" (expected one of: Shop, Flat)"},
        {"entry not an object", R"([{"level": 1}, 7])", "scenes/Town.json:2:16: expected Floor as an object {level, label, kind, root, sign, tags}"},
        {"not a list", R"({"level": 1})", "scenes/Town.json:2:1: expected a list"},
        {"missing reference", R"([{"root": "Town/Roof"}])", "no object at \"Town/Roof\""},
        {"missing asset", R"([{"sign": "textures/None.json"}])", "scenes/Town.json:2:11:"},
        {"asset path leaving content", R"([{"sign": "../x.json"}])", "scenes/Town.json:2:11: content path \"../x.json\" leaves content/"},
        {"nested record", R"([{"tags": [{"tag": "a"}, {"tga": "b"}]}])", "scenes/Town.json:2:34: FloorTag has no field \"tga\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = Load(std::string("{\"objects\": [{\"name\": \"Town\", \"components\": [{\"type\": \"Building\", \"floors\":\n") +
                                       c.floors + "}]}]}");
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // A failed load must leave no objects behind, including the missing reference case, which
        // fails during creation.
        EXPECT_EQ(World::Get().ObjectCount(), 0u);
    }
}

}  // namespace
