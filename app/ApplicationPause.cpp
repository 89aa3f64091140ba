#include "app/ApplicationPause.h"
#include "engine/Wiring.h"

namespace {

// Never destroyed: a controller going away at exit still clears it.
ApplicationPause::Subscriber& Installed() {
    return Engine::Wired<ApplicationPause::Subscriber, struct ApplicationPauseSubscriberTable>("app");
}

}  // namespace

Engine::Subscription ApplicationPause::Subscribe(Handler handler) {
    const Subscriber& subscriber = Installed();
    return subscriber ? subscriber(std::move(handler)) : Engine::Subscription();
}

void ApplicationPause::SetSubscriber(Subscriber subscriber) {
    Installed() = std::move(subscriber);
}
