#pragma once
// Turns a tree document ({"variables": {...}, "root": {...}}) into nodes and binds them to the
// tree's shared variables. Messages read "file:line:column: what is wrong".
//
// A broken node (unknown type, wrong parameter, a variable used with two types) stops the build:
// half a tree could make a robot do something nobody wrote. A broken variable entry is only
// reported, and the variable starts from its type's zero value.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Json.h"
#include "packages/behaviourtree/Node.h"
#include "packages/behaviourtree/SharedVariables.h"
#include "packages/behaviourtree/TaskFactory.h"

namespace behaviourtree {

// Defines the document's variables in `variables`, then builds the root. nullptr when the root
// could not be built; `errors` gets every problem found.
std::unique_ptr<Node> BuildTree(const engine::JsonValue& doc, const std::string& file, SharedVariables& variables,
                                std::vector<std::string>& errors, const TaskFactory& factory = TaskFactory::Get());

// Binds every node below root (pre-order) to `variables`. False, with the first problem in
// `errors`, when a node cannot be bound.
bool BindTree(Node& root, SharedVariables& variables, const std::string& file, std::vector<std::string>& errors);

}  // namespace behaviourtree
