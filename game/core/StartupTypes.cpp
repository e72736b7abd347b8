/*
 * Pairs each component class with the name the content loader knows it by; the string is separate
 * from the class name, so renaming a class leaves its registered name unchanged.
 */
#include "game/core/StartupTypes.h"

#include "engine/content/Reflection.h"
#include "game/core/IntroVideo.h"
#include "game/core/SplashScreen.h"
#include "game/core/TitleScreen.h"
#include "game/localization/LanguageHandler.h"
#include "game/localization/LanguageSwitchButton.h"

namespace game {

void RegisterStartupTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<SplashScreen>("SplashScreen");
    registry.Register<IntroVideo>("IntroVideo");
    registry.Register<TitleScreen>("TitleScreen");
    registry.Register<LanguageHandler>("LanguageHandler");
    registry.Register<LanguageSwitchButton>("LanguageSwitchButton");
}

}  // namespace game
