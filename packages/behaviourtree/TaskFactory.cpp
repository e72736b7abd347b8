/*
 * Turns JSON nodes into behaviour tree nodes through a table of creator functions keyed by type
 * name. Create() looks up the type and hands its creator a NodeReader for the parameters; the
 * reader's Children() and Child() call Create() again, so a subtree is built depth first. The
 * reader notes each key it is asked for, and once the creator returns, a key left over is an
 * error. The first error throws, and the nodes built so far are freed as their unique_ptrs unwind.
 */
#include "packages/behaviourtree/TaskFactory.h"

#include <algorithm>

#include "engine/content/ContentError.h"
#include "packages/behaviourtree/ActionTasks.h"
#include "packages/behaviourtree/Composites.h"
#include "packages/behaviourtree/ConditionTasks.h"
#include "packages/behaviourtree/Decorators.h"
#include "packages/behaviourtree/MovementTasks.h"

namespace behaviourtree {

using engine::JsonValue;

namespace {

// Shortens to_string's six decimals for messages: 2.5 gives "2.500000" and then "2.5"; 10 gives
// "10.000000", where the loop stops at the point, so the zero of 10 survives, and the next step
// drops the point.
std::string Number(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The settings passed in serve as the fallbacks, so a parameter left out keeps the value the task
// was constructed with.
void ReadMoveSettings(NodeReader& r, MoveSettings& move) {
    move.speed = r.Float("speed", move.speed, 0.0f);
    move.arrivalDistance = r.Float("arrivalDistance", move.arrivalDistance, 0.0f);
    move.horizontal = r.Bool("horizontal", move.horizontal);
    move.faceMovement = r.Bool("faceMovement", move.faceMovement);
    move.maxStepSeconds = r.Float("maxStep", move.maxStepSeconds, 0.0f);
}

template <class T>
std::unique_ptr<Node> WithChildren(std::unique_ptr<T> node, NodeReader& r) {
    for (auto& child : r.Children()) node->Add(std::move(child));
    return node;
}

}  // namespace

// ---- NodeReader ----

const JsonValue* NodeReader::Use(std::string_view key) {
    // The key is noted even when the node lacks it; that changes nothing, because
    // CheckUnknownKeys() walks the node's own members.
    if (std::find(_used.begin(), _used.end(), key) == _used.end()) _used.emplace_back(key);
    return _node.Find(key);
}

void NodeReader::Fail(const JsonValue& at, const std::string& message) const { throw engine::ContentError(_file, at.Pos(), message); }

float NodeReader::Float(std::string_view key, float fallback, float minimum) {
    const JsonValue* v = Use(key);
    // The fallback is returned as it is, without the check against minimum.
    if (!v) return fallback;
    if (!v->IsNumber()) Fail(*v, "\"" + std::string(key) + "\": expected a number, found " + JsonValue::KindName(v->GetKind()));
    const auto value = static_cast<float>(v->AsNumber());
    if (value < minimum) Fail(*v, "\"" + std::string(key) + "\" must be at least " + Number(minimum));
    return value;
}

int NodeReader::Int(std::string_view key, int fallback, int minimum) {
    const JsonValue* v = Use(key);
    if (!v) return fallback;
    if (!v->IsInteger()) Fail(*v, "\"" + std::string(key) + "\": expected a whole number");
    const int64_t value = v->AsInt();
    if (value < minimum) Fail(*v, "\"" + std::string(key) + "\" must be at least " + std::to_string(minimum));
    // The value is still 64 bits wide here. The minimum is itself an int, so with this upper check
    // the cast below cannot change the number: 3000000000 is refused instead of wrapping.
    if (value > std::numeric_limits<int>::max()) Fail(*v, "\"" + std::string(key) + "\": number out of range");
    return static_cast<int>(value);
}

bool NodeReader::Bool(std::string_view key, bool fallback) {
    const JsonValue* v = Use(key);
    if (!v) return fallback;
    if (!v->IsBool()) Fail(*v, "\"" + std::string(key) + "\": expected true or false");
    return v->AsBool();
}

std::string NodeReader::String(std::string_view key, std::string fallback) {
    const JsonValue* v = Use(key);
    if (!v) return fallback;
    if (!v->IsString()) Fail(*v, "\"" + std::string(key) + "\": expected a text");
    return v->AsString();
}

engine::Vector3 NodeReader::Vector(std::string_view key, engine::Vector3 fallback) {
    const JsonValue* v = Use(key);
    if (!v) return fallback;
    if (!v->IsArray() || v->Size() != 3 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber() || !(*v)[2].IsNumber())
        Fail(*v, "\"" + std::string(key) + "\": expected [x, y, z]");
    return {static_cast<float>((*v)[0].AsNumber()), static_cast<float>((*v)[1].AsNumber()), static_cast<float>((*v)[2].AsNumber())};
}

std::string NodeReader::VariableName(std::string_view key, std::string fallback) {
    // Looked up directly only to place the message: at the value if content gave an empty name, at
    // the whole node if the empty name was the fallback. String() does the marking.
    const JsonValue* v = _node.Find(key);
    std::string name = String(key, std::move(fallback));
    if (name.empty()) Fail(v ? *v : _node, "\"" + std::string(key) + "\": a shared variable needs a name");
    return name;
}

// Returns the position in names, so callers depend on the order of the list they pass. A value
// that is not a text falls through to the same message as an unknown name, and no return follows
// because Fail() always throws.
int NodeReader::Choice(std::string_view key, const std::vector<std::string_view>& names, int fallback) {
    const JsonValue* v = Use(key);
    if (!v) return fallback;
    if (v->IsString()) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == v->AsString()) return static_cast<int>(i);
    }
    std::string list;
    for (std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    Fail(*v, "\"" + std::string(key) + "\": expected one of " + list);
}

std::vector<std::unique_ptr<Node>> NodeReader::Children() {
    std::vector<std::unique_ptr<Node>> children;
    const JsonValue* list = Use("children");
    if (!list) return children;
    if (!list->IsArray()) Fail(*list, "\"children\": expected a list of nodes");
    children.reserve(list->Size());
    for (const JsonValue& item : list->Items()) children.push_back(_factory.Create(item, _file));
    return children;
}

std::unique_ptr<Node> NodeReader::Child() {
    const JsonValue* child = Use("child");
    // The type can be read without a check: Create() made sure it is a text before building this
    // reader.
    if (!child) Fail(_node, "\"" + _node.Get("type").AsString() + "\" needs a \"child\" node");
    return _factory.Create(*child, _file);
}

// Must run after the creator has read its parameters, since a key counts as known only once it was
// asked for. A creator should therefore read its optional keys on every path, even when their
// values do not matter there.
void NodeReader::CheckUnknownKeys() const {
    for (const auto& [key, value] : _node.Members()) {
        if (std::find(_used.begin(), _used.end(), key) != _used.end()) continue;
        std::string hint;
        if (key == "children" || key == "child") hint = " (this node type takes no " + key + ")";
        Fail(value, "\"" + _node.Get("type").AsString() + "\" has no parameter \"" + key + "\"" + hint);
    }
}

// ---- TaskFactory ----

TaskFactory& TaskFactory::Get() {
    static TaskFactory factory;
    return factory;
}

TaskFactory::TaskFactory() { RegisterBuiltIns(); }

void TaskFactory::Register(std::string type, NodeCreator creator) {
    for (auto& [name, existing] : _creators) {
        if (name == type) {
            // Replacing in place keeps names unique and the order of TypeNames() stable. Nodes
            // already built are not affected, as the creator is used only in Create().
            existing = std::move(creator);
            return;
        }
    }
    _creators.emplace_back(std::move(type), std::move(creator));
}

bool TaskFactory::Has(std::string_view type) const {
    for (const auto& entry : _creators)
        if (entry.first == type) return true;
    return false;
}

std::vector<std::string> TaskFactory::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _creators) names.push_back(entry.first);
    return names;
}

