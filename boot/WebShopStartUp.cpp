/*
 * Wires the external-payment shop to the rest of the game and owns the running service. Install
 * stores the suppliers it is handed and fills the static hooks of the buy buttons and the
 * free-reward dialog; Start then builds the service from a large set of closures and initialises
 * it. Most closures ask their supplier again at each call and fall back to a null, false or
 * default answer while the player, data or screens are absent. The service and its closures use
 * the installed shop by bare pointer, so that shop must outlive the service. Clear drops the shop
 * and empties the hooks.
 */
#include "boot/WebShopStartUp.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/ports/Telvar.h"
#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "app/FeatureSettings.h"
#include "app/UnixTimerService.h"
#include "assets/AssetManager.h"
#include "assets/BootAssets.h"
#include "backend/BackendClient.h"
#include "boot/PromoStartUp.h"
#include "boot/SeasonPassRunStartUp.h"
#include "boot/StoreReceiptRoutes.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/ports/RemoteConfigService.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/StoreCurrencyCards.h"
#include "data/records/UILocalizationSettings.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "player/UserDataService.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"
#include "promos/PromoController.h"
#include "promos/PromoStoreLinks.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/RewardParserUtility.h"
#include "rewards/credits/CreditService.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
#include "rewards/ports/LootExplosion.h"
#include "sdk/webshop/LocalStoreClient.h"
#include "store/StoreCurrencyCards.h"
#include "store/StoreService.h"
#include "store/ports/ExternalPaymentBuyButton.h"
#include "ui/ActivityIndicatorDialog.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/BasicDialog.h"
#include "webshop/ExternalPaymentBonusCurrencyPresentation.h"
#include "webshop/ExternalPaymentBuyButton.h"
#include "webshop/ExternalPendingPurchaseFactory.h"
#include "webshop/ExternalPurchaseFulfillments.h"
#include "webshop/FreeRewardDialog.h"
#include "webshop/XsollaApis.h"
#include "webshop/XsollaService.h"
#include "webshop/records/ExternalPendingPurchaseRepository.h"
#include "webshop/records/PackageSaveData.h"

