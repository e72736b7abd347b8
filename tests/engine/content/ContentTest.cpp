/*
 * Follows JSON content from text to living objects. Scenes are first prepared into a SceneDocument
 * and then instantiated; templates are parsed once and can be copied many times. Mistakes visible
 * in the text make preparation return false with a message, while bad references appear later as a
 * ContentError, so the error tests handle both routes. The Probe component records its lifecycle
 * events, and TakeEvents shows which hooks ran and in what order. Failed content must leave no
 * objects in the world and run no hooks.
 */
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::Probe;
using Strings = std::vector<std::string>;

namespace {

class ContentTest : public testsupport::EngineTest {
protected:
    // gtest builds a new fixture for each test, so files written by one test are not seen by the
    // next.
    testsupport::TempContent content_;
};

TEST_F(ContentTest, TemplateCopiesWakeAtOnceWithFieldsReferencesAndBoundCalls) {
    auto t = Template::FromText(R"({"root": {
        "name": "Robot", "position": [1, 2, 3],
        "components": [{"type": "Probe", "label": "robot", "count": 3, "peer": "Robot/Eye",
                        "onPoke": [{"target": "Robot/Eye", "component": "Probe", "method": "Add", "arg": 5}]}],
        "children": [{"name": "Eye", "components": [{"type": "Probe", "label": "eye"}]}]
    }})",
                                "templates/Robot.json");
    SceneObject* copy = Instantiate(*t);
    // The copy is renamed, yet the path "Robot/Eye" in its text still resolves, because such paths
    // use the names written in the template.
    EXPECT_EQ(copy->Name(), "Robot(Clone)");
    // The hooks have already run when Instantiate returns: wake and then enabled for the parent,
    // followed by the same pair for the child.
    EXPECT_EQ(TakeEvents(), (Strings{"robot.wake", "robot.enabled", "eye.wake", "eye.enabled"}));
    auto* robot = copy->GetComponent<Probe>();
    auto* eye = copy->Find("Eye")->GetComponent<Probe>();
    EXPECT_EQ(robot->count, 3);
    EXPECT_FLOAT_EQ(robot->speed, 1.0f);  // left out: class default
    EXPECT_EQ(robot->peer.Get(), eye);
    EXPECT_TRUE(Approximately(copy->GetTransform().Position(), Vector3(1, 2, 3)));
    robot->onPoke.Raise();
    // The eye's text sets no count, so it starts at 0 and the bound Add call with argument 5
    // brings it to 5.
    EXPECT_EQ(eye->count, 5);
    robot->onPoke.RemoveAllListeners();  // designer-bound entries stay
    robot->onPoke.Raise();
    // The second raise adds another 5, which shows that the binding from the text survived
    // RemoveAllListeners.
    EXPECT_EQ(eye->count, 10);

    SceneObject* second = Instantiate(*t);  // each copy resolves to its own children
    // Were references resolved once for the template and then shared, the second robot would point
    // at the first one's eye.
    EXPECT_EQ(second->GetComponent<Probe>()->peer.Get(), second->Find("Eye")->GetComponent<Probe>());
}

TEST_F(ContentTest, SceneWithTemplateInstancesAndOverrides) {
    content_.Write("templates/Crate.json", R"({"root": {"name": "Crate", "components": [{"type": "Probe", "label": "crate"}]}})");
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(PrepareSceneText(R"({"objects": [
        {"template": "templates/Crate.json", "name": "Crate A", "position": [5, 0, 0]},
        {"template": "templates/Crate.json", "active": false}
    ]})",
                                 "scenes/Test.json", doc, error))
        << error;
    auto roots = InstantiateScene(doc);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "Crate A");
    // Without a name of its own, an instance in a scene keeps the template's name, with no
    // "(Clone)" added as there is for copies made by code.
    EXPECT_EQ(roots[1]->Name(), "Crate");
    EXPECT_FALSE(roots[1]->ActiveSelf());
    // Two crates exist but only one pair of events was recorded: the inactive one has neither
    // woken nor been enabled.
    EXPECT_EQ(TakeEvents(), (Strings{"crate.wake", "crate.enabled"}));
}

TEST_F(ContentTest, ErrorsNameFileLineAndColumn) {
    content_.Write("templates/Good.json", R"({"root": {"name": "G"}})");
    content_.Write("outside.json", "{}");
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"malformed json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "scenes/Bad.json:2:"},
        {"unknown component type", "{\"objects\": [\n {\"name\": \"A\", \"components\": [{\"type\": \"Nope\"}]}]}",
         "scenes/Bad.json:2:40: unknown component type \"Nope\""},
        {"unknown field", "{\"objects\": [{\"components\": [\n{\"type\": \"Probe\", \"lable\": 1}]}]}",
         "scenes/Bad.json:2:28: \"Probe\" has no field \"lable\""},
        {"wrong value type", "{\"objects\": [{\"components\": [{\"type\": \"Probe\",\n \"count\": \"three\"}]}]}",
         "scenes/Bad.json:2:11: expected a number"},
        {"fraction for an int", "{\"objects\": [{\"components\": [{\"type\": \"Probe\", \"count\": 1.5}]}]}",
         "scenes/Bad.json:1:57: expected a whole number"},
        {"missing reference", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"other\": \"A/Missing\"}]}]}",
         "no object at \"A/Missing\""},
        {"path leaving content", "{\"objects\": [{\"template\": \"../outside.json\"}]}", "scenes/Bad.json:1:27: content path \"../outside.json\" leaves content/"},
        {"absolute path", "{\"objects\": [{\"template\": \"/etc/passwd\"}]}", "must be relative to content/"},
        {"missing template", "{\"objects\": [{\"template\": \"templates/None.json\"}]}", "scenes/Bad.json:1:27:"},
        {"unknown bound method",
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"onPoke\": [{\"target\": \"A\", \"component\": \"Probe\", "
         "\"method\": \"Explode\"}]}]}]}",
         "Probe has no bindable method \"Explode\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content_.Write("scenes/Bad.json", c.text);
        SceneDocument doc;
        std::string error;
        // A false return means the text itself was refused and error is already filled. A true
        // return is not yet a pass, since references and bound calls are resolved only when the
        // objects are built.
        bool ok = PrepareScene("scenes/Bad.json", doc, error);
        if (ok) {
            // Some errors (references) only show when objects are made.
            try {
                InstantiateScene(doc);
                // FAIL returns from the whole test, so the remaining rows are skipped when broken
                // content is built without complaint.
                FAIL() << "no error";
            } catch (const ContentError& e) {
                error = e.what();
            }
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // When building throws midway, objects already made for the scene must be gone again by
        // the time the exception arrives here.
        EXPECT_EQ(World::Get().ObjectCount(), 0u);  // nothing half-built is left
    }
    EXPECT_TRUE(TakeEvents().empty());  // no hook ran for broken content
}

}  // namespace

