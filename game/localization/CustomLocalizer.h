#pragma once
// A text composed of several localized pieces (LocalizedInput): translated words, literal
// characters and numbers, each with its own colour, size, blank and line break. Other behaviours
// change single pieces at run time (the quest line's two counts) and the text is drawn again.
//
// Lifecycle, relied on by the quest line:
//  - Until its first frame the localizer draws only what it held before (nothing, for a new one):
//    pieces given at once to a localizer made at run time show from its first frame on. The
//    first-frame step takes over `inputs` as they are then, subscribes to the localization
//    notification and draws the real text.
//  - From then on every localization notification (a change of language among others)
//    re-translates every piece and draws again, until the object is destroyed; a change of a
//    piece's content re-translates only that piece.
//
// Direction: in a right-to-left language the pieces are shown last to first. A rich text gets
// every piece in its mirrored form, the joined text reversed and its right-to-left flag set to
// the language's, which mirrors it back with the tags in order; whichever order this and a font
// switcher on the same text run in, the flag and the text always agree. A plain text gets the
// pieces, last to first, each in its left-to-right form with the blank in front.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "game/localization/LocalizedInput.h"

namespace engine {
template <class T>
class TypeBuilder;
class Text;
}  // namespace engine
namespace richtext {
class RichText;
}

namespace game {

class CustomLocalizer : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CustomLocalizer>& t);

    // Piece indices are positions in `inputs` (the designer's order). An index outside them is a
    // caller's mistake: it is logged and nothing changes.
    void UpdateLocalizedInput(int index, const std::string& content);
    void UpdateLocalizedInput(int index, const std::string& content, const engine::Color& color);
    // The same without drawing, for several changes followed by one UpdateLocalizedText().
    void UpdateLocalizedInputMultiple(int index, const std::string& content);
    void UpdateLocalizedInputMultiple(int index, const std::string& content, const engine::Color& color);
    // Every piece's colour; drawn at the next redraw.
    void SetColor(const engine::Color& color);
    // Empties every piece's content, drawing after each.
    void ResetAllInputs();
    // New pieces (copied), then translated and drawn.
    void ResetInputs(const std::vector<LocalizedInput>& newInputs);
    void UpdateLocalizedText();
    // The localization notification's listener: re-translate every piece and draw.
    void OnLocalize();

    void Initalize();
    void ResetSortedInputs();
    void UpdateInputs();
    static std::string Reverse(std::string_view input) { return LocalizedInput::Reverse(input); }

    const std::vector<LocalizedInput>& Inputs() const { return inputs; }
    // Replaces the pieces without drawing; a localizer before its first frame takes them over then.
    void SetInputs(std::vector<LocalizedInput> newInputs);
    bool IgnoreColor() const { return ignoreColor; }
    void SetIgnoreColor(bool value) { ignoreColor = value; }
    bool IsTextPro() const { return isTextPro; }
    bool Initialized() const { return initialized; }
    // The text last handed to the component.
    const std::string& Output() const { return _output; }

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    LocalizedInput* Piece(int index, const char* operation);
    void Localized() { OnLocalize(); }

    engine::Ref<engine::Text> textField;
    engine::Ref<richtext::RichText> textPro;
    bool ignoreColor = false;
    bool isTextPro = false;
    bool initialized = false;
    std::vector<LocalizedInput> inputs;
    // Display order as positions in `inputs`: the pieces themselves live only there, so a piece
    // changed through its index is the one drawn.
    std::vector<size_t> _sortedInputs;
    std::string _output;
    bool _subscribed = false;
};

}  // namespace game
