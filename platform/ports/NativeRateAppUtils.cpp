/*
 * Answers false to both calls, so callers must bring their own rating dialog.
 */
#include "platform/ports/NativeRateAppUtils.h"

namespace Moorfield::Services::RateApp {

bool NativeRateAppUtils::IsRateAppSupported() {
    return false;
}

bool NativeRateAppUtils::RequestRateApp() {
    return false;
}

}  // namespace Moorfield::Services::RateApp
