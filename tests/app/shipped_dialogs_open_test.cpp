// Every dialog the game ships, and every dialog the game's code asks the
// screen manager for, opened on the default content as the build packs it, in
// the program's own screens (BuildMainScreens), measured with the renderer's
// fonts: each one opens, every button it shows says what it does (a label or
// an icon), no text runs out of its rectangle, no two widgets side by side
// cover each other unless the blueprint marks one as lying over the others,
// and nothing is logged as an error on the way.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ads/floating/FloatingAdRewardDialog.h"
#include "ads/ui/LiquorAdDialogs.h"
#include "ads/ui/VideoAdDialogs.h"
#include "app/ResetQueue.h"
#include "app/SequenceService.h"
#include "app/TimerService.h"
#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "backend/AccountDeletionController.h"
#include "backend/BackendTexts.h"
#include "backend/FacebookFriendsDialog.h"
#include "backend/FacebookLiquorBonus.h"
#include "backend/LinkDialogs.h"
#include "boot/BootState.h"
#include "boot/EventScreensStartUp.h"
#include "boot/FinaleSetUp.h"
#include "boot/GameController.h"
#include "boot/GameReset.h"
#include "boot/GoalSetUp.h"
#include "boot/LeaderboardsUiStartUp.h"
#include "boot/MainScreens.h"
#include "boot/ModuleSetUps.h"
#include "boot/SeasonPassUiStartUp.h"
#include "boot/ServicesStart.h"
#include "boot/SharingSetUp.h"
#include "boot/ShippedPictures.h"
#include "boot/StorySetUp.h"
#include "characters/Character.h"
#include "characters/ShardUtilities.h"
#include "characters/cards/CharacterListCards.h"
#include "characters/screens/BonusListingDialog.h"
#include "characters/screens/BuyCharacterUpgradeDialog.h"
#include "characters/screens/CardRewardDialog.h"
#include "characters/screens/CharacterInfoDialog.h"
#include "characters/screens/ConversionDialog.h"
#include "characters/screens/CostumeBonusesDialog.h"
#include "characters/screens/CostumeSelectorDialog.h"
#include "characters/screens/InfoDialogs.h"
#include "characters/screens/LegendaryCardUpgradeDialog.h"
#include "characters/screens/NewCharacterDialog.h"
#include "characters/screens/NewCostumeDialog.h"
#include "characters/screens/NotEnoughCurrencyDialog.h"
#include "characters/screens/RenovationDialogs.h"
#include "characters/screens/ScreenServices.h"
#include "characters/screens/ShardInfoDialog.h"
#include "characters/screens/UnlockReadyDialog.h"
#include "characters/screens/UpgradableInfoDialog.h"
#include "characters/screens/UpgradeCardDialogController.h"
#include "core/types/TypeRegistry.h"
#include "core/ui/LoadableImageWidget.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/EventUISettings.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/MapConfigurationData.h"
#include "data/records/StorePurchaseData.h"
#include "data/records/SubscriptionData.h"
#include "data/records/UILocalizationSettings.h"
#include "devtools/DebugScreenView.h"
#include "devtools/TimerServiceDebugDialog.h"
#include "economy/ports/OwnedItems.h"
#include "economy/ports/Wallet.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CurrencyData.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/TradeData.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/render/TtfFonts.h"
#include "engine/render/UiRenderer.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "events/ports/TimeLimitedEvents.h"
#include "events/records/EventData.h"
#include "events/records/EventMilestoneLists.h"
#include "events/records/EventRewards.h"
#include "events/ui/EventDialogs.h"
#include "events/ui/EventUiSources.h"
#include "goals/GoalService.h"
#include "goals/finale/EndSeasonDialog.h"
#include "goals/finale/FinaleBongoBattleDialog.h"
#include "goals/finale/FinaleBrantCrateDialog.h"
#include "goals/finale/FinaleSequence.h"
#include "goals/ports/GoalProgress.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/GoalTargetData.h"
#include "goals/records/SeasonData.h"
#include "goals/season/GameSeasonService.h"
#include "goals/season/GoalClaimedDialog.h"
#include "goals/season/NewSeasonDialog.h"
#include "leaderboards/GlobalLeaderboardService.h"
#include "leaderboards/records/LeaderboardRewardResponseData.h"
#include "leaderboards/ui/LeaderboardDialogs.h"
#include "leaderboards/ui/LeaderboardEntryRenderData.h"
#include "leaderboards/ui/RewardTierDialogs.h"
#include "map/BuyAutoCollectDialog.h"
#include "map/GameMapScreen.h"
#include "map/GameNewBusinessDialog.h"
#include "map/GameOffSeasonUpgradeDialog.h"
#include "map/GoalDisplay.h"
#include "map/MapPanelItem.h"
#include "map/MapTexts.h"
#include "map/RepeaterTimerDisplay.h"
#include "map/TradeItems.h"
#include "map/TradingDialog.h"
#include "player/GameUserService.h"
#include "player/UserDataService.h"
#include "player/ports/CurrencyOffsets.h"
#include "player/records/EventSummaryState.h"
#include "player/records/FinaleBossState.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/SubscriptionSavedData.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "promos/Promo.h"
#include "promos/PromoSources.h"
#include "promos/PromosSetUp.h"
#include "promos/ui/PromoDialogSources.h"
#include "promos/ui/SeasonalPromoDialog.h"
#include "rewards/crates/CrateGachaUtilities.h"
#include "rewards/crates/CrateItemServices.h"
#include "rewards/crates/DropRateRow.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/GachaOddsDialog.h"
#include "rewards/crates/GameCrates.h"
#include "rewards/crates/UnlockCrateItems.h"
#include "rewards/crates/dialogs/CrateContentsDialog.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "rewards/crates/dialogs/TrunkConfirmDialog.h"
#include "rewards/credits/CreditDialog.h"
#include "rewards/credits/CreditService.h"
#include "rewards/credits/DeeplinkRewards.h"
#include "rewards/offers/OfferDialogs.h"
#include "rewards/offers/OfferwallCompleteDialog.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
#include "rewards/welcomeback/WelcomeBackDialog.h"
#include "rewards/welcomeback/WelcomeBackVideoOffer.h"
#include "save/GenericStore.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/records/SeasonPassParser.h"
#include "seasonpass/ui/ChallengeGoalRewardDisplay.h"
#include "seasonpass/ui/SeasonPassForceRewardDialog.h"
#include "seasonpass/ui/SeasonPassPurchaseDialog.h"
#include "seasonpass/ui/SeasonPassQuestClaimDialog.h"
#include "seasonpass/ui/SeasonPassUiHooks.h"
#include "store/ports/StoreOfferwall.h"
#include "store/ports/SubscriptionEvents.h"
#include "store/records/PurchaseArgs.h"
#include "store/screens/OfferwallBanner.h"
#include "store/screens/SmallCardDialog.h"
#include "store/screens/StoreCardList.h"
#include "store/screens/StoreCratePurchases.h"
#include "store/screens/StoreCrateSources.h"
#include "store/screens/StoreCrateTypes.h"
#include "store/screens/StoreCurrencyLists.h"
#include "store/screens/StoreScreen.h"
#include "store/screens/StoreSectionServices.h"
#include "store/screens/StoreSectionTypes.h"
#include "store/screens/StoreTrunkList.h"
#include "store/screens/TimeSkipList.h"
#include "store/screens/TimerTrunkCard.h"
#include "store/screens/TrunkCards.h"
#include "store/subscriptions/StoreSubscriptionBanner.h"
#include "store/subscriptions/SubscriptionBannerController.h"
#include "store/subscriptions/SubscriptionDialogController.h"
#include "store/subscriptions/dialogs/SubscriptionDialog.h"
#include "story/PlotPointDialog.h"
#include "story/StoryFixtures.h"
#include "story/ports/PlotPointScenes.h"
#include "story/rewards/PlotPointInfo.h"
#include "story/rewards/PlotPointRewards.h"
#include "story/scenes/StoryScenes.h"
#include "story/sharing/ShareButton.h"
#include "story/sharing/ShareButtonSlot.h"
#include "story/sharing/ShareDialog.h"
#include "story/stage/PlotPointTemplate.h"
#include "story/steps/ControlSteps.h"
#include "story/steps/PopupSteps.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/FloatingFinger.h"
#include "support/CrateDraws.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakePlatformProduct.h"
#include "support/FakePlatformSyncService.h"
#include "support/FakePreloader.h"
#include "support/FakeStorePurchasing.h"
#include "support/FakeTimeLimitedEvents.h"
#include "support/FakeUnlockableProduct.h"
#include "support/FakeUserDataService.h"
#include "support/FakeUserService.h"
#include "support/LoadedReference.h"
#include "support/LoopbackServer.h"
#include "support/ShippedBoot.h"
#include "support/ShippedSource.h"
#include "support/WebTestDriving.h"
#include "ui/AppTrackingWarningDialog.h"
#include "ui/BuildInfoDialog.h"
#include "ui/ConnectedDialog.h"
#include "ui/DeleteAccDialog.h"
#include "ui/DialogParts.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/FTUEDialog.h"
#include "ui/GameBasicDialog.h"
#include "ui/GameCreditsDialog.h"
#include "ui/GameScreenManager.h"
#include "ui/LeaderboardTab.h"
#include "ui/NewsDialog.h"
#include "ui/NotificationPermissionsDialog.h"
#include "ui/RateGameDialog.h"
#include "ui/RateLaterDialog.h"
#include "ui/SettingsDialog.h"
#include "ui/TOSDialog.h"
#include "ui/TabGroup.h"
#include "ui/UiOverlap.h"
#include "ui/UiTexts.h"
#include "ui/YesNoDialog.h"
#include "ui/ports/ScreenManager.h"
#include "webshop/FreeRewardDialog.h"

namespace shipped_dialogs_open_test {

namespace {

using Moorfield::Services::AssetManagement::AssetError;
using Moorfield::Services::AssetManagement::AssetManager;
using NotEnoughCurrency = Features::Screens::CharacterScreen::NotEnoughCurrencyDialog;
using BuyCharacterUpgrade = Features::Screens::CharacterScreen::BuyCharacterUpgradeDialog;
using UpgradableInfo = Features::Screens::CharacterScreen::UpgradeCardDialog::UpgradableInfoDialog;
using UpgradeCard = Features::Screens::CharacterScreen::UpgradeCardDialog::UpgradeCardDialogController;
using CostumeBonuses = Features::Screens::CharacterScreen::CostumeBonusesDialog;
using CharacterInfo = Features::Screens::CharacterScreen::CharacterInfoDialog;
using SubscriptionDialogView = Moorfield::Subscriptions::Scripts::Dialogs::SubscriptionDialog;
using LegendaryCardUpgrade = Features::Screens::CharacterScreen::LegendaryCardUpgradeDialog;
using CardReward = Features::Screens::CharacterScreen::CardRewardDialog;
using BonusListing = Features::Screens::CharacterScreen::BonusListingDialog;

// The root of the source tree, two levels up from the fixtures folder. ShippedDialogList reads the
// content's settings below it and NamesTheCodeOpens reads the program's sources, so both need the
// tree on disk while the tests run, not the built binary alone.
const std::string kSourceRoot = std::string(MOORFIELD_FIXTURES_DIR) + "/../..";

// Adds nothing to a plain component. Boot needs some component to call StartRoutine on for the
// data load, and this one brings no behaviour of its own that could mix with what is being loaded.
class Host : public Engine::Component {};

using Testing::BootOf;
using Testing::LoadAndStart;

// Dereferences the settings without a check, so it may be called after the data load alone. Boot
// asserts that the pointer is there, and the fills below run once a dialog is open, which is later
// still. A call while a static table is being built would come too early.
const UILocalizationSettings& Texts() {
    return *DataManager::instance()->uiLocalizationSettings();
}

// A game clock that stands still: the fight shows its countdown.
class StillClock final : public GameClockTriggers {
public:
    // A trigger that holds the dates it was made with and measures nothing against a clock. Made
    // from 12:00 to 12:05 it reports five minutes left however many frames have gone by, so a
    // dialog showing it looks the same in every run.
    class Held final : public Trigger {
    public:
        Held(Engine::DateTime start, Engine::DateTime finish, std::string id)
            : _start(start), _finish(finish), _id(std::move(id)) {}
        std::string id() const override { return _id; }
        Engine::DateTime initialTime() const override { return _start; }
        Engine::DateTime scheduledTime() const override { return _finish; }
        Engine::TimeSpan initialTimeToEvent() const override { return _finish - _start; }
        // The same difference as the initial time, on purpose without asking what time it is: this
        // is what keeps the countdown from moving while the dialog settles and is measured.
        Engine::TimeSpan remainingTime() const override { return _finish - _start; }

    private:
        Engine::DateTime _start, _finish;
        std::string _id;
    };
    // A fixed moment, so two calls any number of frames apart give the same answer and no elapsed
    // time can be worked out from them.
    Engine::DateTime now() const override { return Engine::DateTime(2026, 1, 1); }
    // The callback is dropped, so a trigger of this clock does not fire by itself. A dialog that
    // waits for its trigger stays in the state it opened in, which is the state the test wants to
    // look at.
    TriggerPtr CreateTrigger(Engine::DateTime start, Engine::DateTime finish, Callback,
                             const std::string& id) override {
        return std::make_shared<Held>(start, finish, id);
    }
    // Changing a trigger leaves it with its first dates, and cancelling it does nothing either.
    // Code that holds the pointer can go on reading it after both calls.
    void AmendTrigger(const TriggerPtr&, Engine::DateTime, Engine::DateTime, Callback) override {}
    void CancelTrigger(const TriggerPtr&) override {}
};

// The first season's boss, as the design data ships it.
std::shared_ptr<FinaleBossData> ShippedBoss() {
    // The reference is a local and goes at the return; what the caller keeps is the shared pointer
    // it handed out. The pointer may be null when the content lacks the record, so the openers
    // below assert on it before they read the boss.
    Moorfield::Services::AssetManagement::AssetReferenceFinaleBossData reference(
        "Assets/AssetBundles/Data/Bosses/MayorPell.asset");
    return reference.asset();
}

// How a dialog's opener fills it once it is ready.
using Fill = std::function<void(DialogBase*)>;

// Turns a fill written for one dialog class into the common Fill. The cast happens when the dialog
// is open, not when the table is built, so a blueprint that carries another class shows up as a
// failure that names the reason instead of a bad pointer in the fill.
template <class T>
Fill As(std::function<void(T*)> fill) {
    // The typed fill is captured by value because the result is kept in static tables that outlive
    // the call. On a wrong class the ASSERT leaves this lambda alone: the dialog stays unfilled
    // and the caller goes on to check it and to open the next one.
    return [fill](DialogBase* dialog) {
        auto* typed = dynamic_cast<T*>(dialog);
        ASSERT_NE(typed, nullptr) << "the blueprint carries another dialog";
        fill(typed);
    };
}

// For dialogs whose blueprint already holds what they show. It still stands in the table, since a
// dialog without an entry there fails the first test of the fixture.
void Nothing(DialogBase*) {}

// The first character of the design data, as the player's own card.
std::shared_ptr<Character> FirstCharacter() {
    // The list of permanent characters also holds repeaters, which the cast filters out. Each call
    // wraps the data in a new Character, so two calls give two separate cards of the same
    // character and a change made to one is not seen on the other. Without any character the
    // result is null, and callers assert or leave the cards out.
    for (const auto& data : DataManager::instance()->allPermanentCharactersData())
        if (std::dynamic_pointer_cast<CharacterData>(data) != nullptr)
            return std::make_shared<Character>(data);
    return nullptr;
}

// The first shard kind that unlocks a character.
std::shared_ptr<ShardData> FirstShardData() {
    // Three things must hold before a shard is taken: the entry exists, its reward is an unlock,
    // and the unlock names a character. The shard dialogs below read that character straight away,
    // so a shard that unlocks something else would leave them with a null.
    for (const auto& shard : DataManager::instance()->allShardDatas())
        if (shard != nullptr && shard->rewardType() == ShardData::RewardType::Unlock &&
            shard->unlockData().abstractCharacterData() != nullptr)
            return shard;
    return nullptr;
}

// A crate of the shipped content's kinds: liquor, ZoltCoins and the first
// character's cards, one reward an opening, with its published odds.
std::shared_ptr<CrateData> ShownCrate() {
    // Built in memory from the game's own item classes, so the crate dialogs can be shown without
    // depending on which crates the content sells at the moment. Each call makes a new crate, and
    // callers are free to rename it or change its chest, as the trunk confirmation's opener does.
    auto crate = std::make_shared<CrateData>();
    crate->_numberOfRewards = 1;
    auto liquor = std::make_shared<GameLiquorsCrateItem>();
    liquor->SetRewardQuantityEquations(10, 25);
    auto coins = std::make_shared<GameZoltCoinsCrateItem>();
    coins->SetRewardQuantityEquations(2, 5);
    std::vector<std::shared_ptr<CrateItemDataBase>> items = {liquor, coins};
    // The cards are added when there is a character to take them from. Without one the crate keeps
    // two kinds of item and the loop below uses two of the three chances.
    if (auto character = FirstCharacter()) {
        auto cards = std::make_shared<GameCardCrateItem>(
            std::const_pointer_cast<AbstractCharacterData>(character->abstractCharacterData()));
        cards->SetRewardQuantityEquations(3, 6);
        items.push_back(cards);
    }
    // One chance for each possible item, in the order of the items list: 50 for liquor, 30 for
    // coins, 20 for cards, which makes 100 when the three are there. A fourth item would need a
    // fourth number here, since the loop indexes this array by the item's position.
    const float chances[] = {50, 30, 20};
    for (size_t i = 0; i < items.size(); ++i) {
        // The drop row names its item by position, so row and content must be added in the same
        // pass. For the coins i is 1: the row gets chance 30 and index 1, and the coins land at
        // index 1 of the contents with the weight equation "2", from 3 - 1.
        crate->weightedItemDropOdds.emplace_back(chances[i], IntWeightedDropItem(1, int32_t(i)));
        crate->_contents.emplace_back(EconomyEquation::Create("weight", std::to_string(3 - int(i))),
                                      items[i]);
    }
    return crate;
}

// What an opening of that crate gave: cards of the first character, liquor and cash.
DrawnCrateItems GivenItems() {
    // What a crate dialog is told was drawn, as pairs of an item and its amount. It is not drawn
    // from ShownCrate: cash stands here and is not among that crate's items. The cards come first
    // when a character exists, so the first item the dialog turns over is a card.
    DrawnCrateItems items;
    if (auto character = FirstCharacter())
        items.push_back({std::make_shared<GameCardCrateItem>(std::const_pointer_cast<AbstractCharacterData>(
                             character->abstractCharacterData())),
                         5});
    items.push_back({std::make_shared<GameLiquorsCrateItem>(), 20});
    items.push_back({std::make_shared<GameCashCrateItem>(), 1500});
    return items;
}

// The shard dialogs read the game data they were handed at set-up.
void UseGameData() {
    // Sets one hook of a table shared by the whole process. The hook asks for the manager at each
    // call instead of holding a pointer, so it may be set before the data is loaded, and setting
    // it again from the next opener changes nothing.
    ShardUtilities::services().data = [] { return DataManager::instance(); };
}

// The first business on the map, as its panel holds it.
std::shared_ptr<Business> FirstBusiness() {
    // Goes down the screens depth first and stops at the first panel that holds a business, so the
    // dialog gets the very object the map shows and not a copy. It is a std::function because a
    // plain lambda cannot call itself by name.
    std::function<std::shared_ptr<Business>(Engine::Node*)> find = [&](Engine::Node* node) {
        if (auto* panel = node->GetComponent<MapPanelItem>();
            panel != nullptr && panel->business() != nullptr)
            return panel->business();
        for (Engine::Node* child : node->children())
            if (auto found = find(child))
                return found;
        return std::shared_ptr<Business>();
    };
    // The screens may not exist or may show no panel with a business; both cases end in a null
    // here and fall through to the content below.
    GameScreenManager* screens = GameScreenManager::instance();
    if (auto shown = screens != nullptr ? find(screens->node()) : nullptr)
        return shown;
    // A town without the player's records: the first business of the content, not yet bought.
    const auto& all = DataManager::instance()->allPermanentBusinessesData();
    if (all.empty())
        return nullptr;
    // Named before it is initialised, the same order the other tests of this file use when they
    // make a business. The result is no part of the map: buying or upgrading it from a dialog does
    // not change a panel.
    auto made = std::make_shared<Business>();
    made->SetDataName(all.front()->GetDataName());
    made->Initialize();
    return made;
}

// The first season's trade as the content ships it.
std::shared_ptr<TradeData> ShippedTrade() {
    // Takes the first trade that is there, season by season in the shipped order. A season that
    // offers none is passed over, and null comes back when no season has one.
    for (const auto& season : DataManager::instance()->allPermanentSeasonsData)
        for (const auto& trade : season->availableTradeData())
            if (trade != nullptr)
                return trade;
    return nullptr;
}

// A picture of a town as a screenshot brings it: sky, hills and a house.
std::shared_ptr<Engine::Texture2D> TownPicture() {
    // Half the width and half the height of the 720 x 1280 screen the fixture sets, so the picture
    // has the same proportions as a real screenshot and the share dialog lays it out in the same
    // way.
    const int w = 360, h = 640;
    auto picture = std::make_shared<Engine::Texture2D>(w, h, Engine::TextureFormat::RGB24, false);
    std::vector<Engine::Color> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Engine::Color c{0.55f, 0.75f, 0.95f, 1};  // sky
            // The three tests paint over one another, so their order is the drawing order. At x
            // 200 the hills end at 260 + int(30 * sin 5), which is 232, so the pixel at y 240 is
            // still sky here, and then the next test makes it house because it lies between 120
            // and 240 across and 200 and 330 up.
            if (y < 260 + int(30 * std::sin(x / 40.0)))
                c = {0.35f, 0.65f, 0.3f, 1};  // hills
            if (x > 120 && x < 240 && y > 200 && y < 330)
                c = {0.7f, 0.45f, 0.3f, 1};  // the house
            // Rows follow one another in a single vector, so the pixel of column x in row y sits
            // at y times the width plus x. The sizes are widened before the product, as the
            // vector's index is.
            pixels[size_t(y) * size_t(w) + size_t(x)] = c;
        }
    picture->SetPixels(std::move(pixels));
    return picture;
}

// A running event as the event's dialogs read it: four milestones of the
// shipped currencies, the first one reached, a teaser, the fair's story name
// and texts. Installed by the first dialog that needs it, until the fixture goes.
class ShippedEvent {
public:
    // With a character: the last prize unlocks one (the player's records must be readable).
    static void Use(bool withCharacter = false) {
        // The first call decides. When an event already stands, the call returns without looking
        // at its argument, so a test that wants the character prize must ask for it before any
        // opener runs its own plain Use.
        if (current() != nullptr)
            return;
        current() = std::make_unique<ShippedEvent>(withCharacter);
    }
    // Drops the event, whose destructor puts the previous sources back. Calling it with no event
    // standing does nothing, which lets the fixture call it after every test.
    static void End() { current().reset(); }

    // Builds the prizes first, then the event's state, then the sources the dialogs read. Several
    // of those sources capture this object, so it must stay alive while they are installed; the
    // destructor takes them out before the members go.
    explicit ShippedEvent(bool withCharacter) {
        // Both bounds get the same number, so the prize is a fixed amount and the dialog's text
        // does not vary from run to run.
        const auto liquor = [](double amount) {
            auto item = std::make_shared<GameLiquorsCrateItem>();
            item->SetRewardQuantityEquations(amount, amount);
            return item;
        };
        const auto coins = [](double amount) {
            auto item = std::make_shared<GameZoltCoinsCrateItem>();
            item->SetRewardQuantityEquations(amount, amount);
            return item;
        };
        // Thresholds in rising order, each with its prize. The summary below stands at 150, so the
        // prize at 100 is reached and the one at 500 is the next to come: the dialogs show a
        // reached row and unreached rows side by side.
        std::vector<std::pair<double, std::shared_ptr<CrateItemDataBase>>> milestones = {
            {100, liquor(10)}, {500, coins(5)}, {2000, liquor(50)}, {10000, coins(20)}};
        // The last prize: a character the new player has not unlocked, on its own card.
        for (const auto& data : DataManager::instance()->allPermanentCharactersData())
            if (auto character = std::dynamic_pointer_cast<CharacterData>(data); character && withCharacter) {
                // Added at 25000, above the other thresholds, so the list stays in rising order.
                // The loop ends after one character, which makes five prizes with a character and
                // four without.
                auto unlock = std::make_shared<GameCharacterCrateItem>(character);
                unlock->SetRewardQuantityEquations(1, 1);
                milestones.emplace_back(25000, unlock);
                break;
            }
        list = std::make_shared<EventMilestoneList>();
        std::vector<EventReward> rewards;
        // One pass over the same pairs fills both the milestone list and the reward list. The
        // dialogs read both, so a threshold or a prize that stood in one of them alone would show
        // two different events.
        for (const auto& [amount, item] : milestones) {
            list->_milestoneThresholds.emplace_back(amount, true, item, nullptr, nullptr);
            rewards.emplace_back(true, amount, nullptr, item, nullptr);
        }
        events.eventRewards = std::make_shared<EventRewards>(std::move(rewards));
        events.eventRewards->GenerateRewards();
        events.list = list;
        events.state = EventGameState::Playing;
        events.teaser = "The Lantern Fair opens on Friday: lanterns, music and a market by the harbour.";
        // 150 lies between the first two thresholds. The converted amount is 24 because the rule
        // installed below gives a tenth rounded down: floor(240 / 10). Changing the 240 means
        // changing the 24 with it, or the dialogs would show a conversion the source does not
        // make.
        summary->SetProgress(150);
        summary->SetLiquor(240);
        summary->SetConvertedLiquor(24);
        // The table is copied before the install writes into it. Copied afterwards, the destructor
        // would put this event's own lambdas back, and they would point into an object that no
        // longer exists.
        held = EventUiSources::Installed();
        // The event module's own start-up fills the table first; the assignments after it replace
        // the entries that need a running event. The other way round the install would overwrite
        // them.
        EventScreensStartUp::Install({.player = UserDataService::instance(),
                                      .data = [] { return DataManager::instance(); },
                                      .events = [this] { return &events; },
                                      .screens = [] { return GameScreenManager::instance(); },
                                      .welcomeBack = {}});
        // Taken by reference, since the lines below must change the installed table itself and not
        // a copy of it.
        EventUiSources& s = EventUiSources::Installed();
        // The shared event bundle's settings and texts, as the event's data names them.
        s.uiSettings = [this] { return uiSettings.asset().get(); };
        s.texts = [this] { return texts.asset().get(); };
        s.storyName = [] { return std::string("The Lantern Fair"); };
        s.startDescription = [] {
            return std::string("Light lanterns all over the harbour and win prizes for the town!");
        };
        s.rulesContent = [] {
            return std::string(
                "Earn fair cash in the harbour's stalls. Each prize below is yours as soon as "
                "your fair earnings reach it.");
        };
        s.summary = [summary = summary] { return summary; };
        // Hands over the first milestone's prize, the one a progress of 150 has reached, as what
        // the player takes home at the end. The item is captured by shared pointer, so it does not
        // depend on the local list of milestones.
        s.collectedRewardsAtEventEnd = [first = milestones[0].second] {
            return std::optional<std::vector<std::shared_ptr<CrateItemDataBase>>>({first});
        };
        // A tenth, rounded down: 240 gives 24, and 9 gives 0.
        s.convertEventLiquor = [](double amount) { return std::floor(amount / 10); };
        // The loading dialog's switch is the test's to see, not the program's.
        s.contentMode = [] { return UserDataContent::TimeLimitedEvent; };
        // Swallows the switch. The loading dialog opened here must not turn the running game over
        // to the event's content, since dialogs opened after it read the permanent one.
        s.setContentMode = [](UserDataContent) {};
    }
    // Puts back the copy made in the constructor. This runs before the members are destroyed, so
    // no installed lambda is left pointing at them.
    ~ShippedEvent() { EventUiSources::Installed() = held; }

private:
    // Holds the single event in a function's static, which is created at the first use and empty
    // until Use fills it. It would outlive the fixture's objects, so the fixture ends the event
    // itself.
    static std::unique_ptr<ShippedEvent>& current() {
        static std::unique_ptr<ShippedEvent> event;
        return event;
    }
    // The installed event source hands out a pointer to this member, which is one more reason the
    // object cannot be moved or dropped while the sources stand.
    Testing::FakeTimeLimitedEvents events;
    std::shared_ptr<EventMilestoneList> list;
    std::shared_ptr<EventSummaryState> summary = std::make_shared<EventSummaryState>();
    // The table as it was before this event, kept from the constructor to the destructor.
    EventUiSources held;
    // Named by path and bundle, and therefore of use once Boot has loaded the shared event bundle.
    // As members the two references live as long as the sources that read them.
    Moorfield::Services::AssetManagement::AssetReference<EventUISettings> uiSettings{
        "Assets/AssetBundles/Events/Common/EventUISettings.asset", "eventcommon"};
    Moorfield::Services::AssetManagement::AssetReference<EventCommonLocalizationSettings> texts{
        "Assets/AssetBundles/Events/Common/EventCommonTexts.asset", "eventcommon"};
};

// The leaderboard's prize of the shipped event's start dialog.
std::shared_ptr<CrateItemDataBase> LeaderboardCoins() {
    // A fixed hundred coins, made anew for each start dialog, which takes a list of such prizes.
    auto coins = std::make_shared<GameZoltCoinsCrateItem>();
    coins->SetRewardQuantityEquations(100, 100);
    return coins;
}

// The event's dialogs the event UI settings name, each filled as the event controller fills it.
const std::vector<std::pair<std::string, Fill>>& EventDialogOpeners() {
    // Keyed by the names the event test looks up in its own map of blueprints with at(). A dialog
    // added here needs its blueprint there as well, otherwise the lookup throws and ends that
    // test. The fills are stored now and run when their dialog is open.
    static const std::vector<std::pair<std::string, Fill>> openers = {
        {"EventComingSoonDialog", As<EventComingSoonDialog>([](EventComingSoonDialog* d) {
             ShippedEvent::Use();
             d->Initialize();
         })},
        {"EventInfoDialog", As<EventInfoDialog>([](EventInfoDialog* d) {
             ShippedEvent::Use();
             d->Initialize();
         })},
        {"EventLeaveDialog", As<EventLeaveDialog>([](EventLeaveDialog* d) {
             ShippedEvent::Use();
             d->Initialize();
         })},
        {"EventLoadingDialog", As<EventLoadingDialog>([](EventLoadingDialog* d) {
             ShippedEvent::Use();
             d->Initialize("Heading back to town...", [] {});
         })},
        // The shipped complete dialogs play no conversion animation: their collect is on once filled.
        {"EventCompleteDialog", As<EventCompleteDialog>([](EventCompleteDialog* d) {
             ShippedEvent::Use();
             d->Initialize();
             // Checked at once after the fill and not after a wait: the button must be there and
             // must take a tap without any animation having run first.
             EXPECT_TRUE(d->_collectButton.Get() && d->_collectButton->interactable())
                 << "its collect stays off";
         })},
        {"PreviousEventCompleteDialog", As<PreviousEventCompleteDialog>([](PreviousEventCompleteDialog* d) {
             ShippedEvent::Use();
             d->Initialize();
             EXPECT_TRUE(d->_collectButton.Get() && d->_collectButton->interactable())
                 << "its collect stays off";
         })},
    };
    return openers;
}

// The dialogs that open in the shipped program, each filled as its opener
// fills it. A name the code asks for that is not here must be in
// kNotReachable.
// The subscription the shipped dialog is shown with: a repeater paying 20
// ZoltCoins every 24 hours, sold at $4.99 (the game sells none yet).
constexpr const char* kShownSubscriptionId = "com.moorfield.sub.repeater";

// The subscription is a repeater made in memory, because the content holds none to show. The
// dialog, the banner and their tests share this one, and the banner's test expects its display
// name as the title, so a new name has to be changed in both places.
std::shared_ptr<RepeaterData> ShownSubscriptionRepeater() {
    auto data = std::make_shared<RepeaterData>();
    data->name = "SubscriptionRepeater";
    data->_displayName = Moorfield::Services::Localization::LocalizableString(std::string("Night Courier"));
    data->_unlockSeason = 1;
    data->SetBaseCollectTime(Engine::TimeSpan::FromHours(24));
    // The bonus is added empty and its reward is set through back() a few lines below. The reward
    // goes in as a reference that is loaded already, so reading it needs no bundle and waits for
    // nothing.
    data->_upgradeBonuses.emplace_back();
    auto item = std::make_shared<Testing::FakeCrateItem>();
    item->currency = UserDataCurrency::ZoltCoins;
    item->quantity = 20;
    *data->_upgradeBonuses.back()._reward =
        Testing::LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceDataAsset,
                                 Engine::Asset>(item);
    return data;
}

// Two objects stand for one purchase: the app store's product, which carries the price as text,
// and the game's product, which points to it. Both carry the same id, and the lookups by id in
// ShownSubscription rely on that.
std::shared_ptr<Testing::FakeUnlockableProduct> ShownSubscriptionProduct() {
    auto store = std::make_shared<Testing::FakePlatformProduct>("subscription", kShownSubscriptionId);
    store->meta.localizedPriceString = "$4.99";
    auto product = std::make_shared<Testing::FakeUnlockableProduct>();
    product->productId = kShownSubscriptionId;
    product->storeProduct = store;
    return product;
}

// The promo dialogs' world: the shipped texts and core configuration, the
// screens, the player's balances and a store that sells the shown pack for
// $4.99. A promo is made for the form shown: an app-store pack, a ZoltCoins
// pack or a free one, each of three ZoltCoins and a character's cards.
struct ShownPromos {
    // Its address is handed to the dialogs' sources in the constructor, so this object must
    // outlive the dialogs it feeds. Tests read its list of purchases to see whether a tap asked
    // for one.
    Testing::FakeStorePurchasing store;
    std::shared_ptr<PromoStatusRepository> statuses = std::make_shared<PromoStatusRepository>();

