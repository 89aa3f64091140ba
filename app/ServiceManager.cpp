/*
 * Keeps the services in an ordered list and initialises them from a coroutine that handles one
 * entry per frame. Awake fills the list from the manager's own node; the walk then takes the first
 * uninitialised entry, waits a frame and initialises it. Since the list can change between frames,
 * each step searches again from the front instead of keeping an index. Entries refer to services
 * through Engine::Ref and are tested for null before use.
 */
#include "app/ServiceManager.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "engine/Demangle.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace {
Engine::Ref<ServiceManager> current;
}  // namespace

ServiceManager* ServiceManager::instance() {
    return current.Get();
}

void ServiceManager::SetInstance(ServiceManager* manager) {
    current = manager;
}

void ServiceManager::Awake() {
    // The first manager to wake stays current; a later one takes over only through SetInstance.
    if (!current)
        current = this;
    for (ServiceBase* service : node()->GetComponents<ServiceBase>())
        Append(service, false);
}

void ServiceManager::OnDestroy() {
    if (current.Get() == this)
        current = nullptr;
}

void ServiceManager::Append(ServiceBase* service, bool initialized) {
    _services.push_back(Entry{service, initialized});
}

// The result points into _services, so it holds only until an entry is added or erased.
ServiceManager::Entry* ServiceManager::Find(const ServiceBase* service) {
    for (Entry& entry : _services)
        if (entry.service.Get() == service)
            return &entry;
    return nullptr;
}

ServiceManager::Entry* ServiceManager::NextToInitialize() {
    for (Entry& entry : _services)
        if (!entry.initialized && entry.service)
            return &entry;
    return nullptr;
}

Engine::RoutineHandle ServiceManager::Initialize() {
    return StartRoutine(InitializeRoutine());
}

Engine::Routine ServiceManager::InitializeRoutine() {
    Entry* taken = NextToInitialize();
    while (taken) {
        // Copied before the yield: taken points into the vector and may dangle by the next frame.
        Engine::Ref<ServiceBase> service = taken->service;
        co_yield nullptr;
        // The list may have changed during the frame: look the service up again.
        if (Entry* entry = service ? Find(service.Get()) : nullptr; entry && !entry->initialized) {
            // Set before the call, so a service that throws is not picked again; otherwise the
            // walk would retry it forever. The entry is not used after Initialize, which may
            // itself change the list.
            entry->initialized = true;
            try {
                service->Initialize();
            } catch (const std::exception& exception) {
                Engine::Log(Engine::LogType::Error, "[Service] " +
                                                        Engine::DemangledName(typeid(*service.Get())) +
                                                        " failed to initialize: " + exception.what());
            } catch (...) {
                Engine::Log(
                    Engine::LogType::Error,
                    "[Service] " + Engine::DemangledName(typeid(*service.Get())) + " failed to initialize");
            }
        }
        taken = NextToInitialize();
    }
}

void ServiceManager::RemoveService(ServiceBase* service) {
    if (service == nullptr)
        return;
    std::erase_if(_services, [&](const Entry& entry) { return entry.service.Get() == service; });
    Engine::Node::Destroy(service);
}

void ServiceManager::RemoveService(const std::string& nodeName) {
    for (const Entry& entry : _services)
        if (ServiceBase* service = entry.service.Get(); service && service->node()->name() == nodeName) {
            // The removal invalidates the loop's iterators, so the search must end here, at the
            // first match.
            RemoveService(service);
            return;
        }
}

std::vector<ServiceBase*> ServiceManager::services() const {
    std::vector<ServiceBase*> out;
    for (const Entry& entry : _services)
        if (ServiceBase* service = entry.service.Get())
            out.push_back(service);
    return out;
}
