/*
 * Connects the promo services, dialogs, HUD and store fallback to the rest of the game through
 * getters held in one PromoParts object. Install creates that object and fills the shared hook
 * tables; AddServices, which needs it, then adds the global and season services to a node and
 * starts following the businesses. Most hooks call their getter when asked, so they answer with a
 * default while a part of the game is absent. Store purchases arriving without a request go
 * through PromoFallback to GrantCrate, which rewards the player before showing the crate. Clear
 * drops the parts and empties the tables.
 */
#include "boot/PromoStartUp.h"

#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "analytics/ports/Telvar.h"
#include "analytics/remoteconfig/RemoteSettings.h"
#include "app/TimerService.h"
#include "backend/BackendClient.h"
#include "boot/StoreStartUp.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/ports/RemoteConfigService.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/EventSkin.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/PromoConfigurationData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/business/Business.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "map/GameMapScreen.h"
#include "player/UserDataService.h"
#include "player/records/EventSummaryState.h"
#include "player/records/PromoStatusRepository.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "promos/FallBackPromoPurchasable.h"
#include "promos/PromoController.h"
#include "promos/PromoData.h"
#include "promos/PromoHud.h"
#include "promos/PromoService.h"
#include "promos/PromoSources.h"
#include "promos/PromoStoreLinks.h"
#include "promos/ui/PromoDialogSources.h"
#include "promos/ui/SeasonalPromoDialog.h"
#include "rewards/RewardParserUtility.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "store/StoreService.h"
#include "store/records/VerifiableProduct.h"
#include "story/PlotPointDialog.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"

namespace {

using Features::Crates::Dialog::CrateDialog;
using Features::Promos::FallbackPromoGrant;
using Features::Promos::FallBackPromoPurchasable;
using Features::Promos::FallbackPurchaseHooks;
using Features::Promos::GlobalPromoService;
using Features::Promos::Promo;
using Features::Promos::PromoBackendCalls;
using Features::Promos::PromoControllers;
using Features::Promos::PromoList;
using Features::Promos::PromoServiceSources;
using Features::Promos::PromoSources;
using Features::Promos::SeasonPromoService;
using Moorfield::Core::Debug;

// The two routes over the backend client the boot hands out; no client: a
// connection error at once.
class ClientPromoCalls final : public PromoBackendCalls {
public:
    // Keeps the getter, not the client, so a client replaced later is picked up at the next
    // request.
    explicit ClientPromoCalls(std::function<BackendClient*()> client) : _client(std::move(client)) {}

    // Without a client onError runs before this method returns, so callers must be ready for a
    // synchronous failure. An empty onError is accepted in that case.
    void GetGlobalPromo(ReplyAction onReply, ErrorAction onError) override {
        if (BackendClient* client = _client ? _client() : nullptr)
            client->GetGlobalPromo(std::move(onReply), std::move(onError));
        else if (onError)
            onError(NoClient());
    }
    void GetSeasonPromo(const std::string& contentId, int32_t seasonIndex, ReplyAction onReply,
                        ErrorAction onError) override {
        if (BackendClient* client = _client ? _client() : nullptr)
            client->GetSeasonPromo(contentId, seasonIndex, std::move(onReply), std::move(onError));
        else if (onError)
            onError(NoClient());
    }

private:
    static BackendError NoClient() {
        return BackendError(BackendError::BackendErrorTypeKey::WWW, "no backend client");
    }
    // May be empty, which counts as having no client.
    std::function<BackendClient*()> _client;
};

// The product data of a promo sold through the app store: made when the store
// does not know the promo's product, so the store can sell it and, for a
// purchase handed over without its request, finds the promo's fallback.
class BackendPromoProductData final : public StorePurchaseData {
public:
    // The content mode is fixed when the data is made: a promo registered during a timed event
    // stays an EventPromo even if the player has gone back to permanent content when the purchase
    // arrives.
    BackendPromoProductData(const std::shared_ptr<Promo>& promo, UserDataContent contentMode)
        : _reference(promo->referenceId()),
          _event(contentMode == UserDataContent::TimeLimitedEvent),
          _fallback(std::make_unique<FallBackPromoPurchasable>(promo, contentMode)) {
        name = promo->GetReferenceName();
        _productReferenceName = promo->GetReferenceName();
        _productId = promo->productId();
        // Matches the consumable kind that RegisterProducts gives the store for the same id, so
        // the two descriptions of the product agree.
        _productType = StoreProductKind::Consumable;
    }

