#pragma once
// The game's layer over the localization package: which of the game's two languages is current,
// a cache of every term in both languages, single translations with the options the game's texts
// need, and the two fonts the font switchers hand out.
//
// One handler lives on the managers template for the whole run. The cache is rebuilt by every
// Initialize: when the handler wakes, at every read of CurrentLanguage() and at every successful
// GetCachedTranslation(). A rebuild walks the whole term table, so CurrentLanguage() is for
// changes of language and option steps, not for every frame. Arabic entries are cached already
// fixed for display, whatever the current language.
//
// Single translations (GetTermTranslation) always follow the package's current language as it is
// at the call, so a text re-translated by the localization notification is right whichever
// listener runs first.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/localization/LocalizedInput.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace richtext {
class FontAsset;
}

namespace game {

enum class GameLanguages {
    English = 0,
    Arabic = 1,  // also every package language other than "English"
};

class CachedTerm {
public:
    CachedTerm() = default;
    CachedTerm(std::string term_, std::string englishTranslation_, std::string arabicTranslation_)
        : term(std::move(term_)), englishTranslation(std::move(englishTranslation_)), arabicTranslation(std::move(arabicTranslation_)) {}

    std::string term;
    std::string englishTranslation;
    std::string arabicTranslation;  // fixed for right-to-left display
};

class LocalizeHandler : public engine::Behaviour {
public:
    using LocalizedInput = game::LocalizedInput;

    static void Reflect(engine::TypeBuilder<LocalizeHandler>& t);
    // The live handler, found on first use and again after the cached one was destroyed; null
    // when there is none (tests, tools).
    static LocalizeHandler* Instance();

    // Refreshes the language and rebuilds the cache (see above), then gives the language.
    GameLanguages CurrentLanguage();
    void Initialize();
    void CacheAllTerms();

    // The translation of `term` in the current language; fixed for right-to-left display only
    // when `fixRtl` is set and the language is Arabic (no wrapping, digits left alone, no
    // parameters). None when the package has no translation.
    std::optional<std::string> GetTermTranslation(std::string_view term, bool fixRtl = false);
    // The cached text of `termKey` in the current language (after a rebuild); "" for a term the
    // cache does not hold.
    std::string GetCachedTranslation(std::string_view termKey);
    // Position of the current language among the enabled ones; 0 when it is not among them.
    int GetCurrentLanguageIndex() const;

    const std::shared_ptr<richtext::FontAsset>& ArabicFont() const { return _arabicFont; }
    const std::shared_ptr<richtext::FontAsset>& EnglishFont() const { return _englishFont; }

    // GetTermTranslation through the live handler, or straight from the package when there is
    // none, so pieces of text work in any scene.
    static std::optional<std::string> TermTranslation(std::string_view term, bool fixRtl);
    // The language as the package has it now, without touching the cache.
    static GameLanguages PackageLanguage();

    // The cache, shared by the whole program; empty until a handler initialises.
    static const std::unordered_map<std::string, CachedTerm>& CachedTerms() { return _cachedTerms; }
    const std::vector<std::string>& Terms() const { return _terms; }

protected:
    void OnWake() override;

private:
    std::shared_ptr<richtext::FontAsset> _arabicFont;
    std::shared_ptr<richtext::FontAsset> _englishFont;
    GameLanguages _currentLanguage = GameLanguages::English;
    std::vector<std::string> _terms;
    static inline std::unordered_map<std::string, CachedTerm> _cachedTerms;
};

}  // namespace game
