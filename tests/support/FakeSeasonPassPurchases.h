#pragma once
// The double of the port SeasonPassPurchases: installs itself while it lives,
// answers from fields and records the claims and the completed dialogs, in one
// journal so a test reads their order.
//
// Threading: main thread.

#include <optional>
#include <string>
#include <vector>

#include "store/ports/SeasonPassPurchases.h"

namespace Testing {

class FakeSeasonPassPurchases final : public SeasonPassPurchases {
public:
    FakeSeasonPassPurchases() { Install(this); }
    ~FakeSeasonPassPurchases() override { Install(nullptr); }
    FakeSeasonPassPurchases(const FakeSeasonPassPurchases&) = delete;
    FakeSeasonPassPurchases& operator=(const FakeSeasonPassPurchases&) = delete;

    std::optional<Settings> GetSettings() override {
        ++settingsReads;
        return settings;
    }
    std::optional<std::string> GetPremiumAbResourceProductId() override { return premiumProductId; }
    void ClaimPremiumPass() override { journal.push_back("claim"); }
    void ShowPurchaseComplete(Engine::Component* dialog) override {
        (void)dialog;
        journal.push_back("completed dialog");
    }

    std::optional<Settings> settings;
    std::optional<std::string> premiumProductId;
    int settingsReads = 0;
    std::vector<std::string> journal;
};

}  // namespace Testing