    // Returns the promo's reference id, whereas name and _productReferenceName hold its reference
    // name; the two should not be swapped in lookups.
    const std::string& referenceName() const override { return _reference; }
    PurchaseType GetPurchaseType() const override {
        return _event ? PurchaseType::EventPromo : PurchaseType::Promo;
    }
    // The pointer belongs to this object and is valid only as long as the product data lives.
    IFallbackPurchasable* fallbackPurchasableObject() const override { return _fallback.get(); }
    FallBackPromoPurchasable* fallback() const { return _fallback.get(); }

private:
    std::string _reference;
    bool _event = false;
    std::unique_ptr<FallBackPromoPurchasable> _fallback;
};

// Holds the state shared by the hooks and services. Callbacks and service sources keep plain
// pointers to this object, its calls and its event, so it must stay at one heap address while they
// are in use. Members are destroyed in reverse order, which ends the subscriptions before the
// event and the calls go.
struct PromoParts {
    PromoStartUp::Parts parts;
    std::unique_ptr<ClientPromoCalls> calls;
    Engine::Ref<GlobalPromoService> global;
    Engine::Ref<SeasonPromoService> season;
    std::unique_ptr<Features::Promos::ControllerPromoPurchaseMarks> marks;
    // A business of the current content built (its data name), raised from the businesses' own events.
    Engine::Event<const std::string&> businessBuilt;
    // One entry for each followed business; FollowBusinesses empties and refills it when the
    // content changes.
    std::vector<Engine::Subscription> businessSubscriptions;
    Engine::Subscription contentFollow, dataFollow;
    // The crate dialog the last fallback opened, which its grant fills.
    Engine::Ref<CrateDialog> crateDialog;
};

// The single slot for the installed parts: null before Install and after Clear, so users have to
// check it.
std::unique_ptr<PromoParts>& Installed() {
    return Engine::Wired<std::unique_ptr<PromoParts>, struct InstalledPromoParts>("boot");
}

// Covers both an empty getter and a getter that returns null, so the callers below test only the
// result.
UserDataService* Player(const PromoStartUp::Parts& parts) {
    return parts.player ? parts.player() : nullptr;
}

// The progress is fetched afresh on each call. Holding on to the pointer instead would keep
// reading an old record after the player's data is replaced.
std::shared_ptr<UserProgressData> Progress(const PromoStartUp::Parts& parts) {
    UserDataService* player = Player(parts);
    return player != nullptr ? player->currentUserDataProgress() : nullptr;
}

// The business of the current content of that data name (its asset's own name, "Brewery"); null for none.
std::shared_ptr<Business> BusinessNamed(const PromoStartUp::Parts& parts, const std::string& name) {
    UserDataService* player = Player(parts);
    if (player == nullptr)
        return nullptr;
    // A linear search in which the first match wins. Entries without a business or without data
    // are passed over, since their name cannot be compared.
    for (const std::shared_ptr<Business>& business : player->GetBusinesses(player->contentMode()))
        if (business != nullptr && business->abstractBusinessData() != nullptr &&
            business->abstractBusinessData()->assetName() == name)
            return business;
    return nullptr;
}

// Follows every business of the current content for its build.
void FollowBusinesses(PromoParts& owner) {
    // Dropping the old subscriptions first stops reports from businesses of the previous content,
    // and keeps a repeated call from reporting one build twice.
    owner.businessSubscriptions.clear();
    UserDataService* player = Player(owner.parts);
    if (player == nullptr)
        return;
    PromoParts* held = &owner;
    for (const std::shared_ptr<Business>& business : player->GetBusinesses(player->contentMode())) {
        if (business == nullptr || business->abstractBusinessData() == nullptr)
            continue;
        owner.businessSubscriptions.push_back(business->onBusinessBuilt.Subscribe([held](Business& built) {
            // The name is copied: a receiver may switch the content and free the business.
            const std::string name = built.abstractBusinessData() != nullptr
                                         ? built.abstractBusinessData()->assetName()
                                         : std::string();
            // A business without data, or with an unnamed asset, raises nothing, as receivers
            // identify it by name alone.
            if (!name.empty())
                held->businessBuilt.Invoke(name);
        }));
    }
}

void FillSources(PromoParts& owner) {
    PromoSources& sources = PromoSources::Get();
    // Starts from an empty table, so nothing from an earlier fill survives where the code below
    // sets nothing, such as contentChanged when there is no player.
    sources = PromoSources();
    // The lambdas capture copies of the parts or of single getters, not the owner, so they do not
    // depend on its lifetime.
    const PromoStartUp::Parts parts = owner.parts;
    const auto clock = parts.clock;
    // Uses the game's own clock when there is one and falls back to the engine's UTC time, so a
    // time is available before the timer service exists.
    sources.utcNow = [clock] {
        const TimerService* game = clock ? clock() : nullptr;
        return game != nullptr ? game->utcNow() : Engine::DateTime::UtcNow();
    };
    const auto store = parts.store;
    sources.isStoreInitialized = [store] {
        const StoreService* service = store ? store() : nullptr;
        return service != nullptr && service->initialized();
    };
    // An empty id is answered with false without asking the store. The two lookups below follow
    // the same rule.
    sources.storeKnowsProduct = [store](const std::string& id) {
        const StoreService* service = store ? store() : nullptr;
        return service != nullptr && !id.empty() && service->GetProductByID(id) != nullptr;
    };
    // Differs from the check above: this asks for the game's purchase data, the other for the
    // store's product. One can exist without the other, and RegisterProducts handles the two gaps
    // separately.
    sources.storeHasPurchaseData = [store](const std::string& id) {
        const StoreService* service = store ? store() : nullptr;
        return service != nullptr && !id.empty() && service->GetPurchaseDataByID(id) != nullptr;
    };
    sources.storeHasReceipt = [store](const std::string& id) {
        const StoreService* service = store ? store() : nullptr;
        const auto product = service != nullptr && !id.empty() ? service->GetProductByID(id) : nullptr;
        return product != nullptr && product->hasReceipt();
    };
    // No player counts as permanent content, the same default RegisterProducts uses.
    sources.contentMode = [parts] {
        const UserDataService* player = Player(parts);
        return player != nullptr ? player->contentMode() : UserDataContent::Permanent;
    };
    // True selects the record of global promos, false the player's own. Null means there is no
    // progress to read from.
    sources.statusRepository = [parts](bool global) -> std::shared_ptr<PromoStatusRepository> {
        const auto progress = Progress(parts);
        if (progress == nullptr)
            return nullptr;
        return global ? progress->globalPromoStatus() : progress->userPromoStatus();
    };
    sources.campaignStatus = [parts]() -> std::shared_ptr<GlobalPromoCampaignStatus> {
        const auto progress = Progress(parts);
        return progress != nullptr ? progress->globalPromoCampaignStatus() : nullptr;
    };
    // This is the address of the current player's event, not a getter like its neighbours. It is
    // fixed until the next fill, so a new player object needs FillSources to run again.
    if (UserDataService* player = Player(parts))
        sources.contentChanged = &player->onContentChanged();
    sources.saveData = parts.save;
    const auto data = parts.data;
    sources.dialogExists = [data](const std::string& dialog) {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr && !dialog.empty() && game->GetDialogAssetReference(dialog) != nullptr;
    };
    // The result is empty when the configuration is not there yet.
    sources.heroImageFolderPath = [data] {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game != nullptr ? game->coreConfigurationData() : nullptr;
        return core != nullptr ? core->HeroImageFolderPath() : std::string();
    };
    sources.headerImageFolderPath = [data] {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game != nullptr ? game->coreConfigurationData() : nullptr;
        return core != nullptr ? core->HeaderImageFolderPath() : std::string();
    };
    sources.breadcrumb = [](const std::string& message, const std::map<std::string, std::string>& metadata) {
        Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(message, metadata);
    };
}

// The store products of real-money promos: product data made for those the
// store does not know, then the app store asked for the products it lacks.
void RegisterProducts(const PromoStartUp::Parts& parts, const std::vector<std::shared_ptr<Promo>>& promos,
                      std::function<void()> onSuccess) {
    StoreService* store = parts.store ? parts.store() : nullptr;
    const DataManager* game = parts.data ? parts.data() : nullptr;
    PurchaseConfigurationData* purchases = game != nullptr ? game->purchaseConfigurationData.get() : nullptr;
    // On this path onSuccess is dropped without being called, so the caller learns nothing beyond
    // the log entry.
    if (store == nullptr || purchases == nullptr) {
        Debug::LogError("[Promos] no store to register the promos' products with; they are not offered");
        return;
    }
    const UserDataService* player = Player(parts);
    const UserDataContent mode = player != nullptr ? player->contentMode() : UserDataContent::Permanent;
    std::vector<Sdk::Store::ProductDefinition> definitions;
    // Ids already put in the request. Two promos sharing product "gem_pack" yield one definition,
    // because the second insert reports false.
    std::set<std::string> seen;
    for (const std::shared_ptr<Promo>& promo : promos) {
        // Promos paid with game currency, free ones and those without a product id have nothing to
        // sell through the app store.
        if (promo == nullptr || !promo->IsCurrencyTypeUSD() || promo->productId().empty())
            continue;
        const std::string id = promo->productId();
        // Existing purchase data is left in place. Only missing data is made from the promo, and
        // it is this type that PromoFallback later recognises.
        if (store->GetPurchaseDataByID(id) == nullptr)
            purchases->AddProductToArray(std::make_shared<BackendPromoProductData>(promo, mode));
        // The insert is reached only when the store lacks the product, so known products never
        // enter the set or the request.
        if (store->GetProductByID(id) == nullptr && seen.insert(id).second)
            definitions.push_back({id, id, Sdk::Store::ProductKind::Consumable});
    }
    // Called even when no definition is needed, since this is the only place onSuccess is passed
    // on.
    store->FetchAdditionalProducts(
        definitions, std::move(onSuccess),
        [](Sdk::Store::InitializationFailureReason, const std::string& message) {
            Debug::LogError("[Promos] the store did not add the promos' products: " + message);
        });
}

// A promo purchase the store hands over without its request and no handler
// took: the promo's fallback shows, grants and marks it.
bool PromoFallback(const std::shared_ptr<IVerifiableProduct>& product, std::function<void()> done) {
    // False leaves the purchase to others; true means the promo's fallback has taken it and now
    // holds the done callback. With nothing installed the owner is null and the answer is false.
    PromoParts* owner = Installed().get();
    StoreService* store = owner != nullptr && owner->parts.store ? owner->parts.store() : nullptr;
    if (product == nullptr || store == nullptr)
        return false;
    // The cast is the test for a promo product made by RegisterProducts: other purchase data, or
    // none, gives null and is declined.
    const auto* data =
        dynamic_cast<const BackendPromoProductData*>(store->GetPurchaseDataByID(product->productId()));
    if (data == nullptr || data->fallback() == nullptr)
        return false;
    // The transaction id goes along so the fallback can tell which purchase it is dealing with.
    data->fallback()->ShowDialog(product->transactionID(), std::move(done));
    return true;
}

void InstallFallbackHooks(PromoParts& owner) {
    FallbackPurchaseHooks& hooks = FallbackPurchaseHooks::Get();
    hooks = FallbackPurchaseHooks();
    const auto screens = owner.parts.screens;
    // The mode is that of the purchase, passed in by the caller, and may differ from the content
    // now on screen. Without screens the answer is no, so no dialog is tried.
    hooks.canShowDialogOnMap = [screens](UserDataContent mode) {
        const GameScreenManager* shown = screens ? screens() : nullptr;
        if (shown == nullptr)
            return false;
        return mode == UserDataContent::TimeLimitedEvent ? shown->CanShowEventDialogOnMapScreen()
                                                         : shown->CanShowPermanentDialogOnMapScreen();
    };
    PromoParts* held = &owner;
    hooks.openDialog = [screens, held](const std::string& dialog, std::function<void()> onReady) {
        GameScreenManager* shown = screens ? screens() : nullptr;
        if (shown == nullptr) {
            Debug::LogError("[Promos] no screens to open " + dialog + " on; the purchase stays pending");
            return;
        }
        // The dialog is stored before onReady runs, so a grant made from inside onReady finds it.
        // A dialog that is no CrateDialog is stored as null.
        shown->ShowDialogSync(
            dialog, false, false,
            [held, onReady = std::move(onReady)](Engine::Component* component) {
                held->crateDialog = dynamic_cast<CrateDialog*>(component);
                if (onReady)
                    onReady();
            },
            -1);
    };
    hooks.grantAndShow = [held](const FallbackPromoGrant& grant) {
        // Takes the stored dialog and clears the slot, so a later grant cannot fill a dialog
        // opened for this one. The local Ref still reads null if the dialog has closed meanwhile.
        const Engine::Ref<CrateDialog> dialog = held->crateDialog;
        held->crateDialog = nullptr;
        PromoStartUp::CrateGrant crate;
        crate.content =
            RewardParserUtility::ParseCrateData(grant.items, grant.contentMode, nullptr, grant.mainItemCount);
        crate.contentMode = grant.contentMode;
        crate.source = grant.source;
        crate.subSource = grant.subSource;
        crate.itemType = grant.itemType;
        crate.itemName = grant.itemName;
        // With a null dialog GrantCrate opens one itself, so the reward does not hinge on the
        // earlier dialog.
        return PromoStartUp::GrantCrate(crate, dialog.Get());
    };
}

// Walks from getter to data to configuration and stops at the first null, so hooks may call it
// while the game is still loading.
const CoreConfigurationData* Core(const PromoStartUp::Parts& parts) {
    const DataManager* game = parts.data ? parts.data() : nullptr;
    return game != nullptr ? game->coreConfigurationData() : nullptr;
}

// Null until the core configuration is there, which is how configurationReady tells that the art
// can be used.
std::shared_ptr<ArtConfigurationData> Art(const PromoStartUp::Parts& parts) {
    const CoreConfigurationData* core = Core(parts);
    return core != nullptr ? core->artConfigurationData() : nullptr;
}

// What the promo dialogs read of the game.
void InstallDialogSources(const PromoStartUp::Parts& parts) {
    Features::Promos::PromoDialogSources& sources = Features::Promos::PromoDialogSources::Get();
    sources = Features::Promos::PromoDialogSources();
    const auto store = parts.store;
    sources.store = [store]() -> StorePurchasing* { return store ? store() : nullptr; };
    // The player's service serves as the wallet; the lambda's return type narrows it to that
    // interface.
    sources.wallet = [parts]() -> Wallet* { return Player(parts); };
    const auto screens = parts.screens;
    sources.screens = [screens]() -> ScreenManager* { return screens ? screens() : nullptr; };
    const auto data = parts.data;
    sources.texts = [data]() -> const UILocalizationSettings* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->uiLocalizationSettings() : nullptr;
    };
    sources.core = [parts] { return Core(parts); };
    // Without a user record the season number is 1, not 0.
    sources.permanentSeasonNumber = [parts] {
        UserDataService* player = Player(parts);
        const auto user = player != nullptr ? player->userData() : nullptr;
        return user != nullptr ? user->permanentSeasonNumber() : 1;
    };
    // Gives an id only while the player is in a timed event. The HUD's eventId hook reads the same
    // summary without this mode check, so the two can differ in permanent content.
    sources.currentEventId = [parts] {
        UserDataService* player = Player(parts);
        if (player == nullptr || player->contentMode() != UserDataContent::TimeLimitedEvent)
            return std::string();
        const auto user = player->userData();
        const auto summary = user != nullptr ? user->eventSummaryState() : nullptr;
        return summary != nullptr ? summary->eventID() : std::string();
    };
}

