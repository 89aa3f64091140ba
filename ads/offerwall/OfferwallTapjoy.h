#pragma once
// OfferwallTapjoy: the offer wall, over the provider's SDK (sdk/offerwall) and
// our backend. It keeps the SDK connected (retrying after the configured
// interval, and whenever connectivity comes back), keeps the wall's placement
// loaded (retrying a failed request every 3 s), shows the wall, polls the
// backend for a sale window (OfferwallSaleChecker), and pays the rewards of
// completed offers.
//
// Rewards: the backend reports completions under "tapJoyRewards" in any
// reply. A reported reward is queued once by id (the map's reward button
// shows while the queue is not empty); one the player's save already holds as
// paid, with the same id and time stamp, is only reported consumed again.
// Claiming moves the queue into processing; ClaimRewardsInProcess pays their
// sum as premium currency once and records them as paid in the player's save,
// in one write, and only once that save is on the device tells the backend
// the ids were consumed. A kill at any point pays nothing twice: before the
// save nothing was paid nor recorded and the backend reports the rewards
// again; after it the rewards are recorded and only consumed again.
//
// Queue and processing live in memory only; the paid list is saved.
//
// What it needs of the game (the SDK, the configuration, the backend routes,
// the player's currency and save, the dialogs, the map's button and the
// store's banner) comes from its Sources (Engine::Wired, filled by the boot);
// a source not installed does nothing. Its users reach it through the boot,
// which adds it to the service components and keeps it.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/offerwall/OfferwallSaleChecker.h"
#include "core/ServiceBase.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Routine.h"
#include "player/records/OfferwallReward.h"

class OfferwallConfigurationData;

namespace OfferwallSdk {
class Client;
class Placement;
}  // namespace OfferwallSdk

class OfferwallTapjoy : public ServiceBase {
public:
    using OfferwallReward = ::OfferwallReward;
    using RewardPtr = OfferwallRewardPtr;

    // The two forms of "OfferwallInfoDialog".
    enum class InfoContent : int32_t { GeneralInfo = 0, NotConnected = 1 };

    struct Configuration {
        std::string placementName, sdkKey;
        float intervalInSecondsOfTapjoyReconnectionTry = 3;
        float intervalToCheckInternetConnection = 3;
        float intervalToCheckSaleAvailability = 5;
    };

    // The configuration asset's values, the intervals at their lower bounds.
    static Configuration ConfigurationFrom(const OfferwallConfigurationData& data);

    struct Sources {
        std::function<OfferwallSdk::Client*()> sdk;
        // The offer wall's configuration (its intervals already at their minimums); false until the data is
        // loaded.
        std::function<bool(Configuration&)> configuration;
        // The save store's uid: the id the provider credits.
        std::function<std::string()> userId;
        // ConnectionTester: the last result, and a fresh test.
        std::function<bool()> isConnected;
        std::function<void()> testConnection;
        // Registers (a handler) or removes (an empty one) the backend's "tapJoyRewards" handler.
        std::function<void(std::function<void(const Engine::Json&)>)> rewardsHandler;
        // "updateConsumedRewards" with the ids joined by commas; the error's text on a failure.
        std::function<void(const std::string& ids, std::function<void(const std::string&)> onError)>
            consumeRewards;
        // Pays the premium currency of claimed offers (source "Offer", sub-source "Tapjoy").
        std::function<void(int32_t amount)> grantZoltCoins;
        // Saves the player's records on the device; `saved` runs once they are written.
        std::function<void(std::function<void()> saved)> save;
        std::function<void(InfoContent)> openInfoDialog;
        // The map's reward button shows itself while rewards are queued.
        std::function<void()> activateRewardButton;
        // The store's offer-wall banner, when the store is the current screen: content
        // became ready (false) or the wall was dismissed (true).
        std::function<void(bool dismissed)> storeBanner;
        // The player's sale flags: raised when a sale is on and not yet seen.
        std::function<bool()> saleHasBeenSeen;
        std::function<void()> saleActivated;
        OfferwallSaleChecker::Sources sale;
    };

    static Sources& sources();

    OfferwallTapjoy();
    ~OfferwallTapjoy() override;

    // --- the wall -----------------------------------------------------------------
    void ShowOfferwall();
    bool CheckOfferwallAvailability() const;
    void RequestContent();
    bool IsConnected() const;
    void CheckOfferwallReadiness(std::function<void()> ready);
    void StartCheckOfferwallSaleAvailability();
    void StopCheckOfferwallSaleAvailability();
    void Reconnect();

    // --- rewards --------------------------------------------------------------------
    void HandleOfferwallResponse(const Engine::Json& value);
    void MoveRewardsFromQueueToProcess();
    // Pays the rewards in process once, records them paid in the save, and consumes
    // them on the server once the save is written. Returns the premium currency paid.
    int32_t ClaimRewardsInProcess();
    void UpdateConsumedRewardsOnServer(const std::vector<RewardPtr>& rewards);
    void ClearOfferwallRewardsInProcess();
    int32_t TotalRewardsInProcess() const;

    std::vector<RewardPtr> offerwallRewardsInQueue;
    std::vector<RewardPtr> offerwallRewardsInProcess;
    std::shared_ptr<OfferwallSdk::Placement> offerwallPlacement;
    std::string sdkKey;
    bool isInitilized = false;
    OfferwallSaleChecker saleChecker;
    Engine::Event<> OnOfferwallTapjoyShow;

    static constexpr const char* currencyAmountKey = "currencyAmount";
    static constexpr const char* timestampKey = "timestamp";
    // The wait between placement requests after a failure.
    static constexpr float kPlacementRetrySeconds = 3;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine StartRoutineBody();
    Engine::Routine ReconnectRoutine(float seconds);
    Engine::Routine ConnectivityRoutine();
    Engine::Routine SaleAvailabilityRoutine();
    Engine::Routine PlacementRetryRoutine();
    Engine::Routine ReadinessRoutine(std::function<void()> ready);

    void HandleConnectSuccess();
    void HandleConnectFailure();
    void HandleRequestFailure(const std::string& placement, const std::string& error);
    void HandleContentDismissed();

    Configuration _configuration;
    Engine::RoutineHandle _tryToReconnectRoutine, _saleAvailabilityRoutine, _tryToGetPlacementRoutine;
    bool _connectionStatusBeforeTest = false;
    std::vector<Engine::Subscription> _sdkEvents;
};
