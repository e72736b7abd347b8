#include "packages/localization/Localize.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/richtext/MarkupStyles.h"
#include "packages/richtext/RichText.h"
#include "packages/richtext/TextMesh3D.h"

namespace localization {

void Localize::Reflect(engine::TypeBuilder<Localize>& t) {
    t.Field("term", &Localize::term)
        .Field("fixForRTL", &Localize::fixForRTL)
        .Field("ignoreNumbersInRTL", &Localize::ignoreNumbersInRTL)
        .Field("maxCharactersInRTL", &Localize::maxCharactersInRTL)
        .Field("applyParameters", &Localize::applyParameters)
        .Field("onLocalize", &Localize::onLocalize)
        .Method("SetTerm", &Localize::SetTerm)
        .Method("OnLocalize", &Localize::Localized);
}

void Localize::SetTerm(const std::string& newTerm) {
    term = newTerm;
    if (IsActiveAndEnabled()) OnLocalize();
}

namespace {

// With the fix on, the component decides a styled text's direction together with its text, from
// the language alone: a fixed translation is in display order, handed over mirrored with the flag
// on; any other is handed over as it is with the flag off. The font switcher sets the same flag
// from the same language, so whichever of the two runs first, the text is mirrored exactly once
// in a right-to-left language and never in the others. With the fix off the flag is the
// designer's.
template <class Styled>
std::string ShowStyled(Styled& target, std::string translation, bool fixForRTL) {
    if (fixForRTL) {
        const bool fixed = LocalizationManager::IsRight2Left();
        if (fixed) translation = richtext::MirrorMarkup(translation);
        target.isRightToLeftText = fixed;
    }
    target.SetText(translation);
    return translation;
}

}  // namespace

bool Localize::OnLocalize() {
    if (term.empty()) return false;
    engine::Text* text = Object().GetComponent<engine::Text>();
    richtext::RichText* richText = text ? nullptr : Object().GetComponent<richtext::RichText>();
    richtext::TextMesh3D* worldText = text || richText ? nullptr : Object().GetComponent<richtext::TextMesh3D>();
    if (!text && !richText && !worldText) {
        if (!_warnedNoTarget) {
            engine::Log::Warning("no Text, RichText or TextMesh3D on the object to show \"" + term + "\" on", Object().Name());
            _warnedNoTarget = true;
        }
        return false;
    }
    std::optional<std::string> translation = LocalizationManager::GetTranslation(term, fixForRTL, maxCharactersInRTL, ignoreNumbersInRTL, applyParameters);
    if (!translation) return false;

    if (text) {
        _translation = std::move(*translation);
        text->text = _translation;
    } else if (richText) {
        _translation = ShowStyled(*richText, std::move(*translation), fixForRTL);
    } else {
        _translation = ShowStyled(*worldText, std::move(*translation), fixForRTL);
    }
    onLocalize.Raise();
    return true;
}

void Localize::OnEnabled() {
    LocalizationManager::OnLocalizeEvent().AddListener(this, &Localize::Localized);
    OnLocalize();
}

void Localize::OnDisabled() { LocalizationManager::OnLocalizeEvent().RemoveListener(this, &Localize::Localized); }

}  // namespace localization
