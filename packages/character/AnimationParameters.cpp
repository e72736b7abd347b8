/*
 * Turns parameter names into ids and moves values by id, either through the table's own maps or
 * through a bound engine animator. Hashing also records the name in one process-wide,
 * mutex-guarded table, which is what lets NameOf go back from id to name; an id that never came
 * from Hash has no name there.
 */
#include "packages/character/AnimationParameters.h"

#include <cstdint>
#include <mutex>

#include "engine/animation/Animator.h"
#include "engine/content/Reflection.h"

namespace character {
namespace {

struct NameTable {
    std::mutex lock;
    std::unordered_map<int, std::string> names;
};

// A function-local static is built on first use, so names can be hashed even while other globals
// are being initialised.
NameTable& Names() {
    static NameTable table;
    return table;
}

}  // namespace

int AnimationParameters::Hash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Bytes are taken as unsigned: a signed char above 127 would sign-extend, flip the upper bits
    // of h and give another id.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    const int id = static_cast<int>(h);
    NameTable& table = Names();
    std::lock_guard<std::mutex> guard(table.lock);
    // Keeps the first name if two names share an id.
    table.names.try_emplace(id, name);
    return id;
}

const std::string* AnimationParameters::NameOf(int id) {
    NameTable& table = Names();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.names.find(id);
    // The pointer stays good after the lock is released: entries are never erased or changed, and
    // rehashing an unordered_map does not move its elements.
    return it == table.names.end() ? nullptr : &it->second;
}

void AnimationParameterTable::Reflect(engine::TypeBuilder<AnimationParameterTable>&) {}

// Looks up with find rather than [], so reading an unset parameter adds no entry and leaves
// Count() alone.
bool AnimationParameterTable::ReadBool(int id) const {
    auto it = _bools.find(id);
    return it != _bools.end() && it->second;
}

float AnimationParameterTable::ReadFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

void AnimatorParameters::Bind(engine::Animator* animator) { _animator.Reset(animator); }

void AnimatorParameters::WriteBool(int id, bool value) {
    // Ids above the int range are held as negative numbers; the cast restores the same 32 bits.
    // Without a live animator the write is dropped.
    if (engine::Animator* a = _animator.Get()) a->SetBoolIfDeclared(static_cast<uint32_t>(id), value);
}

void AnimatorParameters::WriteFloat(int id, float value) {
    if (engine::Animator* a = _animator.Get()) a->SetFloatIfDeclared(static_cast<uint32_t>(id), value);
}

bool AnimatorParameters::ReadBool(int id) const {
    const engine::Animator* a = _animator.Get();
    return a && a->GetBoolIfDeclared(static_cast<uint32_t>(id));
}

float AnimatorParameters::ReadFloat(int id) const {
    const engine::Animator* a = _animator.Get();
    return a ? a->GetFloatIfDeclared(static_cast<uint32_t>(id)) : 0.0f;
}

}  // namespace character
