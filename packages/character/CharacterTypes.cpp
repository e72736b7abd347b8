/*
 * Ties each component class of the package to the string under which the type registry lists it.
 * The single function also registers the locomotion's enum names and installs the physics line of
 * sight, so it has to run before anything relies on those.
 */
#include "packages/character/CharacterTypes.h"

#include "engine/content/Reflection.h"
#include "packages/character/AnimationParameters.h"
#include "packages/character/CharacterEvents.h"
#include "packages/character/CharacterHealth.h"
#include "packages/character/CharacterInput.h"
#include "packages/character/CharacterLocomotion.h"
#include "packages/character/DieAbility.h"
#include "packages/character/HitscanWeapon.h"
#include "packages/character/LocomotionDriver.h"
#include "packages/character/MuzzleFlash.h"
#include "packages/character/PhysicsLineOfSight.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/character/TouchButton.h"
#include "packages/character/TouchJoystick.h"
#include "packages/character/TouchLookPad.h"
#include "packages/character/WeaponPerspectiveProperties.h"

namespace character {

void RegisterCharacterTypes() {
    // Set before the work starts, so a repeated call returns at once and registers nothing twice.
    // No lock protects it; calls belong on one thread.
    static bool done = false;
    if (done) return;
    done = true;
    CharacterLocomotion::RegisterEnums();
    InstallPhysicsLineOfSight();
    auto& r = engine::TypeRegistry::Get();
    // The string, not the class name, is the registered name, so renaming a class can leave its
    // string unchanged.
    r.Register<CharacterHealth>("CharacterHealth");
    r.Register<CharacterEvents>("CharacterEvents");
    r.Register<CharacterLocomotion>("CharacterLocomotion");
    r.Register<AnimationParameterTable>("AnimationParameterTable");
    r.Register<DieAbility>("DieAbility");
    r.Register<CharacterInput>("CharacterInput");
    r.Register<ThirdPersonCamera>("ThirdPersonCamera");
    r.Register<TouchJoystick>("TouchJoystick");
    r.Register<TouchLookPad>("TouchLookPad");
    r.Register<TouchButton>("TouchButton");
    r.Register<HitscanWeapon>("HitscanWeapon");
    r.Register<WeaponPerspectiveProperties>("WeaponPerspectiveProperties");
    r.Register<MuzzleFlash>("MuzzleFlash");
    r.Register<LocomotionDriver>("LocomotionDriver");
}

}  // namespace character
