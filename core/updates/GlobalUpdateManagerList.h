#pragma once
// Moorfield::Core::GlobalUpdateManagerList: a global update manager (see
// core/updates/IGlobalUpdateManager.h) whose registrations are growable arrays: a pass covers the objects
// registered when it began; objects added during a pass are first called in the next one.
//
// Threading: main thread only.

#include "core/updates/GlobalUpdateManagerOver.h"

namespace Moorfield::Core {

class GlobalUpdateManagerList final : public GlobalUpdateManagerOver<Detail::UpdateArray> {};

}  // namespace Moorfield::Core
