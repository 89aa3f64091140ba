#pragma once
// MultiBuyService: how many customer levels a business panel buys at once.
// In x1 mode one level; in Max mode as many as the cash allows, up to the
// business's next breakpoint level, found by a galloping search. The chosen
// mode is kept per content mode in the engine preferences; the price of every
// business level priced is cached by business and level, and a business's
// prices are dropped as soon as an input of the upgrade-cost formula changes.
//
// A Max search looks at most MAX_LEVELS_SEARCHED levels beyond the current
// one, so a price that fails to 0 (or a huge balance) never prices billions.
// Beside the prices, the running totals from the current level are kept, so a
// search over cached prices reads sums instead of adding them up again: a map
// panel asks for its Max price on every refresh.
//
// Levels stop at the largest int32_t: levels past it cost +infinity (nothing
// buys them). A level price below zero counts as free and a price that is not
// a number as +infinity, each logged once per business until the prices are
// dropped, so a purchase never pays the player.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"
#include "engine/Event.h"

class Business;
class IEconomyDependency;

enum class MultiBuyState : int32_t { x1 = 0, Max = 1 };

class MultiBuyService : public ServiceBase, public IResettable {
public:
    static constexpr const char* STATE_MAIN_GAME_KEY = "MultiBuyServiceMainGame";
    static constexpr const char* STATE_EVENT_KEY = "MultiBuyServiceEvent";
    static constexpr int32_t MAX_LEVELS_SEARCHED = 10000;

    MultiBuyService() = default;
    ~MultiBuyService() override;

    // The scene's service, found among the live ones on first use and
    // registered for the game reset; null when there is none.
    static MultiBuyService* instance();

    Engine::OwnedEvent<MultiBuyService> OnMultiBuyStateChanged;
    // "x1" or "MAX".
    const std::string& MultiBuyText() const { return _multiBuyText; }

    // The engine preference of the current content mode; x1 by default.
    MultiBuyState multiBuyState() const;
    void SetMultiBuyState(MultiBuyState state);

    void Initialize() override;
    void UpdateText();
    // x1 → Max → x1.
    void Next();
    // Forgets every cached price (the content mode changed).
    void ClearCachedLevelUpPrices();

    // The price of the next purchase in the current mode; `quantity` (callers
    // pass 0) receives the number of levels it buys. The cash compared is the
    // HUD's (with pending offsets) when `withCashOffset`, else the stored one.
    double GetCost(Business& business, bool withCashOffset, int32_t& quantity);
    double GetMultipleLevelUpCost(MultiBuyState mode, Business& business, bool withCashOffset,
                                  int32_t& quantity);
    // The summed price of the next `levels` levels, each rounded up.
    double GetLevelUpTotalCost(Business& business, int32_t levels);
    // The largest affordable number of levels, at most `maximum` when it is not
    // negative; returns its price (the price of one level when not even one is
    // affordable, leaving `quantity` as it was).
    double FindMax(Business& business, bool withCashOffset, int32_t& quantity, int32_t maximum);
    int32_t GetNumberAvailableLevelUps(MultiBuyState mode, Business& business, bool withCashOffset);

    // How many prices are cached for the business (tests and tools).
    static size_t CachedPriceCount(Business& business);

    void Reset() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct BusinessPrices {
        // The prices of the levels from firstPricedLevel on, one after another:
        // a search prices the levels above the current one in order.
        int32_t firstPricedLevel = 0;
        std::vector<double> byLevel;
        // totals[i]: the price of the i + 1 levels above totalsFrom, added in
        // level order (the same sum as adding the prices one by one). The
        // business's level may have moved up since (`level`): while every
        // total is a whole number within 2^53, each is exact, and so is the
        // difference of two, which is the price of the levels between them.
        int32_t totalsFrom = 0;
        int32_t level = 0;
        std::vector<double> totals;
        // The upgrade-cost inputs watched, in the order they were found, and
        // their subscriptions; a change of one marks the prices stale.
        std::vector<const IEconomyDependency*> watched;
        std::vector<Engine::Subscription> inputs;
        bool stale = false;
        bool reported = false;
    };
    // One question's pricing: the business's prices and, from the first level
    // that must be priced, the run of the price formula that prices them.
    struct Pricing;
    static std::unordered_map<int32_t, BusinessPrices>& Cache();
    // The business's prices, fresh for its current inputs and totalled up to its current level.
    static BusinessPrices& PricesOf(Business& business);
    static void WatchInputs(BusinessPrices& prices, Business& business, int32_t id);
    // The price of the next `levels` levels; +infinity past the last level.
    static double TotalOf(Pricing& pricing, int32_t levels);
    static double PriceOfLevel(Pricing& pricing, int32_t level);
    static double FindMaxIn(Pricing& pricing, double cash, int32_t& quantity, int32_t maximum);
    static double SelectedCash(bool withCashOffset);

    std::string _multiBuyText;
};
