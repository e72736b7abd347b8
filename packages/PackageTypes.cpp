#include "packages/PackageTypes.h"

#include "packages/inputmap/InputMappingManager.h"
#include "packages/localization/LocalizationTypes.h"
#include "packages/richtext/RichTextTypes.h"

namespace packages {

void RegisterPackageTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    inputmap::RegisterInputMapTypes();
    localization::RegisterLocalizationTypes();
    richtext::RegisterRichTextTypes();
}

}  // namespace packages
