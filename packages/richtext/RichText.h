#pragma once
// A UI label with inline style tags (see RichTextParser.h): colour, size, bold and italic per
// run. It lives under a canvas like engine::Text and takes part in the UI's rules for colour,
// selection tint, canvas-group alpha and pointer hits; the glyphs themselves are drawn from
// RichTextDraw, which hands the renderer the parsed runs.
//
// With isRightToLeftText set, the component mirrors its text for display (for texts stored in
// reading order that were not laid out for display beforehand). It is a plain mirror: a text
// that mixes directions should be fixed for display first and the flag left off, or handed
// over mirrored (MirrorMarkup, as the localize component does), so the two mirrors cancel out.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "packages/richtext/FontAsset.h"
#include "packages/richtext/StyledTextCache.h"
#include "packages/richtext/TextAlignment.h"

namespace richtext {

class RichText : public engine::Graphic {
public:
    static void Reflect(engine::TypeBuilder<RichText>& t);

    RichText() { raycastTarget = false; }  // labels let the pointer through to what they label

    std::string text;
    std::shared_ptr<FontAsset> font;  // empty: the renderer's default font
    float fontSize = 36.0f;           // canvas units; size tags are relative to it
    TextAlignment alignment = TextAlignment::TopLeft;
    bool isRightToLeftText = false;
    bool enableWordWrapping = true;   // false: lines run past the rect's width

    void SetText(std::string_view value) { text.assign(value); }
    // Named call for designer bindings.
    void SetTextValue(const std::string& value) { SetText(value); }

    // The styled runs of the text in display order: mirrored when isRightToLeftText is set,
    // the base colour from `color` (without tint or fading), the base size from fontSize.
    // Parsed again only after text, colour, size or direction changed; the reference stays
    // valid until then.
    const ParsedText& Parsed() const;
    uint64_t ParseCount() const { return _cache.ParseCount(); }
    float EffectiveFontSize() const { return SaneTextSize(fontSize); }

    // In the UI's draw list a rich text is a text item without text: a placeholder that keeps
    // its place in the drawing order, for the renderer to fill from RichTextDraw.
    void Describe(engine::UiDrawItem& item, float canvasScale) const override;

private:
    StyledTextCache _cache;
};

// The nearest anchor of the UI's plain texts, for places that only know those.
engine::TextAnchor ToTextAnchor(TextAlignment alignment);

}  // namespace richtext
