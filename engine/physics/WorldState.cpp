#include "engine/physics/WorldState.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/ShapeOverlap.h"

namespace engine::physicsdetail {
namespace {

// Grown around a body that goes away, to wake what rests on it.
constexpr float WAKE_MARGIN = 0.1f;
// Around a resting character, as far as any of its move's queries reach sideways: the skin, the
// ground tolerance and the ledge probe, rounded up.
constexpr float REST_REACH = 0.1f;

bool BoundsMeet(const btVector3& lo, const btVector3& hi, const ColliderRecord& other) {
    btVector3 otherLo, otherHi;
    other.Shape()->getAabb(other.body->getWorldTransform(), otherLo, otherHi);
    return TestAabbAgainstAabb2(lo, hi, otherLo, otherHi);
}

}  // namespace

bool WorldState::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ColliderRecord* a = RecordOf(p0);
    const ColliderRecord* b = RecordOf(p1);
    if (!a || !b || a->isTrigger || b->isTrigger) return false;
    if (a->type != BodyType::Dynamic && b->type != BodyType::Dynamic) return false;
    return _impl.LayersCollide(a->layer, b->layer);
}

WorldState::WorldState() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), filter(*this) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only awake bodies get their bounds refreshed each step; whatever is moved from
    // outside refreshes its own (UpdateBounds), and bodies that fell asleep mid-step are
    // caught in NoteSimulatedMotion. Refreshing every static collider each step would also
    // keep pulling them out of the broadphase's set of resting objects.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(gravity));
    std::fill(std::begin(layerMasks), std::end(layerMasks), ALL_LAYERS);
}

WorldState::~WorldState() {
    for (auto& slot : slots)
        if (slot && slot->enabled) world.removeRigidBody(slot->body.get());
    slots.clear();
}

ColliderRecord* WorldState::Find(ColliderId id) const {
    const uint32_t slot = id >> GENERATION_BITS;
    if (slot == 0 || slot > slots.size()) return nullptr;
    ColliderRecord* c = slots[slot - 1].get();
    return c && c->id == id ? c : nullptr;
}

ColliderRecord* WorldState::Get(ColliderId id, const char* operation) const {
    ColliderRecord* c = Find(id);
    if (!c) Log::Warning(std::string(operation) + ": no collider " + IdText(id), LOG_CONTEXT);
    return c;
}

ColliderId WorldState::Insert(std::unique_ptr<ColliderRecord> collider) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        if (slots.size() >= MAX_SLOTS) {
            Log::Error("too many colliders", LOG_CONTEXT);
            return INVALID_COLLIDER;
        }
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        generations.push_back(1);
    }
    collider->id = ((index + 1) << GENERATION_BITS) | generations[index];
    collider->body->setUserPointer(collider.get());
    slots[index] = std::move(collider);
    ColliderRecord& c = *slots[index];
    c.lastPose = c.body->getWorldTransform();
    if (c.enabled) AddToWorld(c);
    ++liveCount;
    return c.id;
}

void WorldState::MarkGeometry(const ColliderRecord& c, bool withBroadphaseBounds) {
    if (withBroadphaseBounds)
        if (const btBroadphaseProxy* proxy = c.body->getBroadphaseHandle()) MarkBounds(proxy->m_aabbMin, proxy->m_aabbMax);
    btVector3 lo, hi;
    c.body->getAabb(lo, hi);
    MarkBounds(lo, hi);
}

bool WorldState::ChangedAround(const ColliderRecord& character, uint64_t stamp) const {
    btVector3 lo, hi;
    character.body->getAabb(lo, hi);
    const float reach = REST_REACH + character.motion.skinWidth;
    return changes.LatestIn(lo.x() - reach, lo.z() - reach, hi.x() + reach, hi.z() + reach) > stamp;
}