// What the map's promo bar and the global promo button read of the game.
void InstallHudHooks(const PromoStartUp::Parts& parts) {
    using Features::Promos::PromoHudHooks;
    PromoHudHooks& hooks = PromoHudHooks::Get();
    hooks = PromoHudHooks();
    hooks.showPromoDialog = [](const Features::Promos::PromoPtr& promo) {
        Features::Promos::ShowPromoDialogAsync(promo);
    };
    const auto screens = parts.screens;
    // One getter copied into the hooks below. It looks the manager up on each call, so a replaced
    // screen manager is noticed.
    const auto shown = [screens]() -> GameScreenManager* { return screens ? screens() : nullptr; };
    // Missing screens count as a running sequence. This answer and the next are reasons to hold
    // back, so their default is true, while the permission checks further down default to false.
    hooks.inCharacterRevealSequence = [shown] {
        const GameScreenManager* manager = shown();
        return manager == nullptr || manager->inCharacterRevealSequence;
    };
    hooks.inBusinessSparkleSequence = [shown] {
        const GameScreenManager* manager = shown();
        return manager == nullptr || manager->inBusinessSparkleSequence;
    };
    const auto map = parts.map;
    hooks.mapScreenExists = [map] { return map && map() != nullptr; };
    // The same rule for the map: no map screen reads as an active sparkle. mapScreenExists tells
    // the two cases apart.
    hooks.mapBusinessSparkleActive = [map] {
        const GameMapScreen* shownMap = map ? map() : nullptr;
        return shownMap == nullptr || shownMap->businessSmokeAnimatorActive;
    };
    hooks.canShowPermanentDialogOnMap = [shown] {
        const GameScreenManager* manager = shown();
        return manager != nullptr && manager->CanShowPermanentDialogOnMapScreen();
    };
    hooks.canShowEventDialogOnMap = [shown] {
        const GameScreenManager* manager = shown();
        return manager != nullptr && manager->CanShowEventDialogOnMapScreen();
    };
    hooks.isSafeToShowDialogOnMap = [shown] {
        const GameScreenManager* manager = shown();
        return manager != nullptr && manager->IsSafeToShowDialogOnMapScreen();
    };
    hooks.currentScreen = [shown] {
        const GameScreenManager* manager = shown();
        return manager != nullptr ? manager->currentScreenID() : ScreenID::None;
    };
    // Hands out the address of the manager's own event. A subscriber has to cope with null and
    // must not use the pointer after the manager is gone.
    hooks.screenTransitions = [shown]() -> Engine::Subscribable<ScreenID, ScreenID>* {
        GameScreenManager* manager = shown();
        return manager != nullptr ? &manager->onScreenTransitionFinished : nullptr;
    };
    hooks.eventId = [parts] {
        UserDataService* player = Player(parts);
        const auto user = player != nullptr ? player->userData() : nullptr;
        const auto summary = user != nullptr ? user->eventSummaryState() : nullptr;
        return summary != nullptr ? summary->eventID() : std::string();
    };
    const auto data = parts.data;
    // An empty optional leaves the choice of colour to the reader. It occurs without game data,
    // without an event skin or when the skin has no theme.
    hooks.eventThemeColor = [data]() -> std::optional<Engine::Color> {
        const DataManager* game = data ? data() : nullptr;
        const EventThemeSettings* theme =
            game != nullptr && game->eventSkin != nullptr ? game->eventSkin->themeSettings() : nullptr;
        if (theme == nullptr)
            return std::nullopt;
        return theme->mainThemeColor();
    };
    hooks.playOpenMenu = [] { PlayConfiguredSound(&AudioConfigurationData::openMenu, 1); };
    hooks.sendAnalytics = [](const Features::Promos::PromoViewEvent& event) {
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent(event.actionName, event.source, event.subSource,
                                                         event.details));
    };
    hooks.activePlotPointCount = [] { return PlotPointDialog::activePlotPointCount(); };
    hooks.remoteConfigReady = [] { return Services::RemoteConfig::RemoteConfigService::instance != nullptr; };
    hooks.configurationReady = [parts] { return Art(parts) != nullptr; };
    // Empty in four cases: no remote service, no entry under the key, an entry that converts to
    // nothing, or one that throws. Only the last is logged, since the others may be ordinary
    // states.
    hooks.remoteSlotSettings = []() -> std::optional<Features::Promos::RemotePromoSlotSettings> {
        using namespace Services::RemoteConfig;
        const RemoteConfigService* remote = RemoteConfigService::instance;
        if (remote == nullptr)
            return std::nullopt;
        try {
            // The entry is found as parsed JSON but turned back into text below, because
            // SettingFromJson is given a string.
            const std::optional<Engine::Json> json =
                remote->FindSettings(RemoteConfigKeys::PromoSlotSettings);
            if (!json)
                return std::nullopt;
            const auto settings = Settings::SettingFromJson<PromoSlotSettings>(json->dump());
            if (settings == nullptr)
                return std::nullopt;
            Features::Promos::RemotePromoSlotSettings read;
            // The switch is passed on together with the numbers: settings that are present but
            // disabled are still returned, and the reader has to check isEnabled.
            read.isEnabled = settings->IsEnabled();
            read.values = {settings->PromoSlotCount(), settings->PromoSlotSpace(),
                           settings->PromoSlotMoveAnimationDuration()};
            return read;
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[Promos] the remote promo slot settings do not read: ") + e.what());
            return std::nullopt;
        }
    };
    // The locally configured counterpart of the remote values. Without a core configuration the
    // defaults of PromoSlotValues are returned.
    hooks.coreSlotSettings = [parts] {
        const CoreConfigurationData* core = Core(parts);
        Features::Promos::PromoSlotValues values;
        if (core != nullptr)
            values = {core->PromoSlotCount(), core->PromoSlotSpace(), core->PromoSlotMoveAnimationDuration()};
        return values;
    };
    // Falls back to 5 seconds until the promo configuration is there, so the interval is never
    // taken from missing data.
    hooks.canShowPromoCheckIntervalSeconds = [data] {
        const DataManager* game = data ? data() : nullptr;
        const auto promos = game != nullptr ? game->promoConfigurationData() : nullptr;
        return promos != nullptr ? double(promos->canShowPromoCheckIntervalSeconds()) : 5.0;
    };
    hooks.slotBlueprint = [parts]() -> std::shared_ptr<const Engine::Blueprint> {
        const auto art = Art(parts);
        return art != nullptr ? art->seasonPromoSlotBlueprint.asset() : nullptr;
    };
    hooks.slotSprite = [parts]() -> std::shared_ptr<const Engine::Sprite> {
        const auto art = Art(parts);
        return art != nullptr ? art->seasonPromoSlotSprite.asset() : nullptr;
    };
    // The caller says which content it draws for; the hook does not look at the player's mode
    // itself.
    hooks.globalPromoForeground = [parts](bool eventContent) -> std::shared_ptr<const Engine::Sprite> {
        const auto art = Art(parts);
        if (art == nullptr)
            return nullptr;
        return eventContent ? art->globalPromoEventForeground.asset() : art->globalPromoForeground.asset();
    };
}

