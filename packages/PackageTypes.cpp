#include "packages/PackageTypes.h"

#include "packages/character/CharacterTypes.h"
#include "packages/inputmap/InputMappingManager.h"

namespace packages {

void RegisterPackageTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    inputmap::RegisterInputMapTypes();
    character::RegisterCharacterTypes();
}

}  // namespace packages
