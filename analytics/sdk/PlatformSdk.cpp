#include "analytics/sdk/PlatformSdk.h"

namespace Services::Analytics::PlatformSdk {

namespace {
std::function<bool()>& probe() {
    static std::function<bool()> installed;
    return installed;
}
}  // namespace

bool HasInitializedApp() {
    return probe() ? probe()() : true;
}

void SetHasInitializedAppProbe(std::function<bool()> value) {
    probe() = std::move(value);
}

}  // namespace Services::Analytics::PlatformSdk