namespace {

TEST_F(ContentTest, TemplateInstancesOverrideFieldsOfTheirObjects) {
    content_.Write("templates/Tagged.json", R"({"root": {"name": "Tagged", "components": [{"type": "Probe", "label": "root"}],
        "children": [{"name": "Label", "components": [{"type": "Probe", "label": "label", "count": 1}]}]}})");
    SceneDocument doc;
    std::string error;
    // An override picks its target by object path, component and field. The second one leaves out
    // the object and therefore applies to the template's root.
    ASSERT_TRUE(PrepareSceneText(R"({"objects": [{"template": "templates/Tagged.json", "overrides": [
        {"object": "Label", "component": "Probe", "field": "count", "value": 7},
        {"component": "Probe", "field": "label", "value": "renamed"}]}]})",
                                 "scenes/Test.json", doc, error))
        << error;
    auto roots = InstantiateScene(doc);
    EXPECT_EQ(roots[0]->GetComponent<Probe>()->label, "renamed");
    // The template gives this count as 1, so 7 can only come from the override, which is applied
    // on top of the template's own values.
    EXPECT_EQ(roots[0]->Find("Label")->GetComponent<Probe>()->count, 7);

    // An override naming an unknown field is refused during preparation, before any object is
    // built.
    ASSERT_FALSE(PrepareSceneText(R"({"objects": [{"template": "templates/Tagged.json", "overrides": [
        {"object": "Label", "component": "Probe", "field": "nope", "value": 7}]}]})",
                                  "scenes/Test.json", doc, error));
    // The position is in the scene, where the override is written, and not in the template that
    // lacks the field.
    EXPECT_NE(error.find("scenes/Test.json:2:"), std::string::npos) << error;
}

}  // namespace

namespace {

// Holds a template that code copies later, as a loading screen's owner does.
class Spawner : public Component {
public:
    // Once the field is reflected, JSON can fill it with a content path such as
    // "templates/Outer.json", which arrives here as a template and not as a string.
    static void Reflect(TypeBuilder<Spawner>& t) { t.Field("spawn", &Spawner::spawn); }
    std::shared_ptr<Template> spawn;
};

// A template named only by a field is built long after start-up; its references are checked
// with the scene's, through as many templates as lead to it.
TEST_F(ContentTest, ReferencesInTemplatesCodeCopiesLaterAreCheckedWithTheScene) {
    // The type name has to be known before the scene is prepared, or "Spawner" would be refused as
    // an unknown component type.
    TypeRegistry::Get().Register<Spawner>("Spawner");
    // This makes a chain of two steps: the scene's Loader names Outer, and Outer names Panel. A
    // check that stopped at the first template would miss the broken reference in Panel.
    content_.Write("templates/Outer.json", R"({"root": {"name": "Outer", "components": [{"type": "Spawner", "spawn": "templates/Panel.json"}]}})");
    struct Case {
        const char* what;
        const char* panel;
        const char* error;  // empty: fine
    };
    const Case cases[] = {
        {"sound", R"({"root": {"name": "Panel", "components": [{"type": "Probe", "other": "Panel/Bar"}], "children": [{"name": "Bar"}]}})", ""},
        {"broken", "{\"root\": {\"name\": \"Panel\",\n  \"components\": [{\"type\": \"Probe\", \"other\": \"Panel/Nope\"}]}}",
         "templates/Panel.json:2:45: no object at \"Panel/Nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rows use the same paths, so templates loaded for the first row must be dropped, or
        // the second row would get the sound Panel instead of the broken one.
        Assets::Clear();
        content_.Write("templates/Panel.json", c.panel);
        SceneDocument doc;
        std::string error;
        // Preparation succeeds for the broken row too; the bad reference comes to light only in
        // the check that follows.
        ASSERT_TRUE(PrepareSceneText(R"({"objects": [{"name": "Loader", "components": [{"type": "Spawner", "spawn": "templates/Outer.json"}]}]})",
                                     "scenes/Test.json", doc, error))
            << error;
        try {
            // When the references are sound nothing is thrown, and error stays empty as
            // preparation left it.
            CheckSceneReferences(doc);
        } catch (const ContentError& e) {
            error = e.what();
        }
        // The whole message is compared. It names the Panel template and a position inside it, not
        // the scene from which the check started.
        EXPECT_EQ(error, c.error);
        // The check must find broken references without leaving objects behind, and the event list
        // below confirms that no component woke.
        EXPECT_EQ(World::Get().ObjectCount(), 0u);
    }
    EXPECT_TRUE(TakeEvents().empty());
}

}  // namespace
