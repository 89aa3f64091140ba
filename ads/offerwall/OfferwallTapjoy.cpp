/*
 * Runs the offer wall from connection to payout. Once the configuration has arrived, routines
 * watch the network and the sale while the SDK's events drive the placement: a connection creates
 * it and asks for content, and failures start timed retries. Rewards take their own path:
 * HandleOfferwallResponse fills the queue, MoveRewardsFromQueueToProcess hands it over, and
 * ClaimRewardsInProcess pays, records, saves and then tells the backend. The player's record of
 * claimed rewards ties these steps together, since the backend may report a reward again until it
 * takes the consumed ids.
 */
#include "ads/offerwall/OfferwallTapjoy.h"

#include <algorithm>
#include <limits>

#include "ads/offerwall/OfferwallRewardsReply.h"
#include "core/Debug.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Wiring.h"
#include "player/records/UserData.h"
#include "sdk/offerwall/OfferwallClient.h"

namespace {

using Moorfield::Core::Debug;

OfferwallSdk::Client* Sdk() {
    return OfferwallTapjoy::sources().sdk ? OfferwallTapjoy::sources().sdk() : nullptr;
}

std::string JoinIds(const std::vector<OfferwallRewardPtr>& rewards) {
    std::string ids;
    for (const OfferwallRewardPtr& reward : rewards) {
        if (!reward)
            continue;
        // Testing the text and not the position keeps a skipped null from leaving a stray comma:
        // null, "a1", "b2" gives "a1,b2".
        if (!ids.empty())
            ids += ",";
        ids += reward->id();
    }
    return ids;
}

}  // namespace

OfferwallTapjoy::Sources& OfferwallTapjoy::sources() {
    return Engine::Wired<Sources>("ads");
}

OfferwallTapjoy::Configuration OfferwallTapjoy::ConfigurationFrom(const OfferwallConfigurationData& data) {
    Configuration configuration;
    configuration.placementName = data.placementName();
    configuration.sdkKey = data.androidSDKKey();
    configuration.intervalInSecondsOfTapjoyReconnectionTry = data.intervalInSecondsOfTapjoyReconnectionTry();
    configuration.intervalToCheckInternetConnection = data.intervalToCheckInternetConnection();
    configuration.intervalToCheckSaleAvailability = data.intervalToCheckSaleAvailability();
    return configuration;
}

// The checker takes its own copy of the sale sources here, so they have to be filled in before
// this object is made; the other sources are looked up at each use.
OfferwallTapjoy::OfferwallTapjoy() : saleChecker(sources().sale) {}

OfferwallTapjoy::~OfferwallTapjoy() = default;

void OfferwallTapjoy::Start() {
    StartRoutine(StartRoutineBody());
}

Engine::Routine OfferwallTapjoy::StartRoutineBody() {
    InitLogBreadCrumb("OfferwallTapjoy");
    // The backend client runs by the time the design data is loaded.
    while (!sources().configuration || !sources().configuration(_configuration))
        co_yield nullptr;
    if (sources().rewardsHandler) {
        // The handler is kept outside this object, so it holds a Ref and tests it at each reply;
        // OnDestroy takes the handler back.
        Engine::Ref<OfferwallTapjoy> self = this;
        sources().rewardsHandler([self](const Engine::Json& value) {
            if (OfferwallTapjoy* service = self.Get())
                service->HandleOfferwallResponse(value);
        });
    }
    // This loop and the sale loop read their intervals from _configuration, so they can start only
    // after the wait above.
    StartRoutine(ConnectivityRoutine());
    StartCheckOfferwallSaleAvailability();
    sdkKey = _configuration.sdkKey;
    if (sdkKey.empty())
        Debug::LogError("Android sdkKey is null");
    isInitilized = true;
    if (OfferwallSdk::Client* sdk = Sdk()) {
        sdk->Connect(sdkKey);
        sdk->SetUserConsent(true);
    }
}

