/*
 * Pairs robots with patrol groups by their position in two separately collected lists, writes each
 * route into the robot's patrol task, then makes sure an updater exists. Reordering robots or
 * groups in the hierarchy therefore changes who walks where.
 */
#include "game/gameplay/AssignPatrolPoints.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/BehaviourUpdater.h"
#include "game/gameplay/PatrolPointsGroup.h"
#include "game/gameplay/Robot.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/behaviourtree/MovementTasks.h"

namespace game {
namespace {

// Every object below `object`, depth first, in hierarchy order.
void CollectBelow(const engine::SceneObject& object, behaviourtree::ObjectList& out) {
    // A parent is added before its children, and the starting object is left out.
    for (engine::SceneObject* child : object.Children()) {
        out.emplace_back(child);
        CollectBelow(*child, out);
    }
}

}  // namespace

void AssignPatrolPoints::OnFirstFrame() { AssignPatrolPointsToRobots(); }

void AssignPatrolPoints::AssignPatrolPointsToRobots() {
    if (_assigned) return;
    // Set before the work, so robots skipped below are not retried by a later call.
    _assigned = true;
    const std::vector<PatrolPointsGroup*> groups = Object().GetComponentsInChildren<PatrolPointsGroup>();
    const std::vector<Robot*> robots = Object().GetComponentsInChildren<Robot>();
    for (size_t i = 0; i < robots.size(); ++i) {
        engine::SceneObject& robot = robots[i]->Object();
        // With three robots and two groups, robot 2 ends here; surplus groups are simply unused.
        if (i >= groups.size()) {
            engine::Log::Warning("no patrol group for robot " + std::to_string(i) + " (" + std::to_string(groups.size()) + " groups)", robot.Name());
            continue;
        }
        auto* tree = robot.GetComponent<behaviourtree::BehaviourTree>();
        behaviourtree::Patrol* patrol = tree ? tree->FindTask<behaviourtree::Patrol>() : nullptr;
        if (!patrol) {
            engine::Log::Warning(tree ? "the robot's tree has no patrol task: no route given" : "the robot has no behaviour tree: no route given", robot.Name());
            continue;
        }
        behaviourtree::ObjectList waypoints;
        CollectBelow(groups[i]->Object(), waypoints);
        // Replaces the whole list, even with an empty one when the group has no objects below it.
        patrol->SetWaypoints(std::move(waypoints));
    }
    // Comes after the routes so that no tree is scheduled before its robot has been served. An
    // updater already present is kept.
    if (!Object().GetComponent<BehaviourUpdater>()) Object().AddComponent<BehaviourUpdater>();
}

}  // namespace game
