/*
 * Builds the purchasing side of the store and joins it to the running game. Install makes the app
 * store, the sheet that asks the player, and the receipt verifier, and keeps them in one
 * StoreParts. AddService then puts a StoreService on a node, gives it its dependencies and sets
 * its chain of fulfilment handlers; it can run again for a new scene, which remakes the handlers
 * but keeps the app store. Most game objects are reached through lookups run at the time of use,
 * because they can be absent or replaced. Clear drops what StoreParts owns, while the fallbacks
 * live in a slot of their own and stay.
 */
#include "boot/StoreStartUp.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "app/ports/BackendServiceCallManager.h"
#include "backend/BackendClient.h"
#include "boot/StoreReceiptRoutes.h"
#include "boot/StoreScreenSetUp.h"
#include "core/Debug.h"
#include "core/files/PlayerID.h"
#include "data/DataManager.h"
#include "data/records/PromoConfigurationData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "player/UserDataService.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
#include "sdk/store/ExternalOffers.h"
#include "sdk/store/LocalAppStore.h"
#include "sdk/store/PurchaseSheet.h"
#include "store/FirstTimeBuyersPackPurchaseFulfillmentHandler.h"
#include "store/HardCurrencyPurchaseFulfillmentHandler.h"
#include "store/PromoPurchaseFulfillmentService.h"
#include "store/SeasonPassPurchaseFulfillmentHandler.h"
#include "store/StoreService.h"
#include "store/VerifyReceiptService.h"
#include "store/ports/FulfillmentScreens.h"
#include "store/ports/StoreScreenHost.h"
#include "ui/ActivityIndicatorDialog.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/DialogBase.h"

namespace {

using Moorfield::Core::Debug;

// Finds a text by its stored name and localizes it. A missing settings record, an unknown name and
// an empty localized text all lead to the fallback, so a button is not left without a label:
// "_buyNow" gives "BUY NOW" while no settings are loaded.
std::string StoreText(const DataManager* data, const char* storedName, const char* fallback) {
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    if (texts != nullptr)
        if (const auto found = texts->texts().find(storedName); found != texts->texts().end())
            if (std::string text = found->second.GetLocalized(); !text.empty())
                return text;
    return fallback;
}

// The store's sheet in the window: the product and its price, BUY NOW or CANCEL.
class WindowPurchaseSheet final : public Sdk::Store::PurchaseSheet {
public:
    WindowPurchaseSheet(std::function<GameScreenManager*()> screens, std::function<const DataManager*()> data)
        : _screens(std::move(screens)), _data(std::move(data)) {}
    void Ask(const Sdk::Store::SheetRequest& request, AnswerCallback answer) override {
        // The callback sits in a shared slot because two buttons, and possibly the terminal, can
        // answer the same ask. Whoever comes first empties the slot for the others.
        auto once = std::make_shared<AnswerCallback>(std::move(answer));
        // Only a weak pointer is kept, so the dialog's callbacks own the ask. Once they are gone,
        // the ask is gone too, and a late answer from elsewhere finds nothing. A new Ask makes
        // _open point to the newer one.
        _open = once;
        GameScreenManager* screens = _screens ? _screens() : nullptr;
        if (screens == nullptr) {
            Debug::LogError("[Store] no screen to ask the player on: the purchase is cancelled");
            // A purchase waits for an answer, so even an ask that cannot be shown has to be
            // answered; Cancel ends it without buying.
            Answer(once, Sdk::Store::SheetAnswer::Cancel);
            return;
        }
        // The description gets a line of its own above the price. Without one, the content is the
        // price text alone, with no blank line before it.
        const std::string content =
            (request.description.empty() ? "" : request.description + "\n") + request.priceText;
        // The request, content and label are captured by value because the dialog opens later,
        // when the caller's request may no longer exist. The label is therefore looked up at the
        // ask, not at the opening.
        screens->ShowDialogAsync<BasicDialog>(
            "BasicDialog", true, false,
            [once, request, content,
             buy = StoreText(_data ? _data() : nullptr, "_buyNow", "BUY NOW")](BasicDialog* dialog) {
                if (dialog == nullptr) {
                    Answer(once, Sdk::Store::SheetAnswer::Cancel);
                    return;
                }
                // Both callbacks hold the same slot: the first one pressed delivers its answer,
                // and a second press finds the slot empty and does nothing.
                dialog->Initialize(
                    request.title, content, buy, [once] { Answer(once, Sdk::Store::SheetAnswer::Cancel); },
                    [once] { Answer(once, Sdk::Store::SheetAnswer::Buy); });
            });
    }
    // After this, AnswerFromElsewhere has no ask to reach until the next Ask sets _open again.
    void Withdraw() override { _open.reset(); }

