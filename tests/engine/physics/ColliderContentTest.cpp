// A collider the physics world would refuse is a content error found before the game starts,
// at the field (or component) to blame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// "file:1:<column of the first `at` in text>", for scenes written on one line.
std::string At(const std::string& file, const std::string& text, const std::string& at) {
    // Finds the first occurrence, so the fragment must not appear earlier in the text. Columns
    // count from 1. A missing fragment fails the expectation but does not stop the test.
    const size_t column = text.find(at);
    EXPECT_NE(column, std::string::npos) << at;
    return file + ":1:" + std::to_string(column + 1);
}

// Wraps raw JSON fragments into a scene with a single object. A caller that replaces the object
// part has to supply the name again, since the default is replaced as a whole.
std::string Scene(const std::string& components, const std::string& object = R"("name": "Prop")") {
    return R"({"objects": [{)" + object + R"(, "components": [)" + components + "]}]}";
}

class ColliderContentTest : public testsupport::EngineTest {
protected:
    // The base set-up runs first; the physics types are then registered so that scenes can name
    // components such as BoxCollider.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPhysicsTypes();
    }

    // The error checking `scene` at start-up gives, or "" when it passes.
    std::string CheckScene(const std::string& scene) {
        content_.Write("scenes/T.json", scene);
        SceneDocument doc;
        std::string error;
        // The prefix keeps a failure to load apart from a failed check: expected errors start with
        // a file position, so this text cannot match them.
        if (!PrepareScene("scenes/T.json", doc, error)) return "prepare: " + error;
        try {
            // Reports a problem by throwing, so the catch turns it into text the tests can
            // compare.
            CheckSceneReferences(doc);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }

    testsupport::TempContent content_;
};

TEST_F(ColliderContentTest, RefusedShapesAreErrorsAtTheFieldToBlame) {
    struct Case {
        const char* name;
        std::string scene;
        std::string at;       // the text the position points at
        const char* message;  // a fragment of the message
    };
    // Left without its closing brace so that each mesh case can append its own indices, or none,
    // before closing it.
    const std::string mesh = R"({"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]])";
    // The position points at the bad value when a field holds one. When nothing was written to
    // point at, as with missing indices, or when the object's scale is the cause, it points at the
    // start of the component.
    const std::vector<Case> cases = {
        {"box of size 0", Scene(R"({"type": "BoxCollider", "size": [1, 0, 1]})"), "[1, 0, 1]", "size above zero"},
        {"object of scale 0", Scene(R"({"type": "BoxCollider"})", R"("name": "Prop", "scale": [1, 1, 0])"), R"({"type": "Box)",
         "scale [1, 1, 0]"},
        {"sphere of radius 0", Scene(R"({"type": "SphereCollider", "radius": 0})"), "0}", "radius above zero"},
        {"capsule of negative radius", Scene(R"({"type": "CapsuleCollider", "radius": -0.5})"), "-0.5", "radius above zero"},
        {"mesh without indices", Scene(mesh + "}"), R"({"type": "Mesh)", "at least one triangle"},
        {"mesh with an empty list", Scene(mesh + R"(, "indices": []})"), "[]}", "at least one triangle"},
        {"mesh with an index past its vertices", Scene(mesh + R"(, "indices": [0, 1, 3]})"), "[0, 1, 3]", "past its 3 vertices"},
        {"mesh with a negative index", Scene(mesh + R"(, "indices": [0, -1, 2]})"), "[0, -1, 2]", "index -1 is negative"},
        {"mesh with half a triangle", Scene(mesh + R"(, "indices": [0, 1, 2, 0]})"), "[0, 1, 2, 0]", "three indices"},
        {"character of radius 0", Scene(R"({"type": "CharacterMover", "radius": 0})"), "0}", "radius above zero"},
        {"layer past 31", Scene(R"({"type": "BoxCollider", "layer": 32})"), "32", "0 to 31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = CheckScene(c.scene);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // error begins with the expected position.
        EXPECT_EQ(error.rfind(At("scenes/T.json", c.scene, c.at) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("\"Prop\""), std::string::npos) << error;  // names the object
    }
    EXPECT_EQ(World::Get().ObjectCount(), 0u);  // the check leaves nothing behind
}

TEST_F(ColliderContentTest, WellFormedCollidersPass) {
    // Marks the edge of what is accepted: a thin box, a capsule of height 0 that still has a
    // radius, and a negative scale, which mirrors but does not flatten. The line breaks do no harm
    // because no column is compared here.
    const std::string scene = Scene(R"({"type": "BoxCollider", "size": [2, 0.1, 2]}, {"type": "SphereCollider", "radius": 0.1},
        {"type": "CapsuleCollider", "radius": 0.2, "height": 0}, {"type": "CharacterMover"},
        {"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 1, 2]})",
                                    R"("name": "Prop", "scale": [-1, 2, 1])");
    EXPECT_EQ(CheckScene(scene), "");
}

// The scale that empties a template's collider can come from the scene that places it.
TEST_F(ColliderContentTest, AnInstanceScaledToNothingIsCaught) {
    // The template is valid by itself. Only the instance's scale of [2, 0, 2] flattens its box.
    const std::string crate = R"({"root": {"name": "Crate", "components": [{"type": "BoxCollider"}]}})";
    content_.Write("templates/Crate.json", crate);
    const std::string error =
        CheckScene(R"({"objects": [{"template": "templates/Crate.json", "name": "Flat crate", "scale": [2, 0, 2]}]})");
    // The position leads to the collider in the template file, while the message names the
    // instance and its scale, so both places can be found from one error.
    EXPECT_EQ(error.rfind(At("templates/Crate.json", crate, R"({"type")") + ": ", 0), 0u) << error;
    EXPECT_NE(error.find("\"Flat crate\""), std::string::npos) << error;
    EXPECT_NE(error.find("scale [2, 0, 2]"), std::string::npos) << error;
}

// Start-up checks every scene of the build list; one with a refused collider stops it.
TEST_F(ColliderContentTest, StartUpRefusesASceneWithAnEmptyCollider) {
    // The good scene is listed first, so validation has to go on past it to reach the broken one.
    content_.Write("build.json", R"({"scenes": ["Fine", "Broken"]})");
    content_.Write("scenes/Fine.json", Scene(R"({"type": "BoxCollider"})"));
    const std::string broken = Scene(R"({"type": "SphereCollider", "radius": -1})");
    content_.Write("scenes/Broken.json", broken);
    std::string error;
    // Stops here on failure, because the validation below works from the build list loaded by this
    // call.
    ASSERT_TRUE(Scenes::LoadBuildList(error)) << error;
    EXPECT_FALSE(Engine::ValidateContent(error));
    EXPECT_EQ(error.rfind(At("scenes/Broken.json", broken, "-1") + ": ", 0), 0u) << error;
}

}  // namespace
}  // namespace engine
