/*
 * Wires the sample together at start, from context to container to provider to game logic.
 */
#include "core/Example/LoaderExample.h"

#include "core/Debug.h"
#include "core/IContext.h"

namespace Moorfield::Core::Example {

void LoaderExample::Start() {
    IContext* context = GetComponent<IContext>();
    if (!context) {
        Debug::LogError("[LoaderExample] No context on this node.", this);
        return;
    }
    // Kept in a member because the load callback resolves from it, and must be set before Load,
    // which may call back immediately.
    _container = context->Bind();
    auto* provider = _container->Resolve<ICharacterDataProvider>();
    provider->Load([this](ICharacterDataProvider* loaded) {
        auto* resolver = _container->Resolve<ICombatResolver>();
        if (_gameLogic)
            _gameLogic->Init(loaded, resolver);
    });
}

}  // namespace Moorfield::Core::Example
