/*
 * Registers behaviours with the type registry by name, then hands over to the widget registration.
 */
#include "game/settings/SettingsTypes.h"

#include "engine/content/Reflection.h"
#include "game/settings/CameraQualitySetter.h"
#include "game/settings/GraphicsManager.h"
#include "game/settings/OptionsMenuPanel.h"
#include "game/settings/ToggleFpsButton.h"
#include "game/ui/widgets/WidgetTypes.h"

namespace game {

void RegisterSettingsTypes() {
    auto& r = engine::TypeRegistry::Get();
    // The registry is given this string, not the C++ class name, so content that names the type
    // depends on its spelling.
    r.Register<OptionsMenuPanel>("OptionsMenuPanel");
    r.Register<CameraQualitySetter>("CameraQualitySetter");
    r.Register<GraphicsManager>("GraphicsManager");
    r.Register<ToggleFpsButton>("ToggleFpsButton");
    RegisterWidgetTypes();
}

}  // namespace game
