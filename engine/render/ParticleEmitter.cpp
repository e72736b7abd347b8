/*
 * Simulates particles in a fixed pool whose first _alive entries are the live ones. Waking sizes
 * the pool, Emit() fills entries at the end of the live range, and Simulate() ages and moves that
 * range, closing gaps as particles die. The frame hook passes scaled time to Simulate(), which
 * emits what the rate has earned before moving anything. Stopping ends only the rate's emission:
 * live particles run out their lives, and Emit() still works.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/EnabledList.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Beyond it a single emitter would be a performance problem on a phone, not an effect.
constexpr int MAX_POOL = 4096;

}  // namespace

void ParticleEmitter::Reflect(TypeBuilder<ParticleEmitter>& t) {
    t.Field("maxParticles", &ParticleEmitter::_maxParticles)
        .Field("rate", &ParticleEmitter::_rate)
        .Field("burst", &ParticleEmitter::_burst)
        .Field("playOnWake", &ParticleEmitter::_playOnWake)
        .Field("lifetime", &ParticleEmitter::_lifetime)
        .Field("speed", &ParticleEmitter::_speed)
        .Field("spread", &ParticleEmitter::_spread)
        .Field("gravity", &ParticleEmitter::_gravity)
        .Field("radius", &ParticleEmitter::_radius)
        .Field("startSize", &ParticleEmitter::_startSize)
        .Field("endSize", &ParticleEmitter::_endSize)
        .Field("spin", &ParticleEmitter::_spinRate)
        .Field("startColor", &ParticleEmitter::_startColor)
        .Field("endColor", &ParticleEmitter::_endColor)
        .Field("additive", &ParticleEmitter::_additive)
        .Method("Emit", &ParticleEmitter::EmitFromContent)
        .Method("Play", &ParticleEmitter::Play)
        .Method("Stop", &ParticleEmitter::Stop);
}

// Takes an attached emitter off the shared list, so the list is not left with a pointer to a
// destroyed object.
ParticleEmitter::~ParticleEmitter() {
    if (IsAttached()) EnabledList<ParticleEmitter>::Remove(this);
}

// Before the first frame _started is still false, so enabling does not play here and
// OnFirstFrame() does it. Without that check the first burst would come twice.
void ParticleEmitter::OnEnabled() {
    EnabledList<ParticleEmitter>::Add(this);
    // A pooled effect shown again plays again, as it did when it first appeared.
    if (_started && _playOnWake) Play();
}
void ParticleEmitter::OnDisabled() { EnabledList<ParticleEmitter>::Remove(this); }

void ParticleEmitter::OnWake() {
    // Zero or a negative maxParticles still gives one slot, and 10000 gives 4096. Until this runs
    // the pool is empty, so Emit() makes nothing.
    _pool.assign(static_cast<size_t>(std::clamp(_maxParticles, 1, MAX_POOL)), Particle{});
    _alive = 0;
    // Each emitter its own sequence, the same in every run: tests and replays see the same sparks.
    _seed ^= static_cast<uint32_t>(InstanceId()) * 2654435761u;
    // Zero is the one state the shifts and xors in Random01() can't leave: every later number
    // would be 0.
    if (_seed == 0) _seed = 1;
}

void ParticleEmitter::OnFirstFrame() {
    _started = true;
    if (_playOnWake) Play();
}

// A xorshift step on _seed. The top 24 bits divided by 2^24 fit a float exactly, so the result
// runs from 0 up to but not including 1.
float ParticleEmitter::Random01() {
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return static_cast<float>(_seed >> 8) / 16777216.0f;
}

void ParticleEmitter::Play() {
    _playing = true;
    // Drops the fraction left from earlier playing, so each start counts the rate from nothing.
    _owed = 0.0f;
    if (_burst > 0) Emit(_burst);
}

int ParticleEmitter::Emit(int n) {
    if (!IsAttached() || n <= 0) return 0;
    const Transform& t = GetTransform();
    const Vector3 origin = t.Position();
    const Vector3 forward = t.Forward().Normalized(), right = t.Right().Normalized(), up = t.Up().Normalized();
    // The spread is measured from the forward axis: 0 gives cosine 1 and a straight line, 90 a
    // half sphere, 180 every direction.
    const float cosSpread = std::cos(std::clamp(_spread, 0.0f, 180.0f) * MathUtil::DEG2RAD);
    int made = 0;
    for (; made < n && _alive < _pool.size(); ++made) {
        Particle& p = _pool[_alive++];
        // A direction spread evenly over the cap of the cone around forward.
        const float z = 1.0f - Random01() * (1.0f - cosSpread);
        // Rounding could take 1 - z * z just below zero, and the root would then be NaN.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float phi = Random01() * 2.0f * MathUtil::PI;
        const Vector3 dir = forward * z + right * (r * std::cos(phi)) + up * (r * std::sin(phi));
        Vector3 offset;
        if (_radius > 0.0f) {
            const Vector3 a{Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1};
            offset = a * _radius;
        }
        p.position = origin + offset;
        p.velocity = dir * MathUtil::Lerp(_speed.x, _speed.y, Random01());
        p.age = 0.0f;
        // The floor keeps life above zero, because SizeOf() and ColorOf() divide by it.
        p.life = std::max(0.01f, MathUtil::Lerp(_lifetime.x, _lifetime.y, Random01()));
        p.spin = Random01() * 2.0f * MathUtil::PI;
        p.spinSpeed = (Random01() * 2.0f - 1.0f) * _spinRate;
    }
    return made;
}

void ParticleEmitter::Simulate(float dt) {
    // A paused game passes 0 and stops here, so nothing is emitted, aged or moved.
    if (dt <= 0.0f) return;
    if (_playing && _rate > 0.0f) {
        // Carries the fraction between frames. At rate 30 and dt 0.016 each frame adds 0.48: the
        // sums 0.48 and 0.96 emit nothing, then 1.44 emits one and keeps 0.44. Particles refused
        // by a full pool are not owed again.
        _owed += _rate * dt;
        const int whole = static_cast<int>(_owed);
        _owed -= static_cast<float>(whole);
        Emit(whole);
    }
    const Vector3 fall{0.0f, _gravity * dt, 0.0f};
    for (size_t i = 0; i < _alive;) {
        Particle& p = _pool[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The index stays put, so the particle moved into this slot is aged in the next pass
            // of the loop.
            p = _pool[--_alive];  // the last live one takes its place: order does not matter
            continue;
        }
        // Velocity changes before position, so this step's fall already counts: gravity -4 and dt
        // 0.5 take 2 off the vertical speed and 1 off the height.
        p.velocity += fall;
        p.position += p.velocity * dt;
        p.spin += p.spinSpeed * dt;
        ++i;
    }
}

void ParticleEmitter::OnFrame() { Simulate(Time::DeltaTime()); }

float ParticleEmitter::SizeOf(const Particle& p) const { return MathUtil::Lerp(_startSize, _endSize, p.age / p.life); }

Color ParticleEmitter::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    return Color(MathUtil::LerpUnclamped(_startColor.r, _endColor.r, t), MathUtil::LerpUnclamped(_startColor.g, _endColor.g, t),
                 MathUtil::LerpUnclamped(_startColor.b, _endColor.b, t), MathUtil::LerpUnclamped(_startColor.a, _endColor.a, t));
}

}  // namespace engine
