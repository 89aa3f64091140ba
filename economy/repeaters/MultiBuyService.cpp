#include "economy/repeaters/MultiBuyService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/ResetQueue.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/Wallet.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/EconomyVariable.h"
#include "economy/records/UpgradeCostRun.h"
#include "engine/Prefs.h"
#include "engine/Wiring.h"

namespace {

std::vector<MultiBuyService*>& LiveServices() {
    return Engine::Wired<std::vector<MultiBuyService*>, struct LiveServicesTable>("economy");
}

Engine::Ref<MultiBuyService>& Current() {
    return Engine::Wired<Engine::Ref<MultiBuyService>, struct CurrentTable>("economy");
}

const std::string& StateKey() {
    static const std::string mainGame = MultiBuyService::STATE_MAIN_GAME_KEY;
    static const std::string event = MultiBuyService::STATE_EVENT_KEY;
    const PlayerContent* content = PlayerContent::instance();
    return content != nullptr && content->contentMode() == UserDataContent::TimeLimitedEvent ? event
                                                                                             : mainGame;
}

}  // namespace

MultiBuyService::~MultiBuyService() {
    ResetQueue::Dequeue(this);
    std::erase(LiveServices(), this);
}

MultiBuyService* MultiBuyService::instance() {
    if (MultiBuyService* found = Current().Get())
        return found;
    for (MultiBuyService* service : LiveServices())
        if (service->IsAlive() && !service->IsDestroyRequested()) {
            Current() = service;
            IResettableExtensions::RegisterForReset(service);
            return service;
        }
    return nullptr;
}

void MultiBuyService::Awake() {
    LiveServices().push_back(this);
}

void MultiBuyService::OnDestroy() {
    ResetQueue::Dequeue(this);
    std::erase(LiveServices(), this);
}

void MultiBuyService::Reset() {
    // The price cache outlives the reset; only the instance is forgotten.
    Current() = Engine::Ref<MultiBuyService>();
}

MultiBuyState MultiBuyService::multiBuyState() const {
    return static_cast<MultiBuyState>(
        Engine::Prefs::GetInt(StateKey(), static_cast<int32_t>(MultiBuyState::x1)));
}

void MultiBuyService::SetMultiBuyState(MultiBuyState state) {
    Engine::Prefs::SetInt(StateKey(), static_cast<int32_t>(state));
}

void MultiBuyService::Initialize() {
    InitLogBreadCrumb("MultiBuyService");
    ServiceBase::Initialize();
    UpdateText();
    OnMultiBuyStateChanged.Invoke();
}

void MultiBuyService::UpdateText() {
    switch (multiBuyState()) {
        case MultiBuyState::x1:
            _multiBuyText = "x1";
            break;
        case MultiBuyState::Max:
            _multiBuyText = "MAX";
            break;
    }
}

void MultiBuyService::Next() {
    constexpr int32_t kModes = 2;
    const int32_t next = static_cast<int32_t>(multiBuyState()) + 1;
    SetMultiBuyState(next == kModes ? MultiBuyState::x1 : static_cast<MultiBuyState>(next));
    UpdateText();
    OnMultiBuyStateChanged.Invoke();
}

void MultiBuyService::ClearCachedLevelUpPrices() {
    Cache().clear();
    OnMultiBuyStateChanged.Invoke();
}

// --- prices ------------------------------------------------------------------------

std::unordered_map<int32_t, MultiBuyService::BusinessPrices>& MultiBuyService::Cache() {
    return Engine::Wired<std::unordered_map<int32_t, BusinessPrices>, struct CacheTable>("economy");
}

namespace {

// Calls `visit` with every input of the business's level price: the upgrade-cost
// formula itself (which reports a change of anything it reads once it is
// bound), the economy variables it names, and the business's own discount.
// Asking for the formula's variables binds it when the economy is running.
template <class Visit>
void VisitPriceInputs(Business& business, Visit&& visit) {
    if (const DataManager* data = DataManager::instance())
        if (const CoreConfigurationData* configuration = data->coreConfigurationData())
            if (EconomyEquation* cost = configuration->businessUpgradeCost.equation()) {
                visit(static_cast<IEconomyDependency*>(cost));
                for (EconomyVariable* variable : cost->referencedEconomyVariables())
                    visit(static_cast<IEconomyDependency*>(variable));
            }
    if (const auto& data = business.abstractBusinessData())
        if (EconomyVariable* discount = data->baseUpgradeDiscount().get())
            visit(static_cast<IEconomyDependency*>(discount));
}

std::string BusinessName(Business& business) {
    const auto& data = business.abstractBusinessData();
    return data != nullptr ? data->assetName() : std::string();
}

}  // namespace

