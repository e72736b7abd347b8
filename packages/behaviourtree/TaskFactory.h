#pragma once
// Node types by name, for trees written in content. Every node is a JSON object with a "type",
// an optional "name" (a label for messages and debugging), an optional "comment", and the
// type's own parameters; composites list their children in "children", decorators take one
// "child". Unknown parameters are errors, so a misspelt "sped" is caught rather than ignored.
//
//   {"type": "Selector", "reactive": true, "children": [
//       {"type": "Sequence", "children": [{"type": "CanSeeTarget", "target": "player"}, {"type": "Shoot", "target": "player"}]},
//       {"type": "Patrol", "waypoints": "route", "speed": 3}
//   ]}
//
// Game code adds its own tasks with TaskFactory::Get().Register("Flee", [](NodeReader& r) {...}).
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/Json.h"
#include "engine/math/Vector.h"
#include "packages/behaviourtree/Node.h"

namespace behaviourtree {

class TaskFactory;

// A node's parameters while it is created. Every reader call marks its key as known; a wrong kind
// of value throws engine::ContentError naming file, line and column.
class NodeReader {
public:
    NodeReader(const engine::JsonValue& node, const std::string& file, const TaskFactory& factory)
        : _node(node), _file(file), _factory(factory) {}

    const engine::JsonValue& Json() const { return _node; }
    const std::string& File() const { return _file; }
    bool Has(std::string_view key) const { return _node.Has(key); }

    float Float(std::string_view key, float fallback, float minimum = std::numeric_limits<float>::lowest());
    int Int(std::string_view key, int fallback, int minimum = std::numeric_limits<int>::min());
    bool Bool(std::string_view key, bool fallback);
    std::string String(std::string_view key, std::string fallback);
    engine::Vector3 Vector(std::string_view key, engine::Vector3 fallback);
    // The name of a shared variable; must not be empty.
    std::string VariableName(std::string_view key, std::string fallback);
    // One of `names` (index into it), for enumerations such as a parallel's policy.
    int Choice(std::string_view key, const std::vector<std::string_view>& names, int fallback);

    // The "children" list, each built through the factory (an absent list gives none).
    std::vector<std::unique_ptr<Node>> Children();
    // The "child" object; an error when it is missing.
    std::unique_ptr<Node> Child();

    [[noreturn]] void Fail(const engine::JsonValue& at, const std::string& message) const;
    // Throws for a key no reader call asked for.
    void CheckUnknownKeys() const;

private:
    const engine::JsonValue* Use(std::string_view key);

    const engine::JsonValue& _node;
    const std::string& _file;
    const TaskFactory& _factory;
    std::vector<std::string> _used;
};

using NodeCreator = std::function<std::unique_ptr<Node>(NodeReader&)>;

class TaskFactory {
public:
    // The shared factory, with the built-in node types registered.
    static TaskFactory& Get();
    TaskFactory();

    // Adds or replaces a node type.
    void Register(std::string type, NodeCreator creator);
    bool Has(std::string_view type) const;
    std::vector<std::string> TypeNames() const;

    // Builds a node and its subtree. Throws engine::ContentError.
    std::unique_ptr<Node> Create(const engine::JsonValue& node, const std::string& file) const;

private:
    void RegisterBuiltIns();
    std::vector<std::pair<std::string, NodeCreator>> _creators;
};

}  // namespace behaviourtree
