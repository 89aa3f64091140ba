/*
 * Wires the subscription feature to the running game: it fills the hooks that the map slot, store
 * banner, subscription card and dialogs read, and adds the backend and controller components to a
 * services node. One heap-allocated owner holds the wiring, and most hooks reach the game through
 * getters at the moment they run, so a service that is missing or arrives late yields a null, an
 * empty value or a default. Install must come first, since AddServices does nothing without an
 * owner; the controller and backend exist for the hooks from AddServices on. Clear empties the
 * screen hooks and then frees the owner. A purchase that arrives without its request enters
 * through the store's fallback list and runs as a routine on the controller.
 */
#include "boot/SubscriptionStartUp.h"

#include <memory>

#include "analytics/ports/Telvar.h"
#include "app/SequenceService.h"
#include "backend/BackendClient.h"
#include "boot/StoreStartUp.h"
#include "core/Debug.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/ScreenID.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/SubscriptionData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Application.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "map/GameMapScreen.h"
#include "map/MapCharacterReveals.h"
#include "map/MapSubscriptionRepeaterSlot.h"
#include "map/RepeaterTimerDisplay.h"
#include "player/UserDataService.h"
#include "player/records/SubscriptionSavedData.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "store/StoreService.h"
#include "store/records/PurchaseArgs.h"
#include "store/records/VerifiableProduct.h"
#include "store/subscriptions/BackendSubscriptionRepeaterService.h"
#include "store/subscriptions/StoreSubscriptionBanner.h"
#include "store/subscriptions/SubscriptionBannerController.h"
#include "store/subscriptions/SubscriptionController.h"
#include "store/subscriptions/SubscriptionDialogController.h"
#include "store/subscriptions/UnlockableSubscriptionProducts.h"
#include "store/subscriptions/dialogs/SubscriptionDialog.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/BasicDialog.h"

