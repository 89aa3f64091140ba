/*
 * Checks buying and collecting trunks against a season whose crate list the test fills in. Each
 * test builds a Store fixture, adds entries to the season, then calls the simulated store. The
 * store takes payment from the fake wallet and opens crates through a real SimulatedCrate. An
 * opening shows in two places: the crate type pushed to counted, and a row in the report file,
 * which must be published before it can be read back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "goals/records/SeasonData.h"
#include "rewards/records/CrateData.h"
#include "sim/ReportBuilder.h"
#include "sim/rewards/SimulatedCrate.h"
#include "sim/store/SimulatedStore.h"
#include "support/FakeUserDataService.h"
#include "support/LoadedReference.h"
#include "support/TempFolder.h"

namespace simulated_store_test {

namespace {

using CrateRef = Moorfield::Services::AssetManagement::AssetReferenceCrateData;
using Moorfield::Simulator::ReportBuilder;

std::shared_ptr<CrateData> Crate(const std::string& name, CrateType type) {
    auto crate = std::make_shared<CrateData>();
    crate->name = "Crates/" + name;
    crate->_obsoleteDisplayName = name;
    crate->_crateType = type;
    return crate;
}

// The operations hold raw pointers to the wallet, the report and the crates, and lambdas that
// capture this, so a fixture must stay where it was built. Since crates is declared before store,
// it is destroyed after it.
struct Store {
    Testing::FakeUserDataService wallet;
    std::shared_ptr<SeasonData> season = std::make_shared<SeasonData>();
    Testing::TempFolder folder;
    ReportBuilder report{{}, {}, [] { return Moorfield::Simulator::EconomySnapshot(); }};
    std::vector<CrateType> counted;
    int timerResets = 0;
    std::unique_ptr<Moorfield::Simulator::SimulatedCrate> crates;
    std::unique_ptr<Moorfield::Simulator::SimulatedStore> store;

    Store() {
        report.Open(folder.path, Engine::DateTime(2026, 1, 1));
        report.Initialize();
        Moorfield::Simulator::CrateOperations c;
        c.report = &report;
        c.countCrate = [this](CrateType type) { counted.push_back(type); };
        crates = std::make_unique<Moorfield::Simulator::SimulatedCrate>(c);
        Moorfield::Simulator::StoreOperations s;
        s.wallet = &wallet;
        s.crates = crates.get();
        s.season = [this] { return season; };
        s.resetFreeTrunkTimer = [this] { ++timerResets; };
        store = std::make_unique<Moorfield::Simulator::SimulatedStore>(s);
    }
    // Entries can be added after the store is built, because the store gets the season through a
    // callback that returns this same shared object.
    void Sell(const std::shared_ptr<CrateData>& crate, UserDataCurrency currency, double price) {
        SeasonData::SeasonalStoreCrateData entry;
        entry._crateDataAssetReference = Testing::LoadedReference<CrateRef>(crate, crate->name);
        entry._purchaseCurrency = currency;
        entry._purchasePrice = price;
        season->_storeTrunkCrates.push_back(entry);
    }
    std::vector<std::string> Lines() {
        report.PublishFile();
        std::ifstream in(report.runFolder() + "/Run_001.csv");
        std::vector<std::string> actions;
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            // Stepping past four commas leaves at on the fifth column, the action, which runs to
            // the next comma. The header row was dropped by the first getline.
            size_t at = 0;
            for (int column = 0; column < 4; ++column)
                at = line.find(',', at) + 1;
            actions.push_back(line.substr(at, line.find(',', at) - at));
        }
        return actions;
    }
};

TEST(SimulatedStoreTest, ATrunkIsPaidInItsCurrencyAndOpenedAndAnUnsoldOneIsNot) {
    Store s;
    const auto gold = Crate("Gold", CrateType::StoreGold), other = Crate("Other", CrateType::StoreSilver);
    s.Sell(gold, UserDataCurrency::ZoltCoins, 40);
    s.wallet.zoltCoins = 39;
    EXPECT_FALSE(s.store->CanAfford(gold));
    s.wallet.zoltCoins = 40;
    EXPECT_TRUE(s.store->CanAfford(gold));
    // The wallet holds the 40 that Gold costs, so the refusal comes from Other having no entry in
    // the season.
    EXPECT_FALSE(s.store->CanAfford(other));
    s.store->PurchaseTrunk(gold);
    EXPECT_DOUBLE_EQ(s.wallet.zoltCoins, 0);
    s.store->PurchaseTrunk(other);
    EXPECT_EQ(s.counted, (std::vector<CrateType>{CrateType::StoreGold}));
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"CRATE opened from: purchased trunk Gold from store"}));
}

TEST(SimulatedStoreTest, TheFreeTrunkOpensEveryTimerCrateThenRestartsTheTimer) {
    Store s;
    EXPECT_FALSE(s.store->HasTimerTrunk());
    // Gold is listed too, to show that collecting the free trunk passes over crates whose type is
    // not Timer.
    s.Sell(Crate("Gold", CrateType::StoreGold), UserDataCurrency::ZoltCoins, 40);
    s.Sell(Crate("Daily", CrateType::Timer), UserDataCurrency::Cash, 0);
    EXPECT_TRUE(s.store->HasTimerTrunk());
    s.store->CollectFreeTrunk();
    EXPECT_EQ(s.counted, (std::vector<CrateType>{CrateType::Timer}));
    EXPECT_EQ(s.timerResets, 1);
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"CRATE opened from: free trunk: Daily timer"}));
}

}  // namespace

}  // namespace simulated_store_test
