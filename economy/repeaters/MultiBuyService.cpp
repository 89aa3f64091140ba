#include "economy/repeaters/MultiBuyService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/ResetQueue.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/EconomyVariable.h"
#include "engine/Prefs.h"
#include "player/ports/ContentMode.h"
#include "player/ports/Wallet.h"

namespace {

std::vector<MultiBuyService*>& LiveServices() {
    static std::vector<MultiBuyService*> services;
    return services;
}

Engine::Ref<MultiBuyService>& Current() {
    static Engine::Ref<MultiBuyService> current;
    return current;
}

const char* StateKey() {
    const ContentMode* content = ContentMode::instance();
    return content != nullptr && content->contentMode() == UserDataContent::TimeLimitedEvent
               ? MultiBuyService::STATE_EVENT_KEY
               : MultiBuyService::STATE_MAIN_GAME_KEY;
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
    static std::unordered_map<int32_t, BusinessPrices> cache;
    return cache;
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
    const int32_t level = business.level();
    if (prices.totalsFrom != level) {
        prices.totals.clear();
        prices.totalsFrom = level;
    }
    return prices;
}

double MultiBuyService::PriceOfLevel(BusinessPrices& prices, Business& business, int32_t level) {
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
    double price = std::ceil(business.GetLevelUpgradeCost(level, 1));
    if (std::isnan(price) || price < 0) {
        if (!prices.reported)
            Moorfield::Core::Debug::LogErrorFormat(
                "[MultiBuyService] the price of level {0} of {1} is {2}; {3}", level, BusinessName(business),
                price, std::isnan(price) ? "nothing buys it" : "below zero, it counts as free");
        prices.reported = true;
        price = std::isnan(price) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    priced.push_back(price);
    return price;
}

double MultiBuyService::TotalOf(BusinessPrices& prices, Business& business, int32_t levels) {
    if (levels < 1)
        return 0;
    const int64_t levelsLeft = int64_t(std::numeric_limits<int32_t>::max()) - prices.totalsFrom;
    if (levels > levelsLeft)
        return std::numeric_limits<double>::infinity();
    std::vector<double>& totals = prices.totals;
    if (size_t(levels) > totals.size()) {
        totals.reserve(size_t(levels));
        double total = totals.empty() ? 0.0 : totals.back();
        for (int32_t i = int32_t(totals.size()); i < levels; ++i) {
            total += PriceOfLevel(prices, business, prices.totalsFrom + i + 1);
            totals.push_back(total);
        }
    }
    return totals[size_t(levels) - 1];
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
    return TotalOf(PricesOf(business), business, levels);
}

double MultiBuyService::FindMax(Business& business, bool withCashOffset, int32_t& quantity, int32_t maximum) {
    const double cash = SelectedCash(withCashOffset);
    BusinessPrices& prices = PricesOf(business);
    // A cash that is not a number affords nothing.
    const auto affordable = [cash](double price) { return price <= cash; };
    const double one = TotalOf(prices, business, 1);
    if (!affordable(one))
        return one;
    const int64_t levelsLeft = int64_t(std::numeric_limits<int32_t>::max()) - prices.totalsFrom;
    const auto cap = int32_t(std::min<int64_t>(MAX_LEVELS_SEARCHED, levelsLeft));
    if (maximum >= 0) {
        const int32_t capped = std::min(maximum, cap);
        const double price = TotalOf(prices, business, capped);
        if (affordable(price)) {
            quantity = capped;
            return price;
        }
    }
    // Gallop: double the count while it is affordable (pricing only the levels
    // it reaches), then find the largest affordable count among the running
    // totals. Prices are never below zero, so the totals only grow.
    int32_t reach = std::min(100, cap);
    while (reach < cap && affordable(TotalOf(prices, business, reach)))
        reach = int32_t(std::min<int64_t>(2 * int64_t(reach), cap));
    TotalOf(prices, business, reach);
    const auto first = prices.totals.begin();
    const auto end = first + reach;
    const int32_t count = int32_t(std::upper_bound(first, end, cash) - first);
    quantity = count;
    return prices.totals[size_t(count) - 1];
}

double MultiBuyService::GetMultipleLevelUpCost(MultiBuyState mode, Business& business, bool withCashOffset,
                                               int32_t& quantity) {
    switch (mode) {
        case MultiBuyState::x1:
            quantity = 1;
            return GetLevelUpTotalCost(business, 1);
        case MultiBuyState::Max: {
            // A saved level far below the breakpoint must not wrap the difference.
            const int64_t gap = int64_t(business.nextBreakpointLevel()) - business.level();
            const auto limit = int32_t(std::clamp<int64_t>(gap, std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max()));
            const double price = FindMax(business, withCashOffset, quantity, limit);
            if (quantity != 0) {
                if (limit < 0 || limit >= quantity)
                    return price;
                quantity = limit;
                return GetLevelUpTotalCost(business, limit);
            }
            quantity = 1;
            return GetLevelUpTotalCost(business, 1);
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
