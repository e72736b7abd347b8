/*
 * Drives the life cycle of a node: start, updates, then one stop by result or abort. Stopping a
 * parent aborts its children, which carries an abort down the tree.
 */
#include "packages/behaviourtree/Node.h"

namespace behaviourtree {

Status Node::Tick(TickContext& ctx) {
    if (!_running) {
        _running = true;
        OnStart(ctx);
    }
    const Status status = OnUpdate(ctx);
    if (status != Status::Running) {
        // Cleared before OnStop, so an Abort made from there returns at once.
        _running = false;
        OnStop(ctx, false);
    }
    return status;
}

void Node::Abort(TickContext& ctx) {
    if (!_running) return;
    _running = false;
    OnStop(ctx, true);
}

void Node::Reset() {
    _running = false;
    OnReset();
    for (size_t i = 0, n = ChildCount(); i < n; ++i)
        if (Node* child = ChildAt(i)) child->Reset();
}

Composite& Composite::Add(std::unique_ptr<Node> child) {
    if (child) {
        _children.push_back(std::move(child));
        OnChildAdded();
    }
    return *this;
}

void Composite::OnStop(TickContext& ctx, bool) {
    // Children that are not running ignore this.
    for (auto& child : _children) child->Abort(ctx);
}

void Decorator::OnStop(TickContext& ctx, bool) {
    if (_child) _child->Abort(ctx);
}

}  // namespace behaviourtree
