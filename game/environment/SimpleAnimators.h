#pragma once
// Tiny behaviours that keep props moving: fans, tumbling debris, growing effects, and a tank whose
// animation starts at a random point so that copies do not move in step. Each works on its own
// object's transform (or clip player); angles are degrees, "local" means about the object's own
// axes.
//
// Some are per frame by design (Rotate, Rotation, ScaleOverTime): they move faster at a higher
// frame rate, as the effects they drive were tuned that way. The others scale by frame time.
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

// 5 degrees about local y every frame.
class Rotate : public engine::Behaviour {
public:
    static constexpr float DEGREES_PER_FRAME = 5.0f;
    static void Reflect(engine::TypeBuilder<Rotate>&) {}

protected:
    void OnFrame() override;
};

// `speed` degrees per second about local up.
class SpinCube : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<SpinCube>& t);

protected:
    void OnFrame() override;

private:
    float speed = 10.0f;
};

// Whole degrees per second about each local axis.
class RotateAnimation : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<RotateAnimation>& t);

protected:
    void OnFrame() override;

private:
    int velocityX = 0;
    int velocityY = 0;
    int velocityZ = 0;
};

// `speed` degrees per second about each local axis whose flag is set, backwards for the Reverse
// flags; a Forward and a Reverse flag on one axis cancel exactly.
class Rotator : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<Rotator>& t);

protected:
    void OnFrame() override;

private:
    float speed = 0.0f;
    bool ForwardX = false;
    bool ForwardY = false;
    bool ForwardZ = false;
    bool ReverseX = false;
    bool ReverseY = false;
    bool ReverseZ = false;
};

// The force direction times speedMultiplier, in degrees every frame, about local or world axes.
class Rotation : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<Rotation>& t);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float xForceDirection = 0.0f;
    float yForceDirection = 0.0f;
    float zForceDirection = 0.0f;
    float speedMultiplier = 1.0f;
    bool worldPivote = false;
    engine::Space spacePivot = engine::Space::Self;
};

// Tumbles at random speeds from 100 to 249 degrees per second on each axis, drawn anew every frame.
class RandRotation_Anim : public engine::Behaviour {
public:
    static constexpr int MIN_SPEED = 100;
    static constexpr int SPEED_BOUND = 250;  // excluded
    static void Reflect(engine::TypeBuilder<RandRotation_Anim>&) {}

protected:
    void OnFrame() override;
};

// The same the other way round: speeds from -399 to -100 (the shared generator's rule for the
// reversed bounds -100 and -400).
class RandRotation_Anim_invert : public engine::Behaviour {
public:
    static constexpr int FIRST_BOUND = -100;
    static constexpr int SECOND_BOUND = -400;
    static void Reflect(engine::TypeBuilder<RandRotation_Anim_invert>&) {}

protected:
    void OnFrame() override;
};

// Grows by _scaleRate on every axis every frame until its x scale exceeds _maxScale; never shrinks.
class ScaleOverTime : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ScaleOverTime>& t);

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    float _scaleRate = 0.1f;
    float _maxScale = 2.0f;
    engine::Transform* _tr = nullptr;
};

// Starts its clip player's "Sampler_tank" clip at a random second from 0 to 7 when it wakes.
class Offset_Anim : public engine::Behaviour {
public:
    static constexpr const char* CLIP_NAME = "Sampler_tank";
    static constexpr float MAX_OFFSET = 7.0f;
    static void Reflect(engine::TypeBuilder<Offset_Anim>&) {}

protected:
    void OnWake() override;
};

}  // namespace game
