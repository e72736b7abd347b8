#include "game/localization/LocalizeHandler.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/richtext/FontAsset.h"

namespace game {

namespace {

using localization::LocalizationManager;

engine::Ref<LocalizeHandler> g_instance;

constexpr int ENGLISH_LANGUAGE_INDEX = 0;
constexpr int ARABIC_LANGUAGE_INDEX = 1;

}  // namespace

void LocalizeHandler::Reflect(engine::TypeBuilder<LocalizeHandler>& t) {
    t.Field("_arabicFont", &LocalizeHandler::_arabicFont).Field("_englishFont", &LocalizeHandler::_englishFont).Method("Initialize", &LocalizeHandler::Initialize);
}

LocalizeHandler* LocalizeHandler::Instance() {
    if (!g_instance) g_instance.Reset(engine::FindObjectOfType<LocalizeHandler>());
    return g_instance.Get();
}

void LocalizeHandler::OnWake() {
    engine::KeepAcrossLoads(&Object());
    Initialize();
}

GameLanguages LocalizeHandler::PackageLanguage() {
    return LocalizationManager::CurrentLanguage() == "English" ? GameLanguages::English : GameLanguages::Arabic;
}

GameLanguages LocalizeHandler::CurrentLanguage() {
    Initialize();
    return _currentLanguage;
}

void LocalizeHandler::Initialize() {
    _currentLanguage = PackageLanguage();
    _cachedTerms = {};
    CacheAllTerms();
}

void LocalizeHandler::CacheAllTerms() {
    _terms = LocalizationManager::GetTermsList();
    for (const std::string& term : _terms) {
        std::optional<localization::TermData> data = LocalizationManager::GetTermData(term);
        if (!data) continue;
        const std::string* english = data->Translation(ENGLISH_LANGUAGE_INDEX);
        const std::string* arabic = data->Translation(ARABIC_LANGUAGE_INDEX);
        _cachedTerms[term] = CachedTerm(term, english ? *english : std::string(), arabic ? LocalizationManager::ApplyRTLfix(*arabic, 0, true) : std::string());
    }
}

std::optional<std::string> LocalizeHandler::GetTermTranslation(std::string_view term, bool fixRtl) {
    // The language is read from the package here rather than taken as last refreshed: listeners
    // of the localization notification run in no set order, and one that translates before
    // anything has read CurrentLanguage() would otherwise fix (or not) for the old language.
    _currentLanguage = PackageLanguage();
    return LocalizationManager::GetTranslation(term, fixRtl && _currentLanguage == GameLanguages::Arabic, 0, true, false);
}

std::optional<std::string> LocalizeHandler::TermTranslation(std::string_view term, bool fixRtl) {
    if (LocalizeHandler* handler = Instance()) return handler->GetTermTranslation(term, fixRtl);
    return LocalizationManager::GetTranslation(term, fixRtl && PackageLanguage() == GameLanguages::Arabic, 0, true, false);
}

std::string LocalizeHandler::GetCachedTranslation(std::string_view termKey) {
    const std::string key(termKey);
    if (!_cachedTerms.contains(key)) return "";
    Initialize();
    // The rebuild replaced every entry: look the term up again (it may even be gone if the table
    // was reloaded in between).
    auto it = _cachedTerms.find(key);
    if (it == _cachedTerms.end()) return "";
    return _currentLanguage == GameLanguages::Arabic ? it->second.arabicTranslation : it->second.englishTranslation;
}

int LocalizeHandler::GetCurrentLanguageIndex() const {
    const std::vector<std::string> enabled = LocalizationManager::GetAllLanguages(true);
    const std::string& current = LocalizationManager::CurrentLanguage();
    for (size_t i = 0; i < enabled.size(); ++i)
        if (enabled[i] == current) return static_cast<int>(i);
    return 0;
}

}  // namespace game
