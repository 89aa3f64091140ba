/*
 * Connects the store screen, its sections, the crate sources and three dialogs to the running game
 * through hooks. Install copies the lookups it is given into the lambdas it installs, and hands
 * the player a context that answers the store state's questions about the clock, the season and
 * the player's items. The lookups run when a hook is used, so a screen manager or game data that
 * arrives later is still found; the player is the exception, held as a plain pointer. Clear takes
 * all of this back, and Install runs it first, so there is one installation at a time.
 */
#include "boot/StoreScreenSetUp.h"
#include "boot/OfferwallStartUp.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "app/TimerService.h"
#include "assets/ABResources.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "economy/business/AbstractBusiness.h"
#include "economy/business/Business.h"
#include "engine/Wiring.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/SeasonData.h"
#include "map/GameBadgeNotificationService.h"
#include "map/HudManager.h"
#include "player/TimerServiceTriggers.h"
#include "player/UserDataService.h"
#include "player/records/Cards.h"
#include "player/records/StoreState.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/offers/OfferDialogs.h"
#include "rewards/ports/LootExplosion.h"
#include "store/StoreService.h"
#include "store/screens/FirstTimeBuyerPackCardDisplay.h"
#include "store/screens/StoreCrateSources.h"
#include "store/screens/StoreScreen.h"
#include "store/screens/StoreSectionServices.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"
#include "ui/ZoltcoinUpsellDialog.h"

namespace {

// The game as the current content's store state reads it.
class GameStoreStateContext final : public StoreStateContext {
public:
    // Keeps its own copy of the parts, so the context does not depend on the caller's Parts
    // staying alive. The player inside is still a plain pointer and has to outlive the context's
    // use.
    explicit GameStoreStateContext(const BootStoreScreen::Parts& parts) : _parts(parts) {}

