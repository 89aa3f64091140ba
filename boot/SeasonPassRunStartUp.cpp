/*
 * Sets up and tears down one season pass run. Install keeps the caller's parts in a heap-held
 * RunParts, fills the shared reward and purchase sources, then builds the controller, the purchase
 * manager and the store port, whose hooks reach back into that same object. A premium purchase
 * arrives through the store port's hooks or, when no handler took it, through PremiumFallback,
 * which defers the grant until the controller is initialized. The accessors read the installed run
 * and answer null or false when there is none, and Clear withdraws the published pointers before
 * it destroys the run.
 */
#include "boot/SeasonPassRunStartUp.h"

#include <sstream>

#include "assets/ABTestingService.h"
#include "boot/StoreStartUp.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/ports/RemoteConfigService.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Wiring.h"
#include "player/UserDataService.h"
#include "player/ports/CurrencyOffsets.h"
#include "player/records/UserData.h"
#include "rewards/crates/CrateItemFallbacks.h"
#include "rewards/loot/LootBurst.h"
#include "rewards/ports/LootExplosion.h"
#include "rewards/ports/SeasonPassPointItems.h"
#include "rewards/presenters/RewardEffects.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassPurchase.h"
#include "seasonpass/SeasonPassRewards.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassStorePurchases.h"
#include "seasonpass/ui/SeasonPassLootablePoints.h"
#include "seasonpass/ui/SeasonPassPurchaseDialog.h"
#include "store/StoreService.h"
#include "store/records/VerifiableProduct.h"

