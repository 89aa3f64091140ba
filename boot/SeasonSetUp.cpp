/*
 * Joins the season logic to the running game through callbacks. Most of them look up the design
 * data, player, trades or map at the moment they are called, so these may come and go between
 * calls; a missing one makes the callback do nothing or return a neutral value. An ascension comes
 * back through the service's callbacks, which refresh traveller, trades and map, and through its
 * reset event, which may open the dialog. The two reward items pay out through GameRewardGrants;
 * Start attaches them to repeater perks, and the shard item picks its character with the same
 * search as the starting gift.
 */
#include "boot/SeasonSetUp.h"

#include "data/records/CoreConfigurationData.h"

#include "economy/records/CostumeData.h"

#include "boot/StorySetUp.h"
#include "story/scenes/StoryScenes.h"

#include "characters/Costume.h"

#include "goals/season/SeasonTutorials.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "assets/AssetManager.h"
#include "assets/records/AssetReferences.h"
#include "characters/ShardUtilities.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "economy/business/Business.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/RepeaterUpgradePerk.h"
#include "economy/trades/TradeService.h"
#include "engine/Wiring.h"
#include "goals/records/SeasonData.h"
#include "goals/season/GameSeasonService.h"
#include "goals/season/NewSeasonDialog.h"
#include "map/GameMapScreen.h"
#include "map/MainCharacterPanel.h"
#include "map/MapAutomatedBusinessTraveller.h"
#include "map/MapCharacterSlot.h"
#include "map/TradeBubble.h"
#include "map/ports/AutomatedBusinessTraveller.h"
#include "player/GameUserService.h"
#include "player/UserDataService.h"
#include "player/ports/ContentMode.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "ui/ports/ScreenManager.h"

namespace {

// The design data and the player's content mode, read where they live: the
// season and the goals are made before the map installs its own reads.
const DataManager* GameData() {
    return DataManager::instance();
}

// Without a content mode service the permanent world is assumed, so callers always get a usable
// value.
UserDataContent CurrentContent() {
    const ContentMode* mode = ContentMode::instance();
    return mode != nullptr ? mode->contentMode() : UserDataContent::Permanent;
}

// The map and the trade service of the scene, when they are there.
GameMapScreen* Map() {
    return BootSeason::CurrentMap();
}
TradeService* Trades() {
    return TradeService::instance();
}

}  // namespace

