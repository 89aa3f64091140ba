/*
 * Ties the offer wall's service, the map's reward button, the claim dialog, the map entrance and
 * the store's port to the running game by filling their static hook tables. Install keeps the
 * Parts and sets the hooks; AddServices then adds the components that the hooks reach through
 * Service(). Shared state sits in one wired State, and hooks that need a manager look it up when
 * called, so an absent one leads to a fallback. Rewards move from the service's queue into its
 * in-process set and are paid when that set is claimed, by the claim dialog or by the console.
 * Clear empties the hook tables and drops the component references, but the SDK client and the
 * Parts stay.
 */
#include "boot/OfferwallStartUp.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "ads/offerwall/OfferwallTapjoy.h"
#include "ads/offerwall/TapJoyRewardRequesterForTests.h"
#include "analytics/ports/Telvar.h"
#include "app/TimerService.h"
#include "app/ports/BackendServiceCallManager.h"
#include "backend/BackendClient.h"
#include "backend/BackendServiceCallConfiguration.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/WebForm.h"
#include "engine/WebHandlers.h"
#include "engine/WebRequest.h"
#include "engine/Wiring.h"
#include "map/OfferWallMapScreen.h"
#include "map/OfferwallRewardButton.h"
#include "player/UserDataService.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/offers/OfferDialogs.h"
#include "rewards/offers/OfferwallCompleteDialog.h"
#include "rewards/ports/LootExplosion.h"
#include "sdk/offerwall/OfferwallClient.h"
#include "store/ports/StoreOfferwall.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"

