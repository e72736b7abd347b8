/*
 * Switches a robot's marker in answer to two events: a cure anywhere in the scene may show it, and
 * the robot's own death hides it. The disabled flag links the two, since the death of this robot
 * is itself followed by a cure notification.
 */
#include "game/gameplay/Robot.h"

#include "engine/content/Reflection.h"
#include "game/gameplay/QuestManager.h"
#include "packages/character/CharacterHealth.h"

namespace game {

void Robot::Reflect(engine::TypeBuilder<Robot>& t) {
    t.Field("_target", &Robot::_target)
        .Field("_robotDisabled", &Robot::_robotDisabled)
        .Method("EnableTarget", &Robot::EnableTarget)
        .Method("DisableTarget", &Robot::DisableTarget);
}

void Robot::OnWake() {
    _characterHealth.Reset(Object().GetComponent<character::CharacterHealth>());
    if (character::CharacterHealth* h = _characterHealth.Get()) h->onDeath.AddListener(this, &Robot::OnDeath);
    // Subscribes only if a quest manager has already woken; without one this robot hears of no
    // cures.
    if (QuestManager* q = QuestManager::Instance()) q->OnEnemyCuredEvent().AddListener(this, &Robot::OnEnemyCured);
}

void Robot::OnDestroyed() {
    if (QuestManager* q = QuestManager::Instance()) q->OnEnemyCuredEvent().RemoveListener(this, &Robot::OnEnemyCured);
}

void Robot::EnableTarget() {
    engine::SceneObject* target = _target.Get();
    // The flag is what keeps a dead robot's marker hidden when later cures call this again.
    if (!_robotDisabled && target && !target->ActiveInHierarchy()) target->SetActive(true);
}

void Robot::DisableTarget() {
    engine::SceneObject* target = _target.Get();
    if (target && target->ActiveInHierarchy()) target->SetActive(false);
}

void Robot::OnEnemyCured(int remaining) {
    QuestManager* q = QuestManager::Instance();
    // With 10 enemies the fifth cure leaves 5 and shows nothing; the sixth leaves 4 and shows the
    // markers. A scene that starts with 4 or fewer shows them only after its first cure.
    if (q && q->InitialCount() - remaining <= MARKER_THRESHOLD) EnableTarget();
}

void Robot::OnDeath(engine::Vector3, engine::Vector3, engine::SceneObject*) {
    _robotDisabled = true;
    DisableTarget();
}

}  // namespace game