namespace {

using Moorfield::Core::Debug;
using Moorfield::Subscriptions::Scripts::ProductContext;
using Moorfield::Subscriptions::Scripts::Services::BackendSubscriptionRepeaterService;
using Moorfield::Subscriptions::Scripts::Services::SubscriptionController;
using Moorfield::Subscriptions::Scripts::Services::StoreService::SubscriptionFallbackPurchaseData;
using Moorfield::Subscriptions::Scripts::Services::StoreService::SubscriptionPurchaseManager;

// The state shared by the hooks below, which capture its raw address. It must therefore stay at
// one place in memory and outlive the hooks that use it.
struct SubscriptionParts {
    // The caller's getters. Each is tested for being set before it is called, and its result is
    // tested for null, so a partly filled set is accepted.
    SubscriptionStartUp::Parts parts;
    // Empty from Install until AddServices creates the component, so readers must handle a null
    // Get().
    Engine::Ref<SubscriptionController> controller;
    Engine::Ref<BackendSubscriptionRepeaterService> backend;
    // Shared with the controller through its dependencies, so both sides see the same callbacks.
    std::shared_ptr<ProductContext> products = std::make_shared<ProductContext>();
    SubscriptionFallbackPurchaseData fallback;
    // The waiting dialog while a restore runs. It is set once the dialog has loaded, and it is how
    // the close callback finds the dialog again.
    Engine::Ref<DialogBase> restoreWaiting;
};

// Returned by reference so that Install can replace the owner and Clear can drop it. Holds null
// before the first Install and after Clear.
std::unique_ptr<SubscriptionParts>& Installed() {
    return Engine::Wired<std::unique_ptr<SubscriptionParts>, struct InstalledSubscriptionParts>("boot");
}

// The subscription's slot of that repeater on the map (made when not yet shown); null without one.
MapSubscriptionRepeaterSlot* SubscriptionSlot(const SubscriptionStartUp::Parts& parts,
                                              const RepeaterData& repeater) {
    // The returned screen is dropped; the call stands ahead of parts.map() so that a map screen it
    // brings up can already be found there.
    GameScreenManager* screens = parts.screens ? parts.screens() : nullptr;
    if (screens != nullptr)
        screens->GetScreenFromScreenID(ScreenID::Map);
    GameMapScreen* map = parts.map ? parts.map() : nullptr;
    MapCharacterSlot* slot =
        map != nullptr ? map->GetMapMainCharacterContainerForCharacter(&repeater) : nullptr;
    // A cast of null gives null, and so does a slot of another kind, so callers need just one
    // check to cover no screens, no map, no slot and a foreign slot.
    return dynamic_cast<MapSubscriptionRepeaterSlot*>(slot);
}

// Builds the three callbacks the purchase manager uses during a restore. The waiting pair shares
// owner.restoreWaiting, so the owner must outlive the returned object; the error dialog needs
// nothing from the owner beyond copies of the getters.
SubscriptionPurchaseManager::Dialogs RestoreDialogs(SubscriptionParts& owner) {
    SubscriptionParts* held = &owner;
    const auto data = owner.parts.data;
    const auto screens = owner.parts.screens;
    SubscriptionPurchaseManager::Dialogs dialogs;
    dialogs.showRestoreWaiting = [held, data, screens] {
        GameScreenManager* shown = screens ? screens() : nullptr;
        if (shown == nullptr)
            return;
        const DataManager* game = data ? data() : nullptr;
        // The texts are looked up here and captured by value, so the load callback does not depend
        // on the data manager still being there when the dialog arrives. Each lookup also passes
        // an English text.
        shown->ShowDialogAsync<BasicDialog>(
            "BasicDialog", true, true,
            [held, title = StoreStartUp::Text(game, "_restorePurchasesDialogTitle", "RESTORE PURCHASES"),
             content =
                 StoreStartUp::Text(game, "_restorePurchasesDialogContent", "Restoring your purchases..."),
             button = StoreStartUp::Text(game, "_cancelButton", "CANCEL")](BasicDialog* dialog) {
                // The load can end without a dialog; nothing is recorded then.
                if (dialog == nullptr)
                    return;
                held->restoreWaiting = dialog;
                // The button's callback keeps a Ref and asks it again on the press, instead of
                // trusting the raw pointer from load time.
                Engine::Ref<DialogBase> self(dialog);
                dialog->Initialize(
                    title, content, button, {},
                    [self] {
                        if (DialogBase* open = self.Get())
                            open->Close();
                    },
                    true, false, true);
            });
    };
    dialogs.closeRestoreWaiting = [held] {
        if (DialogBase* open = held->restoreWaiting.Get())
            open->Close();
        // Forgotten after closing, so a second close call finds nothing and does no harm.
        held->restoreWaiting = nullptr;
    };
    dialogs.showRestoreError = [data, screens] {
        GameScreenManager* shown = screens ? screens() : nullptr;
        if (shown == nullptr)
            return;
        const DataManager* game = data ? data() : nullptr;
        shown->ShowDialogAsync<BasicDialog>(
            "BasicDialog", true, false,
            [title = StoreStartUp::Text(game, "_restorePurchasesErrorDialogTitle", "RESTORE FAILED"),
             content = StoreStartUp::Text(game, "_restorePurchasesErrorDialogContent",
                                          "Your purchases could not be restored. Please try again later."),
             button = StoreStartUp::Text(game, "_okButton", "OK")](BasicDialog* dialog) {
                if (dialog == nullptr)
                    return;
                // This dialog closes itself through its button and is not recorded in the owner,
                // so closing the waiting dialog never touches it.
                Engine::Ref<DialogBase> self(dialog);
                dialog->Initialize(
                    title, content, button, {},
                    [self] {
                        if (DialogBase* open = self.Get())
                            open->Close();
                    },
                    true, false, true);
            });
    };
    return dialogs;
}

// A subscription handed over without its request (bought while the game was
// gone, or restored) unlocks once the main game is shown.
bool SubscriptionFallback(const std::shared_ptr<IVerifiableProduct>& product, std::function<void()> done) {
    // Looks the owner up at call time instead of capturing it, because this function stays in the
    // store's list while Install may put another owner in place.
    SubscriptionParts* owner = Installed().get();
    const std::shared_ptr<PlatformProduct> bought = product != nullptr ? product->product() : nullptr;
    SubscriptionController* controller = owner != nullptr ? owner->controller.Get() : nullptr;
    // False means the product was not taken and `done` will not be called from here. That covers a
    // missing product, a product of another kind, and a subscription that arrives before the
    // controller exists.
    if (bought == nullptr || bought->type() != StoreProductKind::Subscription || controller == nullptr)
        return false;
    // The work goes on as a routine of the controller after this returns, so true means taken
    // over, not finished; `done` travels with the routine.
    controller->StartRoutine(owner->fallback.ShowDialog(product, std::move(done)));
    return true;
}

// What the store banner and the subscription dialog read of the game.
void InstallScreens(SubscriptionParts& owner) {
    using Moorfield::Subscriptions::Scripts::SubscriptionDialogController;
    using Moorfield::Subscriptions::Scripts::Dialogs::SubscriptionDialog;
    using Moorfield::Subscriptions::Scripts::Screens::StoreSubscriptionBanner;
    using Moorfield::Subscriptions::Scripts::Screens::StoreScreen::SubscriptionBannerController;
    // Copies of the getters and this pointer are captured below, never the reference parameters or
    // locals, since the lambdas run long after this function has returned.
    SubscriptionParts* held = &owner;
    const auto data = owner.parts.data;
    const auto screens = owner.parts.screens;
    const auto players = owner.parts.player;
    const auto texts = [data]() -> const UILocalizationSettings* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->uiLocalizationSettings() : nullptr;
    };
    const auto savedData = [players]() -> std::shared_ptr<SubscriptionSavedData> {
        UserDataService* player = players ? players() : nullptr;
        const auto user = player != nullptr ? player->userData() : nullptr;
        return user != nullptr ? user->subscriptionSavedData() : nullptr;
    };
    // The controller's product list is empty until it has initialized, so the lookup by ID is made
    // only once the list is there; before that the answer is null, as for no controller.
    const auto productById =
        [held](
            const std::string& id) -> std::shared_ptr<Moorfield::Subscriptions::Scripts::IUnlockableProduct> {
        SubscriptionController* controller = held->controller.Get();
        return controller != nullptr && controller->GetAllUnlockableProducts()
                   ? controller->GetUnlockableProductByID(id)
                   : nullptr;
    };
    // Returns an empty list while the configuration is not loaded, so callers can loop or count
    // without a null check.
    const auto subscriptions = [data] {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr && game->storeConfigurationData != nullptr
                   ? game->storeConfigurationData->SubscriptionData()
                   : std::vector<std::shared_ptr<SubscriptionData>>();
    };
    const auto currentScreen = [screens]() -> ScreenID {
        GameScreenManager* shown = screens ? screens() : nullptr;
        return shown != nullptr ? shown->currentScreenID() : ScreenID::None;
    };

