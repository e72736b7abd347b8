#pragma once
// One piece of a composed localized text: a translated word, a literal character or a number,
// with its own colour, optional size tag, trailing blank and line break. The custom localizer
// joins pieces into one text; designers list them in content:
//
//   "inputs": [{"type": "Word", "content": "RobotsCured", "color": "#FFD060"},
//              {"type": "Number", "content": "3", "size": 40}]
//
// A piece renders in one of two forms (ToString):
//  - left to right: opening tags, content, closing tags, then the blank and line break; with the
//    language's right-to-left flag on (for a plain text in Arabic) the blank and line break move
//    in front of the content, inside the tags, since the pieces are then joined in reverse order;
//  - mirrored, for a rich text in a right-to-left language: every tag written backwards around the
//    unchanged content and the blank last. The localizer reverses the joined text of all pieces
//    and turns the rich text's right-to-left flag on, which mirrors it back for display: the tags
//    come out in their ordinary order around the content in display order.
//
// `translatedContent` is fetched again only when the content changes (SetContent) or the owner
// asks (UpdateInput, on every change of language), never while rendering. Rendering reuses the
// piece's own buffers, so a piece that is drawn every frame allocates nothing once warmed up.
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {
template <class R>
class RecordBuilder;
}

namespace game {

enum class LocalizedInputType {
    Word = 0,       // `content` is a term key, shown as its translation
    Character = 1,  // `content` is shown as it is (Character and Number are treated alike)
    Number = 2,
};

class LocalizedInput {
public:
    static constexpr std::string_view ColorOpenStart = "<color=#";
    static constexpr std::string_view BraketEnd = ">";
    static constexpr std::string_view ColorClose = "</color>";
    static constexpr std::string_view SizeOpenStart = "<size=";
    static constexpr std::string_view SizeClose = "</size>";
    static constexpr std::string_view SpaceString = " ";
    static constexpr std::string_view NewLineString = "\n";

    static void Reflect(engine::RecordBuilder<LocalizedInput>& r);

    LocalizedInput() = default;
    LocalizedInput(LocalizedInputType type, const engine::Color& color, const std::string& content, bool addSpace = true, int size = 0,
                   bool isFirstInput = false);
    LocalizedInput(LocalizedInputType type, const engine::Color& color, bool isTextPro, bool addNewLine, const std::string& content,
                   bool addSpace = true, int size = 0, bool isFirstInput = false);

    // Nothing happens for the content already held (no new lookup); otherwise it is stored and
    // translated anew.
    void SetContent(const std::string& lContent);
    void UpdateTranslatedContent();
    void SetColor(const engine::Color& lColor);
    void UpdateHexColor();
    // A fresh translation and hex colour, for a change of language or of the piece's fields.
    void UpdateInput();

    // The rendered piece, valid until the next call on this piece. `isTextPro` asks for the
    // mirrored form, which is used only while the language is right to left.
    const std::string& ToString(bool ignoreColor, bool isTextPro = false);

    // The characters of `input` in reverse order (whole characters, never split).
    static std::string Reverse(std::string_view input);
    // The same in place, without allocating.
    static void ReverseInPlace(std::string& text);

    // Fields in the order designers see them; public as the plain record they are.
    LocalizedInputType type = LocalizedInputType::Word;
    engine::Color color = engine::Color::Black();
    std::string hexColor = "000000";  // derived from `color`
    std::string content;
    std::string translatedContent;    // what is shown: the translation or the fixed literal
    int size = 0;                     // font size for a size tag; 0: no size tag
    bool addNewLine = false;
    bool addSpace = true;
    bool isFirstInput = false;        // kept for content that sets it; nothing reads it
    bool isTextPro = false;           // belongs to a rich text: a Word takes the package's own right-to-left fix

private:
    void Construct(const std::string& lContent);
    void AppendSpacing(std::string& out) const;

    // Reused for every rendering.
    std::string _colorTag;
    std::string _sizeTag;
    std::string _output;
};

}  // namespace game
