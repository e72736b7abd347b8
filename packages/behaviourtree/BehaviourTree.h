#pragma once
// A behaviour tree on a scene object: the robot's decisions, written in content.
//
//   {"type": "BehaviourTree", "tree": "ai/Robot.json"}
//   {"type": "BehaviourTree", "treeJson": {"root": {"type": "Patrol"}}}   (inline; a JSON text also works)
//
// The tree is built when the component wakes (or when code hands it a tree) and is ticked only
// when asked: Tick() runs one tick and nothing ticks it behind the caller's back, so the game can
// spread its robots' thinking over frames. A disabled component (or inactive object) does not
// tick, and disabling it aborts whatever was running. When the root finishes, the next tick
// starts it again, unless restartWhenComplete is off.
//
// A tree in content that cannot be built is broken content: the scene does not load, and the
// message gives the tree's own file, line and column. A tree handed over by code that cannot be
// built is logged the same way and leaves the one the component had, so a robot without any
// ticks as Failure and does nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Json.h"
#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"
#include "packages/behaviourtree/Node.h"
#include "packages/behaviourtree/RobotServices.h"
#include "packages/behaviourtree/SharedVariables.h"
#include "packages/behaviourtree/Status.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace behaviourtree {

class BehaviourTreeAsset;

namespace detail {

// A service handed over by code (owned, or a plain pointer) or found on the object. A pointer
// into an engine object (a component implementing the interface) is dropped once that object is
// destroyed.
template <class T>
class ServiceSlot {
public:
    void Set(T* service, bool byCode) {
        _owned.reset();
        _service = service;
        auto* object = dynamic_cast<engine::EngineObject*>(service);
        _life.Reset(object);
        _tracked = object != nullptr;
        _byCode = byCode && service;
    }
    void Set(std::shared_ptr<T> service) {
        Set(service.get(), true);
        _owned = std::move(service);
    }
    T* Get() const { return (_tracked && !_life) ? nullptr : _service; }
    bool ByCode() const { return _byCode; }

private:
    T* _service = nullptr;
    std::shared_ptr<T> _owned;
    engine::Ref<engine::EngineObject> _life;
    bool _tracked = false;
    bool _byCode = false;
};

}  // namespace detail

class BehaviourTree : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<BehaviourTree>& t);

    BehaviourTree();
    ~BehaviourTree() override;

    // Content fields. "treeJson" (an inline tree, see above) is read into the component too.
    std::shared_ptr<BehaviourTreeAsset> tree;
    bool restartWhenComplete = true;

    // ---- building ----
    // Each builds at once and replaces the current tree (aborting it). False when the new tree
    // could not be built: the messages are logged and kept in BuildErrors(), and the tree that
    // was there stays. Variables already set by code keep their values.
    bool SetTreeAsset(std::shared_ptr<BehaviourTreeAsset> asset);
    bool SetTreeText(std::string_view json, std::string sourceName = "inline tree");
    // A tree made in code. Its nodes are bound to this tree's variables here.
    bool SetRoot(std::unique_ptr<Node> root);
    // Builds again from the content fields; with neither set, the tree is removed.
    bool Rebuild();
    bool IsBuilt() const { return _root != nullptr; }
    Node* Root() const { return _root.get(); }
    const std::vector<std::string>& BuildErrors() const { return _buildErrors; }

    // ---- ticking ----
    // One tick of the whole tree. Failure (and nothing ticked) when the tree is not built, the
    // component is disabled or its object inactive; the final status, without ticking, once the
    // root has finished and restartWhenComplete is off (until Restart).
    Status Tick();
    // Aborts what is running and forgets all progress (patrol positions, waits); the next tick
    // starts from the root. Variables keep their values (see ResetVariables).
    void Restart();
    // The root is in the middle of a run: its last tick reported Running.
    bool IsRunning() const { return _root && _root->IsRunning(); }
    // What the last tick reported (Failure before the first).
    Status LastStatus() const { return _lastStatus; }
    long long TickCount() const { return _tickCount; }

    // The first task of type T in pre-order, e.g. the Patrol whose route the game sets.
    template <class T>
    T* FindTask() const {
        return FindFirst<T>(_root.get());
    }

    // ---- shared variables ----
    // Setting a value of another type than the variable's is refused and logged. A new name is
    // declared with the value's type.
    template <class T>
        requires IS_VARIABLE_TYPE<T>
    bool SetVariable(std::string_view name, T value) {
        return SetValue(name, VariableValue(std::in_place_type<T>, std::move(value)));
    }
    bool SetVariable(std::string_view name, engine::SceneObject* object) { return SetVariable(name, ObjectRef(object)); }
    // The value, or T{} with a warning when the variable is missing or of another type.
    template <class T>
        requires IS_VARIABLE_TYPE<T>
    T GetVariable(std::string_view name) const {
        if (const T* value = _variables.Find<T>(name)) return *value;
        ReportMissingVariable(name, VariableTypeOf<T>());
        return T{};
    }
    // nullptr (quietly) when missing or of another type.
    template <class T>
    const T* FindVariable(std::string_view name) const {
        return _variables.Find<T>(name);
    }
    bool HasVariable(std::string_view name) const { return _variables.Has(name); }
    SharedVariables& Variables() { return _variables; }
    const SharedVariables& Variables() const { return _variables; }
    // Back to the values the tree's content gave.
    void ResetVariables() { _variables.Restore(); }

    // ---- services for the robot tasks ----
    // Without one set by code (or after setting nullptr), the first component of this object
    // implementing MovementDriver is used, looked up when first needed and again after Restart.
    // With no driver at all the tasks move the transform themselves.
    void SetMovementDriver(MovementDriver* driver);
    void SetMovementDriver(std::shared_ptr<MovementDriver> driver);
    MovementDriver* Movement();
    // Without one set by code, the first component implementing Weapon on this object or below.
    void SetWeapon(Weapon* weapon);
    void SetWeapon(std::shared_ptr<Weapon> weapon);
    Weapon* GetWeapon();
    // This tree's line-of-sight test, else the default one, else nullptr (nothing blocks sight).
    void SetLineOfSight(LineOfSightTest test) { _lineOfSight = std::move(test); }
    const LineOfSightTest* LineOfSight() const;
    // For every tree without its own test; the physics side sets a raycast here once.
    static void SetDefaultLineOfSight(LineOfSightTest test);

protected:
    void OnWake() override;
    void OnDisabled() override;

private:
    bool SetValue(std::string_view name, VariableValue value);
    void ReportMissingVariable(std::string_view name, VariableType wanted) const;
    bool BuildFrom(const engine::JsonValue& doc, const std::string& file);
    bool Install(std::unique_ptr<Node> root, const std::string& file);
    void Report(const std::vector<std::string>& errors);
    void AbortRunning();

    std::unique_ptr<Node> _root;
    SharedVariables _variables;
    std::vector<std::string> _buildErrors;
    Status _lastStatus = Status::Failure;
    long long _tickCount = 0;
    bool _complete = false;
    bool _ticking = false;
    bool _buildTried = false;

    engine::JsonValue _inlineTree;  // null when the tree comes from the asset
    std::string _inlineFile;        // where the inline tree was written

    detail::ServiceSlot<MovementDriver> _driver;
    detail::ServiceSlot<Weapon> _weapon;
    bool _driverLookedUp = false;
    bool _weaponLookedUp = false;
    LineOfSightTest _lineOfSight;
};

}  // namespace behaviourtree
