/*
 * Enters the environment's behaviour classes in the engine's type registry, each under a text
 * name. The work is done by the first call and later calls return at once, so several start-up
 * paths may call it. It has to run before anything looks these types up by name.
 */
#include "game/environment/EnvironmentTypes.h"

#include "engine/content/Reflection.h"
#include "engine/scene/Transform.h"
#include "game/environment/Activators.h"
#include "game/environment/AnimatedDoors.h"
#include "game/environment/BuildingControl.h"
#include "game/environment/BuildingTrigger.h"
#include "game/environment/CharControlSimple.h"
#include "game/environment/LightFlickerPulse.h"
#include "game/environment/LightTilt.h"
#include "game/environment/OrbitCamera2.h"
#include "game/environment/PushTrigger.h"
#include "game/environment/SceneControl.h"
#include "game/environment/SimpleAnimators.h"
#include "game/environment/SpawnArmor.h"
#include "game/environment/TagControl.h"
#include "game/environment/TagInfo.h"
#include "game/environment/TagsMain.h"
#include "game/environment/ThemeManager.h"
#include "game/environment/TownManager.h"
#include "game/environment/UIKeys.h"
#include "game/gameplay/Compass.h"
#include "game/gameplay/HoverMovement.h"

namespace game {

void RegisterEnvironmentTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations rather than after them, so a call made while they are running
    // would also return at once.
    done = true;
    // Space belongs to the engine and not to one of the classes below, so its value names are
    // registered here; BuildingTrigger, by contrast, registers its own Direction in its Reflect.
    engine::RegisterEnum<engine::Space>({{"Self", engine::Space::Self}, {"World", engine::Space::World}});

    // Held by reference, since entries added to a copy would be lost when the function ends. The
    // string is the lookup name and is independent of the C++ name: when a class is renamed, keep
    // its string as long as content uses it.
    auto& r = engine::TypeRegistry::Get();
    // hovercraft and pointers
    r.Register<HoverMovement>("HoverMovement");
    r.Register<Compass>("Compass");
    r.Register<CompassCamera>("CompassCamera");
    // lights and themes
    r.Register<LightFlickerPulse>("LightFlickerPulse");
    r.Register<LightTilt>("LightTilt");
    r.Register<ThemeManager>("ThemeManager");
    r.Register<UIKeys>("UIKeys");
    // town kit
    r.Register<TownManager>("TownManager");
    r.Register<BuildingControl>("BuildingControl");
    r.Register<BuildingTrigger>("BuildingTrigger");
    r.Register<Door_01>("Door_01");
    r.Register<Door_02>("Door_02");
    r.Register<Animation_door>("Animation_door");
    r.Register<PushTrigger>("PushTrigger");
    // TownTrigger, the base of these three, has no entry of its own in this list.
    r.Register<ActivateGO>("ActivateGO");
    r.Register<AnimateGOTrigger>("AnimateGOTrigger");
    r.Register<SetMaterialGO>("SetMaterialGO");
    // animators
    r.Register<Rotate>("Rotate");
    r.Register<SpinCube>("SpinCube");
    r.Register<RotateAnimation>("RotateAnimation");
    r.Register<Rotator>("Rotator");
    r.Register<Rotation>("Rotation");
    r.Register<RandRotation_Anim>("RandRotation_Anim");
    r.Register<RandRotation_Anim_invert>("RandRotation_Anim_invert");
    r.Register<ScaleOverTime>("ScaleOverTime");
    r.Register<Offset_Anim>("Offset_Anim");
    // asset tags
    r.Register<TagsMain>("TagsMain");
    r.Register<TagInfo>("TagInfo");
    r.Register<TagControl>("TagControl");
    // showcase cameras and controller
    r.Register<SceneControl>("SceneControl");
    r.Register<CharControlSimple>("CharControlSimple");
    r.Register<OrbitCamera2>("OrbitCamera2");
    r.Register<SpawnArmor>("SpawnArmor");
}

}  // namespace game
