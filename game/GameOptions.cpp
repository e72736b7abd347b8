/*
 * Keeps one program-wide copy of the options. SetGameOptions must come before BeforeFirstScene,
 * which reads the language and touch choices when called; changing the options later does not
 * apply them again.
 */
#include "game/GameOptions.h"

#include "engine/input/Platform.h"
#include "game/localization/LanguageHandler.h"
#include "packages/character/TouchPointers.h"
#include "packages/localization/LocalizationManager.h"

namespace game {
namespace {
GameOptions g_options;
}

void SetGameOptions(const GameOptions& options) { g_options = options; }
const GameOptions& Options() { return g_options; }

void BeforeFirstScene() {
    localization::LocalizationManager::Initialize();
    if (!g_options.language.empty()) localization::LocalizationManager::SetCurrentLanguage(g_options.language);
    else LanguageHandler::ApplyStoredLanguage();  // the player's saved choice, in whichever scene the run starts
    // Either source is enough to turn emulation on.
    character::TouchPointers::SetMouseEmulation(g_options.touch || engine::Platform::TouchEmulation());
}

}  // namespace game
