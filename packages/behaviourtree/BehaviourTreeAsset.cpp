/*
 * Turns JSON text into shared tree assets. Loading from a file and from memory both parse first,
 * then hand the document to one factory that accepts only a JSON object at the top level. A
 * failure returns nullptr with a message in the caller's error string, and nothing here looks
 * inside the tree.
 */
#include "packages/behaviourtree/BehaviourTreeAsset.h"

#include <system_error>

namespace behaviourtree {

std::shared_ptr<BehaviourTreeAsset> BehaviourTreeAsset::Make(engine::JsonValue doc, const std::string& name, size_t bytes, std::string& error) {
    if (!doc.IsObject()) {
        error = engine::FormatPos(name, doc.Pos()) + ": expected a tree {\"root\": {...}}";
        return nullptr;
    }
    auto asset = std::make_shared<BehaviourTreeAsset>();
    asset->_doc = std::move(doc);
    asset->_file = name;
    asset->_bytes = bytes;
    return asset;
}

std::shared_ptr<BehaviourTreeAsset> BehaviourTreeAsset::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    engine::JsonValue doc;
    engine::JsonError jsonError;
    if (!engine::ParseJsonFile(file, doc, jsonError)) {
        jsonError.file = contentPath;
        error = jsonError.Describe();
        return nullptr;
    }
    // Given an error code, the size query does not throw. If it fails the asset still loads,
    // counted as 0 bytes; a 1,000-byte file counts as 4,000.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Parsed values with their positions take a few times the size of the text.
    return Make(std::move(doc), contentPath, ec ? 0 : static_cast<size_t>(size) * 4, error);
}

std::shared_ptr<BehaviourTreeAsset> BehaviourTreeAsset::FromText(std::string_view json, const std::string& name, std::string& error) {
    engine::JsonValue doc;
    engine::JsonError jsonError;
    if (!engine::ParseJson(json, doc, jsonError)) {
        jsonError.file = name;
        error = jsonError.Describe();
        return nullptr;
    }
    return Make(std::move(doc), name, json.size() * 4, error);
}

}  // namespace behaviourtree
