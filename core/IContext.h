#pragma once
// Moorfield::Core::IContext: a scene component that knows the scene's
// implementations and binds them into a fresh dependency container.
//
// Threading: main thread only.

#include <memory>

#include "core/DependencyContainer.h"

namespace Moorfield::Core {

class IContext {
public:
    virtual ~IContext() = default;
    virtual std::unique_ptr<DependencyContainer> Bind() = 0;
};

}  // namespace Moorfield::Core
