/*
 * Connects the label component to the parser's cache, to the UI's draw list and to the reflection
 * system. Parsed supplies the styled runs that RichTextDraw hands to the renderer, while Describe
 * only fills in a placeholder item. Both take the size from EffectiveFontSize, so the placeholder
 * and the runs start from the same base size.
 */
#include "packages/richtext/RichText.h"

#include "engine/ui/UiDrawItem.h"
#include "packages/richtext/TextAlignmentField.h"

namespace richtext {

void RichText::Reflect(engine::TypeBuilder<RichText>& t) {
    t.Inherit<engine::Graphic>()
        .Field("text", &RichText::text)
        .Field("font", &RichText::font)
        .Field("fontSize", &RichText::fontSize)
        .Field("alignment", &RichText::alignment)
        .Field("isRightToLeftText", &RichText::isRightToLeftText)
        .Field("enableWordWrapping", &RichText::enableWordWrapping)
        .Method("SetText", &RichText::SetTextValue);
}

const ParsedText& RichText::Parsed() const {
    // Each value that shapes the runs is passed on every call, so the fields can be written
    // directly and no setter has to mark the text as changed.
    return _cache.Get(text, RunColor{color.r, color.g, color.b, color.a}, EffectiveFontSize(), isRightToLeftText, Object().Name());
}

void RichText::Describe(engine::UiDrawItem& item, float canvasScale) const {
    item.kind = engine::UiDrawKind::Text;
    // Text and font stay empty: the renderer takes both from RichTextDraw, and copying the
    // family name here would cost an allocation per label per frame.
    item.text.clear();
    item.font.clear();
    item.fontSize = EffectiveFontSize() * canvasScale;
    item.alignment = ToTextAnchor(alignment);
    item.wrap = enableWordWrapping;
}

// Picks the row from the vertical part and the column from the horizontal one: Right with Middle
// gives column 2 of MIDDLE, MiddleRight. A horizontal value other than Right or Center counts as
// left, and Baseline, which has no anchor of its own here, shares the lower row with Bottom.
engine::TextAnchor ToTextAnchor(TextAlignment alignment) {
    using engine::TextAnchor;
    const int column = alignment.h == HorizontalAlignment::Right ? 2 : alignment.h == HorizontalAlignment::Center ? 1 : 0;
    static constexpr TextAnchor TOP[] = {TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight};
    static constexpr TextAnchor MIDDLE[] = {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight};
    static constexpr TextAnchor LOWER[] = {TextAnchor::LowerLeft, TextAnchor::LowerCenter, TextAnchor::LowerRight};
    switch (alignment.v) {
        case VerticalAlignment::Top: return TOP[column];
        case VerticalAlignment::Middle: return MIDDLE[column];
        case VerticalAlignment::Baseline:
        case VerticalAlignment::Bottom: return LOWER[column];
    }
    return TOP[column];
}

}  // namespace richtext
