#pragma once
// Sparks, glow and smoke: a small particle system the renderer draws as camera-facing quads.
//
//   {"type": "ParticleEmitter", "maxParticles": 48, "rate": 0, "burst": 24, "playOnWake": false,
//    "lifetime": [0.3, 0.6], "speed": [2, 5], "spread": 35, "gravity": -4, "radius": 0.05,
//    "startSize": 0.12, "endSize": 0.02, "startColor": [1, 0.8, 0.3, 1], "endColor": [1, 0.2, 0, 0],
//    "additive": true}
//
// Particles live in a pool of maxParticles made once at wake: emitting into a full pool drops
// the new particles, and a frame allocates nothing. While playing, `rate` particles a second
// are emitted; Play() also emits `burst` at once, and Emit(n) emits n whether playing or not
// (a hit, a muzzle flash). Each starts within `radius` of the object, moving along its forward
// axis within `spread` degrees at a speed between the two given, lives a time between the two
// given, falls by `gravity` (negative pulls down), and goes from its start size and colour to
// its end ones. Particles move in the world: they stay where they were emitted when the object
// moves on. Time is scaled time, so a paused game holds its sparks still.
//
// With playOnWake it plays from its first frame, and again each time it is enabled after that
// (a pooled muzzle flash shown again). Game code: Emit(n) / Play() / Stop(); designer-bound calls "Emit" (a whole number), "Play",
// "Stop".
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

class ParticleEmitter : public Behaviour {
public:
    static void Reflect(TypeBuilder<ParticleEmitter>& t);
    ~ParticleEmitter() override;

    struct Particle {
        Vector3 position, velocity;
        float age = 0, life = 1, spin = 0, spinSpeed = 0;
    };

    // Emits up to n particles now (fewer when the pool is full); returns how many.
    int Emit(int n);
    void EmitFromContent(int n) { Emit(n); }
    void Play();
    void Stop() { _playing = false; }
    bool IsPlaying() const { return _playing; }

    // The live particles.
    size_t AliveCount() const { return _alive; }
    const Particle* Particles() const { return _pool.data(); }
    size_t Capacity() const { return _pool.size(); }
    // Size (full width) and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    bool Additive() const { return _additive; }

    // Advances the particles by dt seconds (the frame hook does it with the scaled frame time).
    void Simulate(float dt);

protected:
    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float Random01();

    int _maxParticles = 64;
    float _rate = 0.0f;
    int _burst = 0;
    bool _playOnWake = true;
    Vector2 _lifetime{0.5f, 1.0f};
    Vector2 _speed{1.0f, 2.0f};
    float _spread = 30.0f;
    float _gravity = 0.0f;
    float _radius = 0.0f;
    float _startSize = 0.2f;
    float _endSize = 0.05f;
    float _spinRate = 0.0f;  // radians a second at most, either way
    Color _startColor = Color::White();
    Color _endColor{1, 1, 1, 0};
    bool _additive = true;

    std::vector<Particle> _pool;
    size_t _alive = 0;
    bool _playing = false;
    bool _started = false;
    float _owed = 0.0f;  // part of a particle the rate has earned but not yet emitted
    uint32_t _seed = 0x9E3779B9u;
};

}  // namespace engine