    // Returns a reference, so there has to be an object even while no timer service exists;
    // _noClock fills that place, and the real triggers take over at the first call that finds a
    // timer.
    GameClockTriggers& clock() override {
        TimerService* timer = _parts.clock ? _parts.clock() : nullptr;
        if (timer == nullptr)
            return _noClock;
        // _of remembers the timer that the newest entry was made on. For calls that see timers A,
        // A and B, the first adds an entry, the second reuses it and the third adds another, while
        // the entry for A stays in _made.
        if (timer != _of || _made.empty()) {
            // A trigger keeps the clock it was made on: triggers of an earlier
            // clock (before a game reset) stay valid for the program's run.
            _made.push_back(std::make_unique<TimerServiceTriggers>(*timer));
            _of = timer;
        }
        return *_made.back();
    }
    // Gives 0 while the game data or its store configuration is not loaded, so a caller has to
    // expect a zero interval.
    double cardResetIntervalSeconds() const override {
        const DataManager* data = Data();
        const auto store = data != nullptr ? data->storeConfigurationData : nullptr;
        return store != nullptr ? store->cardResetIntervalSeconds() : 0;
    }
    std::vector<std::shared_ptr<const IProgressData>> SeasonStoreAssets() const override {
        const auto season = Season();
        return season != nullptr ? season->storeAssets()
                                 : std::vector<std::shared_ptr<const IProgressData>>{};
    }
    // The filter accepts every item, so purchased and unpurchased ones are both listed. The result
    // is a new vector that shares ownership of the items; it is empty without a player or a
    // current record.
    std::vector<std::shared_ptr<const IUpgradeable>> Upgradeables() const override {
        UserDataService* player = _parts.player;
        const auto record = player != nullptr ? player->currentUserDataProgress() : nullptr;
        std::vector<std::shared_ptr<const IUpgradeable>> all;
        if (record != nullptr)
            for (const auto& item : record->GetUpgradeables([](const IUpgradeable&) { return true; }))
                all.push_back(item);
        return all;
    }
    // True only for a business that is bought, has its data and is active in the current season.
    // With no season running the answer is false, even for a bought business.
    bool IsPurchasedActiveBusiness(const IUpgradeable& business) const override {
        // The const is cast away to reach the business through a non-const AbstractBusiness
        // pointer; the method only reads from it. Items that are no business make the dynamic_cast
        // give null and end in false.
        auto* owned = dynamic_cast<AbstractBusiness*>(const_cast<IUpgradeable*>(&business));
        if (owned == nullptr || !owned->purchased() || owned->abstractBusinessData() == nullptr)
            return false;
        const auto season = Season();
        return season != nullptr && season->IsBusinessActive(*owned->abstractBusinessData());
    }
    // Searches the season's store assets before the general data, so a card type found in both
    // resolves to the season's asset. Gives null when neither knows the type.
    std::shared_ptr<const IProgressData> DataFromCardType(const std::string& cardType) const override {
        for (const auto& asset : SeasonStoreAssets())
            if (asset != nullptr && asset->GetLegacyCardType() == cardType)
                return asset;
        const DataManager* data = Data();
        if (data == nullptr)
            return nullptr;
        // The order decides between kinds that share a card type: a character is returned before a
        // business, a business before a repeater, a repeater before a costume.
        for (const UpgradeableType type : {UpgradeableType::Character, UpgradeableType::Business,
                                           UpgradeableType::Repeater, UpgradeableType::Costume})
            if (auto found = data->GetDataFromCardType<IProgressData>(type, cardType))
                return found;
        return nullptr;
    }
    void ShowCardRefreshNotification() override {
        GameScreenManager* screens = _parts.screens ? _parts.screens() : nullptr;
        if (screens == nullptr)
            return;
        // The cast checks that the screen under this id really is a StoreScreen; a missing screen
        // or one of another class leaves the notification out without an error.
        if (auto* store = dynamic_cast<StoreScreen*>(screens->GetScreenFromScreenID(ScreenID::Store)))
            store->ShowCardRefreshNotification();
    }

private:
    // Triggers made on no clock are never scheduled.
    class NoClock final : public GameClockTriggers {
    public:
        Engine::DateTime now() const override { return Engine::DateTime::Now(); }
        // A null trigger is the answer to every request here, so code that keeps the result has to
        // accept null. Amending and cancelling ignore their arguments, which makes passing that
        // null back harmless.
        TriggerPtr CreateTrigger(Engine::DateTime, Engine::DateTime, Callback, const std::string&) override {
            return nullptr;
        }
        void AmendTrigger(const TriggerPtr&, Engine::DateTime, Engine::DateTime, Callback) override {}
        void CancelTrigger(const TriggerPtr&) override {}
    };

    const DataManager* Data() const { return _parts.data ? _parts.data() : nullptr; }
    std::shared_ptr<SeasonData> Season() const {
        SeasonService* seasons = _parts.seasons ? _parts.seasons() : nullptr;
        return seasons != nullptr ? seasons->currentSeasonData() : nullptr;
    }