    auto& banner = SubscriptionBannerController::sources();
    // Needs both the loaded game data and an initialized store; either one alone answers false.
    banner.ready = [data] {
        const DataManager* game = data ? data() : nullptr;
        const StoreService* store = StoreStartUp::Service();
        return game != nullptr && game->allDataLoaded() && store != nullptr && store->initialized();
    };
    banner.configuredSubscriptions = subscriptions;
    banner.productById = productById;
    // Without a controller the feature counts as not killed, so before AddServices this hook alone
    // does not hide anything.
    banner.featureKilled = [held] {
        const SubscriptionController* controller = held->controller.Get();
        return controller != nullptr && controller->IsFeatureKilled();
    };
    // The index is that of the permanent game even while another content mode is current; without
    // a player it is 0.
    banner.seasonIndex = [players]() -> int32_t {
        UserDataService* player = players ? players() : nullptr;
        return player != nullptr ? player->GetSeasonIndex(UserDataContent::Permanent) : 0;
    };
    banner.contentMode = [players] {
        UserDataService* player = players ? players() : nullptr;
        return player != nullptr ? player->contentMode() : UserDataContent::Permanent;
    };
    // Ownership is read from the permanent progress whatever mode is being played. Any missing
    // link from player to progress means not owned.
    banner.ownsRepeater = [players](const RepeaterData& repeater) {
        UserDataService* player = players ? players() : nullptr;
        const auto user = player != nullptr ? player->userData() : nullptr;
        const auto progress = user != nullptr ? user->permanentUserDataProgress() : nullptr;
        return progress != nullptr && progress->HasUnlockedRepeater(repeater);
    };
    banner.storeIsCurrent = [currentScreen] { return currentScreen() == ScreenID::Store; };

