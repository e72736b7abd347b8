#include "packages/localization/Localize.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/richtext/MarkupStyles.h"
#include "packages/richtext/RichText.h"

namespace localization {

namespace {

std::string Mirrored(const std::string& text) { return richtext::MirrorMarkup(text); }

}  // namespace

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

bool Localize::OnLocalize() {
    if (term.empty()) return false;
    engine::Text* text = Object().GetComponent<engine::Text>();
    richtext::RichText* richText = text ? nullptr : Object().GetComponent<richtext::RichText>();
    if (!text && !richText) {
        if (!_warnedNoTarget) {
            engine::Log::Warning("no Text or RichText on the object to show \"" + term + "\" on", Object().Name());
            _warnedNoTarget = true;
        }
        return false;
    }
    std::optional<std::string> translation = LocalizationManager::GetTranslation(term, fixForRTL, maxCharactersInRTL, ignoreNumbersInRTL, applyParameters);
    if (!translation) return false;

    const bool fixed = fixForRTL && LocalizationManager::IsRight2Left();
    if (richText && richText->isRightToLeftText && fixed) *translation = Mirrored(*translation);
    _translation = std::move(*translation);
    if (text) {
        text->text = _translation;
    } else {
        richText->SetText(_translation);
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
