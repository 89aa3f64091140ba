#pragma once
// The deep-link texts as a kind of design data: the data load reads
// "DeeplinkConfigurationData.asset" from the boot bundles in the data stage
// (place 170, after the offerwall settings) into the repository's
// "DeeplinkConfigurationData" slot, and this module reads it back typed.
//
// Threading: registered before the first load; read on the main thread.

#include <memory>

#include "platform/records/DeeplinkConfigurationData.h"

class DataManager;

namespace Features::Deeplink {

// Registers the record type and its kind with the data load. Idempotent.
void RegisterDeeplinkDataKinds();

// The loaded deep-link texts; null when they are not loaded.
std::shared_ptr<DeeplinkConfigurationData> LoadedDeeplinkConfiguration(const DataManager& data);

}  // namespace Features::Deeplink
