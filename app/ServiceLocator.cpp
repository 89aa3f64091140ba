#include "app/ServiceLocator.h"

#include <algorithm>

namespace {
std::unique_ptr<ServiceLocator> _instance;
// The locator that was reset last: its Reset is still on the stack when it
// lets go of the instance, so it is freed at the next reset.
std::unique_ptr<ServiceLocator> retired;
}  // namespace

ServiceLocator::ServiceLocator() {
    IResettableExtensions::RegisterForReset(this);
}

ServiceLocator& ServiceLocator::instance() {
    if (!_instance)
        _instance.reset(new ServiceLocator());
    return *_instance;
}

void ServiceLocator::SetService(Services::IServiceBase* service) {
    if (service == nullptr)
        return;
    const std::type_index type(typeid(*service));
    for (auto& entry : _serviceLookup)
        if (entry.first == type) {
            entry.second = service;
            return;
        }
    _serviceLookup.emplace_back(type, service);
}

void ServiceLocator::RemoveService(Services::IServiceBase* service) {
    if (service == nullptr)
        return;
    const std::type_index type(typeid(*service));
    std::erase_if(_serviceLookup, [&](const auto& entry) { return entry.first == type; });
}

std::vector<Services::IServiceBase*> ServiceLocator::services() const {
    std::vector<Services::IServiceBase*> out;
    for (const auto& entry : _serviceLookup)
        out.push_back(entry.second);
    return out;
}

void ServiceLocator::Reset() {
    _serviceLookup.clear();
    if (_instance.get() == this)
        retired = std::move(_instance);
}
