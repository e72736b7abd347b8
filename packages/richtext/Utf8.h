#pragma once
// UTF-8 helpers for text that comes from content files and translators. Bytes from those are
// never trusted: every ill-formed sequence decodes to U+FFFD (one per maximal ill-formed
// subpart, as Unicode recommends), so the same damaged string always shows the same way and
// nothing is ever read past the end of the input.
#include <cstddef>
#include <string>
#include <string_view>

namespace richtext {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// Replaces the contents of `out` with the codepoints of `bytes`. Returns false when any
// sequence had to be replaced.
bool DecodeUtf8(std::string_view bytes, std::u32string& out);

// Surrogates and values above U+10FFFF are not characters; they are written as U+FFFD.
std::string EncodeUtf8(std::u32string_view codepoints);
void AppendUtf8(std::string& out, char32_t codepoint);

// Appends `bytes` to `out`, well-formed sequences unchanged and ill-formed ones as U+FFFD.
// Returns false when anything was replaced.
bool AppendValidUtf8(std::string& out, std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// Number of codepoints DecodeUtf8 would produce.
size_t CodepointCount(std::string_view bytes);

}  // namespace richtext
