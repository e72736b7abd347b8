/*
 * Makes the localization behaviours and their enums known to the engine's reflection by name. The
 * enums are registered first, then each behaviour class under a string equal to its class name.
 */
#include "game/localization/LocalizationTypes.h"

#include "engine/content/Reflection.h"
#include "game/localization/CustomLocalizer.h"
#include "game/localization/FontLocalizationHandler.h"
#include "game/localization/LocalizeFontSwitcher.h"
#include "game/localization/LocalizeHandler.h"

namespace game {

void RegisterLocalizationTypes() {
    engine::RegisterEnum<LocalizedInputType>(
        {{"Word", LocalizedInputType::Word}, {"Character", LocalizedInputType::Character}, {"Number", LocalizedInputType::Number}});
    // These spellings match the language names the localization code compares against, so
    // "English" reads the same in both places.
    engine::RegisterEnum<GameLanguages>({{"English", GameLanguages::English}, {"Arabic", GameLanguages::Arabic}});

    auto& registry = engine::TypeRegistry::Get();
    registry.Register<LocalizeHandler>("LocalizeHandler");
    registry.Register<CustomLocalizer>("CustomLocalizer");
    registry.Register<LocalizeFontSwitcher>("LocalizeFontSwitcher");
    registry.Register<LocalizeFontSwitcherDynamic>("LocalizeFontSwitcherDynamic");
    registry.Register<FontLocalizationHandler>("FontLocalizationHandler");
}

}  // namespace game
