#pragma once
// An analytics client that keeps every event it is sent (name and fields) and
// installs itself while it lives. `onSend` runs as each event arrives, so a
// test can look at the game's state at the moment of sending.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/ports/Telvar.h"

namespace Testing {

class FakeTelvar final : public Moorfield::Services::Telvar::Telvar {
public:
    struct Sent {
        std::string name;
        Engine::Json fields;
    };

    FakeTelvar() { SetInstance(this); }
    ~FakeTelvar() override { SetInstance(nullptr); }

    void SendEvent(const Moorfield::Services::Telvar::TelvarEvent& event) override {
        if (onSend)
            onSend(event);
        sent.push_back({event.name(), event.fields()});
    }

    void SetUserProperty(const std::string& key, const std::string& value) override {
        properties.emplace_back(key, value);
    }

    // The events by wire name; actions ("action") as "gameAction:" + the action's name.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& event : sent) {
            std::string label = event.name;
            if (event.name == "action" && event.fields.contains("name") && event.fields["name"].is_string())
                label = "gameAction:" + event.fields["name"].get<std::string>();
            n += label == name;
        }
        return n;
    }

    std::vector<Sent> sent;
    std::vector<std::pair<std::string, std::string>> properties;
    std::function<void(const Moorfield::Services::Telvar::TelvarEvent&)> onSend;
};

}  // namespace Testing
