#pragma once
// Makes the colliders of its object move: dynamically (forces, gravity) or kinematically (the
// transform moves it; its velocity reads back as the distance moved over the last step). The
// body's state lives in the physics world with the first collider of the object that has a handle.
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

class Rigidbody : public Behaviour {
public:
    static void Reflect(TypeBuilder<Rigidbody>& t);

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    void AddForce(const Vector3& force);
    void AddImpulse(const Vector3& impulse);

protected:
    void OnEnabled() override;
};

}  // namespace engine
