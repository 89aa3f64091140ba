/*
 * Passes analytics events to one installed client, or queues them in order while deferral is on.
 * The client pointer, the flag and the queue are shared by the static methods, without locking.
 */
#include "analytics/Telvar.h"

namespace Moorfield::Services::Telvar {

namespace {
Telvar::Client* installed = nullptr;
bool deferring = false;
std::vector<TelvarEvent>& Held() {
    static std::vector<TelvarEvent> held;
    return held;
}
}  // namespace

void Telvar::Send(TelvarEvent event) {
    if (deferring) {
        Held().push_back(std::move(event));
        return;
    }
    if (installed)
        installed->Send(event);
}

void Telvar::SendGameAction(const std::string& action, const std::string& source) {
    Send(TelvarEvent{"gameAction", {{"action", action}, {"source", source}}});
}

// Not deferred: a property set while events are held reaches the client before them.
void Telvar::SetUserProperty(const std::string& key, const std::string& value) {
    if (installed)
        installed->SetUserProperty(key, value);
}

void Telvar::SetDeferSendingEvents(bool defer) {
    // Cleared before the replay, or Send() would queue each event again.
    deferring = defer;
    if (defer)
        return;
    // Moved out first, so events queued during the replay do not alter the vector being walked.
    std::vector<TelvarEvent> held = std::move(Held());
    Held().clear();
    for (auto& event : held)
        Send(std::move(event));
}

bool Telvar::deferSendingEvents() {
    return deferring;
}

void Telvar::SetClient(Client* client) {
    installed = client;
    // Removing the client discards held events and ends deferral; swapping clients keeps both.
    if (!client) {
        Held().clear();
        deferring = false;
    }
}

}  // namespace Moorfield::Services::Telvar
