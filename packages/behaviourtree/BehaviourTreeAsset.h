#pragma once
// A behaviour tree file from content (e.g. "ai/Robot.json"):
//
//   {"variables": {
//        "waypoints": {"type": "objectList"},
//        "player": {"type": "object", "tag": "Player"},
//        "alertDistance": {"type": "float", "value": 12}},
//    "root": {"type": "Sequence", "children": [...]}}
//
// Loading only reads the JSON; node types and parameters are checked when a BehaviourTree
// component builds its own copy of the tree, and reported there.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Asset.h"
#include "engine/content/Json.h"

namespace behaviourtree {

class BehaviourTreeAsset : public engine::Asset {
public:
    static std::shared_ptr<BehaviourTreeAsset> LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error);
    // nullptr with "name:line:column: message" for text that is not a JSON object.
    static std::shared_ptr<BehaviourTreeAsset> FromText(std::string_view json, const std::string& name, std::string& error);

    const engine::JsonValue& Document() const { return _doc; }
    // The name messages use: the content path, or the name given to FromText.
    const std::string& File() const { return _file; }
    size_t MemoryBytes() const override { return _bytes; }

private:
    static std::shared_ptr<BehaviourTreeAsset> Make(engine::JsonValue doc, const std::string& name, size_t bytes, std::string& error);

    engine::JsonValue _doc;
    std::string _file;
    size_t _bytes = 0;
};

}  // namespace behaviourtree
