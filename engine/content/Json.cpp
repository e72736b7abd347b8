/*
 * Implements a JSON value as a tagged union: the kind says which member is alive, and the string
 * and both containers are started with placement new and ended by explicit destructor calls.
 * Copies and assignments run through CopyFrom, MoveFrom and Destroy, which keep kind and payload
 * in step. The getters do not fail; asked for the wrong kind, they return neutral values or shared
 * constants. Push and Set turn a null into a container on first use. A number holds a double and,
 * when it is integral and fits, an exact int64 beside it.
 */
#include "engine/content/Json.h"

#include <cmath>
#include <limits>
#include <new>

#include "engine/core/Log.h"

namespace engine {
namespace {

// One null that lives until the program ends, so Get and operator[] can return a reference on a
// miss. A miss can be searched again: Get("a")[3] on an object without "a" ends up here twice and
// yields null.
const JsonValue& SharedNull() {
    static const JsonValue value;
    return value;
}

const std::string& SharedEmptyString() {
    static const std::string value;
    return value;
}

}  // namespace

JsonValue::JsonValue(const JsonValue& other) : _bool(false) { CopyFrom(other); }

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) {
        // Copy first: other may live inside this value.
        JsonValue copy(other);
        // MoveFrom expects a null and would otherwise build over a live string or container and
        // leak it. Any allocation failure has already happened in the copy above, while this value
        // was still whole.
        Destroy();
        MoveFrom(std::move(copy));
    }
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this != &other) {
        // other may be a child of this value; take it out before tearing this one down.
        JsonValue taken;
        taken.MoveFrom(std::move(other));
        Destroy();
        MoveFrom(std::move(taken));
    }
    return *this;
}

// Afterwards the kind still names a payload that has ended, so only the destructor may stop here;
// Destroy goes on to reset the kind.
void JsonValue::Release() noexcept {
    switch (_kind) {
        case Kind::String: _string.~basic_string(); break;
        case Kind::Array: _items.~ArrayItems(); break;
        case Kind::Object: _members.~ObjectMembers(); break;
        default: break;
    }
}

// This must hold no string or container, since placement new ends nothing. Until MoveFrom marks
// other null, other's kind names a payload that is already gone, so nothing may run in between
// that could destroy other.
void JsonValue::MoveHeap(JsonValue& other) noexcept {
    // The husk is ended here, so other can be marked null without leaking.
    switch (other._kind) {
        case Kind::String:
            new (&_string) std::string(std::move(other._string));
            other._string.~basic_string();
            break;
        case Kind::Array:
            new (&_items) ArrayItems(std::move(other._items));
            other._items.~ArrayItems();
            break;
        case Kind::Object:
            new (&_members) ObjectMembers(std::move(other._members));
            other._members.~ObjectMembers();
            break;
        default: break;
    }
}

// The position is left alone; in an assignment the MoveFrom that follows brings the source's
// position along.
void JsonValue::Destroy() noexcept {
    Release();
    _kind = Kind::Null;
    _isInteger = false;
    _bool = false;
}

// Expects this to be null. Containers copy their children through the copy constructor, so the
// copy is deep and recurses once per nesting level.
void JsonValue::CopyFrom(const JsonValue& other) {
    switch (other._kind) {
        case Kind::Null: break;
        case Kind::Bool: _bool = other._bool; break;
        case Kind::Number: _number = other._number; break;
        case Kind::String: new (&_string) std::string(other._string); break;
        case Kind::Array: new (&_items) ArrayItems(other._items); break;
        case Kind::Object: new (&_members) ObjectMembers(other._members); break;
    }
    // The kind changes only after the payload exists: if an allocation above throws, this value
    // still reads as null.
    _kind = other._kind;
    _isInteger = other._isInteger;
    _pos = other._pos;
}

std::string& JsonValue::InitString() {
    new (&_string) std::string();
    _kind = Kind::String;
    return _string;
}

JsonValue::ArrayItems& JsonValue::InitArray() {
    new (&_items) ArrayItems();
    _kind = Kind::Array;
    return _items;
}

JsonValue::ObjectMembers& JsonValue::InitObject() {
    new (&_members) ObjectMembers();
    _kind = Kind::Object;
    return _members;
}

// The integer counts only when isInteger is set; callers pass 0 otherwise.
void JsonValue::InitNumber(double real, int64_t integer, bool isInteger) {
    _number = {real, integer};
    _isInteger = isInteger;
    _kind = Kind::Number;
}

JsonValue JsonValue::MakeNull() { return JsonValue(); }

JsonValue JsonValue::MakeBool(bool value) {
    JsonValue v;
    v._kind = Kind::Bool;
    v._bool = value;
    return v;
}

JsonValue JsonValue::MakeNumber(double value) {
    JsonValue v;
    // The upper bound is 2^63 itself, which does not fit; the lower bound -2^63 does.
    bool integral = std::isfinite(value) && value == std::trunc(value) && value >= -9223372036854775808.0 &&
                    value < 9223372036854775808.0;
    // The range test has to come before the cast, because converting a double outside int64 is
    // undefined. 3.0 stores the integer 3, while 2.5 and 1e19 store 0 with the flag off.
    v.InitNumber(value, integral ? static_cast<int64_t>(value) : 0, integral);
    return v;
}

