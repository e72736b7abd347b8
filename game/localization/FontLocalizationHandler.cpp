/*
 * Remembers the font size each text had when it was recorded and writes it back at each
 * localization notification. OnWake collects the texts below the object and RegisterText adds
 * later ones; SwitchFonts leads through SetFontSize to RestoreSizes, which applies the sizes and
 * drops destroyed texts. Each list of texts runs parallel to a list of sizes, so an insertion or
 * removal must touch both at the same index.
 */
#include "game/localization/FontLocalizationHandler.h"

#include "engine/content/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizeHandler.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/richtext/RichText.h"

namespace game {

namespace {

// Walks parallel lists, dropping the entries whose text is gone and setting the others.
template <class T, class Size, class Apply>
void RestoreSizes(std::vector<engine::Ref<T>>& texts, std::vector<Size>& sizes, Apply apply) {
    size_t i = 0;
    // The index moves on only past a living text. With texts A, destroyed, C and sizes 10, 12, 14,
    // the second entry is erased from both lists, C and 14 move to index 1, and C gets 14.
    while (i < texts.size()) {
        T* text = texts[i].Get();
        if (!text) {
            // The entry that moves into this place is looked at next.
            texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < sizes.size()) sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (i < sizes.size()) apply(*text, sizes[i]);
        ++i;
    }
}

template <class T>
size_t IndexOf(const std::vector<engine::Ref<T>>& texts, const T* text) {
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].Get() == text) return i;
    // The list's size stands for "not found", so callers compare the result with size() before
    // using it.
    return texts.size();
}

}  // namespace

void FontLocalizationHandler::Reflect(engine::TypeBuilder<FontLocalizationHandler>& t) { t.Method("SwitchFonts", &FontLocalizationHandler::SwitchFonts); }

void FontLocalizationHandler::OnWake() {
    for (engine::Text* text : Object().GetComponentsInChildren<engine::Text>(true)) {
        UItexts.emplace_back(text);
        textSizes.push_back(text->fontSize);
    }
    for (richtext::RichText* text : Object().GetComponentsInChildren<richtext::RichText>(true)) {
        UiProTexts.emplace_back(text);
        textProSizes.push_back(text->fontSize);
    }
    // Runs after the recording, since it writes back what the lists hold; the sizes were read just
    // above, so they do not change here.
    SwitchFonts();
    localization::LocalizationManager::OnLocalizeEvent().AddListener(this, &FontLocalizationHandler::SwitchFonts);
    _subscribed = true;
}

void FontLocalizationHandler::OnDestroyed() {
    if (_subscribed) localization::LocalizationManager::OnLocalizeEvent().RemoveListener(this, &FontLocalizationHandler::SwitchFonts);
    _subscribed = false;
}

void FontLocalizationHandler::SwitchFonts() {
    LocalizeHandler* handler = LocalizeHandler::Instance();
    // Without a LocalizeHandler instance the language comes from its static PackageLanguage
    // instead.
    const GameLanguages language = handler ? handler->CurrentLanguage() : LocalizeHandler::PackageLanguage();
    SetFontSize(language == GameLanguages::Arabic);
}

void FontLocalizationHandler::SetFontSize(bool /*isArabic*/) {
    RestoreSizes(UItexts, textSizes, [](engine::Text& text, int size) { text.fontSize = size; });
    RestoreSizes(UiProTexts, textProSizes, [](richtext::RichText& text, float size) { text.fontSize = size; });
}

void FontLocalizationHandler::RegisterText(engine::Text* text) {
    // A second entry for the same text would record its present size, possibly changed at run
    // time, and being later in the list it would override the first.
    if (!text || IndexOf(UItexts, text) < UItexts.size()) return;
    UItexts.emplace_back(text);
    textSizes.push_back(text->fontSize);
}

void FontLocalizationHandler::RegisterText(richtext::RichText* text) {
    if (!text || IndexOf(UiProTexts, text) < UiProTexts.size()) return;
    UiProTexts.emplace_back(text);
    textProSizes.push_back(text->fontSize);
}

void FontLocalizationHandler::UnRegisterText(engine::Text* text) {
    const size_t i = IndexOf(UItexts, text);
    // The null test matters even after the search: a destroyed text also reads as null, so
    // searching for null could find its entry.
    if (!text || i >= UItexts.size()) return;
    if (i < textSizes.size()) textSizes.erase(textSizes.begin() + static_cast<std::ptrdiff_t>(i));
    UItexts.erase(UItexts.begin() + static_cast<std::ptrdiff_t>(i));
}

void FontLocalizationHandler::UnRegisterText(richtext::RichText* text) {
    const size_t i = IndexOf(UiProTexts, text);
    if (!text || i >= UiProTexts.size()) return;
    if (i < textProSizes.size()) textProSizes.erase(textProSizes.begin() + static_cast<std::ptrdiff_t>(i));
    UiProTexts.erase(UiProTexts.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace game
