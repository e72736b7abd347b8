/*
 * Moves props in small steps: a frame call works out a turn or a growth and adds it to what the
 * object's transform already holds. No total angle is kept, so a turn made by other code on the
 * same object is built upon, not overwritten. The behaviours do not depend on each other; the one
 * that offsets an animation clip does all its work on waking and nothing per frame.
 */
#include "game/environment/SimpleAnimators.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"

namespace game {

using engine::Space;
using engine::Vector3;

void Rotate::OnFrame() { GetTransform().Rotate(Vector3(0.0f, DEGREES_PER_FRAME, 0.0f), Space::Self); }

void SpinCube::Reflect(engine::TypeBuilder<SpinCube>& t) { t.Field("speed", &SpinCube::speed); }

void SpinCube::OnFrame() { GetTransform().Rotate(Vector3::Up(), speed * engine::Time::DeltaTime(), Space::Self); }

void RotateAnimation::Reflect(engine::TypeBuilder<RotateAnimation>& t) {
    t.Field("velocityX", &RotateAnimation::velocityX).Field("velocityY", &RotateAnimation::velocityY).Field("velocityZ", &RotateAnimation::velocityZ);
}

void RotateAnimation::OnFrame() {
    // Converted to float before the frame time is applied: 90 degrees per second over a 0.02 s
    // frame is a turn of 1.8 degrees, which whole numbers could not hold.
    const Vector3 perSecond(static_cast<float>(velocityX), static_cast<float>(velocityY), static_cast<float>(velocityZ));
    GetTransform().Rotate(perSecond * engine::Time::DeltaTime(), Space::Self);
}

void Rotator::Reflect(engine::TypeBuilder<Rotator>& t) {
    t.Field("speed", &Rotator::speed)
        .Field("ForwardX", &Rotator::ForwardX)
        .Field("ForwardY", &Rotator::ForwardY)
        .Field("ForwardZ", &Rotator::ForwardZ)
        .Field("ReverseX", &Rotator::ReverseX)
        .Field("ReverseY", &Rotator::ReverseY)
        .Field("ReverseZ", &Rotator::ReverseZ);
}

void Rotator::OnFrame() {
    const float step = speed * engine::Time::DeltaTime();
    // The net turn per axis, so opposite flags cancel exactly instead of leaving rounding drift.
    auto net = [step](bool forward, bool reverse) { return (forward ? step : 0.0f) - (reverse ? step : 0.0f); };
    const Vector3 axes[] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    // An axis with both flags or neither gets exactly 0 and is skipped below. The remaining turns
    // are made in the order x, y, z, each about the axes as the turn before left them, so changing
    // the order changes the result when several axes turn.
    const float turns[] = {net(ForwardX, ReverseX), net(ForwardY, ReverseY), net(ForwardZ, ReverseZ)};
    for (int i = 0; i < 3; ++i)
        if (turns[i] != 0.0f) GetTransform().Rotate(axes[i], turns[i], Space::Self);
}

void Rotation::Reflect(engine::TypeBuilder<Rotation>& t) {
    t.Field("xForceDirection", &Rotation::xForceDirection)
        .Field("yForceDirection", &Rotation::yForceDirection)
        .Field("zForceDirection", &Rotation::zForceDirection)
        .Field("speedMultiplier", &Rotation::speedMultiplier)
        .Field("worldPivote", &Rotation::worldPivote)
        .Field("spacePivot", &Rotation::spacePivot);
}

void Rotation::OnFirstFrame() {
    // Read once, before the first turn. worldPivote can only force world axes; when it is off, the
    // spacePivot from content stands.
    if (worldPivote) spacePivot = Space::World;
}

void Rotation::OnFrame() {
    // No frame time here: a direction of (0, 2, 0) with a multiplier of 1.5 turns 3 degrees every
    // frame, whatever the frame took.
    GetTransform().Rotate(Vector3(xForceDirection, yForceDirection, zForceDirection) * speedMultiplier, spacePivot);
}

void RandRotation_Anim::OnFrame() {
    // One draw per axis, so the three speeds are independent and the tumbling axis itself changes
    // from frame to frame.
    const float x = static_cast<float>(engine::Random::Range(MIN_SPEED, SPEED_BOUND));
    const float y = static_cast<float>(engine::Random::Range(MIN_SPEED, SPEED_BOUND));
    const float z = static_cast<float>(engine::Random::Range(MIN_SPEED, SPEED_BOUND));
    GetTransform().Rotate(Vector3(x, y, z) * engine::Time::DeltaTime(), Space::Self);
}

void RandRotation_Anim_invert::OnFrame() {
    const float x = static_cast<float>(engine::Random::Range(FIRST_BOUND, SECOND_BOUND));
    const float y = static_cast<float>(engine::Random::Range(FIRST_BOUND, SECOND_BOUND));
    const float z = static_cast<float>(engine::Random::Range(FIRST_BOUND, SECOND_BOUND));
    GetTransform().Rotate(Vector3(x, y, z) * engine::Time::DeltaTime(), Space::Self);
}

void ScaleOverTime::Reflect(engine::TypeBuilder<ScaleOverTime>& t) {
    t.Field("_scaleRate", &ScaleOverTime::_scaleRate).Field("_maxScale", &ScaleOverTime::_maxScale);
}

// OnFrame uses this pointer without a test, so it has to be set on waking, before the first frame.
void ScaleOverTime::OnWake() { _tr = &GetTransform(); }

void ScaleOverTime::OnFrame() {
    const Vector3& scale = _tr->LocalScale();
    // Tested before growing, so the last step may pass the limit: from 1 with a rate of 0.5 and a
    // limit of 2 the scale goes 1.5, 2, 2.5 and then stops. Only x is compared; y and z stop with
    // it.
    if (scale.x > _maxScale) return;
    _tr->SetLocalScale(scale + Vector3(_scaleRate, _scaleRate, _scaleRate));
}

void Offset_Anim::OnWake() {
    engine::ClipPlayer* player = Object().GetComponent<engine::ClipPlayer>();
    if (!player || !player->Play(CLIP_NAME)) return;
    // Set once the clip is playing, then sampled at once so that the pose matches the random time
    // without waiting for the next update.
    player->time = engine::Random::Range(0.0f, MAX_OFFSET);
    player->Sample();
}

}  // namespace game
