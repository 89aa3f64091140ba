#pragma once
// ServiceLocator: a process-wide registry from a service's run-time type to
// the service, for the services that register themselves. The key is always
// the exact run-time type: a service is found by its own class, never by a
// base class or an interface. The locator empties itself on a game reset and
// the next access builds a fresh one. It does not own the services.
//
// Threading: main thread only.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"

class ServiceLocator : public IResettable {
public:
    static ServiceLocator& instance();

    template <class T>
    T* GetService() const {
        for (const auto& [type, service] : _serviceLookup)
            if (type == std::type_index(typeid(T)))
                return dynamic_cast<T*>(service);
        return nullptr;
    }
    template <class T>
    bool HasService() const {
        for (const auto& entry : _serviceLookup)
            if (entry.first == std::type_index(typeid(T)))
                return true;
        return false;
    }
    void SetService(Services::IServiceBase* service);
    void RemoveService(Services::IServiceBase* service);

    // The registered services, in registration order.
    std::vector<Services::IServiceBase*> services() const;
    auto begin() const { return _serviceLookup.begin(); }
    auto end() const { return _serviceLookup.end(); }

    void Reset() override;

private:
    ServiceLocator();
    std::vector<std::pair<std::type_index, Services::IServiceBase*>> _serviceLookup;
};