void WorldState::AddToWorld(ColliderRecord& c) {
    MarkChanged(c);
    world.addRigidBody(c.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    MarkGeometry(c, false);
    if (c.type == BodyType::Dynamic) {
        // The world only hands its gravity to bodies that want it, and only while awake.
        c.body->setGravity(c.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        c.body->activate(true);
    }
}

void WorldState::RemoveFromWorld(ColliderRecord& c) {
    btVector3 lo, hi;
    c.body->getAabb(lo, hi);
    world.removeRigidBody(c.body.get());
    MarkBounds(lo, hi);
    WakeAround(lo, hi);
}

void WorldState::WakeAround(const btVector3& lo, const btVector3& hi) {
    const btVector3 pad(WAKE_MARGIN, WAKE_MARGIN, WAKE_MARGIN);
    ForEachCandidate(lo - pad, hi + pad, [](btCollisionObject* object) {
        const ColliderRecord* other = RecordOf(object);
        if (other && other->type == BodyType::Dynamic) object->activate(true);
    });
}

void WorldState::NoteSimulatedMotion() {
    for (const auto& slot : slots) {
        ColliderRecord* c = slot.get();
        if (!c || c->type != BodyType::Dynamic || !c->enabled) continue;
        const btTransform& pose = c->body->getWorldTransform();
        if (pose == c->lastPose) continue;
        btVector3 lo, hi;
        c->Shape()->getAabb(c->lastPose, lo, hi);
        MarkBounds(lo, hi);
        MarkGeometry(*c, false);
        c->lastPose = pose;
        c->changedAt = stepIndex;
        // Fell asleep at the end of this step after moving: the bounds pass skipped it.
        if (!c->body->isActive()) world.updateSingleAabb(c->body.get());
    }
}

void WorldState::RefreshPairs(ColliderRecord& c) {
    MarkChanged(c);
    if (!c.enabled) return;
    MarkGeometry(c, false);
    world.refreshBroadphaseProxy(c.body.get());
    if (c.type == BodyType::Dynamic) c.body->activate(true);
}

void WorldState::UpdateBounds(ColliderRecord& c) {
    MarkChanged(c);
    if (!c.enabled) return;
    MarkGeometry(c, true);
    world.updateSingleAabb(c.body.get());
}

void WorldState::UpdateTriggers() {
    for (const auto& slot : slots) {
        ColliderRecord* trigger = slot.get();
        if (!trigger || !trigger->isTrigger || !trigger->enabled) continue;
        btVector3 lo, hi;
        trigger->Shape()->getAabb(trigger->body->getWorldTransform(), lo, hi);
        inside.clear();
        const std::vector<ColliderId>& before = trigger->occupants;
        const bool triggerStill = trigger->changedAt < stepIndex;
        const uint64_t mark = ++visitMark;
        auto visit = [&](btCollisionObject* object) {
            ColliderRecord* other = RecordOf(object);
            if (!other || other == trigger) return;
            other->visitMark = mark;
            if (!LayersCollide(trigger->layer, other->layer)) return;
            const bool overlapping = triggerStill && other->changedAt < stepIndex
                                         ? std::binary_search(before.begin(), before.end(), other->id)
                                         : Overlaps(*trigger, lo, hi, *other);
            if (overlapping) inside.push_back(other->id);
        };
        if (triggerStill) {
            // The broadphase keeps colliders that have not moved for a while in a set of
            // their own, and anything moved is put back among the moving. Against a trigger
            // that stayed put only the moving ones can change anything; the resting ones
            // that were inside are carried over (or re-tested if they changed in place).
            ForEachCandidateIn(broadphase.m_sets[0], lo, hi, visit);
            for (ColliderId id : before) {
                ColliderRecord* other = Find(id);
                if (!other || !other->enabled || other->visitMark == mark) continue;
                if (!LayersCollide(trigger->layer, other->layer)) continue;
                if (other->changedAt < stepIndex || Overlaps(*trigger, lo, hi, *other)) inside.push_back(id);
            }
        } else {
            for (const btDbvt& set : broadphase.m_sets) ForEachCandidateIn(set, lo, hi, visit);
        }
        std::sort(inside.begin(), inside.end());

        size_t i = 0, j = 0;
        while (i < before.size() || j < inside.size()) {
            if (j == inside.size() || (i < before.size() && before[i] < inside[j])) {
                events.push_back({TriggerEvent::Exit, trigger->id, before[i++]});
            } else if (i == before.size() || inside[j] < before[i]) {
                events.push_back({TriggerEvent::Enter, trigger->id, inside[j++]});
            } else {
                ++i;
                ++j;
            }
        }
        trigger->occupants.assign(inside.begin(), inside.end());
    }
}

bool WorldState::Overlaps(const ColliderRecord& trigger, const btVector3& lo, const btVector3& hi, const ColliderRecord& other) {
    // The broadphase pads its bounds; most candidates end here.
    if (!BoundsMeet(lo, hi, other)) return false;
    btCollisionObject* a = trigger.body.get();
    btCollisionObject* b = other.body.get();
    const Overlap quick = ShapeOverlap(trigger.Shape(), a->getWorldTransform(), other.Shape(), b->getWorldTransform());
    if (quick != Overlap::Unknown) return quick == Overlap::Yes;
    OverlapResult result;
    world.contactPairTest(a, b, result);
    return result.overlapping;
}

}  // namespace engine::physicsdetail