namespace BootSeason {

GameMapScreen* CurrentMap() {
    return GameMapScreen::instance();
}

// Builds the tutorials from callbacks that hold no player or data pointer. Each one fetches the
// current user again, so a player loaded or swapped later is picked up without rebuilding the
// object.
std::unique_ptr<SeasonTutorials> MakeSeasonTutorials() {
    using Kind = SeasonTutorials::Kind;
    SeasonTutorials::Collaborators c;
    // FromCore is also called when there is no data, with a null configuration, so it has to cope
    // with null.
    c.settings = [](Kind kind) {
        const DataManager* data = GameData();
        return SeasonTutorials::FromCore(data ? data->coreConfigurationData() : nullptr, kind);
    };
    // The permanent progress is checked before the season number is read. No value means the
    // number is not known yet, which differs from a season numbered 0.
    c.seasonNumber = []() -> std::optional<int32_t> {
        const std::shared_ptr<UserData> user = UserData::current();
        if (user == nullptr || user->permanentUserDataProgress() == nullptr)
            return std::nullopt;
        return user->permanentSeasonNumber();
    };
    // With no player loaded, every kind answers as already seen, matching markSeen below, which
    // could not record it. The return after the switch gives the same answer for a value outside
    // the three kinds.
    c.seen = [](Kind kind) {
        const std::shared_ptr<UserData> user = UserData::current();
        if (user == nullptr)
            return true;
        switch (kind) {
            case Kind::Costume:
                return user->hasSeenCostumeFTUE();
            case Kind::Collectors:
                return user->hasSeenCollectorsFTUE();
            case Kind::CollectorsUnlock:
                return user->hasSeenCollectorsUnlockFTUE();
        }
        return true;
    };
    // The last branch takes whatever is not Costume or Collectors. A new kind would therefore set
    // the collectors-unlock flag unless it gets its own branch here, as well as a case in the
    // switch above.
    c.markSeen = [](Kind kind) {
        const std::shared_ptr<UserData> user = UserData::current();
        if (user == nullptr)
            return;
        if (kind == Kind::Costume)
            user->SetHasSeenCostumeFTUE(true);
        else if (kind == Kind::Collectors)
            user->SetHasSeenCollectorsFTUE(true);
        else
            user->SetHasSeenCollectorsUnlockFTUE(true);
    };
    c.ownsCostume = [](const CostumeData& costume) { return costume.IsUnlocked(); };
    // The grant goes into the current progress, so it needs a player, a progress and a costume; if
    // one is missing, nothing is granted and nothing is reported to the caller.
    c.grantCostume = [](const std::shared_ptr<CostumeData>& costume) {
        const std::shared_ptr<UserData> user = UserData::current();
        if (user != nullptr && user->currentUserDataProgress != nullptr && costume != nullptr)
            GameRewardGrants().GrantUnlock(*user->currentUserDataProgress, UpgradeableType::Costume,
                                           std::make_shared<Costume>(costume), "Costume FTUE",
                                           "CostumeFTUERoutine");
    };
    // The screens were waited for by the start-up sequence that offers it.
    c.whenReady = [](std::function<void()> start) { start(); };
    // Without a story to play the scene, done is called at once; otherwise the tutorial waiting
    // for it would never go on.
    c.playScene = [](const std::shared_ptr<PlotPointSequenceData>& scene, std::function<void()> done) {
        if (PlotPointScenes* story = BootStory::Scenes())
            story->PlaySequence(scene, std::move(done));
        else
            done();
    };
    return std::make_unique<SeasonTutorials>(std::move(c));
}

void ShowBlackOverlay() {
    if (ScreenManager* screens = ShardUtilities::services().Screens()) {
        screens->ShowOverlay(Engine::Color{0, 0, 0, 1}, 1);
        screens->SetKeepOverlayActive(true);
    }
}

// The keep request is withdrawn before hiding, so that nothing still asks for the overlay to stay
// when it is told to go. It undoes both steps of ShowBlackOverlay.
void ReleaseOverlay() {
    if (ScreenManager* screens = ShardUtilities::services().Screens()) {
        screens->SetKeepOverlayActive(false);
        screens->HideOverlay();
    }
}

namespace {

// Yields twice before scrolling, so the scroll never runs in the same step that started the
// routine. The pointer is not checked again after the waits; the routine is meant to be started on
// the map it is given.
Engine::Routine ScrollToStartLater(GameMapScreen* map) {
    co_yield nullptr;
    co_yield nullptr;
    map->ScrollToStartingPosition(true);
}

}  // namespace

// Fills the service's callbacks, creates it, then subscribes to its reset event. The player and
// saves pointers are captured as they are, so when given they must outlive the service. When one
// is null its callback stays empty, rather than becoming a function that does nothing.
std::unique_ptr<GameSeasonService> MakeSeasonService(UserDataService* player, GameUserService* saves) {
    GameSeasonService::Collaborators c;
    // Returns a copy of the list, empty when the data or its seasons are not there, so the service
    // never sees a null list.
    c.seasons = [] {
        const DataManager* data = GameData();
        const auto* seasons = data ? data->allSeasonDatas() : nullptr;
        return seasons ? *seasons : std::vector<std::shared_ptr<SeasonData>>();
    };
    c.progress = [] {
        const std::shared_ptr<UserData> user = UserData::current();
        return user ? user->currentUserDataProgress : nullptr;
    };
    c.contentMode = [] { return CurrentContent(); };
    if (player != nullptr)
        c.resetOnAscension = [player](int32_t index) { player->ResetOnAscension(index); };
    c.setCash = [](double cash) {
        const std::shared_ptr<UserData> user = UserData::current();
        if (user && user->currentUserDataProgress)
            user->currentUserDataProgress->SetCash(cash);
    };
    if (saves != nullptr)
        c.save = [saves] { saves->SaveData(Moorfield::GenericStore::StoreServiceType::Both); };
    c.showBlackOverlay = ShowBlackOverlay;
    // A season's intro scene (after an ascension finished at start-up, or the
    // last-season repair) plays through the story.
    // (The service is made below; the hook reads it through the holder.)
    auto self = std::make_shared<GameSeasonService*>(nullptr);
    // The callback receives a plain reference, but the story needs a shared pointer. It is taken
    // from the service's current season, and the addresses are compared so that an intro plays
    // only for that season. Until the holder is filled after construction, a call finds no season
    // and plays nothing.
    c.playIntro = [self](const SeasonData& season, bool) {
        const std::shared_ptr<SeasonData> current = *self ? (*self)->currentSeasonData() : nullptr;
        if (current.get() == &season)
            BootStory::PlaySeasonIntro(current, nullptr);
    };
    // The map's panels, its traveller and the trades follow the season the
    // player ascended to.
    c.followSeason = [] {
        // Only the map's own traveller type has the new-season step. The cast gives null for
        // another implementation or when none is installed, and the step is then skipped.
        if (auto* traveller =
                dynamic_cast<MapAutomatedBusinessTraveller*>(AutomatedBusinessTraveller::instance()))
            traveller->HandleNewSeason();
        // The new season's trades; the offer of the last one is gone and the
        // next one comes after the new season's own wait.
        if (TradeService* trades = Trades()) {
            // The list is rebuilt for the new season before a trade is queued, so the queue does
            // not draw on the previous season's trades.
            trades->UpdateAvailableTrades(CurrentContent());
            trades->QueueForTrade(true);
        }
        if (GameMapScreen* map = Map()) {
            map->HandleNewSeason();
            // The new panels are laid out at the end of the frame: the map
            // scrolls to its start again once they are.
            map->StartRoutine(ScrollToStartLater(map));
        }
    };
    c.install = true;
    // The callbacks are moved into the service here, so a callback set on c after this point would
    // not reach it. The holder made above is shared with playIntro, which is why it can still be
    // filled afterwards.
    auto service = std::make_unique<GameSeasonService>(std::move(c));
    // An ascension no finale presents (a start that finishes one, the
    // developer's season completion) announces the new season itself.
    GameSeasonService* made = service.get();
    *self = made;
    (void)made->OnResetAfterAscension
        .Subscribe([made] {
            // While an end-of-season sequence is pending, that sequence presents the change and a
            // dialog here would be a second announcement. Otherwise the dialog opens with the
            // defaults: no closing callback and its own overlay.
            if (!made->endSeasonSequencePending())
                ShowNewSeasonDialog(*made);
        })
        .Release();
    return service;
}

// Gives the dialog the same two overlay functions that are used elsewhere here, so showing and
// releasing stay a matching pair.
void InstallDialogGame() {
    Engine::Wiring::Installer installing("boot: BootSeason::InstallDialogGame (SeasonSetUp)");
    NewSeasonDialog::game().showBlackOverlay = ShowBlackOverlay;
    NewSeasonDialog::game().releaseOverlay = ReleaseOverlay;
    // The dialog lets its overlay go: the finale, which queues the new
    // season's intro after it, shows the black again itself.
    NewSeasonDialog::game().introFollows = [] { return false; };
}

// Every way out reports through tell: no screen manager, a component of the wrong type, or a
// closed dialog. The service is captured by address and read only when the dialog arrives, so it
// must still be alive then.
void ShowNewSeasonDialog(SeasonService& seasons, std::function<void()> closed, bool dialogOverlay) {
    // The callback sits in shared storage because tell is copied into several lambdas. The
    // exchange empties that storage before the call, so a second report, even one made from inside
    // the callback, finds nothing to run. An empty callback is simply skipped.
    auto once = std::make_shared<std::function<void()>>(std::move(closed));
    const auto tell = [once] {
        if (*once)
            std::exchange(*once, nullptr)();
    };
    ScreenManager* screens = ShardUtilities::services().Screens();
    if (screens == nullptr) {
        tell();
        return;
    }
    screens->ShowDialogAsync(
        NewSeasonDialog::DIALOG_NAME, dialogOverlay, false,
        [from = &seasons, tell](Engine::Component* component) {
            auto* dialog = dynamic_cast<NewSeasonDialog*>(component);
            if (dialog == nullptr) {
                tell();
                return;
            }
            // The season is read now, not when the dialog was requested, so a change during
            // loading is shown correctly.
            dialog->Show(from->currentSeasonData());
            // The new season's map starts where a new map does, at its first business.
            (void)dialog->onClosed
                .Subscribe([tell](DialogBase*) {
                    // The map is looked up again on closing, since it may have gone while the
                    // dialog was open. The scroll comes before tell, so the caller's callback runs
                    // after the map was sent to its start.
                    if (GameMapScreen* map = Map())
                        map->ScrollToStartingPosition(true);
                    tell();
                })
                .Release();
        },
        -1);
}

}  // namespace BootSeason