    // The terminal's answer to the same ask.
    void AnswerFromElsewhere(Sdk::Store::SheetAnswer answer) {
        if (auto open = _open.lock())
            Answer(open, answer);
    }

private:
    // Delivers an answer at most once per ask. An ask already answered has an empty slot and is
    // skipped.
    static void Answer(const std::shared_ptr<AnswerCallback>& once, Sdk::Store::SheetAnswer answer) {
        if (!once || !*once)
            return;
        // The callback is moved out and the slot emptied before the call, so that an answer
        // arriving while the callback runs is not delivered a second time.
        const AnswerCallback callback = std::move(*once);
        *once = nullptr;
        callback(answer);
    }
    std::weak_ptr<AnswerCallback> _open;
    std::function<GameScreenManager*()> _screens;
    std::function<const DataManager*()> _data;
};

// Both sheets at once: the window's and the terminal's; the first answer counts.
class WindowAndTerminalSheet final : public Sdk::Store::PurchaseSheet {
public:
    // Takes the window sheet by value and moves it in, so the pair owns it; the terminal sheet
    // reads the process's standard input.
    explicit WindowAndTerminalSheet(WindowPurchaseSheet window)
        : _window(std::move(window)), _terminal(STDIN_FILENO) {}
    void Ask(const Sdk::Store::SheetRequest& request, AnswerCallback answer) override {
        // A second slot, shared by both sheets. The window sheet has its own for its two buttons,
        // while this one decides between window and terminal.
        auto once = std::make_shared<AnswerCallback>(std::move(answer));
        const auto answerOnce = [once](Sdk::Store::SheetAnswer given) {
            if (!*once)
                return;
            const AnswerCallback callback = std::move(*once);
            *once = nullptr;
            callback(given);
        };
        _window.Ask(request, answerOnce);
        // A terminal answer goes to the window's ask first, which empties that slot so its buttons
        // no longer count, and reaches the caller through answerOnce. The direct call after it is
        // needed when the window's ask is already gone; otherwise it finds the slot empty. If the
        // player presses Buy in the window and then types a cancel, only Buy is delivered.
        _terminal.Ask(request, [this, answerOnce](Sdk::Store::SheetAnswer given) {
            _window.AnswerFromElsewhere(given);
            answerOnce(given);
        });
    }
    void Withdraw() override {
        _window.Withdraw();
        _terminal.Withdraw();
    }

private:
    WindowPurchaseSheet _window;
    Sdk::Store::TerminalPurchaseSheet _terminal;
};

// What the fulfilment handlers need of the game's screens beyond the screen
// manager. No store screen takes part yet: the handlers end a purchase themselves.
class GameFulfillmentScreens final : public FulfillmentScreens {
public:
    explicit GameFulfillmentScreens(std::function<GameScreenManager*()> screens)
        : _screens(std::move(screens)) {}

