#include "app/ApplicationPause.h"

namespace {

// Never destroyed: a controller going away at exit still clears it.
ApplicationPause::Subscriber& Installed() {
    static auto* subscriber = new ApplicationPause::Subscriber();
    return *subscriber;
}

}  // namespace

Engine::Subscription ApplicationPause::Subscribe(Handler handler) {
    const Subscriber& subscriber = Installed();
    return subscriber ? subscriber(std::move(handler)) : Engine::Subscription();
}

void ApplicationPause::SetSubscriber(Subscriber subscriber) {
    Installed() = std::move(subscriber);
}
