/*
 * Keeps one list of waiting copies per template and a table of the copies made here, keyed by
 * instance id. Get takes a live copy from the template's list or instantiates one and records it
 * in the table; Return uses that record to find the list the copy belongs to. Both work on the
 * single instance registered as a world system, so a world reset empties both tables together.
 */
#include "packages/character/ObjectPool.h"

#include <exception>

#include "engine/core/Log.h"

namespace character {

ObjectPool& ObjectPool::Instance() {
    static ObjectPool* pool = [] {
        auto* p = new ObjectPool();
        engine::World::Get().AddSystem(p);
        return p;
    }();
    return *pool;
}

engine::SceneObject* ObjectPool::Get(const std::shared_ptr<engine::Template>& original, const engine::Vector3& position,
                                     const engine::Quaternion& rotation, engine::SceneObject* parent) {
    if (!original) {
        engine::Log::Warning("asked for a copy of no template", "ObjectPool");
        return nullptr;
    }
    ObjectPool& self = Instance();
    Pool& pool = self._pools[original.get()];
    // The map key is a raw address. Holding the shared pointer keeps the template alive, so no
    // other template can turn up at the same address while this entry exists.
    if (!pool.original) pool.original = original;

    while (!pool.free.empty()) {
        engine::SceneObject* o = pool.free.back().Get();
        pool.free.pop_back();
        // Waiting copies can be destroyed while they sit in the list; such entries are dropped
        // until a usable one turns up or the list is empty.
        if (!o || o->IsDestroying()) continue;
        o->SetParent(parent, false);
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetRotation(rotation);
        // A user may have rescaled the copy while it was out.
        if (pool.scaleKnown) o->GetTransform().SetLocalScale(pool.scale);
        o->SetActive(true);
        return o;
    }

    engine::SceneObject* made = nullptr;
    try {
        made = engine::Instantiate(*original, position, rotation, parent);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("cannot make a copy of ") + original->Path() + ": " + e.what(), "ObjectPool");
        return nullptr;
    }
    // Taken from the first copy, before any caller can change its scale.
    if (!pool.scaleKnown) {
        pool.scale = made->GetTransform().LocalScale();
        pool.scaleKnown = true;
    }
    // Forget copies that were destroyed with their scenes now and then, so the table stays small.
    if (self._members.size() > 64 && self._members.size() % 64 == 0)
        std::erase_if(self._members, [](const auto& m) { return !m.second.object; });
    self._members[made->InstanceId()] = Member{engine::Ref<engine::SceneObject>(made), original.get()};
    return made;
}

void ObjectPool::Return(engine::SceneObject* object) {
    if (!object || object->IsDestroying()) return;
    ObjectPool& self = Instance();
    auto it = self._members.find(object->InstanceId());
    // The id alone is not enough: the record must still refer to this very object.
    if (it == self._members.end() || it->second.object.Get() != object) {
        engine::Destroy(object);
        return;
    }
    auto pool = self._pools.find(it->second.original);
    if (pool == self._pools.end()) {
        engine::Destroy(object);
        return;
    }
    // A second entry would let two later Get calls hand out the same object.
    for (const auto& waiting : pool->second.free)
        if (waiting.Get() == object) return;  // returned twice
    object->SetActive(false);
    object->SetParent(nullptr, true);
    pool->second.free.emplace_back(object);
}

bool ObjectPool::IsPooled(const engine::SceneObject* object) {
    if (!object) return false;
    const ObjectPool& self = Instance();
    auto it = self._members.find(object->InstanceId());
    return it != self._members.end() && it->second.object.Get() == object;
}

size_t ObjectPool::AvailableCount(const std::shared_ptr<engine::Template>& original) {
    ObjectPool& self = Instance();
    auto it = self._pools.find(original.get());
    if (it == self._pools.end()) return 0;
    size_t n = 0;
    for (const auto& o : it->second.free) n += o ? 1 : 0;
    return n;
}

// Copies still out after this are no longer known, so Return destroys them.
void ObjectPool::OnWorldReset() {
    _pools.clear();
    _members.clear();
}

}  // namespace character