void MultiBuyService::WatchInputs(BusinessPrices& prices, Business& business, int32_t id) {
    // The inputs are found afresh on every use: a price made before the
    // economy ran, or before a formula was replaced, read other inputs (or
    // none), so it is dropped and the new ones are watched.
    size_t seen = 0;
    bool same = true;
    VisitPriceInputs(business, [&](IEconomyDependency* input) {
        same = same && seen < prices.watched.size() && prices.watched[seen] == input;
        ++seen;
    });
    if (same && seen == prices.watched.size())
        return;
    prices.watched.clear();
    prices.inputs.clear();
    prices.stale = true;
    VisitPriceInputs(business, [&](IEconomyDependency* input) {
        prices.watched.push_back(input);
        // Only marks the prices: a change may arrive while a price is being
        // worked out, and the next question drops them.
        prices.inputs.push_back(input->onDependencyValueChanged.Subscribe([id](IEconomyDependency&) {
            const auto found = Cache().find(id);
            if (found != Cache().end())
                found->second.stale = true;
        }));
    });
}

struct MultiBuyService::Pricing {
    BusinessPrices& prices;
    Business& business;
    std::optional<UpgradeCostRun> run;
};

namespace {

// Running totals of whole-number prices are exact up to here, and so is the
// difference of any two of them.
constexpr double kExactTotals = 9007199254740992.0;  // 2^53

const CoreConfigurationData* CoreConfiguration() {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->coreConfigurationData() : nullptr;
}

}  // namespace

MultiBuyService::BusinessPrices& MultiBuyService::PricesOf(Business& business) {
    const int32_t id = business.GetEconomyID();
    BusinessPrices& prices = Cache()[id];
    WatchInputs(prices, business, id);
    if (prices.stale) {
        prices.byLevel.clear();
        prices.totals.clear();
        prices.stale = false;
        prices.reported = false;
    }
    // A level the totals reach keeps them while they are exact up to it (a
    // purchase moved it up); any other level totals again from itself.
    const int32_t level = business.level();
    const int64_t skip = int64_t(level) - prices.totalsFrom;
    const bool keep = skip == 0 || (skip > 0 && size_t(skip) <= prices.totals.size() &&
                                    prices.totals[size_t(skip) - 1] <= kExactTotals);
    if (!keep) {
        prices.totals.clear();
        prices.totalsFrom = level;
    }
    prices.level = level;
    return prices;
}

