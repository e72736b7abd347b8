#pragma once
// Small scenes for the environment props, written inline as scene JSON (references are paths
// from the scene's roots), with the frame loop and the keyboard at hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/GameOptions.h"
#include "game/GameTypes.h"
#include "support/EngineFixture.h"

namespace envtest {

class EnvironmentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::RegisterTypes();
        engine::InputDevices::Reset();
        engine::Cursor::Reset();
        engine::Random::Seed(1234);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::InputDevices::Reset();
        engine::Cursor::Reset();
        engine::Time::SetTimeScale(1.0f);
    }

    // Creates the scene's objects at once (they wake now; first frames come with the next frame).
    void Build(const std::string& json) {
        engine::SceneDocument doc;
        std::string error;
        ASSERT_TRUE(engine::PrepareSceneText(json, "test.json", doc, error)) << error;
        engine::InstantiateScene(doc);
    }

    // Frames as the game loop runs them: devices first, then the world.
    void Frame(int n = 1, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            engine::InputDevices::BeginFrame();
            engine::World::Get().Tick(seconds);
        }
    }
    void Hold(engine::Key key) {
        engine::InputDevices::QueueKey(key, true);
        Frame();
    }
    void Release(engine::Key key) {
        engine::InputDevices::QueueKey(key, false);
        Frame();
    }
    void Press(engine::Key key) {
        Hold(key);
        Release(key);
    }

    static engine::SceneObject* Find(const std::string& path) { return engine::World::Get().FindByPath(path); }
    template <class T>
    static T& Get(const std::string& path) {
        engine::SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    // A registered field as content writes it (enums by name, references as paths).
    static engine::JsonValue FieldOf(const engine::Component& c, const std::string& field) {
        const engine::FieldInfo* f = c.Type() ? c.Type()->FindField(field) : nullptr;
        EXPECT_NE(f, nullptr) << field;
        return f ? f->write(c) : engine::JsonValue::MakeNull();
    }

    // Sets a registered field as a scene file would ("false", "[1, 2, 3]", "\"Path/To\"").
    static void SetField(engine::Component& c, const std::string& field, const std::string& json) {
        struct Context : engine::LoadContext {
            Context() : LoadContext("test") {}
            engine::SceneObject* ResolveObject(const engine::JsonValue& path) override {
                engine::SceneObject* o = engine::World::Get().FindByPath(path.AsString());
                if (!o) Fail(path, "no object at " + path.AsString());
                return o;
            }
        } context;
        engine::JsonValue value;
        std::string error;
        ASSERT_TRUE(engine::ParseJsonFor(json, "test", value, error)) << error;
        const engine::FieldInfo* f = c.Type() ? c.Type()->FindField(field) : nullptr;
        ASSERT_NE(f, nullptr) << field;
        f->read(c, value, context);
    }

    // Puts a character's capsule somewhere and lets the trigger volumes notice.
    void Walk(const std::string& body, const engine::Vector3& to) {
        Get<engine::CharacterMover>(body).Teleport(to);
        Frame(3);
    }

    size_t LogCount(const std::string& fragment) const { return log_.Count(fragment); }
    std::vector<std::string> Lines(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const engine::LogLine& line : log_.Lines())
            if (line.level == level) out.push_back(line.message);
        return out;
    }

    testsupport::TempContent content_;
};

}  // namespace envtest
