#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/CharacterMover.h"

namespace engine {

namespace {

constexpr const char* LOG_CONTEXT = "PhysicsWorld";
// A handle is (slot index + 1) in the high bits and the slot's generation in the low byte,
// so handles sort by slot and a reused slot never hands out a handle seen before (within
// 255 reuses of the same slot).
constexpr uint32_t GENERATION_BITS = 8;
constexpr uint32_t GENERATION_MASK = (1u << GENERATION_BITS) - 1;
constexpr uint32_t MAX_SLOTS = (1u << (32 - GENERATION_BITS)) - 2;
// Rays and sweeps longer than this lose all precision in their hit fractions.
constexpr float MAX_QUERY_DISTANCE = 100000.0f;
// Overlaps shallower than this are surfaces resting on each other, not a character stuck
// inside something.
constexpr float MIN_PENETRATION = 1e-4f;
// Shapes closer than this are touching, not overlapping: a trigger standing on the floor
// does not contain the floor.
constexpr float TOUCH_TOLERANCE = 1e-3f;
// Grown around a body that goes away, to wake what rests on it.
constexpr float WAKE_MARGIN = 0.1f;

btVector3 ToBt(const PhysVec3& v) { return {v.x, v.y, v.z}; }
PhysVec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const PhysQuat& q) { return {q.x, q.y, q.z, q.w}; }
PhysQuat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

std::string IdText(ColliderId id) { return std::to_string(id); }

bool ValidLayer(int layer) { return layer >= 0 && layer < LAYER_COUNT; }

struct Collider {
    ColliderId id = INVALID_COLLIDER;
    BodyType type = BodyType::Static;
    bool enabled = true;
    bool isTrigger = false;
    bool isCharacter = false;
    bool useGravity = true;
    int layer = 0;
    void* userData = nullptr;

    // Declared in the order they depend on each other, so they are destroyed in reverse:
    // the body uses the shapes, a mesh shape uses the mesh data, which points into the arrays.
    std::vector<PhysVec3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    // The shape tree: the root (handed to the body) is the last entry.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btRigidBody> body;

    // Triggers: the colliders found inside on the last Step, sorted.
    std::vector<ColliderId> occupants;
    // The step at whose end this collider was last moved, enabled or re-layered. Pairs of
    // colliders that both stayed put keep last step's overlap without a new test.
    uint64_t changedAt = 0;
    uint64_t visitMark = 0;  // the trigger pass's "seen by this trigger's query" stamp
    btTransform lastPose = btTransform::getIdentity();  // dynamic bodies: where the last step left them

    // Characters.
    btConvexShape* capsule = nullptr;
    CharacterMotion motion;
    bool grounded = false;

