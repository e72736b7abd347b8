#pragma once
// Everything the physics world owns: the backend's world, the collider records in their slots,
// the collision matrix and the trigger pass. PhysicsWorld::Impl is this under the header's name;
// it lives in a header of its own so the character queries can reach it too. Physics module
// internal.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ChangeGrid.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/QueryCallbacks.h"

namespace engine::physicsdetail {

// A handle is (slot index + 1) in the high bits and the slot's generation in the low byte,
// so handles sort by slot and a reused slot never hands out a handle seen before (within
// 255 reuses of the same slot).
inline constexpr uint32_t GENERATION_BITS = 8;
inline constexpr uint32_t GENERATION_MASK = (1u << GENERATION_BITS) - 1;
inline constexpr uint32_t MAX_SLOTS = (1u << (32 - GENERATION_BITS)) - 2;

struct WorldState {
    // Decides which pairs the simulation builds contacts for: never triggers, never two
    // bodies that cannot move, and only layers the matrix lets collide.
    struct PairFilter : btOverlapFilterCallback {
        explicit PairFilter(const WorldState& impl) : _impl(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    private:
        const WorldState& _impl;
    };

    template <typename Fn>
    struct LeafVisitor : btDbvt::ICollide {
        explicit LeafVisitor(Fn& fn) : _fn(fn) {}
        using btDbvt::ICollide::Process;
        void Process(const btDbvtNode* leaf) override {
            auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
            _fn(static_cast<btCollisionObject*>(proxy->m_clientObject));
        }

    private:
        Fn& _fn;
    };

    WorldState();
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    bool LayersCollide(int a, int b) const { return ValidLayer(a) && ValidLayer(b) && (layerMasks[a] & (1u << b)) != 0; }

    ColliderRecord* Find(ColliderId id) const;
    // Find, logging a warning that names the operation when the handle is dead.
    ColliderRecord* Get(ColliderId id, const char* operation) const;

    // Calls fn for every object in the broadphase whose (padded) bounds meet [lo, hi].
    template <typename Fn>
    void ForEachCandidate(const btVector3& lo, const btVector3& hi, Fn fn) {
        for (const btDbvt& set : broadphase.m_sets) ForEachCandidateIn(set, lo, hi, fn);
    }

    template <typename Fn>
    void ForEachCandidateIn(const btDbvt& set, const btVector3& lo, const btVector3& hi, Fn& fn) {
        const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
        LeafVisitor<Fn> visitor(fn);
        set.collideTVNoStackAlloc(set.m_root, volume, nodeStack, visitor);
    }

    ColliderId Insert(std::unique_ptr<ColliderRecord> collider);
    void AddToWorld(ColliderRecord& c);
    void RemoveFromWorld(ColliderRecord& c);
    // Bodies asleep on something that vanishes or moves would float; wake them.
    void WakeAround(const btVector3& lo, const btVector3& hi);

    // Call whenever a collider moves or changes what it overlaps: the next Step tests it anew.
    void MarkChanged(ColliderRecord& c) { c.changedAt = stepIndex + 1; }
    // Stamps the change grid where the collider's bounds are now (and, through its
    // broadphase entry, where they were until the broadphase hears of the change).
    void MarkGeometry(const ColliderRecord& c, bool withBroadphaseBounds);
    void MarkBounds(const btVector3& lo, const btVector3& hi) { changes.Mark(lo.x(), lo.z(), hi.x(), hi.z()); }
    // Whether anything that could block this character changed near where it rests since `stamp`.
    bool ChangedAround(const ColliderRecord& character, uint64_t stamp) const;
    // Dynamic bodies move inside the simulation; find out which did this step.
    void NoteSimulatedMotion();
    void RefreshPairs(ColliderRecord& c);
    void UpdateBounds(ColliderRecord& c);

    void UpdateTriggers();
    bool Overlaps(const ColliderRecord& trigger, const btVector3& lo, const btVector3& hi, const ColliderRecord& other);

    bool BlocksCharacter(const ColliderRecord& character, const ColliderRecord* other) const {
        return other && other != &character && other->enabled && !other->isTrigger && LayersCollide(character.layer, other->layer);
    }
    bool PassesQuery(const ColliderRecord* c, uint32_t layerMask, bool hitTriggers) const {
        return c && c->enabled && (hitTriggers || !c->isTrigger) && (layerMask & LayerBit(c->layer)) != 0;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;

    uint32_t layerMasks[LAYER_COUNT];
    bool matrixChanged = false;
    uint64_t stepIndex = 0;
    uint64_t visitMark = 0;
    PhysVec3 gravity{0, -9.81f, 0};

    std::vector<std::unique_ptr<ColliderRecord>> slots;
    std::vector<uint8_t> generations;
    std::vector<uint32_t> freeSlots;
    size_t liveCount = 0;

    // What changed where, for characters at rest (see ChangeGrid).
    ChangeGrid changes;

    std::vector<TriggerEvent> events;
    std::vector<ColliderId> inside;
    btNodeStack nodeStack;
    // Placed where a character might go, to ask what it would overlap there.
    btCollisionObject probe;
    mutable std::vector<RayRecord> rayRecords;
};

}  // namespace engine::physicsdetail
