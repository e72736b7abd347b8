#pragma once
// Reader and writer for the JSON content files (scenes, templates, build list, mixer, input
// maps). Designers edit these by hand, so every parsed value remembers where it starts: a
// loader that meets a wrong field can say file:line:column instead of just naming the file.
//
// The accepted text is strict JSON (RFC 8259) with two allowances for hand editing:
//   - `// to end of line` and `/* block */` comments wherever whitespace may stand
//     (block comments do not nest);
//   - a UTF-8 byte order mark at the very start is skipped.
// Everything a lenient reader might guess at is an error with a position: trailing commas,
// single quotes, unquoted keys, leading zeros, NaN/Infinity, duplicate keys, control
// characters or line breaks inside strings, invalid UTF-8, lone surrogates in \u escapes,
// text after the document, an empty document, numbers beyond double range, and nesting
// deeper than JSON_MAX_DEPTH.
//
// Columns count UTF-8 code points from 1; a tab counts as one. CR, LF and CRLF all end a line.
// Writing (Dump) does not keep comments. The value model is in Json.cpp, the reader in
// JsonReader.cpp, the writer in JsonWriter.cpp.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/SourcePos.h"

namespace engine {

// Hostile or broken files must not be able to overflow the stack of the recursive reader.
inline constexpr int JSON_MAX_DEPTH = 512;

class JsonValue {
public:
    enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };
    using ArrayItems = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using ObjectMembers = std::vector<Member>;

    JsonValue() noexcept : _bool(false) {}  // null
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept : _bool(false) { MoveFrom(std::move(other)); }
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    // Inline because the reader creates, moves and drops hundreds of thousands of these.
    ~JsonValue() {
        if (_kind >= Kind::String) Release();
    }

    static JsonValue MakeNull();
    static JsonValue MakeBool(bool value);
    static JsonValue MakeNumber(double value);  // integral values in int64 range count as integers
    static JsonValue MakeInt(int64_t value);    // exact even beyond 2^53
    static JsonValue MakeString(std::string value);
    static JsonValue MakeArray();
    static JsonValue MakeObject();

    Kind GetKind() const { return _kind; }
    // "null", "bool", "number", "string", "array", "object": for messages such as
    // "expected a number, found string".
    static const char* KindName(Kind kind);
    bool IsNull() const { return _kind == Kind::Null; }
    bool IsBool() const { return _kind == Kind::Bool; }
    bool IsNumber() const { return _kind == Kind::Number; }
    bool IsString() const { return _kind == Kind::String; }
    bool IsArray() const { return _kind == Kind::Array; }
    bool IsObject() const { return _kind == Kind::Object; }

    // Reading as the wrong kind gives a neutral result (false, 0, "", nothing) instead of
    // failing: loaders check the kind, and report a mismatch with Pos().
    bool AsBool() const;
    double AsNumber() const;
    // A number written without fraction or exponent that fits int64 (or built from an
    // integral value). AsInt is exact for those; other numbers truncate toward zero, saturated.
    bool IsInteger() const;
    int64_t AsInt() const;
    const std::string& AsString() const;

    const ArrayItems& Items() const;
    size_t Size() const;                            // items or members; 0 for scalars
    const JsonValue& operator[](size_t i) const;    // shared null when out of range
    // Members keep file order.
    const ObjectMembers& Members() const;
    const JsonValue* Find(std::string_view key) const;  // nullptr when absent or not an object
    const JsonValue& Get(std::string_view key) const;   // shared null when absent
    bool Has(std::string_view key) const;

    SourcePos Pos() const { return _pos; }  // where the value starts in its file

    // Building. Push turns a null into an empty array first, Set turns a null into an empty
    // object; on any other kind they leave the value alone and log an error.
    void Push(JsonValue value);
    // Replaces an existing member in place (keeping its order), else appends.
    void Set(std::string key, JsonValue value);

    // indent -1: one line without spaces. indent >= 0: one item per line, with arrays of plain
    // numbers, bools and nulls (positions, colours) kept on one line. Doubles are written in
    // the shortest form that reads back to the same bits; non-finite numbers, which JSON
    // cannot hold, are written as null; invalid UTF-8 in strings becomes U+FFFD so the output
    // always reads back.
    std::string Dump(int indent = -1) const;

    // Deep comparison that ignores positions and the order of object members.
    bool operator==(const JsonValue& other) const;

private:
    friend class JsonReader;

    struct NumberData {
        double real;
        int64_t integer;
    };

    void Release() noexcept;  // frees the string or container; leaves the kind as it was
    void Destroy() noexcept;  // back to null
    void CopyFrom(const JsonValue& other);
    // Expects this to be null; leaves other null. Scalars, most of a document, take the
    // inline path; the reader moves every value at least once.
    void MoveFrom(JsonValue&& other) noexcept {
        if (other._kind == Kind::Number) {
            _number = other._number;
        } else if (other._kind == Kind::Bool) {
            _bool = other._bool;
        } else if (other._kind != Kind::Null) {
            MoveHeap(other);
        }
        _kind = other._kind;
        _isInteger = other._isInteger;
        _pos = other._pos;
        other._kind = Kind::Null;
        other._isInteger = false;
    }
    void MoveHeap(JsonValue& other) noexcept;  // string or container; ends other's copy
    // Each expects the value to be null.
    std::string& InitString();
    ArrayItems& InitArray();
    ObjectMembers& InitObject();
    void InitNumber(double real, int64_t integer, bool isInteger);

    Kind _kind = Kind::Null;
    bool _isInteger = false;
    SourcePos _pos;
    union {
        bool _bool;
        NumberData _number;
        std::string _string;
        ArrayItems _items;
        ObjectMembers _members;
    };
};

struct JsonError {
    std::string message;  // the reason alone, e.g. "expected ',' or '}' but found '\"'"
    SourcePos pos;        // unknown when the file could not be read
    std::string file;     // set by ParseJsonFile
    // "file:line:column: message", leaving out the parts that are unknown. Use this to log.
    std::string Describe() const;
};

// On failure returns false, fills err and leaves out untouched.
bool ParseJson(std::string_view text, JsonValue& out, JsonError& err);
// Reads the whole file (ReadFileText: an unreadable or oversized file fails too) and parses it.
// err.file names the file.
bool ParseJsonFile(const std::filesystem::path& file, JsonValue& out, JsonError& err);

// The same, for loaders: on failure `error` reads "name:line:column: message", with `name` the
// content path the file is known by.
bool ParseJsonFileFor(const std::filesystem::path& file, const std::string& name, JsonValue& out, std::string& error);
bool ParseJsonFor(std::string_view text, const std::string& name, JsonValue& out, std::string& error);

}  // namespace engine