void OfferwallTapjoy::OnEnable() {
    OfferwallSdk::Client* sdk = Sdk();
    if (!sdk)
        return;
    Engine::Ref<OfferwallTapjoy> self = this;
    const auto on = [self](auto handler) {
        return [self, handler](auto&&... args) {
            if (OfferwallTapjoy* service = self.Get())
                handler(*service, args...);
        };
    };
    _sdkEvents.push_back(
        sdk->onConnectSuccess.Subscribe(on([](OfferwallTapjoy& s) { s.HandleConnectSuccess(); })));
    _sdkEvents.push_back(
        sdk->onConnectFailure.Subscribe(on([](OfferwallTapjoy& s) { s.HandleConnectFailure(); })));
    _sdkEvents.push_back(sdk->onRequestSuccess.Subscribe(on([](OfferwallTapjoy& s, const std::string&) {
        // A request that went through ends the retry loop; clearing the handle lets the next
        // failure start a new one.
        if (s._tryToGetPlacementRoutine)
            s.StopRoutine(s._tryToGetPlacementRoutine);
        s._tryToGetPlacementRoutine = {};
    })));
    _sdkEvents.push_back(sdk->onRequestFailure.Subscribe(
        on([](OfferwallTapjoy& s, const std::string& placement, const std::string& error) {
            s.HandleRequestFailure(placement, error);
        })));
    _sdkEvents.push_back(sdk->onContentReady.Subscribe(on([](OfferwallTapjoy&, const std::string&) {
        if (sources().storeBanner)
            sources().storeBanner(false);
    })));
    _sdkEvents.push_back(sdk->onContentShow.Subscribe(
        on([](OfferwallTapjoy& s, const std::string&) { s.OnOfferwallTapjoyShow.Invoke(); })));
    _sdkEvents.push_back(sdk->onContentDismiss.Subscribe(
        on([](OfferwallTapjoy& s, const std::string&) { s.HandleContentDismissed(); })));
}

void OfferwallTapjoy::OnDisable() {
    // Dropping the subscriptions here keeps the next OnEnable from handling each event twice.
    _sdkEvents.clear();
}

void OfferwallTapjoy::OnDestroy() {
    if (sources().rewardsHandler)
        sources().rewardsHandler(nullptr);
    if (_tryToReconnectRoutine)
        StopRoutine(_tryToReconnectRoutine);
    _tryToReconnectRoutine = {};
}

// ---- connection -----------------------------------------------------------------

void OfferwallTapjoy::HandleConnectSuccess() {
    OfferwallSdk::Client* sdk = Sdk();
    if (!sdk)
        return;
    sdk->SetUserId(sources().userId ? sources().userId() : std::string());
    if (_tryToReconnectRoutine)
        StopRoutine(_tryToReconnectRoutine);
    _tryToReconnectRoutine = {};
    offerwallPlacement = sdk->CreatePlacement(_configuration.placementName);
    DEBUG_LOG_FORMAT("#Tapjoy#: connected; placement {0}", _configuration.placementName);
    if (offerwallPlacement)
        offerwallPlacement->RequestContent();
}

void OfferwallTapjoy::HandleConnectFailure() {
    DEBUG_LOG_WARNING("#Tapjoy#: the connection failed; trying again later");
    Reconnect();
}

void OfferwallTapjoy::Reconnect() {
    // One attempt is pending at a time, and a new call restarts its wait: with an interval of 30,
    // a call after 20 seconds moves the attempt to second 50.
    if (_tryToReconnectRoutine)
        StopRoutine(_tryToReconnectRoutine);
    _tryToReconnectRoutine =
        StartRoutine(ReconnectRoutine(_configuration.intervalInSecondsOfTapjoyReconnectionTry));
}

Engine::Routine OfferwallTapjoy::ReconnectRoutine(float seconds) {
    co_yield Engine::WaitForSeconds{seconds};
    // Cleared before Connect: a failure reported during that call enters Reconnect, which would
    // otherwise stop the routine that is still running.
    _tryToReconnectRoutine = {};
    if (OfferwallSdk::Client* sdk = Sdk())
        sdk->Connect();
}

Engine::Routine OfferwallTapjoy::ConnectivityRoutine() {
    while (true) {
        _connectionStatusBeforeTest = sources().isConnected && sources().isConnected();
        if (sources().testConnection)
            sources().testConnection();
        // Only a change from false to true across testConnection asks for a reconnection; a status
        // that stays the same leaves the SDK alone.
        const bool connected = sources().isConnected && sources().isConnected();
        if (connected && !_connectionStatusBeforeTest)
            Reconnect();
        co_yield Engine::WaitForSeconds{_configuration.intervalToCheckInternetConnection};
    }
}

bool OfferwallTapjoy::IsConnected() const {
    const OfferwallSdk::Client* sdk = Sdk();
    return sdk && sdk->IsConnected();
}

