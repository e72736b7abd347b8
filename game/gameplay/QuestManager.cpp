/*
 * Turns the deaths of a scene's characters into a running count of cures. A loaded scene triggers
 * a recount, which zeroes the count and subscribes to the health of each counted character; from
 * then on a death goes through EnemyCured to the listeners. The shared handle is set on waking,
 * while the scene notification is followed only as long as the component is enabled.
 */
#include "game/gameplay/QuestManager.h"

#include "engine/content/Reflection.h"
#include "engine/scene/World.h"
#include "packages/character/CharacterHealth.h"

namespace game {
namespace {
engine::Ref<QuestManager> g_quests;
}  // namespace

void QuestManager::Reflect(engine::TypeBuilder<QuestManager>& t) {
    t.Field("_initialCount", &QuestManager::_initialCount)
        .Field("_cured", &QuestManager::_cured)
        .Method("InitializeEnemiesCounter", &QuestManager::InitializeEnemiesCounter)
        .Method("EnemyCured", &QuestManager::EnemyCured);
}

QuestManager* QuestManager::Instance() { return g_quests.Get(); }

void QuestManager::OnWake() { g_quests.Reset(this); }

void QuestManager::OnEnabled() { engine::Scenes::SceneLoaded().AddListener(this, &QuestManager::OnSceneLoaded); }

void QuestManager::OnDisabled() { engine::Scenes::SceneLoaded().RemoveListener(this, &QuestManager::OnSceneLoaded); }

void QuestManager::OnSceneLoaded(const engine::SceneInfo&) { InitializeEnemiesCounter(); }

void QuestManager::InitializeEnemiesCounter() {
    _cured = 0;
    std::vector<character::CharacterHealth*> found = engine::FindObjectsOfType<character::CharacterHealth>();
    std::vector<character::CharacterHealth*> kept;
    kept.reserve(found.size());
    bool playerRemoved = false;
    // From the last to the first: the first "Player" met is left out; everyone else counts.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        character::CharacterHealth* h = *it;
        // With A, player P1, B, player P2 found in this order, the walk starts at P2 and leaves it
        // out; P1 is counted, and the initial count is 3.
        if (!playerRemoved && h->Object().CompareTag("Player")) {
            playerRemoved = true;
            continue;
        }
        // Counting the same character again (a recount, or one kept across loads) must not make
        // its one death count twice.
        h->onDeath.RemoveListener(this, &QuestManager::OnEnemyDeath);
        h->onDeath.AddListener(this, &QuestManager::OnEnemyDeath);
        kept.push_back(h);
    }
    _enemies.clear();
    // The first walk filled the list backwards, so walking it backwards again restores the order
    // in which the characters were found.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) _enemies.emplace_back(*it);
    _initialCount = static_cast<int>(_enemies.size());
}

void QuestManager::OnEnemyDeath(engine::Vector3, engine::Vector3, engine::SceneObject*) { EnemyCured(); }

void QuestManager::EnemyCured() {
    // Raised before the notifications, so a listener that asks Cured() gets the same number as the
    // argument.
    ++_cured;
    if (_onEnemyCuredEvent.ListenerCount() > 0) _onEnemyCuredEvent.Raise(_cured);
    // Compared for equality, so with 3 enemies only the third cure raises it, after that cure's
    // own notification. With none counted, the first call already makes 1 against 0 and it stays
    // silent.
    if (_cured == _initialCount && _onAllCuredEvent.ListenerCount() > 0) _onAllCuredEvent.Raise();
}

}  // namespace game