namespace OfferwallStartUp {

namespace {

using Moorfield::Core::Debug;

// Posts the provider's credit call and hands its outcome on (a component, so its routine ends with the
// services).
class OfferwallPoster : public Engine::Component {
public:
    // Returns at once; the outcome reaches the callback later, from the routine.
    void Post(const std::string& url, std::function<void(int, const std::string&, const std::string&)> done) {
        StartRoutine(PostRoutine(url, std::move(done)));
    }

private:
    // The address and the callback are taken by value because the coroutine outlives the call that
    // starts it; reference parameters could dangle after the first suspension.
    Engine::Routine PostRoutine(std::string url,
                                std::function<void(int, const std::string&, const std::string&)> done) {
        auto request = Engine::WebRequest::Post(url, Engine::WebForm());
        // Held in the coroutine's frame, so the reply's text can still be read after the routine
        // resumes.
        auto body = std::make_shared<Engine::DownloadHandlerBuffer>();
        request->SetDownloadHandler(body);
        // The routine is suspended here until the request ends; the code, error and text are read
        // only after that.
        co_yield request->SendWebRequest();
        // Success is not judged here: a failed request also reaches the callback, with its error
        // text, while an empty error means that the request reported none.
        if (done)
            done(static_cast<int>(request->responseCode()), request->error().value_or(""), body->text());
    }
};

// The store's banner and free card over the running service.
class StorePortImpl final : public StoreOfferwall {
public:
    // Each method that needs the service asks Service() again, so the port can be used before the
    // service exists and after it has gone: such yes/no queries then answer false and the commands
    // do nothing.
    bool IsConnected() const override { return Service() && Service()->IsConnected(); }
    bool CheckOfferwallAvailability() const override {
        return Service() && Service()->CheckOfferwallAvailability();
    }
    void RequestContent() override {
        if (Service())
            Service()->RequestContent();
    }
    void ShowOfferwall() override {
        if (Service())
            Service()->ShowOfferwall();
    }
    bool IsInitialized() const override { return Service() && Service()->isInitilized; }
    void StopSaleAvailabilityRoutine() override {
        if (Service())
            Service()->StopCheckOfferwallSaleAvailability();
    }
    void StartSaleAvailabilityRoutine() override {
        if (Service())
            Service()->StartCheckOfferwallSaleAvailability();
    }
    void UpdateSaleDataFromServer() override {
        if (Service())
            Service()->saleChecker.UpdateSaleDataFromServer();
    }
    bool isSaleActive() const override { return Service() && Service()->saleChecker.isSalesOn(); }
    // Empty text covers both a missing service and a sale whose time is up, since a remaining time
    // of zero or less is not formatted.
    std::string remainingTimeText() const override {
        if (!Service())
            return std::string();
        const Engine::TimeSpan left = Service()->saleChecker.GetTimeRemaining();
        return left.TotalSeconds() > 0 ? FormattingUtilities::GetMediumFormattedFriendlyTime(left)
                                       : std::string();
    }
    // Not const, unlike remainingTimeText: it forwards to the sale checker's own update instead of
    // formatting the remaining time here.
    std::string UpdateTimerText() override {
        return Service() ? Service()->saleChecker.UpdateTimerText() : "";
    }
    // The older offers service never has offers to show.
    bool offersAreAvailable() const override { return false; }
    void ShowOffers() override {}
    // Must agree with the entrance's hook of the same name in Install, which also answers true.
    bool allFreeOfferCreditsReceived() const override { return true; }
    void OpenFreeOffersDialog() override {}
};

// The SDK client is made on demand by Install or Sdk(). The two component references are empty
// until AddServices and are read through Get(), so users must check for null. The store port is a
// plain member, which is why StorePort() has no null case.
struct State {
    std::unique_ptr<OfferwallSdk::Client> sdk;
    Parts parts;
    Engine::Ref<OfferwallTapjoy> service;
    Engine::Ref<OfferwallPoster> poster;
    StorePortImpl store;
};

// The hooks call this each time instead of capturing parts of the state, so Parts given by a later
// Install are seen at once.
State& Current() {
    return Engine::Wired<State>("boot");
}

// Null has two causes here, a provider that was not set and a provider that returns null; callers
// need only one test. Player() works the same way.
BackendClient* Backend() {
    return Current().parts.backendClient ? Current().parts.backendClient() : nullptr;
}

UserDataService* Player() {
    return Current().parts.player ? Current().parts.player() : nullptr;
}

// Gives empty text when no uid provider is set, and the backend requests below pass that on
// unchanged.
std::string Uid() {
    return Current().parts.uid ? Current().parts.uid() : std::string();
}

// Without a screen manager the request is dropped, and the caller is not told.
void OpenInfoDialog(OfferwallTapjoy::InfoContent content) {
    GameScreenManager* screens = Current().parts.screens ? Current().parts.screens() : nullptr;
    if (!screens)
        return;
    screens->ShowDialogAsync(
        OfferwallInfoDialog::DIALOG_NAME, true, false,
        [content](Engine::Component* component) {
            // The dialog is set up only if the component really is an OfferwallInfoDialog; a null
            // component fails the cast too. The content is converted by its number, so InfoContent
            // and ContentType must keep matching values.
            if (auto* dialog = dynamic_cast<OfferwallInfoDialog*>(component))
                dialog->Setup(static_cast<OfferwallInfoDialog::ContentType>(content));
        },
        -1);
}

// The claim of the queued rewards: the dialog with their total; its close pays them once.
void OpenCompleteDialog(int32_t total) {
    GameScreenManager* screens = Current().parts.screens ? Current().parts.screens() : nullptr;
    if (!screens) {
        Debug::LogError("#Tapjoy#: no screen manager to open the claim in; the rewards stay in process");
        return;
    }
    DEBUG_LOG_FORMAT("#Tapjoy# the claim of {0} ZoltCoins is shown", total);
    screens->ShowDialogAsync(
        OfferwallCompleteDialog::DIALOG_NAME, true, false,
        [total](Engine::Component* component) {
            // The total is only what the dialog shows; the amount paid comes from the claim hook,
            // which asks the service. The sound sits inside this test so that it plays only when
            // the dialog is there.
            if (auto* dialog = dynamic_cast<OfferwallCompleteDialog*>(component)) {
                dialog->Setup(total);
                PlayConfiguredSound(&AudioConfigurationData::popupOpen);
            }
        },
        -1);
}

#if defined(MOORFIELD_DEV)
// Each input is a function, so the root, the secret and the time are read when the tool asks for
// them, not when the tool is built.
TapJoyRewardRequesterForTests::Sources CreditToolSources() {
    TapJoyRewardRequesterForTests::Sources sources;
    sources.backendRoot = [] {
        const auto configuration = BackendServiceCallConfiguration::main();
        // The Parts' root wins, and the configuration is used only if that is empty. The result
        // ends in one added slash at most: "host/api" becomes "host/api/", "host/api/" stays, and
        // an empty root stays empty, which also keeps back() from being called on empty text.
        std::string root = Current().parts.backendRoot;
        if (root.empty() && configuration)
            root = configuration->rootUri();
        if (!root.empty() && root.back() != '/')
            root += '/';
        return root;
    };
    // A development setting, never a value of the sources or the shipped content.
    sources.testSecret = [] {
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null, hence the empty fallback.
        const char* secret = std::getenv("MOORFIELD_OFFERWALL_TEST_SECRET");
        return std::string(secret ? secret : "");
    };
    sources.localFileTime = [] {
        // File time: 100 ns ticks since 1601, from the engine's ticks since year 1.
        constexpr int64_t kTicksTo1601 = 504911232000000000LL;
        // Both counts use 100 ns ticks and differ only in their starting point, so one subtraction
        // converts them: one second after the start of 1601 gives 10,000,000.
        return Engine::DateTime::Now().Ticks() - kTicksTo1601;
    };
    sources.post = [](const std::string& url, auto done) {
        // Without a poster, as before AddServices or after Clear, the post is dropped and its
        // callback is not called.
        if (OfferwallPoster* poster = Current().poster.Get())
            poster->Post(url, std::move(done));
    };
    return sources;
}
#endif

}  // namespace

// Can be called again: the Parts are replaced and the hooks are set anew, while an existing SDK
// client is kept.
void Install(Parts parts) {
    State& state = Current();
    state.parts = std::move(parts);
    // The demo offers go only to a client made here; one that Sdk() made earlier keeps the offers
    // it has.
    if (!state.sdk) {
        state.sdk = std::make_unique<OfferwallSdk::Client>();
        state.sdk->offers = {{"offer-survey-01", "Answer a short survey", 15},
                             {"offer-puzzle-02", "Reach level 10 in a puzzle game", 40},
                             {"offer-newsletter-03", "Sign up for a newsletter", 8}};
    }
    // Set outside the block above, so a client that was kept gets this callback as well. Without
    // MOORFIELD_DEV it does nothing, and the void casts only quiet the unused-parameter warnings.
    state.sdk->creditOffer = [](const std::string& userId, const OfferwallSdk::Offer& offer) {
#if defined(MOORFIELD_DEV)
        // A true result means that the credit was asked for, not that it was given; the answer
        // comes later, through the poster's routine.
        TapJoyRewardRequesterForTests tool(CreditToolSources());
        if (tool.SendReward(userId, offer.currencyAmount))
            DEBUG_LOG_FORMAT("#Tapjoy# offer {0} completed: its credit is asked of the backend", offer.id);
#else
        (void)userId;
        (void)offer;
#endif
    };

    auto& sources = OfferwallTapjoy::sources();
    // Emptied first, so that a hook from an earlier Install cannot survive if it is no longer set
    // below.
    sources = {};
    // Lends a plain pointer; the State keeps ownership of the client.
    sources.sdk = [] { return Current().sdk.get(); };
    // On false the output is left untouched, so the caller must not read it as a configuration.
    sources.configuration = [](OfferwallTapjoy::Configuration& out) {
        const DataManager* data = Current().parts.data ? Current().parts.data() : nullptr;
        if (!data || !data->offerwallConfigurationData)
            return false;
        out = OfferwallTapjoy::ConfigurationFrom(*data->offerwallConfigurationData);
        return true;
    };
    sources.userId = Uid;
    sources.isConnected = [] { return Moorfield::Core::ConnectionTester::isConnected(); };
    // Only starts a test. Its result is ignored here, because isConnected reads the tester's
    // state.
    sources.testConnection = [] { Moorfield::Core::ConnectionTester::ForceConnectionTest([](bool) {}); };
    // One hook serves both directions: a filled handler is registered and an empty one removes the
    // registration. Both must use the same key, or the removal would miss. Without a backend
    // nothing is registered, and this hook does not try again later.
    sources.rewardsHandler = [](std::function<void(const Engine::Json&)> handler) {
        BackendServiceCallManager* backend = Backend();
        if (!backend)
            return;
        if (handler)
            backend->AddAuxiliaryDataHandler("tapJoyRewards", std::move(handler));
        else
            backend->RemoveAuxiliaryDataHandler("tapJoyRewards");
    };
    // The ids and the error callback are copied into the reply handlers, because the references
    // may be gone when the server answers. Without a backend neither handler runs.
    sources.consumeRewards = [](const std::string& ids, std::function<void(const std::string&)> onError) {
        if (BackendClient* backend = Backend())
            backend->ConsumeRewards(
                ids, [ids](const Engine::Json&) { DEBUG_LOG("#Tapjoy# consumed on the server: " + ids); },
                [onError](const BackendError& error) {
                    if (onError)
                        onError(error.errorDescription);
                });
    };
    sources.grantZoltCoins = [](int32_t amount) {
        if (UserDataService* player = Player()) {
            CurrencyChangeOptions options;
            options.source = "Offer";
            options.subSource = "Tapjoy";
            player->AddCurrency(UserDataCurrency::ZoltCoins, amount, options);
        }
    };
    sources.save = [](std::function<void()> saved) {
        if (!Current().parts.save)
            return;
        // A successful write with no callback set must not count as a failure, which is why the
        // second branch tests the written flag again.
        Current().parts.save([saved = std::move(saved)](bool written) {
            // Told only once the paid rewards are on the device; a failed write tells nothing.
            if (written && saved)
                saved();
            else if (!written)
                Debug::LogError("#Tapjoy#: the claimed rewards' save failed on the device");
        });
    };
    sources.openInfoDialog = OpenInfoDialog;
    // Without player records the sale counts as seen, so it is not treated as new.
    sources.saleHasBeenSeen = [] {
        const auto player = UserData::current();
        return !player || player->offerwallSaleHasBeenSeen();
    };
    sources.saleActivated = [] {
        if (const auto player = UserData::current())
            player->OfferwallSaleIsActivated();
    };
    sources.sale.requestSaleData = [](std::function<void(const Engine::Json&)> onReply,
                                      std::function<void(const std::string&)> onError) {
        BackendClient* backend = Backend();
        if (!backend)
            return;
        // Captured as a reference object and not as a raw pointer, so that Get() can show on reply
        // whether the service is still there. If no service ran at the start, the reply is dropped
        // as well.
        const Engine::Ref<OfferwallTapjoy> service = Current().service;
        backend->GetOfferWallMapScreenEntranceData(
            Uid(),
            [service, onReply](const Engine::Json& reply) {
                // The service may have gone while the request ran.
                if (service.Get() && onReply)
                    onReply(reply);
            },
            [onError](const BackendError& error) {
                if (onError)
                    onError(error.errorDescription);
            });
    };
    // Answers false and leaves the output untouched while no game clock runs, whereas the
    // entrance's clock hook falls back to the engine's UTC time.
    sources.sale.utcNow = [](Engine::DateTime& out) {
        const TimerService* clock = Current().parts.clock ? Current().parts.clock() : nullptr;
        if (!clock)
            return false;
        out = clock->utcNow();
        return true;
    };
    sources.sale.clearSaleSeen = [] {
        if (const auto player = UserData::current())
            player->SetOfferwallSaleHasBeenSeen(false);
    };
    sources.sale.friendlyTime = [](Engine::TimeSpan left) {
        return FormattingUtilities::GetMediumFormattedFriendlyTime(left);
    };

    // The map's reward button follows the queue; its tap opens the claim dialog, whose close pays once.
    sources.activateRewardButton = OfferwallRewardButton::ActivateAll;
    auto& button = OfferwallRewardButton::rules();
    // Counts the rewards and does not add up their amounts: two queued rewards of 15 and 40
    // ZoltCoins give 2.
    button.queuedRewards = [] {
        return Service() ? static_cast<int32_t>(Service()->offerwallRewardsInQueue.size()) : 0;
    };
    button.moveRewardsFromQueueToProcess = [] {
        if (Service())
            Service()->MoveRewardsFromQueueToProcess();
    };
    button.totalInProcess = [] { return Service() ? Service()->TotalRewardsInProcess() : 0; };
    button.openCompleteDialog = OpenCompleteDialog;
    auto& complete = OfferwallCompleteDialog::hooks();
    complete = {};
    // Gives 0 without a service, an amount for which flyGems returns early.
    complete.claim = [] { return Service() ? Service()->ClaimRewardsInProcess() : 0; };
    // Purely for show: the coins are already paid, so a missing player service or loot burst skips
    // the flight without costing the player anything.
    complete.flyGems = [](int32_t paid, int32_t, Engine::Vector3 from) {
        UserDataService* player = Player();
        LootExplosion* loot = Current().parts.loot ? Current().parts.loot() : nullptr;
        if (!player || !loot || paid <= 0)
            return;
        // The offset is the paid amount negated, so 55 paid coins give an offset of -55. The
        // returned group ties it to this burst, so that the callback clears this offset and no
        // other.
        const int32_t group = player->AddCurrencyOffset(UserDataCurrency::ZoltCoins, -paid, -1);
        // The player service is looked up again in the callback, since it may have gone while the
        // burst ran.
        loot->Explode(LootExplosion::LootType::zoltcoins, paid, from, "Products", group, [group] {
            if (UserDataService* still = Player())
                still->ClearCurrencyOffset(group);
        });
    };
    complete.sendClaimAction = [] {
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent("offerWall_claim", "Tapjoy"));
    };
    complete.activateRewardButton = OfferwallRewardButton::ActivateAll;

