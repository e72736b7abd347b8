/*
 * Joins a list of localized pieces into one string and writes it to a rich or plain text
 * component. The first frame and each later notification go through OnLocalize: UpdateInputs
 * refreshes the pieces and their display order, then UpdateLocalizedText builds _output and hands
 * it over. A change to a single piece skips UpdateInputs and redraws in the order already held.
 * That order is a list of positions in `inputs`, so it has to be rebuilt when the number of pieces
 * changes.
 */
#include "game/localization/CustomLocalizer.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/richtext/RichText.h"

namespace game {

namespace {

using localization::LocalizationManager;

constexpr std::string_view LOG_CONTEXT = "CustomLocalizer";

}  // namespace

void CustomLocalizer::Reflect(engine::TypeBuilder<CustomLocalizer>& t) {
    t.Field("textField", &CustomLocalizer::textField)
        .Field("textPro", &CustomLocalizer::textPro)
        .Field("ignoreColor", &CustomLocalizer::ignoreColor)
        .Field("inputs", &CustomLocalizer::inputs)
        .Method("UpdateLocalizedText", &CustomLocalizer::UpdateLocalizedText)
        .Method("ResetAllInputs", &CustomLocalizer::ResetAllInputs)
        .Method("OnLocalize", &CustomLocalizer::Localized);
}

void CustomLocalizer::OnFirstFrame() {
    if (!_subscribed) {
        LocalizationManager::OnLocalizeEvent().AddListener(this, &CustomLocalizer::Localized);
        _subscribed = true;
    }
    Initalize();
    ResetSortedInputs();
    OnLocalize();
}

void CustomLocalizer::OnDestroyed() {
    // Undoes the AddListener of the first frame; the flag skips this for an object destroyed
    // before that frame came.
    if (_subscribed) LocalizationManager::OnLocalizeEvent().RemoveListener(this, &CustomLocalizer::Localized);
    _subscribed = false;
}

void CustomLocalizer::Initalize() {
    if (initialized) return;
    // A reference that is already set wins; the lookup on this object only fills an empty one. If
    // both kinds of text are found, the rich one gets the output. The choice is made once, as
    // `initialized` stops later calls.
    if (!textField) textField.Reset(Object().GetComponent<engine::Text>());
    if (!textPro) textPro.Reset(Object().GetComponent<richtext::RichText>());
    isTextPro = static_cast<bool>(textPro);
    initialized = true;
}

void CustomLocalizer::ResetSortedInputs() {
    _sortedInputs.resize(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) _sortedInputs[i] = i;
}

void CustomLocalizer::UpdateInputs() {
    // Pieces replaced behind the localizer's back (SetInputs after the first frame) would leave the
    // display order pointing past them; take them over instead.
    if (_sortedInputs.size() != inputs.size()) ResetSortedInputs();
    const bool rtl = LocalizationManager::IsRight2Left();
    const size_t n = inputs.size();
    for (size_t k = 0; k < n; ++k) {
        // With three pieces, k = 0, 1, 2 gives 2, 1, 0 in a right-to-left language and 0, 1, 2
        // otherwise. Every piece is refreshed either way; only the order differs.
        const size_t index = rtl ? n - 1 - k : k;
        inputs[index].UpdateInput();
        _sortedInputs[k] = index;
    }
}

void CustomLocalizer::OnLocalize() {
    Initalize();
    UpdateInputs();
    UpdateLocalizedText();
}

void CustomLocalizer::UpdateLocalizedText() {
    Initalize();
    _output.clear();
    // The order may be older than the pieces: after SetInputs with a shorter list, positions past
    // its end are skipped until UpdateInputs rebuilds the order.
    for (const size_t index : _sortedInputs)
        if (index < inputs.size()) _output += inputs[index].ToString(ignoreColor, isTextPro);

    if (isTextPro) {
        richtext::RichText* rich = textPro.Get();
        if (!rich) return;  // destroyed since: nothing to draw on
        const bool rtl = LocalizationManager::IsRight2Left();
        if (rtl) LocalizedInput::ReverseInPlace(_output);
        rich->SetText(_output);
        rich->isRightToLeftText = rtl;
        return;
    }
    if (engine::Text* text = textField.Get()) text->text = _output;
}

// The pointer leads into the `inputs` vector, so use it at once and do not keep it across a call
// that replaces the pieces.
LocalizedInput* CustomLocalizer::Piece(int index, const char* operation) {
    if (index < 0 || static_cast<size_t>(index) >= inputs.size()) {
        engine::Log::Warning(std::string(operation) + ": no piece " + std::to_string(index) + " (the text has " + std::to_string(inputs.size()) +
                                 "); nothing changed",
                             std::string(LOG_CONTEXT) + " " + Object().Path());
        return nullptr;
    }
    return &inputs[static_cast<size_t>(index)];
}

void CustomLocalizer::UpdateLocalizedInput(int index, const std::string& content) {
    UpdateLocalizedInputMultiple(index, content);
    UpdateLocalizedText();
}

void CustomLocalizer::UpdateLocalizedInput(int index, const std::string& content, const engine::Color& color) {
    UpdateLocalizedInputMultiple(index, content, color);
    UpdateLocalizedText();
}

void CustomLocalizer::UpdateLocalizedInputMultiple(int index, const std::string& content) {
    if (LocalizedInput* piece = Piece(index, "UpdateLocalizedInput")) piece->SetContent(content);
}

void CustomLocalizer::UpdateLocalizedInputMultiple(int index, const std::string& content, const engine::Color& color) {
    if (LocalizedInput* piece = Piece(index, "UpdateLocalizedInput")) {
        piece->SetColor(color);
        piece->SetContent(content);
    }
}

void CustomLocalizer::SetColor(const engine::Color& color) {
    for (LocalizedInput& piece : inputs) piece.SetColor(color);
}

void CustomLocalizer::ResetAllInputs() {
    for (size_t i = 0; i < inputs.size(); ++i) UpdateLocalizedInput(static_cast<int>(i), "");
}

void CustomLocalizer::ResetInputs(const std::vector<LocalizedInput>& newInputs) {
    inputs = newInputs;
    // The order must match the new pieces before anything is drawn. This also works before the
    // first frame, because OnLocalize runs Initalize itself.
    ResetSortedInputs();
    OnLocalize();
}

// Leaves the display order alone: UpdateInputs notices a different count, and with an equal count
// the old positions are still valid.
void CustomLocalizer::SetInputs(std::vector<LocalizedInput> newInputs) { inputs = std::move(newInputs); }

}  // namespace game
