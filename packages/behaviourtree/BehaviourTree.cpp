/*
 * Builds a tree of nodes from content or code, binds it to the component's shared variables and
 * runs it one tick at a time. The content paths meet in Rebuild, which prefers the inline tree to
 * the asset; these and SetRoot end in Install, which swaps the new root in only after it has been
 * bound. Tick, Restart and AbortRunning then work on that root. Movement driver and weapon are
 * found lazily and remembered, and a new tree or a restart forgets those that code did not set.
 */
#include "packages/behaviourtree/BehaviourTree.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "packages/behaviourtree/BehaviourTreeAsset.h"
#include "packages/behaviourtree/TreeBuilder.h"

namespace behaviourtree {

namespace {

// A function-local static is created on first use, so a default can be set during static
// initialisation too. It stays empty until SetDefaultLineOfSight fills it.
LineOfSightTest& DefaultLineOfSight() {
    static LineOfSightTest test;
    return test;
}

// Clears the re-entry flag even when a task throws, so one failing tick does not freeze the tree.
class TickScope {
public:
    explicit TickScope(bool& flag) : _flag(flag) { _flag = true; }
    ~TickScope() { _flag = false; }
    TickScope(const TickScope&) = delete;
    TickScope& operator=(const TickScope&) = delete;

private:
    bool& _flag;
};

}  // namespace

void BehaviourTree::Reflect(engine::TypeBuilder<BehaviourTree>& t) {
    t.Field("tree", &BehaviourTree::tree).Field("restartWhenComplete", &BehaviourTree::restartWhenComplete);
    // An inline tree: the tree object itself (positions then point into the scene file), or its JSON text.
    engine::FieldInfo inlineTree;
    inlineTree.name = "treeJson";
    inlineTree.read = [](engine::Component& c, const engine::JsonValue& v, engine::LoadContext& ctx) {
        auto& self = static_cast<BehaviourTree&>(c);
        if (v.IsNull() || (v.IsString() && v.AsString().empty())) {
            self._inlineTree = engine::JsonValue();
            return;
        }
        if (v.IsObject()) {
            self._inlineTree = v;
            self._inlineFile = ctx.File();
            return;
        }
        if (!v.IsString()) ctx.Fail(v, "expected a tree {\"root\": ...} or its JSON text");
        engine::JsonValue parsed;
        engine::JsonError error;
        if (!engine::ParseJson(v.AsString(), parsed, error)) ctx.Fail(v, "treeJson: " + error.Describe());
        if (!parsed.IsObject()) ctx.Fail(v, "treeJson: expected a tree {\"root\": ...}");
        self._inlineTree = std::move(parsed);
        self._inlineFile = ctx.File() + " (treeJson)";
    };
    // A tree given as JSON text was parsed on reading, so it is written back as a tree object, not
    // as text.
    inlineTree.write = [](const engine::Component& c) { return static_cast<const BehaviourTree&>(c)._inlineTree; };
    // A broken tree stops the start like any broken content, instead of leaving its robots
    // standing: it is built here into a scratch tree.
    t.Check([](const BehaviourTree& c) -> std::optional<engine::ContentProblem> {
        // Returns the first error, or nothing when the tree is good. This is stricter than
        // Install: any message at all rejects the content here, while Install logs the messages of
        // a tree that still binds and uses it.
        auto problem = [](const engine::JsonValue& doc, const std::string& file) -> std::optional<std::string> {
            SharedVariables scratch;
            std::vector<std::string> errors;
            std::unique_ptr<Node> root = BuildTree(doc, file, scratch, errors);
            if (root) BindTree(*root, scratch, file, errors);
            if (root && errors.empty()) return std::nullopt;
            return errors.empty() ? file + ": the tree cannot be built" : errors.front();
        };
        if (!c._inlineTree.IsNull()) {
            if (auto message = problem(c._inlineTree, c._inlineFile)) return engine::ContentProblem{"treeJson", *message};
            return std::nullopt;
        }
        if (!c.tree) return std::nullopt;
        // Each file once: a level holds many robots of one tree.
        static std::vector<std::weak_ptr<BehaviourTreeAsset>> checked;
        // Weak pointers keep this list from holding assets in memory. An expired entry locks to
        // null and cannot match, because c.tree is not null here. Only trees that passed are
        // added, so a broken one is reported again for the next robot.
        for (const auto& seen : checked)
            if (seen.lock() == c.tree) return std::nullopt;
        if (auto message = problem(c.tree->Document(), c.tree->File())) return engine::ContentProblem{"tree", *message};
        std::erase_if(checked, [](const auto& seen) { return seen.expired(); });
        checked.push_back(c.tree);
        return std::nullopt;
    });
    // An entry already named treeJson is replaced in place, so the list does not gain a second
    // one.
    auto& fields = t.Info().fields;
    bool present = false;
    for (auto& field : fields) {
        if (field.name == inlineTree.name) {
            field = inlineTree;
            present = true;
        }
    }
    if (!present) fields.push_back(std::move(inlineTree));
}

BehaviourTree::BehaviourTree() = default;
BehaviourTree::~BehaviourTree() = default;

// ---- building ----

bool BehaviourTree::SetTreeAsset(std::shared_ptr<BehaviourTreeAsset> asset) {
    tree = std::move(asset);
    // Rebuild would choose the inline tree over the asset, so it has to be cleared first.
    _inlineTree = engine::JsonValue();
    return Rebuild();
}

bool BehaviourTree::SetTreeText(std::string_view json, std::string sourceName) {
    engine::JsonValue parsed;
    engine::JsonError error;
    if (!engine::ParseJson(json, parsed, error)) {
        error.file = sourceName;
        // Counts as an attempt, so Tick does not go on to build from the content fields. The
        // earlier inline tree and the current root are left as they were.
        _buildTried = true;
        _buildErrors = {error.Describe()};
        Report(_buildErrors);
        return false;
    }
    _inlineTree = std::move(parsed);
    _inlineFile = std::move(sourceName);
    return Rebuild();
}

// Leaves the content fields alone, so a later Rebuild returns to them. A null root removes the
// current tree and returns false without any message.
bool BehaviourTree::SetRoot(std::unique_ptr<Node> root) {
    _buildTried = true;
    _buildErrors.clear();
    if (!root) {
        AbortRunning();
        _root.reset();
        return false;
    }
    return Install(std::move(root), "tree made in code");
}

bool BehaviourTree::Rebuild() {
    _buildTried = true;
    _buildErrors.clear();
    if (!_inlineTree.IsNull()) {
        if (tree) {
            engine::Log::Warning("both \"tree\" and \"treeJson\" are set; using treeJson", IsAttached() ? Object().Name() : std::string());
        }
        return BuildFrom(_inlineTree, _inlineFile);
    }
    if (tree) return BuildFrom(tree->Document(), tree->File());
    AbortRunning();
    _root.reset();
    return false;
}

bool BehaviourTree::BuildFrom(const engine::JsonValue& doc, const std::string& file) {
    std::unique_ptr<Node> root = BuildTree(doc, file, _variables, _buildErrors);
    if (!root) {
        Report(_buildErrors);
        return false;
    }
    return Install(std::move(root), file);
}

bool BehaviourTree::Install(std::unique_ptr<Node> root, const std::string& file) {
    // Binding comes before anything is changed: on failure the old root is still in place and may
    // even be in the middle of a run.
    if (!BindTree(*root, _variables, file, _buildErrors)) {
        Report(_buildErrors);
        return false;
    }
    Report(_buildErrors);  // variable entries that were only reported
    // Must come before the new root is stored, as it aborts whatever _root holds.
    AbortRunning();
    _root = std::move(root);
    _complete = false;
    _lastStatus = Status::Failure;
    // The flag survives only for a service set by code. One found on the object, or a search that
    // found none, is looked up again for the new tree.
    _driverLookedUp = _driverLookedUp && _driver.ByCode();
    _weaponLookedUp = _weaponLookedUp && _weapon.ByCode();
    return true;
}

void BehaviourTree::Report(const std::vector<std::string>& errors) {
    const std::string context = IsAttached() ? Object().Name() : std::string();
    for (const std::string& error : errors) engine::Log::Error(error, context);
}

// ---- ticking ----

Status BehaviourTree::Tick() {
    // A task that calls Tick on its own tree gets Failure here, and the outer tick goes on
    // undisturbed.
    if (_ticking || !IsActiveAndEnabled()) return Status::Failure;
    // Covers a tick that comes before waking. A failed build is not tried again here, so its
    // errors are not logged on each tick.
    if (!_root && !_buildTried) Rebuild();
    if (!_root) return Status::Failure;
    if (_complete && !restartWhenComplete) return _lastStatus;
    _variables.ResolveTags();
    TickContext ctx{*this, Object(), engine::Time::GameTime()};
    Status status;
    {
        TickScope scope(_ticking);
        status = _root->Tick(ctx);
    }
    // Not reached when a task throws: the last status, completion and count then stay as they were
    // before this tick.
    _lastStatus = status;
    _complete = status != Status::Running;
    ++_tickCount;
    return status;
}

void BehaviourTree::Restart() {
    // Running tasks are aborted with a context first, and only then is the progress of all nodes
    // reset.
    AbortRunning();
    if (_root) _root->Reset();
    _complete = false;
    _lastStatus = Status::Failure;
    _driverLookedUp = _driver.ByCode();
    _weaponLookedUp = _weapon.ByCode();
}

void BehaviourTree::AbortRunning() {
    // The context needs the owning object, so without one nothing is aborted.
    if (!_root || !_root->IsRunning() || !IsAttached()) return;
    TickContext ctx{*this, Object(), engine::Time::GameTime()};
    _root->Abort(ctx);
}

void BehaviourTree::OnWake() {
    // Keeps a tree that code handed over, or an early tick built, before the component woke.
    if (!_root && (!_inlineTree.IsNull() || tree)) Rebuild();
}

void BehaviourTree::OnDisabled() { AbortRunning(); }

// ---- variables ----

bool BehaviourTree::SetValue(std::string_view name, VariableValue value) {
    std::string error;
    if (_variables.Set(name, std::move(value), error)) return true;
    engine::Log::Warning(error, IsAttached() ? Object().Name() : std::string());
    return false;
}

void BehaviourTree::ReportMissingVariable(std::string_view name, VariableType wanted) const {
    // Tells the two causes apart: no slot of that name, or a slot whose type differs from the
    // wanted one.
    const int slot = _variables.SlotOf(name);
    std::string message = "variable \"" + std::string(name) + "\" ";
    if (slot == SharedVariables::NO_SLOT) message += "does not exist";
    else message += std::string("holds ") + VariableTypeName(_variables.TypeAt(slot)) + ", not " + VariableTypeName(wanted);
    engine::Log::Warning(message, IsAttached() ? Object().Name() : std::string());
}

// ---- services ----

void BehaviourTree::SetMovementDriver(MovementDriver* driver) {
    _driver.Set(driver, true);
    // Null clears the flag, so the next Movement call searches the object again.
    _driverLookedUp = driver != nullptr;
}

void BehaviourTree::SetMovementDriver(std::shared_ptr<MovementDriver> driver) {
    // Noted before the move below, which empties the parameter.
    const bool given = driver != nullptr;
    _driver.Set(std::move(driver));
    _driverLookedUp = given;
}

MovementDriver* BehaviourTree::Movement() {
    if (!_driverLookedUp) {
        // Set before the search, so finding nothing is remembered too and the tasks do not search
        // the object again on each tick.
        _driverLookedUp = true;
        if (IsAttached()) _driver.Set(Object().GetComponent<MovementDriver>(), false);
    }
    return _driver.Get();
}

void BehaviourTree::SetWeapon(Weapon* weapon) {
    _weapon.Set(weapon, true);
    _weaponLookedUp = weapon != nullptr;
}

void BehaviourTree::SetWeapon(std::shared_ptr<Weapon> weapon) {
    const bool given = weapon != nullptr;
    _weapon.Set(std::move(weapon));
    _weaponLookedUp = given;
}

Weapon* BehaviourTree::GetWeapon() {
    if (!_weaponLookedUp) {
        _weaponLookedUp = true;
        if (IsAttached()) _weapon.Set(Object().GetComponentInChildren<Weapon>(), false);
    }
    return _weapon.Get();
}

const LineOfSightTest* BehaviourTree::LineOfSight() const {
    // The result points at the stored test itself, so a later change of that test shows through a
    // pointer already handed out.
    if (_lineOfSight) return &_lineOfSight;
    const LineOfSightTest& fallback = DefaultLineOfSight();
    return fallback ? &fallback : nullptr;
}

void BehaviourTree::SetDefaultLineOfSight(LineOfSightTest test) { DefaultLineOfSight() = std::move(test); }

}  // namespace behaviourtree
