#include "packages/localization/LocalizationTypes.h"

#include "engine/content/Reflection.h"
#include "packages/localization/Localize.h"

namespace localization {

void RegisterLocalizationTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<Localize>("Localize");
}

}  // namespace localization
