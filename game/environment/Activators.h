#pragma once
// Switches of the town: while the player stands in the volume, releasing the town's key
//
//   ActivateGO        flips each target object (shown ones are hidden, hidden ones shown); its
//                     hint object (GOnTrigger) shows while any body is inside
//   AnimateGOTrigger  fires the animator trigger "Actived" and flips the bool "Opened" of its
//                     target; with AutoAnim it plays by presence alone, for any body
//   SetMaterialGO     swaps its objects between two materials
//
// Presence and the key come from TownTrigger.
#include <memory>
#include <vector>

#include "game/environment/TownTrigger.h"

namespace engine {
class Animator;
class Material;
}  // namespace engine

namespace game {

class ActivateGO : public TownTrigger {
public:
    static void Reflect(engine::TypeBuilder<ActivateGO>& t);

    void OnBodyEnter(engine::Collider& other) override;
    void OnBodyExit(engine::Collider& other) override;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    std::string_view ExitText() const override { return "has exit the activator trigger"; }

private:
    std::vector<engine::Ref<engine::SceneObject>> TargetGO;
    engine::Ref<engine::SceneObject> GOnTrigger;
    bool OverrideScene = false;
    bool Enable = false;
};

class AnimateGOTrigger : public TownTrigger {
public:
    static constexpr const char* TRIGGER_PARAMETER = "Actived";
    static constexpr const char* OPENED_PARAMETER = "Opened";

    static void Reflect(engine::TypeBuilder<AnimateGOTrigger>& t);

    void OnBodyEnter(engine::Collider& other) override;
    void OnBodyExit(engine::Collider& other) override;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    std::string_view ExitText() const override { return "has exit the activator trigger"; }

private:
    bool Automatic() const { return AutoAnim && !Locked; }

    engine::Ref<engine::SceneObject> GoTarget;
    bool Locked = false;
    bool AutoAnim = false;
    engine::Ref<engine::Animator> animator;
};

class SetMaterialGO : public TownTrigger {
public:
    static void Reflect(engine::TypeBuilder<SetMaterialGO>& t);

    bool Switched() const { return EnableSwitch; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    std::string_view ExitText() const override { return "has exit the activator trigger"; }

private:
    void Give(const std::shared_ptr<engine::Material>& material);

    std::vector<engine::Ref<engine::SceneObject>> SwitchGO;
    std::shared_ptr<engine::Material> OriginalMaterial;
    std::shared_ptr<engine::Material> SwitchedMaterial;
    bool EnableSwitch = false;
};

}  // namespace game
