/*
 * Base fixture that brings up the engine with its types registered, and gives tests helpers to run
 * frames and to build a floor and a character. A derived fixture calls CharacterTest::SetUp before
 * creating objects, then adds components of its own and advances time through Step.
 */
#pragma once
// A fresh world for character tests, with frames run the way the game loop runs them: devices
// first, then the world.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/EngineTypes.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "packages/PackageTypes.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/CharacterInput.h"
#include "packages/character/CharacterLocomotion.h"
#include "packages/character/LookSettings.h"
#include "support/EngineFixture.h"

namespace character::testing {

class CharacterTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterEngineTypes();
        packages::RegisterPackageTypes();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Both hooks are static and would outlive the test that set them, so empty values are put
        // back for the next one.
        LookSettings::SetSource({});
        CharacterInput::SetCursorHandler({});
    }

    void Step(int frames = 1) {
        // Each frame advances 1/60 s, so Step(3) covers 0.05 s.
        for (int i = 0; i < frames; ++i) {
            engine::InputDevices::BeginFrame();
            engine::World::Get().Tick(1.0 / 60.0);
        }
    }

    engine::SceneObject* Floor() {
        auto* floor = engine::SceneObject::Create("Floor");
        // The box is 1 high and its centre lies at -0.5, so its top is at y = 0, where a character
        // placed at height 0 stands.
        floor->GetTransform().SetPosition(engine::Vector3(0, -0.5f, 0));
        auto* box = floor->AddComponent<engine::BoxCollider>();
        box->size = engine::Vector3(60, 1, 60);
        box->Refresh();
        return floor;
    }

    // A character standing at `position`: mover (feet at the object's origin), health, locomotion.
    engine::SceneObject* Character(const std::string& name, const engine::Vector3& position, float health = 100.0f) {
        auto* o = engine::SceneObject::Create(name);
        o->GetTransform().SetPosition(position);
        auto* mover = o->AddComponent<engine::CharacterMover>();
        mover->center = engine::Vector3(0, 0.9f, 0);
        mover->Refresh();
        auto* h = o->AddComponent<CharacterHealth>();
        // Current and maximum health get the same value, so the character starts at full health.
        h->health = h->maxHealth = health;
        o->AddComponent<CharacterLocomotion>();
        return o;
    }
};

}  // namespace character::testing
