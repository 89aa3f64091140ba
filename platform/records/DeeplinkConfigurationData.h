#pragma once
// The deep-link texts asset ("DeeplinkConfigurationData.asset"); the game data
// only holds it.
//
// Threading: main thread only.

#include "engine/Bundles.h"

namespace Features::Deeplink {

class DeeplinkConfigurationData : public Engine::Asset {};

// Registers DeeplinkConfigurationData. Idempotent.
void RegisterDeeplinkTypes();

}  // namespace Features::Deeplink
