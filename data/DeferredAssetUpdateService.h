#pragma once
// The deferred asset-update service: nothing of its own beyond the base
// behaviour yet.
//
// Threading: main thread only.

#include "core/ServiceBase.h"

class DeferredAssetUpdateService : public ServiceBase {};