namespace {

using namespace Moorfield::SeasonPass::Scripts::Challenges;
using namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassController;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassRewardSources;
namespace SeasonPassFeatures = Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features;
using Moorfield::Core::Debug;

// Hooks hold raw pointers to this object, so it must not be copied or moved. Members are destroyed
// in reverse order: the store port and the purchase manager go first, while the controller and
// products their hooks refer to still exist.
struct RunParts {
    SeasonPassRunStartUp::Parts parts;
    std::unique_ptr<SeasonPassController> controller;
    SeasonPassPremiumProducts products;
    std::unique_ptr<SeasonPassPurchaseManager> purchases;
    std::unique_ptr<SeasonPassStorePurchases> storePort;
};

// The slot that owns the run. Null means nothing is installed, so code that reads it checks before
// use.
std::unique_ptr<RunParts>& Installed() {
    return Engine::Wired<std::unique_ptr<RunParts>, struct InstalledSeasonPassRun>("boot");
}

// A missing getter and a getter that returns null look the same to callers, who need a single null
// check.
StoreService* Store(const SeasonPassRunStartUp::Parts& parts) {
    return parts.store ? parts.store() : nullptr;
}

// Uses the localized text when the settings are there and the English word otherwise: SoftCurrency
// without settings gives "Liquor". Shard is not looked up at all, and a type without a case gives
// an empty text.
std::string CurrencyText(const DataManager* data, ::RewardType type) {
    const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
    const auto text = [texts](const auto& key, const char* fallback) {
        return texts ? texts->Get(key).GetLocalized() : std::string(fallback);
    };
    switch (type) {
        case ::RewardType::Shard:
            return "Shards";
        case ::RewardType::SoftCurrency:
            return text(DataTexts::currencyLiquors, "Liquor");
        case ::RewardType::HardCurrency:
            return text(DataTexts::currencyZoltCoins, "ZoltCoins");
        case ::RewardType::IdleCurrency:
            return text(DataTexts::currencyCash, "Cash");
        default:
            return "";
    }
}

// The lambdas copy the getters they need instead of holding the run, so they do not depend on its
// lifetime. Assigning a fresh object first removes whatever an earlier fill left behind.
void FillRewardSources(RunParts& run) {
    const auto data = run.parts.data;
    SeasonPassRewardSources& rewards = SeasonPassRewardSources::Get();
    rewards = SeasonPassRewardSources();
    // A claim shows what it gave: points fly to the screen's active milestone
    // (its bar follows when they land), anything else as its own reward
    // effect from the world's origin.
    const auto loot = run.parts.lootExplosion;
    const auto player = run.parts.player;
    rewards.rewardEffect = [loot, player](const CrateItemDataBase& item, double quantity) {
        // Points never reach the general effect: this branch returns even when no lootable points
        // object is present, and then nothing is shown.
        if (item.GetCrateContentType() == CrateContentType::SeasonPassPoints) {
            if (auto* points = SeasonPassFeatures::SeasonPassLootablePoints::LootablePoints())
                points->PlayCollectAnimation();
            return;
        }
        RewardEffects::Services services;
        // The cast gives null both when no explosion is available and when it is of another type.
        services.explosion = dynamic_cast<GameLootExplosion*>(loot ? loot() : nullptr);
        services.offsets = player ? player() : nullptr;
        RewardEffects::CreateRewardEffect(item, quantity, Engine::Vector3{0, 0, 0}, services);
    };
    // The Paid track uses its own generator and any other track value uses the free one. Without
    // the core configuration or an item there is no fallback and the result is null.
    rewards.fallbackItem =
        [data](RewardSettingType track,
               const std::shared_ptr<CrateItemDataBase>& item) -> std::shared_ptr<CrateItemDataBase> {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game ? game->coreConfigurationData() : nullptr;
        if (!core || !item)
            return nullptr;
        return CrateItemFallbacks::GenerateFallback(track == RewardSettingType::Paid
                                                        ? core->seasonPassPaidTrackItemFallbackGenerator()
                                                        : core->seasonPassFreeTrackItemFallbackGenerator(),
                                                    item);
    };
    // Design data is looked up by UpgradeableType, so the card type is translated first. A card
    // type without a counterpart, missing data or an unknown id all give nullopt.
    rewards.legacyCardType = [data](::CardType type,
                                    const std::string& dataId) -> std::optional<std::string> {
        const DataManager* game = data ? data() : nullptr;
        if (!game)
            return std::nullopt;
        // The starting value is never used as a default: each case that goes on sets the kind, and
        // the default case returns.
        UpgradeableType kind = UpgradeableType::Character;
        switch (type) {
            case ::CardType::Character:
                kind = UpgradeableType::Character;
                break;
            case ::CardType::Repeater:
                kind = UpgradeableType::Repeater;
                break;
            case ::CardType::Costume:
                kind = UpgradeableType::Costume;
                break;
            case ::CardType::Business:
                kind = UpgradeableType::Business;
                break;
            default:
                return std::nullopt;
        }
        const auto found = game->GetDataFromDataName(kind, dataId);
        return found ? std::optional<std::string>(found->GetLegacyCardType()) : std::nullopt;
    };
    // The text is resolved at each call, so it follows the data that is current at that moment.
    rewards.currencyName = [data](::RewardType type) { return CurrencyText(data ? data() : nullptr, type); };
    // Lets reward code create point items without depending on the season pass's own item type.
    // Clear sets this factory back to null.
    SeasonPassPointItems::Get().make = [](double count) -> std::shared_ptr<CrateItemDataBase> {
        return std::make_shared<SeasonPassFeatures::Crates::SeasonPassPointCrateItemData>(count);
    };
}

// The parts are copied into a local so that the lambdas capture their own copy and not the run
// reference.
void FillPurchaseSources(RunParts& run) {
    const SeasonPassRunStartUp::Parts parts = run.parts;
    SeasonPassPurchaseSources& sources = SeasonPassPurchaseSources::Get();
    sources = SeasonPassPurchaseSources();
    sources.store = [parts]() -> StorePurchasing* { return Store(parts); };
    // False covers both a missing service and one that has not fetched yet, so a caller can keep
    // waiting on it.
    sources.remoteConfigReady = [] {
        const auto* remote = Services::RemoteConfig::RemoteConfigService::instance;
        return remote != nullptr && remote->HasFetchedConfigs();
    };
    sources.remoteSetting = [](const std::string& key) -> std::optional<Engine::Json> {
        const auto* remote = Services::RemoteConfig::RemoteConfigService::instance;
        return remote != nullptr ? remote->FindSettings(key) : std::nullopt;
    };
    sources.abValue = [](const std::string& resource, const std::string& attribute,
                         const std::string& fallback) {
        return Moorfield::Services::ABTestingService::GetValue(resource, attribute, fallback.c_str());
    };
    // The second argument is ignored and the product id serves as both ids of the definition.
    // `done` must be callable, as it is invoked without a check.
    sources.addCatalogueProduct = [parts](const std::string& productId, const std::optional<std::string>&,
                                          std::function<void(bool)> done) {
        StoreService* store = Store(parts);
        if (!store) {
            // Without a store the answer is given at once, before this function returns, so
            // callers must not count on a later callback.
            done(false);
            return;
        }
        // Both the success and the failure callback need the answer function, so it is moved into
        // a shared holder that each of them captures.
        const std::shared_ptr<std::function<void(bool)>> answer =
            std::make_shared<std::function<void(bool)>>(std::move(done));
        store->FetchAdditionalProducts(
            {Sdk::Store::ProductDefinition{productId, productId, Sdk::Store::ProductKind::Consumable}},
            [answer] { (*answer)(true); },
            [answer, productId](Sdk::Store::InitializationFailureReason, const std::string& message) {
                Debug::LogWarning("#SeasonPass# The store does not sell " + productId + ": " + message);
                (*answer)(false);
            });
    };
    // Without a user record the season number is 1.
    sources.permanentSeasonNumber = [parts] {
        UserDataService* player = parts.player ? parts.player() : nullptr;
        const auto user = player ? player->userData() : nullptr;
        return user ? user->permanentSeasonNumber() : 1;
    };
}

// Grants a recovered premium purchase once the pass runs, then lets the store
// confirm it; a start without a pass leaves it unconfirmed for a later one.
Engine::Async<> GrantWhenThePassRuns(std::function<void()> done) {
    // The slot is read again at each poll instead of keeping a run pointer, because the run may be
    // cleared or replaced while this waits.
    co_await Engine::WaitUntil([] {
        RunParts* run = Installed().get();
        return run && run->controller && run->controller->IsInitialized();
    });
    // Read once more after the wait for the same reason; a pointer taken before suspending could
    // dangle.
    RunParts* run = Installed().get();
    if (!run || !run->purchases)
        co_return;
    bool granted = false;
    std::string failure;
    try {
        run->purchases->OnPurchaseFulfilled("", nullptr, false);
        granted = true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // An exception from the grant ends here with a log line, and `done` is not called, so the
    // purchase stays unconfirmed.
    if (!granted) {
        Debug::LogError("#SeasonPass# The premium purchase could not be granted: " + failure);
        co_return;
    }
    // Confirming comes strictly after the grant. In the other order, a grant that failed would
    // leave a purchase confirmed with nothing given.
    if (done)
        done();
}

// A premium purchase the store hands over at a start, that no handler took:
// granted once the pass runs, and only then confirmed.
bool PremiumFallback(const std::shared_ptr<IVerifiableProduct>& product, std::function<void()> done) {
    // Returns false for a purchase that is not this pass's, and true once it has taken charge of
    // it.
    RunParts* run = Installed().get();
    if (!run || !product)
        return false;
    const auto settings = run->parts.settings ? run->parts.settings() : nullptr;
    // Two ids are accepted: the product currently on sale and the purchase screen's default. With
    // "a" on sale and "b" as the default, a recovered "b" is still taken, while "c" is refused.
    const std::string onSale = run->products.ProductIdToSell(settings.get());
    const std::string id = product->productId();
    const std::string fallbackId = settings && settings->PurchaseScreenData()
                                       ? settings->PurchaseScreenData()->ProductId().value_or("")
                                       : std::string();
    // The empty check must stay: without settings or screen data fallbackId is empty, and a
    // product without an id would match it.
    if (id.empty() || (id != onSale && id != fallbackId))
        return false;
    // The coroutine is detached, so true is returned while the grant may still be waiting for the
    // controller.
    GrantWhenThePassRuns(std::move(done)).Forget();
    return true;
}

}  // namespace

namespace SeasonPassRunStartUp {

// The run stays in a local until everything is wired and enters the slot last, so the accessors
// never see a half-built one.
void Install(Parts parts) {
    auto run = std::make_unique<RunParts>();
    run->parts = std::move(parts);
    FillRewardSources(*run);
    FillPurchaseSources(*run);
    // Stays valid after the unique_ptr is moved into the slot, because only the ownership moves
    // and not the object.
    RunParts* held = run.get();

    SeasonPassController::Hooks hooks;
    hooks.makeGoal = run->parts.makeGoal;
    hooks.isStoreInitialized = [held] {
        const StoreService* store = Store(held->parts);
        return store != nullptr && store->initialized();
    };
    hooks.addPremiumProduct =
        [held](std::shared_ptr<const SeasonPassChallengeSettings> settings) -> Engine::Async<> {
        // The inner lambda captures nothing and takes the owner and settings as parameters.
        // Parameters are copied into the coroutine's frame, whereas captures live in the closure,
        // which is a temporary here and would be gone once the coroutine suspends.
        return [](RunParts* owner,
                  std::shared_ptr<const SeasonPassChallengeSettings> running) -> Engine::Async<> {
            const PremiumSettingPtr source = owner->products.GetPremiumAbResource(running.get());
            // With no premium resource for these settings the hook completes without adding a
            // product.
            if (!source)
                co_return;
            const std::string defaultProduct = running->PurchaseScreenData()
                                                   ? running->PurchaseScreenData()->ProductId().value_or("")
                                                   : std::string();
            co_await source->AddProductToStore(defaultProduct, nullptr, nullptr);
        }(held, std::move(settings));
    };
    hooks.timeLeftInSeason = [held] {
        return held->parts.timeLeftInSeason ? held->parts.timeLeftInSeason() : std::nullopt;
    };
    hooks.saveData = run->parts.save;
    // The introduction may fill in or replace hooks, so it has to run before they are moved into
    // the controller.
    if (run->parts.introduction)
        run->parts.introduction(hooks);
    run->controller = std::make_unique<SeasonPassController>(std::move(hooks));
    // Publishes a borrowed pointer; the run keeps ownership, and Clear takes the pointer back.
    SeasonPassFeatures::SeasonPassRun::Install(run->controller.get());

    // This claim hook checks only that the controller exists. On the recovery path,
    // GrantWhenThePassRuns has already waited for it to be initialized.
    run->purchases = std::make_unique<SeasonPassPurchaseManager>(
        SeasonPassPurchaseManager::Hooks{run->parts.settings, [held] { return &held->products; },
                                         [held] {
                                             if (held->controller)
                                                 held->controller->ClaimPremiumPass();
                                         }});
    // A purchase can arrive before the controller is initialized. In that case the premium flag is
    // written straight to the status record, if there is one, instead of going through the
    // controller's claim.
    run->storePort = std::make_unique<SeasonPassStorePurchases>(SeasonPassStorePurchases::Hooks{
        run->parts.settings, [held] { return &held->products; },
        [held] {
            if (held->controller && held->controller->IsInitialized())
                held->controller->ClaimPremiumPass();
            else if (const auto record = SeasonPassSources::Get().StatusRepo())
                record->SetHasPremium(true);
        },
        [](Engine::Component* dialog) { SeasonPassPurchaseDialog::ShowPurchaseComplete(dialog); }});
    SeasonPassPurchases::Install(run->storePort.get());
    // The fallback is a plain function that reads the slot when called. It holds no pointer to
    // this run and refuses purchases once the slot is empty.
    StoreStartUp::Fallbacks().push_back(PremiumFallback);
    Installed() = std::move(run);
}

// Does nothing without a run, so it can be called twice.
void Clear() {
    RunParts* run = Installed().get();
    if (!run)
        return;
    // The shared pointers are withdrawn only if they still point at this run's objects, so an
    // installation made by someone else is left alone. This comes before the reset so that nobody
    // is left with a pointer to a destroyed object.
    if (SeasonPassFeatures::SeasonPassRun::Installed() == run->controller.get())
        SeasonPassFeatures::SeasonPassRun::Install(nullptr);
    if (SeasonPassPurchases::Installed() == run->storePort.get())
        SeasonPassPurchases::Install(nullptr);
    // The controller is disposed while the run is still in the slot, so whatever it calls during
    // disposal can still reach the run.
    run->controller->Dispose();
    SeasonPassPointItems::Get().make = nullptr;
    Installed().reset();
}

// Like the two accessors after it, this lends a pointer that dies with the run; don't keep it past
// Clear.
SeasonPassController* Controller() {
    RunParts* run = Installed().get();
    return run ? run->controller.get() : nullptr;
}

// Points at a member stored inside the run itself, so it is non-null whenever a run is installed.
SeasonPassPremiumProducts* Products() {
    RunParts* run = Installed().get();
    return run ? &run->products : nullptr;
}

SeasonPassPurchaseManager* PurchaseManager() {
    RunParts* run = Installed().get();
    return run ? run->purchases.get() : nullptr;
}

// False when there is no run or when no such check was supplied.
bool IsSeasonPassActive() {
    RunParts* run = Installed().get();
    return run && run->parts.isSeasonPassActive && run->parts.isSeasonPassActive();
}

// Asks the saved status record and not the run, so it can be true while no pass is installed.
bool HasPremiumPass() {
    const auto record = SeasonPassSources::Get().StatusRepo();
    return record && record->hasPremium();
}

// Goes through the store port rather than straight to the controller, and does nothing without a
// run.
void ClaimPremiumPass() {
    if (RunParts* run = Installed().get())
        if (run->storePort)
            run->storePort->ClaimPremiumPass();
}

std::string Describe() {
    SeasonPassController* controller = Controller();
    const auto record = SeasonPassSources::Get().StatusRepo();
    std::ostringstream out;
    // Without an initialized controller and its settings only the saved record is reported, which
    // still shows the last known challenge and points.
    if (!controller || !controller->IsInitialized() || !controller->Settings()) {
        out << "no pass runs";
        if (record)
            out << " (record \"" << record->challengeId() << "\", " << record->challengePoints()
                << " points)";
        return out.str();
    }
    const auto& settings = *controller->Settings();
    // The lane is printed counting from one, so index 0 reads as "lane 1", and "lane 0" means
    // there is no record.
    out << settings.ChallengeID() << " points " << SeasonPassFeatures::GetSeasonPassPoints()
        << (record && record->hasPremium() ? " premium" : "") << " left "
        << int64_t(controller->GetTimeLeftInSeason().TotalSeconds()) << " s"
        << " lane " << (record ? record->currentDailyGoalLaneIndex() + 1 : 0) << " waiting "
        << controller->GetTotalUnclaimedTasksNumber();
    // A goal without progress data prints as 0 out of its target and is not marked completed.
    for (const SeasonPassFeatures::LaneGoal& pair : controller->GetActiveGoals()) {
        const auto* progress = pair.second->GoalProgress();
        out << "\n  goal " << ChallengeGoalTypeName(pair.first) << ' '
            << pair.second->GoalData()->Id().value_or("?") << ' ' << (progress ? progress->Progress() : 0)
            << '/' << pair.second->GetTargetQuantity()
            << (progress && progress->State() == ChallengeGoals::ChallengeGoalState::Completed ? " completed"
                                                                                               : "");
    }
    // Free rewards are listed before paid ones. Without a record no reward line is printed, since
    // neither state could be told.
    for (const RewardSettingType track : {RewardSettingType::Free, RewardSettingType::Paid}) {
        for (const MilestoneRewardPtr& reward : settings.TrackRewards(track)) {
            if (!reward || !record)
                continue;
            out << "\n  reward " << reward->Id() << " needs " << reward->RequiredPoints()
                << (record->HasClaimedReward(reward->Id())  ? " claimed"
                    : record->HasEarnedReward(reward->Id()) ? " earned"
                                                            : "");
        }
    }
    return out.str();
}

}  // namespace SeasonPassRunStartUp
