#pragma once
// Starts the sample: at start it asks the context component on its node for a
// container, loads the character provider from it and, once loaded, hands the
// provider and the combat resolver to the game logic.
//
// Threading: main thread only.

#include <memory>

#include "core/DependencyContainer.h"
#include "core/Example/GameLogicExample.h"
#include "engine/Component.h"

namespace Moorfield::Core::Example {

class LoaderExample : public Engine::Component {
public:
    GameLogicExample* _gameLogic = nullptr;

    void Start() override;

private:
    std::unique_ptr<DependencyContainer> _container;
};

}  // namespace Moorfield::Core::Example
