#pragma once
// A small world for record-and-replay tests: a walker (tagged "Player") that reads every kind of
// device input, the clock and the shared random generator, and a clickable panel. What they do
// is summed up in a WorldState, measured apart from the recording's own checkpoints, so a test
// can see that a replay ends where the recorded run ended.
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "engine/math/Random.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/World.h"
#include "engine/ui/UiEvents.h"

namespace testsupport {

struct WorldState {
    std::string scene;
    engine::Vector3 player;
    engine::RandomStream::State random{};
    int clicks = 0;
    int shots = 0;
    int progress = 0;  // the "Steps" preference
};

struct ReplayCounters {
    static inline int clicks = 0;
    static inline int shots = 0;
    static void Reset() { clicks = shots = 0; }
};

// W/D walk, the mouse turns (moves sideways), its left button fires (a random kick), the pad's
// left stick walks, fingers drag sideways, L loads the scene "Far" in the background, P stores
// a step of progress.
class ReplayWalker : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ReplayWalker>& t) { t.Field("speed", &ReplayWalker::speed); }
    float speed = 3.0f;

protected:
    void OnFrame() override {
        using engine::InputDevices;
        using engine::Key;
        const float dt = engine::Time::DeltaTime();
        engine::Vector3 p = Object().GetTransform().Position();
        if (InputDevices::GetKey(Key::W)) p.z += speed * dt;
        if (InputDevices::GetKey(Key::D)) p.x += speed * dt;
        p.x += InputDevices::MouseDelta().x * 0.01f;
        for (int id : InputDevices::JoystickIds()) p.z += InputDevices::GetJoystickAxis(id, engine::GamepadAxis::LeftStickY) * speed * dt;
        for (const engine::Touch& t : InputDevices::Touches()) p.x += t.delta.x * 0.01f;
        if (InputDevices::GetMouseButtonDown(0)) {
            ++ReplayCounters::shots;
            p.x += engine::Random::Range(-0.5f, 0.5f);
        }
        if (InputDevices::GetKeyDown(Key::L)) engine::Scenes::LoadAsync("Far");
        if (InputDevices::GetKeyDown(Key::P)) engine::Preferences::SetInt("Steps", engine::Preferences::GetInt("Steps") + 1);
        Object().GetTransform().SetPosition(p);
    }
};

// A click draws a random number, so a click lost or doubled on replay shows in the random state.
class ReplayClickCounter : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ReplayClickCounter>&) {}

protected:
    void OnPointerClick(const engine::PointerEvent&) override {
        ++ReplayCounters::clicks;
        engine::Random::Value();
    }
};

inline void RegisterReplayWorld() {
    engine::TypeRegistry::Get().Register<ReplayWalker>("ReplayWalker");
    engine::TypeRegistry::Get().Register<ReplayClickCounter>("ReplayClickCounter");
}

inline WorldState MeasureWorld() {
    WorldState s;
    s.scene = engine::Scenes::ActiveScene().name;
    if (engine::SceneObject* player = engine::World::Get().FindWithTag("Player")) s.player = player->GetTransform().Position();
    s.random = engine::Random::GetState();
    s.clicks = ReplayCounters::clicks;
    s.shots = ReplayCounters::shots;
    s.progress = engine::Preferences::GetInt("Steps");
    return s;
}

}  // namespace testsupport