// Guards the public amount field. For example, 2 is returned as it is, while -1, infinity or a NaN
// is logged and becomes 0, which RewardPlayer then refuses because it wants more than zero.
double RepeaterLiquorRewardItem::SafeAmount() const {
    if (!std::isfinite(_amount) || _amount < 0) {
        Moorfield::Core::Debug::LogError("[RepeaterLiquorRewardItem] " + name +
                                         ": the amount is not a finite, "
                                         "non-negative number; it grants nothing");
        return 0;
    }
    return _amount;
}

// Grants the quantity it is passed, not the item's own amount, so a caller that wants the amount
// has to pass GetRewardItemQuantity. The quantity is checked again because it may come from
// elsewhere.
void RepeaterLiquorRewardItem::RewardPlayer(double quantity, const std::string& source,
                                            const std::string& subSource, const std::string& itemType,
                                            const std::string& itemName, int32_t itemAmount,
                                            UserDataContent contentMode) {
    if (!std::isfinite(quantity) || quantity <= 0)
        return;
    GameRewardGrants::Over(Wallet::instance(), nullptr)
        .GrantCurrency(UserDataCurrency::Liquor, quantity,
                       {.source = source,
                        .subSource = subSource,
                        .itemType = itemType,
                        .itemName = itemName,
                        .itemDisplayName = itemName,
                        .numPurchases = 1,
                        .itemCountPerPurchase = itemAmount},
                       contentMode);
}