PromoServiceSources ServiceSources(PromoParts& owner, bool season) {
    PromoServiceSources sources;
    // A plain pointer into the owner, so the service must not send requests after the owner is
    // freed.
    sources.backend = owner.calls.get();
    const PromoStartUp::Parts parts = owner.parts;
    // Both halves are needed: loaded data alone is not enough while the screen manager is still
    // starting, and the reverse.
    sources.isGameFullyLoaded = [parts] {
        const DataManager* game = parts.data ? parts.data() : nullptr;
        const GameScreenManager* screens = parts.screens ? parts.screens() : nullptr;
        return game != nullptr && game->isInitialized() && screens != nullptr && screens->isInitialized();
    };
    // Read once, when the sources are built. With no player at that moment the service gets no
    // content event from here.
    if (UserDataService* player = Player(parts))
        sources.contentChanged = &player->onContentChanged();
    sources.registerProducts = [parts](const std::vector<std::shared_ptr<Promo>>& promos,
                                       std::function<void()> onSuccess) {
        RegisterProducts(parts, promos, std::move(onSuccess));
    };
    // The global service needs nothing further; the season index, event id and trigger facts below
    // go to the season service only.
    if (!season)
        return sources;
    // Index 0 stands in when there is no progress, whereas Describe prints -1 for the same state.
    sources.seasonIndex = [parts] {
        const auto progress = Progress(parts);
        return progress != nullptr ? progress->seasonIndex() : 0;
    };
    sources.eventContentId = [parts] {
        const UserDataService* player = Player(parts);
        return player != nullptr ? player->GetContentIDForTelvar() : std::string();
    };
    // Kept apart from isBusinessBuilt so that a trigger can tell a name unknown in this content
    // from a business not built yet; the latter check alone gives false for both.
    sources.triggerFacts.businessExists = [parts](const std::string& name) {
        return BusinessNamed(parts, name) != nullptr;
    };
    sources.triggerFacts.isBusinessBuilt = [parts](const std::string& name) {
        const std::shared_ptr<Business> business = BusinessNamed(parts, name);
        return business != nullptr && business->isBuilt();
    };
    sources.triggerFacts.lastEventRewardThreshold = [parts] {
        const auto progress = Progress(parts);
        return progress != nullptr ? progress->lastEventRewardThreshold() : 0;
    };
    if (UserDataService* player = Player(parts))
        sources.ascensionFinished = &player->onAscensionFinished();
    // Points at the owner's event, not at those of the businesses. FollowBusinesses can therefore
    // swap its subscriptions on a content change without the service having to subscribe again.
    sources.businessBuilt = &owner.businessBuilt;
    return sources;
}