    // The pack is put in the store before the sources are installed, so a dialog that opens finds
    // its price. The text and the number are both given, as the text is what the player reads and
    // the number is a separate field.
    ShownPromos() {
        auto product = std::make_shared<Testing::FakePlatformProduct>("pack", "com.moorfield.promo.spring");
        product->meta.localizedPriceString = "$4.99";
        product->meta.localizedPrice = 4.99;
        product->meta.isoCurrencyCode = "USD";
        store.Add("pack", product);
        Install(&store);
    }
    // Swaps the store for none, so the sources no longer point at the member that is about to go.
    // The crates installed along with them are taken out by the fixture.
    ~ShownPromos() { Install(nullptr); }

    // The dialogs' sources over the running game, with that store (none: no app
    // store); the game's crates make the promo's items, as the boot installs them.
    static void Install(StorePurchasing* store) {
        // A promo's contents are turned into the game's own crate items, and those need a wallet,
        // cards and data to name and picture themselves. This must therefore be in place before a
        // promo's dialog is filled.
        GameCrates::Install({.wallet = []() -> Wallet* { return UserDataService::instance(); },
                             .cards = []() -> PlayerCards* { return UserDataService::instance(); },
                             .owned = []() -> const OwnedItems* { return UserDataService::instance(); },
                             .data = []() -> const DataManager* { return DataManager::instance(); },
                             .contentMode = [] { return UserDataContent::Permanent; }});
        auto& sources = Features::Promos::PromoDialogSources::Get();
        // Emptied first, so nothing an earlier promo installed stays behind in an entry that is
        // not set below. Each entry asks for its service when called, which keeps the table valid
        // however the game's objects come and go.
        sources = {};
        sources.store = [store] { return store; };
        sources.wallet = [] { return Wallet::instance(); };
        sources.screens = []() -> ScreenManager* { return GameScreenManager::instance(); };
        sources.texts = [] { return DataManager::instance()->uiLocalizationSettings(); };
        sources.core = [] { return DataManager::instance()->coreConfigurationData(); };
        // Says yes to the two templates these tests open and no to any other name. A further promo
        // blueprint has to be named here before a promo can ask for it.
        Features::Promos::PromoSources::Get().dialogExists = [](const std::string& name) {
            return name == "SeasonalPromoDialog" || name == "CustomPromoDialog";
        };
    }

    // Makes a promo in the shape the server would send it. The template picks the blueprint, the
    // purchase type and the cost pick the form, and the rest is the same for each, so differences
    // between two shown forms come from those arguments alone.
    static std::shared_ptr<Features::Promos::GlobalPromo> Make(
        const std::string& templateName, const std::string& purchaseType, double cost,
        std::shared_ptr<PromoStatusRepository> statuses) {
        auto record = std::make_shared<Features::Promos::GlobalPromoResponse>();
        record->title = "Spring Fair Pack";
        record->subtitle = "A bundle for the fair";
        record->description2 = "Three days only";
        record->description3 = "Cards and ZoltCoins";
        record->valueTag = "BEST VALUE";
        record->valueTagColor = {0.85f, 0.2f, 0.15f, 1};
        record->timerColor = {0.3f, 0.3f, 0.35f, 1};
        record->color = {0.96f, 0.93f, 0.85f, 1};
        record->promoUniqueId = 11;
        record->productId = "pack";
        record->sku = "com.moorfield.promo.spring";
        record->purchaseType = purchaseType;
        record->purchaseCost = cost;
        record->priceMultiplier = 4;
        record->promoTemplate = templateName;
        // Three coins are in the pack in any case; five cards of the first character join them
        // when the content has a character.
        record->contentsList = {ItemResponseData("HardCurrency", "", "main", "ZoltCoins", "ZoltCoins", 3)};
        if (auto character = FirstCharacter())
            record->contentsList.emplace_back("Card", "Character", "main",
                                              character->abstractCharacterData()->GetDataName(), "", 5);
        // The window runs from a day ago to two days ahead, measured from the real clock at the
        // time of the call. Fixed dates would let the promo run out one day and the dialogs would
        // then show an ended offer.
        record->startDate = Engine::DateTime::UtcNow().AddDays(-1);
        record->endDate = Engine::DateTime::UtcNow().AddDays(2);
        auto promo = std::make_shared<Features::Promos::GlobalPromo>(record, std::move(statuses));
        // Set by hand, because no fetch and no activation runs here that would bring the promo to
        // this state.
        promo->SetState(PromoRepoState::ACTIVATED);
        return promo;
    }
};

// The season pass's dialogs' world: a running pass of three milestones on
// each track (ZoltCoins, cash, liquor) with its purchase screen, the player's
// record at the second milestone, and the shipped UI texts.
// The leaderboards' dialogs as their controller fills them, over a squad of
// twelve (the player seventh) and the tiers of the top 1, 10, 25 and 50 %.
struct ShownLeaderboards {
    // A player who is a name and nothing more. The boards draw names, ranks and event progress,
    // and the last two come from the entry and not from the player, so the other values can stay
    // at nothing.
    class Named : public Leaderboards::AbstractPlayer {
    public:
        explicit Named(std::string name) : _name(std::move(name)) {}
        std::optional<std::string> name() const override { return _name; }
        std::string displayName() const override { return _name; }
        double lifeTimeCashEarned() const override { return 0; }
        double cashPerSecond() const override { return 0; }
        Engine::DateTime updated() const override { return {}; }
        Engine::DateTime adBonusEndTime() const override { return {}; }
        double adBonusValue() const override { return 0; }
        Engine::DateTime eventEndDate() const override { return {}; }

    private:
        std::string _name;
    };