namespace {

// A data reference that already holds its asset (the reward made here).
struct HeldReference : Moorfield::Services::AssetManagement::AssetReferenceDataAsset {
    // Needs a non-null asset whose name is already set, because the path is built from it. The
    // name is read through the cached pointer, as the parameter is empty after the move. A name of
    // "x shards" gives the path "season/x shards".
    explicit HeldReference(std::shared_ptr<Engine::Asset> asset) {
        _cachedAsset = std::move(asset);
        _path = "season/" + _cachedAsset->name;
    }
};

// Fills only perks that have no reward, leaving those the design data provides. The shard reward
// is tied to the first entry of the list, not the first free one: if entry 0 is null or already
// has a reward, the remaining free entries all get liquor. With three free entries the result is
// shards, liquor, liquor.
void GiveRewards(const RepeaterData& repeater) {
    bool first = true;
    for (const std::shared_ptr<RepeaterUpgradePerk>& perk : repeater.upgradeBonuses()) {
        if (perk == nullptr || perk->reward() != nullptr) {
            first = false;
            continue;
        }
        if (first) {
            auto shards = std::make_shared<RepeaterShardRewardItem>();
            shards->name = repeater.GetDataName() + " shards";
            *perk->_reward = HeldReference(std::move(shards));
            first = false;
            continue;
        }
        auto reward = std::make_shared<RepeaterLiquorRewardItem>();
        reward->name = repeater.GetDataName() + " liquor";
        reward->_amount = BootSeason::kRewardLiquor;
        *perk->_reward = HeldReference(std::move(reward));
    }
}

// The unlock shard of the first character, in the shard list's order, that
// the player does not own yet; none once every one is owned.
std::shared_ptr<ShardData> FirstShardToUnlock(const DataManager& data) {
    // List order decides which character comes next, so reordering the shard data changes what
    // players receive. Null entries, shards of other reward types and shards without a character
    // are passed over.
    for (const std::shared_ptr<ShardData>& shard : data.allShardDatas()) {
        if (shard == nullptr || shard->rewardType() != ShardData::RewardType::Unlock)
            continue;
        const std::shared_ptr<AbstractCharacterData> item = shard->unlockData().abstractCharacterData();
        if (item != nullptr && !item->IsUnlocked())
            return shard;
    }
    return nullptr;
}

}  // namespace

