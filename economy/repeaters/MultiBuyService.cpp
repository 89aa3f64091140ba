#include "economy/repeaters/MultiBuyService.h"

#include <algorithm>
#include <cmath>

#include "app/ResetQueue.h"
#include "data/CoreConfigurationData.h"
#include "data/DataManager.h"
#include "economy/EconomyEquation.h"
#include "economy/business/Business.h"
#include "economy/model/EconomyVariable.h"
#include "engine/Prefs.h"
#include "player/UserDataService.h"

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
    const UserDataService* service = UserDataService::instance();
    return service != nullptr && service->contentMode() == UserDataContent::TimeLimitedEvent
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

MultiBuyService::BusinessPrices& MultiBuyService::PricesOf(Business& business) {
    const int32_t id = business.GetEconomyID();
    auto [entry, added] = Cache().try_emplace(id);
    if (!added)
        return entry->second;
    // A changed input of the price formula (a discount switched on, say)
    // makes every cached price of the business stale.
    const auto watch = [&entry, id](EconomyVariable* variable) {
        if (variable == nullptr)
            return;
        entry->second.inputs.push_back(
            variable->onDependencyValueChanged.Subscribe([id](IEconomyDependency&) {
                const auto found = Cache().find(id);
                if (found != Cache().end())
                    found->second.byLevel.clear();
            }));
    };
    if (const CoreConfigurationData* configuration = DataManager::instance()->coreConfigurationData())
        if (EconomyEquation* cost = configuration->businessUpgradeCost.equation())
            for (EconomyVariable* variable : cost->referencedEconomyVariables())
                watch(variable);
    if (const auto& data = business.abstractBusinessData())
        watch(data->baseUpgradeDiscount().get());
    return entry->second;
}

size_t MultiBuyService::CachedPriceCount(Business& business) {
    const auto found = Cache().find(business.GetEconomyID());
    return found == Cache().end() ? 0 : found->second.byLevel.size();
}

double MultiBuyService::SelectedCash(bool withCashOffset) {
    const UserDataService* service = UserDataService::instance();
    if (service == nullptr)
        return 0;
    return withCashOffset ? service->GetCurrencyQuantityWithOffset(UserDataCurrency::Cash) : service->cash();
}

double MultiBuyService::GetLevelUpTotalCost(Business& business, int32_t levels) {
    if (levels < 1)
        return 0;
    std::map<int32_t, double>& prices = PricesOf(business).byLevel;
    const int64_t current = business.level();
    double total = 0;
    for (int64_t level = current + 1; level <= current + levels; ++level) {
        const auto key = static_cast<int32_t>(level);
        auto found = prices.find(key);
        if (found == prices.end())
            found = prices.emplace(key, std::ceil(business.GetLevelUpgradeCost(key, 1))).first;
        total += found->second;
    }
    return total;
}

double MultiBuyService::FindMax(Business& business, bool withCashOffset, int32_t& quantity, int32_t maximum) {
    const double cash = SelectedCash(withCashOffset);
    const double one = GetLevelUpTotalCost(business, 1);
    if (cash < one)
        return one;
    if (maximum >= 0) {
        const int32_t capped = std::min(maximum, MAX_LEVELS_SEARCHED);
        const double price = GetLevelUpTotalCost(business, capped);
        if (cash >= price) {
            quantity = capped;
            return price;
        }
    }
    // Gallop: grow the candidate while it is affordable, doubling the step,
    // and halve back when it overshoots.
    constexpr int32_t kCap = MAX_LEVELS_SEARCHED;
    int32_t n = std::min(100, kCap);
    int32_t lo = 1;
    int32_t gap = 99;
    int32_t hi = n;
    for (;;) {
        bool settled = false;
        while (cash < GetLevelUpTotalCost(business, n)) {
            n -= gap / 2;
            if (n == kCap) {
                hi = n;
                settled = true;
                break;
            }
            gap = n - lo;
            if (gap < 2) {
                hi = n;
                settled = true;
                break;
            }
        }
        if (settled)
            break;
        hi = static_cast<int32_t>(std::min<int64_t>(int64_t(n) + 2 * int64_t(gap), kCap));
        if (hi == kCap) {
            lo = n;
            break;
        }
        gap = hi - n;
        lo = n;
        if (gap < 2)
            break;
        n = hi;
    }
    const double highest = GetLevelUpTotalCost(business, hi);
    if (cash >= highest) {
        quantity = hi;
        return highest;
    }
    quantity = lo;
    return GetLevelUpTotalCost(business, lo);
}

double MultiBuyService::GetMultipleLevelUpCost(MultiBuyState mode, Business& business, bool withCashOffset,
                                               int32_t& quantity) {
    switch (mode) {
        case MultiBuyState::x1:
            quantity = 1;
            return GetLevelUpTotalCost(business, 1);
        case MultiBuyState::Max: {
            const int32_t limit = business.nextBreakpointLevel() - business.level();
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