std::unique_ptr<Node> TaskFactory::Create(const JsonValue& node, const std::string& file) const {
    if (!node.IsObject()) throw engine::ContentError(file, node.Pos(), "expected a node {\"type\": ...}");
    const JsonValue* type = node.Find("type");
    if (!type || !type->IsString()) throw engine::ContentError(file, (type ? *type : node).Pos(), "a node needs a \"type\"");
    // Points into _creators, so a creator must not register new types while it runs: growing the
    // vector could move the very function being called.
    const NodeCreator* creator = nullptr;
    for (const auto& entry : _creators)
        if (entry.first == type->AsString()) creator = &entry.second;
    if (!creator) {
        std::string known;
        for (const auto& entry : _creators) known += (known.empty() ? "" : ", ") + entry.first;
        throw engine::ContentError(file, type->Pos(), "unknown node type \"" + type->AsString() + "\" (known: " + known + ")");
    }
    NodeReader reader(node, file, *this);
    // Reading "type", "name" and "comment" here marks them as known for every type, so creators
    // need not mention them. It also makes a "name" or "comment" that is not a text an error.
    reader.String("type", {});
    std::string label = reader.String("name", {});
    reader.String("comment", {});
    std::unique_ptr<Node> built = (*creator)(reader);
    if (!built) reader.Fail(node, "\"" + type->AsString() + "\" could not be created");
    reader.CheckUnknownKeys();
    built->SetTypeName(type->AsString());
    built->SetLabel(std::move(label));
    built->SetSource(node.Pos());
    return built;
}

