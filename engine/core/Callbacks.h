#pragma once
// Callback lists.
//
// A `Callback<Args...>` is one (target, method) entry. Two entries are equal when both the target
// and the method are, so code can build a fresh entry for the same object and method to remove the
// one it added earlier. Free functions and keyed functions are entries too.
//
// `Notification<Args...>` is a list of code-added entries. `Callbacks<Args...>` adds the entries
// bound by designers in content; those run first and survive `RemoveAllListeners()`.
//
// Raising rules, relied on throughout the game:
//  - entries run synchronously, in order of addition; an entry added twice runs twice;
//  - one removal removes every equal entry; removing an absent entry does nothing;
//  - a raise runs a snapshot: entries added or removed meanwhile take effect from the next raise;
//  - an entry whose target engine object has been destroyed is skipped;
//  - an exception thrown by an entry leaves the raise at once (it propagates to the raiser).
// Raising allocates nothing; the list is copied only when changed during a raise.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/EngineObject.h"

namespace engine {

template <class... Args>
class Callback {
public:
    Callback() = default;

    template <class T>
    static Callback Make(T* target, void (T::*method)(Args...)) {
        Callback c;
        c._target = static_cast<const void*>(target);
        c._methodType = &typeid(method);
        static_assert(sizeof(method) <= sizeof(c._method), "member pointer too large");
        std::memcpy(c._method, &method, sizeof(method));
        c._invoke = &InvokeMember<T>;
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            c._life = static_cast<const EngineObject*>(target)->LifeToken();
        }
        return c;
    }

    static Callback Make(void (*function)(Args...)) {
        Callback c;
        c._target = nullptr;
        c._methodType = &typeid(function);
        std::memcpy(c._method, &function, sizeof(function));
        c._invoke = &InvokeFree;
        return c;
    }

    // An entry identified by `key` rather than by a method; `owner`, when given, is checked for
    // being alive before each call.
    static Callback Keyed(const void* key, std::function<void(Args...)> function, const EngineObject* owner = nullptr) {
        Callback c;
        c._target = key;
        c._methodType = &typeid(Callback);
        c._function = std::make_shared<std::function<void(Args...)>>(std::move(function));
        c._invoke = &InvokeFunction;
        if (owner) c._life = owner->LifeToken();
        return c;
    }

    bool operator==(const Callback& other) const {
        return _target == other._target && _methodType && other._methodType && *_methodType == *other._methodType &&
               (_function ? other._function != nullptr : std::memcmp(_method, other._method, sizeof(_method)) == 0);
    }

    bool IsValid() const { return _invoke != nullptr; }
    // False once the target engine object has been destroyed.
    bool IsAlive() const { return !_life || _life->target != nullptr; }
    const void* Target() const { return _target; }

    void Invoke(Args... args) const { _invoke(*this, std::forward<Args>(args)...); }

private:
    template <class T>
    static void InvokeMember(const Callback& c, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, c._method, sizeof(method));
        (static_cast<T*>(const_cast<void*>(c._target))->*method)(std::forward<Args>(args)...);
    }
    static void InvokeFree(const Callback& c, Args... args) {
        void (*function)(Args...);
        std::memcpy(&function, c._method, sizeof(function));
        function(std::forward<Args>(args)...);
    }
    static void InvokeFunction(const Callback& c, Args... args) { (*c._function)(std::forward<Args>(args)...); }

    const void* _target = nullptr;
    const std::type_info* _methodType = nullptr;
    alignas(void*) unsigned char _method[2 * sizeof(void*)] = {};
    void (*_invoke)(const Callback&, Args...) = nullptr;
    std::shared_ptr<EngineObject::Life> _life;
    std::shared_ptr<std::function<void(Args...)>> _function;
};

template <class... Args>
class Notification {
public:
    using Entry = Callback<Args...>;

    void AddListener(const Entry& entry) { Mutable().push_back(entry); }
    template <class T>
    void AddListener(T* target, void (T::*method)(Args...)) {
        AddListener(Entry::Make(target, method));
    }
    void AddListener(void (*function)(Args...)) { AddListener(Entry::Make(function)); }

    void RemoveListener(const Entry& entry) {
        if (!_entries) return;
        bool found = false;
        for (const Entry& e : *_entries) found = found || e == entry;
        if (!found) return;
        auto& list = Mutable();
        std::erase_if(list, [&](const Entry& e) { return e == entry; });
    }
    template <class T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        RemoveListener(Entry::Make(target, method));
    }
    void RemoveListener(void (*function)(Args...)) { RemoveListener(Entry::Make(function)); }

    void RemoveAllListeners() {
        if (_entries) Mutable().clear();
    }

    size_t ListenerCount() const { return _entries ? _entries->size() : 0; }
    bool Contains(const Entry& entry) const {
        if (!_entries) return false;
        for (const Entry& e : *_entries)
            if (e == entry) return true;
        return false;
    }

    void Raise(Args... args) const {
        if (!_entries) return;
        std::shared_ptr<const std::vector<Entry>> snapshot = _entries;
        for (const Entry& e : *snapshot) {
            if (e.IsAlive()) e.Invoke(args...);
        }
    }
    void Invoke(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    std::vector<Entry>& Mutable() {
        if (!_entries) {
            _entries = std::make_shared<std::vector<Entry>>();
        } else if (_entries.use_count() > 1) {
            // A raise holds the current list: leave it untouched and change a copy.
            _entries = std::make_shared<std::vector<Entry>>(*_entries);
        }
        return *_entries;
    }

    std::shared_ptr<std::vector<Entry>> _entries;
};

// A callback list with designer-bound entries (from content) ahead of the code-added ones.
template <class... Args>
class Callbacks : public Notification<Args...> {
public:
    struct Bound {
        Ref<EngineObject> target;
        std::function<void(Args...)> call;
        std::string description;  // "Object/Path.Method", for diagnostics
    };

    void AddBound(Bound bound) { _bound.push_back(std::move(bound)); }
    void ClearBound() { _bound.clear(); }
    const std::vector<Bound>& BoundEntries() const { return _bound; }
    size_t BoundCount() const { return _bound.size(); }

    void Raise(Args... args) const {
        if (!_bound.empty()) {
            // Bound entries are only changed while content loads, never during a raise.
            for (const Bound& b : _bound) {
                if (b.target) b.call(args...);
            }
        }
        Notification<Args...>::Raise(args...);
    }
    void Invoke(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    std::vector<Bound> _bound;
};

}  // namespace engine
