#pragma once
// The input-mapping package in the scene: one manager object per run that loads the maps and
// updates the players every frame, before any behaviour's frame hook reads them.
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "packages/inputmap/InputMapManager.h"
#include "packages/inputmap/UiInputFeed.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace inputmap {

class InputMappingManager : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<InputMappingManager>& t);

    static constexpr const char* DEFAULT_MAP_FILE = "input.json";

    // Content path of the maps.
    std::string mapFile = DEFAULT_MAP_FILE;
    // Keep the manager across scene loads (it is made once per run).
    bool keepAcrossLoads = true;

    // The live manager component, if any.
    static InputMappingManager* Instance();
    // The maps and players. Exists even before any manager object, so readers never fail.
    static InputMapManager& Map();
    static Player& PlayerById(int id);
    // Where menu navigation goes (the UI, by default); set by whoever owns the UI.
    static void SetUiSink(UiNavigationSink* sink);
    static UiInputFeed& UiFeed();

protected:
    void OnWake() override;
    void OnDestroyed() override;
};

void RegisterInputMapTypes();

}  // namespace inputmap
