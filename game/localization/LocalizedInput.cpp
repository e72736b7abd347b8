#include "game/localization/LocalizedInput.h"

#include <algorithm>
#include <charconv>

#include "engine/content/Reflection.h"
#include "game/localization/ConversionManager.h"
#include "game/localization/LocalizeHandler.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/localization/RtlFixer.h"

namespace game {

namespace {

// Literals and numbers are fixed on the main thread only; keeping one fixer keeps a quest line that
// counts up from allocating for each new number.
localization::RtlFixer& LiteralFixer() {
    static localization::RtlFixer fixer;
    return fixer;
}

bool RightToLeft() { return localization::LocalizationManager::IsRight2Left(); }

// Reverses a tag that is plain ASCII in place.
void ReverseBytes(std::string& text, size_t from) { std::reverse(text.begin() + static_cast<std::ptrdiff_t>(from), text.end()); }

void AppendInt(std::string& out, int value) {
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

void LocalizedInput::Reflect(engine::RecordBuilder<LocalizedInput>& r) {
    r.Name("LocalizedInput")
        .Field("type", &LocalizedInput::type)
        .Field("color", &LocalizedInput::color)
        .Field("hexColor", &LocalizedInput::hexColor)
        .Field("content", &LocalizedInput::content)
        .Field("translatedContent", &LocalizedInput::translatedContent)
        .Field("size", &LocalizedInput::size)
        .Field("addNewLine", &LocalizedInput::addNewLine)
        .Field("addSpace", &LocalizedInput::addSpace)
        .Field("isFirstInput", &LocalizedInput::isFirstInput)
        .Field("isTextPro", &LocalizedInput::isTextPro);
}

LocalizedInput::LocalizedInput(LocalizedInputType type_, const engine::Color& color_, const std::string& content_, bool addSpace_, int size_,
                               bool isFirstInput_)
    : type(type_), color(color_), size(size_), addSpace(addSpace_), isFirstInput(isFirstInput_) {
    Construct(content_);
}

LocalizedInput::LocalizedInput(LocalizedInputType type_, const engine::Color& color_, bool isTextPro_, bool addNewLine_,
                               const std::string& content_, bool addSpace_, int size_, bool isFirstInput_)
    : type(type_), color(color_), size(size_), addNewLine(addNewLine_), addSpace(addSpace_), isFirstInput(isFirstInput_), isTextPro(isTextPro_) {
    Construct(content_);
}

void LocalizedInput::Construct(const std::string& lContent) {
    UpdateHexColor();
    SetContent(lContent);
}

void LocalizedInput::SetContent(const std::string& lContent) {
    if (lContent == content) return;
    content = lContent;  // assign keeps the buffer: a counter that ticks up does not allocate
    UpdateTranslatedContent();
}

void LocalizedInput::UpdateTranslatedContent() {
    const bool rtl = RightToLeft();
    switch (type) {
        case LocalizedInputType::Character:
        case LocalizedInputType::Number:
            if (rtl) {
                translatedContent.assign(LiteralFixer().FixInto(content, false, true));
            } else {
                translatedContent.assign(content);
            }
            return;
        case LocalizedInputType::Word:
            break;
    }
    if (isTextPro) {
        // A missing term shows nothing: the piece's tags stay, with no content between them.
        std::optional<std::string> translation = LocalizeHandler::TermTranslation(content, rtl);
        if (translation) {
            translatedContent = std::move(*translation);
        } else {
            translatedContent.clear();
        }
        return;
    }
    std::optional<std::string> translation = LocalizeHandler::TermTranslation(content, false);
    if (!translation) return;  // a missing term keeps what the piece showed before
    if (rtl) {
        translatedContent.assign(LiteralFixer().FixInto(*translation, false, true));
    } else {
        translatedContent = std::move(*translation);
    }
}

void LocalizedInput::SetColor(const engine::Color& lColor) {
    color = lColor;
    UpdateHexColor();
}

void LocalizedInput::UpdateHexColor() { ConversionManager::ColorToHex(ConversionManager::ToColor32(color), hexColor); }

void LocalizedInput::UpdateInput() {
    UpdateTranslatedContent();
    UpdateHexColor();
}

void LocalizedInput::AppendSpacing(std::string& out) const {
    if (addSpace) out += SpaceString;
    if (addNewLine) out += NewLineString;
}

const std::string& LocalizedInput::ToString(bool ignoreColor, bool isTextPro_) {
    _colorTag.clear();
    _sizeTag.clear();
    _output.clear();
    const bool rtl = RightToLeft();

    if (!isTextPro_ || !rtl) {
        if (!ignoreColor) {
            _output += ColorOpenStart;
            _output += hexColor;
            _output += BraketEnd;
        }
        if (size != 0) {
            _output += SizeOpenStart;
            AppendInt(_output, size);
            _output += BraketEnd;
        }
        if (rtl) AppendSpacing(_output);
        _output += translatedContent;
        if (size != 0) _output += SizeClose;
        if (!ignoreColor) _output += ColorClose;
        if (!rtl) AppendSpacing(_output);
        return _output;
    }

    // Mirrored: the owner reverses the joined text, which turns every tag round again.
    if (!ignoreColor) {
        _output += ColorClose;
        ReverseBytes(_output, _output.size() - ColorClose.size());
    }
    if (size != 0) {
        const size_t from = _output.size();
        _output += SizeClose;
        ReverseBytes(_output, from);
    }
    _output += translatedContent;
    if (size != 0) {
        _sizeTag += SizeOpenStart;
        AppendInt(_sizeTag, size);
        _sizeTag += BraketEnd;
        const size_t from = _output.size();
        _output += _sizeTag;
        ReverseBytes(_output, from);
    }
    if (!ignoreColor) {
        _colorTag += ColorOpenStart;
        _colorTag += hexColor;
        _colorTag += BraketEnd;
        const size_t from = _output.size();
        _output += _colorTag;
        ReverseBytes(_output, from);
    }
    AppendSpacing(_output);
    return _output;
}

std::string LocalizedInput::Reverse(std::string_view input) {
    std::string out(input);
    ReverseInPlace(out);
    return out;
}

void LocalizedInput::ReverseInPlace(std::string& text) {
    // Reverse the bytes, then turn each multi-byte character back: a UTF-8 character ends up with
    // its lead byte last, after its continuation bytes (10xxxxxx).
    std::reverse(text.begin(), text.end());
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
        // text[i..j) are continuation bytes; text[j], when it is a lead byte, owns them. Stray
        // continuation bytes (damaged text) stay where they are.
        if (j > i && j < text.size() && static_cast<unsigned char>(text[j]) >= 0xC0) {
            std::reverse(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(j) + 1);
            i = j + 1;
        } else {
            i = j == i ? i + 1 : j;
        }
    }
}

}  // namespace game
