#pragma once
// PushNotificationService: hands the link a push message carries ("url") to
// the deep-link receiver, at most once per URL within
// DEEPLINK_EXPIRATION_IN_SECONDS of frame time after its last hand-over. It
// waits (every frame) until the receiver has started; while the boot's getter
// gives no receiver the link is dropped (logged).
//
// Threading: main thread.

#include <functional>
#include <string>

#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"
#include "engine/Routine.h"

class DeeplinkReceiver;

namespace Services {

class PushNotificationService final : public ServiceBase, public IResettable {
public:
    static constexpr double DEEPLINK_EXPIRATION_IN_SECONDS = 60.0;

    ~PushNotificationService() override;

    void SetDeeplinkReceiver(std::function<DeeplinkReceiver*()> receiver) { _receiver = std::move(receiver); }

    void Initialize() override;
    void Reset() override;

    void ProcessDeeplinkURLFromNotification(const std::string& url);

    const std::string& lastDeeplinkProcessed() const { return _lastDeeplinkProcessed; }

private:
    Engine::Routine DeeplinkRoutine(std::string url);
    Engine::Routine ExpirationRoutine();

    std::function<DeeplinkReceiver*()> _receiver;
    std::string _lastDeeplinkProcessed;
    Engine::RoutineHandle _deeplinkExpirationRoutine;
};

}  // namespace Services
