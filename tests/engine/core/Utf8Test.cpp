/*
 * Exercises UTF-8 decoding, encoding, validation and the appending of cleaned text. Malformed
 * input does not stop the work: each bad piece becomes U+FFFD and the call reports false. Whole
 * strings are checked first, then single steps of DecodeUtf8At, whose length tells a caller where
 * to continue.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr char32_t FFFD = REPLACEMENT_CHARACTER;

TEST(Utf8, WellFormedTextRoundTrips) {
    // One, two, three and four byte forms, plus the edges of each range.
    const std::string text = "A\u00e9\u20ac\U0001F600\u007f\u0080\u07ff\u0800\uffff\U00010000\U0010FFFF";
    std::u32string codepoints;
    EXPECT_TRUE(DecodeUtf8(text, codepoints));
    EXPECT_EQ(codepoints, U"A\u00e9\u20ac\U0001F600\u007f\u0080\u07ff\u0800\uffff\U00010000\U0010FFFF");
    EXPECT_EQ(EncodeUtf8(codepoints), text);
    EXPECT_TRUE(IsValidUtf8(text));
}

// Bytes that form a proper start of a sequence share one replacement, so E2 82 gives one. In E0 80
// AF the 80 may not follow E0, so no two bytes belong together and each gets its own, three in
// all.
TEST(Utf8, IllFormedSequencesBecomeOneReplacementPerMaximalSubpart) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // The letter z is not a hex digit, so it ends the \x escape before it; a letter from a to f
    // would be taken into the escape.
    const Case cases[] = {
        {"lone continuation", "a\x80z", {U'a', FFFD, U'z'}},
        {"truncated at end", "a\xE2\x82", {U'a', FFFD}},
        {"truncated before ascii", "\xE2\x82z", {FFFD, U'z'}},
        {"truncated four byte", "\xF0\x9F\x98", {FFFD}},
        {"overlong two byte", "\xC0\xAF", {FFFD, FFFD}},
        {"overlong three byte", "\xE0\x80\xAF", {FFFD, FFFD, FFFD}},
        {"surrogate", "\xED\xA0\x80", {FFFD, FFFD, FFFD}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {FFFD, FFFD, FFFD, FFFD}},
        {"never-valid byte", "\xFF\xFE", {FFFD, FFFD}},
        {"lead byte interrupts a sequence", "\xE2\x82\xC3\xA9", {FFFD, U'\u00e9'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content must vanish, as DecodeUtf8 replaces its output, whereas AppendValidUtf8
        // below must keep the prefix.
        std::u32string codepoints = U"stale";
        EXPECT_FALSE(DecodeUtf8(c.bytes, codepoints));
        EXPECT_EQ(codepoints, c.expected);
        EXPECT_FALSE(IsValidUtf8(c.bytes));

        std::string cleaned = "prefix:";
        EXPECT_FALSE(AppendValidUtf8(cleaned, c.bytes));
        EXPECT_EQ(cleaned, "prefix:" + EncodeUtf8(c.expected));
    }
}

TEST(Utf8, StopsAtTheEndOfTheViewEvenWhenTheBufferGoesOn) {
    const std::string euro = "\xE2\x82\xAC";
    // The third byte, AC, still sits in memory just past the view; a decoder that read it would
    // wrongly return the euro sign.
    const std::string_view cut = std::string_view(euro).substr(0, 2);
    std::u32string codepoints;
    EXPECT_FALSE(DecodeUtf8(cut, codepoints));
    EXPECT_EQ(codepoints, std::u32string(1, FFFD));
    EXPECT_EQ(DecodeUtf8At(cut, 0).length, 2u);
}

TEST(Utf8, StepsOverWholeSequencesAndStopsBeforeTheByteThatBreaksOne) {
    // Callers that walk text themselves (the JSON reader, the right-to-left fixer) rely on the
    // length: a breaking lead byte must be left for the next step.
    struct Case {
        std::string bytes;
        Utf8Step expected;
    };
    // For E2 C3 A9 the length is 1, so the next step starts at C3 and reads a whole character. C1
    // can never lead a sequence, so it too is consumed alone and BF is left over.
    const Case cases[] = {
        {"z", {U'z', 1, true}},
        {"\xD8\xB9", {U'\u0639', 2, true}},
        {"\xF0\x9F\x98\x80", {U'\U0001F600', 4, true}},
        {"\xE2\x82z", {FFFD, 2, false}},
        {"\xE2\xC3\xA9", {FFFD, 1, false}},
        {"\xC1\xBF", {FFFD, 1, false}},
    };
    for (const Case& c : cases) {
        const Utf8Step step = DecodeUtf8At(c.bytes, 0);
        EXPECT_EQ(step.codepoint, c.expected.codepoint) << c.bytes;
        EXPECT_EQ(step.length, c.expected.length) << c.bytes;
        EXPECT_EQ(step.valid, c.expected.valid) << c.bytes;
    }
}

TEST(Utf8, NonCharactersEncodeAsReplacement) {
    // The values are given as numbers because a string literal cannot name a surrogate or anything
    // above U+10FFFF. U+FFFF is not replaced, as the round trip test shows.
    EXPECT_EQ(EncodeUtf8(std::u32string{0xD800, U'a', 0x110000}), "\uFFFDa\uFFFD");
}

}  // namespace
}  // namespace engine