// The character is chosen at payout, not when the reward was attached, so the shards go to whoever
// is still locked at that moment.
void RepeaterShardRewardItem::RewardPlayer(double quantity, const std::string& source,
                                           const std::string& subSource, const std::string& itemType,
                                           const std::string& itemName, int32_t itemAmount, UserDataContent) {
    const DataManager* data = GameData();
    const std::shared_ptr<UserData> user = UserData::current();
    if (data == nullptr || user == nullptr || !std::isfinite(quantity) || quantity < 1)
        return;
    // Rounds down and caps at kRewardShards: 3.7 gives 3 and 8 gives 5. Comparing as doubles first
    // also keeps a huge quantity out of the integer conversion, which would be undefined. The
    // check above has already refused anything below 1.
    const int32_t amount = quantity >= double(kRewardShards) ? kRewardShards : int32_t(quantity);
    if (const std::shared_ptr<ShardData> shard = FirstShardToUnlock(*data))
        GameRewardGrants({.user = [user] { return user; }})
            .GrantShards(shard->shardType(), amount,
                         {.send = true,
                          .source = source,
                          .subSource = subSource,
                          .itemType = itemType,
                          .itemName = itemName,
                          .itemAmount = itemAmount});
}

namespace {

// Searches below the map's node on each call, so no panel pointer is kept after the map closes.
MainCharacterPanel* MapCharacterPanel() {
    GameMapScreen* map = Map();
    return map != nullptr ? map->node()->GetComponentInChildren<MainCharacterPanel>() : nullptr;
}

}  // namespace

void BootSeason::InstallMapHooks() {
    Engine::Wiring::Installer installing("boot: BootSeason::InstallMapHooks (SeasonSetUp)");
    GameMapScreen::Hooks& hooks = GameMapScreen::hooks();
    // The panel is bound to the map before its characters are set up. With no map or no panel,
    // nothing happens.
    hooks.setupCharacters = [] {
        if (MainCharacterPanel* panel = MapCharacterPanel()) {
            panel->Setup(Map());
            panel->SetupCharacters();
        }
    };
    hooks.cleanupCharacters = [] {
        if (MainCharacterPanel* panel = MapCharacterPanel())
            panel->CleanupCharacters();
    };
    // The trade timers are brought up to date before the bubbles are refreshed, so the bubbles
    // follow the new state. Slots without a bubble are skipped.
    hooks.refreshTrades = [] {
        if (TradeService* trades = Trades())
            trades->UpdateTradeTimers();
        if (MainCharacterPanel* panel = MapCharacterPanel())
            for (MapCharacterSlot* slot : panel->GetCharacterList())
                if (auto* bubble = slot->node()->GetComponent<TradeBubble>())
                    bubble->RefreshTrade();
    };
}

// Each check returns early and the grant comes last, so a call that stops partway changes nothing.
// A successful grant is what makes the shard list non-empty, which is how the next call knows the
// gift was made.
void BootSeason::GiveStartingShards() {
    const DataManager* data = GameData();
    const std::shared_ptr<UserData> user = UserData::current();
    if (data == nullptr || user == nullptr || user->currentUserDataProgress == nullptr)
        return;
    // A new player's gift: not for one who has built a business already.
    for (const auto& item : user->currentUserDataProgress->businesses())
        if (const auto business = std::dynamic_pointer_cast<Business>(item);
            business && business->purchased())
            return;
    // Once: entries are never removed, so a player who has any was given the
    // gift (or earned shards) before. A first start left in its tutorial and
    // started again keeps its progress, the gift's character among it: it
    // is not given the next character's shards as a second gift.
    if (!user->shards()->listShards().empty())
        return;
    const std::shared_ptr<ShardData> shard = FirstShardToUnlock(*data);
    if (shard == nullptr)
        return;
    const int32_t cost = ShardUtilities::GetRequiredShards(*shard, nullptr);
    // A cost of zero or less, or the largest integer, is not treated as a real price, so no gift
    // is made. A cost of 10 grants 10 shards at once.
    if (cost <= 0 || cost == std::numeric_limits<int32_t>::max())
        return;
    GameRewardGrants({.user = [user] { return user; }})
        .GrantShards(shard->shardType(), cost,
                     {.send = true,
                      .source = "Starting Shards",
                      .subSource = shard->shardType(),
                      .itemType = {},
                      .itemName = shard->unlockData().abstractCharacterData()->GetDataName(),
                      .itemAmount = 1});
}

// Needs the design data to be loaded: without it no repeater gets a reward. The cast picks the
// repeaters out of the full character list. Trades are filled last and use the current content
// mode.
void BootSeason::Start() {
    if (const DataManager* data = GameData())
        for (const auto& character : data->allCharacterDatas())
            if (const auto repeater = std::dynamic_pointer_cast<RepeaterData>(character))
                GiveRewards(*repeater);
    if (TradeService* trades = Trades())
        trades->UpdateAvailableTrades(CurrentContent());
}
