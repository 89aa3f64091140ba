/*
 * Keeps one replaceable question in a wired slot and asks it afresh on every call, answering true
 * while the slot is empty.
 */
#include "analytics/sdk/PlatformSdk.h"
#include "engine/Wiring.h"

namespace Services::Analytics::PlatformSdk {

namespace {
std::function<bool()>& probe() {
    return Engine::Wired<std::function<bool()>, struct ProbeTable>("analytics");
}
}  // namespace

bool HasInitializedApp() {
    return probe() ? probe()() : true;
}

void SetHasInitializedAppProbe(std::function<bool()> value) {
    probe() = std::move(value);
}

}  // namespace Services::Analytics::PlatformSdk
