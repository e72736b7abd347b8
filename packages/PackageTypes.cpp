#include "packages/PackageTypes.h"

#include "packages/inputmap/InputMappingManager.h"

namespace packages {

void RegisterPackageTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    inputmap::RegisterInputMapTypes();
}

}  // namespace packages
