// ParseJson and its file forms: the reader half of engine/content/Json.h.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <unordered_set>

#include "engine/content/FileText.h"
#include "engine/content/Json.h"
#include "engine/content/JsonScan.h"
#include "engine/core/AsciiText.h"

namespace engine {
namespace {

using jsonscan::SkipPlainStringBytes;
using jsonscan::SkipSpaces;
using jsonscan::Utf8SequenceLength;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Plain ASCII ranges, so the result depends on no locale and bytes of multi-byte characters are
// never word characters. Messages that quote a word can therefore cut it at any byte.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

// The length has to come from Utf8SequenceLength, as in Found, so that the bytes are known to form
// one whole character.
uint32_t DecodeUtf8(const char* p, int length) { return DecodeUtf8At(std::string_view(p, static_cast<size_t>(length)), 0).codepoint; }

// Pads to four hex digits, so a tab reads U+0009; longer values print in full and even eight
// digits fit the buffer.
std::string CodePointName(uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

}  // namespace

// Recursive descent over the text in one pass. Each parse method expects _p on the first character
// of its item and leaves it just past the last one. A method that returns false has filled _err
// through Fail, and callers pass the false straight up. After a failure the scratch stacks keep
// half-built entries, so a reader serves one document only. Values own copies of their text, so
// they may outlive the input.
class JsonReader {
public:
    JsonReader(std::string_view text, JsonError& err)
        : _p(text.data()), _end(text.data() + text.size()), _lineStart(text.data()), _err(err) {
        // Room for the first 64 pending children; the stacks keep their capacity as containers
        // close, so later containers reuse it.
        _itemStack.reserve(64);
        _memberStack.reserve(64);
    }

    bool ReadDocument(JsonValue& out) {
        if (_end - _p >= 3 && std::memcmp(_p, "\xEF\xBB\xBF", 3) == 0) {
            _p += 3;
            // The first character after the mark is at byte 3, and 3 - 3 + 1 gives column 1.
            _extra = 3;  // the mark takes no column
        }
        if (!SkipSpace()) return false;
        if (_p == _end) return Fail(Here(), "empty document");
        if (!ParseValue(out, 0)) return false;
        if (!SkipSpace()) return false;
        // Only one value may stand at the top level, so in "1 2" the error points at the 2.
        if (_p != _end) return Fail(Here(), "unexpected " + Found() + " after the end of the document");
        return true;
    }

private:
    // Columns come from the byte distance to the line start, less the bytes that take no column.
    // In the line "é": 1 the colon is at byte 4 and é has one extra byte, so its column is 4 - 1 +
    // 1 = 4.
    SourcePos Here() const { return {_line, static_cast<int>(_p - _lineStart) - _extra + 1}; }

    bool Fail(SourcePos pos, std::string message) {
        _err.message = std::move(message);
        _err.pos = pos;
        return false;
    }

    // Call this with _p already past the line break, since _p becomes the start of the new line.
    void StartLine() {
        ++_line;
        _lineStart = _p;
        _extra = 0;
    }

