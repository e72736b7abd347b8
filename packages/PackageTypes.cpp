/*
 * Fills the type registry with the packages' component types: three packages are registered here
 * directly, the others through their own functions.
 */
#include "packages/PackageTypes.h"

#include "engine/content/Reflection.h"
#include "packages/behaviourtree/BehaviourTree.h"
#include "packages/character/CharacterTypes.h"
#include "packages/compass/CompassBar.h"
#include "packages/compass/PointOfInterest.h"
#include "packages/fpscounter/FpsCounter.h"
#include "packages/inputmap/InputMappingManager.h"
#include "packages/localization/LocalizationTypes.h"
#include "packages/richtext/RichTextTypes.h"

namespace packages {

// Has no run-once check of its own; that is kept by RegisterPackageTypes, which calls this.
void RegisterBtCompassFpsTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<behaviourtree::BehaviourTree>("BehaviourTree");
    registry.Register<compass::PointOfInterest>("PointOfInterest");
    registry.Register<compass::CompassBar>("CompassBar");
    registry.Register<fpscounter::FpsCounter>("FpsCounter");
}

void RegisterPackageTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a nested call returns at once instead of registering the
    // types twice.
    done = true;
    inputmap::RegisterInputMapTypes();
    character::RegisterCharacterTypes();
    RegisterBtCompassFpsTypes();
    localization::RegisterLocalizationTypes();
    richtext::RegisterRichTextTypes();
}

}  // namespace packages
