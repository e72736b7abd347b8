/*
 * Builds a tree from a JSON document in two steps that add readable messages to an error list.
 * BuildTree() first defines the document's variables and then creates the nodes; BindTree()
 * afterwards walks the finished nodes and binds each to the variables. That order matters: a
 * definition arriving after binding could change a variable's type, and a VariableRef of the old
 * type would then yield null. Problems in variables are collected while building goes on, so a
 * returned tree may come with errors and callers need to look at both.
 */
#include "packages/behaviourtree/TreeBuilder.h"

#include <limits>

#include "engine/content/ContentError.h"

namespace behaviourtree {

using engine::JsonValue;

namespace {

std::string At(const std::string& file, const JsonValue& value, const std::string& message) {
    return engine::FormatPos(file, value.Pos()) + ": " + message;
}

// Reads one variable entry; false (with a message) when its value is unusable.
bool ReadValue(VariableType type, const JsonValue& value, VariableValue& out, std::string& message) {
    // A wrong kind breaks out to the shared message at the end, while the two object cases write
    // their own and return. For those, null (or an empty array for a list) is accepted and out is
    // left as the caller filled it.
    switch (type) {
        case VariableType::Float:
            if (!value.IsNumber()) break;
            out = static_cast<float>(value.AsNumber());
            return true;
        case VariableType::Int:
            // The range is checked on the wide integer, before the cast could cut it.
            if (!value.IsInteger() || value.AsInt() < std::numeric_limits<int>::min() || value.AsInt() > std::numeric_limits<int>::max()) break;
            out = static_cast<int>(value.AsInt());
            return true;
        case VariableType::Bool:
            if (!value.IsBool()) break;
            out = value.AsBool();
            return true;
        case VariableType::Vector3:
            if (!value.IsArray() || value.Size() != 3 || !value[0].IsNumber() || !value[1].IsNumber() || !value[2].IsNumber()) break;
            out = engine::Vector3(static_cast<float>(value[0].AsNumber()), static_cast<float>(value[1].AsNumber()),
                                  static_cast<float>(value[2].AsNumber()));
            return true;
        case VariableType::Object:
            if (!value.IsNull()) {
                message = "an object variable starts empty; give a \"tag\" to fill it with a tagged object";
                return false;
            }
            return true;
        case VariableType::ObjectList:
            if (!value.IsNull() && !(value.IsArray() && value.Size() == 0)) {
                message = "an object list starts empty; the game hands out its objects";
                return false;
            }
            return true;
    }
    // Indexed by VariableType, so the order must follow the enum. The two blanks belong to Object
    // and ObjectList, which have returned by now; an int given 2.5 reads index 1, "a whole
    // number".
    static const char* const EXPECTED[] = {"a number", "a whole number", "true or false", "", "", "[x, y, z]"};
    message = std::string("expected ") + EXPECTED[static_cast<size_t>(type)] + ", found " + JsonValue::KindName(value.GetKind());
    return false;
}

void DefineVariables(const JsonValue& list, const std::string& file, SharedVariables& variables, std::vector<std::string>& errors) {
    if (!list.IsObject()) {
        errors.push_back(At(file, list, "\"variables\": expected {\"name\": {\"type\": ..., \"value\": ...}}"));
        return;
    }
    for (const auto& [name, entry] : list.Members()) {
        const std::string where = "variable \"" + name + "\": ";
        if (!entry.IsObject()) {
            errors.push_back(At(file, entry, where + "expected {\"type\": ..., \"value\": ...}"));
            continue;
        }
        const JsonValue* typeName = entry.Find("type");
        VariableType type{};
        if (!typeName || !typeName->IsString() || !ParseVariableType(typeName->AsString(), type)) {
            errors.push_back(At(file, typeName ? *typeName : entry, where + "\"type\" must be one of float, int, bool, object, objectList, vector3"));
            continue;
        }
        VariableValue value = DefaultValue(type);
        std::string tag;
        for (const auto& [key, field] : entry.Members()) {
            std::string message;
            if (key == "type" || key == "comment") continue;
            if (key == "value") {
                if (!ReadValue(type, field, value, message)) {
                    errors.push_back(At(file, field, where + message));
                    // The variable is still defined below, with its type's zero value, so the
                    // remaining properties and variables get checked too.
                    value = DefaultValue(type);
                }
            } else if (key == "tag" && type == VariableType::Object) {
                if (field.IsString()) tag = field.AsString();
                else errors.push_back(At(file, field, where + "\"tag\": expected a text"));
            } else {
                // A tag on a type other than object ends here as well, so {"type": "int", "tag":
                // "door"} is reported as an unknown property.
                errors.push_back(At(file, field, where + "unknown property \"" + key + "\""));
            }
        }
        const int slot = variables.Define(name, std::move(value));
        // Waits until after the loop because the tag needs the slot, and "value" and "tag" may
        // come in either order.
        if (!tag.empty()) variables.SetFindTag(slot, std::move(tag));
    }
}

// Binds a node before its children and stops at the first failure, so one walk adds at most one
// message. Nodes bound before that stay bound.
bool BindNode(Node& node, SharedVariables& variables, const std::string& file, std::vector<std::string>& errors) {
    std::string message;
    if (!node.Bind(variables, message)) {
        const std::string type = node.TypeName().empty() ? std::string("node") : node.TypeName();
        errors.push_back(engine::FormatPos(file, node.Source()) + ": " + type + ": " + message);
        return false;
    }
    for (size_t i = 0, n = node.ChildCount(); i < n; ++i)
        if (Node* child = node.ChildAt(i); child && !BindNode(*child, variables, file, errors)) return false;
    return true;
}

}  // namespace

std::unique_ptr<Node> BuildTree(const JsonValue& doc, const std::string& file, SharedVariables& variables, std::vector<std::string>& errors,
                                const TaskFactory& factory) {
    if (!doc.IsObject()) {
        errors.push_back(At(file, doc, "expected a tree {\"root\": {...}}"));
        return nullptr;
    }
    for (const auto& [key, value] : doc.Members()) {
        if (key != "root" && key != "variables" && key != "comment") errors.push_back(At(file, value, "unknown tree property \"" + key + "\""));
    }
    // Runs before the root is looked up, so mistakes in variables are reported even when the root
    // is missing or cannot be created.
    if (const JsonValue* list = doc.Find("variables")) DefineVariables(*list, file, variables, errors);
    const JsonValue* root = doc.Find("root");
    if (!root) {
        errors.push_back(At(file, doc, "a tree needs a \"root\" node"));
        return nullptr;
    }
    try {
        return factory.Create(*root, file);
    } catch (const engine::ContentError& e) {
        // The factory throws at its first error, so the nodes add at most one message however many
        // are wrong. Exceptions of other types pass through to the caller.
        errors.push_back(e.what());
        return nullptr;
    }
}

bool BindTree(Node& root, SharedVariables& variables, const std::string& file, std::vector<std::string>& errors) {
    return BindNode(root, variables, file, errors);
}

}  // namespace behaviourtree