    auto& card = StoreSubscriptionBanner::sources();
    card.texts = texts;
    card.isConnected = [] { return Moorfield::Core::ConnectionTester::isConnected(); };
    card.savedData = savedData;
    card.showPurchaseError = [screens](const PurchaseError& error) {
        if (GameScreenManager* shown = screens ? screens() : nullptr)
            shown->ShowBasicPurchaseErrorDialog(PurchaseError::TypeName(error.type), false);
    };

    auto& dialog = SubscriptionDialog::sources();
    dialog.openUrl = [](const std::string& address) { Engine::Application::OpenURL(address); };
    const auto core = [data]() -> const CoreConfigurationData* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->coreConfigurationData() : nullptr;
    };
    // The configuration is fetched on each request, so an address becomes available as soon as the
    // data is loaded; until then the string is empty.
    dialog.privacyPolicyUrl = [core] { return core() != nullptr ? core()->privacyPolicyUrl : std::string(); };
    dialog.termsUrl = [core] { return core() != nullptr ? core()->tosUrl : std::string(); };
    dialog.manageSubscriptionUrl = [core] {
        return core() != nullptr ? core()->androidManageSubscriptionUrl : std::string();
    };
    dialog.currentScreenName = [currentScreen] { return std::string(ScreenIDName(currentScreen())); };
    dialog.bindTimer = [](Engine::Node& node, const std::shared_ptr<RepeaterData>& repeater) {
        // An existing timer display is reused, so binding the same node again sets it up anew for
        // the given repeater instead of stacking a second display on it.
        auto* display = node.GetComponent<RepeaterTimerDisplay>();
        if (display == nullptr)
            display = node.AddComponent<RepeaterTimerDisplay>();
        display->Setup(repeater, nullptr);
    };

    auto& controller = SubscriptionDialogController::sources();
    controller.showDialog = [screens](const std::string& key,
                                      std::function<void(Engine::Component*)> onLoaded) {
        GameScreenManager* shown = screens ? screens() : nullptr;
        // With no screen manager the callback still runs, with null, so a caller waiting for the
        // dialog is not left hanging.
        if (shown == nullptr) {
            if (onLoaded)
                onLoaded(nullptr);
            return;
        }
        shown->ShowDialogAsync(key, true, false, std::move(onLoaded), -1);
    };
    controller.texts = texts;
    controller.savedData = savedData;
    controller.productById = productById;
    // Gives a pair only when there is exactly one configured subscription: with none or with two,
    // both halves are null. The repeater can be set while the product is null, when the controller
    // has no product for it, so callers must check the halves separately.
    controller.onlyConfiguredSubscription = [held, subscriptions]()
        -> std::pair<std::shared_ptr<RepeaterData>,
                     std::shared_ptr<Moorfield::Subscriptions::Scripts::IUnlockableProduct>> {
        const auto all = subscriptions();
        SubscriptionController* controller = held->controller.Get();
        if (all.size() != 1 || all[0] == nullptr || controller == nullptr ||
            !controller->GetAllUnlockableProducts())
            return {nullptr, nullptr};
        // Null when the subscription unlocks something other than a repeater; the product lookup
        // below is skipped then.
        auto repeater = std::dynamic_pointer_cast<RepeaterData>(all[0]->AbstractCharacterDataForUnlocking());
        return {repeater,
                repeater != nullptr ? controller->GetUnlockableProductByRepeaterData(*repeater) : nullptr};
    };
    controller.currentScreenIsMap = [currentScreen] { return currentScreen() == ScreenID::Map; };
    controller.sendActionEvent = [](const std::string& action, const std::string& source,
                                    const std::string& subSource, const std::string& details) {
        using Moorfield::Services::Telvar::GameActionEvent;
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            GameActionEvent(action, source, subSource, details));
    };
}

}  // namespace

