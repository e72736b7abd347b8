#pragma once
// A level's objective: count the enemies of each loaded scene, count their cures, and tell
// listeners after every cure and once when all are cured.
//
// Every scene load counts afresh, after the scene's objects have woken (so each robot already
// listens for its own death) and before their first frame (the quest line reads InitialCount
// then). Every active character health counts, except the first one tagged "Player" that the
// walk from the last to the first meets. The count relies on a health reporting its death at
// most once, so Cured never passes InitialCount and OnAllCuredEvent is raised at most once per
// scene.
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
    // The argument is the number cured so far in this scene, this one included.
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

}  // namespace game
