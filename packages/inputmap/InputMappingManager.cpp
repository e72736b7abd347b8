#include "packages/inputmap/InputMappingManager.h"

#include "engine/content/Asset.h"
#include "engine/content/ContentChecks.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "packages/inputmap/Actions.h"

namespace inputmap {
namespace {

InputMappingManager* g_instance = nullptr;


// Updates the maps once per frame, after the devices were polled and before behaviours run.
struct InputMapSystem : engine::WorldSystem {
    InputMapManager map;
    // Menu navigation from the mapped actions goes to the engine's UI.
    UiInputFeed feed{*map.GetPlayer(Players::Player0), &engine::UiSystem::Get()};
    void OnFrame() override {
        map.Update();
        feed.Update();
    }
};

InputMapSystem& System() {
    static InputMapSystem* system = [] {
        auto* s = new InputMapSystem();
        engine::World::Get().AddSystem(s);
        return s;
    }();
    return *system;
}

}  // namespace

void InputMappingManager::Reflect(engine::TypeBuilder<InputMappingManager>& t) {
    t.Field("mapFile", &InputMappingManager::mapFile).Field("keepAcrossLoads", &InputMappingManager::keepAcrossLoads);
}

InputMappingManager* InputMappingManager::Instance() { return g_instance; }

InputMapManager& InputMappingManager::Map() { return System().map; }

Player& InputMappingManager::PlayerById(int id) {
    Player* p = Map().GetPlayer(id);
    return p ? *p : *Map().GetPlayer(Players::Player0);
}

void InputMappingManager::SetUiSink(UiNavigationSink* sink) { System().feed.SetSink(sink); }

UiInputFeed& InputMappingManager::UiFeed() { return System().feed; }

void InputMappingManager::OnWake() {
    if (g_instance && g_instance != this) {
        engine::Log::Warning("a second input mapping manager was made; it is removed", Object().Name());
        engine::Destroy(&Object());
        return;
    }
    g_instance = this;
    if (keepAcrossLoads) engine::KeepAcrossLoads(&Object());
    std::filesystem::path file;
    std::string error;
    if (!engine::Assets::Resolve(mapFile, file, error)) {
        engine::Log::Error("input maps: " + error, Object().Name());
        return;
    }
    Map().LoadFile(file.string(), mapFile);  // problems are logged by the loader
}

void InputMappingManager::OnDestroyed() {
    if (g_instance == this) g_instance = nullptr;
}

void RegisterInputMapTypes() {
    engine::TypeRegistry::Get().Register<InputMappingManager>("InputMappingManager");
    // The manager reads its map when it wakes, long after start-up: check the map the shipped
    // managers name at start-up, so a broken one stops the start instead of leaving no controls.
    engine::ContentChecks::Add(InputMappingManager::DEFAULT_MAP_FILE, &CheckInputMapFile);
}

}  // namespace inputmap
