#pragma once
// A preloader for tests: installs itself while it lives, records the labels of
// the save-selection dialog and keeps its completion for the test to pick
// with, and holds the boot bundles and whether the A/B tests are settled for a
// test to hand to the boot state it makes.

#include <optional>
#include <string>
#include <vector>

#include "boot/Preloader.h"

namespace Testing {

class FakePreloader final : public Preloader {
public:
    struct Labels {
        std::string season;
        std::string lastSave;
        int32_t zoltCoins = 0;
        int32_t liquor = 0;
    };

    FakePreloader() : previous_(Preloader::_instance()) { Preloader::SetInstance(this); }
    ~FakePreloader() override { Preloader::SetInstance(previous_); }
    FakePreloader(const FakePreloader&) = delete;
    FakePreloader& operator=(const FakePreloader&) = delete;

    void ShowSaveSelectionDialog(const std::string& remoteSeason, const std::string& remoteLastSave,
                                 int32_t remoteZoltCoins, int32_t remoteLiquor,
                                 const std::string& localSeason, const std::string& localLastSave,
                                 int32_t localZoltCoins, int32_t localLiquor, SelectionCompletion completion,
                                 const SaveSelectionDetails& shownDetails = {}) override {
        remote = Labels{remoteSeason, remoteLastSave, remoteZoltCoins, remoteLiquor};
        local = Labels{localSeason, localLastSave, localZoltCoins, localLiquor};
        details = shownDetails;
        pick = std::move(completion);
        ++shown;
    }

    bool abTestsReady = true;
    std::vector<std::string> bundles;

    std::optional<Labels> remote;
    std::optional<Labels> local;
    SaveSelectionDetails details;
    SelectionCompletion pick;
    int shown = 0;

private:
    Preloader* previous_;
};

}  // namespace Testing
