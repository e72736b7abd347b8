#pragma once
// The player's language: chosen once, stored under "Language" as the plain name ("English" or
// "Arabic"), and applied at every start. Switching the language is the localization package's
// current-language operation; every text, font and layout follows its notification at once.
//
// The handler lives in the scene that holds the language panel. Before its first frame it reads
// the stored name: exactly "English" or "Arabic" (letter case counts) is applied, and nothing is
// asked. Anything else, or no key at all, counts as no choice and the language panel is shown in
// place of whatever panel the scene shows; a stored value that is neither name is reported once.
// When the designer names a panel to wait for (the title screen), the language panel comes up in
// the frame that panel gives way, before anything else is drawn; if the player chose a language
// on that panel meanwhile, nothing is asked. A language given on the command line (--lang) is the
// run's language: the stored name does not replace it and no panel asks.
//
// Only the language panel's two buttons (and the title screen's language row) write the key, and
// they write the store to disk at once, so a choice survives a crash right after it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Panel;

class LanguageHandler : public engine::Behaviour {
public:
    static constexpr const char* LANGUAGE_SAVE_TAG = "Language";

    static void Reflect(engine::TypeBuilder<LanguageHandler>& t);

    void ShowLanguagePanel();
    void SetLanguageArabic();
    void SetEnglishLanguage();
    void SaveCurerentLanguage();

    // The stored choice when it is exactly one of the two names; none otherwise.
    static std::optional<std::string> StoredLanguage();
    // Stores "English" or "Arabic" and writes the store to disk; any other name (a language the
    // term table does not offer, or none while no table is loaded) is refused with a warning, so
    // the key never holds a value that would be asked about again.
    static bool StoreLanguage(std::string_view name);
    // The stored choice made current, for the start of a run; false when there is none.
    static bool ApplyStoredLanguage();

    const std::string& SelectedLanguage() const { return _selectedLanguage; }
    bool LanguagePanelPending() const { return _panelPending; }

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    void ChooseLanguage(const char* name);

    std::string _selectedLanguage;
    engine::Ref<Panel> _showAfterPanel;
    bool _panelPending = false;
};

}  // namespace game