JsonValue JsonValue::MakeInt(int64_t value) {
    JsonValue v;
    // The double may round where the integer does not: 9007199254740993 keeps its last digit in
    // AsInt, but AsNumber gives 9007199254740992.
    v.InitNumber(static_cast<double>(value), value, true);
    return v;
}

JsonValue JsonValue::MakeString(std::string value) {
    JsonValue v;
    v.InitString() = std::move(value);
    return v;
}

JsonValue JsonValue::MakeArray() {
    JsonValue v;
    v.InitArray();
    return v;
}

JsonValue JsonValue::MakeObject() {
    JsonValue v;
    v.InitObject();
    return v;
}

const char* JsonValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "bool";
        case Kind::Number: return "number";
        case Kind::String: return "string";
        case Kind::Array: return "array";
        case Kind::Object: return "object";
    }
    return "?";
}

bool JsonValue::AsBool() const { return _kind == Kind::Bool && _bool; }

double JsonValue::AsNumber() const { return _kind == Kind::Number ? _number.real : 0.0; }

bool JsonValue::IsInteger() const { return _kind == Kind::Number && _isInteger; }

int64_t JsonValue::AsInt() const {
    if (_kind != Kind::Number) return 0;
    if (_isInteger) return _number.integer;
    double d = _number.real;
    // NaN compares false with both bounds below and would reach the cast, so it is sorted out
    // first. After the bounds, -2.7 gives -2 and 1e300 gives the largest int64.
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

const std::string& JsonValue::AsString() const { return _kind == Kind::String ? _string : SharedEmptyString(); }

const JsonValue::ArrayItems& JsonValue::Items() const {
    static const ArrayItems empty;
    return _kind == Kind::Array ? _items : empty;
}

size_t JsonValue::Size() const {
    if (_kind == Kind::Array) return _items.size();
    if (_kind == Kind::Object) return _members.size();
    return 0;
}

const JsonValue& JsonValue::operator[](size_t i) const {
    if (_kind == Kind::Array && i < _items.size()) return _items[i];
    return SharedNull();
}

const JsonValue::ObjectMembers& JsonValue::Members() const {
    static const ObjectMembers empty;
    return _kind == Kind::Object ? _members : empty;
}

// The result points into the member vector, so a later Set that appends may leave it dangling.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (_kind != Kind::Object) return nullptr;
    // Content objects have a handful of members; a scan beats any index at that size.
    for (const Member& m : _members) {
        if (m.first == key) return &m.second;
    }
    return nullptr;
}

const JsonValue& JsonValue::Get(std::string_view key) const {
    const JsonValue* v = Find(key);
    return v ? *v : SharedNull();
}

bool JsonValue::Has(std::string_view key) const { return Find(key) != nullptr; }

void JsonValue::Push(JsonValue value) {
    if (_kind == Kind::Null) InitArray();
    if (_kind != Kind::Array) {
        Log::Error(std::string("JsonValue::Push on a ") + KindName(_kind) + ", value dropped", "Json");
        return;
    }
    _items.push_back(std::move(value));
}

void JsonValue::Set(std::string key, JsonValue value) {
    if (_kind == Kind::Null) InitObject();
    if (_kind != Kind::Object) {
        Log::Error(std::string("JsonValue::Set(\"") + key + "\") on a " + KindName(_kind) + ", value dropped",
                   "Json");
        return;
    }
    // This search keeps keys unique, which operator== relies on. It also makes building an object
    // of n members take time that grows with n squared.
    for (Member& m : _members) {
        if (m.first == key) {
            m.second = std::move(value);
            return;
        }
    }
    _members.emplace_back(std::move(key), std::move(value));
}

bool JsonValue::operator==(const JsonValue& other) const {
    if (_kind != other._kind) return false;
    switch (_kind) {
        case Kind::Null: return true;
        case Kind::Bool: return _bool == other._bool;
        case Kind::Number:
            // Comparing as integers tells apart values beyond 2^53 that share one double. If
            // either side is not an integer the doubles decide, so a NaN is unequal even to
            // itself.
            if (_isInteger && other._isInteger) return _number.integer == other._number.integer;
            return _number.real == other._number.real;
        case Kind::String: return _string == other._string;
        case Kind::Array: return _items == other._items;
        case Kind::Object:
            // Keys are unique, so equal sizes plus every member found equal is enough.
            if (_members.size() != other._members.size()) return false;
            for (const Member& m : _members) {
                const JsonValue* o = other.Find(m.first);
                if (!o || !(*o == m.second)) return false;
            }
            return true;
    }
    return false;
}

std::string JsonError::Describe() const {
    std::string where = FormatPos(file, pos);
    return where.empty() ? message : where + ": " + message;
}

}  // namespace engine
