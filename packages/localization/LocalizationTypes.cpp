#include "packages/localization/LocalizationTypes.h"

#include "engine/content/ContentChecks.h"
#include "engine/content/Reflection.h"
#include "packages/localization/LocalizationManager.h"
#include "packages/localization/TermTable.h"
#include "packages/localization/Localize.h"

namespace localization {

void RegisterLocalizationTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<Localize>("Localize");
    // The table is read once the game runs; a broken one must stop the start instead.
    engine::ContentChecks::Add(DEFAULT_TERMS_PATH, &TermTable::CheckFile);
}

}  // namespace localization
