#pragma once
// An analytics client for tests: installed while it lives; records every
// event and user property.

#include <string>
#include <utility>
#include <vector>

#include "analytics/Telvar.h"

namespace Testing {

class FakeTelvar final : public Moorfield::Services::Telvar::Telvar::Client {
public:
    FakeTelvar() { Moorfield::Services::Telvar::Telvar::SetClient(this); }
    ~FakeTelvar() override { Moorfield::Services::Telvar::Telvar::SetClient(nullptr); }
    FakeTelvar(const FakeTelvar&) = delete;
    FakeTelvar& operator=(const FakeTelvar&) = delete;

    void Send(const Moorfield::Services::Telvar::TelvarEvent& event) override { events.push_back(event); }
    void SetUserProperty(const std::string& key, const std::string& value) override {
        properties.emplace_back(key, value);
    }

    // The names of the events, or the actions of game-action events ("gameAction:firstStart").
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : events) {
            std::string name = e.name;
            for (const auto& [k, v] : e.fields)
                if (k == "action")
                    name += ":" + v;
            names.push_back(name);
        }
        return names;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : Names())
            n += s == name;
        return n;
    }

    std::vector<Moorfield::Services::Telvar::TelvarEvent> events;
    std::vector<std::pair<std::string, std::string>> properties;
};

}  // namespace Testing