    // Points the leaderboard dialogs at the game data, the screens and the player's service. Each
    // leaderboard opener calls it first, since a fill may run without any other leaderboard having
    // been shown.
    static void Install() {
        LeaderboardsUiStartUp::Install({.data = [] { return DataManager::instance(); },
                                        .screens = [] { return GameScreenManager::instance(); },
                                        .player = UserDataService::instance(),
                                        .pictures = {}});
    }
    // Twelve entries in rank order, the shape a finished bucket has. The entry of "Me" is also
    // returned as the active one. Show reads that entry without a check, so the name must stay in
    // the list.
    static Leaderboards::LeaderboardResults Squad() {
        static const char* const names[] = {"Ada", "Brin", "Cato", "Dora", "Ewan", "Fenna",
                                            "Me",  "Gus",  "Hale", "Iris", "Jory", "Kit"};
        auto entries = std::make_shared<Leaderboards::EntryList>();
        std::shared_ptr<Leaderboards::LeaderboardEntry> active;
        int rank = 1;
        for (const char* name : names) {
            auto entry = std::make_shared<Leaderboards::LeaderboardEntry>(std::make_shared<Named>(name));
            entry->rank = rank;
            // Falls with the rank, so the rows are in the order their numbers claim: 250000 for
            // the first, 125000 for the second and about 35714 for the player in seventh place.
            entry->eventProgress = 250000.0 / rank;
            if (std::string(name) == "Me")
                active = entry;
            entries->push_back(entry);
            ++rank;
        }
        return Leaderboards::LeaderboardResults(entries, int32_t(entries->size()), 50, active);
    }
    // Four tiers, each worth one unit of cash. The count matters elsewhere: the tier dialog's
    // opener names tier 1 of 4, so a tier added here changes the number it has to pass.
    static LeaderboardRewardResponseData Tiers() {
        LeaderboardRewardResponseData::TierList tiers;
        for (int32_t threshold : {0, 10, 25, 50})
            tiers.push_back(std::make_shared<LeaderboardTierRewardData>(
                threshold, std::vector<ItemResponseData>{
                               ItemResponseData("softCurrency", "", "main", "cash", "Cash", 1)}));
        return LeaderboardRewardResponseData(std::move(tiers), {}, {}, "fair",
                                             LeaderboardRewardCrateParser());
    }
    // Draws the squad on a board's list, as its view does once loaded.
    static void Show(Leaderboards::LeaderboardScroller* scroller, Leaderboards::LeaderboardType type) {
        // A blueprint without a scroller leaves the board empty here instead of crashing. What the
        // dialog then lacks is left to the checks that follow the fill.
        if (scroller == nullptr)
            return;
        const Leaderboards::LeaderboardResults results = Squad();
        // The rows go through the game's own generator, so ranks, tiers and the mark on the
        // player's row are worked out as in the program, and only the results fed into it are made
        // up. The text passed to Render is for a board without players.
        const auto data = Leaderboards::LeaderboardUtils::GenerateLeaderboardEntriesData(
            results.activeEntry->player(), results, type, Tiers(), UserDataContent::TimeLimitedEvent);
        scroller->Render(data.activeEntryRenderData, data.result, "Nobody has played yet.", true);
    }
};

struct ShownSeasonPass {
    // Writes the pass as the server's document and reads it with the game's parser, so the dialogs
    // get settings of the kind the program makes. A field the parser needs and the text lacks
    // would show here first. Each call parses again and returns settings of its own.
    static std::shared_ptr<
        const Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassChallengeSettings>
    Settings() {
        // One reward as text. The quotes around the values belong to the raw pieces, the count
        // goes in bare as a number, so names passed here must not contain quotes themselves.
        auto reward = [](const char* type, const char* name, int count) {
            return std::string(R"({"rewardType": ")") + type +
                   R"(", "contentMode": "Permanent", "dataId": "", "displayName": ")" + name +
                   R"(", "count": )" + std::to_string(count) + R"(, "cardType": "None"})";
        };
        // Three milestones of 100 points, their amounts multiplied by the scale. The free track
        // gets 5 coins, 1000 cash and 3 liquor, the paid one 10, 2000 and 6, so the two tracks can
        // be told apart on the screen.
        auto track = [&](int scale) {
            return std::string("[") + R"({"requiredPoints": 100, "rewards": [)" +
                   reward("HardCurrency", "ZoltCoins", 5 * scale) +
                   R"(]}, {"requiredPoints": 100, "rewards": [)" +
                   reward("IdleCurrency", "Cash", 1000 * scale) +
                   R"(]}, {"requiredPoints": 100, "rewards": [)" +
                   reward("SoftCurrency", "Liquor", 3 * scale) + "]}]";
        };
        // The same goal serves the default, the daily and the quest lane. They differ in their
        // lane names, and the quest lane's name is the one listed as a starting quest.
        const std::string goal =
            R"({"goalTargetType": "OpenCrates", "contentMode": "Permanent", "id": "g", "dataId": "", "description": "Open 3 crates", "targetQuantity": 3, "rewards": []})";
        const std::string document =
            std::string(
                R"({"challengeId": "spring", "isChallengeActive": true, "startDate": 0, "endDate": 4102444800000,
              "dailyResetTimeInMinutes": 1440, "challengeProgressBarRewards": {"Free": )") +
            track(1) + R"(, "Paid": )" + track(2) + R"(},
              "goalSettings": {"Default": {"type": "Default", "goalsLane": {"Default": [)" +
            goal + R"(]}}, "Daily": {"type": "Daily", "goalsLane": {"1": [)" + goal +
            R"(]}}, "Quest": {"type": "Quest", "goalsLane": {"q": [)" + goal +
            R"(]}}}, "startingQuestIds": ["q"],
              "purchaseScreenData": {"productId": "pass", "backgroundImageUrl": "", "exclusiveRewardImageUrl": "",
                "description": "Unlock the premium track for twice the rewards.", "purchaseReminderDescription": ""},
              "ftuePlotpoint": "", "gradientColor1": "#6B3FA0", "gradientColor2": "#2E1A4F", "gradientOverlayAlpha": "1",
              "gradientOverlayColor": "", "backgroundImagePatternScale": "1", "backgroundImagePatternUrl": "",
              "dailyColor": "", "defaultColor": "", "questColor": "", "featuredReward": "", "longName": "Spring Sedge Pass",
              "shortName": "Spring", "mainBGImage": "", "featuredRewardTier": 1, "assetBundleVersion": "",
              "ftueDialogDescriptionText": "Earn points from goals and climb the spring milestones.",
              "purchaseReminderPlotpoint": ""})";
        // The text is parsed to a tree first and the tree to settings. The parser is a local: the
        // settings it returns are shared and do not need it any more.
        Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassParser parser;
        return parser.Parse(Engine::ParseJson(document));
    }

    // Starts both tables from empty and fills in what the dialogs read. The settings and the
    // record are held by the lambdas themselves, so they live until the next install or Uninstall.
    // Each opener installs anew, so a reward claimed in one dialog is unclaimed again in the next.
    static void Install() {
        namespace Pass = Moorfield::SeasonPass::Scripts::Challenges;
        auto settings = Settings();
        auto record = std::make_shared<Pass::SeasonPass::Data::Persistence::SeasonPassStatusRepo>();
        // Two milestones of 100 points make the 200, so the record stands with the second one
        // reached and the third ahead.
        record->SetChallengePoints(200);
        record->SetCurrentMilestoneIndex(1);
        Pass::SeasonPassSources& sources = Pass::SeasonPassSources::Get();
        sources = Pass::SeasonPassSources();
        sources.currentSettings = [settings] { return settings; };
        sources.seasonPassStatus = [record] { return record; };
        auto& hooks = Pass::SeasonPass::Features::SeasonPassUiHooks::Get();
        hooks = Pass::SeasonPass::Features::SeasonPassUiHooks();
        hooks.serviceExists = [] { return true; };
        hooks.texts = [] { return DataManager::instance()->uiLocalizationSettings(); };
    }
    // Replaces both tables with empty ones, which also releases the settings and the record. The
    // fixture calls it after each test, whether a pass was shown or not, and emptying an empty
    // table changes nothing.
    static void Uninstall() {
        namespace Pass = Moorfield::SeasonPass::Scripts::Challenges;
        Pass::SeasonPassSources::Get() = Pass::SeasonPassSources();
        Pass::SeasonPass::Features::SeasonPassUiHooks::Get() =
            Pass::SeasonPass::Features::SeasonPassUiHooks();
    }
};

// The promo dialog of a blueprint set up with a ZoltCoins pack, as the map's promo button opens it.
Fill PromoOpener(const std::string& templateName) {
    // The template is copied into the fill, which runs long after this function has returned.
    // Without an app store the promo has to be one paid in the game's own currency. A new status
    // repository for each opening keeps a purchase or a dismissal in one dialog from changing how
    // the next one opens.
    return As<SeasonalPromoDialog>([templateName](SeasonalPromoDialog* d) {
        ShownPromos::Install(nullptr);
        d->Setup(
            ShownPromos::Make(templateName, "hardCurrency", 250, std::make_shared<PromoStatusRepository>()));
    });
}

// Built once, on the first call, and read by several tests, so a fill must not rely on state a
// previous test left. The keys are the blueprints' file names. As a map it is walked in the order
// of the keys, not in the order written here, which matters when one dialog's fill leaves
// something behind for the next.
const std::map<std::string, Fill>& Openers() {
    static const std::map<std::string, Fill> openers = {
        {"ActivityIndicatorDialog", Nothing},
        {"SeasonalPromoDialog", PromoOpener("SeasonalPromoDialog")},
        {"CustomPromoDialog", PromoOpener("CustomPromoDialog")},
        // The season pass's dialogs, as the map button, the screen and the introduction open them.
        {"SeasonPassForceRewardDialog",
         As<Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassForceRewardDialog>(
             [](Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassForceRewardDialog* d) {
                 // The pass is installed before Setup, since the dialog reads the sources and the
                 // hooks while it is being filled.
                 ShownSeasonPass::Install();
                 d->Setup(ShownSeasonPass::Settings(), {"Free_0", "Free_1", "Paid_0", "Paid_1"});
             })},
        {"SeasonPassPurchaseDialog",
         As<Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassPurchaseDialog>(
             [](Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassPurchaseDialog* d) {
                 ShownSeasonPass::Install();
                 d->Setup(false, false);
             })},
        {"GoalClaimOverlay_SeasonPass",
         As<Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassQuestClaimDialog>(
             [](Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassQuestClaimDialog*
                    d) {
                 ShownSeasonPass::Install();
                 d->Setup({}, ShownSeasonPass::Settings(), [] {});
             })},
        {"SeasonPassFTUEDialog",
         As<Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassFTUEDialog>(
             [](Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassFTUEDialog* d) {
                 ShownSeasonPass::Install();
                 d->Setup();
             })},
        {"EventStartDialog", As<EventStartDialog>([](EventStartDialog* d) {
             // Needs the event sources standing before it is initialised. In a run over the whole
             // table the event stays up for the dialogs after it, until the fixture ends it.
             ShippedEvent::Use();
             d->Initialize([] {}, std::vector<std::shared_ptr<CrateItemDataBase>>{LeaderboardCoins()});
         })},
        {"AppTrackingWarningDialog", As<AppTrackingWarningDialog>([](AppTrackingWarningDialog* d) {
             d->Initialize(Texts().Get(UiTexts::appTrackingWarningDialogTitle).GetLocalized(),
                           Texts().Get(UiTexts::appTrackingWarningDialogBody).GetLocalized(),
                           Texts().Get(UiTexts::appTrackingOpenAppSettingsButton).GetLocalized(),
                           Texts().Get(UiTexts::appTrackingCloseButton).GetLocalized(), {}, {});
         })},
        {"BasicDialog", As<GameBasicDialog>([](GameBasicDialog* d) {
             d->Initialize(Texts().Get(UiTexts::videoAdsNoAdsAvailableTitle).GetLocalized(),
                           Texts().Get(UiTexts::videoAdsNoAdsAvailableContent).GetLocalized(),
                           Texts().Get(DataTexts::okButton).GetLocalized(), {}, {});
         })},
        // The account deletion's three dialogs, with the flow's texts as it ships them.
        {"DeleteAccDialog", As<Features::Dialogs::DeleteAcc::DeleteAccDialog>(
                                [](Features::Dialogs::DeleteAcc::DeleteAccDialog* d) {
                                    // The flow's texts are the defaults of its settings struct, so
                                    // making one is enough to get the wording the program shows,
                                    // without running the flow. The keyword goes in with them, as
                                    // the dialog compares what the player types.
                                    const Features::AccountDeletion::AccountDeletionSettings texts;
                                    d->Setup({texts.promptHeader, texts.promptMessage, texts.confirmKeyword,
                                              texts.confirmPromptText, texts.confirmButtonText,
                                              texts.cancelButtonText});
                                })},
        {"DeleteAccInProgress", As<GameBasicDialog>([](GameBasicDialog* d) {
             const Features::AccountDeletion::AccountDeletionSettings texts;
             // Waiting and finished are two fills of the same basic dialog class under different
             // keys. While the deletion runs there is nothing to press, so the button text is
             // empty here; the finished form gives one.
             d->Initialize(texts.inProgressHeader, texts.inProgressMessage, "", {}, {}, true, false, false);
         })},
        {"DeleteAccConfirm", As<GameBasicDialog>([](GameBasicDialog* d) {
             const Features::AccountDeletion::AccountDeletionSettings texts;
             d->Initialize(texts.completedHeader, texts.completedMessage, texts.completedNextButtonText, {},
                           {}, true, false, true);
         })},
        {"BuyAutoCollectDialog", As<BuyAutoCollectDialog>([](BuyAutoCollectDialog* d) {
             // The business comes from the map where there is one, so the dialog shows the state
             // the panel shows. The assertion leaves this fill and not the test, so a town without
             // a business is one failure among the others.
             auto business = FirstBusiness();
             ASSERT_NE(business, nullptr);
             d->Show(business);
         })},
        {"BuyCharacterUpgradeDialog", As<BuyCharacterUpgrade>([](BuyCharacterUpgrade* d) {
             auto character = FirstCharacter();
             ASSERT_NE(character, nullptr);
             d->Setup(character, {});
         })},
        {"UpgradeBusinessDialog", As<Features::Screens::CharacterScreen::UpgradeBusinessDialog>(
                                      [](Features::Screens::CharacterScreen::UpgradeBusinessDialog* d) {
                                          auto business = FirstBusiness();
                                          ASSERT_NE(business, nullptr);
                                          d->Setup(business, [](const std::shared_ptr<Business>&) {});
                                      })},
        {"BuyUpgradeBusinessDialog", As<Features::Screens::CharacterScreen::BuyUpgradeBusinessDialog>(
                                         [](Features::Screens::CharacterScreen::BuyUpgradeBusinessDialog* d) {
                                             auto business = FirstBusiness();
                                             ASSERT_NE(business, nullptr);
                                             d->Setup(business, [](const std::shared_ptr<Business>&) {});
                                         })},
        {"CardRewardDialog", As<CardReward>([](CardReward* d) {
             auto character = FirstCharacter();
             ASSERT_NE(character, nullptr);
             // The cast takes the const off, because the dialog wants data it could change while
             // the character hands it out as read-only. Three cards of one character make a single
             // card view with an amount, hence the count of one below.
             d->Initialize(std::const_pointer_cast<AbstractCharacterData>(character->abstractCharacterData()),
                           3);
             ASSERT_EQ(d->cards().size(), 1u);
         })},
        {"CharacterInfoDialog", As<CharacterInfo>([](CharacterInfo* d) {
             // The Baker: a character whose first levels carry perks.
             std::shared_ptr<AbstractCharacterData> shown;
             // Looks for the character with the highest number of upgrade bonuses. The comparison
             // is strict, so among equals the earlier one stays: with counts 2, 5 and 5 the second
             // is shown. The most bonuses means the longest list of rows, which is the case most
             // likely to run out of its rectangle.
             for (const auto& data : DataManager::instance()->allPermanentCharactersData())
                 if (std::dynamic_pointer_cast<CharacterData>(data) != nullptr &&
                     (!shown || data->GetUpgradeBonusCount() > shown->GetUpgradeBonusCount()))
                     shown = data;
             ASSERT_NE(shown, nullptr);
             d->Setup(shown);
         })},
        {"LegendaryCardUpgradeDialog", As<LegendaryCardUpgrade>([](LegendaryCardUpgrade* d) {
             auto character = FirstCharacter();
             ASSERT_NE(character, nullptr);
             d->Setup(std::const_pointer_cast<AbstractCharacterData>(character->abstractCharacterData()));
             // No event is playable: the plain OK shows alone.
             EXPECT_TRUE(d->_okayButtonNode.Get()->activeSelf());
             EXPECT_FALSE(d->_goToEventButtonNode.Get()->activeSelf());
         })},
        {"CostumeBonusesDialog", As<CostumeBonuses>([](CostumeBonuses* d) {
             // The character with the most costumes, so a costume's previewer shows.
             std::shared_ptr<AbstractCharacterData> most;
             // The same search as for the character info, by number of costumes. Repeaters in the
             // list are left out by the cast.
             for (const auto& data : DataManager::instance()->allPermanentCharactersData())
                 if (std::dynamic_pointer_cast<CharacterData>(data) != nullptr &&
                     (!most || data->allCostumeData().size() > most->allCostumeData().size()))
                     most = data;
             ASSERT_NE(most, nullptr);
             d->Setup(most);
         })},
        {"ConversionDialog", As<ConversionDialog>([](ConversionDialog* d) {
             UseGameData();
             const auto shard = FirstShardData();
             ASSERT_NE(shard, nullptr);
             // Seven shards turned into one character. Both ends are given as the common base of
             // shards and characters, the form the result carries them in, and the target is the
             // character that this very shard unlocks, so the two pictures belong together.
             ConversionResult result;
             result.convertFromAmount = 7;
             result.convertFromObject.conversionObject = std::shared_ptr<IProgressData>(shard);
             result.convertToAmount = 1;
             result.convertToObject.conversionObject =
                 std::shared_ptr<IProgressData>(shard->unlockData().abstractCharacterData());
             d->Setup(Texts().Get(MapTexts::shardConversionDialogTitle).GetLocalized(),
                      Texts().Get(MapTexts::shardConversionDialogDescription).GetLocalized(), result);
             // The button is turned on by hand at the end of the fill, so the dialog is checked in
             // the state in which it can be pressed.
             d->EnableButton();
         })},
        {"CostumeSelectorDialog", As<CostumeSelectorDialog>([](CostumeSelectorDialog* d) {
             auto character = FirstCharacter();
             ASSERT_NE(character, nullptr);
             d->Setup(character->abstractCharacterData());
         })},
        // The leaderboards' dialogs, as the event leaderboard controller opens them.
        {"EventLeaderboardDialog",
         As<Leaderboards::EventLeaderboardDialog>([](Leaderboards::EventLeaderboardDialog* d) {
             // The order follows the dialog's own set-up: the rewards first, then the tabs, the
             // chosen tab, its loading state switched off, and the rows last. Rows drawn while the
             // tab still shows as loading would not be what the player gets to see.
             ShownLeaderboards::Install();
             d->SetLeaderboardRewards(ShownLeaderboards::Tiers());
             // The squad's tab, its bucket come (as Setup ends with the game's boards running).
             d->_tabGroup->Setup();
             d->_tabGroup->SelectTab(d->_globalTab.Get());
             d->_globalTab->ShowLoadingState(false);
             d->_globalTabText->SetText("SQUAD #3");
             ShownLeaderboards::Show(d->_globalLeaderboard->_leaderboardScroller.Get(),
                                     Leaderboards::LeaderboardType::GlobalEvent);
         })},
        {"EventResultsLeaderboardDialog",
         As<Leaderboards::EventResultsLeaderboardDialog>([](Leaderboards::EventResultsLeaderboardDialog* d) {
             // The same steps as the running event's board, on the results dialog, which takes its
             // rewards through another method and holds a scroller of its own.
             ShownLeaderboards::Install();
             d->SetEventRewards(ShownLeaderboards::Tiers());
             d->_tabGroup->Setup();
             d->_tabGroup->SelectTab(d->_globalTab.Get());
             d->_globalTab->ShowLoadingState(false);
             d->_globalTabText->SetText("SQUAD #3");
             ShownLeaderboards::Show(d->_globalResultsLeaderboard->_leaderboardScroller.Get(),
                                     Leaderboards::LeaderboardType::GlobalEvent);
         })},
        {"LeaderboardRewardsDialog",
         As<Leaderboards::LeaderboardRewardsDialog>([](Leaderboards::LeaderboardRewardsDialog* d) {
             ShownLeaderboards::Install();
             const Leaderboards::LeaderboardResults squad = ShownLeaderboards::Squad();
             // The provider stands for the player by the name "Me", the name the squad's active
             // entry carries. With another name the dialog would be given a player who is not in
             // the results.
             auto provider = std::make_shared<Leaderboards::GlobalLeaderboardPlayerProvider>(
                 std::make_shared<Leaderboards::ActiveGlobalPlayer>(std::string("Me"), nullptr));
             // Results and rewards are both in place before Setup, which is the call that lays the
             // dialog out from them.
             d->SetResults(provider, squad);
             d->SetLeaderboardRewards(ShownLeaderboards::Tiers());
             d->Setup(1);
         })},
        {"RewardTierDialog", As<Leaderboards::RewardTierDialog>([](Leaderboards::RewardTierDialog* d) {
             ShownLeaderboards::Install();
             // The server's tiers come first and Setup then picks the first of the four. The 4 is
             // the number of tiers that ShownLeaderboards::Tiers makes.
             d->SetupWithServerData(1, ShownLeaderboards::Tiers());
             d->Setup(1, 4);
         })},
        {"FacebookFriendsLeadboardDialog", As<FacebookFriendsDialog>([](FacebookFriendsDialog* d) {
             // Its blueprint carries the dialog with every part wired, the dim under its errors off.
             EXPECT_TRUE(d->_closeButton && d->_overlay && !d->_overlay->activeSelf());
             d->Setup();
         })},
        {"FacebookLiquorBonusDialog",
         As<FacebookLiquorBonusDialog>([](FacebookLiquorBonusDialog* d) { d->Setup(); })},
        {"LinkDeviceGeneralDialog", As<LinkDeviceGeneralDialog>([](LinkDeviceGeneralDialog* d) {
             d->SetContent(Texts().Get(BackendTexts::linkCodeRejectedByServer).GetLocalized());
         })},
        {"LinkDevicePlatformDialog", Nothing},
        {"LinkDeviceSamePlatformConfirmationDialog",
         As<LinkDeviceSamePlatformConfirmationDialog>([](LinkDeviceSamePlatformConfirmationDialog* d) {
             // Remote and local state differ in each value shown, so a dialog that put one side's
             // figures under the other heading could be seen in its picture.
             d->SetRemoteContentDetails("Season 1", "2026-12-01 10:00", 120, 40);
             d->SetLocalContentDetails("Season 2", "2026-12-30 18:00", 35, 12);
         })},
        {"LinkDeviceSuccessDialog", Nothing},
        {"LinkSamePlatformDialog", Nothing},
        {"NewsDialog", As<NewsDialog>([](NewsDialog* d) { d->Setup(std::nullopt); })},
        {"NotificationPermissionsDialog",
         As<NotificationPermissionsDialog>([](NotificationPermissionsDialog* d) {
             // The last argument is a function and not a number: the dialog asks for the seconds
             // itself. An hour, 3600 seconds, is what it gets.
             d->Initialize(Texts().Get(UiTexts::notificationDialogContent).GetLocalized(), "shopsFull",
                           [] { return int64_t(3600); });
         })},
        {"UpgradableInfoDialog", As<UpgradableInfo>([](UpgradableInfo* d) {
             auto character = FirstCharacter();
             ASSERT_NE(character, nullptr);
             d->SetupDialog(character);
         })},
        {"UpgradeCardDialog", As<UpgradeCard>([](UpgradeCard* d) {
             auto character = FirstCharacter();
             ASSERT_NE(character, nullptr);
             d->SetupDialog(std::shared_ptr<ICharacter>(character));
         })},
        {"ZoltcoinUpsellDialog", Nothing},
        {"BuildInfoDialog", As<BuildInfoDialog>([](BuildInfoDialog* d) { d->Show(); })},
        {"ConnectedDialog", As<ConnectedDialog>([](ConnectedDialog* d) {
             d->Initialize(Texts().Get(UiTexts::connectedTitle).GetLocalized(),
                           Texts().Get(UiTexts::connectedContent).GetLocalized(),
                           Texts().Get(UiTexts::connectedSignOutButton).GetLocalized(),
                           Texts().Get(UiTexts::connectedAchievementsButton).GetLocalized(), {}, {});
         })},
        {"ExitConfirmDialog", As<ExitConfirmDialog>([](ExitConfirmDialog* d) { d->Initialize(); })},
        {"FTUEDialog", As<FTUEDialog>([](FTUEDialog* d) {
             d->Initialize("Your first shop", "Tap BUILD! to open the bakery and start earning.",
                           Texts().Get(UiTexts::gotIt).value_or(""), 0);
         })},
        {"GameCreditsDialog", As<GameCreditsDialog>([](GameCreditsDialog* d) { d->Setup(); })},
        {"HelpDialog", Nothing},
        {"NewBusinessDialog", As<GameNewBusinessDialog>([](GameNewBusinessDialog* d) {
             auto business = FirstBusiness();
             ASSERT_NE(business, nullptr);
             d->Setup(business, [] {});
             // Ends the reveal by hand, since the continue and share buttons belong to the state
             // after it. The checks below also need a screen reader to be set, so this fill is
             // meant for a fixture booted through BootReadingTheScreen.
             d->HandleAnimationComplete();
             // The booted share service turns the share button on beside the continue button.
             ASSERT_NE(d->_shareButton.Get(), nullptr);
             EXPECT_TRUE(d->_shareButton.Get()->activeInHierarchy());
             EXPECT_NE(d->_shareButton.Get()->GetComponentInChildren<ShareButton>(), nullptr);
         })},
        {"NewCharacterDialog", As<NewCharacterDialog>([](NewCharacterDialog* d) {
             UseGameData();
             auto character = FirstCharacter();
             ASSERT_NE(character, nullptr);
             d->Setup(character->abstractCharacterData(), [] {});
             // Skips the reveal in the same way as the new-business dialog. Without it the checks
             // would measure a dialog in the middle of its animation, its buttons still hidden.
             d->HandleAnimationComplete();
             // The share button shows beside the continue button (its picture is checked with the rest).
             ASSERT_NE(d->_shareButton.Get(), nullptr);
             EXPECT_TRUE(d->_shareButton.Get()->activeInHierarchy());
             EXPECT_NE(d->_shareButton.Get()->GetComponentInChildren<ShareButton>(), nullptr);
         })},
        {"NewRepeaterCharacterDialog", As<NewRepeaterCharacterDialog>([](NewRepeaterCharacterDialog* d) {
             UseGameData();
             for (const auto& data : DataManager::instance()->allPermanentCharactersData())
                 if (std::dynamic_pointer_cast<RepeaterData>(data) != nullptr)
                     d->Setup(data, [] {});
             d->HandleAnimationComplete();
         })},
        {"NotEnoughCurrencyDialog",
         As<NotEnoughCurrency>([](NotEnoughCurrency* d) { d->Setup(UserDataCurrency::Liquor); })},
        {"OffSeasonUpgradeDialog", As<GameOffSeasonUpgradeDialog>([](GameOffSeasonUpgradeDialog* d) {
             // The Baker, whose perks act on the Bakery.
             for (const auto& data : DataManager::instance()->allPermanentCharactersData())
                 if (data->GetDataName() == "The Baker")
                     d->Setup(std::make_shared<Character>(data));
         })},
        // A character's reveal story on its stage, at its first line: the
        // courier calls from off screen, so the line shows at the edge.
        {"PlotPointDialog", As<PlotPointDialog>([](PlotPointDialog* d) {
             UseGameData();
             // Repeaters are recognised by their data class. The loop stops at the first one, so a
             // single story is started on the dialog however many repeaters the content holds.
             for (const auto& data : DataManager::instance()->allPermanentCharactersData())
                 if (std::dynamic_pointer_cast<RepeaterData>(data) != nullptr) {
                     d->Run(
                         Moorfield::Services::AssetManagement::LoadedAsset(data->unlockCharacterPlotPoint()),
                         {});
                     break;
                 }
             // A story that found its stage has a template; null here means that the run did not
             // start or that the stage's blueprint is missing. The share button is checked in two
             // steps, first that it exists and then that it is shown, to tell a blueprint fault
             // from a hidden button.
             ASSERT_NE(d->stageTemplate(), nullptr);
             // A line lets the player share it: the button shows (its picture is checked with the rest).
             ASSERT_NE(d->shareButton(), nullptr) << "the blueprint embeds the share button";
             EXPECT_TRUE(d->shareButtonShown());
         })},
        {"RateGameDialog", As<RateGameDialog>([](RateGameDialog* d) { d->Setup(false); })},
        {"RateLaterDialog", Nothing},
        {"SettingsDialog", As<SettingsDialog>([](SettingsDialog* d) { d->Setup(); })},
        {"SignInDialog", As<GameBasicDialog>([](GameBasicDialog* d) {
             d->Initialize(Texts().Get(UiTexts::signInTitle).GetLocalized(),
                           Texts().Get(UiTexts::signInContent).GetLocalized(),
                           Texts().Get(UiTexts::signInButton).GetLocalized(), {}, {});
         })},
        {"SignOutConfirmationDialog", As<YesNoDialog>([](YesNoDialog* d) {
             d->Initialize(Texts().Get(UiTexts::signOutConfirmationTitle).GetLocalized(),
                           Texts().Get(UiTexts::signOutConfirmationContent).GetLocalized(),
                           Texts().Get(UiTexts::signOutConfirmationButton).GetLocalized(),
                           Texts().Get(UiTexts::stayConnectedButton).GetLocalized(), {}, {});
         })},
        {"TempSettingsDialog", Nothing},
        {"UnlockReadyDialog", As<UnlockReadyDialog>([](UnlockReadyDialog* d) {
             UseGameData();
             const auto shard = FirstShardData();
             ASSERT_NE(shard, nullptr);
             d->Setup(nullptr, shard->unlockData().abstractCharacterData());
         })},
        {"CrateDialog",
         As<Features::Crates::Dialog::CrateDialog>([](Features::Crates::Dialog::CrateDialog* d) {
             using Features::Crates::Dialog::CrateDialog;
             // The call gives the dialog its drawn items and shows it closed. The tap that follows
             // goes straight to the handler and not through the input, because the fill runs while
             // the dialog is being opened and no frame has laid it out yet.
             d->Show(GivenItems(), CrateDialogChestArt::Bronze, CrateType::Breakpoint,
                     CrateDialog::CrateDialogTelvarData("Bakery", "crate", "Breakpoint", "crate", 1500),
                     false);
             // Opened, the first card turned over and its reveal ended.
             d->HandleButtonTapped();
         })},
        {"CrateContentsDialog",
         As<Features::Crates::Dialog::CrateContentsDialog>(
             [](Features::Crates::Dialog::CrateContentsDialog* d) { d->Initialize(ShownCrate()); })},
        {"GachaOddsDialog", As<GachaOddsDialog>([](GachaOddsDialog* d) { d->Setup(*ShownCrate()); })},
        {"TrunkConfirmDialog",
         As<Features::Crates::Dialog::TrunkConfirmDialog>(
             [](Features::Crates::Dialog::TrunkConfirmDialog* d) {
                 auto crate = ShownCrate();
                 // The made crate has neither name nor chest of its own, and the confirmation
                 // shows both. The price of 120 is given with it, so nothing is looked up in the
                 // season's list.
                 crate->_obsoleteDisplayName = "Gold Trunk";
                 crate->_chestArt = CrateDialogChestArt::Gold;
                 auto character = FirstCharacter();
                 ASSERT_NE(character, nullptr);
                 d->Setup({crate, 120, UserDataCurrency::ZoltCoins, character->abstractCharacterData()});
             })},
        // The season's gold trunk, at its price.
        {"TrunkCardDialog", As<TrunkCardDialog>([](TrunkCardDialog* d) {
             const auto* seasons = DataManager::instance()->allSeasonDatas();
             ASSERT_TRUE(seasons != nullptr && !seasons->empty());
             // The season's list is searched for its gold crate and the dialog set up from that
             // entry. When none is found Setup is not called at all, and the assertion after the
             // loop reports it by finding the dialog without crate data.
             for (const auto& entry : seasons->front()->storeTrunkCrates())
                 if (entry.crateData() != nullptr && entry.crateData()->crateType() == CrateType::StoreGold)
                     d->Setup(entry, nullptr);
             ASSERT_TRUE(d->data().crateData() != nullptr) << "the first season sells a gold trunk";
         })},
        {"CreditDialog", As<CreditDialog>([](CreditDialog* d) {
             // A service of its own, with the standard credit types added and a claims record that
             // knows nothing. The answer "not claimed" is what lets the credit into the queue;
             // claiming does nothing, so the shown credit leaves no trace in the player's record.
             CreditService credits;
             credits.AddStandardCreditTypes();
             credits.claims.isClaimed = [](const std::string&) { return false; };
             credits.claims.claim = [](const std::string&) {};
             credits.QueueCreditsFromJSON(Engine::ParseJson(
                 R"({"e": {"message": "Sorry for the wait!", "creditItems": {"zoltCoins": 50, "cash": 125000}}})"));
             // One message with two items makes one queued entry, and the dialog draws one line
             // for each of its items. The queue is checked before its front is read, since reading
             // the front of an empty one is undefined.
             ASSERT_EQ(credits.queue().size(), 1u);
             const auto& entry = *credits.queue().front();
             d->Show(entry.credits, entry.message);
             ASSERT_EQ(d->lineCount(), 2u);
         })},
        {"DeeplinkRewardCollectedDialog", As<DeeplinkRewardDialog>([](DeeplinkRewardDialog* d) {
             // Three currencies in the document must come out as three rewards. The count is taken
             // twice, after parsing and after the fill, so a failure tells whether the service or
             // the dialog dropped one.
             CreditService credits;
             credits.AddStandardCreditTypes();
             // The names and pictures of the shipped data, as the program gives them.
             credits.context().data = [] { return static_cast<const DataManager*>(DataManager::instance()); };
             // The pictures come from the core configuration, asked for at each call. The reward
             // views name and picture themselves through this context, so it has to be filled
             // before the rewards are made.
             credits.context().currencyIcon =
                 [](UserDataCurrency currency) -> std::shared_ptr<const Engine::Sprite> {
                 return DataManager::instance()->coreConfigurationData()->GetCurrencySpriteFromCurrency(
                     currency, UserDataContent::Permanent, nullptr);
             };
             auto rewards = credits.MakeCreditsFromJSON(
                 Engine::ParseJson(R"({"zoltCoins": 50, "liquor": 20, "cash": 125000})"), "deeplink");
             ASSERT_EQ(rewards.size(), 3u);
             d->Initialize(rewards, "Thanks for following us!", std::nullopt);
             ASSERT_EQ(d->rewards().size(), 3u);
         })},
        {"GoalClaimedDialog", As<GoalClaimedDialog>([](GoalClaimedDialog* d) {
             // Made in memory with just what the dialog reads: a currency and an amount, the
             // amount as an equation's text. The callback, which would pay the goal out, does
             // nothing. The expected kind shows that the dialog chose the currency layout and not
             // the one for a crate or a card.
             auto goal = std::make_shared<GoalTargetData>();
             goal->name = "ShownGoal";
             goal->_rewardCurrency = UserDataCurrency::ZoltCoins;
             goal->_rewardAmount = EconomyEquationField("_rewardAmount", "25");
             d->Setup(goal, [](std::shared_ptr<GoalTargetData>, bool, float, float, double) {});
             ASSERT_EQ(d->presentation().kind, GoalClaimPresentation::Kind::Currency);
         })},
        {"NewSeasonDialog", As<NewSeasonDialog>([](NewSeasonDialog* d) {
             const auto& seasons = DataManager::instance()->allPermanentSeasonsData;
             ASSERT_FALSE(seasons.empty());
             d->Show(seasons.front());
         })},
        {"TimeSkipLaterDialog", As<TimeSkipLaterDialog>([](TimeSkipLaterDialog* d) {
             d->Setup(72,
                      DataManager::instance()->coreConfigurationData()->GetCurrencySpriteFromCurrency(
                          UserDataCurrency::Cash, UserDataContent::Permanent, nullptr),
                      3.5e9, -1);
         })},
        {"TimeSkipCompleteDialog",
         As<TimeSkipCompleteDialog>([](TimeSkipCompleteDialog* d) { d->Setup(24, 3.5e9, -1); })},
        {"VideoAdConfirmDialog",
         As<VideoAdConfirmDialog>([](VideoAdConfirmDialog* d) { d->Initialize({}, {}); })},
        {"VideoAdWithBonusConfirmDialog",
         As<VideoAdWithBonusConfirmDialog>(
             [](VideoAdWithBonusConfirmDialog* d) { d->Initialize({}, false, {}); })},
        {"VideoAdSuccessDialog", As<VideoAdSuccessDialog>([](VideoAdSuccessDialog*) {})},
        {"LiquorAdConfirmDialog",
         As<LiquorAdConfirmDialog>([](LiquorAdConfirmDialog* d) { d->Initialize({}, {}, {}, false); })},
        {"LiquorAdSuccessfulDialog",
         As<LiquorAdSuccessfulDialog>([](LiquorAdSuccessfulDialog* d) { d->Initialize(); })},
        {"WelcomeBackDialogWithAd", As<WelcomeBackDialogWithAd>([](WelcomeBackDialogWithAd* d) {
             // The figures of this dialog and the next go together: 81350 doubled is the 162700
             // that the result dialog shows once the video has paid. Change both or neither.
             d->Show(Engine::TimeSpan::FromHours(5), 81350, 2, false, UserDataContent::Permanent);
         })},
        {"WelcomeBackDialogWithAdResult",
         As<WelcomeBackDialogWithAdResult>([](WelcomeBackDialogWithAdResult* d) { d->Show(162700); })},
        {"OfferwallInfoDialog", As<OfferwallInfoDialog>([](OfferwallInfoDialog* d) {
             d->Setup(OfferwallInfoDialog::ContentType::NotConnected);
         })},
        {"OfferwallCompleteDialog",
         As<OfferwallCompleteDialog>([](OfferwallCompleteDialog* d) { d->Setup(1250); })},
        // A caught floating ad's liquor, offered to be tripled by a video.
        {"FloatingAdRewardDialog",
         As<Features::FloatingAds::FloatingAdRewardDialog>(
             [](Features::FloatingAds::FloatingAdRewardDialog* d) {
                 using namespace Features::FloatingAds;
                 // The sources are shared by all dialogs of this class and are set again at each
                 // fill. They give the texts, the currency's name and its picture, each asked from
                 // the data at the moment of use.
                 auto& sources = FloatingAdRewardDialog::sources();
                 sources.texts = [] { return DataManager::instance()->uiLocalizationSettings(); };
                 sources.currencyName = [](UserDataCurrency currency) {
                     return DataManager::instance()->uiLocalizationSettings()->GetCurrencyString(
                         currency, UserDataContent::Permanent, nullptr);
                 };
                 sources.currencySprite = [](UserDataCurrency currency) {
                     return DataManager::instance()->coreConfigurationData()->GetCurrencySpriteFromCurrency(
                         currency, UserDataContent::Permanent, nullptr);
                 };
                 // Only the soft row begins with something other than 0, so the draw has one
                 // outcome to choose and the reward is liquor. Its next value, 25, comes back as
                 // the amount text "x25" at the end of the fill.
                 RewardSettings table;
                 table.idle = {0, 60, 0, 1};
                 table.soft = {1, 25, 100, 3};
                 table.hard = {0, 5, 0, 1};
                 FloatingAdReward::Sources draws;
                 // A fixed number in place of a random one, so the reward and with it the length
                 // of the shown text stay the same in each run.
                 draws.unit = [] { return 0.5f; };
                 const FloatingAdReward reward(table, draws);
                 ASSERT_EQ(reward.currency(), UserDataCurrency::Liquor);
                 d->Setup(
                     reward, [] {}, [] {});
                 ASSERT_EQ(FloatingAdRewardDialog::AmountText(reward), "x25");
             })},
        {"PurchaseSuccessfulDialog", As<PurchaseSuccessfulDialog>([](PurchaseSuccessfulDialog* d) {
             const auto& store = DataManager::instance()->storeConfigurationData;
             ASSERT_NE(store, nullptr);
             const auto cards = store->zoltCoinsCardList();
             ASSERT_FALSE(cards.empty());
             // The last card of the coins list is wrapped with the amount the player received. The
             // asserts after it check that the dialog took the card and found a picture for it,
             // since a missing picture would otherwise show up as a bare shape with no hint of the
             // reason.
             d->Setup(
                 std::make_shared<StoreCurrencyRewardValueDecorator>(cards.back(), 2400), [] {}, true);
             ASSERT_NE(d->cardData(), nullptr);
             ASSERT_NE(d->cardData()->displaySprite(), nullptr);
         })},
        {"FinaleBongoBattleDialog", As<FinaleBongoBattleDialog>([](FinaleBongoBattleDialog* d) {
             // Static, because the fight goes on reading its clock after this fill has returned. A
             // local one would be gone while the dialog is still open.
             static StillClock clock;
             auto boss = ShippedBoss();
             ASSERT_NE(boss, nullptr);
             auto state = std::make_shared<FinaleBossState>();
             // The state is made ready for a fight of the boss's duration before the dialog sees
             // it, so Setup finds a fight to show instead of an empty record.
             state->InitializeBossFight(boss->duration());
             d->Setup(boss, state, clock, 4, &Texts());
             ASSERT_NE(d->fight(), nullptr);
         })},
        {"FinaleBrantCrateDialog", As<FinaleBrantCrateDialog>([](FinaleBrantCrateDialog* d) {
             // The crate coming out of white; its season-complete panel is
             // played through in the finale's test below.
             using Features::Crates::Dialog::CrateDialog;
             // The texts go in before Show, which builds what the player reads. The crate and the
             // list of given items are handed over separately, as the dialog needs the one for its
             // chest and the other for its cards.
             d->SetTexts(&Texts());
             auto crate = ShownCrate();
             d->Show(*crate, GivenItems(),
                     CrateDialog::CrateDialogTelvarData("Finale Boss Fight", "", "Finale", "crate", 0),
                     false);
         })},
        {"TimerServiceDebugDialog",
         As<Moorfield::Utilities::DebugErrors::TimerServiceDebugDialog>(
             [](Moorfield::Utilities::DebugErrors::TimerServiceDebugDialog* d) {
                 // A clock with two triggers armed together and one later:
                 // listed earlier start first, equal starts by id. It goes
                 // with the dialog, so no test sees another's clock.
                 auto* clock = Engine::Node::Create("DebugClock", d->node())->AddComponent<TimerService>();
                 clock->Initialize();
                 // Read once and used for all the dates. Two calls could fall on different moments
                 // and the triggers "Mill" and "Bakery" would no longer start together. Made in
                 // the order Mill, Bakery, Alpha, they are expected in the list as Bakery, Mill,
                 // Alpha.
                 const Engine::DateTime now = clock->now();
                 for (const char* id : {"Mill", "Bakery"})
                     clock->CreateTrigger(now, now.AddSeconds(60), [] {})->id = id;
                 clock->CreateTrigger(now.AddSeconds(5), now.AddSeconds(90), [] {})->id = "Alpha";
                 d->SetClock(clock);
                 d->Initialize();
                 // At least three rows and not exactly three, since this fill vouches for its own
                 // triggers alone. The press after it adds one more through the dialog's own
                 // button handler.
                 ASSERT_GE(d->rowCount(), 3u);
                 d->CreateTimerTrigger();
             })},
        {"DebugOptionsDialog",
         As<Moorfield::Utilities::DebugErrors::DebugOptionsDialog>(
             [](Moorfield::Utilities::DebugErrors::DebugOptionsDialog* d) {
                 using namespace Moorfield::Utilities::DebugErrors;
                 // A radio group and two rows, one of them empty.
                 static auto errors = std::make_shared<StringRadioGroupDebugOptions>(
                     std::vector<std::string>{"Refund", "Connection"}, "Verify Receipt Service",
                     "Verify Receipt Errors", false);
                 // Two sections: one with a row whose value is empty and a radio group under it,
                 // the other with a plain row and no group. That covers the layouts the dialog has
                 // to put side by side. The radio group is static, so it outlives the dialog that
                 // shows it.
                 d->Show({{"Verify Receipt Service",
                           {{"Pending receipts", "", "Verify Receipt Service"}},
                           {errors}},
                          {"Business Is Automated", {{"Bakery", "True", "Business Is Automated"}}, {}}});
             })},
        {"EndSeasonDialog", As<EndSeasonDialog>([](EndSeasonDialog* d) {
             auto boss = ShippedBoss();
             ASSERT_NE(boss, nullptr);
             d->Setup(0, &Texts(), boss->bossSprite(), [] {});
         })},
        {"WelcomeBackDialog", As<WelcomeBackDialog>([](WelcomeBackDialog* d) {
             // Two hours and seventeen minutes, which is 8220 seconds, so both parts of the time
             // text have something to show. The amount has decimals and more than six digits, to
             // be shortened by the dialog.
             d->Show(Engine::TimeSpan::FromSeconds(2 * 3600 + 17 * 60), 1234567.89);
         })},
        {"YesNoDialog", As<YesNoDialog>([](YesNoDialog* d) {
             d->Initialize(Texts().Get(UiTexts::restartPromptTitle).GetLocalized(),
                           Texts().Get(UiTexts::restartPromptDescription).GetLocalized(),
                           Texts().Get(UiTexts::restartPromptYesLabel).GetLocalized(),
                           Texts().Get(UiTexts::restartPromptNoLabel).GetLocalized(), {}, {});
         })},
        {"NewCostumeDialog", As<NewCostumeDialog>([](NewCostumeDialog* d) {
             // A costume of the Baker, owned from the start, that is not its default one.
             UseGameData();
             // Kept as character data and not as the list's base type, because Show takes one of
             // its costumes. With at least two costumes the last is not the first, which is what
             // the assertion before the call makes sure of.
             std::shared_ptr<CharacterData> baker;
             for (const auto& data : DataManager::instance()->allPermanentCharactersData())
                 if (data->GetDataName() == "The Baker")
                     baker = std::dynamic_pointer_cast<CharacterData>(data);
             ASSERT_NE(baker, nullptr);
             ASSERT_GE(baker->allCostumeData().size(), 2u);
             d->Show(baker->allCostumeData().back());
             ASSERT_NE(d->card(), nullptr);
         })},
        {"ShardInfoDialog", As<ShardInfoDialog>([](ShardInfoDialog* d) {
             UseGameData();
             const auto shard = FirstShardData();
             ASSERT_NE(shard, nullptr);
             d->Setup(shard, UserDataContent::Permanent);
         })},
        {"ShareDialog", As<ShareDialog>([](ShareDialog* d) {
             d->SetData(TownPicture(), ShareDialog::Texts::From(
                                           DataManager::instance()->shareConfigurationData.get(), &Texts()));
         })},
        {"TradingDialog", As<TradingDialog>([](TradingDialog* d) {
             // The Courier's offer as the map's bubble opens it: cash for liquor, no accept action.
             d->Initialize(
                 ShippedTrade(), nullptr, [] {}, nullptr);
             // One card for what is given and one for what is asked. The trade passed in comes
             // from the content and is not checked here, so a content without a trade fails in
             // this fill.
             ASSERT_EQ(d->cardViews().size(), 2u);
             // The offering character's head shows its picture.
             ASSERT_NE(d->_characterHead.Get(), nullptr);
             EXPECT_NE(d->_characterHead->sprite(), nullptr);
         })},
        {"TradeCompleteDialog", As<TradeCompleteDialog>([](TradeCompleteDialog* d) {
             const auto trade = ShippedTrade();
             d->SetTrade(trade);
             // The second dialog shows one side of the same trade, the currency and the quantity
             // the player receives, hence a single card.
             d->Initialize(std::make_shared<CurrencyData>(trade->givesCurrency()), trade->givesQuantity());
             ASSERT_EQ(d->cards().size(), 1u);
         })},
        {"SmallCardDialog", As<SmallCardDialog>([](SmallCardDialog* d) {
             const auto packs = DataManager::instance()->storeConfigurationData->liquorCardList(
                 UserDataContent::Permanent, {});
             ASSERT_FALSE(packs.empty());
             d->Setup(packs.front());
         })},
        {"TimeSkipConfirmDialog", As<SmallCardDialog>([](SmallCardDialog* d) {
             const auto skips = DataManager::instance()->storeConfigurationData->timeSkipList();
             // More than one skip must exist, because the second one is read right after it.
             ASSERT_GT(skips.size(), 1u);
             d->Setup(skips[1]);
         })},
        {"Store Card Dialog", As<StoreCardDialog>([](StoreCardDialog* d) {
             auto character = FirstCharacter();
             ASSERT_NE(character, nullptr);
             d->Setup(character);
         })},
        {"SubscriptionDialog", As<SubscriptionDialogView>([](SubscriptionDialogView* d) {
             // The purchase form a first-time buyer sees; the other forms have their own test.
             using Moorfield::Subscriptions::Scripts::SubscriptionDialogController;
             // The controller needs the game's texts to prepare the dialog, so the source is set
             // first. It is emptied again at the end of the fill, which keeps it from reaching
             // into the tests that install sources of their own. The controller is a local too: it
             // fills the dialog and is then done.
             SubscriptionDialogController::sources().texts = [] {
                 return DataManager::instance()->uiLocalizationSettings();
             };
             SubscriptionDialogController controller;
             controller.PrepareDialogData(ShownSubscriptionRepeater(), ShownSubscriptionProduct());
             controller.SetupPurchaseDialog(*d);
             SubscriptionDialogController::sources() = {};
         })},
        {"FreeRewardDialog",
         As<Moorfield::Services::ExternalPayment::FreeRewardDialog>(
             [](Moorfield::Services::ExternalPayment::FreeRewardDialog* d) {
                 // The confirmation of a web-shop purchase: the pack and its bonus.
                 using Features::Crates::Reward;
                 const Reward pack(RewardType::HardCurrency, CardType::None, UserDataContent::Permanent,
                                   std::string("pack"), std::string("ZoltCoins"), 100);
                 const Reward bonus(RewardType::HardCurrency, CardType::None, UserDataContent::Permanent,
                                    std::string(), std::string("Bonus ZoltCoins"), 10);
                 // The call returns a task that would end when the player answers. Nobody answers
                 // here, so it is let go and the fill returns with the dialog showing.
                 d->ShowExternalPaymentInformation({pack}, bonus, {}).Forget();
             })},
        {"BonusListingDialog", As<BonusListing>([](BonusListing* d) {
             auto business = FirstBusiness();
             ASSERT_NE(business, nullptr);
             d->Setup(business);
         })},
    };
    return openers;
}

// Names the code asks for whose dialog does not ship, and why; each is either out of the
// program's reach or a known gap of the subsystem that opens it.
const std::map<std::string, std::string>& NotReachable() {
    // Empty: at present each name found in the code is opened by a fill above. A name entered here
    // must be absent from Openers, which the first test checks, so an entry cannot linger after
    // its dialog has been added.
    static const std::map<std::string, std::string> names = {};
    return names;
}

// The dialog list the content ships, as lookup keys (the blueprints' file names).
std::vector<std::string> ShippedDialogList() {
    // Reads the settings as a file of the source tree and not through the asset manager, so the
    // list can be had without a boot. A file that cannot be read gives an empty list; the test
    // that opens the dialogs asserts against that, or it would report each dialog as not shipped.
    const auto text = Engine::Files::ReadAll(
        kSourceRoot + "/content/bundles/data/Assets/AssetBundles/Data/Settings/CoreSettings.asset");
    std::vector<std::string> names;
    if (!text)
        return names;
    const Engine::Json core = Engine::ParseJson(*text);
    // Keeps the last part of each path without its extension: a path ending in
    // "Dialogs/HelpDialog.asset" becomes "HelpDialog", the form of the keys in Openers.
    for (const auto& entry : core["_dialogConfigurationData"]["_assetReferenceDialogs"])
        names.push_back(std::filesystem::path(entry["_path"].get<std::string>()).stem().string());
    return names;
}

// Every literal lookup key the game's code hands the screen manager.
std::set<std::string> NamesTheCodeOpens() {
    // Matches a call with an optional template argument and a literal of plain letters as its
    // first argument. A key with a space or an underscore, or one held in a variable, does not
    // match; such dialogs are covered by the shipped list instead. The template part allows no
    // nested angle brackets.
    static const std::regex call(R"(ShowDialog(?:Async|Sync)\s*(?:<[^<>]*>)?\s*\(\s*"([A-Za-z]+)\")");
    static const std::regex constant(
        R"((?:kLookupKey|kDialogKey|DIALOG_NAME|DIALOG_NAME\w*)\s*=\s*"([A-Za-z]+)\")");
    // A set, so a dialog opened from several places is checked once and the failures come in the
    // order of the names.
    std::set<std::string> names;
    for (const char* folder :
         {"ads", "app", "apps", "backend", "boot", "characters", "economy", "events", "goals", "map",
          "platform", "player", "promos", "rewards", "store", "story", "ui"}) {
        // Folders are searched as they are listed, and a listed folder that does not exist is
        // passed over. Sources in a folder that is not in the list are not read, so a new module
        // that opens dialogs by a literal name has to be added to it.
        const std::filesystem::path root = std::filesystem::path(kSourceRoot) / folder;
        if (!std::filesystem::exists(root))
            continue;
        for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
            const std::string extension = file.path().extension().string();
            if (!file.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream in(file.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            // Both patterns run over the whole text of the file, not line by line, so a call whose
            // literal stands on the next line is found as well. The first group is the name
            // between the quotes.
            for (const std::regex* pattern : {&call, &constant})
                for (std::sregex_iterator it(source.begin(), source.end(), *pattern), end; it != end; ++it)
                    names.insert((*it)[1].str());
        }
    }
    return names;
}

// The smallest upright rectangle around the four corners. For a turned or mirrored element the
// corners come in another order, and taking the extremes still gives a rectangle with a width and
// a height that are not negative. Corners at (10, 20) and (110, 50) give 100 by 30.
Engine::Rect WorldRect(const Engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const auto& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}

bool Shows(const Engine::Node* node) {
    // Counts the parents as well: a node that is switched on under a hidden panel does not show.
    return node->activeInHierarchy();
}

// Names from the dialog down to the node, joined by slashes, such as "Dialog/Panel/Title". The
// walk ends at the parent of the top node, so the top's own name is included and the containers
// above it are left out. For the top node itself the loop does not run and the path is its name.
std::string PathOf(const Engine::Node* node, const Engine::Node* top) {
    std::string path = node->name();
    for (const Engine::Node* up = node->parent(); up != nullptr && up != top->parent(); up = up->parent())
        path = up->name() + "/" + path;
    return path;
}

// Looks through a child and the whole of its subtree before it goes to the next sibling, so the
// first match in drawing order of the tree wins. Hidden nodes are found too, which is why callers
// ask for visibility separately, and the starting node itself is not considered.
Engine::Node* FindBelow(Engine::Node* node, const std::string& name) {
    for (Engine::Node* child : node->children()) {
        if (child->name() == name)
            return child;
        if (Engine::Node* found = FindBelow(child, name))
            return found;
    }
    return nullptr;
}

// Whether a node counts as a widget in the overlap check. A button does in any case, an image or a
// text when it is enabled, and the text must not be empty. A group that just holds others does
// not, and without a rectangle there is nothing to compare.
bool DrawsItself(const Engine::Node* node) {
    if (node->GetComponent<Engine::RectTransform>() == nullptr)
        return false;
    const auto* image = node->GetComponent<Engine::Image>();
    const auto* text = node->GetComponent<Engine::RichText>();
    return node->GetComponent<Engine::Button>() != nullptr || (image != nullptr && image->enabled()) ||
           (text != nullptr && text->enabled() && !text->text().empty());
}

// A button that draws nothing of its own and holds nothing: a tap area, not a button one reads.
bool IsTapArea(const Engine::Node* button) {
    // An image with no opacity at all counts like no image. Such areas catch taps over a whole
    // panel and carry no label, so the label check leaves them out. As soon as the node has a
    // child or a text it is a button again and needs a label or an icon.
    const auto* image = button->GetComponent<Engine::Image>();
    return button->children().empty() && button->GetComponent<Engine::RichText>() == nullptr &&
           (image == nullptr || image->color.a == 0);
}

// The flag tells the button's own node from those inside it. A picture on the button itself is its
// background and does not count as an icon, while a picture on a child does; a text counts on
// either. A button with a pictured background and an empty label is therefore reported.
bool HasLabelOrIcon(const Engine::Node* button) {
    bool found = false;
    std::function<void(const Engine::Node*, bool)> walk = [&](const Engine::Node* node, bool own) {
        // Ends the walk early once something was found, and does not go into hidden parts, so a
        // label that is switched off does not excuse the button.
        if (found || !Shows(node))
            return;
        if (const auto* text = node->GetComponent<Engine::RichText>();
            text != nullptr && text->enabled() &&
            text->text().find_first_not_of(" \t\n") != std::string::npos)
            found = true;
        if (const auto* image = node->GetComponent<Engine::Image>();
            !own && image != nullptr && image->enabled() && image->sprite() != nullptr)
            found = true;
        for (const Engine::Node* child : node->children())
            walk(child, false);
    };
    walk(button, true);
    return found;
}

// The pictures rule (docs/decisions/ui.md): an image that draws (shown,
// enabled, not see-through, at least 2 x 2 pixels) shows a picture (a
// sprite), or is a plain surface: the backing of something that draws
// content inside it (a text or a picture), a bar (one side at least three
// times the other, and not a radial fill such as a ring), a bar's fill
// (within its track, a bar), or a backdrop (as wide as the screen, or a
// quarter of the screen or more). Anything else is a flat shape standing
// where a picture is meant.
bool DrawsContent(const Engine::Node* node) {
    // A text of blanks and line ends is treated as no text. For pictures the limit of 0.02 on the
    // opacity leaves out images that are there but cannot be seen.
    if (const auto* text = node->GetComponent<Engine::RichText>();
        text != nullptr && text->enabled() && text->text().find_first_not_of(" \t\n") != std::string::npos)
        return true;
    const auto* image = node->GetComponent<Engine::Image>();
    return image != nullptr && image->enabled() && image->sprite() != nullptr && image->color.a > 0.02f;
}

// Whether content that draws within `area` lies in the subtree of `node` (itself included).
bool ContentWithin(const Engine::Node* node, const Engine::Rect& area) {
    if (!Shows(node))
        return false;
    // The overlap is tested with strict comparisons, so content that merely touches the edge of
    // the area is not within it: for an area ending at x 100, a text that starts at 100 does not
    // count. A node that fails here does not end the search, since its children may lie elsewhere.
    if (DrawsContent(node))
        if (const auto* rect = node->GetComponent<Engine::RectTransform>()) {
            const Engine::Rect r = WorldRect(*rect);
            if (r.xMin() < area.xMax() && r.xMax() > area.xMin() && r.yMin() < area.yMax() &&
                r.yMax() > area.yMin())
                return true;
        }
    for (const Engine::Node* child : node->children())
        if (ContentWithin(child, area))
            return true;
    return false;
}

// A backing: content draws over it, from its own children or from the
// siblings drawn after it (a dialog's panel lies under its texts and buttons).
bool HoldsContent(const Engine::Node* node) {
    // The node must have a RectTransform, which the caller has checked already. Its children are
    // looked at first, as a panel that holds its content itself is the simple case.
    const Engine::Rect area = WorldRect(*node->GetComponent<Engine::RectTransform>());
    for (const Engine::Node* child : node->children())
        if (ContentWithin(child, area))
            return true;
    const Engine::Node* parent = node->parent();
    if (parent == nullptr)
        return false;
    // Turns true once the loop has passed the node, and is set after the test, so the node does
    // not count as its own content. Siblings before it are drawn beneath it and cannot be what it
    // backs.
    bool after = false;
    for (const Engine::Node* sibling : parent->children()) {
        if (after && ContentWithin(sibling, area))
            return true;
        after = after || sibling == node;
    }
    return false;
}

// A bar's fill: it lies within its parent, an image drawn as a bar (its
// track), however short the fill is.
bool FillsABar(const Engine::Node* node, const Engine::Rect& world) {
    // Each step guards the next: without a parent there is no track, and a track must be an
    // enabled, visible image. A parent that is itself a partly filled image is a fill and not a
    // track.
    const Engine::Node* parent = node->parent();
    const auto* track = parent != nullptr ? parent->GetComponent<Engine::Image>() : nullptr;
    const auto* rect = parent != nullptr ? parent->GetComponent<Engine::RectTransform>() : nullptr;
    if (track == nullptr || rect == nullptr || !track->enabled() || track->color.a <= 0.02f ||
        track->type == Engine::Image::Type::Filled)
        return false;
    const Engine::Rect bar = WorldRect(*rect);
    // One unit of tolerance, so a fill placed by rounded numbers still lies within its track. With
    // a track of 300 by 20, a fill of 12 by 20 is too short to count as a bar by its own sides and
    // is accepted here for where it lies.
    constexpr float slack = 1;
    return std::max(bar.width, bar.height) >= 3 * std::min(bar.width, bar.height) &&
           world.xMin() >= bar.xMin() - slack && world.xMax() <= bar.xMax() + slack &&
           world.yMin() >= bar.yMin() - slack && world.yMax() <= bar.yMax() + slack;
}

// Walks what shows and reports enabled images without a sprite that none of the exceptions covers.
// The sizes are taken in world units, after scaling. On the fixture's 720 x 1280 screen a backdrop
// is an image at least 648 wide or one that covers 230400 square units or more.
std::vector<std::string> ShapesWithoutPictures(const Engine::Node* top) {
    std::vector<std::string> faults;
    const float screenWidth = float(Engine::Device::facts().screenWidth);
    const float screenHeight = float(Engine::Device::facts().screenHeight);
    std::function<void(const Engine::Node*)> walk = [&](const Engine::Node* node) {
        if (!Shows(node))
            return;
        const auto* image = node->GetComponent<Engine::Image>();
        const auto* rect = node->GetComponent<Engine::RectTransform>();
        if (image != nullptr && rect != nullptr && image->enabled() && image->color.a > 0.02f &&
            image->sprite() == nullptr) {
            const Engine::Rect world = WorldRect(*rect);
            const float w = world.width, h = world.height;
            // A filled image that is not filled along a straight side is drawn as a ring or a
            // wedge. It is not excused as a bar or for having content inside, since its shape
            // needs a picture whatever lies on it; as a backdrop it still passes.
            const bool radial = image->type == Engine::Image::Type::Filled &&
                                image->fillMethod != Engine::Image::FillMethod::Horizontal &&
                                image->fillMethod != Engine::Image::FillMethod::Vertical;
            // Leaves out what the player cannot see: images thinner than two units and fills that
            // stand at zero.
            const bool drawn =
                w >= 2 && h >= 2 && !(image->type == Engine::Image::Type::Filled && image->fillAmount() <= 0);
            // The limit includes the exact ratio: 90 by 30 is a bar, 89 by 30 is not.
            const bool bar = !radial && std::max(w, h) >= 3 * std::min(w, h);
            const bool backdrop = w >= 0.9f * screenWidth || w * h >= 0.25f * screenWidth * screenHeight;
            if (drawn && !bar && !backdrop && (radial || (!HoldsContent(node) && !FillsABar(node, world))))
                faults.push_back("a flat shape where a picture is meant: " + PathOf(node, top) + " (" +
                                 std::to_string(int(w)) + " x " + std::to_string(int(h)) + ")");
        }
        for (const Engine::Node* child : node->children())
            walk(child);
    };
    walk(top);
    return faults;
}

// What is wrong with a dialog as it shows now, one line a fault.
std::vector<std::string> Faults(const Engine::Node* dialog) {
    // One walk over the showing nodes looks at buttons, texts and siblings, and the picture rule
    // has a walk of its own at the end. Nothing stops at the first fault, so a single run lists
    // what is wrong with a dialog in full.
    std::vector<std::string> faults;
    std::function<void(const Engine::Node*)> walk = [&](const Engine::Node* node) {
        if (!Shows(node))
            return;
        if (const auto* button = node->GetComponent<Engine::Button>();
            button != nullptr && button->enabled() && !IsTapArea(node))
            if (!HasLabelOrIcon(node))
                faults.push_back("button without a label or an icon: " + PathOf(node, dialog));
        if (const auto* text = node->GetComponent<Engine::RichText>();
            text != nullptr && text->enabled() && !text->text().empty()) {
            // Both rectangles are in the text's own space, so its place on the screen and its
            // scale do not enter. A text that was cut to fit can lie within its rectangle, which
            // is why being truncated is a fault of its own.
            const Engine::Rect rect = node->GetComponent<Engine::RectTransform>()->rect();
            const Engine::Rect bounds = text->textBounds();
            constexpr float slack = 1;
            if (text->isTruncated() || bounds.xMin() < rect.xMin() - slack ||
                bounds.xMax() > rect.xMax() + slack || bounds.yMin() < rect.yMin() - slack ||
                bounds.yMax() > rect.yMax() + slack)
                faults.push_back("text clipped by its rectangle: " + PathOf(node, dialog) + " \"" +
                                 text->text() + "\"");
        }
        // Siblings that draw something must not cover one another (a group that
        // draws nothing itself is looked at through its children).
        std::vector<const Engine::Node*> shown;
        // Direct children that draw something, without those whose blueprint carries the UiOverlap
        // mark. Leaving them out here takes them out of each pair, so the mark on one of two
        // widgets is enough.
        for (const Engine::Node* child : node->children())
            if (Shows(child) && DrawsItself(child) && child->GetComponent<UiOverlap>() == nullptr)
                shown.push_back(child);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Engine::Rect a = WorldRect(*shown[i]->GetComponent<Engine::RectTransform>());
                const Engine::Rect b = WorldRect(*shown[j]->GetComponent<Engine::RectTransform>());
                // Width and height of the part two rectangles share; negative when they lie apart.
                // With one from 0 to 100 and the other from 90 to 200 the width is 10. Both sides
                // must be more than 1 for a fault, so neighbours that touch or overlap by a
                // rounding error pass.
                const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
                const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
                if (w > 1 && h > 1)
                    faults.push_back("siblings overlap: " + PathOf(shown[i], dialog) + " and " +
                                     shown[j]->name());
            }
        for (const Engine::Node* child : node->children())
            walk(child);
    };
    walk(dialog);
    // The shapes are moved out of the temporary list, which lives until the loop has ended.
    for (std::string& shape : ShapesWithoutPictures(dialog))
        faults.push_back(std::move(shape));
    return faults;
}

// Carries a game through each test: the constructor prepares the modules, the assets and the
// screen, Boot loads the shipped content and builds the main screens, and OpenAndCheck and the
// tests open dialogs over them. Boot is not called by the constructor, so a test can first set
// beforeScreens or the player's record, and a test that just compares names does without it. The
// destructor undoes what was installed in tables shared by the process.
class ShippedDialogs : public ::testing::Test {
protected:
    ShippedDialogs() {
        // Clears what a previous test of the same process left in the game's static objects,
        // before the modules are set up again. The destructor runs the same steps at the other
        // end.
        ResetQueue::RunResetSteps();
        SetUpModules();
        // The promo dialogs' module, until the boot's module list sets it up.
        SetUpPromos();
        // The store's crate screens, as the boot registers them with the store screen.
        RegisterStoreCrateTypes();
        // The ad dialogs read the game data as the video features' install gives it them.
        VideoAdDialogs::sources().data = [] { return DataManager::instance(); };
        // Both ad modules hold their sources in static tables, and the lambdas ask for the manager
        // when called, so it does not matter that the data is not loaded yet.
        LiquorAdDialogs::sources().data = [] { return DataManager::instance(); };
        Moorfield::Services::AssetManagement::RegisterAssetSourceTypes();
        // The shipped resources are copied into the test's own resources folder, from which Boot
        // later reads its download settings. No option to overwrite is given, so a file that is
        // already there makes the copy throw.
        std::filesystem::copy(MOORFIELD_SHIPPED_RESOURCES_DIR, Engine::Application::resourcesPath(),
                              std::filesystem::copy_options::recursive);
        // The manager is one object for the whole process. It is cleared first and then pointed at
        // the shipped bundles on disk, so no bundle of an earlier test counts as loaded.
        AssetManager::Instance().ResetForTests();
        Testing::UseLocalSource(MOORFIELD_SHIPPED_STREAMING_DIR);
        // Set before any screen exists, since the layout follows from it. The map's picture test
        // reads pixels at fixed places of a 720 x 1280 screen and depends on these numbers.
        Engine::Device::facts().screenWidth = 720;
        Engine::Device::facts().screenHeight = 1280;
        // May come back empty on a machine without the fonts. The default metrics then stay, and
        // the tests that judge whether a text fits assert on this pointer first, as their
        // measurements would mean nothing.
        fonts = Engine::TtfFonts::Open();
        if (fonts)
            Engine::FontMetrics::Set(std::make_shared<Engine::TtfFontMetrics>(fonts));
        // Links are collected in a list and no browser is started. The opener that was there is
        // kept and put back by the destructor.
        previousOpener =
            Engine::Application::SetUrlOpener([this](const std::string& url) { urls.push_back(url); });
        RegisterStoreCurrencySectionTypes();
        // Installs a function that builds the services and not the services themselves. At this
        // point there are no data, wallet or screens to point to, and the tests set the store, the
        // offer wall and the count of automated businesses after this. The function reads them all
        // when a section asks.
        StoreSectionServices::Install([this] {
            StoreSectionServices services;
            services.data = DataManager::instance();
            services.wallet = Wallet::instance();
            services.offsets = CurrencyOffsets::instance();
            services.screens = ScreenManager::instance();
            services.store = sectionStore;
            services.offerwall = sectionOfferwall;
            services.automatedBusinessCount = [this] { return sectionAutomated; };
            return services;
        });
    }
    // Takes out what points into this object before its members are destroyed: the crates, the
    // pass, the section services, the event, the crate sources, the screen reader and the record.
    // The sources that were there before are put back where they were kept, and the asset manager
    // and the loaded resources are cleared for the next test.
    ~ShippedDialogs() override {
        // The promo dialogs' crates, when a promo was shown.
        GameCrates::Uninstall();
        ShownSeasonPass::Uninstall();
        StoreSectionServices::Install(nullptr);
        ShippedEvent::End();
        StoreCrateSources::Installed() = {};
        if (readsScreen)
            Engine::ScreenCapture::SetReader(nullptr);
        // Done when ReadThePlayersRecord has run, and skipped otherwise: without it heldSources is
        // an empty table, and installing that would wipe the sources of the program.
        if (readsRecord) {
            UserData::SetCurrentSource(nullptr);
            PlayerRecordSources::Install(heldSources);
        }
        Engine::Application::SetUrlOpener(previousOpener);
        Engine::FontMetrics::Set(nullptr);
        ResetQueue::RunResetSteps();
        season.reset();
        AssetManager::Instance().ResetForTests();
        AssetManager::dataProvider = nullptr;
        Engine::Resources::UnloadAll();
    }

