#pragma once
// Hands out a level's patrol routes and puts its robots under a BehaviourUpdater. On an object
// whose descendants hold the level's robots and its patrol groups.
//
// Before its first frame: the active Robot behaviours and PatrolPointsGroup behaviours below it
// are collected in hierarchy order; robot i gets group i's waypoints (every object below the
// group's own, at any depth, in hierarchy order; none makes an empty route) as the waypoint list
// of its tree's first patrol task. Then a BehaviourUpdater is added to this object, and it takes
// on the trees below it at once. Routes are handed out once: a second enable does nothing.
//
// What the routine needs and a scene may lack is reported and skipped, never guessed: a robot
// without a group of its own keeps whatever route it had, as does a robot without a tree or
// without a patrol task.
#include "engine/scene/Behaviour.h"

namespace game {

class AssignPatrolPoints : public engine::Behaviour {
public:
    void AssignPatrolPointsToRobots();
    bool Assigned() const { return _assigned; }

protected:
    void OnFirstFrame() override;

private:
    bool _assigned = false;
};

}  // namespace game