namespace {

using Moorfield::Core::Debug;
using namespace Moorfield::Services::ExternalPayment;
using Extensions::PaymentRedirectSettings;
using Extensions::XsollaApis;
using Features::Crates::Reward;
using Moorfield::Services::AssetManagement::AssetManager;
using Moorfield::Services::AssetManagement::BootAssets;
using Services::Xsolla::XsollaService;
using Utilities::BugSnag::BugSnagHelper;

constexpr const char* kBundle = "externalpayment";
// How long the start waits for the remote configuration before it goes on without it.
constexpr double kRemoteConfigWaitSeconds = 10;
constexpr const char* kCredentialsPath =
    "Assets/Moorfield/Services/ExternalPayment/AssetBundle/Credential/XsollaCredentials.asset";
constexpr const char* kConfigurationPath =
    "Assets/Moorfield/Services/ExternalPayment/AssetBundle/Data/XsollaCoreConfig.asset";

// Owns what the shop needs while it is installed. The member order matters: members are destroyed
// in reverse, so the service goes first, while the receipt routes and the suppliers it points to
// still exist. Moving the service above the routes would leave it with a dangling receiptBackend
// during its destruction.
struct WebShopParts {
    WebShopStartUp::Parts parts;
    std::unique_ptr<BackendReceiptRoutes> routes;
    std::unique_ptr<XsollaService> service;
};

// The single slot for the installed shop. It is empty before Install and after Clear, so callers
// must test the pointer before using it.
std::unique_ptr<WebShopParts>& Installed() {
    return Engine::Wired<std::unique_ptr<WebShopParts>>("boot");
}

// A currency of a bonus reward: cash, liquor or ZoltCoins; None for any other.
UserDataCurrency CurrencyOf(const Reward& reward) {
    switch (reward.rewardType()) {
        case RewardType::IdleCurrency:
            return UserDataCurrency::Cash;
        case RewardType::SoftCurrency:
            return UserDataCurrency::Liquor;
        case RewardType::HardCurrency:
            return UserDataCurrency::ZoltCoins;
        // None is the signal the callers branch on: grantReward reports the reward as not granted,
        // grantBonus books nothing, and the dialog's rewardName falls back to the reward's own
        // names.
        default:
            return UserDataCurrency::None;
    }
}

// Loads one asset of the payment bundle, waiting first until the bundle is there. The path is
// taken by value because the coroutine may be suspended long after the caller's string is gone.
// Cancellation, a missing asset manager and an exception all end in a null result, so a caller
// needs just one test and no handler of its own.
template <class T>
Engine::Async<std::shared_ptr<const T>> LoadAsset(WebShopParts* shop, std::string path,
                                                  Engine::CancellationToken token) {
    try {
        if (!BootAssets::IsBundleLoaded(kBundle)) {
            std::function<bool()> loaded = [] { return BootAssets::IsBundleLoaded(kBundle); };
            co_await Engine::WaitUntil(loaded, token);
        }
        // The manager is asked for after the wait, not before it, so the pointer is not carried
        // across a suspension during which it could change.
        AssetManager* assets = shop->parts.assets ? shop->parts.assets() : nullptr;
        if (assets == nullptr)
            co_return nullptr;
        co_return assets->template GetAssetFromBundle<T>(kBundle, path);
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled wait is an ordinary end and stays out of the error log; other exceptions are
        // logged with the asset's path below.
        co_return nullptr;
    } catch (const std::exception& e) {
        Debug::LogError(
            Engine::Format("#Xsolla# Failed to get {0}. Exception: {1}", path, std::string(e.what())));
        co_return nullptr;
    }
}

// The first premium-currency store pack of the store configuration with that reference id; none without one.
std::shared_ptr<ZoltCoinsCardData> StorePackOf(const std::function<const DataManager*()>& data,
                                               const std::string& referenceId) {
    const DataManager* game = data ? data() : nullptr;
    const StoreConfigurationData* store = game != nullptr ? game->storeConfigurationData.get() : nullptr;
    if (store == nullptr)
        return nullptr;
    // Null entries and cards of another type than StoreZoltCoinsCardData are passed over even when
    // their reference id matches, so such a card cannot be granted as a store pack.
    for (const auto& card : store->zoltCoinsCardList())
        if (card != nullptr && std::dynamic_pointer_cast<StoreZoltCoinsCardData>(card) != nullptr &&
            card->referenceId() == referenceId)
            return card;
    return nullptr;
}

// What the fulfilments grant through: the premium-currency cards and the
// first-time-buyer pack of the store; the season pass through its start-up,
// the promos through their controllers.
std::shared_ptr<const ExternalFulfillmentHooks> FulfillmentHooks(WebShopParts* shop) {
    // The suppliers are copied out of the shop and captured by value, so these hooks do not depend
    // on the shop pointer. They are called again inside each hook, which lets a hook built before
    // a player or screen existed find it later.
    auto hooks = std::make_shared<ExternalFulfillmentHooks>();
    const auto data = shop->parts.data;
    const auto players = shop->parts.player;
    const auto screens = shop->parts.screens;
    hooks->isSeasonPassActive = [] { return SeasonPassRunStartUp::IsSeasonPassActive(); };
    hooks->hasPremiumPass = [] { return SeasonPassRunStartUp::HasPremiumPass(); };
    hooks->claimPremiumPass = [] { SeasonPassRunStartUp::ClaimPremiumPass(); };
    // The promotions' two controllers: both fetched, the promo of a product, its mark, its crate.
    hooks->promosFetched = [] {
        return Features::Promos::PromosFetched(Features::Promos::PromoControllers::Global(),
                                               Features::Promos::PromoControllers::Season());
    };
    hooks->findPromo = [](const std::string& productId) -> std::optional<ExternalFulfillmentHooks::Promo> {
        const auto found =
            Features::Promos::FindPromoForProduct(Features::Promos::PromoControllers::Global(),
                                                  Features::Promos::PromoControllers::Season(), productId);
        if (!found)
            return std::nullopt;
        // Copies the found promo into the fulfilment's own type, so the fulfilment code needs no
        // knowledge of the promo controllers.
        return ExternalFulfillmentHooks::Promo{found->type, found->referenceId, found->contents,
                                               found->mainItemCount};
    };
    hooks->markPromoPurchased = [](PromoPurchaseMarks::PromoType type, const std::string& referenceId) {
        // The type picks the controller that owns the promo. The casts bring the two controllers
        // to their common base, which the conditional expression needs to yield one reference
        // type.
        Features::Promos::PromoController& owner = type == PromoPurchaseMarks::PromoType::Global
                                                       ? static_cast<Features::Promos::PromoController&>(
                                                             Features::Promos::PromoControllers::Global())
                                                       : Features::Promos::PromoControllers::Season();
        owner.TrySetAsPurchased(referenceId);
    };
    hooks->grantPromoCrate = [](const PromoCrate& crate) {
        // Builds the grant from one of two sources: with fromRewards set the crate's reward list
        // is parsed, otherwise its item list. Both go through the same parser with the same
        // content mode and main item count, so the grant has the same form either way.
        PromoStartUp::CrateGrant grant;
        grant.content = crate.fromRewards
                            ? RewardParserUtility::ParseCrateData(crate.rewards, crate.contentMode, nullptr,
                                                                  crate.mainItemCount)
                            : RewardParserUtility::ParseCrateData(crate.items, crate.contentMode, nullptr,
                                                                  crate.mainItemCount);
        grant.contentMode = crate.contentMode;
        grant.source = crate.telvar.source;
        grant.subSource = crate.telvar.subSource;
        grant.itemType = crate.telvar.itemType;
        grant.itemName = crate.telvar.itemName;
        // A crate that cannot be granted throws instead of returning, so the fulfilment cannot
        // take it for a delivered one.
        if (!PromoStartUp::GrantCrate(grant))
            throw std::runtime_error("#Xsolla# the promo crate " + crate.telvar.itemName + " holds nothing");
    };
    hooks->contentMode = [players] {
        UserDataService* player = players ? players() : nullptr;
        return player != nullptr ? player->contentMode() : UserDataContent::Permanent;
    };
    // Unlike the other hooks this one is bound now: it stores the address of the current player's
    // event. Without a player at this moment contentChanged stays as it was constructed, and a
    // player who appears later is not picked up by this set of hooks.
    if (UserDataService* player = players ? players() : nullptr)
        hooks->contentChanged = &player->onContentChanged();
    hooks->findHardCurrencyCard =
        [data](const std::string& referenceId) -> std::optional<ExternalFulfillmentHooks::HardCurrencyCard> {
        const auto card = StorePackOf(data, referenceId);
        if (card == nullptr)
            return std::nullopt;
        return ExternalFulfillmentHooks::HardCurrencyCard{card->referenceId(), card->rewardCurrency(),
                                                          card->rewardQuantity(), card->dataName()};
    };
    // Books the pack at once, then hides the gain behind an offset until the player closes the
    // matter in the dialog. For a pack that books 500, an offset of -500 is added under a group
    // number, and clearing that group makes the 500 visible. Every path after the offset is added
    // must therefore run or hand on the collected closure, or the offset would stay.
    hooks->grantHardCurrencyCard = [data, players, screens](
                                       const ExternalFulfillmentHooks::HardCurrencyCard& card,
                                       const std::string& transactionId) {
        UserDataService* player = players ? players() : nullptr;
        if (player == nullptr)
            throw std::runtime_error("#Xsolla# no player to grant " + card.dataName + " to");
        CurrencyChangeOptions options;
        options.source = XsollaService::XSOLLA_CREDIT_SOURCE;
        options.subSource = transactionId;
        options.itemType = CurrencyEnumName(card.rewardCurrency) + " Bundle";
        options.itemName = card.dataName;
        const double booked = GameRewardGrants::Game().GrantCurrency(card.rewardCurrency, card.rewardQuantity,
                                                                     options, UserDataContent::None);
        // The offset and the dialog use the amount really booked, not the card's quantity; with
        // nothing booked there is nothing to hold back or show.
        if (booked <= 0)
            return;
        const int32_t group = player->AddCurrencyOffset(card.rewardCurrency, -booked, -1);
        // Runs later, from the dialog, so it fetches the player again instead of keeping the
        // pointer from above. The group number is copied in, so just this grant's offset is
        // cleared and others stay.
        std::function<void()> collected = [players, group] {
            if (UserDataService* still = players ? players() : nullptr)
                still->ClearCurrencyOffset(group);
        };
        GameScreenManager* shown = screens ? screens() : nullptr;
        const std::shared_ptr<ZoltCoinsCardData> data_card = StorePackOf(data, card.referenceId);
        // Without a screen manager or the store card no dialog can be shown, so the offset is
        // lifted here at once.
        if (shown == nullptr || data_card == nullptr) {
            collected();
            return;
        }
        auto decorated = std::make_shared<StoreCurrencyRewardValueDecorator>(data_card, booked);
        shown->ShowDialogAsync(
            PurchaseSuccessfulDialog::DIALOG_NAME, true, false,
            [decorated, collected](Engine::Component* component) {
                auto* dialog = dynamic_cast<PurchaseSuccessfulDialog*>(component);
                // The dialog that arrives may be null or of another type. Nobody would then press
                // its button, so the offset is lifted directly.
                if (dialog == nullptr) {
                    collected();
                    return;
                }
                dialog->Setup(decorated, collected, true);
            },
            -1);
    };
    hooks->grantReward = [](const Reward& reward, const std::string& transactionId,
                            const std::string& cardName) {
        // The result tells the fulfilment whether something was booked: false for a reward that is
        // no currency, and false as well when the booking comes to zero.
        const UserDataCurrency currency = CurrencyOf(reward);
        if (currency == UserDataCurrency::None)
            return false;
        CurrencyChangeOptions options;
        options.source = XsollaService::XSOLLA_CREDIT_SOURCE;
        options.subSource = transactionId;
        options.itemType = "Liquor Bundle";
        options.itemName = cardName;
        return GameRewardGrants::Game().GrantCurrency(currency, reward.count(), options,
                                                      UserDataContent::None) > 0;
    };
    hooks->markFirstTimeBuyerPackPurchased = [players](UserDataContent content) {
        UserDataService* player = players ? players() : nullptr;
        const auto user = player != nullptr ? player->userData() : nullptr;
        // Throws instead of skipping: a silent return would let the purchase pass as fulfilled
        // with the pack still unmarked.
        if (user == nullptr)
            throw std::runtime_error("#Xsolla# no player: the first-time-buyer pack is not marked bought");
        user->SetFtbPurchaseStateByContent(true, content);
    };
    return hooks;
}

XsollaService::Dependencies ServiceDependencies(WebShopParts* shop) {
    const WebShopStartUp::Parts& parts = shop->parts;
    XsollaService::Dependencies deps;
    deps.trackingAnswered = parts.trackingAnswered;
    const auto remote = parts.remoteConfig;
    // Reads the shop's settings from the remote configuration on each call, and gives null without
    // a service or an entry. The entry may be a string that contains JSON or a JSON object itself.
    // A string is unwrapped with get, since dump would add quotes and escapes around it; an object
    // is turned into text with dump.
    const auto read = [remote]() -> std::shared_ptr<ExternalPaymentFirebaseSetting> {
        auto* service = remote ? remote() : nullptr;
        const auto json = service != nullptr
                              ? service->FindSettings(ExternalPaymentFirebaseSetting::kRemoteConfigKey)
                              : std::nullopt;
        if (!json)
            return nullptr;
        return ExternalPaymentFirebaseSetting::FromJson(json->is_string() ? json->get<std::string>()
                                                                          : json->dump());
    };
    deps.findSettings = read;
    deps.findSettingsAsync = [remote, read](Engine::CancellationToken token)
        -> Engine::Async<std::shared_ptr<ExternalPaymentFirebaseSetting>> {
        // A remote configuration that cannot be fetched does not keep the shop
        // closed: after a while it starts on the defaults (a later fetch still
        // reaches it as an update).
        const double until = Engine::Time::unscaledTime() + kRemoteConfigWaitSeconds;
        // The wait ends on the first fetch or at the deadline, whichever comes first: begun at
        // second 42, it gives up at second 52. The clock is unscaled, so a paused or slowed game
        // does not stretch it. A service that is still null counts as not fetched, and may appear
        // during the wait.
        std::function<bool()> fetched = [remote, until] {
            auto* service = remote ? remote() : nullptr;
            return (service != nullptr && service->HasFetchedConfigs()) ||
                   Engine::Time::unscaledTime() >= until;
        };
        co_await Engine::WaitUntil(fetched, token);
        // Reads after the wait in both cases. If the deadline ended it and no entry is there, the
        // result is null.
        co_return read();
    };
    deps.subscribeRemoteConfigUpdated = [](std::function<void(const std::vector<std::string>&)> handler) {
        return Services::RemoteConfig::RemoteConfigComponent::OnRemoteConfigUpdated().Subscribe(
            [handler = std::move(handler)](const std::vector<std::string>& keys) { handler(keys); });
    };
    deps.isConnected = [] { return Moorfield::Core::ConnectionTester::isConnected(); };
    const auto features = parts.features;
    deps.hasFetchedFeatureSettings = [features] {
        FeatureSettings* settings = features ? features() : nullptr;
        return settings != nullptr && settings->HasFetchedSettings();
    };
    // The feature arrives as a plain integer and is cast to the enum here, so the service does not
    // depend on FeatureSettings. Without settings the answer is false, meaning the feature is off.
    deps.feature = [features](int32_t feature) {
        FeatureSettings* settings = features ? features() : nullptr;
        return settings != nullptr && settings->GetFeature(static_cast<FeatureSettings::Feature>(feature));
    };
    deps.addCrashReportFlag = [](const std::string& flag, std::optional<std::string> variant) {
        BugSnagHelper::AddFeatureFlag(flag, variant.value_or(std::string()));
    };
    // This closure and the next keep the bare shop pointer. That holds because the service belongs
    // to the shop and is destroyed before the shop's suppliers.
    deps.loadCredentials = [shop](Engine::CancellationToken token) {
        return LoadAsset<XsollaCredentials>(shop, kCredentialsPath, token);
    };
    deps.loadCoreConfiguration = [shop](Engine::CancellationToken token) {
        return LoadAsset<XsollaCoreConfiguration>(shop, kConfigurationPath, token);
    };
    // The shop's root comes with the server's metadata.
    const auto gameReady = parts.gameReady;
    // Three conditions must hold together: the game reports ready, a user is loaded, and the
    // shop's root address is known. A gameReady supplier that was not given counts as ready, so
    // leaving it out does not block the start.
    deps.dependenciesReady = [gameReady] {
        return (!gameReady || gameReady()) && UserData::current() != nullptr &&
               !XsollaApis::ShortStoreUrl().empty();
    };
    deps.shopUrl = [] { return XsollaApis::ShortStoreUrl(); };
    // Taken once, when Start builds the service. The receipt routes, by contrast, ask the supplier
    // on each use, so a client that comes up later reaches them but not this field until the next
    // Start.
    deps.backend = parts.backendClient ? parts.backendClient() : nullptr;

    const auto data = parts.data;
    const auto players = parts.player;
    // A factory: the service calls it to get a fresh set of closures for the store manager. Each
    // closure looks up the player or the game data when it runs, so the order in which these come
    // up does not matter.
    deps.storeManager = [data, players] {
        XsollaStoreManager::Dependencies store;
        store.isConnected = [] { return Moorfield::Core::ConnectionTester::isConnected(); };
        store.currentContentMode = [players] {
            UserDataService* player = players ? players() : nullptr;
            return player != nullptr ? player->contentMode() : UserDataContent::Permanent;
        };
        store.currencySprite = [data](UserDataCurrency currency) -> std::shared_ptr<Engine::Sprite> {
            const DataManager* game = data ? data() : nullptr;
            const CoreConfigurationData* core = game != nullptr ? game->coreConfigurationData() : nullptr;
            if (core == nullptr)
                return nullptr;
            // The configuration hands out a pointer to a const sprite while this dependency is
            // declared with a non-const one; the cast bridges the types and still shares
            // ownership.
            return std::const_pointer_cast<Engine::Sprite>(
                core->GetCurrencySpriteFromCurrency(currency, UserDataContent::Permanent, nullptr));
        };
        store.currencyDisplayName = [data](UserDataCurrency currency) {
            const DataManager* game = data ? data() : nullptr;
            const UILocalizationSettings* texts = game != nullptr ? game->uiLocalizationSettings() : nullptr;
            return texts != nullptr ? texts->GetCurrencyString(currency, UserDataContent::Permanent, nullptr)
                                    : std::string();
        };
        return store;
    };
    const auto userId = parts.userId;
    const auto saveBoth = parts.saveBoth;
    deps.freeRewards = [userId, saveBoth] {
        XsollaFreeRewardsManager::Dependencies free;
        // Without a user the package set is empty and saving below reports false, so a claim made
        // before the save is loaded is not reported as stored.
        free.readPackages = [] {
            const auto user = UserData::current();
            return user != nullptr ? ::Services::Xsolla::ReadXsollaPackagesSaveDataSet(*user)
                                   : ::Services::Xsolla::PackageSaveDataSet();
        };
        free.savePackages = [](const ::Services::Xsolla::PackageSaveDataSet& packages) {
            const auto user = UserData::current();
            return user != nullptr && ::Services::Xsolla::TrySaveXsollaPackageData(*user, packages);
        };
        free.hasClaimedFreeReward = [] {
            const auto user = UserData::current();
            return user != nullptr && ::Services::Xsolla::PackageSaveData::HasClaimedOldOffer(*user);
        };
        free.clearClaimedFreeReward = [] {};
        free.userId = userId;
        // Adapts the save call, which takes an argument, to one without. The test is needed
        // because calling an empty std::function throws std::bad_function_call.
        free.saveBoth = [saveBoth] {
            if (saveBoth)
                saveBoth(nullptr);
        };
        free.nowUnixSeconds = [] { return UnixTimerService::SafeNow(true).ToUnixTimeSeconds(); };
        free.openUrl = [](const std::string& url) { Engine::Application::OpenURL(url); };
        free.defaultStorePage = [] { return XsollaApis::ShortStoreUrl() + "/store"; };
        return free;
    };
    const auto screens = parts.screens;
    const auto loot = parts.loot;
    deps.purchaseManager = [shop, players, data, screens, loot, userId, saveBoth] {
        XsollaPurchaseManager::Dependencies purchase;
        purchase.buildStoreClient = [](const Sdk::WebShop::ClientConfiguration& configuration,
                                       Sdk::WebShop::RestoreCallback restore, std::vector<std::string> skus) {
            return Sdk::WebShop::BuildStoreClient(configuration, std::move(restore), std::move(skus));
        };
        // The records live in the user's permanent progress, so they are looked up through the
        // current user each time. The repository is null until both the user and that progress
        // exist.
        purchase.pendingPurchases = []() -> std::shared_ptr<ExternalPendingPurchaseRepository> {
            const auto user = UserData::current();
            const auto progress = user != nullptr ? user->permanentUserDataProgress() : nullptr;
            return progress != nullptr ? ExternalPendingPurchaseRepository::Of(*progress) : nullptr;
        };
        purchase.userId = userId;
        purchase.getPaymentToken = [](const std::string& sku, const Sdk::WebShop::ClientSettings&,
                                      Engine::CancellationToken token) -> Engine::Async<std::string> {
            // The redirect texts come from the two assets the service loads. Each is tested
            // separately, so if just one is there its value is used and the other keeps its
            // default.
            PaymentRedirectSettings redirect;
            const XsollaService* service = XsollaService::Instance();
            if (service != nullptr && service->coreConfiguration())
                redirect.redirectButtonText = service->coreConfiguration()->PayStationBackButtonLabel;
            if (service != nullptr && service->credentials())
                redirect.redirectUrl = service->credentials()->RedirectURL.Get();
            // The sku arrives by reference, so a copy of it in the coroutine's frame is what gets
            // moved into the request.
            std::string product = sku;
            std::string paymentToken =
                co_await XsollaApis::GetPaymentToken(std::move(product), false, redirect, token);
            co_return paymentToken;
        };
        purchase.saveBoth = saveBoth;
        // A bare pointer to an object the shop owns; the shop's member order keeps it valid for as
        // long as the service lives.
        purchase.receiptBackend = shop->routes.get();
        purchase.level = [] {
            const auto user = UserData::current();
            return user != nullptr ? user->permanentSeasonNumber() : 0;
        };
        purchase.contentMode = [players] {
            UserDataService* player = players ? players() : nullptr;
            return player != nullptr ? player->contentMode() : UserDataContent::Permanent;
        };
        purchase.eventId = [] { return std::string(); };
        // Recovery can bring up dialogs, so it waits for complete game data and for a moment when
        // the screens accept an interruption. A missing data or screen manager counts as not
        // ready.
        purchase.readyForRecovery = [data, screens] {
            const DataManager* game = data ? data() : nullptr;
            GameScreenManager* shown = screens ? screens() : nullptr;
            return game != nullptr && game->allDataLoaded() && shown != nullptr &&
                   shown->IsSafeForInterruption();
        };
        // Opens the busy dialog, waits until it exists and returns the closure that closes it.
        // Without screens it returns a closure that does nothing, so the caller can call the
        // result without testing it.
        purchase.showBusyDialog =
            [screens](Engine::CancellationToken token) -> Engine::Async<std::function<void()>> {
            GameScreenManager* shown = screens ? screens() : nullptr;
            if (shown == nullptr)
                co_return std::function<void()>([] {});
            auto opened = std::make_shared<Engine::Ref<ActivityIndicatorDialog>>();
            // A separate flag from the reference, because the callback may deliver null: the wait
            // must end then too. Both are shared with the callback, which can still run after a
            // cancelled wait has destroyed this coroutine's frame.
            auto ready = std::make_shared<bool>(false);
            // Closures of a coroutine are named: GCC 12 destroys a temporary one twice.
            std::function<void(ActivityIndicatorDialog*)> onReady = [opened,
                                                                     ready](ActivityIndicatorDialog* dialog) {
                *opened = dialog;
                *ready = true;
            };
            shown->ShowDialogAsync<ActivityIndicatorDialog>("ActivityIndicatorDialog", true, false, onReady);
            std::function<bool()> isReady = [ready] { return *ready; };
            co_await Engine::WaitUntil(isReady, token);
            // The reference reads null once the dialog is destroyed, and isClosed guards against a
            // second Close, so the closure may be called late or more than once.
            std::function<void()> close = [opened] {
                if (ActivityIndicatorDialog* dialog = opened->Get())
                    if (!dialog->isClosed())
                        dialog->Close();
            };
            co_return close;
        };
        // Shows the purchase's contents and finishes when the dialog's own presentation does. With
        // no screens or no record it completes at once, so the purchase flow is not held up by a
        // missing display.
        purchase.showPurchaseConfirmation = [screens](
                                                std::shared_ptr<BasePendingPurchase> record,
                                                Engine::CancellationToken token) -> Engine::Async<void> {
            GameScreenManager* shown = screens ? screens() : nullptr;
            if (shown == nullptr || record == nullptr)
                co_return;
            auto opened = std::make_shared<Engine::Ref<FreeRewardDialog>>();
            auto ready = std::make_shared<bool>(false);
            std::function<void(FreeRewardDialog*)> onReady = [opened, ready](FreeRewardDialog* dialog) {
                *opened = dialog;
                *ready = true;
            };
            shown->ShowDialogAsync<FreeRewardDialog>(FreeRewardDialog::DIALOG_NAME, false, false, onReady);
            std::function<bool()> isReady = [ready] { return *ready; };
            co_await Engine::WaitUntil(isReady, token);
            // Taken from the record after the dialog is open, into locals that can be moved on;
            // the record itself is left as it is.
            std::vector<Reward> rewards = record->Rewards();
            Reward bonus = record->BonusCurrency();
            if (FreeRewardDialog* dialog = opened->Get())
                co_await dialog->ShowExternalPaymentInformation(std::move(rewards), std::move(bonus), token);
        };
        // The message is copied into the callback because the dialog opens later, when the
        // caller's string may be gone.
        purchase.showErrorDialog = [screens](const std::string& message) {
            GameScreenManager* shown = screens ? screens() : nullptr;
            if (shown == nullptr)
                return;
            shown->ShowDialogAsync<BasicDialog>("BasicDialog", false, false, [message](BasicDialog* dialog) {
                if (dialog != nullptr)
                    dialog->Initialize("Error", message, "Ok", {}, {}, true);
            });
        };
        purchase.playPurchaseSound = [] {};
        purchase.sendViewWebStore = [](const std::string& source, const std::string& sku,
                                       const std::string& promoName) {
            Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
                Moorfield::Services::Telvar::GameActionEvent("viewWebStore", source, sku, promoName));
        };
        purchase.sendSuccessAnalytics = [](const std::string& productId, double usdPrice) {
            Debug::Log(Engine::Format("#Xsolla# xsolla_iap_success {0} {1} USD", productId, usdPrice));
        };
        // Books the web shop's bonus first and presents it afterwards. The presentation gets the
        // booked amount, which may differ from the reward's count, so what is shown agrees with
        // what was added.
        purchase.grantBonus = [players, loot](const Reward& bonus) {
            const UserDataCurrency currency = CurrencyOf(bonus);
            if (currency == UserDataCurrency::None)
                return;
            CurrencyChangeOptions options;
            options.source = "webStoreBonus";
            options.subSource = XsollaService::XSOLLA_CREDIT_SOURCE;
            const double booked =
                GameRewardGrants::Game().GrantCurrency(currency, bonus.count(), options, bonus.contentMode());
            UserDataService* player = players ? players() : nullptr;
            // The booking is already done at this point; without a player just the presentation is
            // left out, and the currency stays granted.
            if (booked <= 0 || player == nullptr)
                return;
            // The bonus arrives as loot: held back from the HUD until its last piece lands.
            ExternalPaymentBonusCurrencyPresentation(currency, booked)
                .Play(nullptr, *player, loot ? loot() : nullptr);
        };
        return purchase;
    };
    // The hooks are built anew at each call, so the player whose event contentChanged points to is
    // the one present at that time.
    deps.fulfillments = [shop] { return GetAllPurchaseFulfillment(FulfillmentHooks(shop)); };
    return deps;
}

