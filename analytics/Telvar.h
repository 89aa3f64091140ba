#pragma once
// The analytics client's front as start-up calls it: named game events with
// text fields and user properties. The analytics subsystem installs the
// client; with none installed events are dropped. Events sent while
// deferSendingEvents is set wait until it is cleared.
//
// Threading: main thread.

#include <string>
#include <utility>
#include <vector>

namespace Moorfield::Services::Telvar {

struct TelvarEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> fields;
};

class Telvar {
public:
    class Client {
    public:
        virtual ~Client() = default;
        virtual void Send(const TelvarEvent& event) = 0;
        virtual void SetUserProperty(const std::string& key, const std::string& value) = 0;
    };

    static void Send(TelvarEvent event);
    // A GameActionEvent: the action and its source.
    static void SendGameAction(const std::string& action, const std::string& source);
    static void SetUserProperty(const std::string& key, const std::string& value);
    static void SetDeferSendingEvents(bool defer);
    static bool deferSendingEvents();
    // Installs the client (null removes it); the caller keeps ownership.
    static void SetClient(Client* client);
};

}  // namespace Moorfield::Services::Telvar