double MultiBuyService::PriceOfLevel(Pricing& pricing, int32_t level) {
    BusinessPrices& prices = pricing.prices;
    std::vector<double>& priced = prices.byLevel;
    const int64_t index = int64_t(level) - prices.firstPricedLevel;
    if (index >= 0 && size_t(index) < priced.size())
        return priced[size_t(index)];
    // A level that does not continue the priced run (the business went down
    // a level, say) starts a new run.
    if (size_t(index) != priced.size()) {
        priced.clear();
        prices.firstPricedLevel = level;
    }
    // The business's level price (Business::GetLevelUpgradeCost), with the
    // formula's pass and names worked out once for every level this question
    // prices.
    if (!pricing.run) {
        const auto& data = pricing.business.abstractBusinessData();
        if (data != nullptr)
            pricing.run.emplace(*data, CoreConfiguration(), 1.0);
    }
    double price = std::ceil(pricing.run ? pricing.run->Price(level, 1) : 0.0);
    if (std::isnan(price) || price < 0) {
        if (!prices.reported)
            Moorfield::Core::Debug::LogErrorFormat(
                "[MultiBuyService] the price of level {0} of {1} is {2}; {3}", level,
                BusinessName(pricing.business), price,
                std::isnan(price) ? "nothing buys it" : "below zero, it counts as free");
        prices.reported = true;
        price = std::isnan(price) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    priced.push_back(price);
    return price;
}

double MultiBuyService::TotalOf(Pricing& pricing, int32_t levels) {
    if (levels < 1)
        return 0;
    BusinessPrices& prices = pricing.prices;
    const int64_t levelsLeft = int64_t(std::numeric_limits<int32_t>::max()) - prices.level;
    if (levels > levelsLeft)
        return std::numeric_limits<double>::infinity();
    std::vector<double>& totals = prices.totals;
    const auto extend = [&](size_t count) {
        if (count <= totals.size())
            return;
        totals.reserve(count);
        double total = totals.empty() ? 0.0 : totals.back();
        for (size_t i = totals.size(); i < count; ++i) {
            total += PriceOfLevel(pricing, int32_t(int64_t(prices.totalsFrom) + int64_t(i) + 1));
            totals.push_back(total);
        }
    };
    size_t skip = size_t(prices.level - prices.totalsFrom);
    extend(skip + size_t(levels));
    if (skip > 0 && !(totals[skip + size_t(levels) - 1] <= kExactTotals)) {
        // Past the exact range a difference would round: total again from the level.
        totals.clear();
        prices.totalsFrom = prices.level;
        skip = 0;
        extend(size_t(levels));
    }
    if (skip == 0)
        return totals[size_t(levels) - 1];
    return totals[skip + size_t(levels) - 1] - totals[skip - 1];
}

size_t MultiBuyService::CachedPriceCount(Business& business) {
    const auto found = Cache().find(business.GetEconomyID());
    return found == Cache().end() ? 0 : found->second.byLevel.size();
}

double MultiBuyService::SelectedCash(bool withCashOffset) {
    const Wallet* wallet = Wallet::instance();
    if (wallet == nullptr)
        return 0;
    return withCashOffset ? wallet->GetCurrencyQuantityWithOffset(UserDataCurrency::Cash) : wallet->cash();
}

double MultiBuyService::GetLevelUpTotalCost(Business& business, int32_t levels) {
    if (levels < 1)
        return 0;
    Pricing pricing{PricesOf(business), business, {}};
    return TotalOf(pricing, levels);
}

double MultiBuyService::FindMax(Business& business, bool withCashOffset, int32_t& quantity, int32_t maximum) {
    const double cash = SelectedCash(withCashOffset);
    Pricing pricing{PricesOf(business), business, {}};
    return FindMaxIn(pricing, cash, quantity, maximum);
}

double MultiBuyService::FindMaxIn(Pricing& pricing, double cash, int32_t& quantity, int32_t maximum) {
    BusinessPrices& prices = pricing.prices;
    // A cash that is not a number affords nothing.
    const auto affordable = [cash](double price) { return price <= cash; };
    const double one = TotalOf(pricing, 1);
    if (!affordable(one))
        return one;
    const int64_t levelsLeft = int64_t(std::numeric_limits<int32_t>::max()) - prices.level;
    const auto cap = int32_t(std::min<int64_t>(MAX_LEVELS_SEARCHED, levelsLeft));
    if (maximum >= 0) {
        const int32_t capped = std::min(maximum, cap);
        const double price = TotalOf(pricing, capped);
        if (affordable(price)) {
            quantity = capped;
            return price;
        }
    }
    // The largest affordable count is among the totals already made when the
    // last of them (up to the cap) is beyond the cash. Otherwise gallop:
    // double the count while it is affordable (pricing only the levels it
    // reaches). Prices are never below zero, so the totals only grow.
    const auto made = int64_t(prices.totals.size()) - (prices.level - prices.totalsFrom);
    int32_t reach = int32_t(std::min<int64_t>(made, cap));
    if (reach < 1 || affordable(TotalOf(pricing, reach))) {
        reach = std::min(100, cap);
        while (reach < cap && affordable(TotalOf(pricing, reach)))
            reach = int32_t(std::min<int64_t>(2 * int64_t(reach), cap));
        TotalOf(pricing, reach);
    }
    // The totals from the business's level on (TotalOf may have started them
    // again from it): each less the total below the level, which is exact.
    const size_t skip = size_t(prices.level - prices.totalsFrom);
    const double below = skip == 0 ? 0.0 : prices.totals[skip - 1];
    const double* first = prices.totals.data() + skip;
    const auto beyond = [below](double available, double total) { return available < total - below; };
    const auto count = int32_t(std::upper_bound(first, first + reach, cash, beyond) - first);
    quantity = count;
    return first[count - 1] - below;
}

double MultiBuyService::GetMultipleLevelUpCost(MultiBuyState mode, Business& business, bool withCashOffset,
                                               int32_t& quantity) {
    switch (mode) {
        case MultiBuyState::x1:
            quantity = 1;
            return GetLevelUpTotalCost(business, 1);
        case MultiBuyState::Max: {
            const int32_t next = business.nextBreakpointLevel();
            const double cash = SelectedCash(withCashOffset);
            Pricing pricing{PricesOf(business), business, {}};
            // A saved level far below the breakpoint must not wrap the difference.
            const int64_t gap = int64_t(next) - pricing.prices.level;
            const auto limit = int32_t(std::clamp<int64_t>(gap, std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max()));
            const double price = FindMaxIn(pricing, cash, quantity, limit);
            if (quantity != 0) {
                if (limit < 0 || limit >= quantity)
                    return price;
                quantity = limit;
                return TotalOf(pricing, limit);
            }
            quantity = 1;
            return TotalOf(pricing, 1);
        }
    }
    return 0;
}

double MultiBuyService::GetCost(Business& business, bool withCashOffset, int32_t& quantity) {
    return GetMultipleLevelUpCost(multiBuyState(), business, withCashOffset, quantity);
}

int32_t MultiBuyService::GetNumberAvailableLevelUps(MultiBuyState mode, Business& business,
                                                    bool withCashOffset) {
    int32_t quantity = 0;
    const double price = GetMultipleLevelUpCost(mode, business, withCashOffset, quantity);
    return price <= SelectedCash(withCashOffset) ? quantity : 0;
}
