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
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/IResettable.h"
#include "app/ServiceBase.h"
#include "engine/Event.h"

class Business;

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

    Engine::Event<> OnMultiBuyStateChanged;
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
        std::map<int32_t, double> byLevel;
        // The upgrade-cost inputs whose change drops the prices.
        std::vector<Engine::Subscription> inputs;
    };
    static std::unordered_map<int32_t, BusinessPrices>& Cache();
    static BusinessPrices& PricesOf(Business& business);
    static double SelectedCash(bool withCashOffset);

    std::string _multiBuyText;
};