    btCollisionShape* Shape() const { return shapes.empty() ? nullptr : shapes.back().get(); }
};

Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

Collider* ColliderOf(const btBroadphaseProxy* proxy) {
    return proxy ? ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

btTransform MakeTransform(const PhysVec3& position, const PhysQuat& rotation) {
    return btTransform(ToBt(Normalize(rotation)), ToBt(position));
}

enum class Overlap { No, Yes, Unknown };

// Boxes overlap unless some axis separates them (face normals of either, and their cross
// products). Both are shrunk by half the touch tolerance so resting faces do not count.
bool BoxesOverlap(const btVector3& halfA, const btTransform& ta, const btVector3& halfB, const btTransform& tb) {
    const btVector3 shrink(TOUCH_TOLERANCE * 0.5f, TOUCH_TOLERANCE * 0.5f, TOUCH_TOLERANCE * 0.5f);
    const btVector3 ha = halfA - shrink, hb = halfB - shrink;
    const btMatrix3x3 toA = ta.getBasis().transpose();
    const btMatrix3x3 r = toA * tb.getBasis();  // B's axes seen from A
    const btVector3 t = toA * (tb.getOrigin() - ta.getOrigin());
    btScalar ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ar[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(along) > ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j] + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
            const btScalar rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    const btScalar t = len2 > btScalar(0) ? btClamped((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
    return a + ab * t;
}

btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    const btScalar eps = btScalar(1e-12);
    btScalar s = 0, t = 0;
    if (a <= eps && e <= eps) return r.length2();
    if (a <= eps) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= eps) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > eps ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

btScalar PointBoxDistance2(const btVector3& p, const btVector3& half) {
    const btVector3 nearest(btClamped(p.x(), -half.x(), half.x()), btClamped(p.y(), -half.y(), half.y()),
                            btClamped(p.z(), -half.z(), half.z()));
    return (p - nearest).length2();
}

// The distance from a box to the points of a segment is convex along the segment, so a
// golden-section search finds its least value.
btScalar SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& half) {
    const btScalar ratio = btScalar(0.6180340);
    btScalar lo = 0, hi = 1;
    btScalar x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    btScalar f1 = PointBoxDistance2(a.lerp(b, x1), half), f2 = PointBoxDistance2(a.lerp(b, x2), half);
    for (int i = 0; i < 40 && hi - lo > btScalar(1e-6); ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - ratio * (hi - lo);
            f1 = PointBoxDistance2(a.lerp(b, x1), half);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + ratio * (hi - lo);
            f2 = PointBoxDistance2(a.lerp(b, x2), half);
        }
    }
    return std::min({f1, f2, PointBoxDistance2(a, half), PointBoxDistance2(b, half)});
}

void CapsuleSegment(const btCapsuleShape& capsule, const btTransform& t, btVector3& a, btVector3& b) {
    btVector3 axis(0, 0, 0);
    axis[capsule.getUpAxis()] = capsule.getHalfHeight();
    a = t(-axis);
    b = t(axis);
}

// Exact tests for boxes, spheres and capsules, pair by pair; Unknown for anything else.
// Every test treats contact shallower than the touch tolerance as no overlap.
Overlap PrimitiveOverlap(const btCollisionShape* a, btTransform ta, const btCollisionShape* b, btTransform tb) {
    if (a->getShapeType() > b->getShapeType()) {
        std::swap(a, b);
        std::swap(ta, tb);
    }
    const int typeA = a->getShapeType(), typeB = b->getShapeType();
    const auto within = [](btScalar distance2, btScalar reach) {
        reach -= TOUCH_TOLERANCE;
        return reach > 0 && distance2 < reach * reach ? Overlap::Yes : Overlap::No;
    };
    const auto box = [](const btCollisionShape* s) { return static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin(); };
    const auto radius = [](const btCollisionShape* s) {
        return s->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? static_cast<const btSphereShape*>(s)->getRadius()
                                                           : static_cast<const btCapsuleShape*>(s)->getRadius();
    };
    if (typeA == BOX_SHAPE_PROXYTYPE) {
        if (typeB == BOX_SHAPE_PROXYTYPE) return BoxesOverlap(box(a), ta, box(b), tb) ? Overlap::Yes : Overlap::No;
        if (typeB == SPHERE_SHAPE_PROXYTYPE) return within(PointBoxDistance2(ta.invXform(tb.getOrigin()), box(a)), radius(b));
        if (typeB == CAPSULE_SHAPE_PROXYTYPE) {
            btVector3 p, q;
            CapsuleSegment(*static_cast<const btCapsuleShape*>(b), tb, p, q);
            return within(SegmentBoxDistance2(ta.invXform(p), ta.invXform(q), box(a)), radius(b));
        }
        return Overlap::Unknown;
    }
    if (typeA == SPHERE_SHAPE_PROXYTYPE) {
        if (typeB == SPHERE_SHAPE_PROXYTYPE) return within((ta.getOrigin() - tb.getOrigin()).length2(), radius(a) + radius(b));
        if (typeB == CAPSULE_SHAPE_PROXYTYPE) {
            btVector3 p, q;
            CapsuleSegment(*static_cast<const btCapsuleShape*>(b), tb, p, q);
            return within((ta.getOrigin() - ClosestOnSegment(ta.getOrigin(), p, q)).length2(), radius(a) + radius(b));
        }
        return Overlap::Unknown;
    }
    if (typeA == CAPSULE_SHAPE_PROXYTYPE && typeB == CAPSULE_SHAPE_PROXYTYPE) {
        btVector3 p1, q1, p2, q2;
        CapsuleSegment(*static_cast<const btCapsuleShape*>(a), ta, p1, q1);
        CapsuleSegment(*static_cast<const btCapsuleShape*>(b), tb, p2, q2);
        return within(SegmentSegmentDistance2(p1, q1, p2, q2), radius(a) + radius(b));
    }
    return Overlap::Unknown;
}

// Exact overlap of our primitive shapes and compounds of them. Unknown (anything with a
// triangle mesh) goes to the backend's general contact query.
Overlap ShapeOverlap(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b, const btTransform& tb) {
    if (a->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(a);
        Overlap result = Overlap::No;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const Overlap child = ShapeOverlap(compound->getChildShape(i), ta * compound->getChildTransform(i), b, tb);
            if (child == Overlap::Yes) return child;
            if (child == Overlap::Unknown) result = child;
        }
        return result;
    }
    if (b->isCompound()) return ShapeOverlap(b, tb, a, ta);
    return PrimitiveOverlap(a, ta, b, tb);
}

// Reports whether two objects really overlap (not just their bounding boxes).
struct OverlapResult : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < -TOUCH_TOLERANCE) overlapping = true;
        return 0;
    }
};

// The deepest overlap of a probe object, as the direction that pushes the probe out.
struct PenetrationResult : btCollisionWorld::ContactResultCallback {
    explicit PenetrationResult(const btCollisionObject* probe) : _probe(probe) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -cp.getDistance();
        if (depth > MIN_PENETRATION && depth > deepest) {
            deepest = depth;
            // The normal points from the second object towards the first.
            normal = a->getCollisionObject() == _probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
    float deepest = 0;
    btVector3 normal{0, 1, 0};

private:
    const btCollisionObject* _probe;
};

// Everything the world owns. Defined here, outside the class, so the query helpers below
// can use it; PhysicsWorld::Impl is only its name in the header.
struct WorldState {
    // Decides which pairs the simulation builds contacts for: never triggers, never two
    // bodies that cannot move, and only layers the matrix lets collide.
    struct PairFilter : btOverlapFilterCallback {
        explicit PairFilter(const WorldState& impl) : _impl(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const Collider* a = ColliderOf(p0);
            const Collider* b = ColliderOf(p1);
            if (!a || !b || a->isTrigger || b->isTrigger) return false;
            if (a->type != BodyType::Dynamic && b->type != BodyType::Dynamic) return false;
            return _impl.LayersCollide(a->layer, b->layer);
        }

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