// Fills the static tables through which the buy buttons reach the shop. Each entry asks for the
// service instance when it is called, which lets Install run this before Start has created one;
// until then the entries answer false, null or nothing. The tables are reset first so that no
// entry of an earlier installation remains.
void InstallButtonServices(WebShopParts* shop) {
    auto& services = ExternalPaymentButtonServices::Installed();
    services = ExternalPaymentButtonServices();
    services.isExternalPurchaseEnabled = [] {
        const XsollaService* service = XsollaService::Instance();
        return service != nullptr && service->IsExternalPurchaseEnabled();
    };
    services.isInitialized = [] {
        const XsollaService* service = XsollaService::Instance();
        return service != nullptr && service->isInitialized();
    };
    // The catalogue belongs to the service, so a caller should ask again instead of keeping the
    // pointer across a restart of the shop.
    services.catalogue = []() -> const XsollaCatalogue* {
        const XsollaService* service = XsollaService::Instance();
        return service != nullptr ? service->StoreManager() : nullptr;
    };
    services.buttonLabels = []() -> std::optional<std::pair<std::string, std::string>> {
        const XsollaService* service = XsollaService::Instance();
        if (service == nullptr || service->coreConfiguration() == nullptr)
            return std::nullopt;
        return std::make_pair(service->coreConfiguration()->ExternalButtonStoreName,
                              service->coreConfiguration()->ExternalButtonBonusLabel);
    };
    // Gives the address of the service's own event, and null before there is a service. A
    // subscription made through it belongs to that service instance; Start replaces the instance.
    services.onBonusCurrencyUpdate = []() -> Engine::Subscribable<>* {
        XsollaService* service = XsollaService::Instance();
        return service != nullptr ? &service->OnBonusCurrencyUpdate() : nullptr;
    };
    const auto players = shop->parts.player;
    const auto data = shop->parts.data;
    ExternalPendingPurchaseFactory::Sources sources;
    sources.contentMode = [players] {
        UserDataService* player = players ? players() : nullptr;
        return player != nullptr ? player->contentMode() : UserDataContent::Permanent;
    };
    // The event id comes from the saved summary of the current user. No user or no summary gives
    // no value, which is different from an id that is present but empty.
    sources.summaryEventId = []() -> std::optional<std::string> {
        const auto user = UserData::current();
        const auto summary = user != nullptr ? user->eventSummaryState() : nullptr;
        if (summary == nullptr)
            return std::nullopt;
        return summary->eventID();
    };
    sources.scheduledEventId = []() -> std::optional<std::string> { return std::nullopt; };
    // The factory is copied into the closure, so it lives as long as the table entry and outlasts
    // this function. The extra arguments are optional and are attached after creation, and just
    // when the factory returned a record.
    services.createPendingPurchase = [factory = ExternalPendingPurchaseFactory(sources)](
                                         const ExternalPaymentButtonServices::PendingRequest& request)
        -> std::shared_ptr<IExternalPendingPurchase> {
        auto record =
            factory.Create(request.sku, request.originalProductId, request.originalSku, request.promoName,
                           request.itemType, request.feature, request.bonusCurrency, request.rewards);
        if (record && request.extraArgs)
            record->SetExtraArgs(request.extraArgs.get());
        return record;
    };
    services.purchase = [](std::string sku, std::shared_ptr<IExternalPendingPurchase> record,
                           std::string external, Engine::CancellationToken token) -> Engine::Async<void> {
        XsollaService* service = XsollaService::Instance();
        auto manager = service != nullptr ? service->PurchaseManager() : nullptr;
        auto base = std::dynamic_pointer_cast<BasePendingPurchase>(record);
        // The manager works on BasePendingPurchase, so a record of another kind is refused in the
        // same way as a missing service. It throws because a normal return would look like a
        // completed purchase to the button that awaits it.
        if (manager == nullptr || base == nullptr)
            throw std::runtime_error("#Xsolla# the web shop is not up");
        co_await manager->Purchase(std::move(sku), std::move(base), std::move(external), token);
    };
    services.shortStoreUrl = [] { return XsollaApis::ShortStoreUrl(); };
    services.paymentUrl = [](const std::string& sku) { return XsollaApis::GetURL(sku); };

    auto& hooks = ExternalPaymentHooks::Installed();
    hooks.isExternalPaymentEnabled = [] {
        // Exceptions are turned into "not enabled" here, so a caller that merely wants to know
        // which button to show needs no handler.
        try {
            const XsollaService* service = XsollaService::Instance();
            return service != nullptr && service->IsExternalPurchaseEnabled();
        } catch (const std::exception&) {
            return false;
        }
    };
    hooks.inGameButtonStoreName = []() -> std::optional<std::string> {
        const XsollaService* service = XsollaService::Instance();
        if (service == nullptr || service->coreConfiguration() == nullptr)
            return std::nullopt;
        return service->coreConfiguration()->InGameButtonStoreName;
    };
}

