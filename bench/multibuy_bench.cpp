// The Max price of a business panel, asked on every refresh of the map: with
// the level prices cached (warm), right after a purchase moved the level, and
// from an empty cache (every level priced by the formula: target at most
// 0.5 ms at 5,000 affordable levels). The argument is the number of levels
// the cash affords; level L costs L, and from an empty cache also as the
// shipped content prices it (CoreSettings.asset's "businessUpgradeCost", a
// power of 1.07 of the level).
//
// The race: rounds of a level and a cash that change from one refresh to the
// next (levels 1 to 64, 4,900 to 5,099 affordable levels), answered by the
// panel and by the reference, a plain binary search over the running totals
// of the same level prices from level 1 (the total above a level is the
// difference of two). Both take the round's level and cash, both give the
// number of levels and their price, checked to agree on every round before
// the race. The panel's time includes telling the business its level.
#include <benchmark/benchmark.h>

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "economy/records/EconomyEquation.h"
#include "economy/repeaters/MultiBuyService.h"
#include "engine/Event.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace {

// Only the stored cash matters here (in the permanent game).
class CashOnly final : public Wallet, public PlayerContent {
public:
    double balance = 0;

    UserDataContent contentMode() const override { return UserDataContent::Permanent; }
    int32_t currentSeasonIndex() const override { return 0; }
    int32_t GetSeasonIndex(UserDataContent) const override { return 0; }
    bool hasCurrentUser() const override { return true; }
    void AddCurrency(UserDataCurrency, double, const CurrencyChangeOptions&, UserDataContent) override {}
    void RemoveCurrency(UserDataCurrency, double, const CurrencyChangeOptions&, UserDataContent) override {}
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
    Engine::Event<double, double> balanceChanged;
};

// The level price the shipped content gives every business; empty when the
// content cannot be read.
std::string ShippedCostFormula() {
    const auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_CONTENT_DIR) +
                                              "/data/Assets/AssetBundles/Data/Settings/CoreSettings.asset");
    if (!bytes)
        return {};
    const std::optional<Engine::Json> parsed = Engine::TryParseJson(*bytes);
    if (!parsed)
        return {};
    const Engine::Json& settings = *parsed;
    const Engine::Json* cost = settings.is_object() && settings.contains("businessUpgradeCost")
                                   ? &settings["businessUpgradeCost"]
                                   : nullptr;
    return cost != nullptr && cost->is_object() ? cost->value("formula", "") : std::string();
}

constexpr const char* kLinearCost = "BaseUpgradeCost * level";

