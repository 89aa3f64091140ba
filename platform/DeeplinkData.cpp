/*
 * Registers the deep-link texts as a data kind and reads the loaded record back from the data
 * manager. Registration has to come before the load that fills the slot.
 */
#include "platform/DeeplinkData.h"

#include "data/DataKinds.h"
#include "data/DataManager.h"

namespace Features::Deeplink {

namespace {
// Used for both registering and reading, so the two cannot drift apart.
const char* const kSlot = "DeeplinkConfigurationData";
}  // namespace

void RegisterDeeplinkDataKinds() {
    static const bool once = [] {
        RegisterDeeplinkTypes();
        DataKind kind;
        kind.slot = kSlot;
        kind.typeName = "DeeplinkConfigurationData";
        kind.assetName = "DeeplinkConfigurationData.asset";
        kind.place = 170;
        DataKinds::Register(std::move(kind));
        return true;
    }();
    (void)once;
}

std::shared_ptr<DeeplinkConfigurationData> LoadedDeeplinkConfiguration(const DataManager& data) {
    return data.LoadedAs<DeeplinkConfigurationData>(kSlot);
}

}  // namespace Features::Deeplink