    // Boots the game with an off-screen renderer as the screen's reader, so
    // that a capture reads a drawn frame (the reader goes with the fixture).
    void BootReadingTheScreen() {
        ASSERT_NE(fonts, nullptr);
        // A fatal assertion inside Boot leaves Boot alone. The wrapper around the call makes this
        // function stop as well, so no renderer is made for a game that did not come up.
        ASSERT_NO_FATAL_FAILURE(Boot());
        renderer = Engine::UiRenderer::CreateOffscreen();
        ASSERT_NE(renderer, nullptr);
        // The reader draws through the fixture's renderer, so it must not outlive the fixture. The
        // flag after it tells the destructor to take it out.
        Engine::ScreenCapture::SetReader([this] { return renderer->ReadScreen(); });
        readsScreen = true;
    }

    // The player's record as the boot reads it: the controller's user, whose
    // progress is the season's record, with the game data its items are
    // found in (until the fixture goes).
    void ReadThePlayersRecord() {
        // The user's data and the sources must speak of the same progress record, so the user gets
        // the fixture's own before the source is set. Code that goes through the user and code
        // that goes through the sources then sees the same items.
        userRecord->userData()->currentUserDataProgress = progress;
        UserData::SetCurrentSource([user = userRecord] { return user->userData(); });
        // Copied before the edits below, so the destructor can put the table back as it was.
        heldSources = PlayerRecordSources::Get();
        PlayerRecordSources::Edit().progress = [this](UserDataContent) { return progress; };
        // Resolves an item of the record to its data by type and name, and gives null for a name
        // the content does not have. The entry after it answers whether the data exists by the
        // same lookup, so the two cannot disagree.
        PlayerRecordSources::Edit().findData = [](UpgradeableType type,
                                                  const std::string& name) -> const IProgressData* {
            return DataManager::instance()->GetDataFromDataName(type, name).get();
        };
        PlayerRecordSources::Edit().dataExists = [](UpgradeableType type, const std::string& name) {
            return DataManager::instance()->GetDataFromDataName(type, name) != nullptr;
        };
        readsRecord = true;
    }

    // Drives the frames that a routine needs to move on. The limit keeps a routine that does not
    // finish from hanging the test: after 2000 frames the result is false and the caller's
    // assertion fails.
    bool Run(const Engine::RoutineHandle& handle, int frames = 2000) {
        for (int i = 0; i < frames && !handle.IsDone(); ++i)
            driver.Step();
        return handle.IsDone();
    }

    // The boot's bundles, the data load, the services and "Main"'s screens.
    void Boot() {
        // One flag serves the three kinds of load below. It is set by their error callbacks, while
        // Run just tells that the routine ended; a load can end and have failed, so both are
        // checked.
        bool failed = false;
        ASSERT_TRUE(Run(AssetManager::Instance().Initialize([] {}, [&](const AssetError&) { failed = true; },
                                                            "", false)));
        ASSERT_FALSE(failed);
        // The list of bundles comes from the shipped settings, not from this test, so a bundle
        // added to the game is loaded here without a change. The names go to the fake preloader
        // too, which stands for the program's own at the data load.
        const auto text = Engine::Files::ReadAll(Engine::Application::resourcesPath() +
                                                 "/Data/Settings/AssetDownloadSettings.json");
        ASSERT_TRUE(text.has_value());
        const Engine::Json settings = Engine::ParseJson(*text);
        for (const auto& name : settings["bundlesToLoad"])
            preloader.bundles.push_back(name.get<std::string>());
        // One bundle after another, each waited for before the next begins, with the bundle's name
        // in the message of a failure.
        for (const std::string& name : preloader.bundles) {
            ASSERT_TRUE(Run(AssetManager::Instance().LoadBundle(
                name, [] {}, [&](const AssetError&) { failed = true; })));
            ASSERT_FALSE(failed) << name;
        }
        // The data load runs as a routine and needs a component to run on. It comes after the
        // bundles, since it reads its records from them, and the texts checked next are what the
        // fills use later.
        Host* host = Engine::Node::Create("Preloader")->AddComponent<Host>();
        ASSERT_TRUE(Run(host->StartRoutine(LoadAndStart(DataManager::instance(), BootOf(preloader)))));
        ASSERT_NE(DataManager::instance()->uiLocalizationSettings(), nullptr);
        // The shared event bundle, as the event's own load brings it after the game data's load.
        ASSERT_TRUE(Run(AssetManager::Instance().LoadBundle(
            "eventcommon", [] {}, [&](const AssetError&) { failed = true; })));
        ASSERT_FALSE(failed) << "eventcommon";

        // The season's businesses and automation, as the program installs them.
        // The first season of the shipped seasons, over a progress record of its own.
        GameSeasonService::Collaborators seasons;
        seasons.seasons = [] {
            const auto* all = DataManager::instance()->allSeasonDatas();
            return all ? *all : std::vector<std::shared_ptr<SeasonData>>();
        };
        seasons.progress = [this] { return progress; };
        seasons.install = true;
        season = std::make_unique<GameSeasonService>(std::move(seasons));

        // The node is switched off before the controller is added to it. The controller is here to
        // carry the user to StartMainScreens, and the steps of a real start are done by this
        // function in its own order.
        Engine::Node* node = Engine::Node::Create("GameController");
        node->SetActive(false);
        controller = node->AddComponent<GameController>();
        controller->user = userRecord;
        // A new player's town, as the save's load leaves it: every business of the content listed.
        if (UserDataService* player = UserDataService::instance())
            player->InitializeContent(UserDataContent::Permanent);

        // The place for a test to give the player money, businesses or characters. The data is
        // loaded, the season is there and the town is listed, and the screens have not read any of
        // it yet.
        if (beforeScreens)
            beforeScreens();
        screens = BuildMainScreens();
        ASSERT_NE(screens, nullptr);
        StartMainScreens(*controller);
        // Frames for the screens to lay themselves out and finish what they begin when they are
        // shown, so a test starts from a settled map.
        for (int i = 0; i < 30; ++i)
            driver.Step();
    }

    // Opens the dialog by its key as the game does, fills it as its opener
    // does, lets it settle and says what is wrong with it; closes it after.
    // With a blueprint, the dialog is made from it (as the event's dialogs are) and named by the key.
    std::vector<std::string> OpenAndCheck(const std::string& key, const Fill& fill,
                                          std::shared_ptr<const Engine::Blueprint> blueprint = nullptr,
                                          const std::string& shotName = "") {
        // Opens, fills, settles, checks and closes, in that order, and returns the faults as text
        // so that the caller can put the dialog's name before each. The log is captured from
        // before the opening until the checks are done; it is read before the closing, so messages
        // of a closing dialog do not count.
        std::vector<std::string> faults;
        Engine::Testing::LogCapture log;
        DialogBase* opened = nullptr;
        bool ready = false;
        // Runs when the screens have the dialog. The fill happens here and not after the wait, as
        // an opener of the game does it, so the dialog is not seen unfilled for a frame. A
        // component that is not a dialog leaves the pointer null, which is then reported as not
        // opening.
        const auto onReady = [&](Engine::Component* dialog) {
            ready = true;
            opened = dynamic_cast<DialogBase*>(dialog);
            if (opened != nullptr)
                fill(opened);
        };
        if (blueprint != nullptr)
            screens->ShowDialogSync(blueprint, true, false, onReady);
        else
            screens->ShowDialogAsync(key, true, false, onReady, -1);
        // Opening by key may need some frames. Twenty is the limit, and a dialog that has not come
        // by then counts as one that does not open.
        for (int i = 0; i < 20 && !ready; ++i)
            driver.Step();
        if (opened == nullptr)
            faults.push_back("does not open");
        else {
            // A reference that turns null when the dialog is destroyed. The raw pointer would not
            // tell: a dialog that closes itself within the ten frames would be read after its end.
            Engine::Ref<DialogBase> alive(opened);
            for (int i = 0; i < 10; ++i)
                driver.Step();
            if (alive.Get() == nullptr)
                faults.push_back("closed by itself");
            else if (const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS"))
                Shoot(std::string(shots) + "/" + (shotName.empty() ? key : shotName) + ".png");
            // Asked again after the picture was taken, and the faults are gathered from the node
            // as it stands at this moment, after the settling frames.
            if (alive.Get() != nullptr)
                for (std::string& fault : Faults(alive.Get()->node()))
                    faults.push_back(std::move(fault));
        }
        for (const auto& entry : log.entries())
            if (entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception ||
                entry.type == Engine::LogType::Assert)
                faults.push_back("logged: " + entry.message);
        CloseAll();
        return faults;
    }

    // With MOORFIELD_DIALOG_SHOTS set to a folder, each dialog is drawn there
    // as the program draws it, to be looked at.
    void Shoot(const std::string& path) {
        // The renderer is made at the first picture and kept for the next ones. Where none can be
        // made the function returns quietly, since the pictures are for looking at and no test
        // depends on them.
        if (!renderer)
            renderer = Engine::UiRenderer::CreateOffscreen();
        if (!renderer)
            return;
        // Marks the old frame as stale before the drawing, so the picture shows the dialog that is
        // open now and not what was drawn for the one before.
        renderer->Invalidate();
        renderer->DrawUi();
        renderer->WritePng(path);
    }

    // The shipped story dialog, opened as the screens open it, playing the
    // first repeater's reveal story; null when the dialog did not come.
    PlotPointDialog* OpenARepeatersRevealStory() {
        // Filled by the callback, which captures it by reference; that is sound because the loop
        // below waits in this function. After twenty frames without a dialog the result is null.
        PlotPointDialog* dialog = nullptr;
        screens->ShowDialogAsync(
            PlotPointDialog::DIALOG_NAME, false, false,
            [&](Engine::Component* component) { dialog = dynamic_cast<PlotPointDialog*>(component); }, -1);
        for (int i = 0; i < 20 && dialog == nullptr; ++i)
            driver.Step();
        if (dialog == nullptr)
            return nullptr;
        UseGameData();
        for (const auto& data : DataManager::instance()->allPermanentCharactersData())
            if (std::dynamic_pointer_cast<RepeaterData>(data) != nullptr) {
                // Starts the story of the first repeater and stops looking. If the content had
                // none, the dialog would come back open and without a story, so callers also
                // assert that it is running.
                dialog->Run(
                    Moorfield::Services::AssetManagement::LoadedAsset(data->unlockCharacterPlotPoint()), {});
                break;
            }
        return dialog;
    }

    // The store's crate section as the store screen holds it: its shipped
    // blueprint on the screens, built for the player's season.
    StoreTrunkList* ShowTrunkSection() {
        RegisterStoreCrateTypes();
        // The section asks for the season when it is built, so the source has to be in place
        // before the blueprint is made into a node. The destructor of the fixture empties these
        // sources.
        StoreCrateSources::Installed().currentSeason = [this] { return season->currentSeasonData(); };
        Moorfield::Services::AssetManagement::AssetReferenceBlueprint reference(
            "Prefabs/Store/Sections/TrunkSection.asset", "prefabs");
        const std::shared_ptr<Engine::Blueprint> blueprint = reference.asset();
        if (blueprint == nullptr)
            return nullptr;
        // Over the screens and under the dialogs, as the store screen's list lies.
        Engine::Node* dialogs = screens->_dialogContainer.Get();
        Engine::Node* parent =
            dialogs != nullptr && dialogs->parent() != nullptr ? dialogs->parent() : screens->node();
        Engine::Node* node = Engine::Documents::Instantiate(*blueprint, parent);
        // Takes the place the dialog container had, which moves the container one further. With
        // the container at index 4, the section ends at 4 and the container at 5, so a dialog
        // opened from a trunk card is drawn over the section and gets the taps.
        if (node != nullptr && dialogs != nullptr && dialogs->parent() == parent)
            node->SetSiblingIndex(int(dialogs->GetSiblingIndex()));
        auto* section = node != nullptr ? node->GetComponent<StoreTrunkList>() : nullptr;
        if (section == nullptr)
            return nullptr;
        // Emptied, then filled for the season, then its notification marks set. The marks compare
        // prices with the balance, so they need the cards to be there.
        section->Clear();
        section->Setup();
        section->UpdateNotifications();
        for (int i = 0; i < 10; ++i)
            driver.Step();
        return section;
    }

    // Closes what is open, and what a closing dialog opens in its place.
    void CloseAll() {
        // Closing one dialog may open another, and a single pass would leave that one standing for
        // the next check. Three rounds with frames between them let such a follower appear and be
        // closed in its turn.
        for (int round = 0; round < 3; ++round) {
            screens->ForceCloseAllDialog();
            for (int i = 0; i < 10; ++i)
                driver.Step();
        }
    }

    // Declared first and therefore destroyed last, after the renderer, the season and the records
    // that the other members hold.
    Engine::Testing::FrameDriver driver;
    Moorfield::GenericStore::GenericStore store;
    Testing::FakePreloader preloader;
    // The fake player some tests put in place of the program's own: it holds money, cards,
    // businesses and characters that a test sets directly. It has no effect until a test hands it
    // to the services a screen reads.
    Testing::FakeUserDataService users;
    // What the store's sections read of the store and the offer wall.
    StorePurchasing* sectionStore = nullptr;
    StoreOfferwall* sectionOfferwall = nullptr;
    int32_t sectionAutomated = 0;
    Testing::FakeUserService user;
    std::shared_ptr<Engine::TtfFonts> fonts;
    std::unique_ptr<Engine::UiRenderer> renderer;
    bool readsScreen = false;  // the renderer is the screen capture's reader
    bool readsRecord = false;  // the record's sources are the fixture's
    PlayerRecordSources heldSources;
    // The user the controller is started with. A shared pointer, since the source set in
    // ReadThePlayersRecord holds it too.
    std::shared_ptr<User> userRecord = std::make_shared<User>();
    Engine::Application::UrlOpener previousOpener;
    std::vector<std::string> urls;
    // The progress behind the season service and, once ReadThePlayersRecord has run, behind the
    // player's sources as well. It is one record, so an item added here by a test is seen by both.
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::unique_ptr<GameSeasonService> season;
    GameController* controller = nullptr;
    GameScreenManager* screens = nullptr;
    // The player's state the screens are built over, once the data is loaded.
    std::function<void()> beforeScreens;
};

// Compares three lists of names and opens nothing, so it needs no boot and is the quickest to tell
// that a new dialog lacks its entry. Names in the code may be opened or explained; names the
// content ships must be opened; a name that is explained must not be opened too.
TEST_F(ShippedDialogs, EveryNameTheCodeAsksForIsOpenedHereOrToldWhyItDoesNotShip) {
    for (const std::string& name : NamesTheCodeOpens())
        EXPECT_TRUE(Openers().count(name) == 1 || NotReachable().count(name) == 1)
            << name << " is asked for by the code: open it here, or say why it does not ship";
    for (const std::string& name : ShippedDialogList())
        EXPECT_EQ(Openers().count(name), 1u) << name << " is shipped: open it here";
    for (const auto& [name, why] : NotReachable())
        EXPECT_EQ(Openers().count(name), 0u) << name;
}

// Runs the whole table over a single booted game, one dialog after the other, so a boot is paid
// for once. A failing dialog is reported and closed and the loop goes on. State that a fill leaves
// in static sources therefore carries over to the dialogs after it.
TEST_F(ShippedDialogs, EachOpensLabelledUnclippedAndWithoutErrors) {
    ASSERT_NE(fonts, nullptr) << "the renderer's fonts are needed to measure the texts";
    // The screen can be read, as in a program that draws: the share buttons show.
    ASSERT_NO_FATAL_FAILURE(BootReadingTheScreen());
    const std::vector<std::string> shipped = ShippedDialogList();
    ASSERT_FALSE(shipped.empty());
    for (const auto& [key, fill] : Openers()) {
        // The reverse of the name test: a dialog that is opened here but not in the shipped list
        // would work in this test and be missing in the game.
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), key), shipped.end())
            << key << " is opened by the game but not in the shipped dialog list";
        for (const std::string& fault : OpenAndCheck(key, fill))
            ADD_FAILURE() << key << ": " << fault;
    }
}

// Opens the event's dialogs from the blueprints named by the shipped settings and not by key. That
// is the way the event code gets them, and it finds a settings field that is empty or points to
// the wrong dialog.
TEST_F(ShippedDialogs, TheEventsDialogsOpenFromTheShippedEventSettingsLabelledAndUnclipped) {
    ASSERT_NE(fonts, nullptr);
    // Before the boot, so that the player's sources stand when the screens are built. The
    // character prize asked for below needs them to tell whether the character is unlocked.
    ReadThePlayersRecord();
    ASSERT_NO_FATAL_FAILURE(BootReadingTheScreen());
    // Ahead of the fills, which call Use without the character. The first call wins, so the event
    // they all show has the fifth prize.
    ShippedEvent::Use(true);
    const auto& sources = EventUiSources::Installed();
    const EventUISettings* settings = sources.uiSettings ? sources.uiSettings() : nullptr;
    ASSERT_NE(settings, nullptr) << "the event UI settings ship in the shared event bundle";
    // Pairs each key of EventDialogOpeners with its blueprint. Two are worth a second look: the
    // loading dialog comes from the common event data and not from the settings, and the previous
    // event's dialog has a field of another name.
    const std::map<std::string, std::shared_ptr<Engine::Blueprint>> blueprints = {
        {"EventComingSoonDialog", settings->eventComingSoonDialog()},
        {"EventInfoDialog", settings->eventInfoDialog()},
        {"EventLeaveDialog", settings->eventLeaveDialog()},
        // The program opens the loading dialog of the events' common data.
        {"EventLoadingDialog", DataManager::instance()->eventCommonData
                                   ? DataManager::instance()->eventCommonData->eventLoadingDialog()
                                   : nullptr},
        {"EventCompleteDialog", settings->eventCompleteDialog()},
        {"PreviousEventCompleteDialog", settings->collectPreviousRewardsDialog()},
    };
    // The start dialog is not opened in this test, since it is among the dialogs opened by key.
    // Here the settings just have to name one.
    ASSERT_NE(settings->eventStartDialog(), nullptr);
    // The map configuration lists every event dialog: an event load waits only on the other dialogs.
    const MapConfigurationData* map = DataManager::instance()->permanentMapConfigurationData.get();
    ASSERT_NE(map, nullptr);
    using Moorfield::Core::TypeRegistry;
    for (const Moorfield::Core::Type* type :
         {TypeRegistry::Find<EventStartDialog>(), TypeRegistry::Find<EventComingSoonDialog>(),
          TypeRegistry::Find<EventInfoDialog>(), TypeRegistry::Find<EventLeaveDialog>(),
          TypeRegistry::Find<EventLoadingDialog>(), TypeRegistry::Find<EventCompleteDialog>(),
          TypeRegistry::Find<PreviousEventCompleteDialog>()}) {
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(map->IsEventDialogType(type)) << type->FullName() << " is not listed as an event dialog";
    }
    // The counter-check: an ordinary dialog must not count as one of the event's, or the list
    // would tell nothing.
    EXPECT_FALSE(map->IsEventDialogType(TypeRegistry::Find<GameBasicDialog>()));
    for (const auto& [key, fill] : EventDialogOpeners()) {
        const auto blueprint = blueprints.at(key);
        ASSERT_NE(blueprint, nullptr) << key;
        for (const std::string& fault : OpenAndCheck(key, fill, blueprint))
            ADD_FAILURE() << key << ": " << fault;
    }
}

// The first half taps each link button and looks at the address it opened, the second half taps
// the buttons that lead to another dialog. Settings are opened afresh for each tap, so no button
// is tried on a dialog that a tap before it has changed or closed.
TEST_F(ShippedDialogs, TheSettingsButtonsAllLeadSomewhere) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // The links: each button that shows opens a link the configuration holds.
    const CoreConfigurationData* core = DataManager::instance()->coreConfigurationData();
    ASSERT_NE(core, nullptr);
    struct Link {
        const char* node;
        const char* what;
    };
    const Link links[] = {{"FacebookPage", "social page"}, {"Twitter", "social page"},
                          {"Instagram", "social page"},    {"MoreGames", "more games"},
                          {"Rewards", "sign-up"},          {"PrivacyPolicy", "privacy policy"},
                          {"TermsOfService", "terms"},     {"ManageSubscription", "subscriptions"}};
    std::map<std::string, std::string> opened;
    for (const Link& link : links) {
        SettingsDialog* settings = nullptr;
        screens->ShowDialogAsync<SettingsDialog>(
            "SettingsDialog", true, false,
            [&](SettingsDialog* dialog) {
                settings = dialog;
                dialog->Setup();
            },
            -1);
        for (int i = 0; i < 20 && settings == nullptr; ++i)
            driver.Step();
        ASSERT_NE(settings, nullptr);
        // One more frame after the dialog has come, so its layout is done and the tap lands where
        // the button is drawn.
        driver.Step();
        Engine::Node* button = FindBelow(settings->node(), link.node);
        ASSERT_NE(button, nullptr) << link.node;
        // A button may be hidden in a build, and then there is nothing to check. One that shows
        // must open exactly one address, and it must not be empty.
        if (button->activeInHierarchy()) {
            urls.clear();
            Engine::Testing::UiInput input(driver);
            ASSERT_TRUE(input.Tap(button)) << link.node;
            ASSERT_EQ(urls.size(), 1u) << link.node;
            EXPECT_FALSE(urls[0].empty()) << link.node << " opens an empty " << link.what << " link";
            opened[link.node] = urls[0];
        }
        CloseAll();
    }
    // The terms and the privacy policy are the pages the boot's terms dialog opens.
    EXPECT_EQ(opened["TermsOfService"], std::string(TOSDialog::kLegalSiteRoot) + TOSDialog::kTermsPath);
    EXPECT_EQ(opened["PrivacyPolicy"], std::string(TOSDialog::kLegalSiteRoot) + TOSDialog::kPrivacyPath);

    // Help, rate and credits each replace the settings with their own dialog.
    for (const char* pair : {"Help:HelpDialog", "RateUs:RateGameDialog", "Credits:GameCreditsDialog"}) {
        // Each pair is a button's node name and the dialog it should bring, split at the colon:
        // "RateUs:RateGameDialog" gives the node "RateUs" and the dialog "RateGameDialog".
        const std::string text = pair;
        const std::string nodeName = text.substr(0, text.find(':'));
        const std::string expected = text.substr(text.find(':') + 1);
        SettingsDialog* settings = nullptr;
        screens->ShowDialogAsync<SettingsDialog>(
            "SettingsDialog", true, false,
            [&](SettingsDialog* dialog) {
                settings = dialog;
                dialog->Setup();
            },
            -1);
        for (int i = 0; i < 20 && settings == nullptr; ++i)
            driver.Step();
        ASSERT_NE(settings, nullptr);
        driver.Step();
        Engine::Testing::LogCapture log;
        Engine::Node* button = FindBelow(settings->node(), nodeName);
        ASSERT_NE(button, nullptr) << nodeName;
        Engine::Testing::UiInput input(driver);
        ASSERT_TRUE(input.Tap(button)) << nodeName;
        for (int i = 0; i < 20; ++i)
            driver.Step();
        bool found = false;
        // Compared by the beginning of the name, since an opened dialog's node may carry something
        // after the blueprint's name.
        for (DialogBase* open : screens->openDialogs())
            found = found || open->node()->name().find(expected) == 0;
        EXPECT_TRUE(found) << nodeName << " opens no " << expected;
        for (const auto& entry : log.entries(Engine::LogType::Error))
            ADD_FAILURE() << nodeName << " logged: " << entry.message;
        CloseAll();
    }
}

}  // namespace

namespace {

// The developer tools' dialogs, opened as their tools open them: every button
// and toggle they show is tapped in turn (the dialog opened afresh for each, since one of
// them closes it), and each does its work without a failure or a logged error.
TEST_F(ShippedDialogs, EveryButtonOfTheDeveloperToolsIsPressedWithoutFailing) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    Engine::Testing::UiInput input(driver);
    for (const char* key : {"TimerServiceDebugDialog", "DebugOptionsDialog"}) {
        const auto opener = Openers().find(key);
        ASSERT_NE(opener, Openers().end()) << key;
        size_t pressed = 0;
        // The index picks the button to press in this round, and the buttons are collected anew
        // from a fresh dialog each time. With three of them the dialog is opened four times: the
        // last opening finds index 3 beyond the list, closes and ends the loop.
        for (size_t index = 0;; ++index) {
            Engine::Testing::LogCapture log;
            DialogBase* opened = nullptr;
            screens->ShowDialogAsync(
                key, true, false,
                [&](Engine::Component* dialog) {
                    opened = dynamic_cast<DialogBase*>(dialog);
                    if (opened != nullptr)
                        opener->second(opened);
                },
                -1);
            for (int i = 0; i < 20 && opened == nullptr; ++i)
                driver.Step();
            ASSERT_NE(opened, nullptr) << key;
            for (int i = 0; i < 5; ++i)
                driver.Step();
            // The buttons and the toggles of its rows.
            std::vector<Engine::Selectable*> buttons;
            // Goes through showing nodes in tree order, so the same index means the same button in
            // each opening. A node with both a button and a toggle is taken once, as a button.
            const std::function<void(Engine::Node*)> collect = [&](Engine::Node* node) {
                if (!node->activeInHierarchy())
                    return;
                if (auto* button = node->GetComponent<Engine::Button>())
                    buttons.push_back(button);
                else if (auto* toggle = node->GetComponent<Engine::Toggle>())
                    buttons.push_back(toggle);
                for (Engine::Node* child : node->children())
                    collect(child);
            };
            collect(opened->node());
            if (index >= buttons.size()) {
                CloseAll();
                break;
            }
            const std::string name = buttons[index]->node()->name();
            ASSERT_TRUE(input.Tap(buttons[index]->node())) << key << ": " << name;
            // Long enough for a refresh the button arms to come round twice.
            for (int i = 0; i < 40; ++i)
                driver.Step();
            ++pressed;
            // The capture covers the opening, the press and the forty frames after it, so an error
            // that comes from a timer the button started is seen as well.
            for (const auto& entry : log.entries())
                EXPECT_NE(entry.type, Engine::LogType::Error) << key << ", " << name << ": " << entry.message;
            CloseAll();
        }
        // Guards against an empty pass: a dialog without any button would otherwise end the loop
        // at once and count as a success.
        EXPECT_GE(pressed, 2u) << key << " shows its buttons";
    }
}