    WorldState()
        : dispatcher(&config),
          world(&dispatcher, &broadphase, &solver, &config),
          filter(*this) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Only awake bodies get their bounds refreshed each step; whatever is moved from
        // outside refreshes its own (UpdateBounds), and bodies that fell asleep mid-step are
        // caught in NoteSimulatedMotion. Refreshing every static collider each step would also
        // keep pulling them out of the broadphase's set of resting objects.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(gravity));
        std::fill(std::begin(layerMasks), std::end(layerMasks), ALL_LAYERS);
    }

    ~WorldState() {
        for (auto& slot : slots)
            if (slot && slot->enabled) world.removeRigidBody(slot->body.get());
        slots.clear();
    }

    bool LayersCollide(int a, int b) const {
        return ValidLayer(a) && ValidLayer(b) && (layerMasks[a] & (1u << b)) != 0;
    }

    Collider* Find(ColliderId id) const {
        const uint32_t slot = id >> GENERATION_BITS;
        if (slot == 0 || slot > slots.size()) return nullptr;
        Collider* c = slots[slot - 1].get();
        return c && c->id == id ? c : nullptr;
    }

    Collider* Get(ColliderId id, const char* operation) const {
        Collider* c = Find(id);
        if (!c) Log::Warning(std::string(operation) + ": no collider " + IdText(id), LOG_CONTEXT);
        return c;
    }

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

    ColliderId Insert(std::unique_ptr<Collider> collider) {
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
        Collider& c = *slots[index];
        c.lastPose = c.body->getWorldTransform();
        if (c.enabled) AddToWorld(c);
        ++liveCount;
        return c.id;
    }

