#pragma once
// ApplicationPause: the application's pause and resume as the game's services
// hear them (true when it pauses, false when it resumes), raised by the game
// once start-up has finished. A service subscribes here; the boot installs
// where a subscription goes (the running game controller's event), so nothing
// below the boot reaches for the controller. Without a subscriber installed a
// subscription is empty and hears nothing.
//
// Threading: main thread.

#include <functional>

#include "engine/Event.h"

class ApplicationPause {
public:
    using Handler = std::function<void(bool paused)>;
    // Makes the subscription of one handler; empty when nothing can be heard.
    using Subscriber = std::function<Engine::Subscription(Handler)>;

    // The handler hears every pause and resume while the subscription lives.
    static Engine::Subscription Subscribe(Handler handler);
    // The boot's side; null clears it.
    static void SetSubscriber(Subscriber subscriber);
};