// Presses the back key, declines, presses it again and confirms. The count of quits is checked at
// each stage, so quitting at the question itself, or on the decline, is told apart from quitting
// when asked to.
TEST_F(ShippedDialogs, TheBackKeyOnTheMapAsksBeforeTheGameQuits) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    int quits = 0;
    // The real action would end the test program. It is held here, replaced by a counter and put
    // back in the last line.
    const std::function<void()> previous = ExitConfirmDialog::quitGame();
    ExitConfirmDialog::quitGame() = [&] { ++quits; };
    Engine::Testing::UiInput input(driver);
    // Presses the key and looks for the question below the effects container, where it is shown.
    // That place is searched rather than the list of open dialogs, and null means that no question
    // came.
    const auto back = [&]() -> ExitConfirmDialog* {
        input.BackKey();
        for (int i = 0; i < 20; ++i)
            driver.Step();
        return screens->_effectsContainer->GetComponentInChildren<ExitConfirmDialog>();
    };

    ExitConfirmDialog* asking = back();
    ASSERT_NE(asking, nullptr) << "the back key on the map asks first";
    EXPECT_EQ(asking->_titleText->text(), Texts().Get(UiTexts::confirmExitTitle).GetLocalized());
    EXPECT_FALSE(asking->_titleText->text().empty());
    EXPECT_FALSE(asking->_contentText->text().empty());
    EXPECT_EQ(asking->_confirmButtonText->text(), Texts().Get(UiTexts::confirmExitYup).GetLocalized());
    EXPECT_EQ(asking->_nopeButtonText->text(), Texts().Get(UiTexts::liquorVideoAdsCancel).GetLocalized());
    EXPECT_EQ(quits, 0);

    ASSERT_TRUE(input.Tap(asking->_nopeButton->node()));
    for (int i = 0; i < 10; ++i)
        driver.Step();
    EXPECT_EQ(quits, 0) << "cancel keeps the game";
    // The declined question must be gone, not just hidden, before the key is pressed again;
    // otherwise the second search could find the first question.
    EXPECT_EQ(screens->_effectsContainer->GetComponentInChildren<ExitConfirmDialog>(), nullptr);

    asking = back();
    ASSERT_NE(asking, nullptr);
    ASSERT_TRUE(input.Tap(asking->_confirmButton->node()));
    EXPECT_EQ(quits, 1) << "confirming quits, once";
    ExitConfirmDialog::quitGame() = previous;
}

// The map as the off-screen renderer draws it: every sprite the screens name
// has its picture, and the first business's building is a picture, not the
// plain box the panel's blueprint gives it. The band is the first panel's
// building at the map's start on the 720 x 1280 screen.
TEST_F(ShippedDialogs, TheMapDrawsItsSpritesWithTheirPictures) {
    Boot();
    renderer = Engine::UiRenderer::CreateOffscreen();
    ASSERT_NE(renderer, nullptr);
    Engine::Testing::LogCapture log;
    // The whole screen is drawn anew with the capture already running, so a sprite without a
    // picture is reported into this log and not lost in an earlier frame.
    renderer->Invalidate();
    ASSERT_TRUE(renderer->DrawUi());
    std::vector<Engine::Color32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
    ASSERT_EQ(width, 720);
    ASSERT_EQ(height, 1280);
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.message.find("has no picture"), std::string::npos) << entry.message;

    // The colours found in a field of 240 by 200 points. A plain box with its border brings just a
    // few, a painted building brings many, and the limit of 20 lies between the two. The test does
    // not compare pictures, so new artwork does not break it.
    std::set<uint32_t> colours;
    for (int y = 700; y < 900; ++y)
        for (int x = 60; x < 300; ++x) {
            const Engine::Color32 c = pixels[size_t(y) * size_t(width) + size_t(x)];
            // Packs red, green and blue into one number and leaves the opacity out: red 255, green
            // 128 and blue 0 become 0xFF8000. Two points that differ in opacity alone count as one
            // colour.
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 20u) << "the first building is drawn in " << colours.size() << " colours";
}

// Dialogs opened as the player opens them: a tap on the control the game
// shows for it, on the shipped content; the dialog that comes is checked as
// the ones opened by key are (labels, clipping, overlap, pictures).
// The dialogs no control of the shipped game opens, and why: each dialog
// opened by key above is either reached from its control in the test below
// or listed here.
const std::map<std::string, std::string>& NotOpenedByAControl() {
    // The keys are checked, the reasons are for the reader. A key must also stand in Openers, and
    // it must not be reached by the test below, so a dialog that gets its control later has to be
    // taken off this list and given a case.
    static const std::map<std::string, std::string> names = {
        {"AppTrackingWarningDialog", "the leaderboard button that opens it is not on the shipped HUD"},
        {"EventStartDialog", "the event controller opens it from the map's event button; no event ships"},
        {"VideoAdConfirmDialog",
         "the HUD's video button opens it once the ad mediation has a video (tests/ads, tests/map play it)"},
        {"VideoAdWithBonusConfirmDialog",
         "the HUD's video button opens it while an ad bonus runs or after a video paid (tests/ads, "
         "tests/map)"},
        {"VideoAdSuccessDialog", "the HUD's video button opens it after a video filled the ad bonus"},
        {"LiquorAdConfirmDialog",
         "Pemble opens it on the map once the ad mediation has a video (tests/map plays his offer)"},
        {"LiquorAdSuccessfulDialog", "Pemble's controller opens it after his video paid"},
        {"WelcomeBackDialogWithAd",
         "the welcome back opens it in place of the plain one once the ad mediation plays videos"},
        {"WelcomeBackDialogWithAdResult", "the welcome back's video button opens it after its video paid"},
        {"BasicDialog",
         "the leaderboard and video-ad buttons that open it are not on the shipped HUD; the sign-out opens "
         "it only when the connection is lost"},
        {"FacebookFriendsLeadboardDialog",
         "the HUD's leaderboard button shows in the event's content only; the friends' board outside it is "
         "not on the shipped HUD"},
        {"EventLeaderboardDialog",
         "the event leaderboard controller opens it from the HUD's leaderboard button, which shows in a "
         "running event; no event runs here"},
        {"EventResultsLeaderboardDialog", "the rewards collector opens it when an event has ended"},
        {"LeaderboardRewardsDialog",
         "opened from the event leaderboard dialog's rewards button and a row's reward button"},
        {"RewardTierDialog", "the rewards collector opens it before it pays an ended event's reward"},
        {"FacebookLiquorBonusDialog",
         "opened by the game after a social sign-in, which the build leaves out"},
        {"LinkDeviceGeneralDialog", "device linking: the settings hide its buttons in this build"},
        {"LinkDevicePlatformDialog", "device linking: the settings hide its buttons in this build"},
        {"LinkDeviceSamePlatformConfirmationDialog",
         "device linking: the settings hide its buttons in this build"},
        {"LinkDeviceSuccessDialog", "device linking: the settings hide its buttons in this build"},
        {"LinkSamePlatformDialog", "device linking: the settings hide its buttons in this build"},
        {"NewsDialog", "opened by the game at start when the server has news"},
        {"NotificationPermissionsDialog", "opened by the game when a business fills, not by a tap"},
        {"ZoltcoinUpsellDialog",
         "the store's cards open it when a balance falls short (store/screens' own tests); the store "
         "screen that shows them is not on the shipped HUD yet"},
        {"SmallCardDialog",
         "the store's liquor cards open it; the store screen is not on the shipped HUD yet"},
        {"SubscriptionDialog",
         "the store's subscription banner and the map's subscription slot open it; the game sells no "
         "subscription yet"},
        {"TimeSkipConfirmDialog",
         "the store's time skips open it; the store screen is not on the shipped HUD yet"},
        {"Store Card Dialog",
         "the store's card section opens it; the store screen is not on the shipped HUD yet"},
        {"BuildInfoDialog", "the developer tools' menu, not a player's control"},
        {"FreeRewardDialog",
         "opened by the web shop when a purchase is verified or a free reward's credit arrives, not by a "
         "tap (tests/scenarios/game-webshop plays both)"},
        {"SeasonPassForceRewardDialog",
         "the map's season-pass button opens it once a pass has ended with rewards unclaimed, not a control "
         "on this map (tests/seasonpass plays it from the button, tests/scenarios/game-season-pass on the "
         "program)"},
        {"SeasonPassPurchaseDialog",
         "the season-pass screen's premium button opens it through the season pass's UI controller "
         "(tests/seasonpass buys through it, tests/scenarios/game-season-pass on the program)"},
        {"GoalClaimOverlay_SeasonPass",
         "the season-pass screen opens it with the goals waiting to be claimed (tests/seasonpass, "
         "tests/scenarios/game-season-pass on the program)"},
        {"SeasonPassFTUEDialog",
         "the season pass's introduction opens it from its story step, not a control "
         "(tests/scenarios/game-season-pass plays it on the program)"},
        {"SeasonalPromoDialog",
         "the map's promo slots and the HUD's promo button open it for a fetched promo; the boot does not "
         "fetch promos yet (ThePromoDialogsOpenLabelledUnclippedAndLiveInEachOfTheirForms presses its "
         "buttons)"},
        {"CustomPromoDialog",
         "the map's promo slots and the HUD's promo button open it for a fetched promo of that template; the "
         "boot does not fetch promos yet (its forms' own test presses its buttons)"},
        {"TimerServiceDebugDialog", "the developer tools' menu, not a player's control"},
        {"DebugOptionsDialog", "the developer tools' menu, not a player's control"},
        {"FTUEDialog", "the tutorial opens it on its own steps"},
        {"DeleteAccConfirm",
         "opened by the account deletion's flow when our server reports the deletion done"},
        {"DeleteAccDialog",
         "opened by the settings' delete button through the account deletion's flow, which the boot makes "
         "over "
         "the backend client (tests/scenarios/game-account-deletion taps it)"},
        {"DeleteAccInProgress", "opened by the account deletion's flow while our server deletes the account"},
        {"RateLaterDialog",
         "opened when the rating dialog the story's rating step opened closes with the reminder set "
         "(tests/story plays the step); the settings' rate button does not ask again"},
        {"TempSettingsDialog",
         "a developer panel with no behaviour of its own: nothing in the game opens it"},
        {"YesNoDialog",
         "opened by the backend's prompts (a restart for new content) and the story's rating step, not by a "
         "control"},
        {"CreditDialog", "opened by the game when the server sends a credit"},
        {"DeeplinkRewardCollectedDialog", "opened by the game when a link brings a reward"},
        {"TimeSkipLaterDialog",
         "a bought time skip opens it; the store screen is not on the shipped HUD yet"},
        {"TimeSkipCompleteDialog",
         "the time skip's later dialog opens it; the store screen is not on the shipped HUD yet"},
        {"OfferwallInfoDialog",
         "the store's offer-wall banner opens it, and the banner stays hidden while the game has no offer "
         "wall"},
        {"PurchaseSuccessfulDialog", "opened by the store's fulfilment of a bought pack, not by a tap"},
        {"OfferwallCompleteDialog",
         "the HUD's offer-wall reward button opens it only while rewards are queued "
         "(tests/scenarios/game-offerwall claims through it on the program)"},
        {"FloatingAdRewardDialog",
         "a caught floating ad opens it only while a video is ready (tests/ads plays its answers)"},
        {"LegendaryCardUpgradeDialog", "only the unbuilt event cards open it"},
        {"TrunkCardDialog",
         "a buy dialog of one store crate that no store control opens: the store's cards open the trunk "
         "confirmation"},
        {"WelcomeBackDialog", "opened by the game at start after time away (its own test plays it)"},
        {"NewSeasonDialog", "opened by the game after an ascension (its own test plays it)"},
        {"EndSeasonDialog", "the finale's own test opens it from the season's last goal"},
        {"FinaleBongoBattleDialog", "the finale's own test plays it from the end-season question"},
        {"FinaleBrantCrateDialog", "the finale's own test plays it from the prize's claim"},
        {"OffSeasonUpgradeDialog", "opened by the game for a carried character after an ascension"},
        {"PlotPointDialog", "the story plays it on a goal or a reveal; the story's own tests play it"},
        {"ShareDialog", "the share buttons' own tests open it from their buttons"},
        {"CardRewardDialog", "only the unbuilt promotion and event cards open it"},
        {"CharacterInfoDialog", "only the unbuilt promotion, event and season-pass cards open it"},
        {"ShardInfoDialog", "only the unbuilt promotion, event and season-pass cards open it"},
        {"CostumeBonusesDialog", "only the unbuilt promotion, event and season-pass cards open it"},
        {"NewCostumeDialog", "opened by the game when a crate gives a costume"},
        {"NewCharacterDialog", "opened by the game when a crate or shards give a character"},
        {"NewRepeaterCharacterDialog", "opened by the game when a goal gives the courier"},
        {"ConversionDialog", "opened by the game when a crate gives cards of a character not owned"},
        {"UnlockReadyDialog", "opened by the game when a new player's shards are ready"},
        {"UpgradableInfoDialog",
         "the preview of an item the season pass's and the events' unbuilt cards ask for (the info openers' "
         "own test opens it)"},
    };
    return names;
}

// The dialogs as the player opens them: a tap on the control the game shows
// for it (or the back key), over a player who has what the control needs,
// on the shipped content; the dialog that comes is checked as the ones
// opened by key are (labels, clipping, overlap, pictures, nothing logged).
TEST_F(ShippedDialogs, DialogsOpenFromTheControlsThatOpenThemInTheGame) {
    ASSERT_NE(fonts, nullptr);
    // A player with cash, the town's businesses on record and every
    // character of the first season owned; a trade on offer.
    auto* clock = Engine::Node::Create("Clock")->AddComponent<TimerService>();
    // Made before the boot, because the screens and the businesses on them are built over a
    // running clock.
    clock->Initialize();
    // The season's goals as the program makes them, over the player's
    // record of the season's progress.
    std::unique_ptr<GoalService> goals;
    // The record's sources have to stand before Boot, which runs beforeScreens with the player's
    // businesses going into that same record.
    ReadThePlayersRecord();
    // A guard object in place of a call at the end, so a failed assertion that leaves the test
    // early still removes the rules. It is declared after the goal service and so destroyed before
    // it: the panel's rules are gone when the service they use goes.
    struct RemoveGoals {
        ~RemoveGoals() { BootGoals::RemovePanelRules(); }
    } removeGoals;
    // Runs in the middle of Boot, when the season exists and the data is loaded. The goal service
    // is kept in the test's own variable, captured by reference, since it has to live beyond this
    // function.
    beforeScreens = [this, &goals] {
        goals = BootGoals::MakeGoalService(
            *season, users, users, [] {}, users, nullptr);
        BootGoals::InstallPanelRules(*goals);
        // More than any price on the way, so no case fails for lack of cash. The case that wants
        // an empty purse sets it to 0 and puts this amount back afterwards.
        users.SetCash(1e12);
        // The costs and impulse buys of the shipped settings.
        const CoreConfigurationData* core = DataManager::instance()->coreConfigurationData();
        users.costTables = Testing::FakeUserDataService::CostTableLookups{
            [core](ItemRarity rarity, int32_t level, UpgradeableType type) -> std::optional<UpgradeCosts> {
                // The configuration answers with a pointer that is null for an unknown level,
                // while the fake wants an optional, so the null is turned into no value here.
                const UpgradeCosts* costs = core->GetUpgradeCostsByRarity(rarity, level, type);
                return costs != nullptr ? std::optional<UpgradeCosts>(*costs) : std::nullopt;
            },
            [core](const IProgressData& data) { return core->CanImpulseBuyCardsForUpgrade(data); },
            [core](const IProgressData& data) { return core->CanImpulseBuySoftCurrencyForUpgrade(data); }};
        // The same business object goes to the fake's lookup by data, to its list and to the
        // progress record. The map, the screens and the goals read different ones of these, and
        // with separate objects a purchase on the map would not be seen elsewhere.
        for (const auto& data : DataManager::instance()->allPermanentBusinessesData()) {
            auto business = std::make_shared<Business>();
            business->SetDataName(data->GetDataName());
            business->Initialize();
            users.businesses[data.get()] = business;
            users.businessLists[UserDataContent::Permanent].push_back(business);
            progress->AddBusiness(business);
        }
        for (const auto& data : DataManager::instance()->allPermanentCharactersData())
            if (std::dynamic_pointer_cast<CharacterData>(data) != nullptr) {
                // Owned and unlocked are two records in the fake, and the character screen's cards
                // need both: the card with its level, and the fact that the character is
                // available.
                auto character = std::make_shared<Character>(data);
                users.ownedCharacters.push_back(character);
                users.Own(*data, character);
                users.Unlock(*data);
            }
        // Puts the shipped trade on offer, without which the courier has no bubble to tap in the
        // trading cases.
        users.GetTradeState(UserDataContent::Permanent)->SetCurrentTradeData(ShippedTrade());
    };
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NE(ShippedTrade(), nullptr);
    // The character and renovation screens read that player, as the program's read its own.
    ScreenServices::Install([this] {
        // Most roles are played by the one fake player, so what a dialog spends is gone in the
        // next screen too. Screens, data and texts are the game's real ones.
        ScreenServices services;
        services.wallet = &users;
        services.cards = &users;
        services.content = &users;
        services.player = &users;
        services.seasons = &users;
        services.costs = &users;
        services.collection = &users;
        services.repeaters = &users;
        services.businesses = &users;
        services.gameScreens = screens;
        services.screens = screens;
        services.data = DataManager::instance();
        services.core = DataManager::instance()->coreConfigurationData();
        services.texts = &Texts();
        return services;
    });
    struct RemoveServices {
        ~RemoveServices() { ScreenServices::Install(nullptr); }
    } removeServices;
    // The platform's game-services account (signed out until a case signs
    // in), and a network whose probe answers connected, held at its gate
    // while a case looks at what shows in the meantime.
    Testing::FakePlatformSyncService account;
    // A server on this machine answers the connection probe, so the sign-out's question to the
    // network works without one and gives the same answer in each run.
    Testing::LoopbackServer network;
    // Atomic, because the server's handler reads it on a thread of its own while the test sets it.
    std::atomic<bool> probeHeld{false};
    const auto probeGate = network.NewGate(std::chrono::seconds(10));
    // Waits at the gate as long as a case holds it, which keeps the busy box on the screen for the
    // test to look at. The gate's limit of ten seconds lets the request end even if the test fails
    // before opening it.
    network.server().Get("/probe", [&](const httplib::Request&, httplib::Response& res) {
        if (probeHeld)
            probeGate->Wait();
        res.status = 200;
    });
    using Moorfield::Core::ConnectionTester;
    ConnectionTester::ResetState();
    const std::string probe = network.Url("/probe");
    // All three addresses lead to the same probe, so no request of the tester goes out to a real
    // host. The reset before it drops what an earlier test learned about the connection.
    ConnectionTester::SetEndpoints({probe, probe, probe});
    const Engine::NetworkReachability reachability = Engine::Device::facts().internetReachability;
    Engine::Device::facts().internetReachability = Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    Engine::CancellationTokenSource reachabilityWatch;
    ConnectionTester::CheckForReachabilityChange(reachabilityWatch.Token());
    // Stops the watch before the tester's state is reset, so no check in between writes into it.
    // The device's own reachability and the store's sign-in flag go back as well, also when an
    // assertion ends the test early.
    struct PutTheNetworkBack {
        Engine::CancellationTokenSource& watch;
        Engine::NetworkReachability reachability;
        ~PutTheNetworkBack() {
            watch.Cancel();
            ConnectionTester::ResetState();
            Engine::Device::facts().internetReachability = reachability;
            Moorfield::GenericStore::GenericStore::instance().SetLoadDataUsingGameServiceID(false);
        }
    } putTheNetworkBack{reachabilityWatch, reachability};
    const auto signedIn = [&](bool in) {
        // Gives back an action and does not sign in itself, as the cases list what to do and it is
        // run when their turn comes. The flag in the store changes with the account, since the
        // settings and the save read one each.
        return [&, in] {
            account.signedIn = in;
            Moorfield::GenericStore::GenericStore::instance().SetLoadDataUsingGameServiceID(in);
        };
    };

    Engine::Testing::UiInput input(driver);
    const auto settle = [this] {
        for (int i = 0; i < 30; ++i)
            driver.Step();
    };
    // Down the path, each name a node's name or its blueprint's (a made copy's
    // "(Clone)"); the last one where the player sees it, on the screen and not
    // under anything else that would take the tap.
    const auto find = [this](const std::vector<const char*>& path) {
        // Whether a tap at the node's centre would reach it: the centre lies on the screen, and
        // the topmost thing there is the node itself or something inside it. The climb from the
        // hit to its parents is for the second case, a button hit on its label.
        const auto onTheScreen = [](const Engine::Node* node) {
            Engine::Vector2 at;
            if (!Engine::Testing::UiInput::CenterOf(node, at) || at.x < 0 || at.y < 0 ||
                at.x >= float(Engine::Device::facts().screenWidth) ||
                at.y >= float(Engine::Device::facts().screenHeight))
                return false;
            Engine::RaycastHit hit;
            if (!Engine::EventSystem::Raycast(at, hit))
                return false;
            for (const Engine::Node* up = hit.node; up != nullptr; up = up->parent())
                if (up == node)
                    return true;
            return false;
        };
        // The names on the way down need only show; the last must also be free to be tapped. A
        // child that has the right name and is covered does not end the search, so with several
        // buy buttons on the map the first one that is really in reach is taken.
        std::function<Engine::Node*(Engine::Node*, const std::string&, bool)> below =
            [&](Engine::Node* node, const std::string& name, bool last) -> Engine::Node* {
            for (Engine::Node* child : node->children()) {
                if (Shows(child) && (child->name() == name || child->name() == name + "(Clone)") &&
                    (!last || onTheScreen(child)))
                    return child;
                if (Engine::Node* found = below(child, name, last))
                    return found;
            }
            return nullptr;
        };
        Engine::Node* control = screens->node();
        // Each name is searched below the node the one before it led to. Once a name is missing
        // the control stays null to the end, and the caller reports the missing control.
        for (size_t i = 0; i < path.size(); ++i)
            control = control ? below(control, path[i], i + 1 == path.size()) : nullptr;
        return control;
    };
    // The dialog of that key that shows now, wherever the screens put it.
    const auto shown = [this](const std::string& key) -> DialogBase* {
        // Accepts the key itself or the key followed by a bracket, as in "CrateDialog(Clone)". A
        // longer name that just begins in the same way is another dialog. The search covers the
        // whole tree of the screens, since some dialogs are shown outside the usual container.
        std::function<DialogBase*(Engine::Node*)> walk = [&](Engine::Node* node) -> DialogBase* {
            if (!Shows(node))
                return nullptr;
            const std::string& name = node->name();
            if (name == key || name.rfind(key + "(", 0) == 0)
                if (auto* dialog = node->GetComponent<DialogBase>())
                    return dialog;
            for (Engine::Node* child : node->children())
                if (DialogBase* found = walk(child))
                    return found;
            return nullptr;
        };
        return walk(screens->node());
    };
    const auto tap = [&](std::vector<const char*> path) {
        // The path is copied into the action, which runs later than this call. Its assertions
        // leave the action alone; the loop over the cases wraps it and stops the test when a step
        // on the way to a control has failed.
        return [&, path] {
            Engine::Node* control = find(path);
            ASSERT_NE(control, nullptr) << path.back() << ": no such control";
            ASSERT_TRUE(input.Tap(control)) << path.back() << " takes no tap";
            settle();
        };
    };
    const auto onScreen = [&](ScreenID id) {
        return [&, id] {
            screens->ShowScreen(id);
            settle();
        };
    };
    // Joins two actions into one that runs them in order. Longer ways are built by nesting it.
    const auto then = [](std::function<void()> a, std::function<void()> b) {
        return [a, b] {
            a();
            b();
        };
    };
    const auto settingsOpen = then(onScreen(ScreenID::Map), tap({"Hud", "SettingsButton"}));
    // A tap on the control of that name on the map panel of that business.
    const auto tapOnPanel = [&](std::string business, std::string name) {
        return [&, business, name] {
            // Finds the panel by the name of its business, where find could not tell one panel
            // from another, as they share their node names. The control is then looked for within
            // that panel alone.
            std::function<Engine::Node*(Engine::Node*)> panel = [&](Engine::Node* node) -> Engine::Node* {
                if (auto* item = node->GetComponent<MapPanelItem>(); item != nullptr &&
                                                                     item->business() != nullptr &&
                                                                     item->business()->dataName() == business)
                    return node;
                for (Engine::Node* child : node->children())
                    if (Engine::Node* found = panel(child))
                        return found;
                return nullptr;
            };
            Engine::Node* top = panel(screens->node());
            ASSERT_NE(top, nullptr) << business << ": no such panel";
            Engine::Node* control = FindBelow(top, name);
            ASSERT_TRUE(control != nullptr && Shows(control)) << business << ": no " << name << " shows";
            ASSERT_TRUE(input.Tap(control)) << business << ": " << name << " takes no tap";
            settle();
        };
    };
    // The player's cards of every business bought so far.
    const auto boughtBusinessesCards = [this](int32_t count) {
        // Goes through the businesses at the moment it runs, not when the case is written down, so
        // it covers those that earlier cases have bought. With a count of 0 it takes the cards
        // away again.
        return [this, count] {
            for (const auto& [data, business] : users.businesses)
                if (auto* bought = dynamic_cast<Business*>(business.get());
                    bought != nullptr && bought->isBuilt())
                    users.cards[{UserDataContent::Permanent, data->GetLegacyCardType()}] = count;
        };
    };
    // The store's crate section over the map, for the player's season.
    Engine::Node* trunks = nullptr;
    // Shows the map first, as the section lies over it, and keeps the node for hideTrunks to
    // remove. A section left standing would cover the controls of the cases after it.
    const auto showTrunks = [&] {
        onScreen(ScreenID::Map)();
        StoreTrunkList* section = ShowTrunkSection();
        ASSERT_NE(section, nullptr) << "the crate section's blueprint";
        trunks = section->node();
    };
    const auto hideTrunks = [&] {
        if (trunks != nullptr)
            Engine::Node::Destroy(trunks);
        trunks = nullptr;
        settle();
    };
    // One way to one dialog. The way there is done before the log is captured, and the press
    // itself inside it. The last step runs on each exit of the loop's body that moves on to
    // another case, so a failed case leaves the player as it found him.
    struct Case {
        const char* dialog;             // the key of the dialog that opens
        const char* what;               // the control, as the player sees it
        std::function<void()> before;   // the player's way to the control
        std::vector<const char*> path;  // node names down from the screens' root; empty: `press`
        std::function<void()> press{};  // a press that is not a tap on a node
        std::function<void()> after{};  // puts back what `before` changed, once the dialog is closed
    };
    // The order matters, because the player is the same throughout. A business is bought in an
    // early case, and the renovation and automation cases after it need one that is built; the
    // bakery is bought for the costume case, and the goal it meets is what gives the crate in the
    // last one.
    const std::vector<Case> cases = {
        {"SettingsDialog", "the HUD's settings button", onScreen(ScreenID::Map), {"Hud", "SettingsButton"}},
        {"HelpDialog", "the settings' help button", settingsOpen, {"SettingsDialog", "Help"}},
        {"RateGameDialog", "the settings' rate button", settingsOpen, {"SettingsDialog", "RateUs"}},
        {"GameCreditsDialog", "the settings' credits button", settingsOpen, {"SettingsDialog", "Credits"}},
        {"ExitConfirmDialog",
         "the back key on the map",
         onScreen(ScreenID::Map),
         {},
         [&] { input.BackKey(); }},
        {"TradingDialog",
         "the courier's trade bubble",
         onScreen(ScreenID::Map),
         {"Repeaters", "courier", "TradeBubble"}},
        {"TradeCompleteDialog",
         "the trading dialog's accept, the trade affordable",
         then(onScreen(ScreenID::Map), tap({"Repeaters", "courier", "TradeBubble"})),
         {"TradingDialog", "YesButton"}},
        {"SignInDialog",
         "the settings' game-services button",
         settingsOpen,
         {"SettingsDialog", "AndroidGameServices"}},
        {"ConnectedDialog",
         "the settings' game-services button, the player signed in",
         then(signedIn(true), settingsOpen),
         {"SettingsDialog", "AndroidGameServices"},
         {},
         signedIn(false)},
        // The sign-out asks the network first: the busy box shows until it answers.
        {"ActivityIndicatorDialog",
         "the connected dialog's sign-out, while the network is asked",
         then(signedIn(true), then([&] { probeHeld = true; },
                                   then(settingsOpen, tap({"SettingsDialog", "AndroidGameServices"})))),
         {"ConnectedDialog", "SignOut"},
         {},
         [&] {
             // The request is still waiting when the dialog has been checked. It is let through,
             // the sign-out question it leads to is awaited and closed, and the account is signed
             // out. Otherwise that question would open in the middle of the next case.
             probeHeld = false;
             probeGate->Open();
             Testing::StepUntil(driver, network,
                                [&] { return shown("SignOutConfirmationDialog") != nullptr; });
             CloseAll();
             signedIn(false)();
         }},
        {"SignOutConfirmationDialog",
         "the connected dialog's sign-out, the network answering",
         then(signedIn(true), then(settingsOpen, tap({"SettingsDialog", "AndroidGameServices"}))),
         {},
         [&] {
             // Pressed by hand and not through the path, because the answer comes from the server:
             // frames have to be driven together with the network until the question shows.
             Engine::Node* signOut = find({"ConnectedDialog", "SignOut"});
             ASSERT_NE(signOut, nullptr);
             ASSERT_TRUE(input.Tap(signOut));
             EXPECT_TRUE(Testing::StepUntil(driver, network,
                                            [&] { return shown("SignOutConfirmationDialog") != nullptr; }));
         },
         signedIn(false)},
        {"NewBusinessDialog",
         "the first business's buy button",
         onScreen(ScreenID::Map),
         {"Businesses", "BuyButton"}},
        {"UpgradeCardDialog",
         "a character's card on the character screen",
         onScreen(ScreenID::Character),
         {"CharacterScreen", "BakerBellCard"}},
        {"BuyCharacterUpgradeDialog",
         "the card dialog's upgrade button, the cash held and the cards for sale",
         then(onScreen(ScreenID::Character), tap({"CharacterScreen", "BakerBellCard"})),
         {"UpgradeCardDialog", "UpgradeButton"}},
        {"NotEnoughCurrencyDialog",
         "the card dialog's upgrade button, the cash not held",
         then([this] { users.SetCash(0); },
              then(onScreen(ScreenID::Character), tap({"CharacterScreen", "BakerBellCard"}))),
         {"UpgradeCardDialog", "UpgradeButton"},
         {},
         [this] { users.SetCash(1e12); }},
        {"BonusListingDialog",
         "the renovation screen's stats button",
         onScreen(ScreenID::BusinessUpgrade),
         {"BusinessUpgradeScreen", "StatsButton"}},
        {"BuyUpgradeBusinessDialog",
         "the renovation screen's renovate button, the cards for sale",
         onScreen(ScreenID::BusinessUpgrade),
         {"BusinessUpgradeScreen", "RenovateButton"}},
        {"UpgradeBusinessDialog",
         "the renovation screen's renovate button, the cards held",
         then(onScreen(ScreenID::Map), then(boughtBusinessesCards(10), onScreen(ScreenID::BusinessUpgrade))),
         {"BusinessUpgradeScreen", "RenovateButton"},
         {},
         boughtBusinessesCards(0)},
        {"BuyAutoCollectDialog",
         "a bought business's automate button",
         onScreen(ScreenID::Map),
         {"Businesses", "AutomateButton"}},
        {"CostumeSelectorDialog",
         "the baker at the bakery the player has just bought",
         then(onScreen(ScreenID::Map), then(tapOnPanel("Bakery", "BuyButton"), [this] { CloseAll(); })),
         {},
         tapOnPanel("Bakery", "Character1")},
        {"GoalClaimedDialog",
         "the claim of the met cash goal on the goal panel",
         onScreen(ScreenID::Map),
         {"GoalPanel", "GoalItemHard", "ClaimGoalButton"}},
        // The store's crate section, as the store screen shows it.
        {"TrunkConfirmDialog",
         "the store's gold trunk card",
         showTrunks,
         {"TrunkSection", "TrunkCard"},
         {},
         hideTrunks},
        {"GachaOddsDialog",
         "the trunk confirmation's odds button",
         then(showTrunks, tap({"TrunkSection", "TrunkCard"})),
         {"TrunkConfirmDialog", "Info"},
         {},
         hideTrunks},
        {"CrateContentsDialog",
         "the odds button of the store's free trunk card",
         showTrunks,
         {"TrunkSection", "TimerTrunkCard", "Odds"},
         {},
         hideTrunks},
        // Building the bakery gives a crate, shown once its goal is claimed.
        {"CrateDialog",
         "the goal-claimed dialog's claim, the goal giving a crate",
         then(onScreen(ScreenID::Map), tap({"GoalPanel", "GoalItemEasy", "ClaimGoalButton"})),
         {"GoalClaimedDialog", "ClaimRewardButton"}},
    };
    std::set<std::string> reached;
    // The cases run one after another on the same game. Each is checked against both tables,
    // brought to its control, pressed, waited for, examined and closed.
    for (const Case& c : cases) {
        EXPECT_EQ(Openers().count(c.dialog), 1u) << c.dialog << " is not opened by key above";
        EXPECT_EQ(NotOpenedByAControl().count(c.dialog), 0u)
            << c.dialog << " is reached here and listed as not";
        // Noted before the press, so a case that fails is reported for its own reason and not also
        // as a dialog without a case. After the loop each dialog must be found once: 1 here and 0
        // in the list of exceptions, or the other way round. A sum of 0 or 2 fails.
        reached.insert(c.dialog);
        ASSERT_NO_FATAL_FAILURE(c.before()) << c.what;
        Engine::Testing::LogCapture log;
        if (c.path.empty()) {
            c.press();
        } else {
            Engine::Node* control = find(c.path);
            // A missing control and one that takes no tap are two different messages. Either way
            // the dialogs are closed and the case's clean-up is run before the loop goes on, since
            // the cases after it count on the usual state.
            if (control == nullptr || !input.Tap(control)) {
                ADD_FAILURE() << c.what << (control ? " takes no tap" : ": no such control shows");
                CloseAll();
                if (c.after)
                    c.after();
                continue;
            }
        }
        // A reveal plays before its dialog: waited for a bounded number of frames.
        for (int i = 0; i < 600 && shown(c.dialog) == nullptr; ++i)
            driver.Step();
        settle();
        // Asked again after the settling frames, since the dialog seen in the loop could have
        // closed in the meantime.
        DialogBase* dialog = shown(c.dialog);
        if (dialog == nullptr) {
            ADD_FAILURE() << c.what << " opens no " << c.dialog;
            // Names what is open in place of the expected dialog, which often tells at once where
            // the way went wrong.
            for (DialogBase* open : screens->openDialogs())
                ADD_FAILURE() << "  open instead: " << open->node()->name();
            CloseAll();
            if (c.after)
                c.after();
            continue;
        }
        for (const std::string& fault : Faults(dialog->node()))
            ADD_FAILURE() << c.what << ": " << fault;
        for (const auto& entry : log.entries())
            if (entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception ||
                entry.type == Engine::LogType::Assert)
                ADD_FAILURE() << c.what << ": logged: " << entry.message;
        CloseAll();
        if (c.after)
            c.after();
    }
    // Every dialog the game opens is reached from its control here, or listed
    // as opened by none.
    for (const auto& [key, fill] : Openers())
        EXPECT_EQ(reached.count(key) + NotOpenedByAControl().count(key), 1u)
            << key << ": open it from its control here, or say in NotOpenedByAControl why no control does";
    // The other direction: an exception for a dialog that no longer exists is a leftover and
    // fails.
    for (const auto& [key, why] : NotOpenedByAControl())
        EXPECT_EQ(Openers().count(key), 1u) << key << " is listed but not opened by key above";
}

