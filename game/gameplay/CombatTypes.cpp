/*
 * Ties each behaviour and ability of the fight to the name under which the type registry knows it.
 */
#include "game/gameplay/CombatTypes.h"

#include "engine/content/Reflection.h"
#include "game/gameplay/AssignPatrolPoints.h"
#include "game/gameplay/BehaviourUpdater.h"
#include "game/gameplay/Cure.h"
#include "game/gameplay/DamageFeedback.h"
#include "game/gameplay/DropItemOnDeath.h"
#include "game/gameplay/FightAnimation.h"
#include "game/gameplay/HealthPickup.h"
#include "game/gameplay/HurtScreenFlash.h"
#include "game/gameplay/IgnoreLayerCollision.h"
#include "game/gameplay/LineRendererPooler.h"
#include "game/gameplay/MovementAudio.h"
#include "game/gameplay/PatrolPointsGroup.h"
#include "game/gameplay/PlayAudioOnDeath.h"
#include "game/gameplay/RobotCombat.h"
#include "game/gameplay/abilities/PlayAudioOnDeath.h"

namespace game {

// The strings are what content writes as a type, as in {"type": "FightAnimation"}. Renaming a
// class leaves content working as long as its string stays the same, while changing a string cuts
// off the content that uses it. Registration has to come before the loading of content that names
// these types.
void RegisterCombatTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.Register<Cure>("Cure");
    r.Register<DropItemOnDeath>("DropItemOnDeath");
    // The ability and the behaviour share their name in code; content tells them apart this way.
    r.Register<Abilities::PlayAudioOnDeath>("Abilities.PlayAudioOnDeath");
    // Inside namespace game the bare name means game::PlayAudioOnDeath, so the Abilities qualifier
    // above is what picks the other class.
    r.Register<PlayAudioOnDeath>("PlayAudioOnDeath");
    r.Register<LineRendererPooler>("LineRendererPooler");
    r.Register<MovementAudio>("MovementAudio");
    r.Register<BehaviourUpdater>("BehaviourUpdater");
    r.Register<AssignPatrolPoints>("AssignPatrolPoints");
    r.Register<PatrolPointsGroup>("PatrolPointsGroup");
    r.Register<RobotCombat>("RobotCombat");
    r.Register<DamageFeedback>("DamageFeedback");
    r.Register<FightAnimation>("FightAnimation");
    r.Register<HealthPickup>("HealthPickup");
    r.Register<HurtScreenFlash>("HurtScreenFlash");
    r.Register<IgnoreLayerCollision>("IgnoreLayerCollision");
}

}  // namespace game
