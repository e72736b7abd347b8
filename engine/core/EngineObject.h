#pragma once
// Base of everything the engine can destroy: scene objects and their components.
// Each object owns a small life token; weak handles (Ref<T>) and callback entries hold the
// token, so they can tell that the object is gone without ever touching freed memory.
#include <cstdint>
#include <memory>

namespace engine {

class EngineObject {
public:
    struct Life {
        EngineObject* target = nullptr;
    };

    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    const std::shared_ptr<Life>& LifeToken() const { return _life; }
    // A process-wide unique id, handy for logs and stable ordering.
    uint64_t InstanceId() const { return _instanceId; }

protected:
    // Called by the owner when the object is destroyed for good: every handle reads empty from now on.
    void ReleaseLifeToken();

private:
    std::shared_ptr<Life> _life;
    uint64_t _instanceId;
};

// A weak handle on an engine object. Reads as empty (nullptr) once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        if (target) {
            _life = static_cast<const EngineObject*>(target)->LifeToken();
            _ptr = target;
        } else {
            _life.reset();
            _ptr = nullptr;
        }
    }

    T* Get() const { return (_life && _life->target) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    std::shared_ptr<EngineObject::Life> _life;
    T* _ptr = nullptr;
};

}  // namespace engine