// The info dialogs' openers, on the shipped content: the preview of a
// character the player does not own, the character's and a costume's info,
// and a shard's; each opens its dialog, checked as the others are, and a
// business has no preview.
TEST_F(ShippedDialogs, TheInfoOpenersOpenTheirDialogsForTheShippedItems) {
    ASSERT_NE(fonts, nullptr);
    ASSERT_NO_FATAL_FAILURE(Boot());
    UseGameData();
    using Features::Screens::CharacterScreen::InfoDialogs;
    std::shared_ptr<AbstractCharacterData> character;
    // The character must have more than one costume, so the last one, shown further down, is a
    // costume besides the first. The loop does not stop at a match, so the last such character of
    // the list is used.
    for (const auto& data : DataManager::instance()->allPermanentCharactersData())
        if (std::dynamic_pointer_cast<CharacterData>(data) != nullptr && data->allCostumeData().size() > 1)
            character = data;
    ASSERT_NE(character, nullptr);
    const auto shard = FirstShardData();
    ASSERT_NE(shard, nullptr);
    // The question whether a type is supported is asked on its own for a character, a shard and a
    // null. Null must be answered with no and not be read.
    EXPECT_TRUE(InfoDialogs::IsInfoDialogSupportedForType(character.get()));
    EXPECT_TRUE(InfoDialogs::IsInfoDialogSupportedForType(shard.get()));
    EXPECT_FALSE(InfoDialogs::IsInfoDialogSupportedForType(nullptr));

    // An opener and a way to recognise its dialog by class. The class is used because a
    // character's info and a costume's info share a dialog, so a name would tell no more.
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<bool(DialogBase*)> is;
    };
    const std::vector<Case> cases = {
        {"a character's preview",
         [&] {
             EXPECT_TRUE(
                 InfoDialogs::TryShowInfoDialogForSupportedTypes(character, UserDataContent::Permanent));
         },
         [](DialogBase* d) { return dynamic_cast<UpgradableInfo*>(d) != nullptr; }},
        {"a character's info", [&] { InfoDialogs::ShowAbstractCharacterInfoDialog(character); },
         [](DialogBase* d) { return dynamic_cast<CharacterInfo*>(d) != nullptr; }},
        {"a costume's info", [&] { InfoDialogs::ShowCostumeInfoDialog(character->allCostumeData().back()); },
         [](DialogBase* d) { return dynamic_cast<CharacterInfo*>(d) != nullptr; }},
        {"a shard's info", [&] { InfoDialogs::ShowShardInfoDialog(shard, UserDataContent::Permanent); },
         [](DialogBase* d) { return dynamic_cast<ShardInfoDialog*>(d) != nullptr; }},
    };
    for (const Case& c : cases) {
        Engine::Testing::LogCapture log;
        c.open();
        for (int i = 0; i < 30; ++i)
            driver.Step();
        DialogBase* shown = nullptr;
        // Goes through the open dialogs to the end, so with two of the same class the last in the
        // list is the one examined.
        for (DialogBase* open : screens->openDialogs())
            if (c.is(open))
                shown = open;
        ASSERT_NE(shown, nullptr) << c.what << " opens nothing";
        for (const std::string& fault : Faults(shown->node()))
            ADD_FAILURE() << c.what << ": " << fault;
        for (const auto& entry : log.entries())
            if (entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception)
                ADD_FAILURE() << c.what << ": logged: " << entry.message;
        CloseAll();
    }

    // A business is refused in two ways that are both checked: the call returns false, and the
    // reason is in the log as an exception. A capture of its own keeps that expected message out
    // of the checks above.
    Engine::Testing::LogCapture log;
    const auto business = DataManager::instance()->allPermanentBusinessesData().front();
    EXPECT_FALSE(InfoDialogs::TryShowInfoDialogForSupportedTypes(business, UserDataContent::Permanent));
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Exception, "Upgradeable Type matches neither Character nor Repeater."));
}

// The trade's two item views as the content ships them: a currency with the
// player's balance (or, as a reward, without it) and a crate, each labelled
// and pictured; the dialog's crate blueprint is the shipped one.
TEST_F(ShippedDialogs, TheTradeItemViewsShowTheirCurrencyAndCrateLabelledAndPictured) {
    ASSERT_NE(fonts, nullptr);
    ASSERT_NO_FATAL_FAILURE(Boot());
    UseGameData();
    using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
    // Makes a view straight from its blueprint, under the screens' node, without a dialog around
    // it. Null stands for a blueprint that is not in the bundle, and the callers assert on it.
    const auto make = [&](const std::string& path) -> Engine::Node* {
        AssetReferenceBlueprint reference(path, "prefabs");
        const std::shared_ptr<Engine::Blueprint> blueprint = reference.asset();
        return blueprint != nullptr ? Engine::Documents::Instantiate(*blueprint, screens->node()) : nullptr;
    };
    const auto check = [&](Engine::Node* view, const std::string& what) {
        for (int i = 0; i < 10; ++i)
            driver.Step();
        for (const std::string& fault : Faults(view))
            ADD_FAILURE() << what << ": " << fault;
    };
    const auto textOf = [](Engine::RichText* text) { return text != nullptr ? text->text() : std::string(); };
    const TradeItemSources sources{DataManager::instance(), Wallet::instance(), UserDataContent::Permanent};

    // The same blueprint in its two uses. In the trade the bar with the player's balance shows and
    // its label, amount and small icon are checked; as a reward the bar is hidden and its parts
    // are left alone.
    for (const bool reward : {false, true}) {
        Engine::Testing::LogCapture log;
        Engine::Node* view = make("Prefabs/Cards/CurrencyTradeItem.asset");
        ASSERT_NE(view, nullptr);
        auto* item = view->GetComponent<CurrencyTradeItem>();
        ASSERT_NE(item, nullptr);
        item->Setup(UserDataCurrency::Liquor, 5, reward, sources);
        EXPECT_FALSE(textOf(item->_title.Get()).empty());
        EXPECT_EQ(textOf(item->_givesAmount.Get()), "5");
        ASSERT_NE(item->_icon.Get(), nullptr);
        EXPECT_NE(item->_icon->sprite(), nullptr);
        ASSERT_NE(item->_youHaveBar.Get(), nullptr);
        EXPECT_EQ(item->_youHaveBar.Get()->activeSelf(), !reward);
        if (!reward) {
            EXPECT_FALSE(textOf(item->_youHaveLabel.Get()).empty());
            EXPECT_FALSE(textOf(item->_youHaveAmount.Get()).empty());
            EXPECT_NE(item->_smallIcon->sprite(), nullptr);
        }
        check(view, reward ? "the currency reward view" : "the currency view");
        EXPECT_FALSE(log.Contains(Engine::LogType::Error, "")) << "the currency view logged an error";
        // Removed at the end of each round, so the second view is not laid over the first and the
        // crate view not over either.
        Engine::Node::Destroy(view);
    }

    Engine::Node* view = make("Prefabs/Cards/CrateTradeItem.asset");
    ASSERT_NE(view, nullptr);
    auto* item = view->GetComponent<CrateTradeItem>();
    ASSERT_NE(item, nullptr);
    auto crate = ShownCrate();
    crate->_obsoleteDisplayName = "Gold Trunk";
    crate->_chestArt = CrateDialogChestArt::Gold;
    item->Setup(crate, sources);
    EXPECT_EQ(textOf(item->_title.Get()), "Gold Trunk");
    ASSERT_NE(item->_crateImage.Get(), nullptr);
    EXPECT_NE(item->_crateImage->sprite(), nullptr);
    check(view, "the crate view");
    Engine::Node::Destroy(view);
}

// The store's crate section from its shipped blueprint over the shipped
// season: a card per crate the season sells (the gold trunk, the silver
// trunk, the free timer trunk), each named, priced and pictured, nothing
// clipped or covered. A tap on a paid card opens the trunk confirmation;
// the odds it opens are those of the openings this very player makes.
TEST_F(ShippedDialogs, TheStoresTrunkSectionShowsTheSeasonsCratesAndTheOddsThisPlayerDraws) {
    ASSERT_NE(fonts, nullptr);
    ReadThePlayersRecord();
    // Every character of the first season owned, so the trunks' unlock rows
    // cannot be given: the odds shown must leave them out.
    beforeScreens = [this] {
        for (const auto& data : DataManager::instance()->allPermanentCharactersData())
            if (std::dynamic_pointer_cast<CharacterData>(data) != nullptr) {
                auto character = std::make_shared<Character>(data);
                users.ownedCharacters.push_back(character);
                users.Own(*data, character);
                users.Unlock(*data);
            }
    };
    ASSERT_NO_FATAL_FAILURE(Boot());
    UseGameData();
    // The openings' cash item, as the program's crates make it.
    GameCashCrateItem::InstallAsCrateCash();
    struct RemoveCash {
        ~RemoveCash() { CrateData::SetCashItemFactory(nullptr); }
    } removeCash;
    auto* clock = Engine::Node::Create("Clock")->AddComponent<TimerService>();
    clock->Initialize();
    StoreCrateSources::Installed().clock = [clock] { return clock; };
    // Chosen between the two prices: 100 is enough for the silver trunk at 40 and not for the gold
    // one at 120. The notification marks checked below follow from it.
    users.zoltCoins = 100;
    ScreenServices::Install([this] {
        ScreenServices services;
        services.wallet = &users;
        services.content = &users;
        services.collection = &users;
        services.screens = screens;
        services.gameScreens = screens;
        services.data = DataManager::instance();
        services.core = DataManager::instance()->coreConfigurationData();
        services.texts = &Texts();
        return services;
    });
    struct RemoveServices {
        ~RemoveServices() { ScreenServices::Install(nullptr); }
    } removeServices;
    // The map is shown before the log is captured, so the messages of the change of screens do not
    // count against the section.
    screens->ShowScreen(ScreenID::Map);
    Engine::Testing::LogCapture log;
    StoreTrunkList* section = ShowTrunkSection();
    ASSERT_NE(section, nullptr);
    const auto textOf = [](const Engine::ComponentReference<Engine::RichText>& text) {
        return text.Get() != nullptr ? text.Get()->text() : std::string();
    };
    const auto pictured = [](const Engine::ComponentReference<Engine::Image>& image) {
        return image.Get() != nullptr && image.Get()->sprite() != nullptr;
    };

    // The count is checked before the three are read by position. The casts then confirm the
    // order, two paid trunks and the timer's card, since a card of the wrong class gives null.
    ASSERT_EQ(section->list().size(), 3u);
    auto* gold = dynamic_cast<TrunkCard*>(section->list()[0]);
    auto* silver = dynamic_cast<TrunkCard*>(section->list()[1]);
    auto* timer = dynamic_cast<TimerTrunkCard*>(section->list()[2]);
    ASSERT_TRUE(gold != nullptr && silver != nullptr && timer != nullptr) << "gold, silver, then the timer";
    EXPECT_EQ(textOf(gold->_cardName), "Gold Trunk");
    EXPECT_EQ(textOf(gold->_currencyText), "120");
    EXPECT_EQ(textOf(gold->_cashQuantityText), "Up to 1500");
    EXPECT_EQ(textOf(silver->_cardName), "Silver Trunk");
    EXPECT_EQ(textOf(silver->_currencyText), "40");
    EXPECT_EQ(textOf(timer->_trunkNameText), "Free Trunk");
    for (TrunkCard* card : {gold, silver}) {
        EXPECT_TRUE(pictured(card->_trunkImage)) << textOf(card->_cardName);
        EXPECT_TRUE(pictured(card->_currencyImage)) << textOf(card->_cardName);
        EXPECT_TRUE(pictured(card->_background)) << textOf(card->_cardName);
        EXPECT_FALSE(textOf(card->_liquorQuantityText).empty());
    }
    EXPECT_FALSE(DialogParts::IsShown(gold->_notificationImage)) << "100 ZoltCoins do not buy a trunk of 120";
    EXPECT_TRUE(DialogParts::IsShown(silver->_notificationImage));
    EXPECT_FALSE(gold->charactersOrBusinessIncluded().empty()) << "the gold trunk hints at its characters";
    EXPECT_TRUE(pictured(timer->_trunkImage));
    EXPECT_TRUE(timer->isReady()) << "a new player's free trunk is ready";
    for (const std::string& fault : Faults(section->node()))
        ADD_FAILURE() << "the crate section: " << fault;
    // The pictures of the section are taken over a plain backdrop, as the store screen lies behind it.
    const char* shots = std::getenv("MOORFIELD_STORE_SHOTS");
    Engine::Node* backdrop = nullptr;
    // A coloured surface larger than the screen, put at the section's place so that it lies behind
    // it. It is for the pictures alone and is made after the faults were gathered, so it cannot
    // add one.
    if (shots != nullptr) {
        backdrop = Engine::Node::Create("Backdrop");
        backdrop->SetParent(section->node()->parent());
        backdrop->SetSiblingIndex(section->node()->GetSiblingIndex());
        backdrop->AddComponent<Engine::RectTransform>()->SetSizeDelta(Engine::Vector2(2000, 3000));
        backdrop->AddComponent<Engine::Image>()->color = Engine::Color(0.97f, 0.94f, 0.86f, 1);
        driver.Step();
        Shoot(std::string(shots) + "/crates-section.png");
    }

    // The free trunk a while after its last opening: it counts down.
    auto& timerHooks = TimerTrunkCard::services();
    // The last opening is set 1000 seconds back, which is less than the trunk's waiting time, so
    // the card shows its bar and its time text. The moment is fixed once; taken anew at each
    // question, the countdown would not move.
    const Engine::DateTime opened = clock->now().AddSeconds(-1000);
    timerHooks.lastCrateCollectTime = [opened] { return opened; };
    timer->Refresh();
    driver.Step();
    EXPECT_FALSE(timer->isReady());
    EXPECT_TRUE(timer->isCountingDown());
    EXPECT_TRUE(timer->_progressBar.Get()->node()->activeSelf());
    EXPECT_FALSE(textOf(timer->_timerText).empty());
    for (const std::string& fault : Faults(timer->node()))
        ADD_FAILURE() << "the free trunk counting down: " << fault;
    if (shots != nullptr)
        Shoot(std::string(shots) + "/crates-timer.png");
    // Empties the hooks and refreshes the card, which makes the free trunk ready again as at the
    // start, before the dialogs are tested.
    timerHooks = {};
    timer->Refresh();
    if (backdrop != nullptr)
        Engine::Node::Destroy(backdrop);
    driver.Step();

    // The gold card's tap, then the confirmation's odds button.
    Engine::Testing::UiInput input(driver);
    ASSERT_TRUE(input.Tap(gold->node()));
    for (int i = 0; i < 30; ++i)
        driver.Step();
    auto* confirm = screens->GetDialog<Features::Crates::Dialog::TrunkConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    // The confirmation must hold the very crate of the card, compared by pointer, and its price. A
    // crate that merely looks the same would show odds that are worked out from something else.
    EXPECT_EQ(confirm->data().crateData, gold->GetCrateData());
    EXPECT_EQ(confirm->data().purchasePrice, 120);
    for (const std::string& fault : Faults(confirm->node()))
        ADD_FAILURE() << "the trunk confirmation: " << fault;
    if (shots != nullptr)
        Shoot(std::string(shots) + "/crates-confirm.png");
    ASSERT_NE(confirm->_infoButton.Get(), nullptr);
    ASSERT_TRUE(input.Tap(confirm->_infoButton.Get()->node()));
    for (int i = 0; i < 30; ++i)
        driver.Step();
    auto* odds = screens->GetDialog<GachaOddsDialog>();
    ASSERT_NE(odds, nullptr);
    if (shots != nullptr)
        Shoot(std::string(shots) + "/crates-odds.png");
    std::vector<std::string> shown;
    // Collects the odds texts of the rows that show, from top to bottom. A row without a text adds
    // an empty one, so the comparison below fails at its place instead of skipping it.
    std::function<void(const Engine::Node*)> rows = [&](const Engine::Node* node) {
        if (!Shows(node))
            return;
        if (const auto* row = node->GetComponent<DropRateRow>())
            shown.push_back(row->_oddsText.Get() != nullptr ? row->_oddsText.Get()->text() : std::string());
        for (const Engine::Node* child : node->children())
            rows(child);
    };
    rows(odds->node());
    // The expected lines are worked out again for this player from the same crate, the currencies
    // first and the items after them, as the dialog lists them. The two lists are compared whole,
    // so a line that is missing, added or out of order fails.
    const CrateDropRates published = CrateGachaUtilities::GetPlayerDropRates(*gold->GetCrateData());
    std::vector<std::string> expected;
    for (const CurrencyDropRate& line : published.currencyDropRates())
        expected.push_back(CrateGachaUtilities::GetFormattedOdds(line.chance));
    for (const ItemDropRate& line : published.itemDropRates())
        expected.push_back(CrateGachaUtilities::GetFormattedOdds(line.chance));
    EXPECT_EQ(shown, expected) << "the dialog shows the lines published for this player";
    // Those lines are what this player's openings give.
    Engine::Testing::LogCapture quiet;
    // Sets the published chances against a long run of real openings of the same crate. The rows
    // for characters the player already owns must be missing from both, which the set-up at the
    // top of the test arranges.
    Testing::ExpectPublishedAsDrawn(
        published, Testing::DrawCrate(*gold->GetCrateData(), 20000, 20270102, false), "the gold trunk");
    CloseAll();
    // The card's own odds button: what the crate may give, item by item.
    ASSERT_NE(gold->_oddsButton.Get(), nullptr);
    ASSERT_TRUE(input.Tap(gold->_oddsButton.Get()->node()));
    for (int i = 0; i < 30; ++i)
        driver.Step();
    auto* contents = screens->GetDialog<Features::Crates::Dialog::CrateContentsDialog>();
    ASSERT_NE(contents, nullptr);
    // Again the same crate by pointer, this time reached by the card's own button and without the
    // confirmation in between.
    EXPECT_EQ(contents->crate(), gold->GetCrateData());
    if (shots != nullptr)
        Shoot(std::string(shots) + "/crates-contents.png");
    CloseAll();
    for (const auto& entry : log.entries())
        EXPECT_NE(entry.type, Engine::LogType::Error) << entry.message;
    Engine::Node::Destroy(section->node());
    Engine::Node::Destroy(clock->node());
    driver.Step();
}

// Every image the map, the HUD and the screens the HUD opens draw is a
// picture or a plain surface (the rule above ShapesWithoutPictures).
TEST_F(ShippedDialogs, EveryImageOfTheMapAndItsScreensHasAPicture) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // This town's panels have no player's businesses behind them (their
    // level bubbles and icons stay unfilled), so they are left out here.
    for (const std::string& shape : ShapesWithoutPictures(screens->node()))
        if (shape.find("BusinessPanel(Clone)") == std::string::npos)
            ADD_FAILURE() << "map: " << shape;
    // Each screen is shown in turn and given frames to settle. The walk starts from the screens'
    // root, so the HUD that stays in view is looked at again with each of them.
    for (ScreenID id : {ScreenID::Character, ScreenID::BusinessUpgrade, ScreenID::Swag}) {
        screens->ShowScreen(id);
        for (int i = 0; i < 30; ++i)
            driver.Step();
        for (const std::string& shape : ShapesWithoutPictures(screens->node()))
            ADD_FAILURE() << "screen " << int(id) << ": " << shape;
    }
}

}  // namespace

