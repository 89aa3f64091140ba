#pragma once
// An analytics client that keeps every event it is sent (name and fields) and
// installs itself while it lives. `onSend` runs as each event arrives, so a
// test can look at the game's state at the moment of sending.

#include <functional>
#include <string>
#include <vector>

#include "analytics/Telvar.h"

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

    std::vector<Sent> sent;
    std::function<void(const Moorfield::Services::Telvar::TelvarEvent&)> onSend;
};

}  // namespace Testing
