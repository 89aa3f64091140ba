#pragma once
// Where links from outside the game enter the deep-link flow: a push
// message's "url", a link handed over at start or to the running game. The
// deep-link service implements it; the push services reach it through a
// getter the boot fills.
//
// Threading: main thread.

#include <string>

class DeeplinkReceiver {
public:
    virtual ~DeeplinkReceiver() = default;

    // The deep-link service has started and accepts links.
    virtual bool isInitialized() const = 0;
    // Delivers the link as a link activation; the service checks and refuses
    // what it does not accept (logged).
    virtual void ManualTrigger(const std::string& url) = 0;
};