// Gives the free-reward dialog its data and actions through static sources. As with the buttons,
// they are reset first and look the service up on each call, so the dialog can be opened whatever
// state the shop is in.
void InstallDialogSources(WebShopParts* shop) {
    auto& from = FreeRewardDialog::sources();
    from = FreeRewardDialog::Sources();
    from.package = [](const std::string& sku) -> std::optional<FreeRewardDialog::Package> {
        const XsollaService* service = XsollaService::Instance();
        const auto* manager = service != nullptr ? service->FreeRewardsManager() : nullptr;
        const XsollaStoreItem* item = manager != nullptr ? manager->GetVirtualCurrencyPackage(sku) : nullptr;
        if (item == nullptr)
            return std::nullopt;
        // The package is copied out of the store item, so the dialog does not depend on the
        // catalogue entry staying in place while it is open.
        FreeRewardDialog::Package package{item->Name, item->ImageURL, {}};
        for (const auto& content : item->Content)
            package.contents.emplace_back(content.Quantity, content.Name);
        return package;
    };
    from.claim = [](const std::string& sku) {
        XsollaService* service = XsollaService::Instance();
        if (auto* manager = service != nullptr ? service->FreeRewardsManager() : nullptr)
            manager->ClaimSKU(sku, false);
    };
    const auto saveBoth = shop->parts.saveBoth;
    from.saveBoth = [saveBoth] {
        if (saveBoth)
            saveBoth(nullptr);
    };
    const auto data = shop->parts.data;
    from.sendClosedEvent = [] {
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent("freeRewardDialogClosed",
                                                         XsollaService::XSOLLA_CREDIT_SOURCE));
    };
    from.texts = [data]() -> const UILocalizationSettings* {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr ? game->uiLocalizationSettings() : nullptr;
    };
    // Picks a name in steps: the localised currency name, then the reward's display name, then its
    // data id, then an empty string. A cash reward, for example, uses the localised name while the
    // texts are loaded, and its own display name when they are not.
    from.rewardName = [data](const Reward& reward) {
        const DataManager* game = data ? data() : nullptr;
        const UILocalizationSettings* texts = game != nullptr ? game->uiLocalizationSettings() : nullptr;
        const UserDataCurrency currency = CurrencyOf(reward);
        if (currency != UserDataCurrency::None && texts != nullptr)
            return texts->GetCurrencyString(currency, UserDataContent::Permanent, nullptr);
        return reward.displayName().value_or(reward.dataId().value_or(std::string()));
    };
}

}  // namespace