// ---- placement --------------------------------------------------------------------

void OfferwallTapjoy::HandleRequestFailure(const std::string& placement, const std::string& error) {
    Debug::LogError("#Tapjoy#: Request for " + placement + " has failed because: " + error);
    // The handle marks a running loop, so repeated failures share one loop and do not add
    // requests.
    if (!_tryToGetPlacementRoutine)
        _tryToGetPlacementRoutine = StartRoutine(PlacementRetryRoutine());
}

Engine::Routine OfferwallTapjoy::PlacementRetryRoutine() {
    // The first step runs inside the failure that started it: wait before asking again.
    while (true) {
        co_yield Engine::WaitForSeconds{kPlacementRetrySeconds};
        // The loop has no end of its own; the onRequestSuccess handler stops it.
        RequestContent();
    }
}

void OfferwallTapjoy::HandleContentDismissed() {
    RequestContent();
    if (sources().openInfoDialog)
        sources().openInfoDialog(InfoContent::GeneralInfo);
    if (sources().storeBanner)
        sources().storeBanner(true);
}

void OfferwallTapjoy::ShowOfferwall() {
    // The check also proves offerwallPlacement non-null for ShowContent. The NotConnected dialog
    // below opens as well when the connection stands but the content is not ready.
    if (CheckOfferwallAvailability()) {
        DEBUG_LOG("#Tapjoy#: showing the offer wall");
        offerwallPlacement->ShowContent();
        return;
    }
    if (sources().openInfoDialog)
        sources().openInfoDialog(InfoContent::NotConnected);
}

bool OfferwallTapjoy::CheckOfferwallAvailability() const {
    return offerwallPlacement && offerwallPlacement->IsContentReady();
}

void OfferwallTapjoy::RequestContent() {
    if (offerwallPlacement)
        offerwallPlacement->RequestContent();
}

void OfferwallTapjoy::CheckOfferwallReadiness(std::function<void()> ready) {
    StartRoutine(ReadinessRoutine(std::move(ready)));
}

Engine::Routine OfferwallTapjoy::ReadinessRoutine(std::function<void()> ready) {
    // There is no time limit, and each call of CheckOfferwallReadiness adds a polling routine of
    // its own.
    while (!(IsConnected() && CheckOfferwallAvailability()))
        co_yield nullptr;
    if (ready)
        ready();
}

// ---- sale window ------------------------------------------------------------------

void OfferwallTapjoy::StartCheckOfferwallSaleAvailability() {
    if (_saleAvailabilityRoutine && !_saleAvailabilityRoutine.IsDone())
        return;
    _saleAvailabilityRoutine = StartRoutine(SaleAvailabilityRoutine());
}

void OfferwallTapjoy::StopCheckOfferwallSaleAvailability() {
    if (_saleAvailabilityRoutine)
        StopRoutine(_saleAvailabilityRoutine);
    _saleAvailabilityRoutine = {};
}

Engine::Routine OfferwallTapjoy::SaleAvailabilityRoutine() {
    while (true) {
        saleChecker.UpdateSaleDataFromServer();
        // This reads the state as it stands now. A reply that comes in later is acted on at the
        // next pass, one interval on.
        if (saleChecker.isSalesOn() && sources().saleHasBeenSeen && !sources().saleHasBeenSeen() &&
            sources().saleActivated)
            sources().saleActivated();
        co_yield Engine::WaitForSeconds{_configuration.intervalToCheckSaleAvailability};
    }
}

// ---- rewards ------------------------------------------------------------------------

void OfferwallTapjoy::HandleOfferwallResponse(const Engine::Json& value) {
    const std::vector<OfferwallRewardsReply::Entry> entries = OfferwallRewardsReply::Read(value);
    if (entries.empty())
        return;
    const std::shared_ptr<UserData> player = UserData::current();
    std::vector<RewardPtr> consume;
    const auto known = [](const std::vector<RewardPtr>& list, const std::string& id) {
        return std::any_of(list.begin(), list.end(), [&](const RewardPtr& r) { return r && r->id() == id; });
    };
    for (const auto& entry : entries) {
        // The same reward can come in several replies until the backend takes it as consumed, so
        // an id waiting in either list is passed over.
        if (known(offerwallRewardsInQueue, entry.id) || known(offerwallRewardsInProcess, entry.id))
            continue;
        auto reward = std::make_shared<OfferwallReward>(entry.id, entry.amount, entry.timestamp);
        // Without a player the reward is queued all the same, and ClaimRewardsInProcess tests the
        // record again before it pays.
        if (player && player->HasClaimedOfferwallReward(entry.id, entry.timestamp)) {
            // Paid before: the backend was not told, or its answer was lost.
            consume.push_back(std::move(reward));
            continue;
        }
        DEBUG_LOG_FORMAT("#Tapjoy# reward {0} of {1} queued", entry.id, entry.amount);
        offerwallRewardsInQueue.push_back(std::move(reward));
    }
    if (sources().activateRewardButton)
        sources().activateRewardButton();
    if (!consume.empty())
        UpdateConsumedRewardsOnServer(consume);
}

