/*
 * Connects deep links and the game news to the running game. Install keeps the Parts and fills the
 * static hook tables of the two services and of the link actions; AddServices then creates the
 * services, which Receiver, News and Describe reach through references in the shared state. The
 * link hooks fall into gates that tell whether the game can take a link, switches between
 * permanent and event content, and actions that press buttons or open screens. Managers are looked
 * up when a hook runs, so one that is absent leads to a fallback answer. Offers claimed by links
 * go through one reward service that is made on first use and then kept.
 */
#include "boot/PlatformStartUp.h"

#include <memory>
#include <utility>

#include "ads/ports/AdVideos.h"
#include "analytics/ports/Telvar.h"
#include "app/SequenceService.h"
#include "backend/BackendClient.h"
#include "boot/AdsStartUp.h"
#include "boot/CreditStartUp.h"
#include "boot/GameController.h"
#include "boot/Preloader.h"
#include "boot/StoreStartUp.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Wiring.h"
#include "events/EventController.h"
#include "events/EventService.h"
#include "map/HudButtons.h"
#include "map/HudManager.h"
#include "map/ScreenButton.h"
#include "map/SeasonProgressDisplay.h"
#include "map/VideoAdButton.h"
#include "platform/DeeplinkData.h"
#include "platform/deeplink/DeeplinkActions.h"
#include "platform/deeplink/DeeplinkService.h"
#include "platform/news/GameNewsService.h"
#include "player/UserDataService.h"
#include "player/records/UserData.h"
#include "promos/GlobalPromoButton.h"
#include "promos/PromoAttract.h"
#include "promos/PromoController.h"
#include "rewards/credits/CreditRewards.h"
#include "rewards/credits/DeeplinkRewards.h"
#include "store/StoreService.h"
#include "story/PlotPointDialog.h"
#include "ui/GameScreenManager.h"
#include "ui/NewsDialog.h"

