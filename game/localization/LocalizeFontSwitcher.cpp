/*
 * Keeps a rich text's font, direction and alignment in step with the package's language.
 * OnFirstFrame finds the text components, subscribes ApplyLayout to the localization event and
 * runs it once; after that the event drives it. The dynamic variant does the same, then hands its
 * text to the FontLocalizationHandler on the root object.
 */
#include "game/localization/LocalizeFontSwitcher.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/localization/FontLocalizationHandler.h"
#include "game/localization/LocalizeHandler.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/richtext/RichText.h"
#include "packages/richtext/TextAlignmentField.h"

namespace game {

namespace {
using localization::LocalizationManager;
}

void LocalizeFontSwitcher::Reflect(engine::TypeBuilder<LocalizeFontSwitcher>& t) {
    t.Field("_applyTmpRtl", &LocalizeFontSwitcher::_applyTmpRtl)
        .Field("_rtlAlignment", &LocalizeFontSwitcher::_rtlAlignment)
        .Field("_ltrAlignment", &LocalizeFontSwitcher::_ltrAlignment)
        .Field("_ltrFont", &LocalizeFontSwitcher::_ltrFont)
        .Field("_rtlFont", &LocalizeFontSwitcher::_rtlFont)
        .Method("ApplyLayout", &LocalizeFontSwitcher::ApplyLayout);
}

void LocalizeFontSwitcher::OnFirstFrame() {
    text.Reset(Object().GetComponent<engine::Text>());
    textPro.Reset(Object().GetComponent<richtext::RichText>());
    // Guards against a second subscription and tells OnDestroyed whether there is one to remove:
    // an object destroyed before its first frame never subscribed.
    if (!_subscribed) {
        LocalizationManager::OnLocalizeEvent().AddListener(this, &LocalizeFontSwitcher::ApplyLayout);
        _subscribed = true;
    }
    isTextProField = static_cast<bool>(textPro);
    // The event reports only later changes, so the language already current has to be applied
    // here.
    ApplyLayout();
}

void LocalizeFontSwitcher::OnDestroyed() {
    if (_subscribed) LocalizationManager::OnLocalizeEvent().RemoveListener(this, &LocalizeFontSwitcher::ApplyLayout);
    _subscribed = false;
}

void LocalizeFontSwitcher::ApplyLayout() {
    richtext::RichText* rich = textPro.Get();
    // Null for an object that carries only a plain text, or no text at all.
    if (!rich) return;
    const std::string& language = LocalizationManager::CurrentLanguage();
    const LocalizeHandler* handler = LocalizeHandler::Instance();
    if (language == "Arabic") {
        // Without a handler (a scene tried on its own) the font stays as the scene has it.
        if (_rtlFont) {
            rich->font = _rtlFont;
        } else if (handler) {
            rich->font = handler->ArabicFont();
        }
        // With `_applyTmpRtl` off, the flag stays as other components set it; font and alignment
        // still change.
        if (_applyTmpRtl) rich->isRightToLeftText = true;
        rich->alignment = _rtlAlignment;
    } else if (language == "English") {
        if (_ltrFont) {
            rich->font = _ltrFont;
        } else if (handler) {
            rich->font = handler->EnglishFont();
        }
        // Cleared explicitly, because the same text may have been mirrored while Arabic was
        // current.
        if (_applyTmpRtl) rich->isRightToLeftText = false;
        rich->alignment = _ltrAlignment;
    }
}

// Adds no fields of its own; content sets the inherited ones.
void LocalizeFontSwitcherDynamic::Reflect(engine::TypeBuilder<LocalizeFontSwitcherDynamic>& t) { t.Inherit<LocalizeFontSwitcher>(); }

void LocalizeFontSwitcherDynamic::OnFirstFrame() {
    // Runs first because it fills `text` and `textPro`, which the registration below reads, and
    // applies the font before the handler receives the text.
    LocalizeFontSwitcher::OnFirstFrame();
    FontLocalizationHandler* keeper = Object().Root().GetComponent<FontLocalizationHandler>();
    if (!keeper) {
        engine::Log::Warning("no FontLocalizationHandler on the root \"" + Object().Root().Name() + "\": this text's size is not kept",
                             "LocalizeFontSwitcherDynamic " + Object().Path());
        return;
    }
    // The plain text wins: an object with both kinds registers only that one.
    if (engine::Text* legacy = text.Get()) {
        keeper->RegisterText(legacy);
    } else if (richtext::RichText* rich = textPro.Get()) {
        keeper->RegisterText(rich);
    }
}

}  // namespace game
