#pragma once
// The named events of one character ("OnDeath", "OnRespawn", ...), on the character's object.
//
// Parts of a character that do not know each other meet here: abilities register for "OnDeath"
// when they are set up, the health executes it when the character dies. Each name has one
// argument list, fixed by the first registration or execution; using a name with other
// arguments is reported and ignored. Arguments are passed with exactly the registered types,
// e.g. Execute("OnDeath", position, force, attacker) with a SceneObject* attacker (null for none).
//
// Handlers run in the order they were registered, with the raising rules of engine::Notification.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Callbacks.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace character {

class CharacterEvents : public engine::Behaviour {
public:
    static constexpr const char* ON_DEATH = "OnDeath";
    static constexpr const char* ON_RESPAWN = "OnRespawn";
    // "OnDeath": death position, death force, attacker object (may be null).
    using DeathHandler = engine::Callback<engine::Vector3, engine::Vector3, engine::SceneObject*>;

    static void Reflect(engine::TypeBuilder<CharacterEvents>& t);

    // The events of the character `object` belongs to: on the object itself or a parent.
    static CharacterEvents* Find(const engine::SceneObject& object);

    template <class... A>
    void Register(std::string_view name, const engine::Callback<A...>& handler) {
        if (auto* slot = SlotFor<A...>(name, true)) slot->handlers.AddListener(handler);
    }
    template <class T, class... A>
    void Register(std::string_view name, T* target, void (T::*method)(A...)) {
        Register(name, engine::Callback<A...>::Make(target, method));
    }
    template <class... A>
    void Unregister(std::string_view name, const engine::Callback<A...>& handler) {
        if (auto* slot = SlotFor<A...>(name, false)) slot->handlers.RemoveListener(handler);
    }
    template <class T, class... A>
    void Unregister(std::string_view name, T* target, void (T::*method)(A...)) {
        Unregister(name, engine::Callback<A...>::Make(target, method));
    }

    template <class... A>
    void Execute(std::string_view name, A... args) {
        if (auto* slot = SlotFor<std::decay_t<A>...>(name, true)) slot->handlers.Raise(args...);
    }


private:
    struct Slot {
        virtual ~Slot() = default;
        std::type_index signature = typeid(void);
    };
    template <class... A>
    struct TypedSlot final : Slot {
        engine::Notification<A...> handlers;
    };

    template <class... A>
    TypedSlot<A...>* SlotFor(std::string_view name, bool create) {
        const std::type_index signature = typeid(TypedSlot<A...>);
        auto it = _slots.find(std::string(name));
        if (it == _slots.end()) {
            if (!create) return nullptr;
            auto slot = std::make_unique<TypedSlot<A...>>();
            slot->signature = signature;
            auto* raw = slot.get();
            _slots.emplace(std::string(name), std::move(slot));
            return raw;
        }
        if (it->second->signature != signature) {
            ReportMismatch(name);
            return nullptr;
        }
        return static_cast<TypedSlot<A...>*>(it->second.get());
    }
    void ReportMismatch(std::string_view name) const;

    std::unordered_map<std::string, std::unique_ptr<Slot>> _slots;
};

}  // namespace character
