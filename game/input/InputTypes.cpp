/*
 * Makes the input behaviours known to content by registering the shared enum names and then the
 * behaviour classes, each under a string name. InputManager's own enums are registered in its
 * Reflect instead.
 */
#include "game/input/InputTypes.h"

#include <string>

#include "engine/content/Reflection.h"
#include "engine/input/Platform.h"
#include "game/input/ControllerDependantText.h"
#include "game/input/ControllerIconSwitcher.h"
#include "game/input/ControllerLayoutDisplaySwitcher.h"
#include "game/input/InputManager.h"
#include "game/input/PlatformDependentActivation.h"
#include "game/input/TouchControlVisual.h"
#include "game/input/TouchControlsEnabler.h"
#include "game/input/UIInputListener.h"

namespace game {

void RegisterInputTypes() {
    using P = engine::RuntimePlatform;
    std::vector<std::pair<std::string, P>> platforms;
    // The names come from the engine's PlatformName, so content spells a platform as the engine
    // does. A platform left out of this list gets no name from here, and a
    // PlatformDependentActivation could not list it by one.
    for (P p : {P::LinuxPlayer, P::WindowsPlayer, P::OSXPlayer, P::Android, P::IPhonePlayer, P::WebGL, P::LinuxEditor, P::WindowsEditor,
                P::OSXEditor})
        platforms.emplace_back(std::string(engine::PlatformName(p)), p);
    engine::RegisterEnum<P>(std::move(platforms));
    using Op = PlatformDependentActivation::Operation;
    engine::RegisterEnum<Op>({{"Include", Op::Include}, {"Exclude", Op::Exclude}});

    auto& r = engine::TypeRegistry::Get();
    // The string is the type's registered name, separate from the C++ identifier: renaming a class
    // does not require changing it.
    r.Register<InputManager>("InputManager");
    r.Register<TouchControlsEnabler>("TouchControlsEnabler");
    r.Register<TouchControlVisual>("TouchControlVisual");
    r.Register<ControllerLayoutDisplaySwitcher>("ControllerLayoutDisplaySwitcher");
    r.Register<ControllerIconSwitcher>("ControllerIconSwitcher");
    r.Register<ControllerDependantText>("ControllerDependantText");
    r.Register<UIInputListener>("UIInputListener");
    r.Register<PlatformDependentActivation>("PlatformDependentActivation");
}

}  // namespace game
