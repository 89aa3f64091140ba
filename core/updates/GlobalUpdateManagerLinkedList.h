#pragma once
// Moorfield::Core::GlobalUpdateManagerLinkedList: a global update manager (see
// core/updates/IGlobalUpdateManager.h) whose registrations are doubly linked lists: a pass moves to the
// successor of each object after its call, so an object added during a pass is called in that same pass.
//
// Threading: main thread only.

#include "core/updates/GlobalUpdateManagerOver.h"

namespace Moorfield::Core {

class GlobalUpdateManagerLinkedList final : public GlobalUpdateManagerOver<Detail::UpdateLinkedList> {};

}  // namespace Moorfield::Core
