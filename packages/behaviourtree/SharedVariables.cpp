/*
 * Stores a tree's shared values in one growing list and finds them by name or by position. A
 * position, once handed out, keeps meaning the same variable until Clear(), since entries are only
 * appended; VariableRef relies on this. Declare(), Define() and Set() can each create an entry,
 * and the flags they leave decide who wins later: a value from Set() survives a following Define()
 * of the same type, and Restore() touches only defined entries.
 */
#include "packages/behaviourtree/SharedVariables.h"

#include "engine/scene/World.h"

namespace behaviourtree {

namespace {

// Indexed by VariableType in both directions, so the order must match the enum: "bool" is at 2,
// which is VariableType::Bool.
constexpr const char* TYPE_NAMES[] = {"float", "int", "bool", "object", "objectList", "vector3"};

}  // namespace

const char* VariableTypeName(VariableType type) {
    const auto index = static_cast<size_t>(type);
    return index < std::size(TYPE_NAMES) ? TYPE_NAMES[index] : "?";
}

bool ParseVariableType(std::string_view name, VariableType& out) {
    for (size_t i = 0; i < std::size(TYPE_NAMES); ++i) {
        if (name == TYPE_NAMES[i]) {
            out = static_cast<VariableType>(i);
            return true;
        }
    }
    return false;
}

VariableValue DefaultValue(VariableType type) {
    switch (type) {
        case VariableType::Float: return 0.0f;
        case VariableType::Int: return 0;
        case VariableType::Bool: return false;
        case VariableType::Object: return ObjectRef();
        case VariableType::ObjectList: return ObjectList();
        case VariableType::Vector3: return engine::Vector3();
    }
    return 0.0f;
}

int SharedVariables::SlotOf(std::string_view name) const {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].name == name) return static_cast<int>(i);
    return NO_SLOT;
}

int SharedVariables::Declare(std::string_view name, VariableType type, std::string& error) {
    const int slot = SlotOf(name);
    if (slot != NO_SLOT) {
        if (TypeAt(slot) == type) return slot;
        error = "variable \"" + std::string(name) + "\" holds " + VariableTypeName(TypeAt(slot)) + ", not " + VariableTypeName(type);
        return NO_SLOT;
    }
    Entry entry;
    entry.name = std::string(name);
    entry.value = DefaultValue(type);
    entry.initial = entry.value;
    _entries.push_back(std::move(entry));
    return static_cast<int>(_entries.size() - 1);
}

// Works whichever side comes first. If the game set "speed" to 4.0f and content then defines it as
// 2.0f, the value stays 4 and initial becomes 2, so a later Restore() gives 2. An entry that was
// only declared, or holds another type, takes the new value at once.
int SharedVariables::Define(std::string_view name, VariableValue initial) {
    int slot = SlotOf(name);
    if (slot == NO_SLOT) {
        Entry entry;
        entry.name = std::string(name);
        entry.value = initial;
        _entries.push_back(std::move(entry));
        slot = static_cast<int>(_entries.size() - 1);
    } else if (TypeAt(slot) != TypeOfValue(initial) || !_entries[static_cast<size_t>(slot)].assigned) {
        _entries[static_cast<size_t>(slot)].value = initial;
        _entries[static_cast<size_t>(slot)].assigned = false;
    }
    Entry& entry = _entries[static_cast<size_t>(slot)];
    entry.initial = std::move(initial);
    entry.defined = true;
    return slot;
}

void SharedVariables::SetFindTag(int slot, std::string tag) {
    if (slot < 0 || static_cast<size_t>(slot) >= _entries.size() || TypeAt(slot) != VariableType::Object) return;
    Entry& entry = _entries[static_cast<size_t>(slot)];
    entry.findTag = std::move(tag);
    bool listed = false;
    for (int s : _taggedSlots) listed = listed || s == slot;
    if (!entry.findTag.empty() && !listed) _taggedSlots.push_back(slot);
}

bool SharedVariables::Set(std::string_view name, VariableValue value, std::string& error) {
    const int slot = SlotOf(name);
    if (slot == NO_SLOT) {
        Entry entry;
        entry.name = std::string(name);
        entry.initial = DefaultValue(TypeOfValue(value));
        entry.value = std::move(value);
        entry.assigned = true;
        _entries.push_back(std::move(entry));
        return true;
    }
    if (TypeAt(slot) != TypeOfValue(value)) {
        error = "variable \"" + std::string(name) + "\" holds " + VariableTypeName(TypeAt(slot)) + "; a value of type " +
                VariableTypeName(TypeOfValue(value)) + " was refused";
        return false;
    }
    _entries[static_cast<size_t>(slot)].value = std::move(value);
    _entries[static_cast<size_t>(slot)].assigned = true;
    return true;
}

void SharedVariables::ResolveTags() {
    for (int slot : _taggedSlots) {
        Entry& entry = _entries[static_cast<size_t>(slot)];
        // Define() may have given a tagged slot another type since; get_if then yields null and
        // the slot is skipped. A reference that still points to an object is left alone.
        auto* ref = std::get_if<ObjectRef>(&entry.value);
        if (ref && !*ref) ref->Reset(engine::World::Get().FindWithTag(entry.findTag));
    }
}

void SharedVariables::Restore() {
    for (Entry& entry : _entries)
        if (entry.defined) {
            entry.value = entry.initial;
            // Clearing this as well lets the next Define() overwrite the value again.
            entry.assigned = false;
        }
}

// Slots handed out before this are void: refs must be bound again, or they reach whatever variable
// next takes their number.
void SharedVariables::Clear() {
    _entries.clear();
    _taggedSlots.clear();
}

}  // namespace behaviourtree