const char* StateText(PromoRepoState state) {
    switch (state) {
        case PromoRepoState::DEFAULT:
            return "DEFAULT";
        case PromoRepoState::NEW:
            return "NEW";
        case PromoRepoState::ACTIVATED:
            return "ACTIVATED";
        case PromoRepoState::PURCHASED:
            return "PURCHASED";
        case PromoRepoState::DISMISSED:
            return "DISMISSED";
    }
    // Reached only by a value outside the listed states, for instance one cast from a stored
    // number.
    return "?";
}

std::string Money(const Promo& promo) {
    // A store promo is described by its product id, as its price is not read here. Otherwise a
    // free promo reads "free", and one costing 50 gives "50 " followed by the currency's name.
    if (promo.IsCurrencyTypeUSD())
        return "USD " + promo.productId();
    if (promo.IsFreePromo())
        return "free";
    std::ostringstream text;
    text << promo.GetCurrencyCost() << ' ' << CurrencyEnumName(promo.GetPurchaseCurrencyType());
    return text.str();
}

void DescribeList(std::ostringstream& out, const char* kind, const PromoList& promos) {
    for (const auto& promo : promos) {
        // Empty entries are skipped; the others take one line each, starting with a line break so
        // the text can be appended to the summary. The time left is cut to whole seconds.
        if (promo == nullptr)
            continue;
        out << "\n  " << kind << ' ' << promo->GetReferenceName() << " \"" << promo->GetTitle() << "\" "
            << StateText(promo->state()) << ' ' << Money(*promo) << " left "
            << static_cast<int64_t>(promo->GetTimeRemaining().TotalSeconds()) << " s"
            << (promo->IsExpired() ? " expired" : "");
    }
}

}  // namespace