namespace SubscriptionStartUp {

// Builds a new owner, points the hooks at it and puts it in place last. The controller and backend
// references start empty on each call, so AddServices has to follow, also after a repeated
// Install.
void Install(Parts parts) {
    auto owner = std::make_unique<SubscriptionParts>();
    owner->parts = parts;
    // Moving the unique_ptr at the end hands over ownership without moving the object, so this
    // address stays right for the lambdas that capture it.
    SubscriptionParts* held = owner.get();
    const auto players = parts.player;
    ProductContext& products = *owner->products;
    products.user = [players]() -> std::shared_ptr<UserData> {
        UserDataService* player = players ? players() : nullptr;
        return player != nullptr ? player->userData() : nullptr;
    };
    products.content = [players]() -> ContentMode* { return players ? players() : nullptr; };
    // Read through the owner on each call, because the backend component does not exist yet at
    // this point.
    products.backend = [held]() { return held->backend.Get(); };
    products.hideMapSlot = [held](const RepeaterData& repeater) {
        if (MapSubscriptionRepeaterSlot* slot = SubscriptionSlot(held->parts, repeater))
            slot->HideMapSlot();
    };
    products.refreshMapSlot = [held](const RepeaterData& repeater) {
        // Sets the slot up again with the data it already holds, which refreshes its view without
        // changing which character it shows. No slot means nothing to refresh.
        if (MapSubscriptionRepeaterSlot* slot = SubscriptionSlot(held->parts, repeater))
            slot->Setup(slot->abstractCharacterData(), slot->isAutomatedBusinessTraveler());
    };
    const auto sequenceService = parts.sequences;
    products.playRevealSequence = [sequenceService](const std::shared_ptr<RepeaterData>& repeater,
                                                    std::function<void()> done) {
        // When there is nothing to play, `done` is called directly, so the unlock flow that waits
        // for the reveal still continues.
        MapCharacterReveals* reveals = MapCharacterReveals::installed();
        if (reveals == nullptr || repeater == nullptr) {
            if (done)
                done();
            return;
        }
        // The reveal plays at once, not queued behind the map's other sequences.
        SequenceService* sequences = sequenceService ? sequenceService() : nullptr;
        // The earlier value is kept and put back after the start, not simply set to false: if the
        // flag was already true for someone else, it is still true afterwards. It is raised only
        // for the duration of the start call, not until the reveal ends.
        const bool delayed = sequences != nullptr && sequences->delaySequence;
        if (sequences != nullptr)
            sequences->delaySequence = true;
        reveals->StartAbstractCharacterRevealSequence(repeater, std::move(done), std::nullopt);
        if (sequences != nullptr)
            sequences->delaySequence = delayed;
    };
    products.giveDefaultCostume = [players](const RepeaterData& repeater) {
        UserDataService* player = players ? players() : nullptr;
        const auto user = player != nullptr ? player->userData() : nullptr;
        const auto progress = user != nullptr ? user->permanentUserDataProgress() : nullptr;
        // Progress is reached through the player, so a non-null progress also proves that player
        // is non-null for the call inside.
        if (progress != nullptr)
            player->UnlockMissingDefaultCostume(*progress, repeater);
    };

    owner->fallback.controller = [held] { return held->controller.Get(); };
    // A subscription handed over late waits for this: a loaded user, the permanent game as current
    // content, and a controller that reports ready. In another content mode it answers false even
    // with all services up.
    owner->fallback.readyToFulfil = [held, players] {
        UserDataService* player = players ? players() : nullptr;
        SubscriptionController* controller = held->controller.Get();
        return player != nullptr && player->userData() != nullptr &&
               player->contentMode() == UserDataContent::Permanent && controller != nullptr &&
               controller->ready();
    };

    // Called before the owner is put in place, which is fine because it only stores lambdas over
    // this pointer and calls none of them.
    InstallScreens(*held);
    MapSubscriptionRepeaterSlot::hooks().featureEnabled = parts.featureEnabled;
    MapSubscriptionRepeaterSlot::hooks().content = [players]() -> ContentMode* {
        return players ? players() : nullptr;
    };
    MapSubscriptionRepeaterSlot::hooks().season = [players]() -> SeasonProgress* {
        return players ? players() : nullptr;
    };
    MapSubscriptionRepeaterSlot::hooks().collection = [players]() -> PlayerCollection* {
        return players ? players() : nullptr;
    };
    // The order ID comes from the purchase manager, which may not exist yet; an empty string
    // stands for no ID known.
    MapSubscriptionRepeaterSlot::hooks().initialSubscriptionOrderID = [held] {
        SubscriptionController* controller = held->controller.Get();
        SubscriptionPurchaseManager* manager =
            controller != nullptr ? controller->PurchaseManager() : nullptr;
        return manager != nullptr ? manager->InitialSubscriptionOrderID() : std::string();
    };

    // Installed once per program; the fallback finds what is installed when it runs.
    if (!Installed())
        StoreStartUp::Fallbacks().push_back(SubscriptionFallback);
    // Must come after the check above, which has to see the previous state: a repeated Install
    // finds an owner and does not add the fallback twice. Assigning also frees the previous owner,
    // by which time the screen hooks already point at the new one.
    Installed() = std::move(owner);
}

// Adds the two components and connects them to the owner. Each call adds a new pair and turns the
// owner's references to it, so call it once per Install and services node.
void AddServices(Engine::Node* services) {
    SubscriptionParts* owner = Installed().get();
    if (owner == nullptr || services == nullptr)
        return;
    SubscriptionParts* held = owner;
    auto* backend = services->AddComponent<BackendSubscriptionRepeaterService>();
    owner->backend = backend;
    const auto client = owner->parts.backendClient;
    backend->SetRequest([client](std::function<void(const Engine::Json&)> onReply,
                                 std::function<void(const BackendError&)> onError) {
        // The client is fetched for each request. When it is missing, the request fails at once
        // through onError, so the backend service gets an answer instead of waiting for a reply
        // that cannot come.
        BackendClient* backendClient = client ? client() : nullptr;
        if (backendClient == nullptr) {
            if (onError)
                onError(BackendError(BackendError::BackendErrorTypeKey::UNKNOWN, "no backend"));
            return;
        }
        backendClient->GetUserRepeaterDetails(std::move(onReply), std::move(onError));
    });
    // Finds the controller when it runs, because the controller is only added further down; a kill
    // that comes without one is ignored.
    backend->SetKillFeature([held] {
        if (SubscriptionController* controller = held->controller.Get())
            controller->KillFeature();
    });

    auto* controller = services->AddComponent<SubscriptionController>();
    owner->controller = controller;
    const auto data = owner->parts.data;
    const auto screens = owner->parts.screens;
    // Collected in a local and handed over in one move at the end, so the controller never sees a
    // half-filled set.
    SubscriptionController::Dependencies deps;
    deps.dataLoaded = [data] {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr && game->allDataLoaded();
    };
    deps.storeService = [] { return StoreStartUp::Service(); };
    deps.subscriptions = [data] {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr && game->storeConfigurationData != nullptr
                   ? game->storeConfigurationData->SubscriptionData()
                   : std::vector<std::shared_ptr<SubscriptionData>>();
    };
    // Returns a plain pointer into the data manager, which keeps ownership; null until the manager
    // is there.
    deps.purchaseConfiguration = [data]() -> const PurchaseConfigurationData* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->purchaseConfigurationData.get() : nullptr;
    };
    deps.isConnected = [] { return Moorfield::Core::ConnectionTester::isConnected(); };
    deps.showPurchaseError = [screens](const PurchaseError& error) {
        if (GameScreenManager* shown = screens ? screens() : nullptr)
            shown->ShowBasicPurchaseErrorDialog(PurchaseError::TypeName(error.type), false);
    };
    // The same context Install filled, so the controller's products reach the user, the map and
    // the backend through those callbacks.
    deps.products = owner->products;
    // A fresh set of callbacks is built per request, while the waiting dialog itself is kept in
    // the owner, so separate sets still act on the same dialog.
    deps.purchaseDialogs = [held] { return RestoreDialogs(*held); };
    deps.initializeDialogs = [] {
        Moorfield::Subscriptions::Scripts::SubscriptionDialogController::Instance().Initialize();
    };
    controller->SetDependencies(std::move(deps));
}