namespace PlatformStartUp {

namespace {

using Features::Deeplink::DeeplinkActionHooks;
using Features::Deeplink::DeeplinkService;

// Both component references stay empty until AddServices, so whatever reads them must expect null.
struct Installed {
    Parts parts;
    // The offers links claim; made on the first one.
    std::unique_ptr<DeeplinkRewardService> offers;
    Engine::Ref<DeeplinkService> deeplinks;
    Engine::Ref<GameNewsService> news;
};
// Hooks read the Parts through this on each call instead of capturing them, so a later Install
// also changes what hooks that are already set will find.
Installed& State() {
    return Engine::Wired<Installed>("boot");
}

// Calls a Parts hook that may be unset and gives null in that case. The null must convert to the
// hook's result, so this fits hooks that return pointers, not ones that return text or numbers.
template <class F>
auto Get(const F& hook) -> decltype(hook()) {
    return hook ? hook() : nullptr;
}

// Null means either no player service or a service without records. The shared pointer keeps the
// records alive while the caller uses them.
std::shared_ptr<UserData> Player() {
    UserDataService* player = State().parts.player ? State().parts.player() : nullptr;
    return player ? player->userData() : nullptr;
}

// Without a player service the permanent content is assumed, so callers get a usable mode in any
// case.
UserDataContent ContentMode() {
    UserDataService* player = State().parts.player ? State().parts.player() : nullptr;
    return player ? player->contentMode() : UserDataContent::Permanent;
}

// Found by the node's name on each call, so renaming that node would cut off the event links.
EventController* Events() {
    Engine::Node* node = Engine::Node::Find("EventController");
    return node ? node->GetComponent<EventController>() : nullptr;
}

// Searches the runtime's roots in order and returns the first match, trying a root's own component
// before its children. It walks the tree on each call, which suits a rare button press better than
// work done each frame.
template <class T>
T* FindComponent() {
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (runtime == nullptr)
        return nullptr;
    for (const auto& root : runtime->roots()) {
        if (T* found = root->GetComponent<T>())
            return found;
        if (T* found = root->GetComponentInChildren<T>())
            return found;
    }
    return nullptr;
}

// Returns the first reason that applies, and empty text when a link may run. The order matters in
// two places: the controller and the screens are tested for null before the later checks use them.
std::string BusyReason() {
    const SequenceService* sequences = Get(State().parts.sequences);
    // Missing sequences do not block, unlike a missing controller or missing screens. A delayed
    // sequence blocks even while none is active.
    if (sequences && (sequences->isSequenceActive() || sequences->delaySequence))
        return "a start-up or UI sequence runs";
    GameController* controller = Get(State().parts.controller);
    if (controller == nullptr || !controller->bootState().sceneLoaded)
        return "the game's scene is not loaded";
    if (controller->introSequenceActive())
        return "the intro plays";
    // No ad mediation counts as no ad playing; the store check further down treats a missing store
    // the same way.
    if (AdVideos* ads = AdsStartUp::Mediation(); ads && ads->isAdPlaying())
        return "an ad plays";
    if (PlotPointDialog::activePlotPointCount() > 0)
        return "a story scene plays";
    GameScreenManager* screens = Get(State().parts.screens);
    if (screens == nullptr)
        return "the screens are not built";
    // The hook is optional, and an unset one means that no boss fight is pending.
    if (screens->hooks.bossFightPending && screens->hooks.bossFightPending())
        return "a boss fight is about to start";
    if (!screens->IsSafeForInterruptionNoDialogs())
        return "the screens are busy";
    if (StoreService* store = StoreStartUp::Service(); store && store->isPurchaseProcessing)
        return "a purchase is being processed";
    return {};
}

// The null tests come before the reads of each object, and && stops at the first failure, so this
// can be asked at any point of the start. The controller has to be both initialized and done with
// its bootstrap.
bool GameLoaded() {
    const DataManager* data = Get(State().parts.data);
    const GameController* controller = Get(State().parts.controller);
    return data && data->isInitialized() && controller && controller->isInitialized &&
           controller->bootstrapDone && Player() && Get(State().parts.screens);
}

// True means that a change of content was asked for, not that it is complete; the contentSettled
// hook tells when the player has arrived. False means that the player stays where they are.
bool EnterContent(UserDataContent content) {
    EventController* events = Events();
    // Going back needs only the event controller. The current mode is not looked at, so the call
    // is also made when the player is already in the permanent content.
    if (content == UserDataContent::Permanent) {
        if (events == nullptr)
            return false;
        events->ForceLeaveEvent();
        return true;
    }
    EventService* service = EventService::main();
    if (events == nullptr || service == nullptr) {
        Engine::Log(Engine::LogType::Warning, std::string(DeeplinkService::kTag) + "no event runs");
        return false;
    }
    // There is no default case, so a compiler with that warning on can point out a newly added
    // state. A state that is not handled ends at the warning below and returns false.
    switch (service->currentState()) {
        case EventGameState::Upcoming:
        case EventGameState::RewardsUnavailable:
        case EventGameState::CollectRewards:
        case EventGameState::WaitingForLeaderboardRewards:
        case EventGameState::CollectLeaderboardRewards:
            events->OnEventButtonPressed();
            // The event's dialog is what the link opens: the player stays where they are.
            return false;
        // Both states load the event directly, without its dialog.
        case EventGameState::Playable:
        case EventGameState::Playing:
            events->ForceLoadEvent();
            return true;
        case EventGameState::Idle:
        case EventGameState::RetrievingMilestoneList:
            break;
    }
    Engine::Log(Engine::LogType::Warning, std::string(DeeplinkService::kTag) + "the event is not open");
    return false;
}

// Missing settings or player records answer true, so a link is not stopped by a lock that cannot
// be checked.
bool CanHudButtonBeEnabled(ScreenID screen) {
    const DataManager* data = Get(State().parts.data);
    const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
    std::shared_ptr<UserData> user = Player();
    if (core == nullptr || user == nullptr)
        return true;
    return core->CanHudButtonBeEnabled(screen, user->seasonIndex(), user->goal(), ContentMode());
}

void ShowScreen(ScreenID screen) {
    if (GameScreenManager* screens = Get(State().parts.screens))
        screens->ShowScreen(screen);
}

// The hooks are set once, when the service is made, and later calls return the same object. They
// still follow changes in the Parts, because each one reads the state when it runs.
DeeplinkRewardService& Offers() {
    std::unique_ptr<DeeplinkRewardService>& offers = State().offers;
    if (offers)
        return *offers;
    offers = std::make_unique<DeeplinkRewardService>();
    offers->hooks.consume = [](const std::string& offerId, std::function<void(const Engine::Json&)> onReply,
                               std::function<void(const BackendError&)> onError) {
        BackendClient* client = Get(State().parts.backendClient);
        // Being offline is reported through the same error callback as a server failure, so the
        // reward service has one path for both. The callback then runs before this hook returns.
        if (client == nullptr) {
            onError(BackendError(BackendError::BackendErrorTypeKey::UNKNOWN, "no server (offline)"));
            return;
        }
        client->ConsumeDeeplinkReward(offerId, std::move(onReply), std::move(onError));
    };
    offers->hooks.queueSequence = [](std::function<void(std::function<void()>)> sequence, float timeout) {
        SequenceService* sequences = Get(State().parts.sequences);
        // With no sequence service the sequence runs at once. It gets an empty completion
        // function, as no queue waits for its end, and the timeout is not used.
        if (sequences == nullptr) {
            sequence([] {});
            return;
        }
        sequences->QueueSequence(std::move(sequence), timeout);
    };
    offers->hooks.showDialog = [](std::function<void(DeeplinkRewardDialog*)> ready) {
        GameScreenManager* screens = Get(State().parts.screens);
        // The callback still gets its answer, as null, so whoever passes it must handle a missing
        // dialog.
        if (screens == nullptr) {
            ready(nullptr);
            return;
        }
        screens->ShowDialogAsync<DeeplinkRewardDialog>(DeeplinkRewardDialog::DIALOG_NAME, true, false,
                                                       std::move(ready));
    };
    return *offers;
}

void InstallDeeplinks() {
    DeeplinkService::Hooks& hooks = DeeplinkService::hooks();
    hooks.gameLoaded = GameLoaded;
    // No preloader counts as finished loading, so a link does not wait for one that is not there.
    hooks.loadingFinished = [] {
        const Preloader* preloader = Get(State().parts.preloader);
        return preloader == nullptr || preloader->FinishLoading;
    };
    hooks.busyReason = BusyReason;
    // While the settings are missing no link is accepted, and the error is logged so that the
    // refusal can be told from an unknown scheme.
    hooks.acceptsScheme = [](const std::string& url) {
        const DataManager* data = Get(State().parts.data);
        const auto config = data ? Features::Deeplink::LoadedDeeplinkConfiguration(*data) : nullptr;
        if (config == nullptr) {
            Engine::Log(Engine::LogType::Error,
                        std::string(DeeplinkService::kTag) + "the deep-link settings are not loaded");
            return false;
        }
        return config->AcceptsScheme(url);
    };
    // The open dialogs are closed before the screen changes, so none is left over the map.
    hooks.showMap = [] {
        if (GameScreenManager* screens = Get(State().parts.screens)) {
            screens->ForceCloseAllDialog();
            screens->ShowScreen(ScreenID::Map);
        }
    };
    hooks.contentMode = ContentMode;
    hooks.enterContent = EnterContent;
    // Both parts are needed: the mode must be the wanted one and the screens must allow an
    // interruption. Asked for Permanent while the mode is still the event's, it answers false
    // however idle the screens are.
    hooks.contentSettled = [](UserDataContent content) {
        const GameScreenManager* screens = Get(State().parts.screens);
        return ContentMode() == content && screens && screens->IsSafeForInterruption();
    };
    hooks.launchUrl = [] { return State().parts.launchUrl; };

    DeeplinkActionHooks& actions = Features::Deeplink::actionHooks();
    actions.canHudButtonBeEnabled = CanHudButtonBeEnabled;
    actions.showScreen = ShowScreen;
    actions.openLockedBubble = [](ScreenID screen) {
        HudManager* hud = Get(State().parts.hud);
        if (hud == nullptr)
            return;
        // Anything other than Store and BusinessUpgrade ends at the character button, so a further
        // screen with its own lock bubble needs its own branch here.
        ScreenButton* button = screen == ScreenID::Store             ? hud->storeScreenButton.Get()
                               : screen == ScreenID::BusinessUpgrade ? hud->businessScreenButton.Get()
                                                                     : hud->characterScreenButton.Get();
        if (button)
            button->OpenBubbleText();
    };
    actions.pressLeaderboard = [] {
        if (LeaderboardButton* button = FindComponent<LeaderboardButton>())
            button->HandlePress();
    };
    actions.pressEvent = [] {
        if (EventController* events = Events())
            events->OnEventButtonPressed();
    };
    // The result tells the caller whether the fight's button was pressed; it is false with no
    // display, no group or an inactive group.
    actions.bossFight = [] {
        // The display shows its fight group once the season's goals are done.
        SeasonProgressDisplay* display = FindComponent<SeasonProgressDisplay>();
        Engine::Node* canFight = display ? display->_canBossFightGroup.Get() : nullptr;
        if (canFight == nullptr || !canFight->activeInHierarchy())
            return false;
        display->HandleEndSeasonPressed();
        return true;
    };
    // Presses one button at most. The season's promo comes first, and if its button is missing or
    // shows no slots the global promo still gets its turn. False means that neither could be
    // pressed.
    actions.showPromo = [] {
        HudManager* hud = Get(State().parts.hud);
        if (hud == nullptr)
            return false;
        if (Features::Promos::PromoControllers::Season().HasAnActivePromo() && hud->promoAttractButton &&
            hud->promoAttractButton->hasShownSlots()) {
            Engine::Log(Engine::LogType::Log,
                        std::string(DeeplinkService::kTag) + "presses the season promo's button");
            hud->promoAttractButton->OnButtonPressed();
            return true;
        }
        // The global promo's button takes the press once it shows its promo.
        if (Features::Promos::PromoControllers::Global().HasAnActivePromo() && hud->GlobalPromoButton &&
            hud->GlobalPromoButton->currentPromo()) {
            Engine::Log(Engine::LogType::Log,
                        std::string(DeeplinkService::kTag) + "presses the global promo's button");
            hud->GlobalPromoButton->OnButtonPressed();
            return true;
        }
        return false;
    };
    actions.adAvailable = [] {
        AdVideos* ads = AdsStartUp::Mediation();
        return ads != nullptr && ads->isAdAvailable();
    };
    // The service is kept between claims, so its context is copied again each time. That has to
    // happen before the claim, or the rewards could go to the context of an earlier one.
    actions.consumeOffer = [](const std::string& offerId) {
        DeeplinkRewardService& offers = Offers();
        // The rewards are given as the backend's credits are, to the player of these screens.
        offers.credits().context() = CreditStartUp::Rewards().service().context();
        offers.ConsumeDeeplinkOffer(offerId);
    };
    actions.playMultiplierAd = [] {
        HudManager* hud = Get(State().parts.hud);
        if (hud == nullptr || !hud->videoAdButton)
            return;
        // Set before the click, so the flag is already in place while the button's handler runs.
        hud->videoAdButton->forceTriggerVideoAd = true;
        hud->videoAdButton->HandleButtonClicked();
    };
}

void InstallNews() {
    GameNewsService::Hooks& hooks = GameNewsService::hooks();
    // Without a client the error callback runs at once, so the news service gets an answer offline
    // too.
    hooks.fetch = [](std::function<void(const Engine::Json&)> onReply,
                     std::function<void(const std::string&)> onError) {
        BackendClient* client = State().parts.backendClient ? State().parts.backendClient() : nullptr;
        if (client == nullptr) {
            onError("no server (offline)");
            return;
        }
        // Turns the typed error into plain text: the name of its type, a space and its
        // description.
        client->GetNews(std::move(onReply), [onError = std::move(onError)](const BackendError& error) {
            onError(BackendError::TypeName(error.errorType) + " " + error.errorDescription);
        });
    };
    // Without player records no news counts as seen, and markNewsAsSeen then does nothing.
    hooks.hasSeenNews = [](int32_t id) {
        std::shared_ptr<UserData> user = Player();
        return user != nullptr && user->HasSeenNews(id);
    };
    hooks.markNewsAsSeen = [](int32_t id) {
        if (std::shared_ptr<UserData> user = Player())
            user->MarkNewsAsSeen(id);
    };
    // Falls back to 0 without a player, as the minimum season below does without its settings.
    hooks.permanentSeasonNumber = [] {
        std::shared_ptr<UserData> user = Player();
        return user ? user->permanentSeasonNumber() : 0;
    };
    hooks.newsForceViewMinimumSeason = [] {
        const DataManager* data = Get(State().parts.data);
        const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
        return core ? core->newsForceViewMinimumSeason() : 0;
    };
    hooks.safeToShowDialogOnMap = [] {
        const GameScreenManager* screens = Get(State().parts.screens);
        return screens != nullptr && screens->IsSafeToShowDialogOnMapScreen();
    };
    // The close callback is run on the failing paths too, with no screens or with no dialog, so
    // that code waiting for the dialog to close is not left hanging.
    hooks.openDialog = [](std::optional<NewsData> item, std::function<void()> onClose) {
        GameScreenManager* screens = Get(State().parts.screens);
        if (screens == nullptr) {
            if (onClose)
                onClose();
            return;
        }
        screens->ShowDialogAsync<NewsDialog>(
            "NewsDialog", true, false,
            [item = std::move(item), onClose = std::move(onClose)](NewsDialog* dialog) {
                if (dialog == nullptr) {
                    if (onClose)
                        onClose();
                    return;
                }
                // Subscribed before Setup, so a close that happens during Setup is heard as well.
                // Release() detaches the handle from this scope, so the subscription outlasts the
                // callback.
                if (onClose)
                    (void)dialog->onClosed.Subscribe([onClose](DialogBase*) { onClose(); }).Release();
                dialog->Setup(item);
            });
    };
    hooks.sendAction = [](const std::string& action, const std::string& source) {
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent(action, source));
    };
    // With no controller the returned subscription is empty and the handler hears no pauses, so
    // the controller should exist before the news service subscribes.
    hooks.subscribePause = [](std::function<void(bool)> handler) -> Engine::Subscription {
        GameController* controller = Get(State().parts.controller);
        if (controller == nullptr)
            return {};
        // The handler is moved into the subscription because it is used long after this hook
        // returns.
        return controller->onApplicationPause.Subscribe([handler = std::move(handler)](bool paused) {
            // The controller is looked up again on each event, and pauses that arrive before it is
            // initialized are not passed on.
            const GameController* running = Get(State().parts.controller);
            if (running && running->isInitialized)
                handler(paused);
        });
    };
}

}  // namespace