    // Describes the character at _p for a message.
    std::string Found() const {
        if (_p == _end) return "end of input";
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters in the tests below.
        unsigned char c = static_cast<unsigned char>(*_p);
        if (c >= 0x20 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
        if (c < 0x80) return "control character " + CodePointName(c);
        int n = Utf8SequenceLength(_p, _end);
        if (n == 0) return "invalid UTF-8";
        return "'" + std::string(_p, static_cast<size_t>(n)) + "' (" + CodePointName(DecodeUtf8(_p, n)) + ")";
    }

    // Steps over a multi-byte character in a string or comment; false when it is not valid UTF-8.
    bool StepUtf8() {
        int n = Utf8SequenceLength(_p, _end);
        if (n == 0) return Fail(Here(), "invalid UTF-8");
        _p += n;
        // An n-byte character takes one column, so its other n - 1 bytes are taken off later
        // columns.
        _extra += n - 1;
        return true;
    }

    // Whitespace and comments. False only on a broken comment.
    bool SkipSpace() {
        while (_p < _end) {
            char c = *_p;
            if (c == ' ') {
                // Single spaces (after ':' and ',') are the most common by far.
                ++_p;
                if (_p < _end && *_p == ' ') _p = SkipSpaces(_p + 1, _end);
            } else if (c == '\t') {
                ++_p;
            } else if (c == '\n') {
                ++_p;
                StartLine();
                // Indentation follows most line breaks, so the run of spaces is skipped at once.
                _p = SkipSpaces(_p, _end);
            } else if (c == '\r') {
                ++_p;
                // CR and LF together are one line break; counting each would put every later
                // position in a CRLF file off by lines.
                if (_p < _end && *_p == '\n') ++_p;
                StartLine();
            } else if (c == '/') {
                if (!SkipComment()) return false;
            } else {
                break;
            }
        }
        return true;
    }

    bool SkipComment() {
        // Kept because a block comment left open is reported where it began, not at the end of the
        // file.
        SourcePos start = Here();
        char kind = _p + 1 < _end ? _p[1] : '\0';
        if (kind == '/') {
            _p += 2;
            // The line break is left for SkipSpace, which counts the line. A comment may also end
            // with the input.
            while (_p < _end && *_p != '\n' && *_p != '\r') {
                if (static_cast<unsigned char>(*_p) >= 0x80) {
                    if (!StepUtf8()) return false;
                } else {
                    ++_p;
                }
            }
            return true;
        }
        if (kind == '*') {
            _p += 2;
            while (_p < _end) {
                char c = *_p;
                if (c == '*' && _p + 1 < _end && _p[1] == '/') {
                    _p += 2;
                    return true;
                }
                if (c == '\n') {
                    ++_p;
                    StartLine();
                } else if (c == '\r') {
                    ++_p;
                    if (_p < _end && *_p == '\n') ++_p;
                    StartLine();
                } else if (static_cast<unsigned char>(c) >= 0x80) {
                    if (!StepUtf8()) return false;
                } else {
                    ++_p;
                }
            }
            return Fail(start, "unterminated /* comment");
        }
        return Fail(start, "unexpected '/' (comments start with // or /*)");
    }

    // Expects out to be a fresh null, as all callers pass it: the Init methods build over the
    // storage, and the word null leaves out as it is. The position is stored here once, for every
    // kind, and the container, number and word methods read it back from out.
    bool ParseValue(JsonValue& out, int depth) {
        SourcePos pos = Here();
        out._pos = pos;
        if (_p == _end) return Fail(pos, "expected a value but found end of input");
        char c = *_p;
        switch (c) {
            case '{':
            case '[':
                // The outermost container is met at depth 0, so 512 nested levels pass and the
                // 513th is refused before the recursion goes deeper.
                if (depth >= JSON_MAX_DEPTH) {
                    return Fail(pos, "nesting deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels");
                }
                return c == '{' ? ParseObject(out, depth + 1) : ParseArray(out, depth + 1);
            case '"': return ParseString(out.InitString());
            case '\'': return Fail(pos, "strings need double quotes");
            default: break;
        }
        if (c == '-' || IsDigit(c)) return ParseNumber(out);
        if (IsWordChar(c)) return ParseWord(out);
        return Fail(pos, "expected a value but found " + Found());
    }

    // Children are gathered on shared scratch stacks and moved into an exactly sized vector
    // when their container closes: one allocation per container, no regrowth on the way.
    bool ParseArray(JsonValue& out, int depth) {
        SourcePos open = out._pos;
        // Entries below this index belong to the enclosing arrays that are still open. An index is
        // kept rather than an iterator because the stack may move as it grows.
        size_t first = _itemStack.size();
        ++_p;
        if (!SkipSpace()) return false;
        if (_p < _end && *_p == ']') {
            ++_p;
            out.InitArray();
            return true;
        }
        while (true) {
            if (!ParseItem(depth)) return false;
            if (!SkipSpace()) return false;
            if (_p == _end) return FailUnclosed("array", open);
            if (*_p == ']') {
                ++_p;
                break;
            }
            if (*_p != ',') return Fail(Here(), "expected ',' or ']' but found " + Found());
            ++_p;
            if (!SkipSpace()) return false;
            // Checked here because ParseItem would otherwise report the bracket as a missing
            // value.
            if (_p < _end && *_p == ']') return Fail(Here(), "trailing comma before ']'");
        }
        JsonValue::ArrayItems& items = out.InitArray();
        items.reserve(_itemStack.size() - first);
        auto from = _itemStack.begin() + static_cast<std::ptrdiff_t>(first);
        items.insert(items.end(), std::make_move_iterator(from), std::make_move_iterator(_itemStack.end()));
        // Drops only this array's moved-out entries, so the stack is again as the enclosing array
        // left it.
        _itemStack.erase(from, _itemStack.end());
        return true;
    }

    bool ParseObject(JsonValue& out, int depth) {
        SourcePos open = out._pos;
        size_t first = _memberStack.size();
        // Small objects look for duplicate keys by scanning; big ones switch to a set so a
        // hostile file with a huge object cannot make the check quadratic.
        std::unique_ptr<std::unordered_set<std::string>> seen;
        ++_p;
        if (!SkipSpace()) return false;
        if (_p < _end && *_p == '}') {
            ++_p;
            out.InitObject();
            return true;
        }
        while (true) {
            if (_p == _end) return FailUnclosed("object", open);
            if (*_p != '"') {
                // The empty object was handled before the loop, so a closing brace in this place
                // can only follow a comma.
                if (*_p == '}') return Fail(Here(), "trailing comma before '}'");
                if (*_p == '\'' || IsWordChar(*_p)) return Fail(Here(), "keys need double quotes");
                return Fail(Here(), "expected a key string but found " + Found());
            }
            SourcePos keyPos = Here();
            // The member is pushed before its key is read, so the key is parsed straight into its
            // final string and IsDuplicate finds it as the last entry.
            _memberStack.emplace_back();
            // This reference holds only until ParseMemberValue, where a nested object may grow the
            // stack and move the string. It is not used after that.
            std::string& key = _memberStack.back().first;
            if (!ParseString(key)) return false;
            if (IsDuplicate(key, first, seen)) return Fail(keyPos, "duplicate key \"" + key + "\"");
            if (!SkipSpace()) return false;
            if (_p == _end || *_p != ':') {
                return Fail(Here(), "expected ':' after key \"" + key + "\" but found " + Found());
            }
            ++_p;
            if (!SkipSpace()) return false;
            // The slot goes by index, which stays right when the stack moves.
            if (!ParseMemberValue(_memberStack.size() - 1, depth)) return false;
            if (!SkipSpace()) return false;
            if (_p == _end) return FailUnclosed("object", open);
            if (*_p == '}') {
                ++_p;
                break;
            }
            if (*_p != ',') return Fail(Here(), "expected ',' or '}' but found " + Found());
            ++_p;
            if (!SkipSpace()) return false;
        }
        JsonValue::ObjectMembers& members = out.InitObject();
        members.reserve(_memberStack.size() - first);
        auto from = _memberStack.begin() + static_cast<std::ptrdiff_t>(first);
        members.insert(members.end(), std::make_move_iterator(from), std::make_move_iterator(_memberStack.end()));
        _memberStack.erase(from, _memberStack.end());
        return true;
    }

    // Scalars are parsed straight into their slot on the scratch stack. Containers push onto
    // the stacks while they parse, which may move the slot, so they are built aside and moved
    // in afterwards.
    bool ParseItem(int depth) {
        // The slot is taken before the value is parsed, so a nested array starts its own entries
        // above it.
        _itemStack.emplace_back();
        if (!AtContainer()) return ParseValue(_itemStack.back(), depth);
        JsonValue child;
        if (!ParseValue(child, depth)) return false;
        // The nested array has erased all it pushed, so the last entry is this item's slot again.
        // It is still null, as MoveFrom requires.
        _itemStack.back().MoveFrom(std::move(child));
        return true;
    }

    bool ParseMemberValue(size_t slot, int depth) {
        if (!AtContainer()) return ParseValue(_memberStack[slot].second, depth);
        JsonValue child;
        if (!ParseValue(child, depth)) return false;
        _memberStack[slot].second.MoveFrom(std::move(child));
        return true;
    }

    bool AtContainer() const { return _p < _end && (*_p == '[' || *_p == '{'); }

    // Whether key repeats one of the members gathered so far for the object starting at first.
    bool IsDuplicate(const std::string& key, size_t first, std::unique_ptr<std::unordered_set<std::string>>& seen) {
        constexpr size_t SCAN_LIMIT = 16;
        size_t last = _memberStack.size() - 1;  // the member whose key this is
        if (last - first < SCAN_LIMIT) {
            for (size_t i = first; i < last; ++i) {
                if (_memberStack[i].first == key) return true;
            }
            return false;
        }
        if (!seen) {
            seen = std::make_unique<std::unordered_set<std::string>>();
            // The set holds copies of the keys, so it does not depend on where the stack keeps its
            // strings.
            for (size_t i = first; i < last; ++i) seen->insert(_memberStack[i].first);
        }
        // insert reports false in second when the key was already there; a new key is recorded by
        // the same call.
        return !seen->insert(key).second;
    }

    // Gives two positions: the error stands at the end of the input, and the message says where
    // the open container began, which is usually nearer the mistake.
    bool FailUnclosed(const char* what, SourcePos open) {
        return Fail(Here(), std::string("end of input inside the ") + what + " opened at " + FormatPos({}, open));
    }

    // Expects _p on the opening quote and an empty out, since text is only appended. Runs of plain
    // bytes are copied in one go, and the byte that stopped the run decides what comes next: the
    // end, an escape, an error or a multi-byte character.
    bool ParseString(std::string& out) {
        SourcePos start = Here();
        ++_p;
        while (true) {
            const char* run = _p;
            _p = SkipPlainStringBytes(_p, _end);
            out.append(run, static_cast<size_t>(_p - run));
            // Reported at the opening quote, because the end of the file says nothing about which
            // string was left open.
            if (_p == _end) return Fail(start, "unterminated string");
            unsigned char c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                ++_p;
                return true;
            }
            if (c == '\\') {
                if (!ParseEscape(out)) return false;
            } else if (c == '\n' || c == '\r') {
                return Fail(Here(), "line break inside a string (missing closing quote?)");
            } else if (c < 0x20) {
                return Fail(Here(), "control character " + CodePointName(c) + " inside a string must be escaped");
            } else {
                const char* at = _p;
                // StepUtf8 checks the character and corrects the column; the bytes themselves are
                // then copied unchanged.
                if (!StepUtf8()) return false;
                out.append(at, static_cast<size_t>(_p - at));
            }
        }
    }

