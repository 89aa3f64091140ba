#pragma once
// The sample's two contexts (scene components implementing IContext).
// ContextExample binds its asset provider and a CombatResolver;
// CustomizableContextExample binds the provider component on its own node and,
// with _playerAlwaysWinCombat set, a PlayerWinCombatResolver instead.
// Each context owns the resolvers it binds; a container it built must not
// outlive it.
//
// Threading: main thread only.

#include <memory>

#include "core/Example/CharacterDataProviders.h"
#include "core/Example/CombatResolvers.h"
#include "core/IContext.h"
#include "engine/Component.h"

namespace Moorfield::Core::Example {

class ContextExample : public Engine::Component, public IContext {
public:
    AssetCharacterDataProvider* _assetCharacterDataProvider = nullptr;

    std::unique_ptr<DependencyContainer> Bind() override;

private:
    CombatResolver _combatResolver;
};

class CustomizableContextExample : public Engine::Component, public IContext {
public:
    bool _playerAlwaysWinCombat = false;

    std::unique_ptr<DependencyContainer> Bind() override;

private:
    CombatResolver _combatResolver;
    PlayerWinCombatResolver _playerWinCombatResolver;
};

}  // namespace Moorfield::Core::Example
