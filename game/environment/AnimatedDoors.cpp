/*
 * Turns trigger entries and exits into door movement. A body that passes the door's tag test
 * starts the sound and then the motion, which is either a play direction given to clip players or
 * one bool written to an animator. The doors store no open or closed state; the latest qualifying
 * entry or exit decides. Wings, animators and audio sources are optional: a missing one is skipped
 * and the rest of the door still works.
 */
#include "game/environment/AnimatedDoors.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace game {
namespace {

// Door_02 uses this test too, so changing Door_01's tag changes both clip doors.
bool IsOpener(const engine::Collider& other) { return other.Object().CompareTag(Door_01::OPENER_TAG); }

void PlaySound(const engine::Behaviour& door) {
    if (engine::AudioSource* source = door.Object().GetComponent<engine::AudioSource>()) source->Play();
}

// Opening runs the wing's clip forwards; closing runs it backwards from its end, so a wing that
// was still opening swings shut from fully open rather than from where it was.
void Swing(const engine::Ref<engine::ClipPlayer>& wing, bool open) {
    engine::ClipPlayer* player = wing.Get();
    if (!player) return;
    // The sign of the speed carries the direction, so it is set before the player starts.
    player->speed = open ? 1.0f : -1.0f;
    player->Play();
}

}  // namespace

void Door_01::Reflect(engine::TypeBuilder<Door_01>& t) { t.Field("WingLeft", &Door_01::WingLeft).Field("WingRight", &Door_01::WingRight); }

void Door_01::OnBodyEnter(engine::Collider& other) {
    if (!IsOpener(other)) return;
    PlaySound(*this);
    Swing(WingLeft, true);
    Swing(WingRight, true);
}

void Door_01::OnBodyExit(engine::Collider& other) {
    if (!IsOpener(other)) return;
    PlaySound(*this);
    Swing(WingLeft, false);
    Swing(WingRight, false);
}

void Door_02::Reflect(engine::TypeBuilder<Door_02>& t) { t.Field("Wing", &Door_02::Wing); }

void Door_02::OnBodyEnter(engine::Collider& other) {
    if (!IsOpener(other)) return;
    PlaySound(*this);
    Swing(Wing, true);
}

void Door_02::OnBodyExit(engine::Collider& other) {
    if (!IsOpener(other)) return;
    PlaySound(*this);
    Swing(Wing, false);
}

void Animation_door::Reflect(engine::TypeBuilder<Animation_door>& t) {
    t.Field("anim", &Animation_door::anim)
        .Field("doorOpenClip", &Animation_door::doorOpenClip)
        .Field("doorCloseClip", &Animation_door::doorCloseClip)
        .Field("skipCheckForTag", &Animation_door::skipCheckForTag);
}

// The animator on the door's own object replaces whatever the scene stored under "anim".
void Animation_door::OnFirstFrame() { anim.Reset(Object().GetComponent<engine::Animator>()); }

bool Animation_door::Qualifies(const engine::Collider& other) const { return skipCheckForTag || other.Object().CompareTag(OPENER_TAG); }

void Animation_door::Move(bool open) {
    if (engine::Animator* animator = anim.Get()) animator->SetBool(OPEN_PARAMETER, open);
    if (engine::AudioSource* source = Object().GetComponent<engine::AudioSource>()) {
        // One source serves both sounds, so the clip is swapped before Play; otherwise the
        // previous movement's sound would be heard.
        source->clip = open ? doorOpenClip : doorCloseClip;
        source->Play();
    }
}

void Animation_door::OnBodyEnter(engine::Collider& other) {
    if (Qualifies(other)) Move(true);
}

void Animation_door::OnBodyExit(engine::Collider& other) {
    if (Qualifies(other)) Move(false);
}

}  // namespace game
