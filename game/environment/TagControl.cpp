/*
 * Opens a tag when the player's collider enters and closes it some time after the player has left.
 * The enter and exit calls set flags, zero the timers and start the opening; OnFrame does the
 * timed work and ends by turning the tag. The flag waiting holds from entry until the tag is back
 * at rest, colliding only while the player is inside, and ready once the opening time has run.
 * timer counts from the exit and timerstart from the entry, while glowint sets both the glow's
 * strength and how far the tag turns to the player.
 */
#include "game/environment/TagControl.h"

#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/environment/EnvironmentText.h"

namespace game {
namespace {

// A missing clip counts as zero seconds, so the time sums in OnFrame work without one.
float Length(const std::shared_ptr<engine::AnimationClip>& clip) { return clip ? clip->Length() : 0.0f; }

}  // namespace

void TagControl::Reflect(engine::TypeBuilder<TagControl>& t) {
    t.Field("GlowColor", &TagControl::GlowColor)
        .Field("WaitColor", &TagControl::WaitColor)
        .Field("WaitIntensity", &TagControl::WaitIntensity)
        .Field("SelectIntensity", &TagControl::SelectIntensity)
        .Field("GlowFadeIn", &TagControl::GlowFadeIn)
        .Field("GlowFadeOut", &TagControl::GlowFadeOut)
        .Field("TrackCamera", &TagControl::TrackCamera)
        .Field("SmoothFollow", &TagControl::SmoothFollow)
        .Field("WaitStartAnim", &TagControl::WaitStartAnim)
        .Field("TimeDelay", &TagControl::TimeDelay)
        .Field("CheckOnUpdate", &TagControl::CheckOnUpdate)
        .Field("TargetAnimation", &TagControl::TargetAnimation)
        .Field("StartAnim", &TagControl::StartAnim)
        .Field("EndAnim", &TagControl::EndAnim)
        .Field("GlowMesh1", &TagControl::GlowMesh1)
        .Field("GlowMesh2", &TagControl::GlowMesh2)
        .Field("MaterialGlow1", &TagControl::MaterialGlow1)
        .Field("MaterialGlow2", &TagControl::MaterialGlow2)
        .Field("EnabledParts", &TagControl::EnabledParts)
        .Field("TargetCollider", &TagControl::TargetCollider)
        .Field("PlayerCollider", &TagControl::PlayerCollider)
        .Field("colliding", &TagControl::colliding)
        .Field("waiting", &TagControl::waiting)
        .Field("ready", &TagControl::ready)
        .Field("glowint", &TagControl::glowint);
}

std::string TagControl::PlayerName() const {
    const engine::Collider* player = PlayerCollider.Get();
    return player ? player->Object().Name() : std::string("null");
}

std::string TagControl::TargetName() const {
    const engine::Collider* target = TargetCollider.Get();
    return target ? target->Object().Name() : Object().Name();
}

// The colour goes into the material itself, not into a renderer, so everything drawn with
// MaterialGlow2 changes with it.
void TagControl::SetGlow(const engine::Color& color) {
    if (MaterialGlow2) MaterialGlow2->SetColor("_EmissionColor", color);
}

void TagControl::PlayClip(const std::shared_ptr<engine::AnimationClip>& clip) {
    if (engine::ClipPlayer* player = TargetAnimation.Get(); player && clip) player->Play(clip->Name());
}

void TagControl::ShowParts(bool shown) {
    if (engine::SceneObject* parts = EnabledParts.Get()) parts->SetActive(shown);
}

void TagControl::OnFirstFrame() {
    // The resting materials and rotation are taken before anything swaps or turns them; closing
    // and Face put these back.
    if (engine::MeshRenderer* m = GlowMesh1.Get()) mat1 = m->SharedMaterial();
    if (engine::MeshRenderer* m = GlowMesh2.Get()) mat2 = m->SharedMaterial();
    rotor = GetTransform().Rotation();
    ShowParts(false);
    SetGlow(WaitColor * WaitIntensity);
}

void TagControl::OnBodyEnter(engine::Collider& other) {
    // Compared by identity, so other bodies are ignored, and with no PlayerCollider set the tag
    // does not react at all.
    if (&other != PlayerCollider.Get()) return;
    if (engine::MeshRenderer* m = GlowMesh2.Get()) m->SetSharedMaterial(MaterialGlow2);
    // Saved before the flag is set. A player who comes back during the delay must stop the
    // countdown, which the lines below do, without starting the opening clip over.
    const bool wasWaiting = waiting;
    waiting = true;
    colliding = true;
    timer = 0.0f;
    if (wasWaiting) return;  // still open from the last visit: no second opening
    _closing = false;
    if (CheckOnUpdate) engine::Log::Info(PlayerName() + " has entered the " + TargetName() + " area.", Object().Name());
    PlayClip(StartAnim);
    if (engine::MeshRenderer* m = GlowMesh1.Get()) m->SetSharedMaterial(MaterialGlow1);
    // With GlowFadeIn set, OnFrame raises the glow step by step instead.
    if (!GlowFadeIn) SetGlow(GlowColor * SelectIntensity);
}

void TagControl::OnBodyExit(engine::Collider& other) {
    if (&other != PlayerCollider.Get()) return;
    // waiting is left true on purpose: waiting without colliding is the state in which OnFrame
    // runs the closing.
    colliding = false;
    ready = false;
    timer = 0.0f;
    timerstart = 0.0f;
}

void TagControl::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    const float endLength = Length(EndAnim);

