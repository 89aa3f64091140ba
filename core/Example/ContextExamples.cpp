/*
 * Builds the sample's containers, binding one character provider and one combat resolver under
 * their interface types.
 */
#include "core/Example/ContextExamples.h"

namespace Moorfield::Core::Example {

std::unique_ptr<DependencyContainer> ContextExample::Bind() {
    auto container = std::make_unique<DependencyContainer>();
    // The explicit interface argument sets the key. Deduced from the pointer, it would be the
    // concrete type, and resolving ICharacterDataProvider would throw.
    container->Bind<ICharacterDataProvider>(_assetCharacterDataProvider);
    container->Bind<ICombatResolver>(&_combatResolver);
    return container;
}

std::unique_ptr<DependencyContainer> CustomizableContextExample::Bind() {
    auto container = std::make_unique<DependencyContainer>();
    container->Bind<ICharacterDataProvider>(GetComponent<ICharacterDataProvider>());
    // The flag is read only here, so changing it later leaves a built container as it was.
    if (_playerAlwaysWinCombat)
        container->Bind<ICombatResolver>(&_playerWinCombatResolver);
    else
        container->Bind<ICombatResolver>(&_combatResolver);
    return container;
}

}  // namespace Moorfield::Core::Example