    BootStoreScreen::Parts _parts;
    // Held by pointer so that a reference returned by clock() stays valid when the vector grows
    // and moves its elements.
    std::vector<std::unique_ptr<TimerServiceTriggers>> _made;
    TimerService* _of = nullptr;
    NoClock _noClock;
};

// What one Install leaves behind for Clear. Members are destroyed in reverse order, so the content
// subscription ends before the context is freed.
struct Installed {
    BootStoreScreen::Parts parts;
    std::unique_ptr<GameStoreStateContext> context;
    Engine::Subscription contentRefresh;
};

// The slot holds null while nothing is installed. It is returned by reference because Install
// fills it and Clear empties it.
std::unique_ptr<Installed>& Current() {
    return Engine::Wired<std::unique_ptr<Installed>, struct InstalledStoreScreen>("boot");
}

// One card of a store slot sold for its price: paid exactly, the card given,
// the slot's purchase count raised (its next price follows it).
void SellStoreCard(UserDataService* player, const std::shared_ptr<IUpgradeable>& item,
                   UserDataCurrency currency, double price) {
    const IProgressData* data = item != nullptr ? item->GetDataAsset() : nullptr;
    // All checks come before the first change, so a refused sale leaves balance, cards and counts
    // as they were. The isfinite test is needed for NaN, which would pass both comparisons because
    // they are false for it. A price of 100 sells at a balance of 100 but not at 99, and a price
    // of 0 sells for nothing.
    if (player == nullptr || data == nullptr || !std::isfinite(price) || price < 0 ||
        player->GetCurrencyQuantity(currency) < price) {
        Moorfield::Core::Debug::LogError(
            "[Store] the store card is not sold: no player, no card or not paid");
        return;
    }
    CurrencyChangeOptions options;
    options.source = "Store";
    options.itemType = "Card";
    options.itemName = data->GetDataName();
    player->RemoveCurrency(currency, price, options);
    // The same source, type and name go with the payment and with the card, so the two reports of
    // one sale can be matched.
    ItemAnalytics analytics;
    analytics.send = true;
    analytics.source = "Store";
    analytics.itemType = "Card";
    analytics.itemName = data->GetDataName();
    analytics.itemAmount = 1;
    GameRewardGrants::Game().GrantCards(*data, 1, analytics);
    // The count is raised only after the card is granted. Without a record or store state the card
    // is still given, but this purchase leaves no count behind.
    if (const auto record = player->currentUserDataProgress())
        if (const auto state = record->storeState())
            state->AddCardPurchase(*data);
    // Announced after payment, grant and count, so a listener that reads the player finds the sale
    // complete.
    player->RaiseStoreCardPurchased(1);
    PlayConfiguredSound(&AudioConfigurationData::purchase, 1);
}

// Searches below the screen manager's node at each call instead of keeping a pointer, so a HUD
// that is rebuilt is found again. Null when there is no manager, no node or no HUD yet.
HudManager* Hud(const GameScreenManager* screens) {
    return screens != nullptr && screens->node() != nullptr
               ? screens->node()->GetComponentInChildren<HudManager>()
               : nullptr;
}

}  // namespace

