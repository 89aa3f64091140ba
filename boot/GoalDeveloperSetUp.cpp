/*
 * Builds the set of callbacks through which the goal tools change the running game in development
 * builds. Each callback looks up the live object it needs when called, such as the player's
 * business, the open map's panel or the current season, and gives up or does nothing when that is
 * absent. Purchases and level-ups first raise the cash balance to the price, then go through the
 * business's own operation, then redraw the map panel if there is one. Success is mostly read back
 * from the business or character afterwards. The callbacks share the player and season services by
 * address.
 */
#include "boot/GoalDeveloperSetUp.h"

#if defined(MOORFIELD_DEV)

#include "boot/GoalSetUp.h"
#include "boot/SeasonSetUp.h"
#include "characters/ShardUtilities.h"
#include "map/BuyAutoCollectDialog.h"

#include <cmath>
#include <string>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/IProgressData.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "goals/GoalDeveloperTools.h"
#include "goals/GoalService.h"
#include "goals/records/SeasonData.h"
#include "goals/season/GameSeasonService.h"
#include "map/GameMapScreen.h"
#include "map/GoalDisplay.h"
#include "map/MapPanelItem.h"
#include "map/MapScreenPanelList.h"
#include "player/UserDataService.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/crates/dialogs/CrateOpening.h"
#include "rewards/records/CrateData.h"

using Moorfield::Core::Debug;

namespace {

// Source tag of the currency changes made directly on the wallet here; the sub-source tells
// top-ups from the amounts a goal action adds or spends.
constexpr const char* kSource = "Developer";

// Null when the player has no business for this data, or when it is not a Business; callers must
// check.
std::shared_ptr<Business> PlayerBusinessOf(const UserDataService& player, const AbstractBusinessData& data) {
    return std::dynamic_pointer_cast<Business>(player.GetBusinessFromData(data));
}

// Null when no map is open, the map has no panel list, or the data is not a BusinessData. The map
// is looked up on each call, so no panel pointer is kept after a map closes.
const MapScreenPanelList::Panel* PanelOf(const AbstractBusinessData& data) {
    const GameMapScreen* map = BootSeason::CurrentMap();
    const MapScreenPanelList* panels = map ? map->mapBusinessList.Get() : nullptr;
    const auto* business = dynamic_cast<const BusinessData*>(&data);
    return panels && business ? panels->GetMapPanel(business) : nullptr;
}

// Does nothing without a panel, so actions that work on the business alone can call it with the
// map closed.
void ShowOnPanel(const AbstractBusinessData& data) {
    if (const MapScreenPanelList::Panel* panel = PanelOf(data))
        if (MapPanelItem* item = panel->item.Get())
            item->UpdateDisplay(true);
}

}  // namespace