namespace {

// The season's goals, all done.
class GoalsDone final : public GoalProgress {
public:
    // A fixed state in which the finale may begin: goals finished, and no story of a goal still to
    // be shown first. The event is there because the interface asks for one to subscribe to, and
    // nothing here fires it.
    int32_t completedGoals() const override { return 6; }
    bool goalPlotPointPending() const override { return false; }
    Engine::Subscribable<>& onGoalCompleted() override { return completed; }
    Engine::Event<> completed;
};

// The first active node whose name is, or starts with, the name.
Engine::Node* FindActive(Engine::Node* node, const std::string& name) {
    // Matches the beginning of the name, so "GoButton" also finds "GoButton(Clone)". The match is
    // from the first letter on, which keeps "TapArea" and "StoryTapArea" apart; the finale's test
    // relies on that to tell the fight from a scene.
    for (Engine::Node* child : node->children()) {
        if (child->name().rfind(name, 0) == 0 && child->activeInHierarchy())
            return child;
        if (Engine::Node* found = FindActive(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

// The finale as the program installs it, on the shipped content: the
// end-season question, the season's end-of-season scene, the boss's scene
// holding the fight's countdown, the fight won by taps on its stage, the prize
// claimed, the finale crate given and saved as pending before its dialog shows, and the overlay gone once it
// closes.
TEST_F(ShippedDialogs, TheFinalePlaysFromTheEndSeasonQuestionThroughTheFightToItsCrate) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // Fixes the time zone for the process, so dates shown or stored on the way do not depend on
    // the machine.
    setenv("TZ", "UTC", 1);
    tzset();
    auto* clock = Engine::Node::Create("Clock")->AddComponent<TimerService>();
    clock->Initialize();
    GoalsDone goals;
    // A player of the program's kind without its boot: a progress record
    // of its own.
    UserDataService service;
    UserDataService* player = &service;
    const auto progress = std::make_shared<UserProgressData>();
    GameUserService saves(*player);
    // The queue the finale hands the new season's intro and tutorials to.
    SequenceService* queue = SequenceService::instance();
    // The boot may have made the queue already. One is made if not, since the new season's intro
    // is played from it and would otherwise not come.
    if (queue == nullptr) {
        queue = Engine::Node::Create("Sequences")->AddComponent<SequenceService>();
        queue->Initialize();
    }
    // Kept to be put back at the end, as the table is shared by the process and the queue may be
    // this test's own.
    const auto installedSequences = ShardUtilities::services().sequences;
    ShardUtilities::services().sequences = [queue] { return queue; };
    auto finale = BootFinale::MakeFinale(
        *season, goals, saves, [clock] { return clock; }, [progress] { return progress; });
    BootFinale::InstallPanelRules(*finale);
    ASSERT_NE(finale->boss(), nullptr) << "the shipped season names its boss";
    Engine::Node* canvas = screens->node();
    Engine::Testing::UiInput input(driver);
    // Moves time on in frames of a tenth of a second. The small amount taken off the limit is for
    // rounding: ten times 0.1 adds up to slightly less than 1, and without it step(1) would run
    // eleven frames.
    const auto step = [&](double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1)
            driver.StepFrame(0.1);
    };

    bool closed = false;
    // Opens the question through the rule that the goal panel uses, so the installation of the
    // rules is tested along with the dialog.
    GoalDisplay::rules().openEndSeasonDialog([&closed] { closed = true; });
    step(0.5);
    Engine::Node* yes = FindActive(canvas, "YesButton");
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(input.Tap(yes));
    step(0.5);
    // The season's end-of-season scene plays first: once the stage's input
    // delay is over its three lines are tapped away, and only then the fight starts.
    EXPECT_TRUE(finale->endSeasonSequencePending());
    EXPECT_EQ(finale->step(), FinaleSequence::Step::EndSeasonScene);
    EXPECT_EQ(FindActive(canvas, "TapArea"), nullptr) << "no fight during the scene";
    // The stage takes no taps at first; the wait is a little longer than that delay. The three
    // taps after it each need a frame or more for the next line to come up.
    step(2.1);
    for (int line = 0; line < 3; ++line) {
        Engine::Node* tap = FindActive(canvas, "StoryTapArea");
        ASSERT_NE(tap, nullptr) << "line " << line;
        ASSERT_TRUE(input.Tap(tap));
        step(0.3);
    }
    step(0.5);
    EXPECT_EQ(finale->step(), FinaleSequence::Step::Fight);
    EXPECT_TRUE(finale->endSeasonSequencePending());
    EXPECT_FALSE(finale->bossFightPending());
    // The node is kept for the many taps of the fight. It is a different one from the story's tap
    // area, which lies over it while the boss's scene plays.
    Engine::Node* stage = FindActive(canvas, "TapArea");
    ASSERT_NE(stage, nullptr);
    // The boss's own scene plays over the fight: it holds the countdown while
    // its two lines are read, then lets it run on.
    auto* fight = screens->GetOverlayDialog<FinaleBongoBattleDialog>();
    ASSERT_NE(fight, nullptr);
    ASSERT_NE(fight->fight(), nullptr);
    EXPECT_TRUE(fight->scenePlaying());
    step(2.1);
    EXPECT_EQ(fight->fight()->phase(), BossFight::Phase::Countdown) << "the scene holds the countdown";
    // The value at which the scene has stopped the countdown. It is compared exactly while the
    // lines are read, a full second for each, and must have fallen after the last one.
    const float held = fight->fight()->countdownSecondsLeft();
    EXPECT_GT(held, 3);
    for (int line = 0; line < 2; ++line) {
        Engine::Node* tap = FindActive(canvas, "StoryTapArea");
        ASSERT_NE(tap, nullptr) << "the boss scene's line " << line;
        step(1);
        EXPECT_FLOAT_EQ(fight->fight()->countdownSecondsLeft(), held);
        ASSERT_TRUE(input.Tap(tap));
        step(0.3);
    }
    step(0.3);
    EXPECT_FALSE(fight->scenePlaying());
    EXPECT_EQ(FindActive(canvas, "StoryTapArea"), nullptr) << "the scene's stage has gone";
    EXPECT_LT(fight->fight()->countdownSecondsLeft(), held) << "the countdown runs on";
    step(4.2);
    EXPECT_EQ(fight->fight()->phase(), BossFight::Phase::Fight);
    // Taps until the fight is over, with a limit so that a fight that cannot be won ends the loop.
    // The result of a tap is not looked at: the stage may refuse one between two bars, and the
    // checks after the loop decide.
    for (int i = 0; i < 80 && finale->step() == FinaleSequence::Step::Fight && FindActive(canvas, "TapArea");
         ++i) {
        input.Tap(stage);
        driver.StepFrame(0.05);
    }
    step(3);
    Engine::Node* claim = FindActive(canvas, "ClaimButton");
    ASSERT_NE(claim, nullptr) << "the prize panel shows";
    if (const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS"))
        Shoot(std::string(shots) + "/FinalePrize.png");
    EXPECT_EQ(progress->finaleBossState()->barIndex(), finale->boss()->barCount()) << "every bar filled";
    ASSERT_TRUE(input.Tap(claim));
    step(1);
    EXPECT_EQ(finale->step(), FinaleSequence::Step::Crate);
    // Read before any card is turned over. A player who leaves the game at this point must find
    // the ascension still to be done, so the mark may not wait for the crate to be finished.
    EXPECT_TRUE(progress->pendingSeasonAscension()) << "marked before the crate shows";
    Engine::Node* crateDialog = FindActive(canvas, "FinaleBrantCrateDialog");
    ASSERT_NE(crateDialog, nullptr) << "the finale crate shows";
    auto* finaleCrate = crateDialog->GetComponent<FinaleBrantCrateDialog>();
    ASSERT_NE(finaleCrate, nullptr);
    // Out of white, the chest opens by itself; each tap turns the next item over.
    step(2.5);
    EXPECT_TRUE(finaleCrate->isCrateOpen());
    if (const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS"))
        Shoot(std::string(shots) + "/FinaleCrate.png");
    Engine::Node* tap = FindActive(crateDialog, "TapArea");
    ASSERT_NE(tap, nullptr);
    // Each item may take two taps, one to show it and one to go on, and two more are allowed for
    // the ends. The loop leaves as soon as the dialog has moved on from its rewards.
    for (size_t i = 0; i < finaleCrate->itemCount() * 2 + 2 &&
                       finaleCrate->finaleSequence() == FinaleBrantCrateDialog::FinaleSequence::Reward;
         ++i) {
        input.Tap(tap);
        step(1.5);
    }
    EXPECT_EQ(finaleCrate->finaleSequence(), FinaleBrantCrateDialog::FinaleSequence::SeasonComplete);
    EXPECT_EQ(finale->step(), FinaleSequence::Step::Crate) << "the crate stays until the panel's continue";
    step(6);
    // The panel's button shows before it takes taps. The flag says when it does, and the wait
    // before it gives the panel time to play.
    ASSERT_TRUE(finaleCrate->continueButtonLive());
    Engine::Node* next = FindActive(crateDialog, "SeasonCompleteButton");
    ASSERT_NE(next, nullptr) << "the season-complete panel's continue button shows";
    if (const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS"))
        Shoot(std::string(shots) + "/FinaleSeasonComplete.png");
    ASSERT_TRUE(input.Tap(next));
    // The ascension: the second season's presentation, then its intro over
    // the black, queued in the sequence service; the map comes back after it.
    step(2);
    // The finale itself has moved to the next season by now. The season service is the fixture's,
    // so its current season tells whether the step was really made.
    EXPECT_EQ(finale->step(), FinaleSequence::Step::NewSeason);
    ASSERT_NE(season->currentSeasonData(), nullptr);
    EXPECT_EQ(season->currentSeasonData()->name, "Assets/AssetBundles/Data/Seasons/HarvestFair.asset");
    Engine::Node* go = FindActive(canvas, "GoButton");
    ASSERT_NE(go, nullptr) << "the new season's presentation shows";
    EXPECT_TRUE(finale->endSeasonSequencePending());
    ASSERT_TRUE(input.Tap(go));
    step(0.5);
    EXPECT_EQ(finale->step(), FinaleSequence::Step::Idle);
    EXPECT_FALSE(finale->endSeasonSequencePending());
    // Two separate facts: the finale's own sequence has ended, and the intro it handed to the
    // queue has not. The dark overlay stays up for the intro and must be gone once that is over.
    EXPECT_TRUE(finale->introPending());
    ASSERT_NE(screens->_overlay.Get(), nullptr);
    EXPECT_TRUE(screens->_overlay.Get()->node()->activeSelf()) << "the intro plays over the black";
    step(2.1);
    for (int line = 0; line < 3; ++line) {
        Engine::Node* tap = FindActive(canvas, "StoryTapArea");
        ASSERT_NE(tap, nullptr) << "the intro's line " << line;
        ASSERT_TRUE(input.Tap(tap));
        step(0.3);
    }
    step(0.5);
    EXPECT_FALSE(finale->introPending()) << "the intro has ended";
    EXPECT_EQ(FindActive(canvas, "StoryTapArea"), nullptr);
    EXPECT_FALSE(screens->_overlay.Get()->node()->activeSelf()) << "no black overlay is left over the map";
    CloseAll();
    // What was installed is taken out in this order before the finale goes, because the rules and
    // the queue's hook would otherwise point to objects that end with this test.
    BootFinale::RemovePanelRules();
    ShardUtilities::services().sequences = installedSequences;
    progress->finaleBossState()->Reset();
    finale.reset();
}

// The share button as a scene embeds it: a press takes a picture of the
// screen the renderer draws (the button itself left out), the flash plays,
// the shipped share dialog shows that picture with its texts, and its
// confirm button hands a PNG of it to the share sheet; its decline button
// closes it without sharing.
TEST_F(ShippedDialogs, TheShareButtonSharesAPictureOfTheScreenThroughTheShippedDialog) {
    ASSERT_NO_FATAL_FAILURE(BootReadingTheScreen());
    using Moorfield::Services::Sharing::DeviceSharing;
    // Collects what would go to the share sheet. The device is a table of functions, and just the
    // one that opens the sheet is filled, so nothing leaves the test.
    std::vector<DeviceSharing::ShareRequest> requests;
    DeviceSharing::Device device;
    device.openShareSheet = [&](const DeviceSharing::ShareRequest& request) { requests.push_back(request); };
    BootSharing::SetDevice(device);
    // Takes the device out again at the end of the test, since its function captures the list
    // above by reference.
    struct ClearDevice {
        ~ClearDevice() { BootSharing::SetDevice({}); }
    } clearDevice;

    Engine::Node* slotNode = Engine::Node::Create("ShareSlot", screens->node());
    slotNode->AddComponent<Engine::RectTransform>()->SetLayout({1, 1}, {1, 1}, {150, 150}, {-120, -220});
    auto* slot = slotNode->AddComponent<ShareButtonSlot>();
    ShareButton* button = slot->button();
    ASSERT_NE(button, nullptr) << "the slot makes the shipped share button";
    // The slot as a whole is named as what to hide, so the button is out of its own picture. The
    // checks on the slot's node below follow from it: off while the dialog shows, on again after
    // the answer.
    button->_hideObjectsInScreenshot = {Engine::NodeReference(slotNode)};
    int afters = 0;
    auto after = button->OnAfterScreenshot.Subscribe([&] { ++afters; });
    for (int i = 0; i < 5; ++i)
        driver.Step();
    EXPECT_TRUE(HasLabelOrIcon(button->node())) << "the button shows its picture";

    // Taps the button and waits, for up to 120 frames, because the capture and the flash come
    // before the dialog. It is used twice, for a share and for a decline, and gives null when no
    // dialog came.
    const auto share = [&]() -> ShareDialog* {
        Engine::Testing::UiInput input(driver);
        EXPECT_TRUE(input.Tap(button->node()));
        for (int i = 0; i < 120 && screens->GetDialog<ShareDialog>() == nullptr; ++i)
            driver.Step();
        for (int i = 0; i < 10; ++i)
            driver.Step();
        return screens->GetDialog<ShareDialog>();
    };
    ShareDialog* dialog = share();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(slotNode->activeSelf()) << "the button stays out of the picture while the dialog shows";
    const auto shot = BootSharing::Sharing().screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), renderer->outputWidth());
    EXPECT_EQ(shot->height(), renderer->outputHeight());
    ASSERT_NE(dialog->_screenshotImage->sprite(), nullptr);
    // The picture in the dialog must be the captured texture itself and not a copy or an older
    // one, so the pointers are compared.
    EXPECT_EQ(dialog->_screenshotImage->sprite()->texture(), shot);
    const ShareConfigurationData* configuration = DataManager::instance()->shareConfigurationData.get();
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(dialog->_titleText->text(), configuration->shareDialogTitle());
    EXPECT_EQ(dialog->_messageText->text(), configuration->shareDialogMessage());
    EXPECT_EQ(dialog->_yesButtonText->text(), Texts().Get(UiTexts::doIt).GetLocalized());
    EXPECT_EQ(dialog->_noButtonText->text(), Texts().Get(UiTexts::fuckOff).GetLocalized());
    for (const std::string& fault : Faults(dialog->node()))
        ADD_FAILURE() << fault;
    if (const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS"))
        Shoot(std::string(shots) + "/ShareDialogOverTheMap.png");

    Engine::Testing::UiInput input(driver);
    ASSERT_TRUE(input.Tap(dialog->_yesButton->node()));
    for (int i = 0; i < 10; ++i)
        driver.Step();
    // One request after one confirmation. Its picture is a file, read back here to see that it is
    // really written by the time the sheet is opened.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mimeType, "image/png");
    EXPECT_EQ(requests[0].text, "");
    const auto png = Engine::Files::ReadAll(requests[0].path);
    ASSERT_TRUE(png.has_value());
    ASSERT_GT(png->size(), 8u);
    // The eight bytes that a PNG file begins with, compared with a length given by hand. The type
    // named in the request is just a claim; this looks at the content.
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(screens->GetDialog<ShareDialog>(), nullptr);
    EXPECT_TRUE(slotNode->activeSelf());
    EXPECT_EQ(afters, 1);

    // Declined: closed, nothing shared, and the new capture deleted the saved picture.
    for (int i = 0; i < 30; ++i)
        driver.Step();
    dialog = share();
    ASSERT_NE(dialog, nullptr);
    // The file of the first share is gone as soon as the second capture is taken, so saved
    // pictures do not pile up. The path is still known from the request recorded above.
    EXPECT_FALSE(Engine::Files::Exists(requests[0].path)) << "a new capture deletes the saved picture";
    ASSERT_TRUE(input.Tap(dialog->_noButton->node()));
    for (int i = 0; i < 10; ++i)
        driver.Step();
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(screens->GetDialog<ShareDialog>(), nullptr);
    EXPECT_TRUE(slotNode->activeSelf());
    EXPECT_EQ(afters, 2);
}

namespace {

// Counts the pixels of a picture that have the share button's own colour.
size_t ShareButtonPixels(const Engine::Texture2D& picture) {
    // Counts points within 0.01 of one colour in each channel. Blended edge points fall outside,
    // which does not matter: the tests ask for more than a thousand or for none at all.
    size_t count = 0;
    for (const Engine::Color& c : picture.GetPixels())
        if (std::fabs(c.r - 0.2f) < 0.01f && std::fabs(c.g - 0.45f) < 0.01f && std::fabs(c.b - 0.75f) < 0.01f)
            ++count;
    return count;
}

}  // namespace

// A story scene's own share button, as the shipped dialog embeds it: on a
// line of a reveal story it shows its picture in a corner and takes the
// player's tap; the picture it takes is of the scene without the button; the
// back key does nothing while the share dialog shows; declining puts the
// button back, and the line still waits for its tap.
TEST_F(ShippedDialogs, AStorySceneSharesAPictureOfItselfWithoutItsShareButton) {
    ASSERT_NO_FATAL_FAILURE(BootReadingTheScreen());

    PlotPointDialog* dialog = OpenARepeatersRevealStory();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isRunning());
    for (int i = 0; i < 10; ++i)
        driver.Step();
    ShareButton* button = dialog->shareButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(dialog->shareButtonShown());
    EXPECT_TRUE(HasLabelOrIcon(button->node())) << "the button shows its picture";
    for (const std::string& fault : Faults(dialog->node()))
        ADD_FAILURE() << fault;
    if (const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS"))
        Shoot(std::string(shots) + "/StoryLineWithShareButton.png");
    // A first look with the button in view. It proves that the colour can be found at all; without
    // it a count of zero in the captured picture could also mean that the button has changed its
    // colour.
    renderer->Invalidate();
    const auto onScreen = renderer->ReadScreen();
    ASSERT_NE(onScreen, nullptr);
    ASSERT_GT(ShareButtonPixels(*onScreen), 1000u) << "the button is drawn over the scene";

    Engine::Testing::UiInput input(driver);
    ASSERT_TRUE(input.Tap(button->node())) << "the tap reaches the button, not the scene's tap area";
    for (int i = 0; i < 120 && screens->GetDialog<ShareDialog>() == nullptr; ++i)
        driver.Step();
    for (int i = 0; i < 10; ++i)
        driver.Step();
    ShareDialog* share = screens->GetDialog<ShareDialog>();
    ASSERT_NE(share, nullptr);
    const auto shot = BootSharing::Sharing().screenshot();
    ASSERT_NE(shot, nullptr);
    // No point of the button's colour in the picture, while the same scene showed more than a
    // thousand of them a moment ago.
    EXPECT_EQ(ShareButtonPixels(*shot), 0u) << "the button is out of its own picture";
    EXPECT_TRUE(dialog->waitingForInput()) << "the tap on the button did not end the line";
    EXPECT_TRUE(dialog->isSharing());
    EXPECT_FALSE(dialog->shareButtonShown());
    if (const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS"))
        Shoot(std::string(shots) + "/StoryLineShareDialog.png");
    // Calls the dialog's handler directly. While the share dialog is up the story must keep its
    // line, and the two frames after the call give a wrong reaction time to appear.
    dialog->HandleBackButtonPressed();
    driver.Step();
    driver.Step();
    EXPECT_TRUE(dialog->waitingForInput()) << "the back key is ignored while sharing";

    ASSERT_TRUE(input.Tap(share->_noButton->node()));
    for (int i = 0; i < 10; ++i)
        driver.Step();
    EXPECT_EQ(screens->GetDialog<ShareDialog>(), nullptr);
    // After the decline the story is where it was: no longer sharing, its button back, and the
    // same line still waiting for a tap.
    EXPECT_FALSE(dialog->isSharing());
    EXPECT_TRUE(dialog->shareButtonShown());
    EXPECT_TRUE(dialog->waitingForInput());
    CloseAll();
}

// The story's rate-the-game step over the shipped dialogs, as a tutorial
// plays it: the like question with its texts; its yes opens the rating
// dialog set up as the tutorial's, and closing that unrated opens the
// rate-later dialog, the scene going on while that is up. Its no clears the
// reminder at once and asks for feedback, the scene going on once that
// question closes. Neither path logs an error.
TEST_F(ShippedDialogs, TheStorysRateTheGameStepAsksOverTheShippedDialogs) {
    namespace Overlay = Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay;
    ASSERT_NO_FATAL_FAILURE(Boot());
    // After the boot in this test, as no screen has to be built over the record. The story's step
    // and the dialogs read it when they run.
    ReadThePlayersRecord();
    ASSERT_NE(BootStory::Scenes(), nullptr) << "the main screens install the story";
    Engine::Testing::UiInput input(driver);
    const auto settle = [this] {
        for (int i = 0; i < 20; ++i)
            driver.Step();
    };
    const auto textOf = [](const Engine::ComponentReference<Engine::RichText>& text) {
        return text.Get() != nullptr ? text.Get()->text() : std::string("(none)");
    };
    for (const bool likes : {true, false}) {
        SCOPED_TRACE(likes ? "likes the game" : "does not");
        Engine::Testing::LogCapture log;
        // Set at the start of each round, because the second round ends with the reminder cleared
        // and the first relies on it being set.
        RateGameDialog::SetRateGameReminder(true);
        int completed = 0;
        // A sequence of this one step, with a callback that counts its end. The count tells when
        // the scene goes on: after the closing of the rating dialog in one round, after the
        // feedback question in the other.
        BootStory::Scenes()->Play(StoryTesting::Sequence({std::make_shared<Overlay::ShowRateGamePopup>()}),
                                  [&] { ++completed; });
        settle();
        YesNoDialog* question = screens->GetDialog<YesNoDialog>();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(textOf(question->_title), "ENJOYING MOORFIELD?");
        EXPECT_EQ(textOf(question->_yesButtonText), "YES!");
        EXPECT_EQ(textOf(question->_noButtonText), "NOT REALLY");
        // The round decides which of the two buttons is pressed; the rest of the step is left to
        // the game.
        ASSERT_TRUE(input.Tap((likes ? question->_yesButton : question->_noButton).Get()->node()));
        settle();
        if (likes) {
            RateGameDialog* rating = screens->GetDialog<RateGameDialog>();
            ASSERT_NE(rating, nullptr);
            // The rating dialog must know that it was opened by the tutorial. Closing it without a
            // rating then leads to the reminder, which the settings' own rate button does not do.
            EXPECT_TRUE(rating->isFTUE());
            EXPECT_EQ(completed, 0);
            ASSERT_TRUE(input.Tap(rating->_closeButton.Get()->node()));
            settle();
            EXPECT_NE(screens->GetDialog<RateLaterDialog>(), nullptr);
            EXPECT_EQ(completed, 1) << "on while the rate-later dialog is up";
            EXPECT_TRUE(RateGameDialog::rateGameReminder());
        } else {
            EXPECT_FALSE(RateGameDialog::rateGameReminder()) << "cleared at the answer";
            YesNoDialog* feedback = screens->GetDialog<YesNoDialog>();
            ASSERT_NE(feedback, nullptr);
            EXPECT_EQ(textOf(feedback->_title), "TELL US MORE");
            EXPECT_EQ(textOf(feedback->_noButtonText), "NO THANKS");
            // The second question holds the scene: nothing is completed until it is answered,
            // although the reminder has been cleared already.
            EXPECT_EQ(completed, 0);
            ASSERT_TRUE(input.Tap(feedback->_noButton.Get()->node()));
            settle();
            EXPECT_EQ(completed, 1);
        }
        for (const auto& entry : log.entries(Engine::LogType::Error))
            ADD_FAILURE() << entry.message;
        CloseAll();
    }
}

// A breakpoint's story then its reward, as the game plays it: the story on
// the shipped dialog over the screens' overlay, its lines tapped through, then
// the reward's text in the result display; its tap gives the cash once, closes
// the dialog and takes the overlay down, then the caller hears of it.
TEST_F(ShippedDialogs, AStoryThenItsRewardGivesTheCashOnTheResultsTap) {
    ASSERT_NE(fonts, nullptr);
    ASSERT_NO_FATAL_FAILURE(Boot());
    PlotPointScenes* scenes = PlotPointScenes::instance();
    ASSERT_NE(scenes, nullptr) << "the main screens install the story";
    // The player's wallet, which the crate items pay into.
    Testing::FakeUserDataService* player = &users;
    auto& crates = CrateItemServices::services();
    // Puts the previous wallet back when the test ends, however it ends. The hook is one for the
    // whole process and would otherwise keep pointing at the fixture's fake player.
    struct RestoreWallet {
        CrateItemServices& crates;
        std::function<Wallet*()> previous;
        ~RestoreWallet() { crates.wallet = previous; }
    } restoreWallet{crates, crates.wallet};
    crates.wallet = [player]() -> Wallet* { return player; };
    std::shared_ptr<PlotPointSequenceData> story;
    for (const auto& data : DataManager::instance()->allPermanentCharactersData())
        if (std::dynamic_pointer_cast<RepeaterData>(data) != nullptr)
            story = Moorfield::Services::AssetManagement::LoadedAsset(data->unlockCharacterPlotPoint());
    ASSERT_NE(story, nullptr);
    // The reward is made in memory: 250 in cash, joined to a shipped story by an unlock action.
    // The scene treats the two as a unit, and that is what is tested.
    auto reward = std::make_shared<CurrencyPlotPointReward>();
    reward->name = "Bakery50Reward.asset";
    reward->_amount = 250;
    reward->setCurrencyType(UserDataCurrency::Cash);
    auto action = std::make_shared<PlotPointUnlockAction>();
    action->_plotPointData = story;
    action->_reward = std::shared_ptr<PlotPointReward>(reward);
    auto info = std::make_shared<PlotPointInfo>();
    info->name = "Bakery50.asset";
    info->plotPointUnlockAction = action;
    // The amount before the story. The checks speak of the difference, so they do not depend on
    // what the player starts with.
    const double cashBefore = player->GetCurrencyQuantity(UserDataCurrency::Cash);

    // The balance is read inside the callback as well. It shows that the cash is already there
    // when the caller hears of the end, which a look after the test's own frames could not tell.
    int completed = 0;
    double cashAtCompletion = 0;
    scenes->ShowWithPlotPointAndReward(info, [&] {
        ++completed;
        cashAtCompletion = player->GetCurrencyQuantity(UserDataCurrency::Cash);
    });
    driver.Step();
    auto* dialog = screens->GetDialog<PlotPointDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(screens->_overlay.Get(), nullptr);
    EXPECT_TRUE(screens->_overlay.Get()->node()->activeSelf()) << "the story plays over the overlay";
    Engine::Testing::UiInput input(driver);
    Engine::Node* tapArea = dialog->_tapArea.Get()->node();
    // The stage's input delay, then each line's tap, until the result shows.
    driver.Advance(3);
    // Taps line after line until the result shows, ten at the most, so the test does not need to
    // know how many lines the story has.
    for (int line = 0; line < 10 && !dialog->_resultDisplay.Get()->activeSelf(); ++line) {
        ASSERT_TRUE(input.Tap(tapArea));
        for (int i = 0; i < 30; ++i)
            driver.Step();
    }
    ASSERT_TRUE(dialog->_resultDisplay.Get()->activeSelf());
    EXPECT_EQ(dialog->_resultText.Get()->text(), "250 Cash");
    EXPECT_EQ(player->GetCurrencyQuantity(UserDataCurrency::Cash), cashBefore) << "given once seen";
    EXPECT_FALSE(dialog->shareButtonShown()) << "the result offers no share";
    for (const std::string& fault : Faults(dialog->node()))
        ADD_FAILURE() << fault;
    if (const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS"))
        Shoot(std::string(shots) + "/StoryRewardResult.png");
    EXPECT_EQ(completed, 0);

    // A single tap on the result. The count of one, the balance higher by exactly 250 and the
    // reward marked as granted show together that it was paid once.
    ASSERT_TRUE(input.Tap(tapArea));
    for (int i = 0; i < 30; ++i)
        driver.Step();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(reward->granted());
    EXPECT_EQ(cashAtCompletion, cashBefore + 250);
    EXPECT_EQ(player->GetCurrencyQuantity(UserDataCurrency::Cash), cashBefore + 250);
    EXPECT_EQ(screens->GetDialog<PlotPointDialog>(), nullptr);
    EXPECT_FALSE(screens->_overlay.Get()->node()->activeSelf()) << "no overlay is left over the map";
    EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
}

// Where no screen can be read (the terminal, a headless run) there is no
// picture to share: a story line shows no share button at all.
TEST_F(ShippedDialogs, WithoutAScreenToReadAStoryLineShowsNoShareButton) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // States the condition under which the test means something: an earlier test that left its
    // reader behind would make the button show, and the fault would be looked for in the wrong
    // place.
    ASSERT_FALSE(Engine::ScreenCapture::hasReader());
    PlotPointDialog* dialog = OpenARepeatersRevealStory();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isRunning());
    for (int i = 0; i < 30; ++i)
        driver.Step();
    // The dialog makes no button at all in this case. Both the pointer and the tree are checked,
    // so a button that exists and is hidden would fail.
    EXPECT_EQ(dialog->shareButton(), nullptr);
    EXPECT_EQ(dialog->node()->GetComponentInChildren<ShareButton>(), nullptr);
    CloseAll();
}

// The new-character dialog's share button: a tap on it takes the picture
// without it and without the continue button, which come back when the share
// dialog is declined; the continue button still closes the dialog.
TEST_F(ShippedDialogs, TheNewCharacterDialogSharesAPictureWithoutItsButtons) {
    ASSERT_NE(fonts, nullptr);
    ASSERT_NO_FATAL_FAILURE(Boot());
    // Boots first and sets the reader here, with a guard of its own that takes it out at the end
    // of the test.
    renderer = Engine::UiRenderer::CreateOffscreen();
    ASSERT_NE(renderer, nullptr);
    Engine::ScreenCapture::SetReader([this] { return renderer->ReadScreen(); });
    struct ClearReader {
        ~ClearReader() { Engine::ScreenCapture::SetReader(nullptr); }
    } clearReader;
    NewCharacterDialog* dialog = nullptr;
    screens->ShowDialogAsync(
        "NewCharacterDialog", true, false,
        [&](Engine::Component* component) { dialog = dynamic_cast<NewCharacterDialog*>(component); }, -1);
    for (int i = 0; i < 20 && dialog == nullptr; ++i)
        driver.Step();
    ASSERT_NE(dialog, nullptr);
    UseGameData();
    auto character = FirstCharacter();
    ASSERT_NE(character, nullptr);
    int done = 0;
    dialog->Setup(character->abstractCharacterData(), [&] { ++done; });
    // Waits out the reveal by the dialog's own setting and half a second more, so a changed length
    // of the reveal needs no change here.
    driver.Advance(dialog->_revealSeconds + 0.5);
    ASSERT_TRUE(dialog->continueButtonShown());
    Engine::Node* share = dialog->_shareButton.Get();
    ASSERT_NE(share, nullptr);
    ShareButton* button = share->GetComponentInChildren<ShareButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(HasLabelOrIcon(button->node()));

    Engine::Testing::UiInput input(driver);
    ASSERT_TRUE(input.Tap(button->node())) << "the tap reaches the button, not the dialog's tap area";
    for (int i = 0; i < 120 && screens->GetDialog<ShareDialog>() == nullptr; ++i)
        driver.Step();
    for (int i = 0; i < 10; ++i)
        driver.Step();
    ShareDialog* shareDialog = screens->GetDialog<ShareDialog>();
    ASSERT_NE(shareDialog, nullptr);
    // Two things lie under the finger, the share button and the dialog's tap area. The count of
    // zero shows that just the button got the tap.
    EXPECT_EQ(done, 0) << "the tap on the share button did not close the dialog";
    EXPECT_FALSE(share->activeSelf());
    EXPECT_FALSE(dialog->continueButtonShown());
    const auto shot = BootSharing::Sharing().screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(ShareButtonPixels(*shot), 0u) << "the share button is out of its own picture";
    if (const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS"))
        Shoot(std::string(shots) + "/NewCharacterShareDialog.png");
    ASSERT_TRUE(input.Tap(shareDialog->_noButton->node()));
    for (int i = 0; i < 10; ++i)
        driver.Step();
    EXPECT_EQ(screens->GetDialog<ShareDialog>(), nullptr);
    EXPECT_TRUE(share->activeSelf());
    EXPECT_TRUE(dialog->continueButtonShown());
    // After the sharing the dialog works as before: its button closes it and the caller is told
    // once.
    ASSERT_TRUE(input.Tap(dialog->_continueButton.Get()));
    for (int i = 0; i < 10; ++i)
        driver.Step();
    EXPECT_EQ(done, 1);
    CloseAll();
}

// The store's offer wall as the banner reads it: connected, with content, a sale on.
class ShippedSectionOfferwall final : public StoreOfferwall {
public:
    bool IsConnected() const override { return true; }
    bool CheckOfferwallAvailability() const override { return true; }
    // Counted, so that the test can tell whether the banner asks when the store is entered. The
    // other actions do nothing, as the banner is shown and not used.
    void RequestContent() override { ++requests; }
    void ShowOfferwall() override {}
    bool IsInitialized() const override { return true; }
    void StopSaleAvailabilityRoutine() override {}
    void StartSaleAvailabilityRoutine() override {}
    void UpdateSaleDataFromServer() override {}
    bool isSaleActive() const override { return true; }
    // A fixed text with hours, minutes and seconds, the widest form of the time, to see that it
    // fits into the sale's mark.
    std::string remainingTimeText() const override { return "02:15:00"; }
    std::string UpdateTimerText() override { return "02:14:59"; }
    bool offersAreAvailable() const override { return true; }
    void ShowOffers() override {}
    bool allFreeOfferCreditsReceived() const override { return true; }
    void OpenFreeOffersDialog() override {}
    int requests = 0;
};

// The store's currency, liquor, time-skip and card sections and the offer-wall
// banner, made from their shipped blueprints over the shipped packs: every
// card labelled, priced and pictured, nothing clipped, nothing logged. With
// MOORFIELD_DIALOG_SHOTS set each is drawn there (docs/screens/store/currency-*.png).
TEST_F(ShippedDialogs, TheStoresCurrencySectionsShowTheShippedPacksLabelledPricedAndPictured) {
    ASSERT_NE(fonts, nullptr);
    ASSERT_NO_FATAL_FAILURE(Boot());
    UseGameData();
    Testing::FakeStorePurchasing store;
    // The store must know a price for each shipped pack, under the product's id. The prices are in
    // the order in which the section is expected to list the packs.
    for (const auto& [name, price] : std::vector<std::pair<std::string, std::string>>{
             {"zoltcoins_pack_1", "$0.99"}, {"zoltcoins_pack_2", "$4.99"}, {"zoltcoins_pack_3", "$19.99"}}) {
        auto product = std::make_shared<Testing::FakePlatformProduct>(name, name);
        product->meta.localizedPriceString = price;
        store.Add(name, product);
    }
    // Read by the section services when a section asks for them, so it has to be set before the
    // first section is made. It points to a local and is cleared at the end of the test.
    sectionStore = &store;
    using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
    const auto make = [&](const std::string& path) -> Engine::Node* {
        AssetReferenceBlueprint reference(path, "prefabs");
        const std::shared_ptr<Engine::Blueprint> blueprint = reference.asset();
        return blueprint != nullptr ? Engine::Documents::Instantiate(*blueprint, screens->node()) : nullptr;
    };
    const auto textOf = [](Engine::RichText* text) { return text != nullptr ? text->text() : std::string(); };
    // The common end of each part: some frames, the faults under the section's name, and a picture
    // where they are wanted.
    const auto settle = [&](Engine::Node* section, const std::string& shot) {
        for (int i = 0; i < 10; ++i)
            driver.Step();
        for (const std::string& fault : Faults(section))
            ADD_FAILURE() << shot << ": " << fault;
        if (const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS"))
            Shoot(std::string(shots) + "/currency-" + shot + ".png");
    };

    {
        Engine::Testing::LogCapture log;
        Engine::Node* section = make("Prefabs/Store/Sections/ZoltCoinsSection.asset");
        ASSERT_NE(section, nullptr);
        auto* list = section->GetComponent<StoreZoltCoinsList>();
        ASSERT_NE(list, nullptr);
        list->Setup();
        // Asserted and not just expected, since the loop reads three cards by their position.
        ASSERT_EQ(list->cards().size(), 3u) << "the three shipped packs";
        const char* prices[] = {"$0.99", "$4.99", "$19.99"};
        for (size_t i = 0; i < 3; ++i) {
            auto* card = dynamic_cast<PurchasableZoltCoinDisplay*>(list->cards()[i].Get());
            ASSERT_NE(card, nullptr);
            EXPECT_FALSE(textOf(card->_nameText.Get()).empty());
            EXPECT_EQ(textOf(card->_priceText.Get()), prices[i]);
            EXPECT_EQ(textOf(card->_quantityText.Get()).substr(0, 1), "x");
            EXPECT_NE(card->_iconImage->sprite(), nullptr);
        }
        settle(section, "zoltcoins");
        EXPECT_FALSE(log.Contains(Engine::LogType::Error, ""))
            << "the premium-currency section logged an error";
        Engine::Node::Destroy(section);
    }
    {
        Engine::Testing::LogCapture log;
        Engine::Node* section = make("Prefabs/Store/Sections/LiquorSection.asset");
        ASSERT_NE(section, nullptr);
        auto* list = section->GetComponent<StoreLiquorList>();
        ASSERT_NE(list, nullptr);
        list->Setup();
        ASSERT_EQ(list->cards().size(), 2u) << "the two shipped liquor packs";
        for (const auto& shown : list->cards()) {
            StoreLiquorCardDisplay* card = shown.Get();
            ASSERT_NE(card, nullptr);
            EXPECT_FALSE(textOf(card->_nameText.Get()).empty());
            // The text is compared with the card's own data, so other amounts in the content need
            // no change here, and the form with an x in front is still fixed.
            EXPECT_EQ(textOf(card->_quantityText.Get()),
                      "x" + std::to_string(card->cardData()->liquorRewardQuantity()));
            EXPECT_FALSE(textOf(card->_priceText.Get()).empty());
            EXPECT_NE(card->_iconImage->sprite(), nullptr);
        }
        settle(section, "liquor");
        EXPECT_FALSE(log.Contains(Engine::LogType::Error, "")) << "the liquor section logged an error";
        Engine::Node::Destroy(section);
    }
    // The section has two faces. Without an automated business the cards are hidden and a notice
    // says why; with one the cards show and the notice is hidden. The cards are filled in both
    // cases, so their texts are checked in either.
    for (const int32_t automated : {0, 1}) {
        Engine::Testing::LogCapture log;
        sectionAutomated = automated;
        Engine::Node* section = make("Prefabs/Store/Sections/TimeSkipSection.asset");
        ASSERT_NE(section, nullptr);
        auto* list = section->GetComponent<TimeSkipList>();
        ASSERT_NE(list, nullptr);
        list->Setup();
        ASSERT_EQ(list->cards().size(), 4u) << "the four shipped time skips";
        for (const auto& shown : list->cards()) {
            TimeSkipDisplay* card = shown.Get();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->node()->activeSelf(), automated > 0);
            EXPECT_FALSE(textOf(card->_nameText.Get()).empty());
            EXPECT_FALSE(textOf(card->_priceText.Get()).empty());
            EXPECT_NE(card->_iconImage->sprite(), nullptr);
        }
        ASSERT_NE(list->_timeSkipLockedDisplay.Get(), nullptr);
        EXPECT_EQ(list->_timeSkipLockedDisplay.Get()->activeSelf(), automated == 0);
        settle(section, automated > 0 ? "time-skips" : "time-skips-locked");
        // Clearing takes the shown content away and must leave the four places in the blueprint,
        // since the next Setup fills those and makes no new ones.
        list->Clear();
        EXPECT_EQ(list->_timeSkipCardContainer.Get()->childCount(), 4u) << "the placeholders stay";
        EXPECT_FALSE(log.Contains(Engine::LogType::Error, "")) << "the time-skip section logged an error";
        Engine::Node::Destroy(section);
    }
    {
        Engine::Testing::LogCapture log;
        Engine::Node* section = make("Prefabs/Store/Sections/CardSection.asset");
        ASSERT_NE(section, nullptr);
        auto* list = section->GetComponent<StoreCardList>();
        ASSERT_NE(list, nullptr);
        // A character and a business go through the same call. Two views must come out, as the
        // section picks the kind of view by the kind of card.
        list->AddCard(FirstCharacter());
        const auto businesses = DataManager::instance()->allPermanentBusinessesData();
        ASSERT_FALSE(businesses.empty());
        auto business = std::make_shared<Business>();
        business->SetDataName(businesses.front()->GetDataName());
        business->Initialize();
        list->AddCard(business);
        EXPECT_EQ(list->items().size(), 2u) << "a card view each for a character and a business";
        settle(section, "cards");
        EXPECT_FALSE(log.Contains(Engine::LogType::Error, "")) << "the card section logged an error";
        EXPECT_FALSE(log.Contains(Engine::LogType::Exception, "")) << "the card section logged an exception";
        Engine::Node::Destroy(section);
    }
    {
        // Lives in this block and is handed to the services by pointer. The section is destroyed
        // and one more frame is run before the pointer is cleared, so nothing asks a wall that is
        // gone.
        ShippedSectionOfferwall offerwall;
        sectionOfferwall = &offerwall;
        Engine::Node* section = make("Prefabs/Store/Sections/OfferwallBanner.asset");
        ASSERT_NE(section, nullptr);
        auto* banner = section->GetComponent<OfferwallBanner>();
        ASSERT_NE(banner, nullptr);
        banner->Initialize();
        banner->OnScreenEnter();
        EXPECT_EQ(offerwall.requests, 1) << "the first entry asks for content";
        EXPECT_FALSE(textOf(banner->_titleText.Get()).empty());
        EXPECT_FALSE(textOf(banner->_goBtnText.Get()).empty());
        ASSERT_NE(banner->_salePill.Get(), nullptr);
        EXPECT_TRUE(banner->_salePill.Get()->activeSelf());
        settle(section, "offerwall-banner");
        Engine::Node::Destroy(section);
        driver.Step();
        sectionOfferwall = nullptr;
    }
    sectionStore = nullptr;
}

namespace {

using Moorfield::Subscriptions::Scripts::IUnlockableProduct;
using Moorfield::Subscriptions::Scripts::SubscriptionDialogController;
using Moorfield::Subscriptions::Scripts::Screens::StoreSubscriptionBanner;
using Moorfield::Subscriptions::Scripts::Screens::StoreScreen::SubscriptionBannerController;
using Moorfield::Subscriptions::Scripts::Services::Event::SubscriptionEvents;

// What the boot's subscription sources read, over the shown subscription, while it lives.
struct ShownSubscription {
    // Stands in for the store, the saved record and the connection behind the subscription's
    // dialog and banner, with its state in plain members that a test changes between two openings.
    // Most of the sources capture this object, so it must not be moved and must outlive the
    // dialogs.
    explicit ShownSubscription(GameScreenManager* screens) {
        auto definition = std::make_shared<StorePurchaseData>();
        definition->_productId = kShownSubscriptionId;
        data->abstractCharacterDataForUnlocking = Testing::LoadedReference<
            Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData, AbstractCharacterData>(
            repeater);
        data->relatedStorePurchaseData =
            Testing::LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceStorePurchaseData,
                                     StorePurchaseData>(definition);
        product->data = data;
        const auto texts = [] { return DataManager::instance()->uiLocalizationSettings(); };

        auto& dialog = SubscriptionDialogView::sources();
        dialog.openUrl = [](const std::string& address) { Engine::Application::OpenURL(address); };
        dialog.privacyPolicyUrl = [] {
            return DataManager::instance()->coreConfigurationData()->privacyPolicyUrl;
        };
        dialog.termsUrl = [] { return DataManager::instance()->coreConfigurationData()->tosUrl; };
        dialog.manageSubscriptionUrl = [] {
            return std::string("https://www.moorfieldgame.com/account/subscriptions/");
        };
        dialog.currentScreenName = [screens] {
            return std::string(ScreenIDName(screens->currentScreenID()));
        };
        // Reuses a timer that the node already has, as the dialog may bind the same node again,
        // and adds one if there is none. It is set to show the total time and gets no clock.
        dialog.bindTimer = [](Engine::Node& node, const std::shared_ptr<RepeaterData>& shown) {
            auto* timer = node.GetComponent<RepeaterTimerDisplay>();
            if (timer == nullptr)
                timer = node.AddComponent<RepeaterTimerDisplay>();
            timer->_displayType = RepeaterTimerDisplay::DisplayType::TotalTime;
            timer->Setup(shown, nullptr);
        };
        auto& controller = SubscriptionDialogController::sources();
        controller.texts = texts;
        // Returns the member as it is at the time of the question. Replacing the pointer, as the
        // test of the forms does for each form, therefore takes effect without installing anything
        // again.
        controller.savedData = [this] { return saved; };
        // Knows one id and gives null for any other, so a lookup by a wrong id fails as it would
        // with a real store.
        controller.productById = [this](const std::string& id) {
            return id == kShownSubscriptionId ? std::shared_ptr<IUnlockableProduct>(product) : nullptr;
        };
        controller.currentScreenIsMap = [screens] { return screens->currentScreenID() == ScreenID::Map; };
        controller.sendActionEvent = [](const std::string&, const std::string&, const std::string&,
                                        const std::string&) {};

        auto& section = SubscriptionBannerController::sources();
        section.ready = [] { return true; };
        section.configuredSubscriptions = [this] {
            return std::vector<std::shared_ptr<SubscriptionData>>{data};
        };
        // The banner's controller gets a copy of the dialog controller's lookup. Both must find
        // the same product, or a purchase made from the banner would be recorded on another object
        // than the one a test looks at.
        section.productById = controller.productById;
        section.seasonIndex = [] { return 0; };
        section.contentMode = [] { return UserDataContent::Permanent; };
        section.ownsRepeater = [this](const RepeaterData&) { return owned; };
        section.storeIsCurrent = [screens] { return screens->currentScreenID() == ScreenID::Store; };
        auto& banner = StoreSubscriptionBanner::sources();
        banner.texts = texts;
        banner.isConnected = [this] { return connected; };
        banner.savedData = [this] { return saved; };
        banner.showPurchaseError = [this](const PurchaseError&) { ++connectionErrors; };
        banner.repeaterTypeShortName = [](const RepeaterData&) { return std::string("ZoltCoin"); };
        // Counts the requests to restore purchases. The subscription is held as a member, because
        // letting it go would end it.
        restore = SubscriptionEvents::restorePurchasesRequested.Subscribe([this] { ++restores; });
    }
    // The event is let go first, then the four tables are emptied and the events cleaned up, so
    // nothing is left that captures this object.
    ~ShownSubscription() {
        restore = {};
        SubscriptionDialogView::sources() = {};
        SubscriptionDialogController::sources() = {};
        SubscriptionBannerController::sources() = {};
        StoreSubscriptionBanner::sources() = {};
        SubscriptionEvents::CleanUp();
    }
    // The player held the subscription once, from 5 March 2024.
    void HeldBefore() {
        saved = std::make_shared<SubscriptionSavedData>();
        saved->SubscriptionDataDictionary(kShownSubscriptionId)
            ->Add(SubscriptionSavedData::FIRST_UNLOCK_DATE, "03/05/2024 10:00:00");
        Sdk::Store::SubscriptionInfo report;
        report.remainingMs = int64_t(20) * 24 * 3600 * 1000;
        product->report = report;
    }

    std::shared_ptr<RepeaterData> repeater = ShownSubscriptionRepeater();
    std::shared_ptr<Testing::FakeUnlockableProduct> product = ShownSubscriptionProduct();
    std::shared_ptr<SubscriptionData> data = std::make_shared<SubscriptionData>();
    std::shared_ptr<SubscriptionSavedData> saved = std::make_shared<SubscriptionSavedData>();
    bool connected = true, owned = false;
    int connectionErrors = 0, restores = 0;
    Engine::Subscription restore;
};

TEST_F(ShippedDialogs, TheSubscriptionDialogOpensLabelledUnclippedAndLiveInEachOfItsForms) {
    ASSERT_NE(fonts, nullptr);
    ASSERT_NO_FATAL_FAILURE(BootReadingTheScreen());
    ShownSubscription shown(screens);
    using Setup = void (SubscriptionDialogController::*)(SubscriptionDialogView&);
    struct Form {
        const char* shot;
        bool heldBefore;
        Setup fill;
    } forms[] = {
        {"subscription-purchase-free-trial", false, &SubscriptionDialogController::SetupPurchaseDialog},
        {"subscription-purchase-renewal", true, &SubscriptionDialogController::SetupPurchaseDialog},
        {"subscription-info", true, &SubscriptionDialogController::SetupActiveDialog},
        {"subscription-post-purchase", true, &SubscriptionDialogController::SetupFirstTimePurchaseDialog},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.shot);
        // Each form starts from a player without a history, and HeldBefore adds one where the row
        // asks for it. Without this reset the first form's state would depend on the order of the
        // rows.
        shown.saved = std::make_shared<SubscriptionSavedData>();
        shown.product->report.reset();
        if (form.heldBefore)
            shown.HeldBefore();
        // Prepared with the repeater and the product, then used by each opening of this form. It
        // is declared in the loop's body and so outlives the dialogs that are opened and closed
        // within it.
        SubscriptionDialogController controller;
        controller.PrepareDialogData(shown.repeater, shown.product);
        const Fill fill =
            As<SubscriptionDialogView>([&](SubscriptionDialogView* d) { (controller.*form.fill)(*d); });
        for (const std::string& fault : OpenAndCheck("SubscriptionDialog", fill, nullptr, form.shot))
            ADD_FAILURE() << fault;

        // Live: every button the form shows does its work, each on a fresh dialog.
        std::vector<std::string> buttons;
        SubscriptionDialogView* dialog = nullptr;
        // Opens a new dialog for each button, since most of them close it. The pointer is cleared
        // first, so a dialog that fails to open is not mistaken for the one before it.
        const auto open = [&] {
            dialog = nullptr;
            screens->ShowDialogAsync(
                "SubscriptionDialog", true, false,
                [&](Engine::Component* component) {
                    dialog = dynamic_cast<SubscriptionDialogView*>(component);
                    if (dialog != nullptr)
                        (controller.*form.fill)(*dialog);
                },
                -1);
            for (int i = 0; i < 20; ++i)
                driver.Step();
        };
        open();
        ASSERT_NE(dialog, nullptr);
        std::function<void(Engine::Node*)> walk = [&](Engine::Node* node) {
            // Collects the names of the buttons and not the nodes, because these nodes are gone
            // with the dialog they were read from. Each name is looked up again in the next one.
            if (!node->activeInHierarchy())
                return;
            if (node->GetComponent<Engine::Button>() != nullptr)
                buttons.push_back(node->name());
            for (Engine::Node* child : node->children())
                walk(child);
        };
        walk(dialog->node());
        CloseAll();
        EXPECT_GE(buttons.size(), 3u);
        for (const std::string& name : buttons) {
            open();
            ASSERT_NE(dialog, nullptr) << name;
            Engine::Testing::LogCapture log;
            urls.clear();
            // The counts before the tap. What the button did is told from the difference, so
            // purchases made for earlier buttons do not count for this one.
            const size_t bought = shown.product->boughtFrom.size();
            const int restores = shown.restores;
            const Engine::Ref<SubscriptionDialogView> alive(dialog);
            Engine::Testing::UiInput input(driver);
            ASSERT_TRUE(input.Tap(FindBelow(dialog->node(), name))) << name << " takes no tap";
            for (int i = 0; i < 10; ++i)
                driver.Step();
            // Either destroyed or marked as closed. The reference is asked first, so a dialog that
            // is gone is not read.
            const bool closed = alive.Get() == nullptr || alive.Get()->isClosed();
            // A button has to show one of four effects: an address opened, a purchase begun, a
            // restore asked for or the dialog closed. Which one belongs to which button is not
            // checked here, just that none is dead.
            const bool worked = urls.size() == 1 || shown.product->boughtFrom.size() > bought ||
                                shown.restores > restores || closed;
            EXPECT_TRUE(worked) << name << " does nothing";
            for (const std::string& url : urls)
                EXPECT_EQ(url.rfind("https://", 0), 0u) << name << " opens " << url;
            for (const auto& entry : log.entries(Engine::LogType::Error))
                ADD_FAILURE() << name << " logged: " << entry.message;
            CloseAll();
        }
    }
}

TEST_F(ShippedDialogs, TheStoreShowsTheSubscriptionBannerBelowThePremiumCurrencyLabelledAndUnclipped) {
    ASSERT_NE(fonts, nullptr);
    ASSERT_NO_FATAL_FAILURE(BootReadingTheScreen());
    ShownSubscription shown(screens);
    screens->ShowScreen(ScreenID::Store);
    for (int i = 0; i < 30; ++i)
        driver.Step();
    // The screen is fetched as it was built by the boot, with the banner's section inside it, so
    // the place of the section in the shipped store is part of what is tested.
    auto* store = dynamic_cast<StoreScreen*>(screens->GetScreenFromScreenID(ScreenID::Store));
    ASSERT_NE(store, nullptr);
    SubscriptionBannerController* section = store->_subscriptionBannerController.Get();
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(section->subscriptionPanel.Get()->activeInHierarchy());
    StoreSubscriptionBanner* banner = section->subscriptionStoreBanner.Get();
    ASSERT_NE(banner, nullptr);
    // Title, price and trial mark come from the shown subscription: the name of its repeater, the
    // store's price text behind the word on the button, and a player who has not held it before.
    EXPECT_EQ(banner->subscriptionTitle.Get()->text(), "Night Courier");
    EXPECT_EQ(banner->buttonText.Get()->text(), "SUBSCRIBE $4.99");
    EXPECT_TRUE(banner->freeTrialBanner.Get()->activeSelf());
    for (const std::string& fault : Faults(section->subscriptionPanel.Get()))
        ADD_FAILURE() << "banner: " << fault;
    const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS");
    if (shots != nullptr)
        Shoot(std::string(shots) + "/store-subscription-banner.png");

    // Offline: grey, and its button explains the connection.
    shown.connected = false;
    section->OnScreenEnter();
    for (int i = 0; i < 5; ++i)
        driver.Step();
    EXPECT_TRUE(banner->shouldGrayOut());
    for (const std::string& fault : Faults(section->subscriptionPanel.Get()))
        ADD_FAILURE() << "grey banner: " << fault;
    if (shots != nullptr)
        Shoot(std::string(shots) + "/store-subscription-banner-offline.png");
    Engine::Testing::UiInput input(driver);
    ASSERT_TRUE(input.Tap(banner->subscriptionButton.Get()->node()));
    // The tap on a grey banner must not begin a purchase; it leads to one report of the missing
    // connection.
    EXPECT_EQ(shown.connectionErrors, 1);
}

// The store's card steps over the shipped store: the dim scrolls the store
// to its first ZoltCoins card and lifts it, the finger points at the lifted
// card, and leaving the store ends the highlight with the overlay down; a
// card the store does not show ends the dim with its line and no dim.
TEST_F(ShippedDialogs, TheStoreCardStepsLiftAndPointAtTheShippedStoresCard) {
    namespace Overlay = Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay;
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NE(BootStory::Scenes(), nullptr);
    const auto showStore = [this] {
        screens->ShowScreen(ScreenID::Store);
        for (int i = 0; i < 30; ++i)
            driver.Step();
    };
    showStore();
    ASSERT_EQ(screens->currentScreenID(), ScreenID::Store);
    // The screen that is there already, without making one. Its first coin card is what the steps
    // below have to find on their own.
    auto* store = dynamic_cast<StoreScreen*>(screens->ExistingScreen(ScreenID::Store));
    ASSERT_NE(store, nullptr);
    Engine::Node* card = store->GetZoltCoinsCard(0);
    ASSERT_NE(card, nullptr) << "the shipped store sells ZoltCoins";
    // Sets the two fields the three kinds of step share and hands the step back, so that a
    // sequence can be written in one expression. The type of the step is left open, as the three
    // classes are different ones.
    const auto zoltCoins = [](auto step, int32_t index) {
        step->_storeCardType = Overlay::StoreCardType::ZoltCoins;
        step->_index = index;
        return step;
    };
    Engine::Testing::LogCapture log;
    int completed = 0;
    // Kept apart from the sequence, because the test reads from it afterwards which card it has
    // lifted.
    auto dim = zoltCoins(std::make_shared<Overlay::DimStoreCard>(), 0);
    BootStory::Scenes()->Play(
        StoryTesting::Sequence({dim, zoltCoins(std::make_shared<Overlay::ShowFingerOnStoreCard>(), 0),
                                zoltCoins(std::make_shared<Overlay::HighlightStoreCard>(), 0)}),
        [&] { ++completed; });
    // The dim scrolls the store and the finger comes after it, which takes a number of frames that
    // depends on the layout. The loop ends when the finger is there, or after 400 frames.
    for (int frame = 0; frame < 400 && FloatingFinger::GetFloatingFinger() == nullptr; ++frame)
        driver.Step();
    for (const auto& entry : log.entries(Engine::LogType::Error))
        ADD_FAILURE() << entry.message;
    ASSERT_TRUE(DimScreen::IsActive());
    EXPECT_EQ(dim->_card.Get(), card);
    // The lifted card must be the one in the store itself, and the finger must hang on that same
    // node, so it moves along with the card.
    EXPECT_EQ(DimScreen::GetDimScreen()->FindLifted(card), card);
    ASSERT_NE(FloatingFinger::GetFloatingFinger(), nullptr);
    EXPECT_EQ(FloatingFinger::GetFloatingFinger()->parentContainer(), card);
    for (int i = 0; i < 10; ++i)
        driver.Step();
    EXPECT_EQ(completed, 0) << "the highlight waits for the tap";
    // Leaving the store in place of a tap on the card. The highlight has to end by itself, and the
    // dim and the finger with it, or the map would stay covered.
    screens->ShowScreen(ScreenID::Map);
    for (int i = 0; i < 10; ++i)
        driver.Step();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(DimScreen::IsActive());
    EXPECT_EQ(PlotPointDialog::floatingFinger(), nullptr);
    for (const auto& entry : log.entries(Engine::LogType::Error))
        ADD_FAILURE() << entry.message;

    showStore();
    // A number far beyond the cards the store shows. The step must end with its message and
    // without a dim, so that a wrong number in the content cannot hold up a story.
    BootStory::Scenes()->Play(
        StoryTesting::Sequence({zoltCoins(std::make_shared<Overlay::DimStoreCard>(), 99)}),
        [&] { ++completed; });
    for (int i = 0; i < 10; ++i)
        driver.Step();
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "DimStoreCard: the store shows no ZoltCoins card 99"));
    EXPECT_FALSE(DimScreen::IsActive());
    CloseAll();
}

// Both promo blueprints in each form a promo takes: every button labelled, no
// text clipped, nothing logged; then each button the form shows, pressed on a
// fresh dialog, does its work (a purchase asked for, a dialog of its answer,
// or the dialog closed).
TEST_F(ShippedDialogs, ThePromoDialogsOpenLabelledUnclippedAndLiveInEachOfTheirForms) {
    ASSERT_NE(fonts, nullptr);
    ASSERT_NO_FATAL_FAILURE(BootReadingTheScreen());
    // Lives through the whole test, as the dialogs' sources point to the store in it. PromoOpener
    // is not used here, since it installs the sources without a store.
    ShownPromos shown;
    // Enough for the pack of 250 several times over, so that the button of the coin form buys and
    // does not run into a missing balance.
    if (Wallet* wallet = Wallet::instance())
        wallet->AddCurrency(UserDataCurrency::ZoltCoins, 1000, {}, UserDataContent::Permanent);
    struct Form {
        const char* key;
        const char* shot;
        const char* purchaseType;
        double cost;
    } forms[] = {
        {"SeasonalPromoDialog", "promo-legacy-app-store", "iap", 0},
        {"SeasonalPromoDialog", "promo-legacy-zoltcoins", "hardCurrency", 250},
        {"SeasonalPromoDialog", "promo-legacy-free", "hardCurrency", 0.5},
        {"CustomPromoDialog", "promo-custom-app-store", "iap", 0},
        {"CustomPromoDialog", "promo-custom-zoltcoins", "hardCurrency", 250},
        {"CustomPromoDialog", "promo-custom-free", "hardCurrency", 0.5},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.shot);
        // A new promo and a new record of its status for each opening. With a shared one, the
        // purchase made by one button would change the form that the next button is tried on.
        const auto make = [&] {
            return ShownPromos::Make(form.key, form.purchaseType, form.cost,
                                     std::make_shared<PromoStatusRepository>());
        };
        const Fill fill = As<SeasonalPromoDialog>([&](SeasonalPromoDialog* d) { d->Setup(make()); });
        for (const std::string& fault : OpenAndCheck(form.key, fill, nullptr, form.shot))
            ADD_FAILURE() << fault;

        std::vector<std::string> buttons;
        SeasonalPromoDialog* dialog = nullptr;
        // As in the subscription's test: a fresh dialog for each button, its pointer cleared
        // before the opening and the names looked up anew.
        const auto open = [&] {
            dialog = nullptr;
            screens->ShowDialogAsync(
                form.key, true, false,
                [&](Engine::Component* component) {
                    dialog = dynamic_cast<SeasonalPromoDialog*>(component);
                    if (dialog != nullptr)
                        dialog->Setup(make());
                },
                -1);
            for (int i = 0; i < 20; ++i)
                driver.Step();
        };
        open();
        ASSERT_NE(dialog, nullptr);
        std::function<void(Engine::Node*)> walk = [&](Engine::Node* node) {
            if (!node->activeInHierarchy())
                return;
            if (node->GetComponent<Engine::Button>() != nullptr)
                buttons.push_back(node->name());
            for (Engine::Node* child : node->children())
                walk(child);
        };
        walk(dialog->node());
        CloseAll();
        EXPECT_FALSE(buttons.empty());
        for (const std::string& name : buttons) {
            open();
            ASSERT_NE(dialog, nullptr) << name;
            Engine::Testing::LogCapture log;
            const size_t purchases = shown.store.purchases.size();
            // Counted with the promo's dialog already open, so a higher number after the tap means
            // that another one has come on top of it.
            const size_t dialogsBefore = screens->openDialogs().size();
            const Engine::Ref<SeasonalPromoDialog> alive(dialog);
            Engine::Testing::UiInput input(driver);
            ASSERT_TRUE(input.Tap(FindBelow(dialog->node(), name))) << name << " takes no tap";
            for (int i = 0; i < 10; ++i)
                driver.Step();
            const bool closed = alive.Get() == nullptr || alive.Get()->isClosed();
            // Three outcomes count as work done: the dialog closed, the store asked for a
            // purchase, or a further dialog with the answer. The log is checked separately,
            // because a button may do something and still report an error.
            const bool worked = closed || shown.store.purchases.size() > purchases ||
                                screens->openDialogs().size() > dialogsBefore;
            EXPECT_TRUE(worked) << name << " does nothing";
            for (const auto& entry : log.entries(Engine::LogType::Error))
                ADD_FAILURE() << name << " logged: " << entry.message;
            CloseAll();
        }
    }
}

// --- the season pass's hooks as the boot fills them, over the shipped content ---

namespace {

namespace Pass = Moorfield::SeasonPass::Scripts::Challenges;

// A pass whose Paid track ends, as the server's default pass does, with a
// character's cards: "Potter Clay" x25.
std::shared_ptr<const Pass::SeasonPass::SeasonPassChallengeSettings> CardPassSettings() {
    // Written as the server's document and read by the game's parser, like the other pass of this
    // file. Its paid track ends with a card of a character, which that one does not have, and its
    // picture fields hold keys of shipped pictures.
    Engine::Json settings =
        Engine::ParseJson(R"({"challengeId": "cards", "isChallengeActive": true, "startDate": 0,
        "endDate": 4102444800000, "dailyResetTimeInMinutes": 1440,
        "challengeProgressBarRewards": {
          "Free": [{"requiredPoints": 0, "rewards": [{"rewardType": "SoftCurrency", "contentMode": "Permanent",
                    "dataId": "liquor", "displayName": "Liquor", "count": 200, "cardType": "None"}]}],
          "Paid": [{"requiredPoints": 0, "rewards": [{"rewardType": "HardCurrency", "contentMode": "Permanent",
                    "dataId": "zoltCoins", "displayName": "ZoltCoins", "count": 15, "cardType": "None"}]},
                   {"requiredPoints": 100, "rewards": [{"rewardType": "Card", "contentMode": "Permanent",
                    "dataId": "potter", "displayName": "Potter Clay", "count": 25, "cardType": "Character"}]}]},
        "goalSettings": {"Default": {"type": "Default", "goalsLane": {"Default": []}}},
        "startingQuestIds": [],
        "purchaseScreenData": {"productId": "pass", "backgroundImageUrl": "SeasonPass/purchase_background",
          "exclusiveRewardImageUrl": "SeasonPass/exclusive_reward", "description": "Potter Clay at the last",
          "purchaseReminderDescription": ""},
        "ftuePlotpoint": "", "gradientColor1": "#6B3FA0", "gradientColor2": "#2E1A4F", "gradientOverlayAlpha": "1",
        "gradientOverlayColor": "", "backgroundImagePatternScale": "1", "backgroundImagePatternUrl": "SeasonPass/pattern",
        "dailyColor": "", "defaultColor": "", "questColor": "", "featuredReward": "SeasonPass/featured_reward",
        "longName": "Card Pass", "shortName": "Cards", "mainBGImage": "SeasonPass/main_background",
        "featuredRewardTier": 2, "assetBundleVersion": "", "ftueDialogDescriptionText": "",
        "purchaseReminderPlotpoint": ""})");
    Pass::SeasonPass::SeasonPassParser parser;
    return parser.Parse(settings);
}

// A player who owns every character: a character's cards can be given, so the
// pass shows them rather than its fallback.
class OwnsEverything final : public OwnedItems {
public:
    // Says yes to whatever is asked. The two events have to be there for those who subscribe,
    // share one object and are not fired here.
    bool IsUnlocked(UpgradeableType, const IProgressData&) const override { return true; }
    Engine::Subscribable<>& onCharacterAdded() override { return added; }
    Engine::Subscribable<>& onCostumeAdded() override { return added; }
    Engine::Event<> added;
};

// The pass's dialogs' world with the boot's own hooks: the card pass runs, the
// record has its points, and SeasonPassUiStartUp fills the hook tables.
struct BootedPassHooks {
    // The order counts. The crates come first, then ShownSeasonPass empties the tables and puts
    // its own pass in, then the card pass and its record replace that, and the boot's start-up
    // fills the hooks last, over what the earlier install had set.
    explicit BootedPassHooks(GameScreenManager* screens) {
        // The game's crates make the pass's items, as the boot installs them (the fixture takes them back).
        GameCrates::Install({.wallet = []() -> Wallet* { return UserDataService::instance(); },
                             .cards = []() -> PlayerCards* { return UserDataService::instance(); },
                             .owned = [this]() -> const OwnedItems* { return &owned; },
                             .data = []() -> const DataManager* { return DataManager::instance(); },
                             .contentMode = [] { return UserDataContent::Permanent; }});
        ShownSeasonPass::Install();
        settings = CardPassSettings();
        auto record = std::make_shared<Pass::SeasonPass::Data::Persistence::SeasonPassStatusRepo>();
        record->SetChallengePoints(100);
        Pass::SeasonPassSources& sources = Pass::SeasonPassSources::Get();
        sources.currentSettings = [held = settings] { return held; };
        sources.seasonPassStatus = [record] { return record; };
        SeasonPassUiStartUp::Parts parts;
        parts.data = [] { return DataManager::instance(); };
        parts.screens = [screens] { return screens; };
        SeasonPassUiStartUp::Install(parts);
    }
    // The start-up's hooks are cleared before the pass's tables are emptied. The crates still
    // point to this object's member after that, and the fixture takes them out.
    ~BootedPassHooks() {
        SeasonPassUiStartUp::Clear();
        ShownSeasonPass::Uninstall();
    }
    Pass::MilestoneRewardPtr CardReward() const {
        // The last reward of the paid track, which in the document above is the character's card.
        // A milestone added behind it would change what the tests get here.
        return settings->TrackRewards(Pass::RewardSettingType::Paid).back();
    }
    std::shared_ptr<const Pass::SeasonPass::SeasonPassChallengeSettings> settings;
    OwnsEverything owned;
};

// Gives the first error or exception in the order of the log and leaves the text alone when there
// is none, so callers can use it in the message of an expectation.
bool LoggedAnError(const Engine::Testing::LogCapture& log, std::string* first) {
    for (const auto& entry : log.entries())
        if (entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception) {
            *first = entry.message;
            return true;
        }
    return false;
}

}  // namespace

// A Card reward of a character, on the shipped blueprints: the screen's
// milestone card places the character's card with its name; the purchase
// dialog's fan shows the character kind with the art's generic character
// picture; the forced rewards show its name and a picture. Nothing logs "not
// implemented" or any other error.
TEST_F(ShippedDialogs, ACharactersCardRewardShowsItsCardOnTheScreenAndInThePassDialogs) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    UseGameData();
    BootedPassHooks pass(screens);
    // The picture the purchase dialog should use for a character comes from the shipped art and is
    // compared by pointer below. If the art had none, that comparison could succeed with two null
    // pointers, hence the check here.
    const ArtConfigurationData* art =
        DataManager::instance()->coreConfigurationData()->artConfigurationData().get();
    ASSERT_NE(art, nullptr);
    ASSERT_NE(art->seasonPassGenericCharacterIcon(), nullptr) << "the art ships no generic character icon";

    {
        Engine::Testing::LogCapture log;
        Moorfield::Services::AssetManagement::AssetReferenceBlueprint reference(
            "Prefabs/SeasonPass/MilestoneRow.asset", "prefabs");
        const std::shared_ptr<Engine::Blueprint> blueprint = reference.asset();
        ASSERT_NE(blueprint, nullptr);
        Engine::Node* row = Engine::Documents::Instantiate(*blueprint, screens->node());
        ASSERT_NE(row, nullptr);
        using Display = Pass::SeasonPass::Features::ChallengeGoalRewardDisplay;
        auto* display = row->GetComponentInChildren<Display>();
        ASSERT_NE(display, nullptr);
        // The row is made from its blueprint and given the card reward directly, without the
        // pass's screen around it, so a failure points at the display and not at the list it
        // stands in.
        display->Setup(pass.CardReward());
        driver.Step();
        if (const char* shots = std::getenv("MOORFIELD_DIALOG_SHOTS"))
            Shoot(std::string(shots) + "/SeasonPassCardReward.png");
        Engine::Node* container = display->_costumeTransform.Get();
        ASSERT_NE(container, nullptr);
        std::string logged;
        // Gathers the whole log as text for the next assertion. A card that was not placed has its
        // reason there, and the plain count would not tell it.
        for (const auto& entry : log.entries())
            logged += "\n  " + entry.message;
        ASSERT_EQ(container->children().size(), 1u) << "no card placed; logged:" << logged;
        auto* card = container->children().front()->GetComponent<UnlockedCostumeCardDisplay>();
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->_nameText.Get(), nullptr);
        EXPECT_EQ(card->_nameText.Get()->text(), "POTTER CLAY");
        const Engine::Transform* placed = Engine::GetTransform(container);
        ASSERT_NE(placed, nullptr);
        // The paid side of a row may be laid out by mirroring the free one. The card inside has to
        // be turned back, or its name would be drawn the wrong way round; a positive scale shows
        // that it is.
        EXPECT_GT(placed->localScale.x, 0) << "the Paid track's card is drawn mirrored";
        ASSERT_NE(card->_characterContainer.Get(), nullptr);
        EXPECT_NE(card->_characterContainer.Get()->sprite(), nullptr) << "the card has no picture";
        EXPECT_FALSE(log.Contains(Engine::LogType::Error, "not implemented"));
        std::string error;
        EXPECT_FALSE(LoggedAnError(log, &error)) << error;

        // The card's tap opens the character's preview.
        Engine::Button* main = display->_mainButton.Get();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->interactable()) << "a character's card takes no info tap";
        // Calls the button's event and not a tap, since the row lies loose over the screens and
        // not where a finger would find it. That the button would take a tap is checked in the
        // line before.
        main->onClick.Invoke();
        for (int i = 0; i < 30; ++i)
            driver.Step();
        bool previewShown = false;
        for (DialogBase* open : screens->openDialogs())
            previewShown = previewShown || dynamic_cast<UpgradableInfo*>(open) != nullptr;
        EXPECT_TRUE(previewShown) << "the info tap opens no preview";
        EXPECT_FALSE(LoggedAnError(log, &error)) << error;
        CloseAll();
        Engine::Node::Destroy(row);
        driver.Step();
    }

    const auto open = [&](const std::string& key,
                          const std::function<void(DialogBase*)>& fill) -> DialogBase* {
        // Opens, fills and waits, and leaves the dialog open for the caller to look into. Null
        // comes back when the dialog did not open.
        DialogBase* opened = nullptr;
        screens->ShowDialogAsync(
            key, false, false,
            [&](Engine::Component* component) {
                opened = dynamic_cast<DialogBase*>(component);
                if (opened != nullptr)
                    fill(opened);
            },
            -1);
        for (int i = 0; i < 30; ++i)
            driver.Step();
        return opened;
    };
    {
        Engine::Testing::LogCapture log;
        DialogBase* dialog = open("SeasonPassPurchaseDialog", [](DialogBase* d) {
            static_cast<Pass::SeasonPass::SeasonPassPurchaseDialog*>(d)->Setup(false, false);
        });
        ASSERT_NE(dialog, nullptr);
        std::vector<Pass::SeasonPass::SeasonPassPurchaseRewardItem*> items;
        std::function<void(Engine::Node*)> walk = [&](Engine::Node* node) {
            if (auto* item = node->GetComponent<Pass::SeasonPass::SeasonPassPurchaseRewardItem>())
                items.push_back(item);
            for (Engine::Node* child : node->children())
                walk(child);
        };
        walk(dialog->node());
        // Goes through the items of the fan and asks for one that shows and has the generic
        // character picture. The other items are free to show their own, so the order of the fan
        // does not matter.
        bool characterShown = false;
        for (auto* item : items)
            if (Engine::Image* image = item->_rewardImage.Get())
                characterShown = characterShown || (image->node()->activeInHierarchy() &&
                                                    image->sprite() == art->seasonPassGenericCharacterIcon());
        EXPECT_TRUE(characterShown) << "the purchase dialog's fan shows no character among " << items.size();
        EXPECT_FALSE(log.Contains(Engine::LogType::Error, "not implemented"));
        CloseAll();
    }
    {
        Engine::Testing::LogCapture log;
        // The dialog takes its rewards by id, so the id is read from the reward itself and not
        // written out, and the settings passed with it are those the reward comes from.
        const std::string id = pass.CardReward()->Id();
        DialogBase* dialog = open("SeasonPassForceRewardDialog", [&](DialogBase* d) {
            static_cast<Pass::SeasonPass::SeasonPassForceRewardDialog*>(d)->Setup(pass.settings, {id});
        });
        ASSERT_NE(dialog, nullptr);
        // The first reward card in the dialog. One id was given, so it is the one for the
        // character, and its name is in the form the document gives, not in capitals as on the
        // milestone's card.
        auto* card = dialog->node()->GetComponentInChildren<Pass::SeasonPass::SeasonPassRewardCard>();
        ASSERT_NE(card, nullptr) << "no reward card for " << id;
        ASSERT_NE(card->_nameText.Get(), nullptr);
        EXPECT_EQ(card->_nameText.Get()->text(), "Potter Clay");
        ASSERT_NE(card->_icon.Get(), nullptr);
        EXPECT_TRUE(card->_icon.Get()->node()->activeInHierarchy());
        EXPECT_NE(card->_icon.Get()->sprite(), nullptr);
        EXPECT_FALSE(log.Contains(Engine::LogType::Error, "not implemented"));
        // Closing gives the forced reward; the test leaves it at that.
        CloseAll();
    }
}