    // Four hex digits after "\u" at _p; -1 when they are not there.
    long ReadHex4() const {
        if (_end - _p < 4) return -1;
        long value = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = HexDigitValue(_p[i]);
            if (d < 0) return -1;
            value = value * 16 + d;
        }
        return value;
    }

    // Expects _p on the backslash. Every error points there, including those found further on in a
    // surrogate pair.
    bool ParseEscape(std::string& out) {
        SourcePos at = Here();
        ++_p;
        if (_p == _end) return Fail(at, "unterminated string");
        char c = *_p++;
        switch (c) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default:
                // A control character or a lone byte of a longer character would garble the
                // message, so it is not quoted.
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                    return Fail(at, "invalid escape");
                }
                return Fail(at, std::string("invalid escape '\\") + c + "'");
        }
        long cp = ReadHex4();
        if (cp < 0) return Fail(at, "\\u needs four hex digits");
        _p += 4;
        // A low surrogate is valid only as the second half of a pair, and that half is consumed
        // below, so one met here stands alone.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail(at, "lone low surrogate " + CodePointName(cp) + " in \\u escape");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            long low = (_end - _p >= 2 && _p[0] == '\\' && _p[1] == 'u') ? (_p += 2, ReadHex4()) : -2;
            if (low == -1) return Fail(at, "\\u needs four hex digits");
            if (low < 0xDC00 || low > 0xDFFF) {
                return Fail(at, "high surrogate " + CodePointName(cp) + " in \\u escape is not followed by a low one");
            }
            _p += 4;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, static_cast<uint32_t>(cp));
        return true;
    }

    // Checks the JSON grammar by hand first, because from_chars would also take forms JSON
    // forbids, such as leading zeros. The value then comes from the cheapest exact way: the
    // gathered digits as an integer, one operation on doubles, or from_chars.
    bool ParseNumber(JsonValue& out) {
        SourcePos pos = out._pos;
        const char* start = _p;
        bool negative = *_p == '-';
        if (negative) ++_p;
        if (_p == _end || !IsDigit(*_p)) return Fail(Here(), "expected a digit after '-'");
        // The digits of the integer and fraction parts are gathered on the way; the first 19
        // always fit in 64 bits.
        uint64_t digits = 0;
        long digitCount = 0;
        auto scanDigits = [&] {
            for (; _p < _end && IsDigit(*_p); ++_p, ++digitCount) {
                // Digits after the 19th are counted but not gathered. The count then exceeds both
                // limits tested below, so the incomplete sum is never used.
                if (digitCount < 19) digits = digits * 10 + static_cast<uint64_t>(*_p - '0');
            }
        };
        const char* intStart = _p;
        // A leading zero must be the whole integer part, so 0.5 passes and 05 is refused.
        if (*_p == '0') {
            ++_p;
            ++digitCount;
            if (_p < _end && IsDigit(*_p)) return Fail(pos, "numbers may not have leading zeros");
        } else {
            scanDigits();
        }
        const char* intEnd = _p;
        const char* fracStart = nullptr;
        const char* fracEnd = nullptr;
        long exponent = 0;
        bool integral = true;
        if (_p < _end && *_p == '.') {
            integral = false;
            ++_p;
            if (_p == _end || !IsDigit(*_p)) return Fail(Here(), "expected a digit after '.'");
            fracStart = _p;
            scanDigits();
            fracEnd = _p;
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            integral = false;
            ++_p;
            bool expNegative = false;
            if (_p < _end && (*_p == '+' || *_p == '-')) expNegative = *_p++ == '-';
            if (_p == _end || !IsDigit(*_p)) return Fail(Here(), "expected a digit in the exponent");
            while (_p < _end && IsDigit(*_p)) {
                // Stops growing once it reaches 100000, so a long exponent cannot overflow; the
                // remaining digits are still stepped over.
                if (exponent < 100000) exponent = exponent * 10 + (*_p - '0');
                ++_p;
            }
            if (expNegative) exponent = -exponent;
        }
        // "1.0f", "0x10", "1.2.3": name the whole thing rather than complain about the tail.
        if (_p < _end && (IsWordChar(*_p) || *_p == '.' || *_p == '+' || *_p == '-')) {
            const char* tail = _p;
            while (tail < _end && (IsWordChar(*tail) || *tail == '.' || *tail == '+' || *tail == '-')) ++tail;
            // Quotes at most 40 bytes, so a long run of junk does not flood the message.
            size_t length = std::min<size_t>(static_cast<size_t>(tail - start), 40);
            return Fail(pos, "invalid number '" + std::string(start, length) + "'");
        }

        if (integral) {
            // Up to 18 digits cannot overflow int64; longer ones go through from_chars.
            if (digitCount <= 18) {
                int64_t value = negative ? -static_cast<int64_t>(digits) : static_cast<int64_t>(digits);
                // An integer has no negative zero, so -0 stores integer 0 and keeps its sign in
                // the double alone.
                out.InitNumber(negative && value == 0 ? -0.0 : static_cast<double>(value), value, true);
                return true;
            }
            int64_t value = 0;
            auto r = std::from_chars(start, _p, value);
            // Fails for integers beyond int64, such as 9223372036854775808. They go on below and
            // are stored as doubles that do not count as integers.
            if (r.ec == std::errc() && r.ptr == _p) {
                out.InitNumber(static_cast<double>(value), value, true);
                return true;
            }
        }
        // Content numbers mostly have few digits and a small exponent. Then the digits form an
        // exact double, so does the power of ten, and one multiplication or division of the two
        // is correctly rounded; anything longer goes through from_chars.
        long fracDigits = fracStart ? static_cast<long>(fracEnd - fracStart) : 0;
        // Moves the decimal point out of the digits. 1.25 gives digits 125 and scale -2, so 125 /
        // 100; 2.5e3 gives digits 25 and scale 3 - 1 = 2, so 25 * 100.
        long scale = exponent - fracDigits;
        // 15 digits stay below 2^53 and 10^22 is the largest power of ten a double holds exactly,
        // so both operands are exact and only the one operation rounds.
        if (digitCount <= 15 && scale >= -22 && scale <= 22) {
            static constexpr double POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            double real = static_cast<double>(digits);
            real = scale < 0 ? real / POWERS[-scale] : real * POWERS[scale];
            out.InitNumber(negative ? -real : real, 0, false);
            return true;
        }
        double real = 0.0;
        auto r = std::from_chars(start, _p, real);
        if (r.ec == std::errc::result_out_of_range) {
            // Either far too big, which is an error, or so small it is zero.
            long magnitude;
            // Finds the power of ten of the first nonzero digit. 123e400 gives 3 - 1 + 400 = 402,
            // too big; 0.001e-400 has two zeros after the point and gives -2 - 1 - 400 = -403, so
            // it becomes zero.
            if (!(intEnd - intStart == 1 && *intStart == '0')) {
                magnitude = static_cast<long>(intEnd - intStart) - 1 + exponent;
            } else {
                const char* d = fracStart;
                while (d && d < fracEnd && *d == '0') ++d;
                magnitude = -static_cast<long>(d - fracStart) - 1 + exponent;
            }
            if (magnitude > 0) return Fail(pos, "number out of range");
            // The sign is kept, so a tiny negative number reads as -0.0.
            real = negative ? -0.0 : 0.0;
        } else if (r.ec != std::errc() || r.ptr != _p) {
            return Fail(pos, "invalid number");
        }
        out.InitNumber(real, 0, false);
        return true;
    }

    // Takes the whole word before judging it, so "truex" is refused as one word instead of being
    // read as true with something left over.
    bool ParseWord(JsonValue& out) {
        SourcePos pos = out._pos;
        const char* start = _p;
        while (_p < _end && IsWordChar(*_p)) ++_p;
        std::string_view word(start, static_cast<size_t>(_p - start));
        if (word == "true" || word == "false") {
            out._kind = JsonValue::Kind::Bool;
            out._bool = word == "true";
            return true;
        }
        // Out is already a null with its position set, so nothing is left to store.
        if (word == "null") return true;
        if (word.size() > 40) word = word.substr(0, 40);
        return Fail(pos, "invalid value '" + std::string(word) + "' (strings need double quotes)");
    }

    // These three point into the caller's text, which has to stay alive while the reader runs.
    const char* _p;
    const char* _end;
    const char* _lineStart;
    int _line = 1;
    int _extra = 0;  // bytes on this line before _p that take no column (UTF-8 continuations)
    JsonError& _err;
    // Children of all containers still open, the innermost on top. Array items and object members
    // have separate stacks, so an array inside an object leaves the member stack as it was.
    std::vector<JsonValue> _itemStack;
    JsonValue::ObjectMembers _memberStack;
};

