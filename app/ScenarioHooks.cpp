#include "app/ScenarioHooks.h"

#include <memory>

#include "packages/inputmap/Actions.h"
#include "packages/inputmap/InputMapConfig.h"

namespace app {

engine::ScenarioRunner::ActionResolver InputMapActionResolver(const std::filesystem::path& contentDir) {
    struct Map {
        bool loaded = false;
        inputmap::InputMapConfig config;
    };
    auto map = std::make_shared<Map>();
    std::filesystem::path file = contentDir / "input.json";
    return [map, file](std::string_view action) -> std::optional<engine::Key> {
        if (!map->loaded) {
            map->loaded = true;
            inputmap::LoadInputMapConfigFile(file.string(), map->config);
        }
        std::optional<inputmap::ActionInfo> info = inputmap::FindAction(action);
        if (!info) return std::nullopt;
        for (const inputmap::ControllerMap& m : map->config.maps) {
            if (m.controller != inputmap::ControllerType::Keyboard) continue;
            for (const inputmap::Binding& b : m.bindings)
                if (b.action == info->id && b.source == inputmap::BindingSource::Key) return static_cast<engine::Key>(b.element);
        }
        return std::nullopt;
    };
}

}  // namespace app