    void AddToWorld(Collider& c) {
        MarkChanged(c);
        world.addRigidBody(c.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (c.type == BodyType::Dynamic) {
            // The world only hands its gravity to bodies that want it, and only while awake.
            c.body->setGravity(c.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
            c.body->activate(true);
        }
    }

    void RemoveFromWorld(Collider& c) {
        btVector3 lo, hi;
        c.body->getAabb(lo, hi);
        world.removeRigidBody(c.body.get());
        WakeAround(lo, hi);
    }

    // Bodies asleep on something that vanishes or moves would float; wake them.
    void WakeAround(const btVector3& lo, const btVector3& hi) {
        const btVector3 pad(WAKE_MARGIN, WAKE_MARGIN, WAKE_MARGIN);
        ForEachCandidate(lo - pad, hi + pad, [](btCollisionObject* object) {
            const Collider* other = ColliderOf(object);
            if (other && other->type == BodyType::Dynamic) object->activate(true);
        });
    }

    // Call whenever a collider moves or changes what it overlaps: the next Step tests it anew.
    void MarkChanged(Collider& c) { c.changedAt = stepIndex + 1; }

    // Dynamic bodies move inside the simulation; find out which did this step.
    void NoteSimulatedMotion() {
        for (const auto& slot : slots) {
            Collider* c = slot.get();
            if (!c || c->type != BodyType::Dynamic || !c->enabled) continue;
            const btTransform& pose = c->body->getWorldTransform();
            if (pose == c->lastPose) continue;
            c->lastPose = pose;
            c->changedAt = stepIndex;
            // Fell asleep at the end of this step after moving: the bounds pass skipped it.
            if (!c->body->isActive()) world.updateSingleAabb(c->body.get());
        }
    }

    void RefreshPairs(Collider& c) {
        MarkChanged(c);
        if (!c.enabled) return;
        world.refreshBroadphaseProxy(c.body.get());
        if (c.type == BodyType::Dynamic) c.body->activate(true);
    }

    void UpdateBounds(Collider& c) {
        MarkChanged(c);
        if (c.enabled) world.updateSingleAabb(c.body.get());
    }

    void UpdateTriggers() {
        for (const auto& slot : slots) {
            Collider* trigger = slot.get();
            if (!trigger || !trigger->isTrigger || !trigger->enabled) continue;
            btVector3 lo, hi;
            trigger->Shape()->getAabb(trigger->body->getWorldTransform(), lo, hi);
            inside.clear();
            const std::vector<ColliderId>& before = trigger->occupants;
            const bool triggerStill = trigger->changedAt < stepIndex;
            const uint64_t mark = ++visitMark;
            auto visit = [&](btCollisionObject* object) {
                Collider* other = ColliderOf(object);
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
                    Collider* other = Find(id);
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

    bool Overlaps(const Collider& trigger, const btVector3& lo, const btVector3& hi, const Collider& other) {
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

    static bool BoundsMeet(const btVector3& lo, const btVector3& hi, const Collider& other) {
        btVector3 otherLo, otherHi;
        other.Shape()->getAabb(other.body->getWorldTransform(), otherLo, otherHi);
        return TestAabbAgainstAabb2(lo, hi, otherLo, otherHi);
    }

    bool BlocksCharacter(const Collider& character, const Collider* other) const {
        return other && other != &character && other->enabled && !other->isTrigger &&
               LayersCollide(character.layer, other->layer);
    }

    bool PassesQuery(const Collider* c, uint32_t layerMask, bool hitTriggers) const {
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

    std::vector<std::unique_ptr<Collider>> slots;
    std::vector<uint8_t> generations;
    std::vector<uint32_t> freeSlots;
    size_t liveCount = 0;

    std::vector<TriggerEvent> events;
    std::vector<ColliderId> inside;
    btNodeStack nodeStack;
    // Placed where a character might go, to ask what it would overlap there.
    btCollisionObject probe;

    struct RayRecord {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal;
    };
    mutable std::vector<RayRecord> rayRecords;
};

btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    const btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    const btScalar len = n.length();
    return len > btScalar(1e-12) ? n / len : btVector3(0, 1, 0);
}

// Rays: every collider once, at its nearest hit.
struct AllHitsCallback : btCollisionWorld::RayResultCallback {
    AllHitsCallback(const WorldState& impl, uint32_t mask, bool triggers, std::vector<WorldState::RayRecord>& records)
        : _impl(impl), _mask(mask), _triggers(triggers), _records(records) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return _impl.PassesQuery(ColliderOf(proxy), _mask, _triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        for (WorldState::RayRecord& record : _records) {
            if (record.object != r.m_collisionObject) continue;
            if (r.m_hitFraction < record.fraction) record = {r.m_collisionObject, r.m_hitFraction, n};
            return m_closestHitFraction;
        }
        _records.push_back({r.m_collisionObject, r.m_hitFraction, n});
        return m_closestHitFraction;
    }

private:
    const WorldState& _impl;
    uint32_t _mask;
    bool _triggers;
    std::vector<WorldState::RayRecord>& _records;
};

// Rays: the nearest hit among what `accept` lets through.
template <typename Accept>
struct ClosestRayCallback : btCollisionWorld::RayResultCallback {
    explicit ClosestRayCallback(Accept accept) : _accept(accept) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return _accept(ColliderOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
    btVector3 normal{0, 1, 0};

private:
    Accept _accept;
};

// Sweeps: the nearest surface the shape moves into. Touching a surface it moves away from
// does not stop it.
template <typename Accept>
struct ClosestSweepCallback : btCollisionWorld::ConvexResultCallback {
    ClosestSweepCallback(Accept accept, const btVector3& dir) : _accept(accept), _dir(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return _accept(ColliderOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        if (n.dot(_dir) > btScalar(-1e-6) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = n;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};

private:
    Accept _accept;
    btVector3 _dir;
};

class WorldCharacterQueries final : public CharacterQueries {
public:
    WorldCharacterQueries(WorldState& impl, Collider& character) : _impl(impl), _character(character) {}

    bool Sweep(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const override {
        if (!(distance > 0)) return false;
        const btQuaternion upright = btQuaternion::getIdentity();
        const btTransform a(upright, ToBt(from));
        const btTransform b(upright, ToBt(from + dir * distance));
        auto accept = [this](const Collider* c) { return _impl.BlocksCharacter(_character, c); };
        ClosestSweepCallback<decltype(accept)> result(accept, ToBt(dir));
        _impl.world.convexSweepTest(_character.capsule, a, b, result);
        if (!result.object) return false;
        hit.distance = result.m_closestHitFraction * distance;
        hit.normal = FromBt(result.normal);
        hit.point = FromBt(result.point);
        return true;
    }

    bool Ray(const PhysVec3& from, const PhysVec3& dir, float distance, SweepHit& hit) const override {
        auto accept = [this](const Collider* c) { return _impl.BlocksCharacter(_character, c); };
        ClosestRayCallback<decltype(accept)> result(accept);
        const btVector3 a = ToBt(from), b = ToBt(from + dir * distance);
        _impl.world.rayTest(a, b, result);
        if (!result.hasHit()) return false;
        hit.distance = result.m_closestHitFraction * distance;
        hit.point = from + dir * hit.distance;
        hit.normal = FromBt(result.normal);
        return true;
    }

    bool Penetration(const PhysVec3& position, PhysVec3& normal, float& depth) const override {
        btCollisionObject& probe = _impl.probe;
        probe.setCollisionShape(_character.capsule);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
        btVector3 lo, hi;
        _character.capsule->getAabb(probe.getWorldTransform(), lo, hi);
        PenetrationResult result(&probe);
        _impl.ForEachCandidate(lo, hi, [&](btCollisionObject* object) {
            if (_impl.BlocksCharacter(_character, ColliderOf(object))) _impl.world.contactPairTest(&probe, object, result);
        });
        if (!(result.deepest > 0)) return false;
        normal = Normalize(FromBt(result.normal));
        depth = result.deepest;
        return true;
    }

private:
    WorldState& _impl;
    Collider& _character;
};

// Builds the collision shape tree for a description; false (with a logged reason) when the
// description makes no usable shape.
bool BuildShape(const ColliderDesc& desc, Collider& c) {
    const ShapeDesc& shape = desc.shape;
    const PhysVec3 scale{std::fabs(desc.scale.x), std::fabs(desc.scale.y), std::fabs(desc.scale.z)};
    if (!IsFinite(scale) || !(scale.x > 0 && scale.y > 0 && scale.z > 0)) {
        Log::Error("collider scale must be non-zero and finite", LOG_CONTEXT);
        return false;
    }
    const PhysVec3 center{shape.center.x * scale.x, shape.center.y * scale.y, shape.center.z * scale.z};
    if (!IsFinite(center)) {
        Log::Error("collider shape centre is not finite", LOG_CONTEXT);
        return false;
    }

    switch (shape.kind) {
        case ShapeKind::Box: {
            const PhysVec3 half{shape.halfExtents.x * scale.x, shape.halfExtents.y * scale.y, shape.halfExtents.z * scale.z};
            if (!IsFinite(half) || !(half.x > 0 && half.y > 0 && half.z > 0)) {
                Log::Error("box half extents must be positive", LOG_CONTEXT);
                return false;
            }
            c.shapes.push_back(std::make_unique<btBoxShape>(ToBt(half)));
            break;
        }
        case ShapeKind::Sphere: {
            const float radius = shape.radius * std::max({scale.x, scale.y, scale.z});
            if (!std::isfinite(radius) || !(radius > 0)) {
                Log::Error("sphere radius must be positive", LOG_CONTEXT);
                return false;
            }
            c.shapes.push_back(std::make_unique<btSphereShape>(radius));
            break;
        }
        case ShapeKind::Capsule: {
            const float radius = shape.radius * std::max(scale.x, scale.z);
            float height = shape.height * scale.y;
            if (!std::isfinite(radius) || !(radius > 0) || !std::isfinite(height)) {
                Log::Error("capsule radius must be positive", LOG_CONTEXT);
                return false;
            }
            if (height < 2 * radius) {
                Log::Warning("capsule shorter than its caps; made a sphere of its radius", LOG_CONTEXT);
                height = 2 * radius;
            }
            c.shapes.push_back(std::make_unique<btCapsuleShape>(radius, height - 2 * radius));
            break;
        }
        case ShapeKind::Mesh: {
            if (desc.bodyType == BodyType::Dynamic) {
                Log::Error("a triangle mesh cannot be a dynamic body; use a static or kinematic one", LOG_CONTEXT);
                return false;
            }
            if (shape.indices.empty() || shape.indices.size() % 3 != 0) {
                Log::Error("mesh needs three indices per triangle (got " + std::to_string(shape.indices.size()) + ")",
                           LOG_CONTEXT);
                return false;
            }
            if (shape.vertices.size() > static_cast<size_t>(INT32_MAX) || shape.indices.size() > static_cast<size_t>(INT32_MAX)) {
                Log::Error("mesh is too large", LOG_CONTEXT);
                return false;
            }
            c.meshVertices.reserve(shape.vertices.size());
            for (const PhysVec3& v : shape.vertices) {
                const PhysVec3 p{(v.x + shape.center.x) * scale.x, (v.y + shape.center.y) * scale.y,
                                 (v.z + shape.center.z) * scale.z};
                if (!IsFinite(p)) {
                    Log::Error("mesh has a vertex that is not finite", LOG_CONTEXT);
                    return false;
                }
                c.meshVertices.push_back(p);
            }
            c.meshIndices.reserve(shape.indices.size());
            for (uint32_t index : shape.indices) {
                if (index >= shape.vertices.size()) {
                    Log::Error("mesh index " + std::to_string(index) + " is past its " +
                                   std::to_string(shape.vertices.size()) + " vertices",
                               LOG_CONTEXT);
                    return false;
                }
                c.meshIndices.push_back(static_cast<int>(index));
            }
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(c.meshIndices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.meshIndices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(c.meshVertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(c.meshVertices.data());
            part.m_vertexStride = sizeof(PhysVec3);
            part.m_vertexType = PHY_FLOAT;
            c.meshData = std::make_unique<btTriangleIndexVertexArray>();
            c.meshData->addIndexedMesh(part, PHY_INTEGER);
            c.shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(c.meshData.get(), true));
            return true;  // the centre is already in the vertices
        }
    }

    if (!(center == PhysVec3{})) {
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        btTransform local;
        local.setIdentity();
        local.setOrigin(ToBt(center));
        compound->addChildShape(local, c.shapes.back().get());
        c.shapes.push_back(std::move(compound));
    }
    return true;
}

void SetBodyFlags(Collider& c) {
    btRigidBody& body = *c.body;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (c.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (c.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.isCharacter) flags |= btCollisionObject::CF_CHARACTER_OBJECT;
    body.setCollisionFlags(flags);
    // Kinematic bodies are posed from outside; they must never fall asleep under the solver.
    if (c.type == BodyType::Kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
}

std::unique_ptr<btRigidBody> MakeBody(btCollisionShape* shape, float mass, const btTransform& pose, float friction,
                                      float restitution) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = friction;
    info.m_restitution = restitution;
    auto body = std::make_unique<btRigidBody>(info);
    // Spinning props do not need gyroscopic precession, and it costs every awake body.
    body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    return body;
}

}  // namespace

struct PhysicsWorld::Impl : WorldState {};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

// --- Colliders -------------------------------------------------------------------------------

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    if (!ValidLayer(desc.layer)) {
        Log::Error("collider layer " + std::to_string(desc.layer) + " is outside 0..31", LOG_CONTEXT);
        return INVALID_COLLIDER;
    }
    if (!IsFinite(desc.position) || !IsFinite(desc.rotation)) {
        Log::Error("collider pose is not finite", LOG_CONTEXT);
        return INVALID_COLLIDER;
    }
    auto c = std::make_unique<Collider>();
    c->type = desc.bodyType;
    c->isTrigger = desc.isTrigger;
    c->layer = desc.layer;
    c->userData = desc.userData;
    if (!BuildShape(desc, *c)) return INVALID_COLLIDER;

    float mass = 0;
    if (desc.bodyType == BodyType::Dynamic) {
        mass = desc.mass;
        if (!std::isfinite(mass) || !(mass > 0)) {
            Log::Warning("dynamic collider mass must be positive; using 1", LOG_CONTEXT);
            mass = 1;
        }
    }
    c->body = MakeBody(c->Shape(), mass, MakeTransform(desc.position, desc.rotation), desc.friction, desc.restitution);
    SetBodyFlags(*c);
    return _impl->Insert(std::move(c));
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    Collider* c = _impl->Get(id, "RemoveCollider");
    if (!c) return;
    if (c->enabled) _impl->RemoveFromWorld(*c);
    const uint32_t index = (id >> GENERATION_BITS) - 1;
    uint8_t& generation = _impl->generations[index];
    generation = generation == GENERATION_MASK ? 1 : static_cast<uint8_t>(generation + 1);
    _impl->slots[index].reset();
    _impl->freeSlots.push_back(index);
    --_impl->liveCount;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return _impl->Find(id) != nullptr; }

size_t PhysicsWorld::ColliderCount() const { return _impl->liveCount; }

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Collider* c = _impl->Get(id, "SetEnabled");
    if (!c || c->enabled == enabled) return;
    if (enabled) {
        c->enabled = true;
        _impl->AddToWorld(*c);
    } else {
        _impl->RemoveFromWorld(*c);
        c->enabled = false;
        c->occupants.clear();
        c->grounded = false;
    }
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const Collider* c = _impl->Get(id, "IsEnabled");
    return c && c->enabled;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    Collider* c = _impl->Get(id, "SetTrigger");
    if (!c || c->isTrigger == isTrigger) return;
    if (c->isCharacter) {
        Log::Warning("SetTrigger: a character cannot be a trigger", LOG_CONTEXT);
        return;
    }
    c->isTrigger = isTrigger;
    c->occupants.clear();
    SetBodyFlags(*c);
    _impl->RefreshPairs(*c);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const Collider* c = _impl->Get(id, "IsTrigger");
    return c && c->isTrigger;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Collider* c = _impl->Get(id, "SetLayer");
    if (!c || c->layer == layer) return;
    if (!ValidLayer(layer)) {
        Log::Warning("SetLayer: layer " + std::to_string(layer) + " is outside 0..31", LOG_CONTEXT);
        return;
    }
    c->layer = layer;
    _impl->RefreshPairs(*c);
}

int PhysicsWorld::Layer(ColliderId id) const {
    const Collider* c = _impl->Get(id, "Layer");
    return c ? c->layer : 0;
}

BodyType PhysicsWorld::GetBodyType(ColliderId id) const {
    const Collider* c = _impl->Get(id, "GetBodyType");
    return c ? c->type : BodyType::Static;
}

void PhysicsWorld::SetUserData(ColliderId id, void* userData) {
    if (Collider* c = _impl->Get(id, "SetUserData")) c->userData = userData;
}

void* PhysicsWorld::UserData(ColliderId id) const {
    const Collider* c = _impl->Find(id);
    return c ? c->userData : nullptr;
}

void PhysicsWorld::SetPose(ColliderId id, const PhysVec3& position, const PhysQuat& rotation) {
    Collider* c = _impl->Get(id, "SetPose");
    if (!c) return;
    if (!IsFinite(position) || !IsFinite(rotation)) {
        Log::Warning("SetPose: pose is not finite", LOG_CONTEXT);
        return;
    }
    if (c->isCharacter) {
        SetCharacterPosition(id, position);
        return;
    }
    btRigidBody& body = *c->body;
    const btTransform pose = MakeTransform(position, rotation);
    switch (c->type) {
        case BodyType::Kinematic:
            // Only the current pose: the step measures the motion from the last one.
            body.setWorldTransform(pose);
            _impl->UpdateBounds(*c);
            break;
        case BodyType::Dynamic:
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            _impl->UpdateBounds(*c);
            break;
        case BodyType::Static: {
            btVector3 lo, hi;
            body.getAabb(lo, hi);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            _impl->UpdateBounds(*c);
            if (c->enabled) {
                _impl->WakeAround(lo, hi);
                body.getAabb(lo, hi);
                _impl->WakeAround(lo, hi);
            }
            break;
        }
    }
}

PhysPose PhysicsWorld::GetPose(ColliderId id) const {
    const Collider* c = _impl->Get(id, "GetPose");
    if (!c) return {};
    const btTransform& t = c->body->getWorldTransform();
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

// --- Collision matrix ------------------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Warning("SetLayerCollision: layers must be in 0..31 (got " + std::to_string(layerA) + ", " +
                         std::to_string(layerB) + ")",
                     LOG_CONTEXT);
        return;
    }
    uint32_t* masks = _impl->layerMasks;
    const uint32_t before = masks[layerA];
    if (collide) {
        masks[layerA] |= 1u << layerB;
        masks[layerB] |= 1u << layerA;
    } else {
        masks[layerA] &= ~(1u << layerB);
        masks[layerB] &= ~(1u << layerA);
    }
    if (masks[layerA] != before) _impl->matrixChanged = true;
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const { return _impl->LayersCollide(layerA, layerB); }

// --- Bodies ----------------------------------------------------------------------------------

void PhysicsWorld::SetVelocity(ColliderId id, const PhysVec3& velocity) {
    Collider* c = _impl->Get(id, "SetVelocity");
    if (!c) return;
    if (c->type != BodyType::Dynamic) {
        Log::Warning("SetVelocity: only dynamic bodies take a velocity; pose kinematic ones instead", LOG_CONTEXT);
        return;
    }
    if (!IsFinite(velocity)) {
        Log::Warning("SetVelocity: velocity is not finite", LOG_CONTEXT);
        return;
    }
    c->body->setLinearVelocity(ToBt(velocity));
    c->body->activate(true);
}

PhysVec3 PhysicsWorld::GetVelocity(ColliderId id) const {
    const Collider* c = _impl->Get(id, "GetVelocity");
    if (!c || c->type == BodyType::Static) return {};
    return FromBt(c->body->getLinearVelocity());
}

void PhysicsWorld::AddForce(ColliderId id, const PhysVec3& force) {
    Collider* c = _impl->Get(id, "AddForce");
    if (!c || c->type != BodyType::Dynamic || !IsFinite(force)) return;
    c->body->applyCentralForce(ToBt(force));
    c->body->activate(true);
}

void PhysicsWorld::AddImpulse(ColliderId id, const PhysVec3& impulse) {
    Collider* c = _impl->Get(id, "AddImpulse");
    if (!c || c->type != BodyType::Dynamic || !IsFinite(impulse)) return;
    c->body->applyCentralImpulse(ToBt(impulse));
    c->body->activate(true);
}

void PhysicsWorld::SetGravity(const PhysVec3& gravity) {
    if (!IsFinite(gravity)) {
        Log::Warning("SetGravity: gravity is not finite", LOG_CONTEXT);
        return;
    }
    _impl->gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    // The world skips sleeping bodies; resting bodies must feel the change too.
    for (const auto& slot : _impl->slots) {
        if (!slot || slot->type != BodyType::Dynamic || !slot->useGravity) continue;
        slot->body->setGravity(ToBt(gravity));
        if (slot->enabled) slot->body->activate(true);
    }
}

PhysVec3 PhysicsWorld::Gravity() const { return _impl->gravity; }

void PhysicsWorld::SetUseGravity(ColliderId id, bool useGravity) {
    Collider* c = _impl->Get(id, "SetUseGravity");
    if (!c || c->useGravity == useGravity) return;
    c->useGravity = useGravity;
    btRigidBody& body = *c->body;
    const int flags = body.getFlags();
    body.setFlags(useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    if (c->type == BodyType::Dynamic) {
        body.setGravity(useGravity ? ToBt(_impl->gravity) : btVector3(0, 0, 0));
        if (c->enabled) body.activate(true);
    }
}

// --- Simulation ------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    _impl->events.clear();
    if (!std::isfinite(dt) || !(dt > 0)) {
        Log::Warning("Step: the time step must be positive and finite (got " + std::to_string(dt) + ")", LOG_CONTEXT);
        return;
    }
    if (_impl->matrixChanged) {
        // Existing pairs were judged by the old matrix; rebuild them all.
        for (const auto& slot : _impl->slots)
            if (slot) _impl->RefreshPairs(*slot);
        _impl->matrixChanged = false;
    }
    ++_impl->stepIndex;
    _impl->world.stepSimulation(dt, 0, dt);
    // The bodies have moved since the simulation last looked: refresh their bounds so the
    // trigger pass sees where they are now.
    _impl->world.updateAabbs();
    _impl->NoteSimulatedMotion();
    _impl->UpdateTriggers();
}

const std::vector<TriggerEvent>& PhysicsWorld::Events() const { return _impl->events; }

// --- Queries ---------------------------------------------------------------------------------

namespace {

// Normalizes a query's direction and length; false when the query can find nothing.
bool PrepareQuery(const PhysVec3& origin, const PhysVec3& direction, float& maxDistance, PhysVec3& dir) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || !(maxDistance > 0)) return false;
    const float length = Length(direction);
    if (!(length > 1e-12f)) return false;
    dir = direction / length;
    maxDistance = std::min(maxDistance, MAX_QUERY_DISTANCE);
    return true;
}

}  // namespace

int PhysicsWorld::RaycastAll(const PhysVec3& origin, const PhysVec3& direction, float maxDistance, uint32_t layerMask,
                             std::vector<RayHit>& out, bool hitTriggers) const {
    out.clear();
    PhysVec3 dir;
    if (!PrepareQuery(origin, direction, maxDistance, dir)) return 0;
    auto& records = _impl->rayRecords;
    records.clear();
    AllHitsCallback result(*_impl, layerMask, hitTriggers, records);
    _impl->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), result);
    for (const Impl::RayRecord& record : records) {
        RayHit hit;
        hit.collider = ColliderOf(record.object)->id;
        hit.distance = record.fraction * maxDistance;
        hit.point = origin + dir * hit.distance;
        hit.normal = FromBt(record.normal);
        out.push_back(hit);
    }
    std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider;
    });
    return static_cast<int>(out.size());
}

bool PhysicsWorld::Raycast(const PhysVec3& origin, const PhysVec3& direction, float maxDistance, uint32_t layerMask,
                           RayHit& out, bool hitTriggers) const {
    PhysVec3 dir;
    if (!PrepareQuery(origin, direction, maxDistance, dir)) return false;
    const Impl& impl = *_impl;
    auto accept = [&](const Collider* c) { return impl.PassesQuery(c, layerMask, hitTriggers); };
    ClosestRayCallback<decltype(accept)> result(accept);
    _impl->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), result);
    if (!result.hasHit()) return false;
    out.collider = ColliderOf(result.m_collisionObject)->id;
    out.distance = result.m_closestHitFraction * maxDistance;
    out.point = origin + dir * out.distance;
    out.normal = FromBt(result.normal);
    return true;
}

bool PhysicsWorld::SphereCast(const PhysVec3& origin, float radius, const PhysVec3& direction, float maxDistance,
                              uint32_t layerMask, RayHit& out, bool hitTriggers) const {
    PhysVec3 dir;
    if (!std::isfinite(radius) || !(radius > 0) || !PrepareQuery(origin, direction, maxDistance, dir)) return false;
    const Impl& impl = *_impl;
    const btSphereShape sphere(radius);
    const btQuaternion identity = btQuaternion::getIdentity();
    const btTransform start(identity, ToBt(origin));
    // Like a ray, the sphere ignores what it starts inside of.
    auto accept = [&](const Collider* c) {
        return impl.PassesQuery(c, layerMask, hitTriggers) &&
               ShapeOverlap(&sphere, start, c->Shape(), c->body->getWorldTransform()) != Overlap::Yes;
    };
    ClosestSweepCallback<decltype(accept)> result(accept, ToBt(dir));
    _impl->world.convexSweepTest(&sphere, start, btTransform(identity, ToBt(origin + dir * maxDistance)), result);
    if (!result.object) return false;
    out.collider = ColliderOf(result.object)->id;
    out.distance = result.m_closestHitFraction * maxDistance;
    out.point = FromBt(result.point);
    out.normal = FromBt(result.normal);
    return true;
}

// --- Characters ------------------------------------------------------------------------------

ColliderId PhysicsWorld::AddCharacter(const CharacterDesc& desc) {
    if (!ValidLayer(desc.layer)) {
        Log::Error("character layer " + std::to_string(desc.layer) + " is outside 0..31", LOG_CONTEXT);
        return INVALID_COLLIDER;
    }
    if (!std::isfinite(desc.radius) || !(desc.radius > 0) || !std::isfinite(desc.height)) {
        Log::Error("character radius must be positive", LOG_CONTEXT);
        return INVALID_COLLIDER;
    }
    if (!IsFinite(desc.position)) {
        Log::Error("character position is not finite", LOG_CONTEXT);
        return INVALID_COLLIDER;
    }
    float height = desc.height;
    if (height < 2 * desc.radius) {
        Log::Warning("character shorter than its capsule caps; using a height of twice its radius", LOG_CONTEXT);
        height = 2 * desc.radius;
    }

    auto c = std::make_unique<Collider>();
    c->type = BodyType::Kinematic;
    c->isCharacter = true;
    c->layer = desc.layer;
    c->userData = desc.userData;
    c->motion.halfHeight = 0.5f * height;
    c->motion.stepOffset = std::isfinite(desc.stepOffset) ? std::clamp(desc.stepOffset, 0.0f, height) : 0.0f;
    const float slope = std::isfinite(desc.slopeLimit) ? std::clamp(desc.slopeLimit, 0.0f, 90.0f) : 45.0f;
    c->motion.minGroundNormalY = std::cos(slope * 3.14159265f / 180.0f);
    c->motion.skinWidth = std::isfinite(desc.skinWidth) ? std::clamp(desc.skinWidth, 0.001f, 0.5f * desc.radius) : 0.02f;

    auto capsule = std::make_unique<btCapsuleShape>(desc.radius, height - 2 * desc.radius);
    c->capsule = capsule.get();
    c->shapes.push_back(std::move(capsule));
    c->body = MakeBody(c->Shape(), 0, MakeTransform(desc.position, {}), 0, 0);
    SetBodyFlags(*c);
    const ColliderId id = _impl->Insert(std::move(c));
    if (Collider* added = _impl->Find(id)) {
        WorldCharacterQueries queries(*_impl, *added);
        added->grounded = CharacterMover(queries, added->motion).IsOnGround(desc.position);
    }
    return id;
}

MoveResult PhysicsWorld::MoveCharacter(ColliderId id, const PhysVec3& displacement) {
    MoveResult result;
    Collider* c = _impl->Get(id, "MoveCharacter");
    if (!c) return result;
    btRigidBody& body = *c->body;
    result.position = FromBt(body.getWorldTransform().getOrigin());
    if (!c->isCharacter) {
        Log::Warning("MoveCharacter: collider " + IdText(id) + " is not a character", LOG_CONTEXT);
        return result;
    }
    if (!IsFinite(displacement)) {
        Log::Warning("MoveCharacter: displacement is not finite", LOG_CONTEXT);
        return result;
    }
    if (!c->enabled) return result;

    WorldCharacterQueries queries(*_impl, *c);
    result = CharacterMover(queries, c->motion).Move(result.position, displacement, c->grounded);
    body.getWorldTransform().setOrigin(ToBt(result.position));
    _impl->UpdateBounds(*c);
    c->grounded = result.grounded;
    return result;
}

bool PhysicsWorld::IsGrounded(ColliderId id) const {
    const Collider* c = _impl->Get(id, "IsGrounded");
    return c && c->isCharacter && c->grounded;
}

bool PhysicsWorld::IsCharacter(ColliderId id) const {
    const Collider* c = _impl->Find(id);
    return c && c->isCharacter;
}

void PhysicsWorld::SetCharacterPosition(ColliderId id, const PhysVec3& position) {
    Collider* c = _impl->Get(id, "SetCharacterPosition");
    if (!c) return;
    if (!c->isCharacter) {
        Log::Warning("SetCharacterPosition: collider " + IdText(id) + " is not a character", LOG_CONTEXT);
        return;
    }
    if (!IsFinite(position)) {
        Log::Warning("SetCharacterPosition: position is not finite", LOG_CONTEXT);
        return;
    }
    // A teleport, not motion: the next step should not read it as a huge velocity.
    const btTransform pose(btQuaternion::getIdentity(), ToBt(position));
    c->body->setWorldTransform(pose);
    c->body->setInterpolationWorldTransform(pose);
    _impl->UpdateBounds(*c);
    c->grounded = false;
    if (c->enabled) {
        WorldCharacterQueries queries(*_impl, *c);
        c->grounded = CharacterMover(queries, c->motion).IsOnGround(position);
    }
}

}  // namespace engine