    // The map's entrance: shown as the store configuration and the season say, its sale from the
    // entrance route; it shows the live wall (or why it cannot). The free offers are not built, so
    // every free-offer credit counts as received and the tap opens the wall.
    auto& entrance = OfferWallMapScreen::rules();
    entrance = {};
    entrance.entranceVisibleOnMapScreen = [] {
        const DataManager* data = Current().parts.data ? Current().parts.data() : nullptr;
        return data && data->storeConfigurationData &&
               data->storeConfigurationData->EntranceVisibleOnMapScreen();
    };
    // The fallback of 0 goes with an entrance that is already hidden, because the visibility hook
    // answers false for the same missing records.
    entrance.minimumRequiredSeason = [] {
        const DataManager* data = Current().parts.data ? Current().parts.data() : nullptr;
        return data && data->storeConfigurationData ? data->storeConfigurationData->minimumRequiredSeason()
                                                    : 0;
    };
    // Reads the permanent progress, so the season of a running event does not decide about the
    // entrance. Missing records count as season index 0.
    entrance.permanentSeasonIndex = [] {
        const auto player = UserData::current();
        const auto progress = player ? player->permanentUserDataProgress() : nullptr;
        return progress ? progress->seasonIndex() : 0;
    };
    // Same route as the sale's request, but the reply is not tied to the service. The error is
    // wrapped because the backend reports a BackendError while the entrance expects text.
    entrance.requestSaleData = [](std::function<void(const Engine::Json&)> onReply,
                                  std::function<void(const std::string&)> onError) {
        BackendClient* backend = Backend();
        if (!backend)
            return;
        backend->GetOfferWallMapScreenEntranceData(Uid(), std::move(onReply),
                                                   [onError](const BackendError& error) {
                                                       if (onError)
                                                           onError(error.errorDescription);
                                                   });
    };
    entrance.allFreeOfferCreditsReceived = [] { return true; };
    entrance.utcNow = [] {
        const TimerService* clock = Current().parts.clock ? Current().parts.clock() : nullptr;
        return clock ? clock->utcNow() : Engine::DateTime::UtcNow();
    };
    entrance.showOfferwall = [] {
        if (OfferwallTapjoy* service = Service())
            service->ShowOfferwall();
    };
}

