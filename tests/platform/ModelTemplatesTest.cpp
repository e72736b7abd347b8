// The shipped templates that show models: each builds, wires its clips to its animator and says
// nothing is missing. No window needed; they live here because they use the game's types.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleEmitter.h"
#include "game/GameTypes.h"
#include "support/EngineFixture.h"

namespace {

// Works without a window: Make() builds a shipped template, Frames() lets its components run, and
// the tests then look at the objects or at the log for errors.
class ModelTemplates : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::RegisterTypes();
        engine::Assets::SetContentRoot(std::string(IB_TEST_DIR) + "/../content");
    }
    void TearDown() override {
        engine::Assets::Clear();
        EngineTest::TearDown();
    }
    // Builds the template at the origin, unrotated. A failed load is recorded and gives nullptr,
    // so callers assert on the result before using it.
    engine::SceneObject* Make(const std::string& path) {
        std::string error;
        auto t = engine::Assets::Load<engine::Template>(path, error);
        EXPECT_TRUE(t) << error;
        return t ? engine::Instantiate(*t, engine::Vector3(), engine::Quaternion::Identity()) : nullptr;
    }
};

TEST_F(ModelTemplates, EachBuildsAndFindsEveryClipItNames) {
    struct Case {
        const char* path;
        const char* attachment;  // a node game code looks for
        bool animated;
    };
    const Case cases[] = {
        {"templates/Player.json", "Muzzle", true},          {"templates/Robot.json", "Eye", true},
        {"templates/characters/QuestGiver.json", "Marker", true}, {"templates/pickups/Health.json", "Pickup", false},
        {"templates/pickups/Energy.json", "Pickup", false}, {"templates/pickups/Core.json", "Pickup", false},
        {"templates/places/PortalOpen.json", "Entry", false}, {"templates/places/PortalClosed.json", "Entry", false},
    };
    for (const Case& c : cases) {
        engine::SceneObject* o = Make(c.path);
        // A null object or model ends the whole test, since the lines after it dereference them; a
        // missing node or animator is recorded and the loop goes on.
        ASSERT_TRUE(o) << c.path;
        auto* model = o->GetComponentInChildren<engine::Model>();
        ASSERT_TRUE(model) << c.path;
        EXPECT_TRUE(model->FindNode(c.attachment)) << c.path;
        if (c.animated) {
            EXPECT_TRUE(o->GetComponentInChildren<engine::Animator>()) << c.path;
        }
    }
    // Run once after the loop, with every template in the world together. The log check then
    // covers both the building and these ten frames, and a failure prints the logged line.
    Frames(10);
    for (const auto& line : log_.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << engine::Log::Format(line);
}

TEST_F(ModelTemplates, ThePlayersMuzzleFollowsTheGunOfItsModel) {
    engine::SceneObject* player = Make("templates/Player.json");
    ASSERT_TRUE(player);
    Frames(3);
    engine::SceneObject* muzzle = player->Find("Gun/Muzzle");
    ASSERT_TRUE(muzzle);
    // Compares two separate objects in world space: the player's own Gun/Muzzle and the node named
    // Muzzle inside its model.
    const engine::Vector3 node = player->GetComponentInChildren<engine::Model>()->FindNode("Muzzle")->GetTransform().Position();
    EXPECT_LT((muzzle->GetTransform().Position() - node).Magnitude(), 1e-3f);
}

TEST_F(ModelTemplates, EffectsPlayWhenTheyAppear) {
    for (const char* path : {"templates/effects/LaserHit.json", "templates/effects/CureBurst.json", "templates/MuzzleFlash.json"}) {
        engine::SceneObject* o = Make(path);
        ASSERT_TRUE(o) << path;
        // The test never starts the emitter itself, so live particles after a single frame mean
        // the effect began on its own.
        Frames(1);
        auto* fx = o->GetComponentInChildren<engine::ParticleEmitter>();
        ASSERT_TRUE(fx) << path;
        EXPECT_GT(fx->AliveCount(), 0u) << path;
    }
}

}  // namespace
