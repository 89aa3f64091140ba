// The Max price of a business panel, asked on every refresh of the map: with
// the level prices cached (warm), right after a purchase moved the level (the
// cached prices totalled again), and from an empty cache (every level priced
// by the formula). The argument is the number of levels the cash affords;
// level L costs L.
//
// The reference is the plain sum: the same galloping search over the same
// cached level prices, adding the prices up again at every step of the
// search. The end of the run prints the warm figure per refresh at 5,000
// affordable levels (target: at most 10 µs) and its ratio to the reference.
#include <benchmark/benchmark.h>

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/repeaters/MultiBuyService.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "player/ports/ContentMode.h"
#include "player/ports/Wallet.h"

namespace {

// Only the stored cash matters here (in the permanent game).
class CashOnly final : public Wallet, public ContentMode {
public:
    double balance = 0;

    UserDataContent contentMode() const override { return UserDataContent::Permanent; }
    void SetContentMode(UserDataContent) override {}
    Engine::Subscribable<UserDataContent, UserDataContent>& onContentChanged() override {
        return contentChanged;
    }
    void AddCurrency(UserDataCurrency, double, bool, const std::string&, const std::string&,
                     const std::string&, const std::string&, const std::string&, const std::string&, int32_t,
                     int32_t, UserDataContent) override {}
    void RemoveCurrency(UserDataCurrency, double, bool, const std::string&, const std::string&,
                        const std::string&, const std::string&, const std::string&, const std::string&,
                        int32_t, int32_t, UserDataContent) override {}
    double GetCurrencyQuantity(UserDataCurrency currency) const override {
        return currency == UserDataCurrency::Cash ? balance : 0;
    }
    double GetCurrencyQuantityWithOffset(UserDataCurrency currency) const override {
        return GetCurrencyQuantity(currency);
    }
    Engine::Subscribable<double, double>& onCashChanged() override { return balanceChanged; }
    Engine::Subscribable<double, double>& onZoltCoinsChanged() override { return balanceChanged; }
    Engine::Subscribable<double, double>& onLiquorsChanged() override { return balanceChanged; }

private:
    Engine::Event<UserDataContent, UserDataContent> contentChanged;
    Engine::Event<double, double> balanceChanged;
};

struct World {
    explicit World(int64_t affordable) {
        RegisterBusinessRecordTypes();
        Wallet::SetInstance(&player);
        ContentMode::SetInstance(&player);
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
        Wallet::SetInstance(nullptr);
        ContentMode::SetInstance(nullptr);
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

// The plain sum: every step of the search adds the cached prices up again.
int32_t PlainSumMax(const std::vector<double>& prices, double cash) {
    const auto total = [&](int32_t levels) {
        double sum = 0;
        for (int32_t i = 0; i < levels; ++i)
            sum += prices[size_t(i)];
        return sum;
    };
    const auto cap = int32_t(prices.size());
    if (cap == 0 || total(1) > cash)
        return 0;
    int32_t reach = std::min(100, cap);
    while (reach < cap && total(reach) <= cash)
        reach = std::min(2 * reach, cap);
    int32_t low = 1;
    int32_t high = reach;
    while (low < high) {
        const int32_t middle = low + (high - low + 1) / 2;
        if (total(middle) <= cash)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void BM_PlainSumMaxPrice(benchmark::State& state) {
    World world(state.range(0));
    Check(state, world);
    std::vector<double> prices;
    for (int32_t level = 2; level <= MultiBuyService::MAX_LEVELS_SEARCHED + 1; ++level)
        prices.push_back(std::ceil(world.business.GetLevelUpgradeCost(level, 1)));
    if (PlainSumMax(prices, world.player.balance) != state.range(0))
        state.SkipWithError("the plain sum found another number of levels");
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainSumMax(prices, world.player.balance));
}

// Keeps the mean time per iteration of each run, in microseconds.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type != Run::RT_Aggregate && run.iterations > 0)
                micros[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> micros;
};

}  // namespace

BENCHMARK(BM_PlainSumMaxPrice)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WarmMaxPrice)->Arg(100)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaxPriceAfterALevelChange)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColdMaxPrice)->Arg(5000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.micros.find("BM_WarmMaxPrice/5000");
    const auto plain = reporter.micros.find("BM_PlainSumMaxPrice/5000");
    if (ours != reporter.micros.end() && plain != reporter.micros.end() && ours->second > 0)
        std::printf(
            "\nMax price per panel refresh, warm, 5000 affordable levels: %.3f us (target <= 10 us); "
            "the plain sum %.3f us: %.0fx faster\n",
            ours->second, plain->second, plain->second / ours->second);
    benchmark::Shutdown();
    return 0;
}
