#include "platform/records/DeeplinkConfigurationData.h"

namespace Features::Deeplink {

void RegisterDeeplinkTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<DeeplinkConfigurationData, Engine::Asset>("DeeplinkConfigurationData", {});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Deeplink
