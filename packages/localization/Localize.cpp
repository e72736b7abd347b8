#include "packages/localization/Localize.h"

#include <algorithm>
#include <charconv>

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/richtext/RichText.h"
#include "packages/richtext/RichTextParser.h"
#include "packages/richtext/Utf8.h"

namespace localization {

namespace {

std::string Mirrored(std::string_view text) {
    std::u32string codepoints;
    richtext::DecodeUtf8(text, codepoints);
    std::reverse(codepoints.begin(), codepoints.end());
    return richtext::EncodeUtf8(codepoints);
}

void AppendNumber(std::string& out, float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// A right-to-left rich text mirrors what it is given, so a text already in display order is
// handed over mirrored and the two mirrors cancel out. The tags must come through whole: a plain
// mirror would turn "<b>" into ">b<". A text with tags is taken apart into its styled runs and
// written back last run first, each run's characters reversed inside tags of its own style
// (a relative size is written as the size it gives at the text's current base size).
std::string MirroredForRightToLeft(const std::string& text, float baseSize) {
    if (text.find('<') == std::string::npos) return Mirrored(text);
    const richtext::ParsedText parsed = richtext::Parse(text, richtext::RunColor{}, baseSize);
    std::string out;
    out.reserve(text.size() + 16);
    for (auto run = parsed.runs.rbegin(); run != parsed.runs.rend(); ++run) {
        if (run->hasColor) out += "<color=#" + engine::ToHtmlRGBA(engine::Color(run->color.r, run->color.g, run->color.b, run->color.a)) + ">";
        if (run->hasSize) {
            out += "<size=";
            AppendNumber(out, run->size);
            out += ">";
        }
        if (run->bold) out += "<b>";
        if (run->italic) out += "<i>";
        out += Mirrored(run->text);
        if (run->italic) out += "</i>";
        if (run->bold) out += "</b>";
        if (run->hasSize) out += "</size>";
        if (run->hasColor) out += "</color>";
    }
    return out;
}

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

    // With the fix on, this component decides the rich text's direction together with its text,
    // from the language alone: a fixed translation is in display order, handed over mirrored with
    // the flag on; any other is handed over as it is with the flag off. The font switcher sets the
    // same flag from the same language, so whichever of the two runs first, the text is mirrored
    // exactly once in a right-to-left language and never in the others. With the fix off the
    // flag is the designer's.
    const bool fixed = fixForRTL && LocalizationManager::IsRight2Left();
    if (richText && fixForRTL) {
        if (fixed) *translation = MirroredForRightToLeft(*translation, richText->EffectiveFontSize());
        richText->isRightToLeftText = fixed;
    }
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