// Parses into a local value and moves it to out only on success, so a failure leaves out as it
// was.
bool ParseJson(std::string_view text, JsonValue& out, JsonError& err) {
    err = JsonError{};
    JsonValue value;
    if (!JsonReader(text, err).ReadDocument(value)) return false;
    out = std::move(value);
    return true;
}

bool ParseJsonFile(const std::filesystem::path& file, JsonValue& out, JsonError& err) {
    err = JsonError{};
    std::string text;
    if (ReadFileText(file, text, err.message) && ParseJson(text, out, err)) return true;
    // Set after parsing because ParseJson clears err when it starts. If reading the file failed,
    // the message comes from ReadFileText and the position stays at its default.
    err.file = file.string();
    return false;
}

bool ParseJsonFileFor(const std::filesystem::path& file, const std::string& name, JsonValue& out, std::string& error) {
    JsonError jerr;
    if (ParseJsonFile(file, out, jerr)) return true;
    // Uses the given name instead of jerr.file, so the message shows the content path and not the
    // path on disk.
    error = FormatPos(name, jerr.pos) + ": " + jerr.message;
    return false;
}

bool ParseJsonFor(std::string_view text, const std::string& name, JsonValue& out, std::string& error) {
    JsonError jerr;
    if (ParseJson(text, out, jerr)) return true;
    error = FormatPos(name, jerr.pos) + ": " + jerr.message;
    return false;
}

}  // namespace engine