void OfferwallTapjoy::MoveRewardsFromQueueToProcess() {
    for (const RewardPtr& reward : offerwallRewardsInQueue)
        if (std::find(offerwallRewardsInProcess.begin(), offerwallRewardsInProcess.end(), reward) ==
            offerwallRewardsInProcess.end())
            offerwallRewardsInProcess.push_back(reward);
    offerwallRewardsInQueue.clear();
}

int32_t OfferwallTapjoy::TotalRewardsInProcess() const {
    // Summed in 64 bits and capped: at 100000 each, 21475 rewards come to 2147500000, which is
    // over the int32_t limit of 2147483647.
    int64_t total = 0;
    for (const RewardPtr& reward : offerwallRewardsInProcess)
        if (reward)
            total += reward->amount();
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

int32_t OfferwallTapjoy::ClaimRewardsInProcess() {
    const std::shared_ptr<UserData> player = UserData::current();
    if (!player) {
        Debug::LogError("#Tapjoy#: no player to pay the offer-wall rewards to; they stay in process");
        return 0;
    }
    // A reward already recorded paid (claimed twice before its save) is only consumed.
    std::vector<RewardPtr> paid, consumed;
    int64_t total = 0;
    for (const RewardPtr& reward : offerwallRewardsInProcess) {
        if (!reward)
            continue;
        // Each non-null reward goes into consumed, but only unclaimed ones into paid: with 50
        // already claimed and 30 new, the player gets 30 and the backend hears of both ids.
        consumed.push_back(reward);
        if (player->HasClaimedOfferwallReward(reward->id(), reward->timestamp()))
            continue;
        paid.push_back(reward);
        total += reward->amount();
    }
    // Emptied before the grant, so a claim made from within it finds nothing to pay a second time.
    offerwallRewardsInProcess.clear();
    const int32_t amount =
        static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    if (amount > 0 && sources().grantZoltCoins)
        sources().grantZoltCoins(amount);
    player->AddClaimedOfferwallRewards(paid);
    if (!paid.empty())
        DEBUG_LOG_FORMAT("#Tapjoy# {0} ZoltCoins credited for {1}", amount, JoinIds(paid));
    if (consumed.empty())
        return amount;
    // The backend hears of them only once the grant and the record are on the device.
    Engine::Ref<OfferwallTapjoy> self = this;
    // The rewards are captured by value because save may run this after the function has returned.
    const auto tell = [self, consumed] {
        if (OfferwallTapjoy* service = self.Get())
            service->UpdateConsumedRewardsOnServer(consumed);
    };
    if (sources().save)
        sources().save(tell);
    else
        tell();
    return amount;
}

void OfferwallTapjoy::UpdateConsumedRewardsOnServer(const std::vector<RewardPtr>& rewards) {
    const std::string ids = JoinIds(rewards);
    if (ids.empty() || !sources().consumeRewards)
        return;
    // An error is logged and not retried here. When a later reply lists these rewards again,
    // HandleOfferwallResponse finds them claimed and sends their ids once more.
    sources().consumeRewards(ids, [](const std::string& error) {
        Debug::LogError("#Tapjoy#: the consumed rewards were not taken: " + error);
    });
}

void OfferwallTapjoy::ClearOfferwallRewardsInProcess() {
    // Records the rewards as claimed without granting anything or calling the backend; if a later
    // reply lists them, they go straight to the consumed ids.
    if (const std::shared_ptr<UserData> player = UserData::current())
        player->AddClaimedOfferwallRewards(offerwallRewardsInProcess);
    offerwallRewardsInProcess.clear();
}
