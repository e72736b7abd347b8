#pragma once
// Marks one patrol route: the scene objects below the group's object, at any depth and in
// hierarchy order, are its waypoints (see AssignPatrolPoints).
#include "engine/scene/Behaviour.h"

namespace game {

class PatrolPointsGroup : public engine::Behaviour {};

}  // namespace game
