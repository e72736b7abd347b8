#pragma once
// The animation parameters a character writes ("Moving", "Speed", ...) and abilities read back.
//
// Locomotion and abilities talk to this small interface rather than to an animation system, so
// a character animates through whatever implements it: AnimationParameterTable keeps the values
// itself (characters without an animator, tests); AnimatorParameters forwards them to the
// engine's Animator. Parameters are addressed by name or by the id Hash(name) gives, which
// callers compute once; the id is the Animator's own hash of the name.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/EngineObject.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Animator;
}  // namespace engine

namespace character {

class AnimationParameters {
public:
    virtual ~AnimationParameters() = default;

    // A stable id for a parameter name (32-bit FNV-1a). Names hashed here can be read back with
    // NameOf, so an adapter can translate ids into another system's own.
    static int Hash(std::string_view name);
    static const std::string* NameOf(int id);

    void SetBool(int id, bool value) { WriteBool(id, value); }
    void SetFloat(int id, float value) { WriteFloat(id, value); }
    bool GetBool(int id) const { return ReadBool(id); }
    float GetFloat(int id) const { return ReadFloat(id); }
    void SetBool(std::string_view name, bool value) { WriteBool(Hash(name), value); }
    void SetFloat(std::string_view name, float value) { WriteFloat(Hash(name), value); }
    bool GetBool(std::string_view name) const { return ReadBool(Hash(name)); }
    float GetFloat(std::string_view name) const { return ReadFloat(Hash(name)); }

protected:
    virtual void WriteBool(int id, bool value) = 0;
    virtual void WriteFloat(int id, float value) = 0;
    virtual bool ReadBool(int id) const = 0;
    virtual float ReadFloat(int id) const = 0;
};

// Parameter values kept on the character itself. Unset parameters read false and 0.
class AnimationParameterTable : public engine::Behaviour, public AnimationParameters {
public:
    static void Reflect(engine::TypeBuilder<AnimationParameterTable>& t);

    size_t Count() const { return _bools.size() + _floats.size(); }

protected:
    void WriteBool(int id, bool value) override { _bools[id] = value; }
    void WriteFloat(int id, float value) override { _floats[id] = value; }
    bool ReadBool(int id) const override;
    float ReadFloat(int id) const override;

private:
    std::unordered_map<int, bool> _bools;
    std::unordered_map<int, float> _floats;
};

// The engine animator seen through the interface. Only parameters the animator declares are
// written or read (others read false and 0): an animator that does not declare "Moving" does not
// use it, and should not be warned about it every frame.
class AnimatorParameters final : public AnimationParameters {
public:
    AnimatorParameters() = default;
    explicit AnimatorParameters(engine::Animator* animator) { Bind(animator); }
    void Bind(engine::Animator* animator);
    engine::Animator* Animator() const { return _animator.Get(); }

protected:
    void WriteBool(int id, bool value) override;
    void WriteFloat(int id, float value) override;
    bool ReadBool(int id) const override;
    float ReadFloat(int id) const override;

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace character
