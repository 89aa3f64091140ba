/*
 * Gives each incoming URL its own routine, which waits for the receiver, compares the URL with the
 * last one handed over and passes it on. A second routine forgets that URL after the expiration
 * time. Both share _lastDeeplinkProcessed.
 */
#include "platform/PushNotificationService.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/ports/DeeplinkReceiver.h"

namespace Services {

PushNotificationService::~PushNotificationService() = default;

void PushNotificationService::Initialize() {
    InitLogBreadCrumb("PushNotificationService");
    ServiceBase::Initialize();
    IResettableExtensions::RegisterForReset(this);
}

void PushNotificationService::Reset() {
    _lastDeeplinkProcessed.clear();
}

void PushNotificationService::ProcessDeeplinkURLFromNotification(const std::string& url) {
    StartRoutine(DeeplinkRoutine(url));
}

Engine::Routine PushNotificationService::DeeplinkRoutine(std::string url) {
    for (;;) {
        DeeplinkReceiver* receiver = _receiver ? _receiver() : nullptr;
        if (receiver == nullptr) {
            Engine::Log(Engine::LogType::Warning, "#FCM# no deep-link service runs: dropped " + url);
            co_return;
        }
        if (receiver->isInitialized())
            break;
        co_yield Engine::WaitForNextFrame{};
    }
    // Compared after the wait, not before: of two copies that waited for the receiver together,
    // the first to resume records the URL and the second ends here.
    if (url == _lastDeeplinkProcessed)
        co_return;
    // An old countdown would clear the new URL too early: with A handed over at 0 s and B at 50 s,
    // A's countdown would forget B after 10 s.
    if (_deeplinkExpirationRoutine)
        StopRoutine(_deeplinkExpirationRoutine);
    _lastDeeplinkProcessed = url;
    _deeplinkExpirationRoutine = StartRoutine(ExpirationRoutine());
    Engine::Log(Engine::LogType::Log, "#FCM# deep link handed over: " + url);
    // Read again: the wait above may have spanned frames in which the receiver went.
    if (DeeplinkReceiver* receiver = _receiver ? _receiver() : nullptr)
        receiver->ManualTrigger(url);
}

Engine::Routine PushNotificationService::ExpirationRoutine() {
    double elapsed = 0;
    while (elapsed < DEEPLINK_EXPIRATION_IN_SECONDS) {
        co_yield Engine::WaitForNextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    _lastDeeplinkProcessed.clear();
    _deeplinkExpirationRoutine = {};
}

}  // namespace Services
