#pragma once
// The named values a tree's tasks share: the patrol route, the target to chase, tuning numbers.
// Each variable keeps the type it was declared with; setting a value of another type is refused
// with a message, so a typo in content or code cannot silently turn a route into a number.
//
// Tasks do not look variables up by name while ticking: they hold a VariableRef, bound once when
// the tree is built, which reaches the value through its slot index.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"

namespace behaviourtree {

using ObjectRef = engine::Ref<engine::SceneObject>;
using ObjectList = std::vector<ObjectRef>;

// In the order of VariableValue's alternatives.
enum class VariableType { Float, Int, Bool, Object, ObjectList, Vector3 };

using VariableValue = std::variant<float, int, bool, ObjectRef, ObjectList, engine::Vector3>;

template <class T>
inline constexpr bool IS_VARIABLE_TYPE = std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, bool> ||
                                         std::is_same_v<T, ObjectRef> || std::is_same_v<T, ObjectList> ||
                                         std::is_same_v<T, engine::Vector3>;

template <class T>
constexpr VariableType VariableTypeOf() {
    static_assert(IS_VARIABLE_TYPE<T>, "shared variables hold float, int, bool, ObjectRef, ObjectList or Vector3");
    if constexpr (std::is_same_v<T, float>) return VariableType::Float;
    else if constexpr (std::is_same_v<T, int>) return VariableType::Int;
    else if constexpr (std::is_same_v<T, bool>) return VariableType::Bool;
    else if constexpr (std::is_same_v<T, ObjectRef>) return VariableType::Object;
    else if constexpr (std::is_same_v<T, ObjectList>) return VariableType::ObjectList;
    else return VariableType::Vector3;
}

// The names content uses: "float", "int", "bool", "object", "objectList", "vector3".
const char* VariableTypeName(VariableType type);
bool ParseVariableType(std::string_view name, VariableType& out);
VariableValue DefaultValue(VariableType type);
inline VariableType TypeOfValue(const VariableValue& value) { return static_cast<VariableType>(value.index()); }

class SharedVariables {
public:
    static constexpr int NO_SLOT = -1;

    // Slot of an existing variable of that type, or of a new one holding the type's zero value.
    // NO_SLOT with a message when the name is taken by another type.
    int Declare(std::string_view name, VariableType type, std::string& error);
    // Declares (or re-types) a variable with a starting value that Restore() goes back to. A
    // variable of the same type that code has already set keeps that value: the game may hand a
    // robot its route before the tree is (re)built.
    int Define(std::string_view name, VariableValue initial);
    // An object variable that, while empty, is filled with the first active object carrying the tag.
    void SetFindTag(int slot, std::string tag);

    // Refused (false, with a message) when the variable exists with another type; a new name is
    // declared with the value's type.
    bool Set(std::string_view name, VariableValue value, std::string& error);

    int SlotOf(std::string_view name) const;
    bool Has(std::string_view name) const { return SlotOf(name) != NO_SLOT; }
    size_t Count() const { return _entries.size(); }
    const std::string& NameAt(int slot) const { return _entries[static_cast<size_t>(slot)].name; }
    VariableType TypeAt(int slot) const { return TypeOfValue(_entries[static_cast<size_t>(slot)].value); }
    const VariableValue& ValueAt(int slot) const { return _entries[static_cast<size_t>(slot)].value; }

    template <class T>
    T* At(int slot) {
        if (slot < 0 || static_cast<size_t>(slot) >= _entries.size()) return nullptr;
        return std::get_if<T>(&_entries[static_cast<size_t>(slot)].value);
    }
    template <class T>
    const T* At(int slot) const {
        return const_cast<SharedVariables*>(this)->At<T>(slot);
    }
    // nullptr when missing or of another type.
    template <class T>
    const T* Find(std::string_view name) const {
        return At<T>(SlotOf(name));
    }

    // Fills empty object variables that name a tag; cheap when there are none.
    void ResolveTags();
    // Back to the values content defined; variables made in code keep theirs.
    void Restore();
    void Clear();

private:
    struct Entry {
        std::string name;
        VariableValue value;
        VariableValue initial;
        bool defined = false;   // has a starting value from content
        bool assigned = false;  // set through Set()
        std::string findTag;
    };
    std::vector<Entry> _entries;
    std::vector<int> _taggedSlots;
};

// A task's handle on one shared variable, by name until bound, then by slot.
template <class T>
class VariableRef {
public:
    VariableRef() = default;
    explicit VariableRef(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) {
        _name = std::move(name);
        _variables = nullptr;
        _slot = SharedVariables::NO_SLOT;
    }

    // Declares the variable in `variables` when it is missing. False with a message when the name
    // is empty or taken by another type.
    bool Bind(SharedVariables& variables, std::string& error) {
        _variables = nullptr;
        _slot = SharedVariables::NO_SLOT;
        if (_name.empty()) {
            error = "no variable name given";
            return false;
        }
        const int slot = variables.Declare(_name, VariableTypeOf<T>(), error);
        if (slot == SharedVariables::NO_SLOT) return false;
        _variables = &variables;
        _slot = slot;
        return true;
    }
    bool IsBound() const { return _variables != nullptr; }

    T* Get() const { return _variables ? _variables->template At<T>(_slot) : nullptr; }

private:
    std::string _name;
    SharedVariables* _variables = nullptr;
    int _slot = SharedVariables::NO_SLOT;
};

}  // namespace behaviourtree