void TaskFactory::RegisterBuiltIns() {
    Register("Sequence", [](NodeReader& r) {
        auto node = std::make_unique<Sequence>();
        node->SetReactive(r.Bool("reactive", false));
        return WithChildren(std::move(node), r);
    });
    Register("Selector", [](NodeReader& r) {
        auto node = std::make_unique<Selector>();
        node->SetReactive(r.Bool("reactive", false));
        return WithChildren(std::move(node), r);
    });
    Register("Parallel", [](NodeReader& r) {
        const int policy = r.Choice("policy", {"RequireAll", "RequireOne"}, 0);
        auto node = std::make_unique<Parallel>(policy == 0 ? ParallelPolicy::RequireAll : ParallelPolicy::RequireOne);
        return WithChildren(std::move(node), r);
    });
    Register("Inverter", [](NodeReader& r) {
        auto node = std::make_unique<Inverter>();
        node->SetChild(r.Child());
        return node;
    });
    Register("Repeater", [](NodeReader& r) {
        const bool forever = r.Bool("forever", false);
        // Only a true "forever" clashes with a count; "forever": false beside "count": 3 passes
        // and builds a repeater with 3. The flag itself is not handed on: without a count the
        // repeater gets 0.
        if (forever && r.Has("count")) r.Fail(r.Json().Get("count"), "a repeater runs \"forever\" or \"count\" times, not both");
        auto node = std::make_unique<Repeater>(r.Int("count", 0, 0), r.Bool("stopOnFailure", false));
        node->SetChild(r.Child());
        return node;
    });
    Register("Patrol", [](NodeReader& r) {
        auto node = std::make_unique<Patrol>(r.VariableName("waypoints", "waypoints"));
        node->SetLoop(r.Bool("loop", true));
        ReadMoveSettings(r, node->Settings());
        return node;
    });
    Register("SeekTarget", [](NodeReader& r) {
        auto node = std::make_unique<SeekTarget>(r.VariableName("target", "target"));
        ReadMoveSettings(r, node->Settings());
        return node;
    });
    Register("WithinDistance", [](NodeReader& r) {
        return std::make_unique<WithinDistance>(r.VariableName("target", "target"), r.Float("distance", 5.0f, 0.0f));
    });
    Register("CanSeeTarget", [](NodeReader& r) {
        // Built before the other parameters are read, so that its own getters can supply their
        // fallbacks.
        auto node = std::make_unique<CanSeeTarget>(r.VariableName("target", "target"));
        node->SetViewDistance(r.Float("viewDistance", node->ViewDistance(), 0.0f));
        const float angle = r.Float("viewAngle", node->ViewAngle(), 0.0f);
        if (angle > 360.0f) r.Fail(r.Json().Get("viewAngle"), "\"viewAngle\" is the cone's full opening, at most 360 degrees");
        node->SetViewAngle(angle);
        node->SetEyeHeight(r.Float("eyeHeight", node->EyeHeight()));
        node->SetMemory(r.Float("memory", node->Memory(), 0.0f));
        // Presence counts, not the value: "memory": 0 also changes the fallback name to "seenAt".
        // A "seenVariable" in content wins either way. The name is read with String() because
        // VariableName() would refuse an empty one.
        const bool remembers = r.Has("memory");
        node->SetSeenVariable(r.String("seenVariable", remembers ? "seenAt" : ""));
        return node;
    });
    Register("FaceTarget", [](NodeReader& r) {
        auto node = std::make_unique<FaceTarget>(r.VariableName("target", "target"));
        node->SetTolerance(r.Float("tolerance", node->Tolerance(), 0.0f));
        node->SetTurnSpeed(r.Float("turnSpeed", node->TurnSpeed(), 0.0f));
        return node;
    });
    Register("Shoot", [](NodeReader& r) {
        auto node = std::make_unique<Shoot>(r.VariableName("target", "target"));
        node->SetAim(r.Bool("aim", true));
        return node;
    });
    Register("Wait", [](NodeReader& r) { return std::make_unique<Wait>(r.Float("seconds", 1.0f, 0.0f)); });
    // Reads nothing, so a key beyond type, name and comment is reported as unknown.
    Register("Idle", [](NodeReader&) { return std::make_unique<Idle>(); });
}

}  // namespace behaviourtree
