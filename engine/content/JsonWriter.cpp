// JsonValue::Dump: the writer half of engine/content/Json.h.
#include <charconv>
#include <cmath>

#include "engine/content/Json.h"
#include "engine/content/JsonScan.h"

namespace engine {
namespace {

using jsonscan::SkipPlainStringBytes;
using jsonscan::Utf8SequenceLength;

// Copies runs of plain bytes in bulk and handles only the byte that stopped the scan, so each pass
// consumes at least one byte. The text a"b comes out as "a\"b" in three steps: the run a, the
// escaped quote, the run b.
void DumpString(std::string_view s, std::string& out) {
    static const char HEX[] = "0123456789abcdef";
    out += '"';
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end) {
        const char* run = p;
        p = SkipPlainStringBytes(p, end);
        out.append(run, static_cast<size_t>(p - run));
        if (p == end) break;
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x80) {
            int n = Utf8SequenceLength(p, end);
            if (n == 0) {
                // A byte that starts no well-formed sequence becomes U+FFFD, and scanning resumes
                // at the very next byte. Two stray bytes thus give two replacements, and the
                // output stays valid UTF-8 whatever the input.
                out += "\xEF\xBF\xBD";
                ++p;
            } else {
                out.append(p, static_cast<size_t>(n));
                p += n;
            }
            continue;
        }
        ++p;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += HEX[c >> 4];
                out += HEX[c & 0xF];
                break;
        }
    }
    out += '"';
}

// Needs indent >= 0, since a negative value would turn huge in the cast; callers check for pretty
// mode first. Indent 4 at level 2 gives a newline and 8 spaces.
void NewLine(std::string& out, int indent, int level) {
    out += '\n';
    out.append(static_cast<size_t>(indent) * static_cast<size_t>(level), ' ');
}

bool IsPlainScalar(const JsonValue& v) { return v.IsNumber() || v.IsBool() || v.IsNull(); }

}  // namespace

// Walks the value tree recursively and appends to a string owned by the caller. The level only
// drives indentation, while the call stack grows with the nesting of the value.
class JsonWriter {
public:
    JsonWriter(std::string& out, int indent) : _out(out), _indent(indent) {}

    void Write(const JsonValue& v, int level) {
        switch (v.GetKind()) {
            case JsonValue::Kind::Null: _out += "null"; break;
            case JsonValue::Kind::Bool: _out += v.AsBool() ? "true" : "false"; break;
            case JsonValue::Kind::Number: WriteNumber(v); break;
            case JsonValue::Kind::String: DumpString(v.AsString(), _out); break;
            case JsonValue::Kind::Array: WriteArray(v, level); break;
            case JsonValue::Kind::Object: WriteObject(v, level); break;
        }
    }

private:
    void WriteNumber(const JsonValue& v) {
        char buf[40];
        std::to_chars_result r;
        double d = v.AsNumber();
        // Negative zero is kept off the integer path, which would lose its sign; as a double it is
        // written as -0.
        if (v.IsInteger() && !(v.AsInt() == 0 && std::signbit(d))) {
            r = std::to_chars(buf, buf + sizeof buf, v.AsInt());
        } else if (!std::isfinite(d)) {
            // JSON has no notation for NaN or infinity.
            _out += "null";
            return;
        } else {
            // Shortest text that reads back to the same double.
            r = std::to_chars(buf, buf + sizeof buf, d);
        }
        _out.append(buf, r.ptr);
    }

    void WriteArray(const JsonValue& v, int level) {
        const auto& items = v.Items();
        if (items.empty()) {
            _out += "[]";
            return;
        }
        bool pretty = _indent >= 0;
        bool inlineItems = !pretty;
        if (pretty) {
            // In pretty mode an array stays on one line only if it holds nothing but numbers,
            // booleans and nulls, as in [1, 2, 3]. One string or nested container puts every item
            // on its own line.
            inlineItems = true;
            for (const JsonValue& item : items) {
                if (!IsPlainScalar(item)) {
                    inlineItems = false;
                    break;
                }
            }
        }
        _out += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0) _out += (pretty && inlineItems) ? ", " : ",";
            if (!inlineItems) NewLine(_out, _indent, level + 1);
            Write(items[i], level + 1);
        }
        // The closing bracket goes one level back, in line with the start of the array's own line.
        if (!inlineItems) NewLine(_out, _indent, level);
        _out += ']';
    }

    void WriteObject(const JsonValue& v, int level) {
        const auto& members = v.Members();
        if (members.empty()) {
            _out += "{}";
            return;
        }
        bool pretty = _indent >= 0;
        _out += '{';
        for (size_t i = 0; i < members.size(); ++i) {
            if (i > 0) _out += ',';
            // Unlike arrays, a non-empty object is always broken up in pretty mode, even when it
            // holds only numbers.
            if (pretty) NewLine(_out, _indent, level + 1);
            DumpString(members[i].first, _out);
            _out += pretty ? ": " : ":";
            Write(members[i].second, level + 1);
        }
        if (pretty) NewLine(_out, _indent, level);
        _out += '}';
    }

    std::string& _out;
    int _indent;
};

std::string JsonValue::Dump(int indent) const {
    std::string out;
    // Every negative indent means compact output. Zero still counts as pretty: line breaks and
    // spaces after colons, but no indentation.
    JsonWriter(out, indent < 0 ? -1 : indent).Write(*this, 0);
    return out;
}

}  // namespace engine
