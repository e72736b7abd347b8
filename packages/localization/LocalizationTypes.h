#pragma once

namespace localization {

// Registers the Localize component for content; safe to call more than once.
void RegisterLocalizationTypes();

}  // namespace localization
