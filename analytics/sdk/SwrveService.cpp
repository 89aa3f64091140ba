/*
 * Keeps the pointer to the current service, marks the service initialised without starting an SDK,
 * and drops its request state on reset. Awake claims the pointer for the first service; Reset and
 * OnDestroy release it only when it is their own.
 */
#include "analytics/sdk/SwrveService.h"

#include "app/ResetQueue.h"
#include "core/Debug.h"

namespace {
SwrveService* remembered = nullptr;
}  // namespace

void SwrveRequestBase::Send(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    InvokeOnComplete();
}

void SwrveRequestBase::InvokeOnComplete() {
    // Set before the callback runs, so a callback that asks IsComplete already sees true.
    _isComplete = true;
    if (_onComplete)
        _onComplete();
}

SwrveService* SwrveService::instance() {
    return remembered;
}

void SwrveService::Awake() {
    if (remembered == nullptr)
        remembered = this;
}

void SwrveService::Initialize() {
    InitLogBreadCrumb("SwrveService");
    _swrveEventController = std::make_unique<SwrveEventController>();
    Moorfield::Core::Debug::Log("[SwrveService] Swrve SDK initialization disabled.");
    IResettableExtensions::RegisterForReset(this);
    _isInitialized = true;
}

void SwrveService::Reset() {
    if (remembered == this)
        remembered = nullptr;
    _requestQueue.clear();
    _currentRequest.reset();
}

void SwrveService::OnDestroy() {
    ResetQueue::Dequeue(this);
    if (remembered == this)
        remembered = nullptr;
    ServiceBase::OnDestroy();
}
