#pragma once
// The scene component on the service manager's node that brings up the
// economy service; disabled until the game data starts loading, enabled by
// it. Enabled, it makes a main service when there is none (and keeps it);
// disabled, it leaves the main service without an economy.
//
// Threading: main thread only.

#include <memory>

#include "engine/Component.h"

class EconomyService;

class EconomyServiceBehaviour : public Engine::Component {
public:
    EconomyServiceBehaviour();
    ~EconomyServiceBehaviour() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The service this component made; main until a reset clears main.
    std::unique_ptr<EconomyService> _service;
};
