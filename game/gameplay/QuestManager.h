#pragma once
// A level's objective: count the enemies of each loaded scene, count their cures, and tell
// listeners after every cure and once when all are cured. Also the small markers that lead from a
// collision shape to its character's health, and to the player's character.
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scenes.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace character {
class CharacterHealth;
}

namespace game {

class QuestManager : public engine::Behaviour {
public:
    using OnEnemyCured = engine::Notification<int>;
    using OnAllCured = engine::Notification<>;

    static void Reflect(engine::TypeBuilder<QuestManager>& t);
    // The quest manager that woke last.
    static QuestManager* Instance();

    int InitialCount() const { return _initialCount; }
    int Cured() const { return _cured; }
    void InitializeEnemiesCounter();
    void Reset() { InitializeEnemiesCounter(); }
    void EnemyCured();

    OnEnemyCured& OnEnemyCuredEvent() { return _onEnemyCuredEvent; }
    OnAllCured& OnAllCuredEvent() { return _onAllCuredEvent; }

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnSceneLoaded(const engine::SceneInfo& scene);
    void OnEnemyDeath(engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);

    std::vector<engine::Ref<character::CharacterHealth>> _enemies;
    int _initialCount = 0;
    int _cured = 0;
    OnEnemyCured _onEnemyCuredEvent;
    OnAllCured _onAllCuredEvent;
};

class Robot : public engine::Behaviour {
public:
    static constexpr int MARKER_THRESHOLD = 4;
    static void Reflect(engine::TypeBuilder<Robot>& t);

    void EnableTarget();
    void DisableTarget();
    bool IsRobotDisabled() const { return _robotDisabled; }

    engine::Ref<engine::SceneObject> _target;

protected:
    void OnWake() override;
    void OnDestroyed() override;

private:
    void OnEnemyCured(int remaining);
    void OnDeath(engine::Vector3 position, engine::Vector3 force, engine::SceneObject* attacker);

    engine::Ref<character::CharacterHealth> _characterHealth;
    bool _robotDisabled = false;
};

class CharacterHealthPointer : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CharacterHealthPointer>& t);
    character::CharacterHealth* CharHealth() const { return _characterHealth.Get(); }
    engine::Ref<character::CharacterHealth> _characterHealth;
};

class PlayerCharacter : public engine::Behaviour {
public:
    static PlayerCharacter* Instance();
};

}  // namespace game