namespace BootGoals {

// The callbacks keep the addresses of the player and season services and own neither, so both must
// outlive the returned tools.
std::unique_ptr<GoalDeveloperTools> MakeDeveloperTools(GoalService& goals, GameSeasonService& seasons,
                                                       UserDataService& player) {
    GoalDeveloperTools::Actions a;
    UserDataService* wallet = &player;
    // Tops the stored balance up to `amount` (what an action is about to cost).
    const auto topUp = [wallet](UserDataCurrency currency, double amount) {
        // A price that is NaN, infinite, zero or negative adds nothing, which keeps such a value
        // out of the stored balance.
        if (!std::isfinite(amount) || amount <= 0)
            return;
        // Only the shortfall is added: for a price of 500 with 120 held, 380 is added; with 500 or
        // more held, nothing.
        const double held = wallet->GetCurrencyQuantity(currency);
        if (held < amount)
            wallet->AddCurrency(currency, amount - held, {.source = kSource, .subSource = "Top Up"});
    };
    a.addCurrency = [wallet](UserDataCurrency currency, double amount) {
        wallet->AddCurrency(currency, amount, {.source = kSource, .subSource = "Goal"});
    };
    a.balance = [wallet](UserDataCurrency currency) { return wallet->GetCurrencyQuantity(currency); };
    a.spendCurrency = [wallet](UserDataCurrency currency, double amount) {
        // Written as a negated "at least" so that a NaN amount or balance also refuses, since
        // every comparison with NaN is false.
        if (!(wallet->GetCurrencyQuantity(currency) >= amount))
            return false;
        wallet->RemoveCurrency(currency, amount, {.source = kSource, .subSource = "Goal"});
        return true;
    };
    // Only warns and opens nothing: with the map closed, hasMapPanel and buyBusiness return false,
    // while actions that merely redraw a panel still run.
    a.ensureMapScreen = [] {
        if (BootSeason::CurrentMap() == nullptr)
            Debug::LogWarning("[GoalDeveloperTools] the map screen is not open: its panels are not reached");
    };
    a.refreshGoalPanel = [] {
        if (const GameMapScreen* map = BootSeason::CurrentMap())
            if (GoalDisplay* display = map->goalDisplay.Get())
                display->UpdateHud();
    };
    a.hasMapPanel = [](const AbstractBusinessData& data) { return PanelOf(data) != nullptr; };
    a.buyBusiness = [topUp, wallet](const AbstractBusinessData& data) {
        const std::shared_ptr<Business> business = PlayerBusinessOf(*wallet, data);
        // Buying needs the business's panel on the open map, unlike the level and card upgrades
        // below.
        if (business == nullptr || PanelOf(data) == nullptr)
            return false;
        // A business that is already bought and built counts as success and costs nothing.
        if (business->purchased() && business->isBuilt())
            return true;
        if (const auto* priced = dynamic_cast<const BusinessData*>(&data))
            topUp(UserDataCurrency::Cash, priced->buyingCost());
        // As the panel's buy button: buy, or build what is bought.
        if (business->purchased())
            business->Build(true, false);
        else
            business->Purchase();
        ShowOnPanel(data);
        // Read from the state after the operation, so a purchase that still awaits building
        // returns false; a second call then takes the Build branch.
        return business->purchased() && business->isBuilt();
    };
    a.upgradeBusinessLevel = [topUp, wallet](const AbstractBusinessData& data) {
        const std::shared_ptr<Business> business = PlayerBusinessOf(*wallet, data);
        if (business == nullptr || !business->isBuilt())
            return false;
        const int32_t before = business->level();
        const double cost = business->GetLevelUpgradeCost(before, 0);
        // Refused before any cash is added. A price of zero passes: the top-up does nothing and
        // the level is still requested.
        if (!std::isfinite(cost) || cost < 0)
            return false;
        topUp(UserDataCurrency::Cash, cost);
        business->AddCustomers(1, cost);
        ShowOnPanel(data);
        return business->level() > before;
    };
    a.upgradeBusinessCard = [wallet](const AbstractBusinessData& data) {
        const std::shared_ptr<Business> business = PlayerBusinessOf(*wallet, data);
        // A fully upgraded card returns false, whereas buyBusiness reports true for what is
        // already done.
        if (business == nullptr || business->isFullyUpgraded())
            return false;
        const int32_t before = business->cardUpgradeLevel();
        business->Upgrade(true);
        return business->cardUpgradeLevel() > before;
    };
    a.upgradeCharacter = [](const AbstractCharacterData& character, int32_t level) {
        const std::shared_ptr<UserData> user = UserData::current();
        const auto progress = user ? user->currentUserDataProgress : nullptr;
        const auto item =
            progress ? progress->GetUpgradeableFromData(character.GetAssociatedUpgradeableType(), &character)
                     : nullptr;
        if (item == nullptr)
            return false;
        // Upgrades one level at a time: from level 2 to a target of 5 takes three steps. A
        // character already at the target skips the loop and succeeds; the cap of 1000 steps
        // bounds the loop for a very distant target.
        for (int32_t step = 0; step < 1000 && item->GetUpgradeLevel() < level; ++step) {
            const int32_t before = item->GetUpgradeLevel();
            item->Upgrade(true);
            // A step that did not raise the level would repeat without progress, so the loop stops
            // here; levels gained before it stay.
            if (item->GetUpgradeLevel() <= before)
                return false;
        }
        return item->GetUpgradeLevel() >= level;
    };
    a.purchaseAutoCollect = [topUp, wallet, &seasons](const AbstractBusinessData& data) {
        const std::shared_ptr<Business> business = PlayerBusinessOf(*wallet, data);
        const std::shared_ptr<SeasonData> season = seasons.currentSeasonData();
        const auto* priced = dynamic_cast<const BusinessData*>(&data);
        // The season's own entry supplies the price, so the action fails without a current season
        // or for a business not active in it.
        const auto entry = season && priced ? season->GetActiveBusinessData(*priced) : nullptr;
        if (business == nullptr || entry == nullptr)
            return false;
        topUp(UserDataCurrency::Cash, BuyAutoCollectDialog::AutomationCost(*entry));
        const bool bought = business->PurchaseAutoCollect();
        ShowOnPanel(data);
        // A refused purchase still counts as success when the business already collects
        // automatically.
        return bought || business->hasAutoCollect();
    };
    a.collectBusiness = [wallet](const AbstractBusinessData& data) {
        const std::shared_ptr<Business> business = PlayerBusinessOf(*wallet, data);
        if (business == nullptr || !business->IsCashWaiting())
            return false;
        // Collects before starting the next production, and only reaches this when cash is
        // waiting.
        business->CollectProduction(true);
        business->StartProduction();
        return true;
    };
    a.setCollectCount = [wallet](const AbstractBusinessData& data, int32_t count) {
        if (const std::shared_ptr<Business> business = PlayerBusinessOf(*wallet, data))
            business->SetProperty(count, "numberOfCollect");
    };
    a.addCustomers = [topUp, wallet, &seasons](int32_t count) {
        const std::shared_ptr<SeasonData> season = seasons.currentSeasonData();
        const auto all =
            season ? season->activeBusinessDatas() : std::vector<std::shared_ptr<BusinessData>>();
        // All the customers go to the season's first active business; an empty list or null first
        // entry ends in the refusal below.
        const std::shared_ptr<Business> business =
            all.empty() || all.front() == nullptr ? nullptr : PlayerBusinessOf(*wallet, *all.front());
        if (business == nullptr || !business->isBuilt())
            return false;
        double cost = 0;
        // Sums the price of each level in turn: at level 10 with a count of 3 it asks for levels
        // 10, 11 and 12.
        for (int32_t i = 0; i < count; ++i)
            cost += business->GetLevelUpgradeCost(business->level() + i, 0);
        // One infinite or NaN level price carries into the sum, so this single check covers every
        // level.
        if (!std::isfinite(cost) || cost < 0)
            return false;
        topUp(UserDataCurrency::Cash, cost);
        const int32_t before = business->level();
        business->AddCustomers(count, cost);
        return business->level() > before;
    };
    a.addCrates = [wallet](CrateType type, int32_t count) { wallet->AddCrate(type, count); };
    a.activeBusinesses = [&seasons] {
        std::vector<std::shared_ptr<AbstractBusinessData>> all;
        if (const std::shared_ptr<SeasonData> season = seasons.currentSeasonData())
            for (const auto& business : season->activeBusinessDatas())
                all.push_back(business);
        return all;
    };
    a.ownedCharacters = [](bool repeaters) {
        std::vector<std::shared_ptr<AbstractCharacterData>> owned;
        const DataManager* data = ShardUtilities::services().Data();
        if (data == nullptr)
            return owned;
        // With repeaters true only unlocked Repeater characters are kept; with false, unlocked
        // characters of every other type.
        for (const auto& character : data->allCharacterDatas())
            if (character && character->IsUnlocked() &&
                (character->GetAssociatedUpgradeableType() == UpgradeableType::Repeater) == repeaters)
                owned.push_back(character);
        return owned;
    };
    // Shared by the two callbacks below, so it lives as long as either of them does.
    const auto grants = std::make_shared<GameRewardGrants>(GameRewardGrants::Over(&player, &player));
    a.giveCharacter = [grants](const std::shared_ptr<AbstractCharacterData>& character,
                               const std::string& goal) {
        // A character that cannot be unlocked is refused before anything is granted.
        if (character == nullptr || !character->CanUnlock())
            return false;
        GiveGoalCharacter(*grants, character, false, goal);
        return true;
    };
    a.giveCards = [grants](const GoalTargetData& goal, double amount) {
        GiveGoalCards(*grants, goal, amount);
    };
    a.giveCrate = [](const std::shared_ptr<CrateData>& crate, const std::string& source) {
        Features::Crates::Dialog::CrateOpening opening;
        // The caller names the source, while the reward source is the same for every crate opened
        // here.
        opening.source = source;
        opening.rewardSource = "Crate Reward";
        Features::Crates::Dialog::RewardCrate(*crate, opening);
    };
    a.ascend = [&seasons] { return seasons.ForceCompleteCurrentSeason(); };
    return std::make_unique<GoalDeveloperTools>(goals, seasons, std::move(a));
}

}  // namespace BootGoals

#endif