    // Passes the request on unchanged. Without a screen manager the failure is logged and onReady
    // is not called, so a caller cannot count on it running.
    void ShowDialogSync(const std::string& lookupKey, bool showOverlay, bool fullScreen, DialogReady onReady,
                        int layer) override {
        if (GameScreenManager* shown = _screens ? _screens() : nullptr)
            shown->ShowDialogSync(lookupKey, showOverlay, fullScreen, std::move(onReady), layer);
        else
            Debug::LogError("[Store] no screen manager: the dialog " + lookupKey + " is not shown");
    }
    // Both map screen questions answer false without a screen manager, so a caller does not go on
    // to open a dialog that has nowhere to appear.
    bool CanShowPermanentDialogOnMapScreen() const override {
        const GameScreenManager* shown = _screens ? _screens() : nullptr;
        return shown != nullptr && shown->CanShowPermanentDialogOnMapScreen();
    }
    bool CanShowEventDialogOnMapScreen() const override {
        const GameScreenManager* shown = _screens ? _screens() : nullptr;
        return shown != nullptr && shown->CanShowEventDialogOnMapScreen();
    }
    // False tells the caller that the dialog is missing or of another class and that nothing was
    // set up; onCollected is then not passed on, and finishing the purchase stays with the caller.
    bool SetUpPurchaseSuccessfulDialog(Engine::Component* dialog,
                                       std::shared_ptr<const IStoreCurrencyCardData> card,
                                       std::function<void()> onCollected, bool showExplosion) override {
        auto* success = dynamic_cast<PurchaseSuccessfulDialog*>(dialog);
        if (success == nullptr)
            return false;
        success->Setup(std::move(card), std::move(onCollected), showExplosion);
        return true;
    }
    // Only asks whether a store blueprint is assigned. Unlike Store(), it does not request the
    // screen, so it can be called without bringing one into being.
    bool HasStoreScreen() const override {
        const GameScreenManager* shown = _screens ? _screens() : nullptr;
        return shown != nullptr && shown->_storeScreenBlueprint.IsAssetPathAssigned();
    }
    void RemoveFirstTimeBuyerPackDisplay() override {
        if (StoreScreenHost* store = Store())
            store->RemoveFirstTimeBuyerPackDisplay();
    }
    void OnAllPurchasedItemsCollected(int32_t currencyOffsetGroupId) override {
        if (StoreScreenHost* store = Store())
            store->OnAllPurchasedItemsCollected(currencyOffsetGroupId);
    }

private:
    // The store screen, made when it was never shown.
    StoreScreenHost* Store() const {
        // A host already installed is used directly. Otherwise the screen is requested for its
        // side effect, and the installed host is read again; it can still be null, which is why
        // both callers test the result.
        if (StoreScreenHost* store = StoreScreenHost::Installed())
            return store;
        if (GameScreenManager* shown = _screens ? _screens() : nullptr)
            shown->GetScreenFromScreenID(ScreenID::Store);
        return StoreScreenHost::Installed();
    }