// Null before Install, between Install and AddServices, and after Clear; callers must check on
// each use instead of keeping the pointer.
SubscriptionController* Controller() {
    SubscriptionParts* owner = Installed().get();
    return owner != nullptr ? owner->controller.Get() : nullptr;
}

void Clear() {
    // The hooks are emptied before the owner is freed, because many of them capture its raw
    // address. Reversing the order would leave them pointing at freed memory for a moment.
    MapSubscriptionRepeaterSlot::hooks() = {};
    Moorfield::Subscriptions::Scripts::Screens::StoreScreen::SubscriptionBannerController::sources() = {};
    Moorfield::Subscriptions::Scripts::Screens::StoreSubscriptionBanner::sources() = {};
    Moorfield::Subscriptions::Scripts::Dialogs::SubscriptionDialog::sources() = {};
    Moorfield::Subscriptions::Scripts::SubscriptionDialogController::sources() = {};
    Installed().reset();
}

}  // namespace SubscriptionStartUp

namespace SubscriptionStartUp {

// Builds a one-line status for logs or debugging from live state, changing nothing itself.
// Subscriptions are joined by "; ", and a killed feature adds " | killed" at the end.
std::string Describe() {
    SubscriptionController* controller = Controller();
    if (controller == nullptr)
        return "no subscription controller";
    const auto products = controller->GetAllUnlockableProducts();
    // No list yet is told apart from an empty list: the first gives "not initialized", the second
    // "no subscription configured".
    if (!products)
        return std::string("not initialized") + (controller->IsFeatureKilled() ? " | killed" : "");
    SubscriptionParts* owner = Installed().get();
    const std::shared_ptr<UserData> user =
        owner != nullptr && owner->products->user ? owner->products->user() : nullptr;
    std::string out;
    for (const auto& product : *products) {
        const auto* repeater =
            dynamic_cast<const Moorfield::Subscriptions::Scripts::RepeaterUnlockableSubscriptionProduct*>(
                product.get());
        // Products that do not unlock a repeater are left out, so a list made only of those also
        // ends as "no subscription configured".
        if (repeater == nullptr || repeater->repeaterData() == nullptr)
            continue;
        // Falls back to the configured Android product ID when the product has no stripped ID of
        // its own. The same ID is the key for the saved progress below, so it must be settled
        // first.
        const std::string id = product->StrippedProductID().empty() && product->SubscriptionData() != nullptr
                                   ? product->SubscriptionData()->AndroidProductId()
                                   : product->StrippedProductID();
        const std::shared_ptr<Repeater> held = repeater->repeater();
        const RepeaterData& data = *repeater->repeaterData();
        // A repeater the player does not own has no level, so its cycle time is worked out for
        // level 1.
        const double cycle =
            RepeaterUtilities::GetRepeaterTotalTime(data, held ? held->level() : 1).TotalSeconds();
        const double remaining =
            held ? RepeaterUtilities::GetRepeaterRemainingTime(data, held.get(), UserDataContent::Permanent)
                       .TotalSeconds()
                 : 0;
        // Progress saved for this subscription that has not been collected yet; 0 without a user.
        const int32_t saved =
            user != nullptr ? user->subscriptionSavedData()->GetUnrealizedCollectProgress(id) : 0;
        const auto& report = product->SubscriptionReport();
        if (!out.empty())
            out += "; ";
        // The casts drop fractions, so 89.9 seconds left prints as 89, and a negative remainder
        // prints as 0. An entry may read: "id | owned yes | cycle 3600 s | remaining 89 s | saved
        // 2 | backend yes | report subscribed, trial". Without a report the last part is "none".
        out += id + " | owned " + (held ? "yes" : "no") + " | cycle " + std::to_string(int64_t(cycle)) +
               " s | remaining " + std::to_string(int64_t(remaining < 0 ? 0 : remaining)) + " s | saved " +
               std::to_string(saved) + " | backend " + (repeater->HasReceivedBackendValues() ? "yes" : "no") +
               " | report " +
               (report ? std::string(report->isSubscribed ? "subscribed" : "not subscribed") +
                             (report->isExpired ? ", expired" : "") + (report->isFreeTrial ? ", trial" : "") +
                             (report->isCancelled ? ", cancelled" : "")
                       : std::string("none"));
    }
    return (out.empty() ? std::string("no subscription configured") : out) +
           (controller->IsFeatureKilled() ? " | killed" : "");
}

}  // namespace SubscriptionStartUp