namespace BootStoreScreen {

// Takes the pack by non-const reference because its IsProductInTheStore flag is set on the pack
// itself, while the shown state, amount and product name are only returned for the caller to
// apply.
FirstTimeBuyerPackCardData::Settings ChooseFirstTimeBuyerPackReplacement(FirstTimeBuyerPackCardData& pack) {
    const Moorfield::Services::FirstTimeBuyerPackABResourceData definition(
        pack.dataName(), true, double(pack._liquorRewardQuantity), pack._storeProductName);
    const Moorfield::Services::FirstTimeBuyerPackABResource values = definition.GetResource();
    pack.IsProductInTheStore = true;
    return FirstTimeBuyerPackCardData::Replacement{values.ShowPack(), values.RewardAmount(),
                                                   values.StoreProductName(), std::nullopt};
}

// Takes the parts by value, and each lambda copies just the lookups it uses, so none of them
// refers to this function's locals after it returns.
void Install(Parts parts) {
    // Has to come first: it detaches the previous context from its player and empties the hooks.
    // Run later, it would wipe the hooks that are set below.
    Clear();
    auto installed = std::make_unique<Installed>();
    installed->parts = parts;
    installed->context = std::make_unique<GameStoreStateContext>(parts);
    StoreScreen::Hooks& hooks = StoreScreen::hooks();
    hooks.store = parts.store;
    hooks.chooseFirstTimeBuyerPackReplacement = ChooseFirstTimeBuyerPackReplacement;
    hooks.showHud = [screens = parts.screens](bool interact) {
        if (HudManager* hud = Hud(screens ? screens() : nullptr)) {
            hud->ShowTopHud(interact);
            hud->ShowBottomHud(interact);
        }
    };
    // Builds the card under the given parent and returns it, or null when any link from the game
    // data to the blueprint is missing. The lookup is done per card, so cards can be made once the
    // data has loaded even if Install ran before that.
    hooks.makeFirstTimeBuyerPackCard =
        [data = parts.data](Engine::Node* parent, const std::shared_ptr<FirstTimeBuyerPackCardData>& pack,
                            std::function<void()> onFulfilled) -> Engine::Node* {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game != nullptr ? game->coreConfigurationData() : nullptr;
        const auto art = core != nullptr ? core->artConfigurationData() : nullptr;
        const auto blueprint = art != nullptr ? art->firstTimeBuyerPackBlueprint() : nullptr;
        if (blueprint == nullptr || parent == nullptr)
            return nullptr;
        std::string error;
        Engine::Node* card = Engine::Documents::Instantiate(*blueprint, parent, &error);
        auto* display = card != nullptr ? card->GetComponent<FirstTimeBuyerPackCardDisplay>() : nullptr;
        // Covers two failures: nothing was instantiated, or the blueprint has no display
        // component. In the second case error may be empty, although the card is unusable.
        if (display == nullptr) {
            Moorfield::Core::Debug::LogError("[Store] the first-time-buyer pack's card did not open: " +
                                             error);
            // The card already hangs under the parent at this point, so returning null without
            // destroying it would leave a blank card that the caller knows nothing about.
            if (card != nullptr)
                Engine::Node::Destroy(card);
            return nullptr;
        }
        display->Setup(pack, std::move(onFulfilled));
        return card;
    };
    hooks.updateStoreCardNotification = [badges = parts.badges] {
        if (GameBadgeNotificationService* service = badges ? badges() : nullptr)
            service->UpdateStoreCardNotification();
    };
    hooks.resetCardsUpdatedFlag = [badges = parts.badges] {
        if (GameBadgeNotificationService* service = badges ? badges() : nullptr)
            service->ResetCardsUpdatedFlag();
    };
    // The crate sources get two lookups, the current season and the clock, in this order; the
    // braces fill the members by position.
    StoreCrateSources::Installed() = {[seasons = parts.seasons]() -> std::shared_ptr<SeasonData> {
                                          SeasonService* service = seasons ? seasons() : nullptr;
                                          return service != nullptr ? service->currentSeasonData() : nullptr;
                                      },
                                      parts.clock};
    // Installs a factory, not finished services: the body runs when services are asked for, and
    // the pointers it resolves then stay fixed in that one result. A manager replaced later is
    // seen by the next set of services.
    StoreSectionServices::Install([parts] {
        StoreSectionServices given;
        given.screens = parts.screens ? parts.screens() : nullptr;
        given.data = parts.data ? parts.data() : nullptr;
        given.store = parts.store ? parts.store() : nullptr;
        given.loot = parts.loot ? parts.loot() : nullptr;
        given.saveRemote = parts.saveRemote;
        // The offer wall's banner and free card.
        given.offerwall = OfferwallStartUp::StorePort();
        if (TimerService* clock = parts.clock ? parts.clock() : nullptr) {
            // The lambda may outlive the timer service, so it holds a Ref and asks for the timer
            // each time. When the timer is gone, the system's UTC time is used instead. With no
            // clock at all, now is not set here.
            const Engine::Ref<TimerService> live(clock);
            given.now = [live] {
                TimerService* timer = live.Get();
                return timer != nullptr ? timer->now() : Engine::DateTime::UtcNow();
            };
        }
        UserDataService* player = parts.player;
        // Counts the businesses of the content being played at the moment of the call. Two that
        // collect by themselves, one that does not and one null entry give 2.
        given.automatedBusinessCount = [player]() -> int32_t {
            if (player == nullptr)
                return 0;
            int32_t automated = 0;
            for (const auto& business : player->GetBusinesses(player->contentMode()))
                if (business != nullptr && business->hasAutoCollect())
                    ++automated;
            return automated;
        };
        given.purchaseStoreCard = [player](const std::shared_ptr<IUpgradeable>& item,
                                           UserDataCurrency currency,
                                           double price) { SellStoreCard(player, item, currency, price); };
        return StoreSectionServices::FromRunningGame(player, std::move(given));
    });
    // Not enough premium currency: the upsell's buy button opens the store at its packs.
    ZoltcoinUpsellDialog::hooks().openStoreAtZoltcoins = [screens = parts.screens] {
        GameScreenManager* shown = screens ? screens() : nullptr;
        if (shown == nullptr)
            return;
        // The screen is shown before it is looked up and scrolled, so the scroll starts on a store
        // that has been opened.
        shown->ShowScreen(ScreenID::Store);
        if (auto* store = dynamic_cast<StoreScreen*>(shown->GetScreenFromScreenID(ScreenID::Store)))
            store->StartScrollToZoltCoinsRoutine();
    };
    // A bought time skip: its "later" dialog opens the payout's, whose collect
    // flies the cash to the HUD and then lifts the offset that held it back.
    TimeSkipLaterDialog::hooks().openComplete = [screens = parts.screens, player = parts.player](
                                                    double hours, double payout, int32_t group) {
        GameScreenManager* shown = screens ? screens() : nullptr;
        // The payout is still held back by the currency offset here. With no screen to show the
        // dialog on, the offset is lifted at once, or the player would not see the cash. A
        // negative group means there is no offset to lift.
        if (shown == nullptr) {
            if (player != nullptr && group >= 0)
                player->ClearCurrencyOffset(group);
            return;
        }
        shown->ShowDialogAsync(
            TimeSkipCompleteDialog::DIALOG_NAME, true, false,
            [player, hours, payout, group](Engine::Component* dialog) {
                // The dialog arrives later and may be null or of another class. Only the expected
                // dialog takes over the duty to lift the offset; in the other case it is done
                // below.
                if (auto* complete = dynamic_cast<TimeSkipCompleteDialog*>(dialog)) {
                    complete->Setup(hours, payout, group);
                } else if (player != nullptr && group >= 0) {
                    Moorfield::Core::Debug::LogError(
                        "[Store] the time skip's payout dialog did not open; its cash shows at once");
                    player->ClearCurrencyOffset(group);
                }
            });
    };
    TimeSkipCompleteDialog::hooks().collect = [loot = parts.loot, player = parts.player](double payout,
                                                                                         int32_t group) {
        // Shared by both paths, so the offset is lifted whether or not there is an explosion to
        // wait for.
        const auto lift = [player, group] {
            if (player != nullptr && group >= 0)
                player->ClearCurrencyOffset(group);
        };
        LootExplosion* explosion = loot ? loot() : nullptr;
        if (explosion == nullptr) {
            lift();
            return;
        }
        explosion->Explode(LootExplosion::LootType::cash, payout, Engine::Vector3{0, 0, 0}, "", -1, lift);
    };
    if (UserDataService* player = parts.player) {
        // The player gets a plain pointer to a context owned by installed. Moving the unique_ptr
        // into the slot at the end does not move the context itself, so the pointer stays good
        // until Clear.
        player->SetStoreStateContext(installed->context.get());
        // After every content switch the current content's cards are redrawn
        // when their interval has passed.
        installed->contentRefresh =
            player->AddContentRefresh([player](UserDataContent mode, UserDataContent before) {
                // The record is fetched inside the callback because a content switch changes which
                // record is current; one captured during Install would belong to the old content.
                const auto record = player->currentUserDataProgress();
                if (const auto state = record != nullptr ? record->storeState() : nullptr)
                    state->OnContentChangedHandler(mode, before);
            });
    }
    Current() = std::move(installed);
}

// Does nothing when nothing is installed, so it can be called twice, or before the first Install.
void Clear() {
    std::unique_ptr<Installed>& current = Current();
    if (current == nullptr)
        return;
    // The player must drop the context before current.reset() frees it, and the player has to be
    // alive for this call.
    if (current->parts.player != nullptr)
        current->parts.player->SetStoreStateContext(nullptr);
    current->contentRefresh = {};
    StoreScreen::hooks() = {};
    StoreCrateSources::Installed() = {};
    StoreSectionServices::Install(nullptr);
    // Only the one hook that Install set is emptied here and on the upsell dialog, so other
    // members of those two hook objects keep their values.
    TimeSkipLaterDialog::hooks().openComplete = nullptr;
    ZoltcoinUpsellDialog::hooks().openStoreAtZoltcoins = nullptr;
    TimeSkipCompleteDialog::hooks() = {};
    current.reset();
}

}  // namespace BootStoreScreen
