#pragma once
// Checks that finish in the tick they start: Success when the condition holds, else Failure.
#include <string>

#include "packages/behaviourtree/Node.h"

namespace behaviourtree {

// Is the shared target object within `distance` (straight-line) of this object?
class WithinDistance : public Node {
public:
    explicit WithinDistance(std::string targetVariable = "target", float distance = 5.0f)
        : _target(std::move(targetVariable)), _distance(distance) {}
    float Distance() const { return _distance; }
    void SetDistance(float distance) { _distance = distance; }
    bool Bind(SharedVariables& variables, std::string& error) override { return _target.Bind(variables, error); }

protected:
    Status OnUpdate(TickContext& ctx) override;

private:
    VariableRef<ObjectRef> _target;
    float _distance;
};

// Can this object see the shared target: within the view distance, inside the view cone
// (measured on the ground plane around the object's forward) and, when the tree has a
// line-of-sight test, with nothing in between? Both ends are lifted by the eye height.
//
// With a memory, the check also holds for that many seconds of game time after the target was
// last seen, so a robot goes on after a player who ducked behind cover. The time of the last
// sight is a shared float variable (seenVariable): every check of the tree that names it shares
// it, and game code can write it (a robot that is shot knows where from). A variable that
// content does not define starts at "never seen".
class CanSeeTarget : public Node {
public:
    // What an undefined sight-time variable starts at: long enough ago for any memory.
    static constexpr float NEVER_SEEN = -1.0e30f;

    explicit CanSeeTarget(std::string targetVariable = "target") : _target(std::move(targetVariable)) {}
    float ViewDistance() const { return _viewDistance; }
    void SetViewDistance(float distance) { _viewDistance = distance; }
    // Full opening of the cone in degrees.
    float ViewAngle() const { return _viewAngle; }
    void SetViewAngle(float degrees) { _viewAngle = degrees; }
    float EyeHeight() const { return _eyeHeight; }
    void SetEyeHeight(float height) { _eyeHeight = height; }
    float Memory() const { return _memory; }
    void SetMemory(float seconds) { _memory = seconds; }
    // Empty: no shared sight time (a memory needs one).
    void SetSeenVariable(std::string name) { _seen.SetName(std::move(name)); }
    const std::string& SeenVariable() const { return _seen.Name(); }
    bool Bind(SharedVariables& variables, std::string& error) override;

protected:
    Status OnUpdate(TickContext& ctx) override;

private:
    bool Sees(TickContext& ctx, engine::SceneObject& target) const;

    VariableRef<ObjectRef> _target;
    VariableRef<float> _seen;
    float _viewDistance = 20.0f;
    float _viewAngle = 120.0f;
    float _eyeHeight = 0.0f;
    float _memory = 0.0f;
};

}  // namespace behaviourtree
