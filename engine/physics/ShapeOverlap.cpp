/*
 * Decides whether two placed shapes overlap by breaking compounds into child pairs, then measuring
 * each pair directly. A sphere counts as a point with a radius and a capsule as a segment with a
 * radius, so those tests compare a squared distance with a reach; two boxes are tested for a
 * separating axis instead. Other shape types come out as Unknown, which a Yes from a sibling child
 * overrides.
 */
#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::physicsdetail {
namespace {

// Boxes overlap unless some axis separates them (face normals of either, and their cross
// products). Both are shrunk by half the touch tolerance so resting faces do not count.
bool BoxesOverlap(const btVector3& halfA, const btTransform& ta, const btVector3& halfB, const btTransform& tb) {
    // Two boxes of half size 0.5 with centres 0.9995 apart on a shared axis reach only 0.4995 +
    // 0.4995 = 0.999, so they count as separate.
    const btVector3 shrink(TOUCH_TOLERANCE * 0.5f, TOUCH_TOLERANCE * 0.5f, TOUCH_TOLERANCE * 0.5f);
    const btVector3 ha = halfA - shrink, hb = halfB - shrink;
    // A rotation's transpose is its inverse. Working in A's frame makes A's axes the unit vectors,
    // which keeps the tests below short.
    const btMatrix3x3 toA = ta.getBasis().transpose();
    const btMatrix3x3 r = toA * tb.getBasis();  // B's axes seen from A
    const btVector3 t = toA * (tb.getOrigin() - ta.getOrigin());
    btScalar ar[3][3];
    // The small padding matters when edges are nearly parallel: their cross product is then almost
    // zero, and rounding alone could look like a separation.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ar[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        // Column j of r is B's axis j, so this is the centre offset measured along that axis.
        const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(along) > ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j] + hb[j]) return false;
    }
    // For i = 0, j = 0 the axis is (0, -r[2][0], r[1][0]), which gives the offset t[2] * r[1][0] -
    // t[1] * r[2][0]. The axis needs no normalizing, since its length scales both sides alike.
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

// The clamp keeps the result between the ends: for a segment from x = 0 to x = 2 and a point at x
// = 3, t is 1.5 and becomes 1. A segment of no length gives a.
btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    const btScalar t = len2 > btScalar(0) ? btClamped((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
    return a + ab * t;
}

// Solves for the nearest points of the two infinite lines, clamps s, derives t from it, and solves
// s again if t had to be clamped. Segments of almost no length are handled first as points,
// because a and e are divisors below.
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
            // denom falls to zero for parallel segments. Starting from s = 0 is enough there,
            // since t and the clamps below settle the rest.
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

// Expects the point in the box's own frame, with the box centred on the origin. A point inside is
// its own nearest point and gives 0; for half extents of 1, the point (3, 0, 2) gives 4 + 1 = 5.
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
    // Each pass keeps about 0.618 of the range, so the width limit is met after about 29 passes
    // and the count is only a backstop.
    for (int i = 0; i < 40 && hi - lo > btScalar(1e-6); ++i) {
        // The least value cannot lie beyond x2 here, so that end is cut off. With this ratio the
        // old x1 lands on the new x2, so one new distance per pass is enough.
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
    // The inner points only approach the ends of the segment, so both ends are measured too.
    return std::min({f1, f2, PointBoxDistance2(a, half), PointBoxDistance2(b, half)});
}

// The half height leaves out the round caps, so a and b are the cap centres in world space;
// callers add the radius.
void CapsuleSegment(const btCapsuleShape& capsule, const btTransform& t, btVector3& a, btVector3& b) {
    btVector3 axis(0, 0, 0);
    axis[capsule.getUpAxis()] = capsule.getHalfHeight();
    a = t(-axis);
    b = t(axis);
}

// Exact tests for boxes, spheres and capsules, pair by pair; Unknown for anything else.
// Every test treats contact shallower than the touch tolerance as no overlap.
Overlap PrimitiveOverlap(const btCollisionShape* a, btTransform ta, const btCollisionShape* b, btTransform tb) {
    // Ordering by type leaves one case per mixed pair. The cases below rely on Bullet numbering
    // box before sphere before capsule, and each transform must move with its shape.
    if (a->getShapeType() > b->getShapeType()) {
        std::swap(a, b);
        std::swap(ta, tb);
    }
    const int typeA = a->getShapeType(), typeB = b->getShapeType();
    const auto within = [](btScalar distance2, btScalar reach) {
        // Radii of 0.5 and 0.5 reach 0.999 after this. The sign check is needed because squaring a
        // negative reach would make it look positive.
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
        // The box distance helpers work in the box's frame, so the other shape's points are
        // brought there first.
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

}  // namespace

// Child poses are composed with the parent's, so nested compounds recurse with world transforms.
// One Yes settles the answer, while an Unknown is kept in case a later child gives Yes. A compound
// without children gives No.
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
    // Swapping the arguments lets the branch above unpack b as well; a is no compound here, so the
    // swap cannot repeat endlessly.
    if (b->isCompound()) return ShapeOverlap(b, tb, a, ta);
    return PrimitiveOverlap(a, ta, b, tb);
}

}  // namespace engine::physicsdetail
