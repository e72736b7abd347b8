// Objects kept or removed by the platform the game runs on.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Platform.h"
#include "tests/game/input/InputFixture.h"

namespace {

using P = engine::RuntimePlatform;

class PlatformDependentActivationTest : public inputtest::InputTest {
protected:
    // The platform override outlives the scene, so without this reset it would carry over into
    // later tests.
    void TearDown() override {
        engine::Platform::Reset();
        InputTest::TearDown();
    }
};

// Each case fakes a platform, makes a switch aimed at a sibling object, and reads the sibling's
// own flag. With Android and IPhonePlayer listed, Include on Android turns it on and Include on
// WindowsPlayer leaves it off; Exclude gives the opposite answers.
TEST_F(PlatformDependentActivationTest, IncludeKeepsTheListedPlatformsAndExcludeRemovesThem) {
    struct Case {
        const char* operation;
        const char* platforms;
        P running;
        bool active;
    };
    const Case cases[] = {
        {"Include", "[]", P::LinuxPlayer, false},  // an empty list: gone everywhere
        {"Include", "[]", P::Android, false},
        {"Exclude", "[]", P::LinuxPlayer, true},  // an empty list: kept everywhere
        {"Exclude", "[]", P::IPhonePlayer, true},
        {"Include", R"(["Android", "IPhonePlayer"])", P::Android, true},
        {"Include", R"(["Android", "IPhonePlayer"])", P::WindowsPlayer, false},
        {"Exclude", R"(["Android", "IPhonePlayer"])", P::IPhonePlayer, false},  // the Quit button on phones
        {"Exclude", R"(["Android", "IPhonePlayer"])", P::LinuxPlayer, true},
    };
    Start("Level1");
    for (const Case& c : cases) {
        // Has to come before Make, because the component reads the platform once, as it wakes.
        engine::Platform::OverrideCurrent(c.running);
        // Made switched off, so "kept" has to switch it on.
        engine::SceneObject* o = Make(R"({"name": "Thing", "children": [{"name": "Own", "active": false}, {"name": "Switch",
            "components": [{"type": "PlatformDependentActivation", "_operation": ")" + std::string(c.operation) +
                                      R"(", "_runtimePlatform": )" + c.platforms + R"(, "_target": "Thing/Own"}]}]})");
        ASSERT_NE(o, nullptr);
        const std::string what = std::string(c.operation) + " " + c.platforms + " on " + std::string(engine::PlatformName(c.running));
        EXPECT_EQ(Find("Thing/Own")->ActiveSelf(), c.active) << what;
        EXPECT_TRUE(Find("Thing/Switch")->ActiveSelf()) << what << ": a target other than its own object";
        // The cases share the same object names, so the old tree must be gone at once, or the next
        // case's Find and target path could reach it instead of the new one.
        engine::World::Get().DestroyImmediate(o);
    }
}

// With no _target the component switches its own object: Exclude lists Android and the game runs
// on Android, so Quit goes off as it is made.
TEST_F(PlatformDependentActivationTest, WithoutATargetItActsOnItsOwnObjectOnceWhenItWakes) {
    engine::Platform::OverrideCurrent(P::Android);
    Start("Level1");
    Make(R"({"name": "Quit", "components": [{"type": "PlatformDependentActivation", "_operation": "Exclude",
        "_runtimePlatform": ["Android"]}]})");
    // Switched off, not destroyed: Find still returns the object, which is what lets the next line
    // turn it on again.
    EXPECT_FALSE(Find("Quit")->ActiveSelf());
    Find("Quit")->SetActive(true);  // woken once: a designer's later switch stands
    // Gives the component a frame in which it could switch the object off again, so the check
    // after it shows that it acts only once.
    Frame();
    EXPECT_TRUE(Find("Quit")->ActiveSelf());
}

}  // namespace
