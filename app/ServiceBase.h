#pragma once
// ServiceBase: the scene component every game service derives from. A service
// is initialised once by the service manager; services override Initialize and
// call the base, which marks them initialised.
//
// Threading: main thread only.

#include "engine/Component.h"

class ServiceBase : public Engine::Component {
public:
    ~ServiceBase() override = default;

    virtual bool isInitialized() const { return _isInitialized; }
    virtual void Initialize() { _isInitialized = true; }
    void OnDestroy() override {}

protected:
    ServiceBase() = default;

    bool _isInitialized = false;
};
