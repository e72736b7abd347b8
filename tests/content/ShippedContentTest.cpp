// The game's own content/, as shipped: what designers may rely on across every file, beyond
// what the start-up check of a single run sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Json.h"

namespace {

const std::filesystem::path CONTENT = IB_SOURCE_CONTENT_DIR;

// The JSON reader allows comments; a file read by anything else would not, so every JSON file
// under content/ must read with it.
TEST(ShippedContent, EveryJsonFileReadsWithTheEngineReader) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CONTENT)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        ++files;
        engine::JsonValue doc;
        engine::JsonError error;
        EXPECT_TRUE(engine::ParseJsonFile(entry.path(), doc, error)) << error.Describe();
    }
    EXPECT_GT(files, 20);
}

// The persistent managers exist only because each scene's first object makes them; a scene
// without it starts with no game manager, no input and no sound. The engine showcase scene
// runs on the engine alone.
TEST(ShippedContent, EveryGameSceneStartsWithTheBootstrap) {
    engine::JsonValue build;
    engine::JsonError error;
    ASSERT_TRUE(engine::ParseJsonFile(CONTENT / "build.json", build, error)) << error.Describe();
    int scenes = 0;
    for (const engine::JsonValue& scene : build.Get("scenes").Items()) {
        const std::string name = scene.IsString() ? scene.AsString() : scene.Get("name").AsString();
        const std::string file = scene.IsString() ? "scenes/" + name + ".json" : scene.Get("file").AsString();
        if (name == "Sample") continue;
        ++scenes;
        engine::JsonValue doc;
        ASSERT_TRUE(engine::ParseJsonFile(CONTENT / file, doc, error)) << error.Describe();
        EXPECT_EQ(doc.Get("objects")[0].Get("template").AsString(), "templates/Bootstrap.json") << file;
    }
    EXPECT_GE(scenes, 11);  // the flow's scenes, and the showcases after them
}

}  // namespace
