/*
 * Builds two callbacks through which a scenario reaches the game: one finds the key for a named
 * action, the other checks the scenario's start block and puts its options in force. Each closure
 * holds its own copy of the path or defaults, so it can outlive the arguments it was made from.
 */
#include "app/ScenarioHooks.h"

#include <memory>

#include "app/CommandLine.h"
#include "packages/inputmap/Actions.h"
#include "packages/inputmap/InputMapConfig.h"
#include "packages/inputmap/InputMappingManager.h"

namespace app {

engine::ScenarioRunner::ActionResolver InputMapActionResolver(const std::filesystem::path& contentDir) {
    struct Map {
        bool loaded = false;
        inputmap::InputMapConfig config;
    };
    // Shared, so that copies of the returned callback use one map and the file is read once
    // between them.
    auto map = std::make_shared<Map>();
    std::filesystem::path file = contentDir / inputmap::InputMappingManager::DEFAULT_MAP_FILE;
    return [map, file](std::string_view action) -> std::optional<engine::Key> {
        if (!map->loaded) {
            // Set before loading, so a file that fails to load is not read again for each action.
            map->loaded = true;
            inputmap::LoadInputMapConfigFile(file.string(), map->config);
        }
        std::optional<inputmap::ActionInfo> info = inputmap::FindAction(action);
        if (!info) return std::nullopt;
        // The order of maps and bindings decides: the first key bound to the action in a keyboard
        // map wins, and bindings from other sources are passed over.
        for (const inputmap::ControllerMap& m : map->config.maps) {
            if (m.controller != inputmap::ControllerType::Keyboard) continue;
            for (const inputmap::Binding& b : m.bindings)
                if (b.action == info->id && b.source == inputmap::BindingSource::Key) return static_cast<engine::Key>(b.element);
        }
        return std::nullopt;
    };
}

engine::ScenarioRunner::StartHook GameStartHook(const game::GameOptions& defaults) {
    return [defaults](const engine::JsonValue& start, std::string& error) {
        // The changes go into a copy that is applied only after every check has passed, so a
        // refused start block leaves the game's options alone.
        game::GameOptions options = defaults;
        if (const engine::JsonValue* language = start.Find("language")) {
            if (!language->IsString() || !IsGameLanguage(language->AsString())) {
                error = "language must be \"English\" or \"Arabic\", not " + language->Dump();
                return false;
            }
            options.language = language->AsString();
        }
        // The pointers lead into that copy. A missing key keeps its default, while "touch": 1 is
        // refused because it is not a boolean.
        for (auto [key, flag] : {std::pair{"debug", &options.debug}, std::pair{"touch", &options.touch}}) {
            const engine::JsonValue* value = start.Find(key);
            if (!value) continue;
            if (!value->IsBool()) {
                error = std::string(key) + " must be true or false, not " + value->Dump();
                return false;
            }
            *flag = value->AsBool();
        }
        game::SetGameOptions(options);
        return true;
    };
}

}  // namespace app