    // Closing: the player has gone, the tag waits, then plays its closing clip.
    if (!colliding && waiting) {
        timer += dt;
        if (CheckOnUpdate) {
            std::string line = "[";
            // Counts down the delay first, then the clip. With a delay of 2 and a clip of 1
            // second, a timer of 0.5 logs 1.5 and a timer of 2.25 logs 0.75.
            AppendNumber(line, timer < TimeDelay ? TimeDelay - timer : TimeDelay + endLength - timer);
            line += timer < TimeDelay ? "] Seconds Delay Left" : "] ExitAnim Left";
            engine::Log::Info(line, Object().Name());
        }
        // Once: starting the clip again every frame would hold it on its first pose.
        if (timer > TimeDelay && !_closing) {
            _closing = true;
            PlayClip(EndAnim);
            if (EndAnim) engine::Log::Info(Object().Name() + "is playing " + EndAnim->Name() + " animation clip", Object().Name());
        }
        if (GlowFadeOut && timer < TimeDelay) {
            // Falls from 1 towards 0 over the delay: 1 second into a delay of 4 gives 0.75, and a
            // SelectIntensity of 2 makes that an intensity of 1.5. The test above lets no zero
            // delay reach the division, since timer is then not below it.
            glowint = (TimeDelay - timer) / TimeDelay;
            const float intensity = glowint * SelectIntensity;
            SetGlow(GlowColor * intensity);
            if (CheckOnUpdate && MaterialGlow2) {
                engine::Log::Info(MaterialGlow2->Name() + " HDR:[" + NumberText(intensity) + "], glowint value:[" + NumberText(glowint) +
                                      "], time:[" + NumberText(timer) + "]",
                                  Object().Name());
            }
        }
    }

    // Closed: back to rest.
    if (timer > TimeDelay + endLength) {
        // Only the closing branch advances timer, so this point is reached after an exit, once the
        // delay and the clip are both over. Zeroing timer below keeps the reset from repeating
        // every frame.
        if (engine::MeshRenderer* m = GlowMesh1.Get()) m->SetSharedMaterial(mat1);
        if (engine::MeshRenderer* m = GlowMesh2.Get()) m->SetSharedMaterial(mat2);
        waiting = false;
        ready = false;
        timer = 0.0f;
        glowint = 0.0f;
        _closing = false;
        ShowParts(false);
        SetGlow(WaitColor * WaitIntensity);
        if (CheckOnUpdate) engine::Log::Info(PlayerName() + " has left the " + TargetName() + " area.", Object().Name());
    }

    // Opening: the extra parts show once the opening clip has run.
    if (!WaitStartAnim) {
        ShowParts(true);
    } else if (ready) {
        ShowParts(true);
        // Zeroed so that the next opening counts from the start.
        timerstart = 0.0f;
    } else if (colliding) {
        timerstart += dt;
        const float startLength = Length(StartAnim);
        if (timerstart > startLength) ready = true;
        if (GlowFadeIn) {
            // A tag without an opening clip is open at once rather than dividing by zero.
            glowint = startLength > 0.0f ? timerstart / startLength : 1.0f;
            // Half a second into a 2 second clip gives a glowint of 0.25. The last step may land a
            // little above 1, which Face takes as fully turned.
            SetGlow(GlowColor * (glowint * SelectIntensity));
        }
        if (CheckOnUpdate) engine::Log::Info(NumberText(startLength - timerstart) + " seconds to go", Object().Name());
        // Shows the parts in the same frame in which the opening ends, not one later.
        if (ready) ShowParts(true);
    }

    // Comes last so that the turn uses the glowint worked out in this frame.
    Face();
}

// Turns the tag about the vertical towards the player, weighted by glowint. At zero glow, without
// tracking or without a player, it goes back to the resting rotation.
void TagControl::Face() {
    engine::Transform& tr = GetTransform();
    const engine::Collider* player = PlayerCollider.Get();
    if (!TrackCamera || glowint <= 0.0f || !player) {
        tr.SetRotation(rotor);
        return;
    }
    const engine::Vector3 to = player->GetTransform().Position() - tr.Position();
    // A player straight above or below gives no horizontal direction to face, so the tag keeps the
    // rotation it has.
    if (to.x * to.x + to.z * to.z < 1e-8f) return;
    // Yaws as the engine reads them (0 to 360), blended as they read.
    const float facingYaw = engine::Quaternion::LookRotation(to, engine::Vector3::Up()).EulerAngles().y;
    float yaw = facingYaw;
    // A glowint of 0.25 with a facing yaw of 80 and a resting yaw of 40 gives 20 + 30 = 50.
    // Without SmoothFollow the tag faces the player fully as soon as there is any glow.
    if (glowint < 1.0f && SmoothFollow) yaw = facingYaw * glowint + rotor.EulerAngles().y * (1.0f - glowint);
    // Pitch and roll are set to zero, so a tag that rests tilted stands upright while it tracks.
    tr.SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
}

}  // namespace game
