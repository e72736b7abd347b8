// A run can end without Engine::Shutdown (an early return from a tool, exit() from a signal
// handler): the process must then end without touching freed memory, whatever it still holds.
// The faults this guards against show under the address sanitizer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

TEST(ProcessExitTest, EndingWithLiveObjectsReadsNothingFreed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SceneObject* root = SceneObject::Create("Root");
            SceneObject* child = SceneObject::Create("Child", root);
            SceneObject::Create("Grandchild", child);
            // An object made before the parent it ends up under.
            SceneObject* early = SceneObject::Create("Early");
            early->SetParent(SceneObject::Create("Late"), false);
            // Components that keep themselves in registries of their own.
            root->AddComponent<Camera>();
            child->AddComponent<MeshRenderer>();
            early->AddComponent<Camera>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