    std::function<GameScreenManager*()> _screens;
};

// Owns everything that outlives a single store service. The order of members matters, because they
// are destroyed from last to first: the handlers and the verifier go before the routes and the app
// store they were built on.
struct StoreParts {
    StoreStartUp::Parts parts;
    std::unique_ptr<Sdk::Store::LocalAppStore> appStore;
    std::unique_ptr<BackendReceiptRoutes> routes;
    std::unique_ptr<VerifyReceiptService> verifier;
    // Handlers set from outside, not owned here. Empty means that AddService uses the chain made
    // below.
    std::vector<Features::Store::IPurchaseFulfillmentHandler*> handlers;
    Engine::Ref<DialogBase> busyDialog;
    // Whether the busy dialog is wanted right now, kept apart from busyDialog because the dialog
    // opens later than it is asked for.
    bool busyWanted = false;
    Engine::Ref<StoreService> service;
    std::unique_ptr<GameFulfillmentScreens> fulfillmentScreens;
    // The fulfilment chain the boot makes, remade with each store service.
    std::unique_ptr<Services::PromoPurchaseFulfillmentService> promo;
    std::unique_ptr<HardCurrencyPurchaseFulfillmentHandler> hardCurrency;
    std::unique_ptr<FirstTimeBuyersPackPurchaseFulfillmentHandler> firstTimeBuyerPack;
    std::unique_ptr<SeasonPassPurchaseFulfillmentHandler> seasonPass;
    // Withdraws the installed screens only if they are still the ones owned here, so a replacement
    // installed by someone else is left alone. This body runs before the members are destroyed, so
    // the pointer compared is still valid.
    ~StoreParts() {
        if (FulfillmentScreens::Installed() == fulfillmentScreens.get())
            FulfillmentScreens::Install(nullptr);
    }
};

// Holds null before Install and after Clear; the functions below test for that and then do nothing
// or report that no store runs.
std::unique_ptr<StoreParts>& Installed() {
    return Engine::Wired<std::unique_ptr<StoreParts>, struct InstalledStoreParts>("boot");
}

// Gathers what a store service needs from the game. The result keeps plain pointers to the app
// store, the verifier and the StoreParts itself, so it may be used only while that StoreParts
// lives. The lookups are copied into the lambdas and run at each call.
StoreService::Dependencies GameDependencies(StoreParts& store) {
    StoreService::Dependencies deps;
    deps.appStore = store.appStore.get();
    deps.verifier = store.verifier.get();
    const auto data = store.parts.data;
    const auto screens = store.parts.screens;
    const auto player = store.parts.player;
    const auto backend = store.parts.backend;
    deps.purchaseConfiguration = [data]() -> PurchaseConfigurationData* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->purchaseConfigurationData.get() : nullptr;
    };
    // The store waits for three things: data that is not just present but initialized, a screen
    // manager and a player. An unset lookup counts as not ready.
    deps.readyToStart = [data, screens, player] {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr && game->isInitialized() && screens && screens() != nullptr && player &&
               player() != nullptr;
    };
    // Reads the repository from the permanent content whatever content is being played, so a
    // purchase left pending during an event is still found after the event has gone.
    deps.pendingPurchases = [player]() -> std::shared_ptr<PendingPurchaseRepository> {
        UserDataService* user = player ? player() : nullptr;
        const auto progress =
            user != nullptr ? user->GetUserProgressDataFromContent(UserDataContent::Permanent) : nullptr;
        return progress != nullptr ? progress->pendingPurchaseRepository() : nullptr;
    };
    deps.saveAll = store.parts.saveAll;
    const auto client = store.parts.backendClient;
    deps.fetchRemoteProducts = [client](std::function<void(const Engine::Json&)> onReply,
                                        std::function<void(const BackendError&)> onError) {
        BackendClient* backend = client ? client() : nullptr;
        if (backend == nullptr) {
            // Reported through onError like a failed request, so the service needs no separate
            // path for a missing client.
            onError(BackendError(BackendError::BackendErrorTypeKey::WWW, "no backend client"));
            return;
        }
        backend->GetRemoteStoreProductSettings(std::move(onReply), std::move(onError));
    };
    // Asks for the server time only to see whether the backend replies; the time itself is thrown
    // away.
    deps.probeBackend = [backend](std::function<void()> onReply, std::function<void(bool)> onError) {
        BackendServiceCallManager* calls = backend ? backend() : nullptr;
        if (calls == nullptr) {
            onError(false);
            return;
        }
        calls->GetServerTime(
            Moorfield::Services::PlayerID::PlayerID::GetPlayerID(),
            [onReply](const Engine::Json&) { onReply(); },
            [onError](const BackendError& error) {
                // The flag is true for maintenance mode alone. Other errors, and a missing call
                // manager above, give false, so the service can tell a server taken down on
                // purpose from one it could not reach.
                onError(error.errorType == BackendError::BackendErrorTypeKey::MAINTENANCE_MODE);
            });
    };
    // Names the place a purchase is made from: "mainGame" for permanent content and also while
    // there is no player, the content's own name during an event, and an empty string when the
    // event has no progress record.
    deps.gameLocation = [player] {
        const UserDataService* user = player ? player() : nullptr;
        if (user == nullptr || user->contentMode() == UserDataContent::Permanent)
            return std::string("mainGame");
        const auto progress = user->currentUserDataProgress();
        return progress != nullptr ? progress->contentName() : std::string();
    };
    deps.showErrorDialog = [screens](const std::string& typeName) {
        if (GameScreenManager* shown = screens ? screens() : nullptr)
            // A duplicate transaction or a lost connection asks for a restart.
            shown->ShowBasicPurchaseErrorDialog(
                typeName, typeName == "DuplicateTransaction" || typeName == "ConnectionError");
    };
    // A purchase handed over without its request and taken by no handler: the
    // fallbacks the game's features install, each asked in turn.
    deps.fallbackPurchase = [](const std::shared_ptr<IVerifiableProduct>& product,
                               std::function<void()> done) {
        // The first fallback that returns true takes the purchase and ends the search, so the
        // order in the list decides. Each one gets its own copy of done; the final false tells the
        // service that no one took it.
        for (const auto& fallback : StoreStartUp::Fallbacks())
            if (fallback && fallback(product, done))
                return true;
        return false;
    };
    deps.makeExternalOffersClient = [] {
        return std::make_unique<Sdk::Store::LocalExternalOffersClient>(Sdk::Store::Defer{});
    };
    deps.remoteConfigUpdated = &Services::RemoteConfig::RemoteConfigComponent::OnRemoteConfigUpdated();
    deps.chooseReplacements = [data] {
        const DataManager* game = data ? data() : nullptr;
        if (game == nullptr)
            return;
        // Covers the permanent and the event pack with the same chooser that the store screen
        // uses, so both places work out a pack's replacement values alike. Missing configurations
        // or packs are skipped.
        for (const auto& promos : {game->permanentPromoConfigurationData, game->eventPromoConfigurationData})
            if (const auto pack = promos != nullptr ? promos->firstTimeBuyerPackData() : nullptr)
                pack->GetFirstTimeBuyerPackABResource(BootStoreScreen::ChooseFirstTimeBuyerPackReplacement);
    };
    StoreParts* owner = &store;
    // The busy dialog opens a few frames after it is asked for: a purchase that
    // ends first (offline, refused at once) closes it as soon as it opens.
    deps.openBusyDialog = [owner, screens] {
        // Set before anything else, so that a dialog still on its way stays open when it arrives.
        // A dialog that is already open is kept and no second one is requested.
        owner->busyWanted = true;
        if (owner->busyDialog.Get() != nullptr)
            return;
        if (GameScreenManager* shown = screens ? screens() : nullptr)
            shown->ShowDialogAsync<ActivityIndicatorDialog>("ActivityIndicatorDialog", true, false,
                                                            [owner](ActivityIndicatorDialog* dialog) {
                                                                if (dialog == nullptr)
                                                                    return;
                                                                if (!owner->busyWanted) {
                                                                    dialog->Close();
                                                                    return;
                                                                }
                                                                // Remembered only once it has opened and is still
                                                                // wanted. If open and close both come before this
                                                                // callback, busyWanted is false, the dialog closes
                                                                // itself above and busyDialog stays null.
                                                                owner->busyDialog = dialog;
                                                            });
    };
    deps.closeBusyDialog = [owner] {
        // Cleared first, because the dialog may not have opened yet; in that case there is nothing
        // to close here and the opening callback does it. Closing when none is open is harmless.
        owner->busyWanted = false;
        if (DialogBase* dialog = owner->busyDialog.Get())
            dialog->Close();
        owner->busyDialog = nullptr;
    };
    return deps;
}

}  // namespace

