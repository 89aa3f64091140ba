/*
 * Finds the scene's live presentation service and passes manual presentations on to the HUD's
 * controller. Awake puts each service on a shared list; instance picks the first usable one,
 * remembers it and queues it for reset. A reset run takes it off the queue and Reset forgets it,
 * so the next instance call searches and registers again.
 */
#include "app/PresentationService.h"

#include "app/ResetQueue.h"

#include <vector>

#include "app/ports/ItemPresentationController.h"
#include "engine/Log.h"
#include "engine/Wiring.h"

namespace {

std::vector<PresentationService*>& LiveServices() {
    return Engine::Wired<std::vector<PresentationService*>, struct LiveServicesTable>("app");
}

Engine::Ref<PresentationService>& Current() {
    return Engine::Wired<Engine::Ref<PresentationService>, struct CurrentTable>("app");
}

}  // namespace

PresentationService::~PresentationService() {
    // Both lists hold plain pointers, so the object must leave them before it is gone. After
    // OnDestroy has done the same, these calls find nothing to remove.
    ResetQueue::Dequeue(this);
    std::erase(LiveServices(), this);
}

PresentationService* PresentationService::instance() {
    if (PresentationService* found = Current().Get())
        return found;
    for (PresentationService* service : LiveServices())
        if (service->IsAlive() && !service->IsDestroyRequested()) {
            Current() = service;
            IResettableExtensions::RegisterForReset(service);
            return service;
        }
    return nullptr;
}

void PresentationService::Awake() {
    LiveServices().push_back(this);
}

void PresentationService::OnDestroy() {
    ResetQueue::Dequeue(this);
    std::erase(LiveServices(), this);
    // Another service may be the remembered one, and it must stay so when this one goes.
    if (Current().Get() == this)
        Current() = nullptr;
}

void PresentationService::Reset() {
    if (Current().Get() == this)
        Current() = nullptr;
}

void PresentationService::Initialize() {
    InitLogBreadCrumb("PresentationService");
    ServiceBase::Initialize();
}

void PresentationService::TriggerManualPresentation(const std::string& title,
                                                    const std::string& description) {
    ItemPresentationController* controller = ItemPresentationController::instance();
    // The controller is looked up on each call, so a presentation sent before one exists is not
    // kept for later.
    if (!controller) {
        Engine::Log(Engine::LogType::Warning,
                    "PresentationService: no presentation controller for \"" + title + "\"");
        return;
    }
    controller->AddPresentation(title, description);
}
