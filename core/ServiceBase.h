#pragma once
// ServiceBase: the scene component every game service derives from. The
// service manager initialises each service once, one per frame; services
// override Initialize, usually leave their breadcrumb first with
// InitLogBreadCrumb, and call the base when they want to report isInitialized.
// Services::IServiceBase is the same contract for services that are plain
// objects rather than components.
//
// Threading: main thread only.

#include <string>

#include "engine/Component.h"

namespace Services {

class IServiceBase {
public:
    virtual ~IServiceBase() = default;
    virtual bool isInitialized() const = 0;
    virtual void Initialize() = 0;
};

}  // namespace Services

class ServiceBase : public Engine::Component, public Services::IServiceBase {
public:
    ~ServiceBase() override = default;

    bool isInitialized() const override { return _isInitialized; }
    void Initialize() override { _isInitialized = true; }
    // The teardown hook, run when the component is destroyed.
    void OnDestroy() override {}

    // Leaves the crash-report breadcrumb "[Service] Initializing " + the name.
    void InitLogBreadCrumb(const std::string& serviceName) const;

protected:
    ServiceBase() = default;

    bool _isInitialized = false;
};