// The pass's picture keys resolve to the pictures the content ships; a key
// that is no shipped picture's name, or that tries to leave the content's
// folder, is refused with a logged error and the caller's error path.
TEST_F(ShippedDialogs, ThePassPictureKeysResolveToShippedPicturesAndHostileKeysAreRefused) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // Installs the source that turns keys into pictures, which the lambda below calls in the same
    // way as an image on a dialog would. It is cleared at the end of the test.
    ShippedPictures::Install();
    struct Answer {
        int successes = 0;
        int errors = 0;
        std::shared_ptr<const Engine::Sprite> picture;
    };
    // The answer is returned right after the call, and the callbacks write into a local of this
    // function. That works because the source answers before it returns; an answer that came later
    // would write into an object that is gone.
    const auto ask = [](const std::string& key) {
        Answer answer;
        ::Features::Dialogs::LoadableImageWidget::pictureSource()(
            key,
            [&](const std::shared_ptr<const Engine::Sprite>& picture, const std::string&) {
                ++answer.successes;
                answer.picture = picture;
            },
            [&] { ++answer.errors; }, true);
        return answer;
    };
    // The five keys that CardPassSettings uses. One success, no error, a picture and a clean log
    // are asked for each, so a picture missing from the content is named by its key.
    for (const char* key : {"SeasonPass/main_background", "SeasonPass/featured_reward", "SeasonPass/pattern",
                            "SeasonPass/purchase_background", "SeasonPass/exclusive_reward"}) {
        Engine::Testing::LogCapture log;
        const Answer answer = ask(key);
        EXPECT_EQ(answer.successes, 1) << key;
        EXPECT_EQ(answer.errors, 0) << key;
        EXPECT_NE(answer.picture, nullptr) << key;
        std::string error;
        EXPECT_FALSE(LoggedAnError(log, &error)) << key << ": " << error;
    }
    // Far above the limit on the length. It is kept in a variable because the mapping to a path is
    // asked about it again below.
    const std::string tooLong(5000, 'a');
    for (const std::string& key :
         {std::string("../x"), std::string("/etc/passwd"), tooLong, std::string("SeasonPass/../../x"),
          std::string("SeasonPass//pattern"), std::string("SeasonPass/pattern/"), std::string("C:\\x"),
          std::string("http://example.com/x.png"), std::string("SeasonPass/pat tern"),
          std::string("SeasonPass/pattern\n"), std::string(""), std::string("SeasonPass/no_such_picture")}) {
        Engine::Testing::LogCapture log;
        const Answer answer = ask(key);
        // The first forty letters are enough for a message, and the longest key would otherwise
        // fill the output. An empty key gives an empty text.
        const std::string shown = key.substr(0, 40);
        EXPECT_EQ(answer.successes, 0) << shown;
        EXPECT_EQ(answer.errors, 1) << shown;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Pictures]")) << shown << " is refused silently";
    }
    // The mapping itself: a folder in front and an extension behind the key. A key that is not
    // accepted gives an empty path, so it cannot be joined to a folder by mistake.
    EXPECT_EQ(ShippedPictures::AssetPath("SeasonPass/pattern"),
              "Assets/AssetBundles/Art/SeasonPass/pattern.asset");
    EXPECT_EQ(ShippedPictures::AssetPath(tooLong), "");
    // The limit is inclusive. A key of exactly kMaxKeyBytes letters is accepted and one more is
    // refused; the two lines pin both sides of the edge.
    EXPECT_FALSE(ShippedPictures::IsPictureKey(std::string(ShippedPictures::kMaxKeyBytes + 1, 'a')));
    EXPECT_TRUE(ShippedPictures::IsPictureKey(std::string(ShippedPictures::kMaxKeyBytes, 'a')));
    ShippedPictures::Clear();
}

}  // namespace

}  // namespace shipped_dialogs_open_test
