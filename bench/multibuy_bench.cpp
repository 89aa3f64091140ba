// The Max price of a business panel, asked on every refresh of the map: with
// the level prices cached (warm), right after a purchase moved the level (the
// cached prices totalled again), and from an empty cache (every level priced
// by the formula). The argument is the number of levels the cash affords;
// level L costs L.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/repeaters/MultiBuyService.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "player/ports/UserDataService.h"

namespace {

// Only the stored cash matters here.
class CashOnly final : public UserDataService {
public:
    double balance = 0;

    UserDataContent contentMode() const override { return UserDataContent::Permanent; }
    void SetContentMode(UserDataContent) override {}
    bool isInitialized() const override { return true; }
    void PostServicesInitialization() override {}
    bool hasCurrentUser() const override { return true; }
    int32_t currentSeasonIndex() const override { return 0; }
    std::optional<std::string> eventProgressContentName() const override { return std::nullopt; }
    void ResetEventProgress(const std::string&) override {}
    bool forceDebugEventTimes() const override { return false; }
    void ClearNextEventTimes() override {}
    void AddCurrency(UserDataCurrency, double, bool, const std::string&, const std::string&,
                     const std::string&, const std::string&, const std::string&, const std::string&, int32_t,
                     int32_t, UserDataContent) override {}
    void RemoveCurrency(UserDataCurrency, double, bool, const std::string&, const std::string&,
                        const std::string&, const std::string&, const std::string&, const std::string&,
                        int32_t, int32_t, UserDataContent) override {}
    double GetCurrencyQuantityWithOffset(UserDataCurrency currency) const override {
        return GetCurrencyQuantity(currency);
    }
    std::optional<UpgradeCosts> GetUpgradeCosts(ItemRarity, int32_t, UpgradeableType) const override {
        return std::nullopt;
    }
    int32_t highestBusinessLevel() const override { return 0; }
    void SetHighestBusinessLevel(int32_t) override {}
    void AddGoalBusinessUpgradesCompleted(int32_t) override {}
    void AddGoalCustomersPurchased(int32_t) override {}
    int32_t GetCardAmount(UserDataContent, const std::string&) const override { return 0; }
    void RemoveCards(const std::string&, int32_t, bool, const std::string&, const std::string&,
                     const std::string&, const std::string&, int32_t, UserDataContent) override {}
    Engine::DateTime adBonusEndTimeUtc() const override { return Engine::DateTime::MinValue(); }
    void AddCashWhileAway(double) override {}
    std::shared_ptr<AbstractBusiness> GetBusinessFromData(const AbstractBusinessData&) const override {
        return nullptr;
    }
    std::vector<std::shared_ptr<Character>> characters() const override { return {}; }
    void AddCards(const IProgressData&, int32_t, bool, const std::string&, const std::string&,
                  const std::string&, const std::string&, int32_t, UserDataContent) override {}
    std::shared_ptr<Repeater> GetRepeater(const RepeaterData&, UserDataContent) const override {
        return nullptr;
    }
    std::vector<std::shared_ptr<Repeater>> GetRepeaters(UserDataContent) const override { return {}; }
    void AddGoalRepeatersCollected(UserDataContent, double) override {}
    void AddGoalTradesCompleted(UserDataContent, int32_t) override {}
    std::shared_ptr<TradeState> GetTradeState(UserDataContent) const override { return nullptr; }
    int32_t GetSeasonIndex(UserDataContent) const override { return 0; }
    bool IsUnlocked(UpgradeableType, const IProgressData&) const override { return false; }
    double GetCurrencyQuantity(UserDataCurrency currency) const override {
        return currency == UserDataCurrency::Cash ? balance : 0;
    }
    bool CanAffordTrade(const TradeData&) const override { return false; }
};

struct World {
    explicit World(int64_t affordable) {
        RegisterBusinessRecordTypes();
        UserDataService::SetInstance(&player);
        auto configuration = std::make_shared<CoreConfigurationData>();
        configuration->businessUpgradeCost =
            EconomyEquationField("businessUpgradeCost", "BaseUpgradeCost * level");
        DataManager::instance()->SetCoreConfigurationData(configuration);
        auto data = std::make_shared<BusinessData>();
        data->name = "Businesses/Diner.asset";
        data->_dataName = "Diner";
        data->_baseUpgradeCost = 1;
        business.SetBusinessData(data);
        business.SetLevel(1);
        multiBuy = Engine::Node::Create("Services")->AddComponent<MultiBuyService>();
        multiBuy->ClearCachedLevelUpPrices();
        multiBuy->SetMultiBuyState(MultiBuyState::Max);
        // Levels 2 .. affordable + 1, and not one more.
        player.balance = double(affordable) * double(affordable + 3) / 2;
    }
    ~World() {
        multiBuy->ClearCachedLevelUpPrices();
        DataManager::instance()->SetCoreConfigurationData(nullptr);
        UserDataService::SetInstance(nullptr);
    }
    int32_t MaxQuantity() {
        int32_t quantity = 0;
        benchmark::DoNotOptimize(multiBuy->GetCost(business, false, quantity));
        return quantity;
    }

    Engine::Testing::FrameDriver driver{
        Engine::Testing::FrameDriverOptions{"", 1.0, Engine::Testing::DefaultTestTime()}};
    CashOnly player;
    Business business;
    MultiBuyService* multiBuy = nullptr;
};

void Check(benchmark::State& state, World& world) {
    if (world.MaxQuantity() != state.range(0))
        state.SkipWithError("Max bought another number of levels than the cash affords");
}

void BM_WarmMaxPrice(benchmark::State& state) {
    World world(state.range(0));
    Check(state, world);
    for (auto _ : state)
        benchmark::DoNotOptimize(world.MaxQuantity());
}

// A purchase moves the level: the cached prices are totalled again from it.
void BM_MaxPriceAfterALevelChange(benchmark::State& state) {
    World world(state.range(0));
    Check(state, world);
    int32_t level = 1;
    for (auto _ : state) {
        level = level == 1 ? 2 : 1;
        world.business.SetLevel(level);
        benchmark::DoNotOptimize(world.MaxQuantity());
    }
}

void BM_ColdMaxPrice(benchmark::State& state) {
    World world(state.range(0));
    Check(state, world);
    for (auto _ : state) {
        world.multiBuy->ClearCachedLevelUpPrices();
        benchmark::DoNotOptimize(world.MaxQuantity());
    }
}

}  // namespace

BENCHMARK(BM_WarmMaxPrice)->Arg(100)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaxPriceAfterALevelChange)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColdMaxPrice)->Arg(5000)->Unit(benchmark::kMicrosecond);
