#pragma once
// Nodes of a behaviour tree. A node starts when it is first ticked, runs for as many ticks as it
// reports Running, and stops when it reports Success or Failure, or when its parent aborts it
// (a selector switching to a higher-priority branch, the tree being restarted or disabled).
//
// Nodes keep all their per-run state in members set up when the tree is built, so ticking a
// built tree allocates nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Json.h"
#include "packages/behaviourtree/SharedVariables.h"
#include "packages/behaviourtree/Status.h"

namespace engine {
class SceneObject;
}

namespace behaviourtree {

class BehaviourTree;

struct TickContext {
    BehaviourTree& tree;
    engine::SceneObject& owner;
    double now;  // scaled game time in seconds: a paused game holds waits and movement
};

class Node {
public:
    virtual ~Node() = default;

    Status Tick(TickContext& ctx);
    // Stops the node if it is running, and everything running below it.
    void Abort(TickContext& ctx);
    // Forgets all progress (patrol positions, repeat counts) without stopping anything: abort first.
    void Reset();
    bool IsRunning() const { return _running; }

    virtual size_t ChildCount() const { return 0; }
    virtual Node* ChildAt(size_t) const { return nullptr; }

    // Resolves the shared variables the node uses. False with a message when one cannot be bound.
    virtual bool Bind(SharedVariables&, std::string& /*error*/) { return true; }

    // The type name content used ("Patrol"), an optional label, and where the node was written.
    const std::string& TypeName() const { return _typeName; }
    void SetTypeName(std::string name) { _typeName = std::move(name); }
    const std::string& Label() const { return _label; }
    void SetLabel(std::string label) { _label = std::move(label); }
    engine::SourcePos Source() const { return _source; }
    void SetSource(engine::SourcePos pos) { _source = pos; }

protected:
    virtual void OnStart(TickContext&) {}
    virtual Status OnUpdate(TickContext& ctx) = 0;
    // After the last update (aborted false) or on abort (aborted true).
    virtual void OnStop(TickContext&, bool /*aborted*/) {}
    virtual void OnReset() {}

private:
    bool _running = false;
    std::string _typeName;
    std::string _label;
    engine::SourcePos _source;
};

// A node with an ordered list of children. Stopping it aborts whichever children still run.
class Composite : public Node {
public:
    Composite& Add(std::unique_ptr<Node> child);
    template <class T, class... A>
    T& Emplace(A&&... args) {
        auto child = std::make_unique<T>(std::forward<A>(args)...);
        T& raw = *child;
        Add(std::move(child));
        return raw;
    }

    size_t ChildCount() const override { return _children.size(); }
    Node* ChildAt(size_t index) const override { return index < _children.size() ? _children[index].get() : nullptr; }

protected:
    void OnStop(TickContext& ctx, bool aborted) override;
    // Called when a child is added, so subclasses can size their per-child state.
    virtual void OnChildAdded() {}

    std::vector<std::unique_ptr<Node>> _children;
};

// A node wrapping exactly one child. Without a child it fails.
class Decorator : public Node {
public:
    void SetChild(std::unique_ptr<Node> child) { _child = std::move(child); }
    Node* Child() const { return _child.get(); }

    size_t ChildCount() const override { return _child ? 1 : 0; }
    Node* ChildAt(size_t index) const override { return index == 0 ? _child.get() : nullptr; }

protected:
    void OnStop(TickContext& ctx, bool aborted) override;

    std::unique_ptr<Node> _child;
};

// The first node of type T in pre-order (the node itself first), or nullptr.
template <class T>
T* FindFirst(Node* node) {
    if (!node) return nullptr;
    if (T* found = dynamic_cast<T*>(node)) return found;
    for (size_t i = 0, n = node->ChildCount(); i < n; ++i)
        if (T* found = FindFirst<T>(node->ChildAt(i))) return found;
    return nullptr;
}

}  // namespace behaviourtree
