#pragma once
// ServiceManager: gathers the services (ServiceBase components) on its own
// node, in the order they were attached, and initialises them one per frame
// once the design data is loaded, so no single frame carries the start-up cost
// of all of them. AddService adds a missing service at run time and
// initialises it at once; RemoveService and RemoveAllServices take services
// out at reset.
//
// A service whose Initialize throws is logged with its class name and the
// walk goes on with the next service in the next frame. A service added with
// AddService while the walk runs is already initialised, and the walk skips
// it; a service removed meanwhile is not initialised.
//
// Threading: main thread only.

#include <string>
#include <vector>

#include "core/ServiceBase.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class ServiceManager : public Engine::Component {
public:
    // The process-wide manager; null when none is alive.
    static ServiceManager* instance();
    static void SetInstance(ServiceManager* manager);

    // Starts the initialisation walk and returns it, for the caller to wait on.
    Engine::RoutineHandle Initialize();

    template <class T>
    T* AddService() {
        T* service = node()->AddComponent<T>();
        Append(service, true);
        service->Initialize();
        return service;
    }

    void RemoveService(ServiceBase* service);
    void RemoveService(const std::string& nodeName);
    template <class T>
    void RemoveService() {
        for (const Entry& entry : _services)
            if (auto* service = dynamic_cast<T*>(entry.service.Get())) {
                RemoveService(service);
                return;
            }
    }
    template <class T>
    void RemoveAllServices() {
        std::vector<ServiceBase*> matching;
        for (const Entry& entry : _services)
            if (auto* service = dynamic_cast<T*>(entry.service.Get()))
                matching.push_back(service);
        for (ServiceBase* service : matching)
            RemoveService(service);
    }

    // The listed services, in list order.
    std::vector<ServiceBase*> services() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry {
        Engine::Ref<ServiceBase> service;
        // Initialize was called (by the walk or by AddService).
        bool initialized = false;
    };

    void Append(ServiceBase* service, bool initialized);
    Entry* NextToInitialize();
    Entry* Find(const ServiceBase* service);
    Engine::Routine InitializeRoutine();

    std::vector<Entry> _services;
};