namespace WebShopStartUp {

// Takes over the suppliers and prepares the hooks; the service itself waits for Start. The helpers
// get the bare pointer before the shop moves into its slot, which is fine because moving a
// unique_ptr leaves the object at its address. A second Install replaces the earlier shop, and the
// service in it is destroyed with it.
void Install(Parts parts) {
    auto shop = std::make_unique<WebShopParts>();
    shop->parts = std::move(parts);
    const auto client = shop->parts.backendClient;
    shop->routes = std::make_unique<BackendReceiptRoutes>([client] { return client ? client() : nullptr; });
    InstallButtonServices(shop.get());
    InstallDialogSources(shop.get());
    Installed() = std::move(shop);
}

// Builds and initialises the service from the installed suppliers, and does nothing without an
// Install. It may be called again, which restarts the shop with a new service.
void Start() {
    WebShopParts* shop = Installed().get();
    if (shop == nullptr)
        return;
    // The old service is destroyed before the new one is built. With the assignment alone, the new
    // one would be constructed while the old still existed, and the two would overlap.
    shop->service.reset();
    shop->service = std::make_unique<XsollaService>(ServiceDependencies(shop));
    shop->service->Initialize();
}

// The pointer is owned by the shop: it is null before Start, and a later Start, Install or Clear
// makes an earlier result invalid.
Services::Xsolla::XsollaService* Service() {
    WebShopParts* shop = Installed().get();
    return shop != nullptr ? shop->service.get() : nullptr;
}

// Destroys the shop with its service first, then puts default objects in place of the three static
// tables. Those tables hold copies of the suppliers, so without the reset they would go on calling
// into the game after the shop is gone.
void Clear() {
    Installed().reset();
    ExternalPaymentButtonServices::Installed() = ExternalPaymentButtonServices();
    ExternalPaymentHooks::Installed() = ExternalPaymentHooks();
    FreeRewardDialog::sources() = FreeRewardDialog::Sources();
}

std::string Describe() {
    const XsollaService* service = Service();
    if (service == nullptr)
        return "not started";
    // Initialised gives "up"; a start-up that ended without that gives "off"; one still running
    // gives "starting". With two stored records the whole line reads "up, pending records 2". The
    // record count is left out while no user progress is loaded.
    std::string line = service->isInitialized() ? "up" : (service->startUpEnded() ? "off" : "starting");
    const auto user = UserData::current();
    const auto progress = user != nullptr ? user->permanentUserDataProgress() : nullptr;
    if (progress != nullptr)
        if (const auto repository = ExternalPendingPurchaseRepository::Of(*progress))
            line += ", pending records " + std::to_string(repository->PendingPurchases().size());
    return line;
}

// Returns a text for each outcome: the shop has no free-rewards manager yet, the site was opened,
// or the manager found nothing to open.
std::string OpenFreeRewards() {
    XsollaService* service = Service();
    auto* manager = service != nullptr ? service->FreeRewardsManager() : nullptr;
    if (manager == nullptr)
        return "the web shop is not up";
    return manager->OpenFreeRewardXsollaSite() ? "opened" : "nothing opened";
}

}  // namespace WebShopStartUp