struct World {
    explicit World(int64_t affordable, const std::string& formula = kLinearCost) {
        RegisterBusinessRecordTypes();
        InstallEconomyEquationCompiler();
        Wallet::SetInstance(&player);
        PlayerContent::SetInstance(&player);
        auto configuration = std::make_shared<CoreConfigurationData>();
        configuration->businessUpgradeCost = EconomyEquationField("businessUpgradeCost", formula);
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
        // Levels 2 .. affordable + 1, and half of the one after: not one more.
        double total = 0;
        for (int32_t level = 2; level <= affordable + 1; ++level)
            total += std::ceil(business.GetLevelUpgradeCost(level, 1));
        player.balance = total + std::ceil(business.GetLevelUpgradeCost(int32_t(affordable) + 2, 1)) / 2;
    }
    ~World() {
        multiBuy->ClearCachedLevelUpPrices();
        DataManager::instance()->SetCoreConfigurationData(nullptr);
        Wallet::SetInstance(nullptr);
        PlayerContent::SetInstance(nullptr);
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

// The same from an empty cache, each level priced by the shipped formula.
void BM_ColdMaxPriceShippedFormula(benchmark::State& state) {
    const std::string formula = ShippedCostFormula();
    if (formula.empty()) {
        state.SkipWithError("the shipped content's businessUpgradeCost cannot be read");
        return;
    }
    World world(state.range(0), formula);
    Check(state, world);
    for (auto _ : state) {
        world.multiBuy->ClearCachedLevelUpPrices();
        benchmark::DoNotOptimize(world.MaxQuantity());
    }
}

// The rounds of the race: a level, the cash, and the answer both sides must give.
struct Round {
    int32_t level;
    double cash;
    int32_t quantity;
    double price;
};
constexpr int kRounds = 256;

// The total of `levels` levels above `level` when level L costs L.
double TotalAbove(int32_t level, int32_t levels) {
    return double(levels) * (2.0 * level + levels + 1) / 2;
}

std::vector<Round> MakeRounds() {
    std::vector<Round> rounds;
    for (int i = 0; i < kRounds; ++i) {
        const int32_t level = 1 + (i * 37) % 64;
        const int32_t levels = 4900 + (i * 613) % 200;
        const double price = TotalAbove(level, levels);
        // Anywhere short of the next level's price.
        const double cash = price + double((i * 7919) % (level + levels + 1));
        rounds.push_back({level, cash, levels, price});
    }
    return rounds;
}

// The reference: the running totals of the level prices from level 1 (made
// once, like the panel's warm cache) and a binary search over them.
class PrefixSums {
public:
    explicit PrefixSums(Business& business) {
        totals_.push_back(0);
        for (int32_t level = 2; level <= 64 + MultiBuyService::MAX_LEVELS_SEARCHED + 1; ++level)
            totals_.push_back(totals_.back() + std::ceil(business.GetLevelUpgradeCost(level, 1)));
    }
    // The largest count of levels above `level` the cash affords, at most the
    // search cap, and its price.
    int32_t Max(int32_t level, double cash, double& price) const {
        const double below = totals_[size_t(level) - 1];
        const auto first = totals_.begin() + level;
        const auto end = first + MultiBuyService::MAX_LEVELS_SEARCHED;
        const auto count =
            int32_t(std::upper_bound(first, end, cash,
                                     [below](double c, double total) { return c < total - below; }) -
                    first);
        price = count == 0 ? 0 : first[count - 1] - below;
        return count;
    }

private:
    std::vector<double> totals_;
};

void BM_PrefixSumMaxPrice(benchmark::State& state) {
    World world(5000);
    const PrefixSums sums(world.business);
    const std::vector<Round> rounds = MakeRounds();
    for (const Round& round : rounds) {
        double price = 0;
        if (sums.Max(round.level, round.cash, price) != round.quantity || price != round.price) {
            state.SkipWithError("the binary search found another number of levels");
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        const Round& round = rounds[i++ % rounds.size()];
        double price = 0;
        benchmark::DoNotOptimize(sums.Max(round.level, round.cash, price));
        benchmark::DoNotOptimize(price);
    }
}

void BM_PanelMaxPrice(benchmark::State& state) {
    World world(5000);
    const std::vector<Round> rounds = MakeRounds();
    for (const Round& round : rounds) {
        world.business.SetLevel(round.level);
        world.player.balance = round.cash;
        int32_t quantity = 0;
        const double price = world.multiBuy->GetCost(world.business, false, quantity);
        if (quantity != round.quantity || price != round.price) {
            state.SkipWithError("the panel found another number of levels");
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        const Round& round = rounds[i++ % rounds.size()];
        world.business.SetLevel(round.level);
        world.player.balance = round.cash;
        int32_t quantity = 0;
        benchmark::DoNotOptimize(world.multiBuy->GetCost(world.business, false, quantity));
        benchmark::DoNotOptimize(quantity);
    }
}

// Keeps the mean time per iteration of each benchmark, in microseconds
// (the best of the runs of the same name).
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate || run.iterations == 0 || run.error_occurred)
                continue;
            const auto found = micros.find(run.benchmark_name());
            const double time = run.GetAdjustedRealTime();
            if (found == micros.end() || time < found->second)
                micros[run.benchmark_name()] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> micros;
};

}  // namespace

BENCHMARK(BM_WarmMaxPrice)->Arg(100)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaxPriceAfterALevelChange)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColdMaxPrice)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColdMaxPriceShippedFormula)->Arg(5000)->Unit(benchmark::kMicrosecond);
// The race, each side three times in turn; each side's best run counts.
BENCHMARK(BM_PrefixSumMaxPrice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelMaxPrice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefixSumMaxPrice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelMaxPrice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefixSumMaxPrice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelMaxPrice)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto figure = [&reporter](const char* name) {
        const auto found = reporter.micros.find(name);
        return found == reporter.micros.end() ? -1.0 : found->second;
    };
    const double cold = figure("BM_ColdMaxPrice/5000");
    if (cold >= 0)
        std::printf("\nMax price from an empty cache, 5000 affordable levels: %.1f us (target <= 500 us)\n",
                    cold);
    const double shipped = figure("BM_ColdMaxPriceShippedFormula/5000");
    if (shipped >= 0)
        std::printf(
            "Max price from an empty cache on the shipped formula, 5000 affordable levels: %.1f us "
            "(target <= 500 us)\n",
            shipped);
    const double ours = figure("BM_PanelMaxPrice");
    const double reference = figure("BM_PrefixSumMaxPrice");
    if (ours > 0 && reference > 0)
        std::printf(
            "Max price per panel refresh, level and cash changing every round: %.3f us; the binary search "
            "over running totals %.3f us: ratio %.2fx\n",
            ours, reference, reference / ours);
    benchmark::Shutdown();
    return 0;
}
