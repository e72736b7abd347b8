#pragma once
// Tasks that walk a robot around: along its patrol route, towards a target, or nowhere.
//
// Without a MovementDriver the task moves the object's transform itself, by speed times the game
// time that passed since the task's previous tick (trees are ticked sparsely, so the step is
// measured, not assumed to be one frame). With a driver it only hands over destinations and the
// driver walks the character between ticks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "packages/behaviourtree/Node.h"
#include "packages/behaviourtree/RobotServices.h"

namespace behaviourtree {

struct MoveSettings {
    float speed = 2.0f;             // units per second of game time, when moving the transform
    float arrivalDistance = 0.5f;   // close enough to a waypoint or target
    bool horizontal = true;         // measure and move on the ground plane, keeping the height
    bool faceMovement = true;       // turn the object towards where it walks
    float maxStepSeconds = 5.0f;    // longest gap between two ticks that still moves the object
};

// Shared step timing and driver hand-over of the moving tasks.
class MoveTask : public Node {
public:
    MoveSettings& Settings() { return _move; }
    const MoveSettings& Settings() const { return _move; }

protected:
    void OnStart(TickContext& ctx) override;
    void OnStop(TickContext& ctx, bool aborted) override;
    // Game seconds since the previous tick of this run, capped by maxStepSeconds.
    float StepSeconds(const TickContext& ctx);
    // Moves the transform towards goal, stopping `stopShort` units before it. True when within
    // the arrival distance afterwards.
    bool StepTowards(engine::SceneObject& self, const engine::Vector3& goal, float stopShort, float seconds) const;
    bool IsWithin(const engine::Vector3& from, const engine::Vector3& to, float distance) const;
    // Sends a destination to the driver, so that stopping the task stops the driver too.
    void Drive(MovementDriver& driver, const engine::Vector3& destination);
    // Whether `driver` is the one that got the last destination. Only the address is kept: a
    // driver can be destroyed between ticks, so the task never calls through a remembered one.
    bool IsDriving(const MovementDriver& driver) const { return _driving && _drivenId == &driver; }

    MoveSettings _move;

private:
    double _lastTick = 0.0;
    const void* _drivenId = nullptr;
    bool _driving = false;
};

// Walks from waypoint to waypoint of a shared list of scene objects, forever when looping
// (then it never succeeds) or once through the list. Fails on an empty list. Waypoints whose
// objects were destroyed are skipped. The position along the route survives being aborted, so a
// robot that broke off to chase something resumes its route where it left it.
class Patrol : public MoveTask {
public:
    explicit Patrol(std::string waypointsVariable = "waypoints") : _waypoints(std::move(waypointsVariable)) {}

    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    const std::string& WaypointsVariable() const { return _waypoints.Name(); }
    // The shared list, once the tree is built; nullptr before.
    const ObjectList* Waypoints() const { return _waypoints.Get(); }
    // Replaces the route (the shared variable, so every task reading it sees the new list) and
    // starts it from the first waypoint. False before the tree is built.
    bool SetWaypoints(ObjectList waypoints);
    // Index of the waypoint walked to.
    size_t CurrentIndex() const { return _index; }

    bool Bind(SharedVariables& variables, std::string& error) override { return _waypoints.Bind(variables, error); }

protected:
    Status OnUpdate(TickContext& ctx) override;
    void OnReset() override { _index = 0; }

private:
    // The waypoint at _index or after it that still exists; nullptr when none does.
    engine::SceneObject* CurrentWaypoint(const ObjectList& list);

    VariableRef<ObjectList> _waypoints;
    bool _loop = true;
    size_t _index = 0;
    size_t _sentIndex = SIZE_MAX;
};

// Walks towards a shared object variable until within the arrival distance (success). Fails
// when the variable is empty.
class SeekTarget : public MoveTask {
public:
    explicit SeekTarget(std::string targetVariable = "target") : _target(std::move(targetVariable)) {
        _move.arrivalDistance = 1.5f;
    }
    const std::string& TargetVariable() const { return _target.Name(); }
    bool Bind(SharedVariables& variables, std::string& error) override { return _target.Bind(variables, error); }

protected:
    Status OnUpdate(TickContext& ctx) override;

private:
    VariableRef<ObjectRef> _target;
};

// Stands and turns to face a shared target object: Success once the object's forward is within
// `tolerance` degrees of the target (on the ground plane), Running while it turns, Failure when
// the variable is empty. With a driver that turns characters the driver turns it between ticks;
// otherwise the task turns the transform by turnSpeed times the game time since its last tick.
class FaceTarget : public Node {
public:
    explicit FaceTarget(std::string targetVariable = "target") : _target(std::move(targetVariable)) {}
    float Tolerance() const { return _tolerance; }
    void SetTolerance(float degrees) { _tolerance = degrees; }
    float TurnSpeed() const { return _turnSpeed; }
    void SetTurnSpeed(float degreesPerSecond) { _turnSpeed = degreesPerSecond; }
    bool Bind(SharedVariables& variables, std::string& error) override { return _target.Bind(variables, error); }

protected:
    void OnStart(TickContext& ctx) override { _lastTick = ctx.now; }
    Status OnUpdate(TickContext& ctx) override;

private:
    VariableRef<ObjectRef> _target;
    float _tolerance = 10.0f;
    float _turnSpeed = 360.0f;
    double _lastTick = 0.0;
};

// Stands still: stops the driver and keeps running until something aborts it.
class Idle : public Node {
protected:
    void OnStart(TickContext& ctx) override;
    Status OnUpdate(TickContext&) override { return Status::Running; }
};

}  // namespace behaviourtree
