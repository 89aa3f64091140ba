#pragma once
// Utilities::ProductToolsSettings: a marker on a scene object; no data and no
// behaviour.
//
// Threading: main thread only.

#include "engine/Component.h"

namespace Utilities {

class ProductToolsSettings : public Engine::Component {};

}  // namespace Utilities