namespace StoreStartUp {

// Makes the parts that stay the same across scenes. False means the app store reported a problem,
// but the parts are installed all the same, so AddService still works and the caller decides what
// to do.
bool Install(Parts parts) {
    auto store = std::make_unique<StoreParts>();
    store->parts = parts;
    std::shared_ptr<Sdk::Store::PurchaseSheet> sheet;
    WindowPurchaseSheet window(parts.screens, parts.data);
    // The terminal sheet needs standard input to be a real terminal. With input redirected from a
    // file or a pipe, the window asks alone, even if the terminal sheet was requested.
    if (parts.terminalSheet && ::isatty(STDIN_FILENO))
        sheet = std::make_shared<WindowAndTerminalSheet>(std::move(window));
    else
        sheet = std::make_shared<WindowPurchaseSheet>(std::move(window));
    // An explicit store folder wins; otherwise the store lives inside the data folder. A data
    // folder of "/tmp/game" gives "/tmp/game/store", with the key file placed in that same folder,
    // while the catalogue is read from the resources.
    const std::string folder = parts.storeFolder.empty() ? parts.dataFolder + "/store" : parts.storeFolder;
    store->appStore = std::make_unique<Sdk::Store::LocalAppStore>(Sdk::Store::LocalAppStoreOptions{
        parts.resourcesFolder + "/Store/catalogue.json", folder, folder + "/store-key.pem", sheet});
    const bool ok = store->appStore->problem().empty();
    if (!ok)
        Debug::LogError("[Store] the app store did not open: " + store->appStore->problem());
    const auto client = parts.backendClient;
    store->routes = std::make_unique<BackendReceiptRoutes>([client] { return client ? client() : nullptr; });
    // The verifier is given the routes by reference, so they must stay alive as long as it does;
    // both are therefore owned by the same StoreParts.
    store->verifier = std::make_unique<VerifyReceiptService>(*store->routes);
    // Replaces any earlier StoreParts, whose destructor then runs. That comes last, once the new
    // parts are complete.
    Installed() = std::move(store);
    return ok;
}

// Needs an earlier Install and gives null without one. Called again for a new scene, it makes a
// new service and new handlers on the same app store and verifier.
StoreService* AddService(Engine::Node* services) {
    StoreParts* store = Installed().get();
    if (store == nullptr || services == nullptr)
        return nullptr;
    // The previous service (of the scene that goes) lets go of the handlers remade below.
    if (StoreService* previous = store->service.Get())
        previous->SetFulfillmentHandlers({});
    auto* service = services->AddComponent<StoreService>();
    store->service = service;
    // The dependencies are set before any handler is built, so the handlers below receive a
    // service that can already reach the game.
    service->SetDependencies(GameDependencies(*store));
    // The player is looked up once here and handed to the hard currency handler as a pointer. The
    // handler keeps this player until the next AddService, unlike the values it gets through
    // lookups. The player fills two of the handler's dependencies.
    UserDataService* player = store->parts.player ? store->parts.player() : nullptr;
    const auto data = store->parts.data;
    const auto players = store->parts.player;
    const auto screens = store->parts.screens;
    // Assigning the new handler destroys the one before it, which is why the previous service had
    // to empty its chain first.
    store->hardCurrency = std::make_unique<HardCurrencyPurchaseFulfillmentHandler>(
        HardCurrencyPurchaseFulfillmentHandler::Dependencies{
            service, player, player, [screens]() -> ScreenManager* { return screens ? screens() : nullptr; },
            [data]() -> const StoreConfigurationData* {
                const DataManager* game = data ? data() : nullptr;
                return game != nullptr ? game->storeConfigurationData.get() : nullptr;
            },
            [data]() -> const PurchaseConfigurationData* {
                const DataManager* game = data ? data() : nullptr;
                return game != nullptr ? game->purchaseConfigurationData.get() : nullptr;
            },
            [players]() -> std::string {
                UserDataService* user = players ? players() : nullptr;
                const auto record = user != nullptr ? user->userData() : nullptr;
                return record != nullptr ? record->zoltCoinsTestGroup() : std::string();
            }});
    store->hardCurrency->Initialize();

    const auto game = [data]() -> const DataManager* { return data ? data() : nullptr; };
    const auto screenManager = [screens]() -> ScreenManager* { return screens ? screens() : nullptr; };
    const auto contentMode = [players]() -> ContentMode* { return players ? players() : nullptr; };
    // Makes a lookup for either pack from a pointer to the DataManager member that holds its
    // configuration. For permanentPack, loaded->*promos reads permanentPromoConfigurationData. The
    // read happens at each call, so a pack loaded after this function is found as well.
    const auto pack = [game](std::shared_ptr<PromoConfigurationData> DataManager::*promos) {
        return [game, promos]() -> FirstTimeBuyersPackPurchaseFulfillmentHandler::Pack {
            const DataManager* loaded = game();
            const auto configuration = loaded != nullptr ? loaded->*promos : nullptr;
            return configuration != nullptr ? configuration->firstTimeBuyerPackData() : nullptr;
        };
    };
    FirstTimeBuyersPackPurchaseFulfillmentHandler::Sources packs;
    packs.permanentPack = pack(&DataManager::permanentPromoConfigurationData);
    packs.eventPack = pack(&DataManager::eventPromoConfigurationData);
    packs.purchases = [game]() -> const PurchaseConfigurationData* {
        const DataManager* loaded = game();
        return loaded != nullptr ? loaded->purchaseConfigurationData.get() : nullptr;
    };
    packs.contentMode = contentMode;
    packs.grants = []() -> RewardGrants* { return &GameRewardGrants::Game(); };
    packs.offsets = [players]() -> CurrencyOffsets* { return players ? players() : nullptr; };
    packs.screens = screenManager;
    // The purchase is marked per content, so buying the pack in an event does not mark the
    // permanent one as bought. Without a player record nothing is marked.
    packs.markPackBought = [players](UserDataContent content) {
        UserDataService* user = players ? players() : nullptr;
        if (const auto record = user != nullptr ? user->userData() : nullptr)
            record->SetFtbPurchaseStateByContent(true, content);
    };
    store->firstTimeBuyerPack =
        std::make_unique<FirstTimeBuyersPackPurchaseFulfillmentHandler>(*service, packs);
    store->firstTimeBuyerPack->Initialize();
    store->promo = std::make_unique<Services::PromoPurchaseFulfillmentService>(
        *service, Services::PromoPurchaseFulfillmentService::Sources{contentMode, screenManager});
    store->promo->Initialize();
    store->seasonPass = std::make_unique<SeasonPassPurchaseFulfillmentHandler>(
        *service, SeasonPassPurchaseFulfillmentHandler::Sources{screenManager});
    store->seasonPass->Initialize();
    // Made once for each StoreParts, not for each service: it depends only on the screen manager
    // lookup, which stays the same across scenes.
    if (!store->fulfillmentScreens) {
        store->fulfillmentScreens = std::make_unique<GameFulfillmentScreens>(screens);
        FulfillmentScreens::Install(store->fulfillmentScreens.get());
    }

    // Handlers set from outside replace the whole built-in chain and are not added to it. The
    // built-in ones are still made and initialized, but the service is then not given them.
    // Without outside handlers the order is promo, hard currency, first-time-buyer pack, season
    // pass.
    std::vector<Features::Store::IPurchaseFulfillmentHandler*> chain = store->handlers;
    if (chain.empty())
        chain = {store->promo.get(), store->hardCurrency.get(), store->firstTimeBuyerPack.get(),
                 store->seasonPass.get()};
    service->SetFulfillmentHandlers(chain);
    return service;
}

// Takes effect at the next AddService; a service already running keeps its chain. The handlers
// stay the caller's and have to outlive their use by the service. An empty list brings the
// built-in chain back, and without an Install the list is dropped.
void SetFulfillmentHandlers(std::vector<Features::Store::IPurchaseFulfillmentHandler*> handlers) {
    if (StoreParts* store = Installed().get())
        store->handlers = std::move(handlers);
}

// Frees the app store, verifier and handlers together and withdraws the fulfilment screens, so a
// service added earlier must not be used after it.
void Clear() {
    Installed().reset();
}

std::string Text(const DataManager* data, const char* storedName, const char* fallback) {
    return StoreText(data, storedName, fallback);
}

// Returned by reference, so a feature adds its own fallback to the list. The service's lambda
// reads the list at each purchase, so one added after AddService is still asked.
std::vector<Fallback>& Fallbacks() {
    return Engine::Wired<std::vector<Fallback>, struct StoreFallbacks>("boot");
}

// Null before the first AddService, and also when the service's component is gone, because only a
// Ref to it is kept.
StoreService* Service() {
    StoreParts* store = Installed().get();
    return store != nullptr ? store->service.Get() : nullptr;
}

// Starts a purchase by its reference name and returns at once. The returned text only says that
// buying began or why it could not; the result is printed later by one of the two callbacks.
std::string BuyFromConsole(const std::string& referenceName) {
    StoreParts* store = Installed().get();
    StoreService* service = store != nullptr ? store->service.Get() : nullptr;
    if (service == nullptr)
        return "no store service runs";
    const DataManager* data = store->parts.data ? store->parts.data() : nullptr;
    const auto configuration = data != nullptr ? data->purchaseConfigurationData : nullptr;
    std::shared_ptr<StorePurchaseData> product;
    if (configuration != nullptr)
        for (const auto& candidate : configuration->products())
            if (candidate != nullptr && candidate->referenceName() == referenceName)
                product = candidate;
    if (product == nullptr)
        return "no product " + referenceName;
    // The callbacks run after this function has returned, so they capture a copy of the name and
    // not the caller's reference.
    const std::string name = referenceName;
    service->PurchaseProduct(
        PurchaseRequest(product, name, name, "", StorePurchaseData::PurchaseType::ZoltCoins),
        PurchaseArgs(
            0, "",
            [name](const std::string&, std::shared_ptr<PlatformProduct>, bool) {
                std::printf("[Store] bought %s\n", name.c_str());
                // Flushed at once, because output that goes to a pipe or a file is otherwise held
                // in the buffer and would show up late.
                std::fflush(stdout);
            },
            [name](std::shared_ptr<PlatformProduct>, const PurchaseError& error) {
                std::printf("[Store] the purchase of %s failed: %s\n", name.c_str(),
                            PurchaseError::TypeName(error.type).c_str());
                std::fflush(stdout);
            },
            "Console"),
        "");
    return "buying " + name;
}

// Turns a console line into a cancel or resume of one subscription and returns the sentence to
// print, for failures too.
std::string SubscriptionFromConsole(const std::string& arguments) {
    StoreParts* store = Installed().get();
    Sdk::Store::LocalAppStore* appStore = store != nullptr ? store->appStore.get() : nullptr;
    if (appStore == nullptr)
        return "no app store runs";
    const size_t space = arguments.find(' ');
    // Splits at the first space: "cancel gold" has it at 6, which gives the verb "cancel" and the
    // id "gold". Without a space, substr takes the whole line as the verb and the id stays empty.
    const std::string verb = arguments.substr(0, space);
    const std::string id = space == std::string::npos ? std::string() : arguments.substr(space + 1);
    // An id that still contains a space means too many words or a doubled space, so "cancel gold
    // extra" gets the usage line and is not cut down to "gold".
    if ((verb != "cancel" && verb != "resume") || id.empty() || id.find(' ') != std::string::npos)
        return "usage: store-subscription cancel|resume STORE-ID";
    const bool done = verb == "cancel" ? appStore->CancelSubscription(id) : appStore->ResumeSubscription(id);
    // The app store refused, so the text names both the id and the verb that was tried.
    if (!done)
        return "no active subscription " + id + " to " + verb;
    return verb == "cancel" ? "the subscription " + id + " no longer renews"
                            : "the subscription " + id + " renews again";
}

}  // namespace StoreStartUp
