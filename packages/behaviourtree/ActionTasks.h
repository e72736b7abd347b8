#pragma once
// Tasks that act: fire at the target, wait a while.
#include <string>

#include "packages/behaviourtree/Node.h"

namespace behaviourtree {

// Fires the tree's weapon at the shared target once: Success when the weapon fired, Failure
// when it could not, when there is no target or when the robot has no weapon. With aiming on,
// the robot first turns (about the vertical) to face the target.
class Shoot : public Node {
public:
    explicit Shoot(std::string targetVariable = "target") : _target(std::move(targetVariable)) {}
    bool Aim() const { return _aim; }
    void SetAim(bool aim) { _aim = aim; }
    bool Bind(SharedVariables& variables, std::string& error) override { return _target.Bind(variables, error); }

protected:
    Status OnUpdate(TickContext& ctx) override;

private:
    VariableRef<ObjectRef> _target;
    bool _aim = true;
    bool _warnedNoWeapon = false;
};

// Runs until `seconds` of game time have passed since it started, then succeeds. Game time
// follows the time scale, so a paused game holds the wait.
class Wait : public Node {
public:
    explicit Wait(float seconds = 1.0f) : _seconds(seconds) {}
    float Seconds() const { return _seconds; }
    void SetSeconds(float seconds) { _seconds = seconds; }

protected:
    void OnStart(TickContext& ctx) override { _started = ctx.now; }
    Status OnUpdate(TickContext& ctx) override {
        return ctx.now - _started >= static_cast<double>(_seconds) ? Status::Success : Status::Running;
    }

private:
    float _seconds;
    double _started = 0.0;
};

}  // namespace behaviourtree
