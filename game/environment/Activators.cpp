/*
 * Town triggers that act on other scene objects: one toggles them, one drives an animator, one
 * swaps materials. They build on TownTrigger, calling its version first in the first-frame and
 * body handlers they override. For the key, their OnFrame methods share one test: the trigger must
 * be colliding and the refresh key released. Acting on the release means a held key does not
 * toggle again on every frame.
 */
#include "game/environment/Activators.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace game {
namespace {

// A reference that is empty or whose object is gone is skipped, so callers need no check of their
// own.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// ---- ActivateGO ----

void ActivateGO::Reflect(engine::TypeBuilder<ActivateGO>& t) {
    t.Inherit<TownTrigger>()
        .Field("TargetGO", &ActivateGO::TargetGO)
        .Field("GOnTrigger", &ActivateGO::GOnTrigger)
        .Field("OverrideScene", &ActivateGO::OverrideScene)
        .Field("Enable", &ActivateGO::Enable);
}

void ActivateGO::OnFirstFrame() {
    TownTrigger::OnFirstFrame();
    // This object is visible only between a body's entry and exit, so it is hidden at the start
    // whatever the scene had authored.
    Show(GOnTrigger, false);
    // Without the override the targets keep their authored state; with it they are all set to
    // Enable.
    if (OverrideScene)
        for (const auto& target : TargetGO) Show(target, Enable);
}

void ActivateGO::OnBodyEnter(engine::Collider& other) {
    TownTrigger::OnBodyEnter(other);
    Show(GOnTrigger, true);
}

void ActivateGO::OnBodyExit(engine::Collider& other) {
    TownTrigger::OnBodyExit(other);
    Show(GOnTrigger, false);
}

void ActivateGO::OnFrame() {
    if (!_iscolliding || !RefreshKey().Released()) return;
    // Each target flips from its own state, so a pair with one on and one off trades places. The
    // state read includes the parents: a target under an inactive parent reads as off and is
    // switched on itself, yet stays unseen until the parent is active.
    for (const auto& target : TargetGO)
        if (engine::SceneObject* o = target.Get()) o->SetActive(!o->ActiveInHierarchy());
}

// ---- AnimateGOTrigger ----

void AnimateGOTrigger::Reflect(engine::TypeBuilder<AnimateGOTrigger>& t) {
    t.Inherit<TownTrigger>()
        .Field("GoTarget", &AnimateGOTrigger::GoTarget)
        .Field("Locked", &AnimateGOTrigger::Locked)
        .Field("AutoAnim", &AnimateGOTrigger::AutoAnim);
}

void AnimateGOTrigger::OnFirstFrame() {
    TownTrigger::OnFirstFrame();
    // Looked up once, on the target object itself. Without a target the reference stays empty and
    // the later handlers skip their animator steps.
    if (engine::SceneObject* target = GoTarget.Get()) animator.Reset(target->GetComponent<engine::Animator>());
}

void AnimateGOTrigger::OnBodyEnter(engine::Collider& other) {
    TownTrigger::OnBodyEnter(other);
    engine::Log::Info(other.Object().Name() + "has entered the activator trigger", Object().Name());
    if (engine::Animator* a = animator.Get(); a && Automatic()) {
        // Entering writes false and leaving writes true, so the animator's transitions have to be
        // set up for that sense. The two handlers also differ in order: here the bool is written
        // before the trigger, on exit after it.
        a->SetBool(OPENED_PARAMETER, false);
        a->SetTrigger(TRIGGER_PARAMETER);
    }
}

void AnimateGOTrigger::OnBodyExit(engine::Collider& other) {
    TownTrigger::OnBodyExit(other);
    if (engine::Animator* a = animator.Get(); a && Automatic()) {
        a->SetTrigger(TRIGGER_PARAMETER);
        a->SetBool(OPENED_PARAMETER, true);
    }
}

void AnimateGOTrigger::OnFrame() {
    if (!_iscolliding || !RefreshKey().Released()) return;
    // The key is for unlocked, manual targets; with AutoAnim set it is ignored.
    if (Locked || AutoAnim) return;
    if (engine::Animator* a = animator.Get()) {
        a->SetTrigger(TRIGGER_PARAMETER);
        // The current value is read back from the animator, so no second copy here can drift from
        // it, and a key press continues from whatever was set last.
        a->SetBool(OPENED_PARAMETER, !a->GetBool(OPENED_PARAMETER));
    }
}

// ---- SetMaterialGO ----

void SetMaterialGO::Reflect(engine::TypeBuilder<SetMaterialGO>& t) {
    t.Inherit<TownTrigger>()
        .Field("SwitchGO", &SetMaterialGO::SwitchGO)
        .Field("OriginalMaterial", &SetMaterialGO::OriginalMaterial)
        .Field("SwitchedMaterial", &SetMaterialGO::SwitchedMaterial)
        .Field("EnableSwitch", &SetMaterialGO::EnableSwitch);
}

// The renderer has to sit on the listed object itself; objects without one are skipped. The
// material is assigned as a shared one, so the targets use the same instance and a change to it
// shows on them all.
void SetMaterialGO::Give(const std::shared_ptr<engine::Material>& material) {
    for (const auto& target : SwitchGO)
        if (engine::SceneObject* o = target.Get())
            if (engine::MeshRenderer* r = o->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(material);
}

void SetMaterialGO::OnFirstFrame() {
    TownTrigger::OnFirstFrame();
    // EnableSwitch is both the authored starting choice and the running state, so the material
    // shown matches it from the first frame.
    Give(EnableSwitch ? SwitchedMaterial : OriginalMaterial);
}

void SetMaterialGO::OnFrame() {
    if (!_iscolliding || !RefreshKey().Released()) return;
    // One flag serves the whole list: unlike the toggling of ActivateGO, the targets receive the
    // same material on each press, whatever they wore before.
    EnableSwitch = !EnableSwitch;
    Give(EnableSwitch ? SwitchedMaterial : OriginalMaterial);
}

}  // namespace game
