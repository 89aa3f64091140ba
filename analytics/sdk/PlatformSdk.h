#pragma once
// Whether the platform SDK (analytics, remote configuration, push) has
// finished its start-up. Everything that talks to those SDKs waits for it.
// The platform services' start-up installs the question; until then the SDKs
// count as started, since the stand-ins need no start-up.
//
// Threading: main thread only.

#include <functional>

namespace Services::Analytics::PlatformSdk {

bool HasInitializedApp();
// An empty function puts the default back.
void SetHasInitializedAppProbe(std::function<bool()> probe);

}  // namespace Services::Analytics::PlatformSdk
