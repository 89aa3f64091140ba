/*
 * Checks which crate items SimulatedCrate passes on to the player, and that an opening is reported
 * and counted. Item writes its grants to a list owned by the test, so the list shows what was
 * granted and in what order. SimulatedCrate gets its surroundings as hooks in CrateOperations, and
 * a test sets just those it needs. The second test also reads the row back from the run file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "rewards/records/CrateData.h"
#include "sim/ReportBuilder.h"
#include "sim/rewards/SimulatedCrate.h"
#include "support/TempFolder.h"

namespace simulated_crate_test {

namespace {

using Moorfield::Simulator::ReportBuilder;
using Moorfield::Simulator::SimulatedCrate;

// An item of one content type that records what it was granted.
class Item final : public CrateItemDataBase {
public:
    // The list behind granted is not owned and has to outlive the items.
    Item(std::string name, CrateContentType type, double quantity, std::vector<std::string>* granted)
        : name(std::move(name)), type(type), quantity(quantity), granted(granted) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return type; }
    // Null unless a test sets it, which is done for the random card alone. The other items are
    // expected to be granted as themselves.
    std::shared_ptr<CrateItemDataBase> GenerateReward() override { return resolves; }
    double GetRewardItemQuantity() override { return quantity; }
    void RewardPlayer(double amount, const std::string& source, const std::string& subSource,
                      const std::string&, const std::string&, int32_t itemAmount,
                      UserDataContent mode) override {
        // Checked inside the call, so it holds for each grant: the simulation names no source and
        // passes None as the mode.
        EXPECT_TRUE(source.empty() && subSource.empty());
        EXPECT_EQ(itemAmount, 0);
        EXPECT_EQ(mode, UserDataContent::None);
        granted->push_back(name + " x" + std::to_string(int(amount)));
    }
    std::string name;
    CrateContentType type;
    double quantity;
    std::vector<std::string>* granted;
    std::shared_ptr<CrateItemDataBase> resolves;
};

TEST(SimulatedCrateTest, EachContentTypeIsGrantedOrDropped) {
    std::vector<std::string> granted;
    const auto make = [&](const std::string& name, CrateContentType type, double quantity) {
        return std::make_shared<Item>(name, type, quantity, &granted);
    };
    // The card itself has quantity 0 and a name that ownsCardTarget refuses. Its grant of "owned
    // card x3" shows that the resolved card is what both the ownership check and the quantity are
    // taken from.
    auto random = make("random card", CrateContentType::Card, 0);
    random->resolves = make("owned card", CrateContentType::Card, 3);
    const std::vector<std::shared_ptr<CrateItemDataBase>> items = {
        make("no cash", CrateContentType::Cash, 0),
        make("cash", CrateContentType::Cash, 50),
        make("coins", CrateContentType::ZoltCoins, 5),
        make("liquor", CrateContentType::Liquors, 7),
        make("character", CrateContentType::Character, 1),
        make("owned card", CrateContentType::Card, 2),
        make("stranger's card", CrateContentType::Card, 2),
        random,
        make("costume", CrateContentType::Costume, 1),
        make("shard", CrateContentType::Shard, 1),
        make("repeater", CrateContentType::Repeater, 1),
        make("avatar", CrateContentType::Avatar, 1),
        make("points", CrateContentType::SeasonPassPoints, 1),
    };
    Moorfield::Simulator::CrateOperations operations;
    operations.ownsCardTarget = [](const CrateItemDataBase& card) {
        return static_cast<const Item&>(card).name == "owned card";
    };
    SimulatedCrate(operations).GrantItems(items);
    // Six of the thirteen remain, in the order of the list. Cash with quantity 0, the card that is
    // not owned, and the costume, shard, repeater, avatar and points are dropped.
    EXPECT_EQ(granted, (std::vector<std::string>{"cash x50", "coins x5", "liquor x7", "character x1",
                                                 "owned card x2", "owned card x3"}));
}

TEST(SimulatedCrateTest, AnOpeningIsReportedAndCountedAlsoWithoutCashOrItems) {
    Testing::TempFolder folder;
    ReportBuilder report({}, {}, [] { return Moorfield::Simulator::EconomySnapshot(); });
    ASSERT_TRUE(report.Open(folder.path, Engine::DateTime(2026, 1, 1)));
    report.Initialize();
    CrateData crate;
    crate.name = "Crates/Free";
    crate._crateType = CrateType::Timer;
    std::vector<CrateType> counted;
    Moorfield::Simulator::CrateOperations operations;
    operations.report = &report;
    operations.countCrate = [&](CrateType type) { counted.push_back(type); };
    SimulatedCrate(operations).SimulateCrateOpened(crate, "free trunk: Free timer");
    EXPECT_EQ(counted, (std::vector<CrateType>{CrateType::Timer}));
    report.PublishFile();
    std::ifstream in(report.runFolder() + "/Run_001.csv");
    std::string header, row;
    // The first line is the header, so the second is the row of the opening.
    std::getline(in, header);
    std::getline(in, row);
    // The commas on both sides make it a whole cell, not part of a longer text.
    EXPECT_NE(row.find(",CRATE opened from: free trunk: Free timer,"), std::string::npos) << row;
}

}  // namespace

}  // namespace simulated_crate_test
