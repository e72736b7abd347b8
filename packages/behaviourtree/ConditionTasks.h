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
class CanSeeTarget : public Node {
public:
    explicit CanSeeTarget(std::string targetVariable = "target") : _target(std::move(targetVariable)) {}
    float ViewDistance() const { return _viewDistance; }
    void SetViewDistance(float distance) { _viewDistance = distance; }
    // Full opening of the cone in degrees.
    float ViewAngle() const { return _viewAngle; }
    void SetViewAngle(float degrees) { _viewAngle = degrees; }
    float EyeHeight() const { return _eyeHeight; }
    void SetEyeHeight(float height) { _eyeHeight = height; }
    bool Bind(SharedVariables& variables, std::string& error) override { return _target.Bind(variables, error); }

protected:
    Status OnUpdate(TickContext& ctx) override;

private:
    VariableRef<ObjectRef> _target;
    float _viewDistance = 20.0f;
    float _viewAngle = 120.0f;
    float _eyeHeight = 0.0f;
};

}  // namespace behaviourtree