namespace PromoStartUp {

// Builds the new parts fully before they replace the old ones. The tables and the purchase marks
// already point at the new object when the last line frees the previous one, so none of them is
// left with the old pointer.
void Install(Parts parts) {
    auto owner = std::make_unique<PromoParts>();
    owner->parts = std::move(parts);
    // Made before any service exists, because ServiceSources hands its address to them.
    owner->calls = std::make_unique<ClientPromoCalls>(owner->parts.backendClient);
    FillSources(*owner);
    InstallFallbackHooks(*owner);
    InstallDialogSources(owner->parts);
    InstallHudHooks(owner->parts);
    owner->marks = std::make_unique<Features::Promos::ControllerPromoPurchaseMarks>(
        PromoControllers::Global(), PromoControllers::Season());
    PromoPurchaseMarks::Install(owner->marks.get());
    // Clear does not remove this entry. After it PromoFallback finds no parts and declines, so
    // other handlers still get their turn.
    StoreStartUp::Fallbacks().push_back(PromoFallback);
    PromoParts* held = owner.get();
    // Needs the player to exist already; without one no content change is followed from here.
    if (UserDataService* player = Player(owner->parts))
        owner->contentFollow = player->onContentChanged().Subscribe(
            [held](UserDataContent, UserDataContent) { FollowBusinesses(*held); });
    // Moving the unique_ptr transfers ownership only. The object keeps its address, so the held
    // pointers captured above remain valid.
    Installed() = std::move(owner);
}

// Requires an earlier Install and does nothing without it. The node owns the two components; the
// owner keeps only Refs to them.
void AddServices(Engine::Node* services) {
    PromoParts* owner = Installed().get();
    if (owner == nullptr || services == nullptr)
        return;
    // The player's record may be new (a reset): the sources read it afresh.
    FillSources(*owner);
    auto* global = services->AddComponent<GlobalPromoService>();
    // The sources are built separately for the two services, with false leaving out the
    // season-only part.
    global->SetSources(ServiceSources(*owner, false));
    global->SetController(&PromoControllers::Global());
    auto* season = services->AddComponent<SeasonPromoService>();
    season->SetSources(ServiceSources(*owner, true));
    season->SetController(&PromoControllers::Season());
    owner->global = global;
    owner->season = season;
    // The businesses exist once the design data has loaded.
    PromoParts* held = owner;
    // Ends a wait left over from an earlier call before deciding again, so an old subscription
    // cannot trigger a second follow.
    owner->dataFollow = Engine::Subscription();
    const DataManager* game = owner->parts.data ? owner->parts.data() : nullptr;
    // If the data has already loaded, waiting for onInitialized could mean waiting for an event
    // that has passed, so the businesses are followed at once.
    if (game != nullptr && game->isInitialized())
        FollowBusinesses(*owner);
    else if (auto* loading = const_cast<DataManager*>(game))
        owner->dataFollow = loading->onInitialized.Subscribe([held] { FollowBusinesses(*held); });
}

// Null before AddServices, after Clear, and once the component itself is gone.
Features::Promos::GlobalPromoService* GlobalService() {
    PromoParts* owner = Installed().get();
    return owner != nullptr ? owner->global.Get() : nullptr;
}

Features::Promos::SeasonPromoService* SeasonService() {
    PromoParts* owner = Installed().get();
    return owner != nullptr ? owner->season.Get() : nullptr;
}

void Clear() {
    // The marks are withdrawn only if they are the ones owned here, so another installed object is
    // left alone. This has to precede the reset, which frees them.
    if (PromoPurchaseMarks::Installed() != nullptr && Installed() != nullptr &&
        PromoPurchaseMarks::Installed() == Installed()->marks.get())
        PromoPurchaseMarks::Install(nullptr);
    Installed().reset();
    // Replacing the tables with empty ones also releases the getters their lambdas had captured.
    PromoSources::Get() = PromoSources();
    FallbackPurchaseHooks::Get() = FallbackPurchaseHooks();
    Features::Promos::PromoDialogSources::Get() = Features::Promos::PromoDialogSources();
    Features::Promos::PromoHudHooks::Get() = Features::Promos::PromoHudHooks();
}

// Rewards first and shows afterwards, so a missing dialog cannot cost the player the items. False
// means nothing was granted; a grant that could not be shown still returns true.
bool GrantCrate(const CrateGrant& crate, CrateDialog* open) {
    if (crate.content == nullptr || crate.content->contents().empty()) {
        Debug::LogError("[Promos] the crate of " + crate.itemName + " holds nothing: nothing is granted");
        return false;
    }
    CrateDialog::Items given;
    for (const std::shared_ptr<CrateItemDataBase>& item : crate.content->contents()) {
        if (item == nullptr)
            continue;
        // The draw settles the quantity once. The same drawn entry is rewarded and then shown, so
        // the dialog cannot display a different amount from the one received.
        DrawnCrateItem drawn = DrawCrateItem(item);
        item->RewardPlayer(drawn.quantity, crate.source, crate.subSource, crate.itemType, crate.itemName, 0,
                           crate.contentMode);
        // Moved only after RewardPlayer has read the quantity.
        given.push_back(std::move(drawn));
    }
    // Captures the items and the crate by value, because ShowDialogAsync may call it after this
    // function has returned.
    const std::function<void(CrateDialog*)> show = [given, crate](CrateDialog* dialog) {
        if (dialog == nullptr)
            return;
        CrateDialog::CrateDialogTelvarData telvar(crate.source, crate.subSource, crate.itemType,
                                                  crate.itemName, 0, given);
        dialog->Show(given, CrateDialog::ChestArt::Promo, CrateType::Promo, std::move(telvar), true);
    };
    // A dialog opened by the fallback is filled directly, which avoids opening a second one for
    // the same crate.
    if (open != nullptr) {
        show(open);
        return true;
    }
    // Granted already: the dialog only shows what was given.
    PromoParts* owner = Installed().get();
    GameScreenManager* screens = owner != nullptr && owner->parts.screens ? owner->parts.screens() : nullptr;
    if (screens == nullptr) {
        Debug::LogWarning("[Promos] no screens: " + crate.itemName + " was granted without its crate dialog");
        return true;
    }
    // If the component is not a CrateDialog the cast gives null and show returns quietly; the
    // items have been granted by then.
    screens->ShowDialogAsync(
        CrateDialog::kDialogKey, false, false,
        [show](Engine::Component* component) { show(dynamic_cast<CrateDialog*>(component)); }, -1);
    return true;
}

// Builds a readable summary that begins, for example, "season index 3, global fetched, season
// waiting". "off" means the service does not exist, "waiting" that it has not fetched yet.
std::string Describe() {
    std::ostringstream out;
    const GlobalPromoService* global = GlobalService();
    const SeasonPromoService* season = SeasonService();
    PromoParts* owner = Installed().get();
    const auto progress = owner != nullptr ? Progress(owner->parts) : nullptr;
    // -1 marks missing progress, so it is not mistaken for season index 0.
    out << "season index " << (progress != nullptr ? progress->seasonIndex() : -1) << ", ";
    out << "global "
        << (global == nullptr          ? "off"
            : global->HasFetchedOnce() ? "fetched"
                                       : "waiting")
        << ", season "
        << (season == nullptr          ? "off"
            : season->HasFetchedOnce() ? "fetched"
                                       : "waiting");
    if (global != nullptr)
        DescribeList(out, "global", global->AvailablePromos());
    if (season != nullptr) {
        DescribeList(out, "season", season->AvailablePromos());
        // Promos still waiting for their trigger are listed apart from the available ones, with
        // name and title only.
        for (const auto& waiting : season->UntriggeredPromos())
            if (waiting != nullptr)
                out << "\n  untriggered " << waiting->GetReferenceName() << " \"" << waiting->GetTitle()
                    << '"';
    }
    return out.str();
}

std::string FetchNow() {
    GlobalPromoService* global = GlobalService();
    SeasonPromoService* season = SeasonService();
    // Both services must be there, otherwise neither is refreshed.
    if (global == nullptr || season == nullptr)
        return "no promo services run";
    global->RefreshData();
    season->RefreshData();
    // The text says the requests were started; it does not report their outcome.
    return "fetching both";
}

}  // namespace PromoStartUp
