#pragma once
// TradeService: which trade a character offers on the map, and when. It keeps
// the trades available in the current season (the season's plain trades, or
// the trades its dynamic rules generate beside its static ones, cached per
// content mode and season), spawns one valid trade at a random time on the
// game clock, and carries out or drops the trade when the player answers.
// What it remembers lives in the current content's TradeState.
//
// Threading: main thread; the spawn timer fires from the game clock's frame update.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TimerService.h"
#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"
#include "data/records/UserDataContent.h"
#include "economy/records/DynamicTradeData.h"
#include "engine/Event.h"

class AbstractBusinessData;
class AbstractCharacterData;
class CharacterData;
class SeasonEconomy;
class TradeData;
class TradeState;

class TradeService : public ServiceBase, public IResettable {
public:
    static constexpr const char* TRADE_INTERVAL_TIMER_ID = "TRADE SERVICE INTERVAL TIMER";

    // The trades generated for one season of one content mode, followed by the
    // season's static trades.
    class DynamicTradeDataCache {
    public:
        DynamicTradeDataCache() { Clear(); }
        // Releases the generated trades; the list is emptied and the season forgotten.
        void Clear() {
            tradeDatas.clear();
            seasonIndex = -1;
        }
        void Update(int32_t season, std::vector<std::shared_ptr<TradeData>> list) {
            Clear();
            seasonIndex = season;
            tradeDatas = std::move(list);
        }

        int32_t seasonIndex = -1;
        std::vector<std::shared_ptr<TradeData>> tradeDatas;
    };

    TradeService();
    ~TradeService() override;

    // The scene's live service, found on first use; null when there is none.
    static TradeService* instance();

    // Raised with the offering character when a trade is offered.
    Engine::OwnedEvent<TradeService, const std::shared_ptr<AbstractCharacterData>&> onTradeAvailable;
    Engine::OwnedEvent<TradeService> onTradeComplete;
    Engine::OwnedEvent<TradeService> onTradeCancelled;
    Engine::OwnedEvent<TradeService> onTradeRefresh;

    const TimerService::TimerEventRequestPtr& tradeIntervalTimer() const { return _tradeIntervalTimer; }
    // The trades of the current season; none until UpdateAvailableTrades first runs.
    const std::optional<std::vector<std::shared_ptr<TradeData>>>& availableTradeData() const {
        return _availableTradeData;
    }

    void Initialize() override;
    // Forgets the instance and lets go of the businesses it waits on.
    void Reset() override;

    // Builds the available trades of a content mode and offers its stored trade
    // again, or arms the timer from the stored spawn time.
    void UpdateAvailableTrades(UserDataContent contentMode);
    void OnContentChangedHandler(UserDataContent newMode, UserDataContent previousMode);
    // The available trades made from these rules and static trades instead of
    // the season's; then as UpdateAvailableTrades, on the current content.
    void OverrideAvailableTradeData(UserDataContent contentMode,
                                    const std::vector<std::shared_ptr<DynamicTradeData>>& rules,
                                    const std::vector<std::shared_ptr<TradeData>>& staticTrades);
    void ClearDynamicTradeDataCache(UserDataContent contentMode);
    // The cached trades of the mode's season, or newly generated (and cached) ones.
    std::vector<std::shared_ptr<TradeData>> GetTradeDataFromDynamicTradeData(
        UserDataContent contentMode, const std::vector<std::shared_ptr<DynamicTradeData>>& rules,
        const std::vector<std::shared_ptr<TradeData>>& staticTrades);

    // Schedules the next trade once any business is built (resetting the trade
    // state first when asked, the completed list kept).
    void QueueForTrade(bool resetTradeState);
    // Arms or moves the timer to the stored spawn time, or offers a trade at
    // once when that time is unset or has passed.
    void UpdateTradeTimers();
    // Moves the next trade earlier by the hours, stopping at the ends of the
    // calendar; hours that are not a number move nothing (logged).
    void SkipTime(double hours);
    // Draws the next trade's delay from the season's interval bounds; false,
    // with nothing set, without a trade state, a game clock or a season.
    bool SetTradeSpawnTime();

    // Carries out the trade on offer: takes from the player, gives to the
    // player, records it and raises onTradeComplete (a trade of more than a
    // balance holds is refused instead, logged); counts a completed trade in
    // the goals and queues the next trade either way.
    void CompleteTrade();
    // The same for the trade a dialog showed: when it is no longer the trade
    // on offer, or the player no longer holds what it takes, nothing is taken
    // or given and onTradeComplete is not raised.
    void CompleteTrade(const std::shared_ptr<TradeData>& shownTrade);
    // Drops the offer, raises onTradeCancelled and queues the next trade.
    void CancelTrade();
    void RefreshTrades() { onTradeRefresh.Invoke(); }

    // The first available trade of that asset name; null for an empty name or no list.
    std::shared_ptr<TradeData> GetTradeDataByName(const std::string& name) const;
    // The available trades that may be offered now, in list order.
    std::vector<std::shared_ptr<TradeData>> GetValidTradeDatas();
    bool IsValidTradeData(const TradeData& trade);
    // Whether the current content holds at least the taken number of cards of the taken asset.
    bool HasEnoughCards(const TradeData& trade) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The timer's callback: offers a valid trade at random, or queues again.
    // With nothing to offer and no spawn time to set, it stops there (logged
    // once) instead of drawing again at once.
    void HandleTradeAvailable();
    // QueueForTrade; when no spawn time can be set, offerWhenUntimed decides
    // whether the timers still draw at once (false: stop, logged once).
    void QueueForTrade(bool resetTradeState, bool offerWhenUntimed);
    // What the trades ask of the player's businesses.
    void HandleBusinessBuilt();
    // While no business of the current content is built, waits for the first build.
    void FollowBusinessBuilds();
    // The current content has a business associated with the character, active
    // this season and built.
    bool HasActiveBuiltBusiness(const CharacterData& character) const;
    bool IsPurchased(const AbstractBusinessData& business) const;
    // What the dynamic rules generate from: the season's active businesses, the
    // current content's businesses and characters, the player's season index.
    static DynamicTradeData::Sources TradeSources();
    // The season the player is in; null when there is none.
    static SeasonEconomy* CurrentSeason();
    // Takes the offered trade's price and gives its goods; false, with nothing
    // moved, when there is no player or a quantity is more than a balance holds.
    bool Exchange(const TradeData& trade);
    void OfferStoredTradeOrArmTimer(UserDataContent contentMode);
    TimerService::Callback TradeAvailableCallback();

    TimerService::TimerEventRequestPtr _tradeIntervalTimer;
    std::optional<std::vector<std::shared_ptr<TradeData>>> _availableTradeData;
    std::map<UserDataContent, DynamicTradeDataCache> _dynaimcTradeDataCaches;
    // The business-built handlers while no business is built.
    std::vector<Engine::Subscription> _businessBuiltSubscriptions;
};