// Only stores the Parts and sets hooks. No manager is called here, so the managers may be built
// later.
void Install(Parts parts) {
    State().parts = std::move(parts);
    InstallDeeplinks();
    InstallNews();
}

// The node must exist, as it is used without a null check. Calling this again adds new components
// and points both references at them.
void AddServices(Engine::Node* services) {
    State().deeplinks = Engine::Ref<DeeplinkService>(services->AddComponent<DeeplinkService>());
    State().news = Engine::Ref<GameNewsService>(services->AddComponent<GameNewsService>());
}

// Gives the service as its receiver interface, and null until AddServices has run.
DeeplinkReceiver* Receiver() {
    return State().deeplinks.Get();
}

GameNewsService* News() {
    return State().news.Get();
}

// With two links run and none pending, the text reads "deep links: ready, 2 run, none waiting"; a
// pending link is shown in full after "waiting: ".
std::string Describe() {
    const DeeplinkService* service = State().deeplinks.Get();
    if (service == nullptr)
        return "no deep-link service runs";
    return std::string("deep links: ") + (service->isInitialized() ? "ready" : "not ready") + ", " +
           std::to_string(service->linksRun()) + " run, " +
           (service->linkReceived().empty() ? "none waiting" : "waiting: " + service->linkReceived());
}

}  // namespace PlatformStartUp
