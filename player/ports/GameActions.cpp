#include "player/ports/GameActions.h"
#include "engine/Wiring.h"

namespace GameActions {

namespace {
Sender& Installed() {
    return Engine::Wired<Sender, struct SenderTable>("player");
}
}  // namespace

void SetSender(Sender sender) {
    Installed() = std::move(sender);
}

void Report(const std::string& action, const std::string& source) {
    // A copy: a sender may replace itself while it runs.
    if (const Sender sender = Installed())
        sender(action, source);
}

}  // namespace GameActions
