/*
 * Reads the level list from JSON, checking every entry before it is kept. One bad entry rejects
 * the whole asset, so a caller gets either a complete list in file order or null with a message in
 * error.
 */
#include "game/core/GameSetup.h"

#include "engine/content/Json.h"

namespace game {

std::shared_ptr<GameSetup> GameSetup::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    engine::JsonValue doc;
    if (!engine::ParseJsonFileFor(file, contentPath, doc, error)) return nullptr;
    // Puts the position of the offending value in front of the message and yields the null result
    // to return.
    auto fail = [&](const engine::JsonValue& at, const std::string& message) {
        error = engine::FormatPos(contentPath, at.Pos()) + ": " + message;
        return nullptr;
    };
    const engine::JsonValue& levels = doc.Get("_gameLevels");
    if (!doc.IsObject() || !levels.IsArray()) return fail(doc, "expected {\"_gameLevels\": [...]}");
    auto setup = std::make_shared<GameSetup>();
    for (const engine::JsonValue& level : levels.Items()) {
        const engine::JsonValue& name = level.Get("levelName");
        const engine::JsonValue& index = level.Get("levelBuildIndex");
        if (!name.IsString()) return fail(level, "a level needs a \"levelName\" text");
        // The type is tested before the value is read, and the upper bound keeps the cast to int
        // in range.
        if (!index.IsInteger() || index.AsInt() < 0 || index.AsInt() > 1000000) return fail(level, "a level needs a \"levelBuildIndex\" of 0 or more");
        setup->_gameLevels.push_back(LevelDefinition{name.AsString(), static_cast<int>(index.AsInt())});
    }
    return setup;
}

}  // namespace game