// A null node adds nothing and leaves the references as they were. Until this has run, Service()
// is null and the hooks give their fallbacks.
void AddServices(Engine::Node* services) {
    if (!services)
        return;
    Current().poster = services->AddComponent<OfferwallPoster>();
    Current().service = services->AddComponent<OfferwallTapjoy>();
}

OfferwallTapjoy* Service() {
    return Current().service.Get();
}

StoreOfferwall* StorePort() {
    return &Current().store;
}

// Makes a client without offers if there is none yet, so the returned reference is valid even
// before Install.
OfferwallSdk::Client& Sdk() {
    State& state = Current();
    if (!state.sdk)
        state.sdk = std::make_unique<OfferwallSdk::Client>();
    return *state.sdk;
}

// Releases only the references; the components themselves are not destroyed here. The credit
// callback also stays set on the SDK client.
void Clear() {
    OfferwallTapjoy::sources() = {};
    OfferWallMapScreen::rules() = {};
    OfferwallRewardButton::rules() = {};
    OfferwallCompleteDialog::hooks() = {};
    Current().service = nullptr;
    Current().poster = nullptr;
}

// Any text that matches no command falls through to the description at the end. Sdk() makes a
// client if needed, so the description works without a service too.
std::string Console(const std::string& command) {
    OfferwallTapjoy* service = Service();
    OfferwallSdk::Client& sdk = Sdk();
    if (command == "show") {
        if (!service)
            return "no offer wall runs";
        service->ShowOfferwall();
        // The answer is judged by the wall's state after the call, as ShowOfferwall itself reports
        // nothing here.
        return sdk.wallOpen() ? "the wall is open" : "the wall is not ready: the info dialog opened";
    }
    // Searching at position 0 only makes this a test for the prefix. "complete " has nine
    // characters, so "complete offer-puzzle-02" leaves the ID "offer-puzzle-02".
    if (command.rfind("complete ", 0) == 0)
        return sdk.CompleteOffer(command.substr(9)) ? "completed " + command.substr(9)
                                                    : "no open wall lists " + command.substr(9);
    if (command == "close") {
        sdk.CloseWall();
        return "the wall is closed";
    }
    if (command == "claim") {
        if (!service)
            return "no offer wall runs";
        // The move must come first, because the claim pays only what is in process. This path goes
        // around the claim dialog, so nothing here calls its coin flight or claim event.
        service->MoveRewardsFromQueueToProcess();
        return "claimed " + std::to_string(service->ClaimRewardsInProcess()) + " ZoltCoins";
    }
    std::string text = std::string("sdk ") + (sdk.IsConnected() ? "connected" : "not connected") + ", wall " +
                       (sdk.wallOpen() ? "open" : "closed");
    // These details come from the service, so they are left out when none runs; the SDK's state
    // and offers are still listed.
    if (service) {
        text += ", content " + std::string(service->CheckOfferwallAvailability() ? "ready" : "not ready") +
                ", queued " + std::to_string(service->offerwallRewardsInQueue.size()) + ", sale " +
                (service->saleChecker.isSalesOn() ? "on" : "off");
    }
    // The first demo offer gives the line "offer offer-survey-01 (15): Answer a short survey".
    for (const auto& offer : sdk.offers)
        text += "\n  offer " + offer.id + " (" + std::to_string(offer.currencyAmount) + "): " + offer.title;
    return text;
}

}  // namespace OfferwallStartUp
