// The player's first sessions on the real boot, in one process: the default
// content as the build packs it, the player-state services as the program
// installs them, the virtual clock, an unreachable backend and a player who
// accepts every dialog. A restart is a fresh engine on the same data folder
// with the device clock moved on.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "app/UnixTimerService.h"
#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "assets/records/AssetReferences.h"
#include "boot/BootHooks.h"
#include "boot/GameController.h"
#include "boot/GameScenes.h"
#include "boot/GoalSetUp.h"
#include "boot/MainScreens.h"
#include "boot/ModuleSetUps.h"
#include "boot/Preloader.h"
#include "boot/SeasonSetUp.h"
#include "characters/Character.h"
#include "characters/Costume.h"
#include "characters/CostumeSourcesInstall.h"
#include "characters/ShardUtilities.h"
#include "characters/cards/CardPorts.h"
#include "characters/cards/CharacterListCards.h"
#include "characters/cards/CostumeCardDisplay.h"
#include "characters/screens/BonusListingDialog.h"
#include "characters/screens/NewCostumeDialog.h"
#include "characters/screens/RenovationDialogs.h"
#include "characters/screens/UnlockReadyDialog.h"
#include "characters/screens/UpgradeCardDialogController.h"
#include "characters/screens/UpgradeCardDialogOpener.h"
#include "core/tasks/TaskManager.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CostRecords.h"
#include "data/records/Denomination.h"
#include "economy/business/Business.h"
#include "economy/ports/SeasonEconomy.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/ShardData.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/SceneManager.h"
#include "engine/render/TtfFonts.h"
#include "engine/render/UiRenderer.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Selectable.h"
#include "goals/GoalService.h"
#include "goals/ports/TrackedGoals.h"
#include "goals/records/GoalTargetData.h"
#include "goals/records/SeasonData.h"
#include "goals/season/GameSeasonService.h"
#include "map/BusinessTimer.h"
#include "map/BusinessUpgradeScreen.h"
#include "map/CharacterScreen.h"
#include "map/CurrencyBars.h"
#include "map/GameBadgeNotificationService.h"
#include "map/GameMapScreen.h"
#include "map/GameNewBusinessDialog.h"
#include "map/HudManager.h"
#include "map/MapCharacterReveals.h"
#include "map/MapPanelItem.h"
#include "map/ScreenButton.h"
#include "map/SwagScreen.h"
#include "player/GameUserService.h"
#include "player/UserDataService.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/crates/CrateItemServices.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "rewards/crates/dialogs/CrateOpening.h"
#include "rewards/records/CrateData.h"
#include "rewards/welcomeback/GameWelcomeBackService.h"
#include "rewards/welcomeback/WelcomeBackDialog.h"
#include "save/GenericStore.h"
#include "save/LocalStoreService.h"
#include "story/StoryFixtures.h"
#include "story/ports/PlotPointScenes.h"
#include "story/steps/ControlSteps.h"
#include "story/tutorial/DimScreen.h"
#include "support/FakeBackendServiceCallManager.h"
#include "support/FakeRemoteConfigService.h"
#include "support/FakeScreens.h"
#include "support/LoopbackServer.h"
#include "support/OfflineConnection.h"
#include "support/ShippedSource.h"
#include "support/TempFolder.h"
#include "support/WebTestDriving.h"
#include "ui/DialogParts.h"
#include "ui/GameScreenManager.h"

namespace player_scenario_test {

namespace {

using Moorfield::Services::AssetManagement::AssetManager;

// Searches depth first for the map panel of this business, the node itself before its children.
// The match is by the identity of the Business object, so callers fetch the business again after a
// restart before they search. The result is null while the map has not built the panel yet, which
// is why several tests call this once a frame in a bounded loop.
MapPanelItem* PanelOf(Engine::Node* node, const Business& business) {
    if (auto* panel = node->GetComponent<MapPanelItem>();
        panel != nullptr && panel->business().get() == &business)
        return panel;
    for (Engine::Node* child : node->children())
        if (MapPanelItem* found = PanelOf(child, business))
            return found;
    return nullptr;
}

// The season's price of the business's automation (0 without one).
double AutoCollectPrice(const Business& business) {
    // The result is 0 when no season economy is installed, when the business has no data, and when
    // the cost is absent or unset. Callers can therefore hand it straight to AddCash.
    SeasonEconomy* season = SeasonEconomy::instance();
    const auto data = business.abstractBusinessData();
    const std::optional<EconomyEquationField> cost =
        season && data ? season->GetAutoCollectCost(*data) : std::nullopt;
    return cost && cost->isSet() ? cost->Evaluate({}, false) : 0;
}

// One player lives through the whole test while engines come and go: `player`, `saves` and
// `season` last as long as the fixture, and the driver, the scenes and the asset state are made by
// Start and torn down by Quit. The constructor has already started the game once, without the
// program's screens. A test restarts it with Quit and then Start, and has to look up businesses,
// panels and screens again, because the earlier ones belong to the session that ended.
class PlayerScenario : public ::testing::Test {
protected:
    // The types are registered and the player's services and hooks installed before Start, because
    // the boot inside Start reaches them through those installations.
    PlayerScenario() {
        Engine::Device::facts().internetReachability = Engine::NetworkReachability::NotReachable;
        Moorfield::GenericStore::LocalStoreService::SetFileSigningKey(
            "TestOnlySigningKey0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHI");
        SetUpModules();
        Moorfield::Services::AssetManagement::RegisterAssetSourceTypes();
        Preloader::clientVersion = [] { return std::string("1.0.0"); };
        remote.fetched = true;
        // Raw pointers to members of this fixture are installed, so the destructor has to take
        // them out again before the members are destroyed.
        UserDataService::Install(&player);
        GameUserService::Install(&saves);
        BootHooks::InstallPlayerHooks(player, saves);
        // The program's season service: the map shows the season's businesses.
        season = BootSeason::MakeSeasonService(&player, &saves);
        Start();
    }
    // Quit comes first, while the services its saves need are still installed. `season` was made
    // from `player` and `saves`, so it is destroyed before those two are uninstalled. A test may
    // have quit already; Quit then returns at once.
    ~PlayerScenario() override {
        Quit();
        // The cards and the program's reward grants read the player through ports the boot
        // installed over this fixture's player.
        CardPorts::Install({});
        GameRewardGrants::Install({});
        UnregisterGameScenes();
        Moorfield::GenericStore::LocalStoreService::SetFileSigningKey("");
        Preloader::clientVersion = nullptr;
        season.reset();
        GameUserService::Install(nullptr);
        UserDataService::Install(nullptr);
    }

    // A fresh engine on the data folder, the device clock `secondsLater` after
    // the first start, booted to Main.
    void Start(double secondsLater = 0) {
        Engine::Testing::FrameDriverOptions options = Testing::EighthSecondFrames();
        options.dataFolder = dataFolder.path;
        // The offset counts from the first start, not from the last quit. Start(60) sets the clock
        // to one minute after the first start however long earlier sessions ran, so a test with an
        // exact time away adds the length of the session before it.
        options.startTime = Engine::Testing::DefaultTestTime() +
                            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double>(secondsLater));
        driver = std::make_unique<Engine::Testing::FrameDriver>(options);
        // The driver has to exist by now, since the target is the path of the running application.
        // overwrite_existing lets the copy succeed where files from an earlier start are still in
        // place.
        std::filesystem::copy(
            MOORFIELD_SHIPPED_RESOURCES_DIR, Engine::Application::resourcesPath(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // Asset state of the session before is dropped first, and the local source is set on the
        // clean manager; in the other order the reset could take the new source with it.
        AssetManager::Instance().ResetForTests();
        Testing::UseLocalSource(MOORFIELD_SHIPPED_STREAMING_DIR);
        // These routes answer with an error, so the start has to reach Main without features,
        // time, metadata, season index or asset version from a server.
        for (const char* route : {"features", "unixTime", "serverMetadata", "seasonIndex", "assetVersion"})
            backend.Script(route, Testing::FakeBackendServiceCallManager::Error("unreachable"));
        GameSceneParts parts;
        parts.addDialog = [](Engine::Node* node) -> BasicDialog* {
            auto* dialog = node->AddComponent<Testing::FakeBasicDialog>();
            dialog->pressOkWhenShown = true;
            return dialog;
        };
        parts.onLoading = [](GameController& controller, Preloader&) {
            // The intro gets no clips to load, and its next button is clicked whenever it shows,
            // so it cannot hold up the start.
            controller.loadIntroClips = [] { return std::vector<std::shared_ptr<IntroSequenceData>>{}; };
            controller.introPresenter = [](IntroSequence& intro) {
                (void)intro.onNextButtonShown.Subscribe([&intro] { intro.OnNextButtonClicked(); }).Release();
            };
        };
        // The flag is read at each start, so a test sets it before it calls Start. The
        // constructor's own start still sees the default, false, which is why tests that need the
        // screens quit and start again.
        if (withScreens)
            parts.buildMain = [] { BuildMainScreens(); };
        RegisterGameScenes(parts);
        driver->LoadScene("Loading");
        // Four conditions together mean that the boot is over: the controller is initialized, its
        // bootstrap is done, Main is the active scene and the preloader is gone. With fewer of
        // them a test could act while the scenes are still changing. Running out of steps is a
        // fatal failure.
        ASSERT_TRUE(Testing::StepUntil(
            *driver, server,
            [] {
                GameController* controller = GameController::instance();
                return controller && controller->isInitialized && controller->bootstrapDone &&
                       Engine::SceneManager::activeSceneName() == "Main" && !Preloader::instance();
            },
            8000));
    }

    // The game quits as the program does: its quit saves, then every write in flight lands.
    void Quit() {
        // Makes a second Quit do nothing. The clock tests end with the game already quit, and the
        // destructor quits once more.
        if (!driver)
            return;
        // The quit handler runs while the driver and its scenes are still there, because it saves
        // the state of the running game.
        if (GameController* controller = GameController::instance())
            controller->HandleApplicationQuit();
        driver->Quit();
        auto& store = Moorfield::GenericStore::GenericStore::instance();
        // The writes have to be finished before the store is reset below and before the next Start
        // reads the same folder; otherwise a session could begin on a save that is not complete.
        store.FinishWork();
        ResetQueue::RunResetSteps();
        Moorfield::Core::TaskManager::Reset();
        store.Reset();
        AssetManager::Instance().ResetForTests();
        // The provider, the controller instance and the loaded resources are process-wide, so they
        // are cleared by hand for the next Start to begin like a new process. The driver goes
        // last, after the steps that still call into the engine.
        AssetManager::dataProvider = nullptr;
        BaseGameController::SetInstance(nullptr);
        Engine::Resources::UnloadAll();
        driver.reset();
    }

    // The business of the first record in the permanent content, bought or not. Null when the
    // content lists no business or when the player's entry is not a Business, so tests assert the
    // result before they use it.
    std::shared_ptr<Business> FirstBusiness() {
        const auto& all = DataManager::instance()->allPermanentBusinessesData();
        if (all.empty())
            return nullptr;
        return std::dynamic_pointer_cast<Business>(player.GetBusinessFromData(*all.front()));
    }
    double Cash() { return player.GetCurrencyQuantity(UserDataCurrency::Cash); }
    // The welcome-back dialog on the screens, waited for a bounded number of frames.
    WelcomeBackDialog* WelcomeBack() {
        // The game runs on while this waits, so an automated business may finish cycles before the
        // dialog is found. The tests that compare balances afterwards leave room for a few
        // payouts.
        for (int frame = 0; frame < 400; ++frame) {
            if (GameScreenManager* screens = GameScreenManager::instance())
                if (auto* dialog = screens->node()->GetComponentInChildren<WelcomeBackDialog>())
                    return dialog;
            driver->Step();
        }
        return nullptr;
    }
    // The welcome-back dialog on the screens now, if any.
    static WelcomeBackDialog* WelcomeBackShownNow() {
        // Looks without stepping a frame, so asking costs no game time. Null means that no such
        // dialog is on the screens at this moment, or that there are no screens.
        GameScreenManager* screens = GameScreenManager::instance();
        return screens ? screens->node()->GetComponentInChildren<WelcomeBackDialog>() : nullptr;
    }
    void Seconds(double seconds) { driver->Advance(seconds); }
    // A new player's starting shards are offered as an unlock once the map is
    // free; the tests that look at the characters as shipped decline it.
    void DeclineStartingUnlock() {
        // Finding the offer ends the wait from inside the loop. Running out of frames adds a
        // failure but does not stop the test that called this.
        for (int frame = 0; frame < 400; ++frame) {
            if (GameScreenManager* screens = GameScreenManager::instance())
                if (auto* offer = screens->node()->GetComponentInChildren<UnlockReadyDialog>()) {
                    offer->HandleClosedClicked();
                    // The closed offer gets thirty frames to leave the screens, so that a test
                    // searching for another dialog or counting what is shown does not meet it.
                    for (int settle = 0; settle < 30; ++settle)
                        driver->Step();
                    return;
                }
            driver->Step();
        }
        ADD_FAILURE() << "the starting unlock was not offered";
    }

    // One folder for the whole test: each Start points its new driver here, and that is what
    // carries the save from one session to the next.
    Testing::TempFolder dataFolder;
    Testing::LoopbackServer server;
    Testing::OfflineConnection offline;
    Testing::FakeBackendServiceCallManager backend;
    Testing::FakeRemoteConfigService remote;
    // Has to stay above `saves`, which is constructed from it. Members are built in the order of
    // their declaration, so the other order would hand over an object that does not exist yet.
    UserDataService player;
    GameUserService saves{player};
    std::unique_ptr<GameSeasonService> season;
    std::unique_ptr<Engine::Testing::FrameDriver> driver;
    // The program's own screens and dialogs in Main (the boot's dialogs stay the doubles).
    bool withScreens = false;
};

// Plays a first session step by step, from the purchase through a collect and a level to the
// automation, then returns three hours later. The time away is checked in three places: the text
// of the welcome back, the balance, and a switch of worlds that must not pay it again.
TEST_F(PlayerScenario, AFirstSessionAndTheReturnThreeHoursLaterPayTheTimeAwayOnce) {
    ASSERT_EQ(player.contentMode(), UserDataContent::Permanent);
    std::shared_ptr<Business> bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr) << "the first business has its record from the start";
    EXPECT_FALSE(bakery->purchased());
    const double start = Cash();
    const double price = bakery->abstractBusinessData()->buyingCost();
    ASSERT_GE(start, price) << "the starting cash buys the first business";

    bakery->Purchase();
    ASSERT_TRUE(bakery->purchased());
    ASSERT_TRUE(bakery->isBuilt());
    EXPECT_EQ(Cash(), start - price);
    const double cycle = bakery->GetTimerDuration();
    ASSERT_GT(cycle, 0);
    Seconds(cycle + 1);
    ASSERT_TRUE(bakery->IsCashWaiting());
    const double payout = bakery->GetCurrentPayout();
    // CollectProduction(false) credits nothing by itself, so the test adds the payout, which it
    // read before the collect. The exact balance below would fail if the call paid too.
    bakery->CollectProduction(false);
    player.AddCash(payout);
    EXPECT_EQ(Cash(), start - price + payout);
    bakery->StartProduction();

    const double upgrade = bakery->GetLevelUpgradeCost(bakery->level(), 1);
    ASSERT_LE(upgrade, Cash());
    bakery->AddCustomers(1, upgrade);
    EXPECT_EQ(bakery->level(), 2);
    // The season prices the automation: the player earns its price first.
    player.AddCash(AutoCollectPrice(*bakery));
    bakery->PurchaseAutoCollect();
    ASSERT_TRUE(bakery->hasAutoCollect());
    Seconds(2);
    const double cashAtQuit = Cash();
    const double payoutAtQuit = bakery->GetCurrentPayout();
    // The time away is paid from the beginning of the running cycle and not from the quit, so this
    // moment is what the expected number of cycles is counted from.
    const Engine::DateTime startedAt = bakery->productionStartingTime();
    const double sessionSeconds = driver->runtime().time().realtimeSinceStartup;
    Quit();

    // Three hours later by the device clock, on the program's screens.
    withScreens = true;
    // The length of the first session is added because Start counts from the first start: after 20
    // seconds of play the clock is set to 10820.
    Start(sessionSeconds + 3 * 3600);
    bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    EXPECT_EQ(bakery->level(), 2);
    EXPECT_TRUE(bakery->hasAutoCollect());
    // Only whole cycles are paid. With a cycle of 5 seconds and 10803 seconds between the cycle's
    // beginning and this start, 10803 / 5 is 2160.6, so 2160 payouts are due and the rest belongs
    // to the cycle still running.
    const double cycles = std::trunc((player.startTime() - startedAt).TotalSeconds() / cycle);
    EXPECT_GE(cycles, 3 * 3600 / cycle - 1);
    // The earnings are handed to the welcome back, which shows them once.
    const WelcomeBackDialog* welcome = WelcomeBack();
    ASSERT_NE(welcome, nullptr);
    // The expected text comes from the dialog's own formatting function, so this line checks the
    // amount and not the wording.
    EXPECT_EQ(welcome->_cashAmountText.Get()->text(), WelcomeBackDialog::CashText(cycles * payoutAtQuit));
    EXPECT_EQ(player.cashWhileAway(), 0);
    // What the business made by itself since the start is the only other change.
    EXPECT_NEAR(Cash(), cashAtQuit + cycles * payoutAtQuit, payoutAtQuit * 4);
    const double afterReturn = Cash();
    // Away and back again at once: nothing more is paid.
    player.SetContentMode(UserDataContent::TimeLimitedEvent);
    player.SetContentMode(UserDataContent::Permanent);
    // One payout of room, for a cycle that happens to finish at the switch. Paying the three hours
    // a second time would go far beyond it.
    EXPECT_LE(Cash(), afterReturn + payoutAtQuit);
}

// Takes the balance after the return apart into the cash at the quit, the earnings of the time
// away and what the business made since the start. Only the last part is free to vary, and it must
// be a small whole number of payouts, so earnings credited twice or in part would show.
TEST_F(PlayerScenario, TwoHoursAwayTheWelcomeBackShowsTheEarningsCreditedOnceAndClosingAddsNothing) {
    std::shared_ptr<Business> bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    bakery->Purchase();
    ASSERT_TRUE(bakery->isBuilt());
    Seconds(bakery->GetTimerDuration() + 1);
    bakery->CollectProduction(false);
    player.AddCash(bakery->GetCurrentPayout());
    bakery->StartProduction();
    bakery->AddCustomers(1, bakery->GetLevelUpgradeCost(bakery->level(), 1));
    // The season prices the automation: the player earns its price first.
    player.AddCash(AutoCollectPrice(*bakery));
    bakery->PurchaseAutoCollect();
    ASSERT_TRUE(bakery->hasAutoCollect());
    Seconds(2);
    const double cashAtQuit = Cash();
    const double payout = bakery->GetCurrentPayout();
    const double cycle = bakery->GetTimerDuration();
    const Engine::DateTime startedAt = bakery->productionStartingTime();
    const double sessionSeconds = driver->runtime().time().realtimeSinceStartup;
    Quit();

    withScreens = true;
    Start(sessionSeconds + 2 * 3600);
    const double earned = std::trunc((player.startTime() - startedAt).TotalSeconds() / cycle) * payout;
    ASSERT_GT(earned, 0);
    WelcomeBackDialog* dialog = WelcomeBack();
    ASSERT_NE(dialog, nullptr) << "a returning player is welcomed back";
    Services::GameWelcomeBackService* service = Services::GameWelcomeBackService::instance();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->IsDialogActive());
    EXPECT_EQ(dialog->_cashAmountText.Get()->text(), WelcomeBackDialog::CashText(earned));
    EXPECT_EQ(dialog->_awayTimeText.Get()->text(),
              WelcomeBackDialog::AwayTimeText(player.startTime() - player.lastStartTime()));
    EXPECT_EQ(player.cashWhileAway(), 0) << "shown once";
    // What the business made by itself since the start comes in whole payouts.
    const double cashShown = Cash();
    // Example: with 10 at the quit, 8640 earned away and 8662 shown, 12 remain. At a payout of 6
    // that is two cycles since the start, with a remainder of 0.
    const double made = cashShown - cashAtQuit - earned;
    EXPECT_GE(made, 0);
    EXPECT_EQ(std::fmod(made, payout), 0) << "the earnings are credited exactly once";
    EXPECT_LE(made, payout * 4);
    // No frame is stepped between the press and the comparison, so the business cannot earn in
    // between and a changed balance could come from the press alone.
    dialog->_confirmButton.Get()->onClick.Invoke();
    EXPECT_EQ(Cash(), cashShown) << "closing credits nothing";
    // The service is asked after a few frames, which gives the dialog time to close.
    for (int frame = 0; frame < 5; ++frame)
        driver->Step();
    EXPECT_FALSE(service->IsDialogActive());
}

// The device clock moved between starts. A start whose clock reads before the
// latest time the game has seen pays nothing, and each later start pays only
// the clock's time it has not paid yet, so every span is paid exactly once.
struct ClockJumpCase {
    const char* name;
    // Each later start's clock: seconds off the real time, or kAt1970.
    std::vector<double> offsets;
};
constexpr double kYear = 365.0 * 24 * 3600;
// A marker and not a real offset: it is compared for equality and replaced by minus the Unix time
// of the first start, which puts the clock at 0.
constexpr double kAt1970 = -1e18;

class PlayerClockJumps : public PlayerScenario, public ::testing::WithParamInterface<ClockJumpCase> {
protected:
    // The time as the game reads it. The test measures its spans with this clock, so they follow
    // the clock of the session and not the time the test itself takes.
    static Engine::DateTime ClockNow() { return UnixTimerService::SafeNow(false); }
};

// Two clocks are kept apart. `real` grows by each gap and each session, while `clock` is what the
// device shows: `real` plus the offset of the case. `latestSeen` is the highest time at which a
// session ended. A session that ends at or before it must earn nothing; one that ends later is
// paid for the part beyond it.
TEST_P(PlayerClockJumps, EachSpanOfTheClockIsPaidOnce) {
    std::shared_ptr<Business> bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    bakery->Purchase();
    player.AddCash(AutoCollectPrice(*bakery));
    ASSERT_TRUE(bakery->PurchaseAutoCollect());
    Seconds(2);
    const double cycle = bakery->GetTimerDuration();
    const double payout = bakery->GetCurrentPayout();
    ASSERT_GT(cycle, 0);
    // Paid up to the start of the running cycle.
    const Engine::DateTime paidFrom = bakery->productionStartingTime();
    const double cashAtQuit = Cash();
    // The first session ran on the right clock, so its end is the first time that later starts are
    // measured against.
    Engine::DateTime latestSeen = ClockNow();
    // Seconds of real time since the first start.
    double real = driver->runtime().time().realtimeSinceStartup;
    Quit();

    constexpr double kGap = 10, kSession = 20;
    const double firstStartUnix =
        std::chrono::duration<double>(Engine::Testing::DefaultTestTime().time_since_epoch()).count();
    withScreens = true;
    double cash = cashAtQuit;
    for (const double offset : GetParam().offsets) {
        real += kGap;
        // BackAnHourThenTwo, with a first session of 2 seconds and boot time left out: the starts
        // at -3588 and -7158 end before 2 and earn nothing. The third starts at 72 and ends at 92,
        // so 90 seconds are new.
        const double clock = offset == kAt1970 ? -firstStartUnix : real + offset;
        SCOPED_TRACE("a start " + std::to_string(clock) + " s after the first start's clock");
        Start(clock);
        // Read before the session is played, since playing moves the clock on and could hide that
        // the start was behind.
        const bool behind = ClockNow() < latestSeen;
        Seconds(kSession);
        const Engine::DateTime end = ClockNow();
        // Adds what this session really took, its boot included, which is more than kSession. The
        // next start's clock is built on this sum.
        real += driver->runtime().time().realtimeSinceStartup;
        const double earned = Cash() - cash;
        cash = Cash();
        if (end <= latestSeen) {
            EXPECT_TRUE(behind);
            EXPECT_EQ(earned, 0) << "the clock is behind what the game has seen: nothing is paid";
            EXPECT_EQ(WelcomeBackShownNow(), nullptr) << "nor welcomed back";
        } else {
            // Time up to `latestSeen` is not new, whichever session saw it. With a cycle of 5
            // seconds, 90 new seconds make 18 payouts, give or take one, because the cycle running
            // at that moment need not have begun right there.
            const double fresh = (end - (std::max)(latestSeen, paidFrom)).TotalSeconds();
            EXPECT_NEAR(earned, std::floor(fresh / cycle) * payout, payout)
                << fresh << " s of the clock are new to the game";
        }
        // Moves forward only. If a start on a set-back clock lowered it, the next start on the
        // right clock would count the whole set-back span as new.
        if (end > latestSeen)
            latestSeen = end;
        Quit();
    }
    // All starts together: every cycle from the first session's running cycle
    // to the latest clock seen, once.
    const double cycles = std::floor((latestSeen - paidFrom).TotalSeconds() / cycle);
    // Each start above has a payout of tolerance of its own, in which a repeated cycle could
    // disappear. Here the same single payout has to cover the starts together, so such errors
    // cannot add up.
    EXPECT_NEAR(cash - cashAtQuit, cycles * payout, payout);
}

// Each path ends with offset 0, the right clock. After Back that last start is ahead of what the
// game has seen and is paid; after Forward it is almost a year behind and must pay nothing.
INSTANTIATE_TEST_SUITE_P(Starts, PlayerClockJumps,
                         ::testing::Values(ClockJumpCase{"Back", {-60 * kYear, 0}},
                                           ClockJumpCase{"Forward", {kYear, 0}},
                                           ClockJumpCase{"BackThenForward", {-60 * kYear, 3600, 0}},
                                           ClockJumpCase{"To1970", {kAt1970, 0}},
                                           ClockJumpCase{"BackAnHourThenTwo", {-3600, -7200, 0}}),
                         [](const ::testing::TestParamInfo<ClockJumpCase>& info) {
                             // The name becomes part of the test's name, so gtest needs it to be
                             // unique among the cases and made of letters and digits.
                             return std::string(info.param.name);
                         });

// A cycle started while the clock is behind (the waiting cash collected, the
// business then automated) runs from the latest time the game has seen, so
// the right clock later pays the time that really passed, not the set-back span.
TEST_F(PlayerScenario, ACycleStartedWhileTheClockIsBehindIsNotPaidTheSetBackSpan) {
    std::shared_ptr<Business> mill;
    // The business is looked up by the name of its record, here and again after both restarts,
    // because the object belongs to the session it was loaded in.
    for (const auto& data : DataManager::instance()->allPermanentBusinessesData())
        if (data->assetName() == "Mill")
            mill = std::dynamic_pointer_cast<Business>(player.GetBusinessFromData(*data));
    ASSERT_NE(mill, nullptr);
    player.AddCash(mill->abstractBusinessData()->buyingCost());
    mill->Purchase();
    ASSERT_TRUE(mill->isBuilt());
    const double cycle = mill->GetTimerDuration();
    Seconds(cycle + 1);
    // The mill is not automated yet, so its finished cycle waits to be collected and no new one
    // begins. The quit therefore leaves waiting cash behind and no running cycle.
    ASSERT_TRUE(mill->IsCashWaiting());
    const Engine::DateTime quitAt = UnixTimerService::SafeNow(false);
    double real = driver->runtime().time().realtimeSinceStartup;
    Quit();

    withScreens = true;
    real += 10;
    // The device now shows a time sixty years before the quit, while `real` keeps counting the
    // seconds that really pass.
    Start(real - 60 * kYear);
    for (const auto& data : DataManager::instance()->allPermanentBusinessesData())
        if (data->assetName() == "Mill")
            mill = std::dynamic_pointer_cast<Business>(player.GetBusinessFromData(*data));
    ASSERT_NE(mill, nullptr);
    Seconds(2);
    mill->CollectProduction(true);
    // Begins the cycle this test is about: started on the set-back clock, then automated, so that
    // a later start may pay for it.
    mill->StartProduction();
    player.AddCash(AutoCollectPrice(*mill));
    ASSERT_TRUE(mill->PurchaseAutoCollect());
    // Taken after the collect and the purchase of the automation, so whatever is added from here
    // on was earned by the new cycle.
    const double automated = Cash();
    // If the new cycle ran on the set-back clock, three whole cycles would have been paid by now.
    Seconds(3 * cycle);
    EXPECT_EQ(Cash(), automated) << "the clock is behind: the new cycle waits for it";
    real += driver->runtime().time().realtimeSinceStartup;
    Quit();

    real += 10;
    Start(real);
    Seconds(2);
    const Engine::DateTime now = UnixTimerService::SafeNow(false);
    for (const auto& data : DataManager::instance()->allPermanentBusinessesData())
        if (data->assetName() == "Mill")
            mill = std::dynamic_pointer_cast<Business>(player.GetBusinessFromData(*data));
    ASSERT_NE(mill, nullptr);
    const double earned = Cash() - automated;
    EXPECT_GE(earned, 0);
    // Rounded up to leave room for one unfinished cycle: 40 seconds at a cycle of 30 allow two
    // payouts. The set-back span, 1892160000 seconds, would come to more than 63 million.
    EXPECT_LE(earned, std::ceil((now - quitAt).TotalSeconds() / cycle) * mill->GetCurrentPayout())
        << "no more than the real time since the first session";
}

// A game quit with the ascension pending (the finale's crate given, its dialog
// still open) ascends at the next start, after the time away was paid into the
// season that ends: that cash goes with the season, so the welcome back,
// which shows what the start paid, shows nothing.
TEST_F(PlayerScenario, AnAscensionAtTheStartLeavesTheWelcomeBackNothingToShow) {
    std::shared_ptr<Business> bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    bakery->Purchase();
    player.AddCash(AutoCollectPrice(*bakery));
    ASSERT_TRUE(bakery->PurchaseAutoCollect());
    Seconds(2);
    const int32_t season = player.GetSeasonIndex(UserDataContent::Permanent);
    // The flag takes the place of the finale. It is set before the quit so that it is saved with
    // the progress, and the next start finds it there and ascends.
    player.currentUserDataProgress()->SetPendingSeasonAscension(true);
    const double sessionSeconds = driver->runtime().time().realtimeSinceStartup;
    Quit();

    withScreens = true;
    Start(sessionSeconds + 3600);
    // The frames are stepped in full because a dialog that must not appear can only be ruled out
    // after waiting. It gets as long as WelcomeBack would wait for one.
    for (int frame = 0; frame < 400; ++frame)
        driver->Step();
    // Without this check a missing welcome back would prove little, since it could also mean that
    // nothing was paid and nothing ascended.
    ASSERT_EQ(player.GetSeasonIndex(UserDataContent::Permanent), season + 1) << "the ascension ran";
    const double cash = Cash();
    if (const WelcomeBackDialog* welcome = WelcomeBackShownNow())
        ADD_FAILURE() << "a welcome back over " << cash << " cash shows "
                      << welcome->_cashAmountText.Get()->text();
    EXPECT_EQ(player.cashWhileAway(), 0);
}

// The HUD's bars at huge balances, measured with the renderer's fonts: every
// amount's text stays inside its bar, the cash's long names (up to the
// largest balance's) too. With MOORFIELD_HUD_SHOTS set to a folder, each is
// drawn there as the program draws it, to be looked at.
TEST_F(PlayerScenario, TheHudWritesHugeBalancesInsideItsBars) {
    Quit();
    withScreens = true;
    Start(60);
    // The program's screen, which its renderer draws; the other tests' screen after.
    struct ProgramScreen {
        // Initialized before the constructor's body overwrites the facts, so these hold the size
        // the other tests use. The destructor puts it back, also when an ASSERT leaves the test
        // early.
        const int width = Engine::Device::facts().screenWidth, height = Engine::Device::facts().screenHeight;
        ProgramScreen() {
            Engine::Device::facts().screenWidth = 720;
            Engine::Device::facts().screenHeight = 1280;
        }
        ~ProgramScreen() {
            Engine::Device::facts().screenWidth = width;
            Engine::Device::facts().screenHeight = height;
        }
    } programScreen;
    DeclineStartingUnlock();
    const std::shared_ptr<Engine::TtfFonts> fonts = Engine::TtfFonts::Open();
    ASSERT_NE(fonts, nullptr) << "the renderer's fonts are needed to measure the texts";
    Engine::FontMetrics::Set(std::make_shared<Engine::TtfFontMetrics>(fonts));
    struct Unmeasured {
        // The font metrics are process-wide, so they are cleared when the test ends, on an early
        // return too. Later tests would otherwise lay out their texts with these fonts.
        ~Unmeasured() { Engine::FontMetrics::Set(nullptr); }
    } unmeasured;
    GameScreenManager* screens = GameScreenManager::instance();
    ASSERT_NE(screens, nullptr);
    HudManager* hud = screens->node()->GetComponentInChildren<HudManager>();
    ASSERT_NE(hud, nullptr);
    // Unset in an ordinary run: then no renderer is created, and the measuring below works without
    // one.
    const char* shots = std::getenv("MOORFIELD_HUD_SHOTS");
    std::unique_ptr<Engine::UiRenderer> renderer;
    if (shots != nullptr)
        renderer = Engine::UiRenderer::CreateOffscreen();
    const std::shared_ptr<UserData> data = player.userData();
    // The longest name of the shipped denominations, and the amounts that show it.
    const CoreConfigurationData* core = DataManager::instance()->coreConfigurationData();
    // Entry 0 is left out of the search. The comparison is strict, so among names of equal length
    // the first is kept.
    int32_t longest = 1;
    for (int32_t i = 1; i < int32_t(core->denominations().size()); ++i)
        if (core->GetDenomination(i, false).size() > core->GetDenomination(longest, false).size())
            longest = i;
    // Each denomination stands for three more powers of ten, and 999.99 puts the most digits in
    // front of the name: index 2 gives 999.99e6.
    const double longestName = 999.99 * std::pow(10.0, 3 * longest);
    for (const double amount :
         {999999.0, 1e15, 888888888888888888888.0, longestName, std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(amount);
        data->SetCash(amount);
        // Cash takes the whole range of a double. The other two balances are held at 9e18, just
        // below the largest signed 64-bit value of about 9.22e18, and the expected texts use the
        // same limit.
        data->SetLiquors(std::min(amount, 9e18));
        data->SetZoltCoins(std::min(amount, 9e18));
        for (int frame = 0; frame < 3; ++frame)
            driver->Step();
        for (CurrencyBar* bar : std::initializer_list<CurrencyBar*>{
                 hud->cashBar.Get(), hud->zoltCoinBar.Get(), hud->liquorBar.Get()}) {
            ASSERT_NE(bar, nullptr);
            const Engine::RichText* text = bar->amountText.Get();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(
                text->text(),
                bar->AmountText(bar->currency() == UserDataCurrency::Cash ? amount : std::min(amount, 9e18)));
            const Engine::Rect rect = text->node()->GetComponent<Engine::RectTransform>()->rect();
            const Engine::Rect bounds = text->textBounds();
            // A text cut short would pass the checks of its bounds, so truncation has to be ruled
            // out separately.
            EXPECT_FALSE(text->isTruncated()) << text->text();
            // No word broken over two lines: the cash's number over its name, the others one line.
            EXPECT_EQ(text->layout().lines, bar->currency() == UserDataCurrency::Cash ? 2 : 1)
                << text->text();
            // The bounds of the laid-out text are compared with the rectangle of its node. One
            // unit of overhang is accepted on each side; anything beyond that counts as leaving
            // the bar.
            EXPECT_GE(bounds.xMin(), rect.xMin() - 1) << text->text();
            EXPECT_LE(bounds.xMax(), rect.xMax() + 1) << text->text();
            EXPECT_GE(bounds.yMin(), rect.yMin() - 1) << text->text();
            EXPECT_LE(bounds.yMax(), rect.yMax() + 1) << text->text();
        }
        if (renderer != nullptr) {
            renderer->Invalidate();
            renderer->DrawUi();
            char name[64];
            // The file is named by one digit and the power of ten: 999999 is written to
            // hud-1e+06.png. Two amounts that round to the same name would share a file.
            std::snprintf(name, sizeof name, "/hud-%.0e.png", amount);
            renderer->WritePng(std::string(shots) + name);
        }
    }
}

// Fast play on the program's screens: every cycle collected the moment it is
// ready and a level bought whenever it is affordable, the coins flying to the
// HUD each time. The HUD's cash shows the balance within two frames of every change.
TEST_F(PlayerScenario, InFastPlayTheHudsCashFollowsTheBalanceWithinTwoFrames) {
    Quit();
    withScreens = true;
    Start(60);
    DeclineStartingUnlock();
    std::shared_ptr<Business> bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    GameScreenManager* screens = GameScreenManager::instance();
    ASSERT_NE(screens, nullptr);
    HudManager* hud = screens->node()->GetComponentInChildren<HudManager>();
    ASSERT_NE(hud, nullptr);
    CashBar* bar = hud->cashBar.Get();
    ASSERT_NE(bar, nullptr);
    MapPanelItem* panel = nullptr;
    // The panel is found before the purchase, because the loop below collects through it as the
    // player's tap does.
    for (int frame = 0; frame < 100 && panel == nullptr; ++frame) {
        driver->Step();
        panel = PanelOf(screens->node(), *bakery);
    }
    ASSERT_NE(panel, nullptr);
    bakery->Purchase();
    // Short of the first milestone, whose crate presents its loot on its own time.
    constexpr int32_t kBelowTheFirstMilestone = 9;
    int collects = 0, behind = 0, longestBehind = 0;
    // Within a frame the order is collect, buy, step, compare. The price is checked after the
    // collect, so a payout can be spent in the frame it arrives, and the step before the
    // comparison gives the bar a frame to follow.
    for (int frame = 0; frame < 3000; ++frame) {
        if (bakery->IsCashWaiting()) {
            panel->CollectPayoutTapped();
            ++collects;
        }
        const double price = bakery->GetLevelUpgradeCost(bakery->level(), 1);
        if (bakery->level() < kBelowTheFirstMilestone && price <= Cash())
            bakery->AddCustomers(1, price);
        driver->Step();
        // Counts frames in a row in which the bar's text differs from the formatted balance; one
        // match sets it back to 0. A bar that is wrong for two frames and right in the third
        // leaves a maximum of 2, which still passes.
        behind = bar->amountText.Get()->text() == bar->AmountText(Cash()) ? 0 : behind + 1;
        longestBehind = std::max(longestBehind, behind);
    }
    // Shows that the balance really kept changing. With few collects the bar could match simply
    // because nothing happened.
    EXPECT_GT(collects, 50);
    EXPECT_EQ(bakery->level(), kBelowTheFirstMilestone);
    EXPECT_LE(longestBehind, 2) << "frames the HUD's cash trailed the balance";
}

// Follows one purchase through its reveal, with the panel's inNewBusinessPresentation as the
// witness. It turns true with the purchase, stays true through a tap on the dialog and turns false
// when the continue is pressed. A second press must change nothing, and the dialog has to be gone
// a few frames later.
TEST_F(PlayerScenario, BuyingTheFirstBusinessRevealsItAndItsContinueEndsTheRevealOnce) {
    Quit();
    withScreens = true;
    Start(60);
    std::shared_ptr<Business> bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    ASSERT_FALSE(bakery->purchased());
    GameScreenManager* screens = GameScreenManager::instance();
    ASSERT_NE(screens, nullptr);
    // The reveal's packed blueprint, listed for this run.
    const auto revealBlueprint =
        std::make_shared<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>(
            "Prefabs/Dialogs/NewBusinessDialog.asset", "prefabs");
    // The earlier lookup is copied into the lambda before the assignment replaces it. Other keys
    // still go to that copy; reading screens->dialogReferences inside the lambda would make it
    // call itself without end.
    screens->dialogReferences = [listed = screens->dialogReferences,
                                 revealBlueprint](const std::string& key) {
        return key == "NewBusinessDialog" ? revealBlueprint : listed(key);
    };
    // The panel has to be on the map before the purchase, since it is the panel that enters the
    // presentation when its business is bought.
    MapPanelItem* panel = nullptr;
    for (int frame = 0; frame < 100 && panel == nullptr; ++frame) {
        driver->Step();
        panel = PanelOf(screens->node(), *bakery);
    }
    ASSERT_NE(panel, nullptr) << "the map shows the first business";
    // The capture begins once the map is up, so the check for errors at the end covers the
    // purchase and the reveal and not the start.
    Engine::Testing::LogCapture log;
    bakery->Purchase();
    ASSERT_TRUE(panel->inNewBusinessPresentation());
    GameNewBusinessDialog* reveal = nullptr;
    for (int frame = 0; frame < 30 && reveal == nullptr; ++frame) {
        driver->Step();
        reveal = screens->node()->GetComponentInChildren<GameNewBusinessDialog>();
    }
    ASSERT_NE(reveal, nullptr) << "the shipped reveal opens";
    EXPECT_EQ(reveal->_businessName.Get()->text(), GameNewBusinessDialog::ShownName(bakery));
    EXPECT_FALSE(reveal->_businessName.Get()->text().empty()) << "the business is named";
    EXPECT_FALSE(reveal->_shareButton.Get()->activeSelf())
        << "no screen to read, no picture to share: no share button";
    reveal->_tapArea.Get()->onClick.Invoke();
    EXPECT_TRUE(panel->inNewBusinessPresentation()) << "a tap during the reveal does nothing";
    for (int frame = 0; frame < 60 && !reveal->continueButtonShown(); ++frame)
        driver->Step();
    ASSERT_TRUE(reveal->continueButtonShown());
    // The dialog is destroyed when it closes, which would leave the raw pointer dangling. The Ref
    // reads null from then on, and the test uses that both to guard the second press and to see
    // that the dialog closed.
    Engine::Ref<GameNewBusinessDialog> alive(reveal);
    reveal->_continueClick.Get()->onClick.Invoke();
    EXPECT_FALSE(panel->inNewBusinessPresentation()) << "the continue calls the panel back";
    // A second press reaches no one.
    if (GameNewBusinessDialog* still = alive.Get())
        still->_continueClick.Get()->onClick.Invoke();
    for (int frame = 0; frame < 10; ++frame)
        driver->Step();
    EXPECT_EQ(alive.Get(), nullptr) << "closed";
    for (const auto& entry : log.entries())
        EXPECT_NE(entry.type, Engine::LogType::Error) << entry.message;
}

// A character's upgrade in the program: the Baker, owned with the cards,
// liquor and cash of its next level, is upgraded from its upgrade dialog
// (opened as a character card's press opens it); its payout perk doubles the
// bakery's payout, and the bakery's panel shows it. The level and what was
// paid are in the save after a restart.
TEST_F(PlayerScenario, UpgradingTheBakerFromItsDialogRaisesTheBakerysPayoutOnItsPanel) {
    std::shared_ptr<Business> bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    bakery->Purchase();
    ASSERT_TRUE(bakery->isBuilt());
    // The bakery is bought in the session without screens and comes back from the save, so the map
    // already starts with a built business.
    Quit();
    withScreens = true;
    Start(60);
    bakery = FirstBusiness();
    ASSERT_TRUE(bakery->isBuilt());
    std::shared_ptr<AbstractCharacterData> bakerData;
    for (const auto& data : DataManager::instance()->allPermanentCharactersData())
        if (data->GetDataName() == "The Baker")
            bakerData = data;
    ASSERT_NE(bakerData, nullptr);
    // The payout already contains the multiplier of level 1, so the upgrade raises it by the ratio
    // of the two levels: multipliers of 2 and 4 would make a perk of 2.
    const double perk = bakerData->GetUpgradePerkMultiplier(UpgradePerkType::Payout, 2) /
                        bakerData->GetUpgradePerkMultiplier(UpgradePerkType::Payout, 1);
    ASSERT_GT(perk, 1) << "the Baker's second level is a payout perk";

    // The Baker is owned from the start; a content without that gives it here.
    std::shared_ptr<Character> baker;
    for (const auto& character : player.characters())
        if (character->characterDataName() == "The Baker")
            baker = std::dynamic_pointer_cast<Character>(character);
    if (baker == nullptr) {
        baker = std::make_shared<Character>(bakerData);
        player.userData()->AddUpgradeable(baker, false, "test", "");
    }
    ASSERT_EQ(baker->level(), 1);
    // Read while the Baker is at level 1 and kept for the checks after the upgrade, when asking
    // again would give the cost of the next level.
    const auto cost = std::dynamic_pointer_cast<const UpgradeCosts>(baker->GetUpgradeCosts());
    ASSERT_NE(cost, nullptr);
    ASSERT_GT(cost->cash(), 0) << "the upgrade asks for cash";
    // Exactly the cost in cards is given, so that the amount left after the upgrade can be
    // expected to be 0.
    player.AddCards(*bakerData, cost->cards(), false, "test", "", "", "", 0, UserDataContent::None);
    player.AddCurrency(UserDataCurrency::Liquor, cost->liquor());
    player.AddCash(cost->cash());
    GameScreenManager* screens = GameScreenManager::instance();
    MapPanelItem* panel = nullptr;
    for (int frame = 0; frame < 100 && panel == nullptr; ++frame) {
        driver->Step();
        panel = PanelOf(screens->node(), *bakery);
    }
    ASSERT_NE(panel, nullptr);
    // Refreshes the panel, so that its text shows the payout with level 1 before it is compared.
    panel->UpdateDisplay(false);
    driver->Step();
    const double payoutBefore = bakery->GetCurrentPayout();
    Engine::RichText* payoutText = panel->timer->payoutText.Get();
    ASSERT_NE(payoutText, nullptr);
    EXPECT_EQ(payoutText->text(),
              FormattingUtilities::FormatDoubles(payoutBefore, true, true, 2, true, false));
    // The bakery is not automated and nothing is collected from here on, so no income mixes in and
    // the cash can be compared exactly after the upgrade.
    const double cashBefore = Cash();

    Features::Screens::CharacterScreen::UpgradeCardDialog::UpgradeCardDialogOpener::Open(baker);
    Engine::Node* button = nullptr;
    // The search goes on until the dialog has its upgrade section as well; a dialog found without
    // one leaves the button null and the loop running.
    for (int frame = 0; frame < 60 && button == nullptr; ++frame) {
        driver->Step();
        if (auto* dialog =
                screens->node()
                    ->GetComponentInChildren<
                        Features::Screens::CharacterScreen::UpgradeCardDialog::UpgradeCardDialogController>())
            button = dialog->UpgradeComponentOf() != nullptr
                         ? dialog->UpgradeComponentOf()->button.Get()->node()
                         : nullptr;
    }
    ASSERT_NE(button, nullptr) << "the upgrade dialog opens with its upgrade section";
    button->GetComponent<Engine::Button>()->onClick.Invoke();
    for (int frame = 0; frame < 30; ++frame)
        driver->Step();
    EXPECT_EQ(baker->level(), 2);
    EXPECT_EQ(Cash(), cashBefore - cost->cash());
    EXPECT_EQ(player.GetCardAmount(UserDataContent::Permanent, bakerData->GetLegacyCardType()), 0);
    EXPECT_DOUBLE_EQ(bakery->GetCurrentPayout(), payoutBefore * perk);
    // The same text object as before the upgrade is read, so this shows that the open panel
    // followed the new payout without being built again.
    EXPECT_EQ(payoutText->text(),
              FormattingUtilities::FormatDoubles(payoutBefore * perk, true, true, 2, true, false));

    // The character is looked up again after the restart. The old `baker` would say level 2
    // whatever had been written to the save.
    Quit();
    Start(120);
    bakery = FirstBusiness();
    std::shared_ptr<ICharacter> saved;
    for (const auto& character : player.characters())
        if (character->characterDataName() == "The Baker")
            saved = character;
    ASSERT_NE(saved, nullptr) << "the Baker is in the save";
    EXPECT_EQ(saved->GetUpgradeLevel(), 2);
    EXPECT_DOUBLE_EQ(bakery->GetCurrentPayout(), payoutBefore * perk);
}

TEST_F(PlayerScenario, TheWorldsSwitchToTheEventAndBackAndTheAscensionStartsTheNextSeason) {
    std::vector<std::pair<UserDataContent, UserDataContent>> heard;
    // The subscription is kept in a variable for as long as the test needs to hear the changes.
    // Each pair holds the new content first and the one before it second.
    auto listening = player.onContentChanged().Subscribe(
        [&](UserDataContent next, UserDataContent previous) { heard.emplace_back(next, previous); });
    // Progress is compared by identity: a switch of content changes which progress is current, and
    // coming back must give the same object and not a copy.
    const std::shared_ptr<UserProgressData> permanent = player.currentUserDataProgress();
    player.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_NE(player.currentUserDataProgress(), permanent);
    EXPECT_EQ(player.currentUserDataProgress(),
              player.GetUserProgressDataFromContent(UserDataContent::TimeLimitedEvent));
    player.SetContentMode(UserDataContent::Permanent);
    EXPECT_EQ(player.currentUserDataProgress(), permanent);
    EXPECT_EQ(heard, (std::vector<std::pair<UserDataContent, UserDataContent>>{
                         {UserDataContent::TimeLimitedEvent, UserDataContent::Permanent},
                         {UserDataContent::Permanent, UserDataContent::TimeLimitedEvent}}));

    std::shared_ptr<Business> bakery = FirstBusiness();
    bakery->Purchase();
    ASSERT_TRUE(bakery->purchased());
    player.ResetOnAscension(1);
    // Read through pointers taken before the ascension, which shows that the season is reset in
    // place. The first business is still bought and stands at level 1.
    EXPECT_EQ(permanent->seasonIndex(), 1);
    EXPECT_EQ(bakery->level(), 1);
    EXPECT_TRUE(bakery->purchased());
    EXPECT_GE(Cash(), 1) << "the new season starts with cash";
    Quit();
    Start(60);
    EXPECT_EQ(player.GetSeasonIndex(UserDataContent::Permanent), 1) << "the ascension was saved";
}

// The developer's time skip moves the world's businesses on: an automated
// business is paid the skipped cycles.
TEST_F(PlayerScenario, ATimeSkipPaysTheAutomatedBusinessesTheSkippedCycles) {
    std::shared_ptr<Business> bakery = FirstBusiness();
    bakery->Purchase();
    player.AddCash(AutoCollectPrice(*bakery));
    bakery->PurchaseAutoCollect();
    ASSERT_TRUE(bakery->hasAutoCollect());
    const double cycle = bakery->GetTimerDuration();
    const double payout = bakery->GetCurrentPayout();
    const double before = Cash();
    // The arguments 0 and 10 come to 600 seconds. No frame is stepped around the call, so the cash
    // added is the skip's alone.
    GameController::instance()->SimulateTime(0, 10);
    EXPECT_EQ(GameController::instance()->lastSimulatedSeconds, 600);
    // At a cycle of 7 seconds, 600 / 7 is 85.7, so 85 payouts are expected. The tolerance of one
    // payout covers the cycle that was already under way.
    EXPECT_NEAR(Cash(), before + std::trunc(600 / cycle) * payout, payout);
}

// The HUD's button of a screen, found on the screens' HUD.
ScreenButton* HudButton(GameScreenManager& screens, ScreenID id) {
    // Null when the HUD is not there yet and also when it has no button for the screen, so the
    // tests step some frames before they ask. The list itself may hold null entries, which are
    // passed over.
    HudManager* hud = screens.node()->GetComponentInChildren<HudManager>();
    if (hud == nullptr)
        return nullptr;
    for (ScreenButton* button : hud->screenButtons())
        if (button != nullptr && button->screen() == id)
            return button;
    return nullptr;
}

TEST_F(PlayerScenario, TheHudOpensTheRenovationScreenWhereARenovationIsPaidAndKeptAfterARestart) {
    // Bought, with the cards and cash of its first renovation, in a session before.
    std::shared_ptr<Business> bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    bakery->Purchase();
    ASSERT_TRUE(bakery->purchased());
    std::optional<UpgradeCosts> cost = bakery->GetUpgradeCostsRecord();
    ASSERT_TRUE(cost.has_value()) << "the shipped business has a next renovation";
    // The cards match the cost exactly and must be used up by the renovation, while the cash is
    // 1000 above it, so that paying leaves an amount to compare.
    player.AddCards(*bakery->abstractBusinessData(), cost->cards(), false, "test", "", "", "", 0,
                    UserDataContent::None);
    player.AddCash(cost->cash() + 1000);
    Quit();

    withScreens = true;
    Start(60);
    bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    // Read again from the business of this session, since the record above was taken from the one
    // that ended.
    cost = bakery->GetUpgradeCostsRecord();
    ASSERT_TRUE(cost.has_value());
    const double cashBefore = Cash();
    GameScreenManager* screens = GameScreenManager::instance();
    ASSERT_NE(screens, nullptr);
    for (const char* key : {"UpgradeBusinessDialog", "BuyUpgradeBusinessDialog"})
        ASSERT_NE(screens->dialogReferences(key), nullptr) << key << " ships in the dialog list";
    for (int frame = 0; frame < 60; ++frame)
        driver->Step();

    ScreenButton* open = HudButton(*screens, ScreenID::BusinessUpgrade);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->node()->activeInHierarchy()) << "the screen is built: its button shows";
    open->node()->GetComponent<Engine::Button>()->onClick.Invoke();
    driver->Step();
    ASSERT_EQ(screens->currentScreenID(), ScreenID::BusinessUpgrade);
    auto* screen = dynamic_cast<BusinessUpgradeScreen*>(screens->ExistingScreen(ScreenID::BusinessUpgrade));
    ASSERT_NE(screen, nullptr);
    BusinessUpgradePanelItem* panel =
        screen->GetBusinessPanelItemFromBusinessData(bakery->abstractBusinessData().get());
    ASSERT_NE(panel, nullptr) << "the first business has its panel";
    EXPECT_EQ(panel->renovateButtons.Get()->canRenovate, true);
    panel->renovateButtons.Get()->renovateButton.Get()->onClick.Invoke();
    Features::Screens::CharacterScreen::UpgradeBusinessDialog* dialog = nullptr;
    for (int frame = 0; frame < 30 && dialog == nullptr; ++frame) {
        driver->Step();
        dialog = screens->node()
                     ->GetComponentInChildren<Features::Screens::CharacterScreen::UpgradeBusinessDialog>();
    }
    ASSERT_NE(dialog, nullptr) << "the confirmation opens";
    const double payoutBefore = bakery->GetCurrentPayout();
    // No frame is stepped between this press and the checks up to the switch to the map: the
    // level, the payment and the change of screen are complete when the press returns, and the
    // presentation comes afterwards.
    dialog->upgradeButton.Get()->onClick.Invoke();
    EXPECT_EQ(bakery->cardUpgradeLevel(), 2);
    EXPECT_GT(bakery->GetCurrentPayout(), payoutBefore) << "the renovation doubles the payout";
    MapPanelItem* mapPanel = PanelOf(screens->node(), *bakery);
    ASSERT_NE(mapPanel, nullptr);
    // While the override is not 0 the map's timer shows it in place of the real payout. It holds
    // the old amount here and goes back to 0 when the presentation reaches the new one.
    EXPECT_EQ(mapPanel->timer.Get()->payoutDisplayOverride, payoutBefore)
        << "the map shows the old payout until the presentation reaches the new one";
    EXPECT_EQ(Cash(), cashBefore - cost->cash());
    EXPECT_EQ(bakery->GetNumberOfOwnedCards(), 0);
    EXPECT_EQ(screens->currentScreenID(), ScreenID::Map) << "the renovation plays on the map";
    for (int frame = 0; frame < 4000 && mapPanel->timer.Get()->payoutDisplayOverride != 0; ++frame)
        driver->Step();
    EXPECT_EQ(mapPanel->timer.Get()->payoutDisplayOverride, 0) << "the presentation ends on the new payout";
    GameMapScreen* map = GameMapScreen::instance();
    ASSERT_NE(map, nullptr);
    // The map's own sequence may outlast the change of the payout, so it gets a wait of its own
    // before the HUD is expected back.
    for (int frame = 0; frame < 400 && map->businessSparkleSequenceActive(); ++frame)
        driver->Step();
    EXPECT_FALSE(map->businessSparkleSequenceActive()) << "the map's presentation ends";
    EXPECT_FALSE(screens->hideHudOnMap) << "and gives the HUD back";
    Quit();

    Start(120);
    bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    EXPECT_EQ(bakery->cardUpgradeLevel(), 2) << "the renovation is in the save";
}

// Shards that arrive while the map is up are new to the player (the
// character button's badge) until the unlock they are offered for spends them.
TEST_F(PlayerScenario, AnUnlockFromShardsClearsTheirNewBadge) {
    Quit();
    withScreens = true;
    Start(60);
    // The starting offer has to be gone first, because the wait further down takes whatever unlock
    // dialog it finds and would otherwise pick up that one.
    DeclineStartingUnlock();
    GameBadgeNotificationService* badges = GameBadgeNotificationService::instance();
    ASSERT_NE(badges, nullptr);
    // The Brewer's unlock shards, as a crate gives them.
    std::shared_ptr<ShardData> brewer;
    for (const auto& shard : DataManager::instance()->allShardDatas())
        if (shard && shard->shardType() == "brewer_shard")
            brewer = shard;
    ASSERT_NE(brewer, nullptr);
    const int32_t cost = ShardUtilities::GetRequiredShards(*brewer, nullptr);
    ASSERT_GT(cost, 0);
    // Exactly the required number is added, so the unlock brings the player's amount down to 0.
    ASSERT_TRUE(player.userData()->shards()->AddShards("brewer_shard", cost, ItemAnalytics{}));
    // Held as a shared pointer through the unlock: the badge is asked about this very object, and
    // its amount is still read after the dialog has closed.
    const std::shared_ptr<Shard> held = player.userData()->shards()->Find("brewer_shard");
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(badges->IsNewShard(held.get()));
    EXPECT_TRUE(badges->newShardAdded);
    UnlockReadyDialog* offer = nullptr;
    for (int frame = 0; frame < 400 && offer == nullptr; ++frame) {
        driver->Step();
        offer = GameScreenManager::instance()->node()->GetComponentInChildren<UnlockReadyDialog>();
    }
    ASSERT_NE(offer, nullptr) << "enough shards offer the unlock";
    offer->HandleUnlockClicked();
    for (int frame = 0; frame < 120; ++frame)
        driver->Step();
    EXPECT_EQ(held->amount(), 0) << "the unlock spent the shards";
    EXPECT_FALSE(badges->IsNewShard(held.get()));
    EXPECT_FALSE(badges->newShardAdded);
}

// The tutorial's highlight of the starting unlock: the player's press closes
// the offer and unlocks the character once, though the offer's own handler
// hears the press too; the scene then goes on to its end.
TEST_F(PlayerScenario, TheUnlocksTutorialHighlightSpendsTheShardsOnce) {
    namespace Overlay = Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay;
    Quit();
    withScreens = true;
    Start(60);
    UnlockReadyDialog* offer = nullptr;
    for (int frame = 0; frame < 400 && offer == nullptr; ++frame) {
        driver->Step();
        offer = GameScreenManager::instance()->node()->GetComponentInChildren<UnlockReadyDialog>();
    }
    ASSERT_NE(offer, nullptr) << "the starting unlock is offered";
    // The shards are taken from the offer itself, whichever character it is for, and kept because
    // the dialog is gone by the time the amount is compared.
    const std::shared_ptr<Shard> held = offer->shard();
    ASSERT_NE(held, nullptr);
    const std::shared_ptr<ShardData> data = ShardUtilities::GetShardData(*held);
    ASSERT_NE(data, nullptr);
    // The player may hold more than the cost, so the difference is checked and not a remainder of
    // 0. With 12 held and a cost of 10, one payment leaves 2.
    const int32_t before = held->amount();
    const int32_t cost = ShardUtilities::GetRequiredShards(*data, nullptr);
    ASSERT_GE(before, cost);
    ASSERT_NE(PlotPointScenes::instance(), nullptr);
    int ended = 0;
    // The sequence has the highlight as its single step, so its end callback runs when that step
    // is done. Counting the calls also shows an end reported twice.
    PlotPointScenes::instance()->PlaySequence(
        StoryTesting::Sequence({std::make_shared<Overlay::HighlightUnlockWithShardsButton>()}),
        [&] { ++ended; });
    for (int frame = 0; frame < 10; ++frame)
        driver->Step();
    EXPECT_EQ(ended, 0) << "the highlight waits for the press";
    // One press with two listeners: the offer's own handler and the waiting highlight. Between
    // them the shards must be spent a single time.
    offer->HandleUnlockClicked();
    for (int frame = 0; frame < 120; ++frame)
        driver->Step();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(held->amount(), before - cost) << "the unlock is paid for once";
    EXPECT_EQ(GameScreenManager::instance()->node()->GetComponentInChildren<UnlockReadyDialog>(), nullptr);
}

// The goal's dim over the game's own goal panel: a goal of the season the
// panel does not show ends the step with its line; the tracked easy goal is
// found on the panel, and its dim waits while the goal cannot be claimed.
TEST_F(PlayerScenario, TheGoalsDimFindsTheTrackedGoalOnThePanel) {
    namespace Overlay = Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay;
    Quit();
    // The season's goals as the program makes them; the map's panel reads them.
    const std::unique_ptr<GoalService> service =
        BootGoals::MakeGoalService(*season, player, player, saves, player, nullptr);
    // Declared after the service, so it is destroyed first: the panel's rules are removed while
    // the service they were installed from still exists.
    struct RemoveGoals {
        ~RemoveGoals() { BootGoals::RemovePanelRules(); }
    } removeGoals;
    // Installed between the quit and the start, so that the map built by Start already finds the
    // goals.
    BootGoals::InstallPanelRules(*service);
    withScreens = true;
    Start(60);
    DeclineStartingUnlock();
    const auto* goals = dynamic_cast<const GoalService*>(TrackedGoals::instance());
    ASSERT_NE(goals, nullptr);
    const std::shared_ptr<GoalTargetData> tracked = goals->easyGoal();
    ASSERT_NE(tracked, nullptr);
    const std::shared_ptr<SeasonData> seasonData = season->currentSeasonData();
    ASSERT_NE(seasonData, nullptr);
    AssetReferenceGoalTargetData trackedRef, otherRef;
    // Sorts the season's easy goals by their loaded record: the one that is the tracked goal gives
    // `trackedRef`, and the first of the others gives `otherRef`. Both are needed, one goal the
    // panel shows and one it does not.
    for (const AssetReferenceGoalTargetData& ref : seasonData->_easyGoalsAssetReference) {
        if (Moorfield::Services::AssetManagement::LoadedAsset(ref) == tracked)
            trackedRef = ref;
        else if (!otherRef.IsAssetPathAssigned())
            otherRef = ref;
    }
    ASSERT_TRUE(trackedRef.IsAssetPathAssigned());
    ASSERT_TRUE(otherRef.IsAssetPathAssigned());
    ASSERT_FALSE(tracked->CanClaimGoal(goals->player())) << "a new player's first goal is not met yet";
    const auto dimFor = [](const AssetReferenceGoalTargetData& ref) {
        // Each call makes a new step for the given goal, so the two sequences below share no
        // state.
        auto step = std::make_shared<Overlay::DimGoalDisplay>();
        step->_goalTargetDataAssetReference = ref;
        return step;
    };
    Engine::Testing::LogCapture caught;
    int ended = 0;
    PlotPointScenes::instance()->PlaySequence(StoryTesting::Sequence({dimFor(otherRef)}), [&] { ++ended; });
    // Goes one second past the time the step waits for its target, so a goal that is not on the
    // panel must have been given up by then.
    driver->Advance(Overlay::kTargetWaitSeconds + 1);
    for (int frame = 0; frame < 10; ++frame)
        driver->Step();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(caught.Contains(Engine::LogType::Error,
                                "DimGoalDisplay: the goal panel does not show " + otherRef.path()));

    PlotPointScenes::instance()->PlaySequence(StoryTesting::Sequence({dimFor(trackedRef)}), [&] { ++ended; });
    driver->Advance(Overlay::kTargetWaitSeconds + 1);
    for (int frame = 0; frame < 10; ++frame)
        driver->Step();
    // The counter runs on from the first sequence, so a value still at 1 means that the second one
    // has not ended.
    EXPECT_EQ(ended, 1) << "the dim waits for the goal to be claimable";
    // The capture covers both sequences. The message contains the path of the goal, so the first
    // sequence's error does not match here.
    EXPECT_FALSE(caught.Contains(Engine::LogType::Error,
                                 "DimGoalDisplay: the goal panel does not show " + trackedRef.path()));
    EXPECT_FALSE(DimScreen::IsActive());
}

TEST_F(PlayerScenario, TheHudOpensTheCharacterScreenWithACardForEveryCharacter) {
    Quit();
    withScreens = true;
    Start(60);
    DeclineStartingUnlock();
    GameScreenManager* screens = GameScreenManager::instance();
    ASSERT_NE(screens, nullptr);
    for (int frame = 0; frame < 60; ++frame)
        driver->Step();
    ScreenButton* open = HudButton(*screens, ScreenID::Character);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->node()->activeInHierarchy());
    open->node()->GetComponent<Engine::Button>()->onClick.Invoke();
    driver->Step();
    ASSERT_EQ(screens->currentScreenID(), ScreenID::Character);
    auto* screen = dynamic_cast<CharacterScreen*>(screens->ExistingScreen(ScreenID::Character));
    ASSERT_NE(screen, nullptr);
    const auto& characters = DataManager::instance()->allPermanentCharactersData();
    ASSERT_FALSE(characters.empty());
    // One card for each permanent character, owned or not; the loop below then asks for each card
    // by its character.
    EXPECT_EQ(screen->_list.Get()->cardNodes().size(), characters.size());
    int owned = 0;
    for (const auto& character : characters) {
        ICardDisplay* card = screen->GetCardDisplayFromAbstractCharacter(character.get());
        ASSERT_NE(card, nullptr) << character->GetDataName();
        // An owned character has an unlocked card and the others a different kind. The comparison
        // works in both directions, so a wrongly unlocked card fails as a missing one does.
        EXPECT_EQ(dynamic_cast<UnlockedCostumeCardDisplay*>(card) != nullptr, character->IsUnlocked())
            << character->GetDataName();
        owned += character->IsUnlocked() ? 1 : 0;
    }
    EXPECT_GE(owned, 1) << "a fresh player owns a character";
    // The second number comes from allCharacterDatas and not from the list the cards were counted
    // against, so it can differ from the number of cards.
    EXPECT_EQ(
        screen->_characterCount.Get()->text(),
        std::to_string(owned) + "/" + std::to_string(DataManager::instance()->allCharacterDatas().size()));
    screen->closeButton()->onClick.Invoke();
    EXPECT_EQ(screens->currentScreenID(), ScreenID::Map);
}

// The character screen's gallery button opens the gallery: the owned
// characters' slots show their picture, the others are empty, the count reads
// the owned characters against the slots, an unlock fades the slot in over a
// second, and the back button returns to the character screen.
TEST_F(PlayerScenario, TheGalleryShowsTheOwnedCharactersInTheirSlots) {
    Quit();
    withScreens = true;
    Start(60);
    DeclineStartingUnlock();
    GameScreenManager* screens = GameScreenManager::instance();
    ASSERT_NE(screens, nullptr);
    for (int frame = 0; frame < 60; ++frame)
        driver->Step();
    HudButton(*screens, ScreenID::Character)->node()->GetComponent<Engine::Button>()->onClick.Invoke();
    driver->Step();
    auto* characterScreen = dynamic_cast<CharacterScreen*>(screens->ExistingScreen(ScreenID::Character));
    ASSERT_NE(characterScreen, nullptr);
    Engine::Button* gallery = characterScreen->_galleryButton.Get();
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(gallery->node()->activeInHierarchy());
    gallery->onClick.Invoke();
    driver->Step();
    ASSERT_EQ(screens->currentScreenID(), ScreenID::Swag);
    auto* swag = dynamic_cast<SwagScreen*>(screens->ExistingScreen(ScreenID::Swag));
    ASSERT_NE(swag, nullptr);
    int slots = 0, shown = 0;
    for (const auto& data : DataManager::instance()->allPermanentCharactersData()) {
        CharacterSlot* slot = swag->GetCharacterSlotFromCharacterData(data.get());
        if (slot == nullptr)
            continue;  // a repeater has no slot
        ++slots;
        Engine::Image* image = slot->_image.Get();
        // Both properties are compared with ownership, so an image that is enabled without a
        // picture fails, and so does a picture in a slot that should be empty.
        EXPECT_EQ(image->enabled(), data->IsUnlocked()) << data->GetDataName();
        EXPECT_EQ(image->sprite() != nullptr, data->IsUnlocked()) << data->GetDataName();
        shown += data->IsUnlocked() ? 1 : 0;
    }
    EXPECT_EQ(slots, 5);
    EXPECT_GE(shown, 1) << "the Baker is owned from the start";
    int owned = 0;
    for (const auto& data : DataManager::instance()->allCharacterDatas())
        owned += data->IsUnlocked() ? 1 : 0;
    EXPECT_EQ(swag->_progressText.Get()->text(), "Characters Owned: " + std::to_string(owned) + "/5");

    // The unlock's fade: the slot starts transparent and is whole after a second.
    CharacterSlot* baker = nullptr;
    // Takes the last owned character that has a slot; which one it is does not matter for the
    // fade.
    for (const auto& data : DataManager::instance()->allPermanentCharactersData())
        if (data->IsUnlocked() && swag->GetCharacterSlotFromCharacterData(data.get()) != nullptr)
            baker = swag->GetCharacterSlotFromCharacterData(data.get());
    ASSERT_NE(baker, nullptr);
    int done = 0;
    swag->ShowCharacterUnlock(baker->characterData().get(), [&] { ++done; });
    // Checked before a frame is stepped: the call itself makes the slot transparent, so it is not
    // seen whole before the fade begins.
    EXPECT_LT(baker->_canvasGroup.Get()->alpha, 0.1f);
    driver->Advance(0.5);
    EXPECT_EQ(done, 0);
    EXPECT_GT(baker->_canvasGroup.Get()->alpha, 0.2f);
    // Together with the half second above this makes 1.2 seconds, past the one-second fade, so the
    // callback must have run exactly once.
    driver->Advance(0.7);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(baker->_canvasGroup.Get()->alpha, 1.0f);

    swag->_closeButton.Get()->onClick.Invoke();
    EXPECT_EQ(screens->currentScreenID(), ScreenID::Character);
}

// A costume given to the player (as a crate or credit gives one) is revealed
// over the map: the HUD steps aside, the reveal shows the costume's card,
// and its continue ends the reveal once and gives the HUD back.
TEST_F(PlayerScenario, AGrantedCostumeIsRevealedWithItsCardAndTheContinueEndsTheRevealOnce) {
    Quit();
    withScreens = true;
    Start(60);
    DeclineStartingUnlock();
    // What the program installs for its costumes (apps/game).
    InstallCostumeSources();
    // Takes the costume sources out again when the test ends, also when one of the ASSERTs below
    // returns early.
    struct Uninstall {
        ~Uninstall() { UninstallCostumeSources(); }
    } uninstall;
    GameScreenManager* screens = GameScreenManager::instance();
    ASSERT_NE(screens, nullptr);
    ASSERT_NE(screens->dialogReferences("NewCostumeDialog"), nullptr)
        << "the reveal ships in the dialog list";
    for (int frame = 0; frame < 60; ++frame)
        driver->Step();
    std::shared_ptr<CharacterData> baker;
    for (const auto& data : DataManager::instance()->allPermanentCharactersData())
        if (data->GetDataName() == "The Baker")
            baker = std::dynamic_pointer_cast<CharacterData>(data);
    ASSERT_NE(baker, nullptr);
    ASSERT_GE(baker->allCostumeData().size(), 2u);
    // The last costume in the list, which a new player does not own. The check below makes sure of
    // that, since otherwise the grant would change nothing.
    const std::shared_ptr<CostumeData> hat = baker->allCostumeData().back();
    ASSERT_FALSE(hat->IsUnlocked());
    player.userData()->AddUpgradeable(std::make_shared<Costume>(hat), false, "test", "");
    ASSERT_TRUE(hat->IsUnlocked()) << "granted";

    MapCharacterReveals* reveals = MapCharacterReveals::installed();
    ASSERT_NE(reveals, nullptr);
    Engine::Testing::LogCapture log;
    int done = 0;
    // The reveal is queued and opens some frames later, which is why the dialog is searched for in
    // a loop.
    reveals->StartCostumeReveal(hat, [&] { ++done; });
    NewCostumeDialog* reveal = nullptr;
    for (int frame = 0; frame < 60 && reveal == nullptr; ++frame) {
        driver->Step();
        reveal = screens->node()->GetComponentInChildren<NewCostumeDialog>();
    }
    ASSERT_NE(reveal, nullptr) << "the queued reveal opens";
    EXPECT_TRUE(screens->hideHudOnMap) << "the HUD steps aside";
    EXPECT_EQ(reveal->costume(), hat);
    ASSERT_NE(reveal->card(), nullptr);
    EXPECT_FALSE(reveal->card()->isLocked()) << "the granted costume's card is unlocked";
    EXPECT_FALSE(reveal->card()->_pressButton.Get()->interactable()) << "pressing the card does nothing";
    EXPECT_EQ(reveal->_titleText.Get()->text(), "NEW COSTUME!");
    for (int frame = 0; frame < 10 && !reveal->continueButtonShown(); ++frame)
        driver->Step();
    ASSERT_TRUE(reveal->continueButtonShown());
    EXPECT_EQ(done, 0);
    // Serves the second press and the check that the dialog closed; the raw pointer may not be
    // used once the continue has been pressed.
    Engine::Ref<NewCostumeDialog> alive(reveal);
    reveal->_continueClick.Get()->onClick.Invoke();
    if (NewCostumeDialog* still = alive.Get())
        still->_continueClick.Get()->onClick.Invoke();
    for (int frame = 0; frame < 20; ++frame)
        driver->Step();
    EXPECT_EQ(alive.Get(), nullptr) << "closed";
    EXPECT_EQ(done, 1) << "the caller is told once";
    EXPECT_FALSE(screens->hideHudOnMap) << "the HUD is back";
    for (const auto& entry : log.entries())
        EXPECT_NE(entry.type, Engine::LogType::Error) << entry.message;
}

// The renovation panel's stats button lists the business's bonuses: the
// bakery's header and a row for the Baker, whose next level raises its payout.
TEST_F(PlayerScenario, TheRenovationPanelsStatsButtonListsTheBakerysBonuses) {
    std::shared_ptr<Business> bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    bakery->Purchase();
    Quit();
    withScreens = true;
    Start(60);
    bakery = FirstBusiness();
    ASSERT_NE(bakery, nullptr);
    GameScreenManager* screens = GameScreenManager::instance();
    ASSERT_NE(screens, nullptr);
    for (int frame = 0; frame < 60; ++frame)
        driver->Step();
    ScreenButton* open = HudButton(*screens, ScreenID::BusinessUpgrade);
    ASSERT_NE(open, nullptr);
    open->node()->GetComponent<Engine::Button>()->onClick.Invoke();
    driver->Step();
    auto* screen = dynamic_cast<BusinessUpgradeScreen*>(screens->ExistingScreen(ScreenID::BusinessUpgrade));
    ASSERT_NE(screen, nullptr);
    BusinessUpgradePanelItem* panel =
        screen->GetBusinessPanelItemFromBusinessData(bakery->abstractBusinessData().get());
    ASSERT_NE(panel, nullptr);
    // A hidden button could still be invoked from code, so the test first makes sure that the
    // player would see it.
    ASSERT_TRUE(DialogParts::IsShown(panel->viewAllStatsButton)) << "the listing is built: its button shows";
    panel->viewAllStatsButton.Get()->onClick.Invoke();
    using Features::Screens::CharacterScreen::BonusListingDialog;
    BonusListingDialog* listing = nullptr;
    for (int frame = 0; frame < 30 && listing == nullptr; ++frame) {
        driver->Step();
        listing = screens->node()->GetComponentInChildren<BonusListingDialog>();
    }
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->_headerBusinessNameText.Get()->text(), bakery->GetDisplayName());
    bool bakerRow = false;
    // Looks for a payout bonus whose next value is above its current one, which is how a further
    // level that raises the payout appears in the listing.
    for (const auto& entry : listing->entries())
        bakerRow = bakerRow || (entry.type == UpgradePerkType::Payout && entry.next > entry.current);
    EXPECT_TRUE(bakerRow) << "the Baker's next level raises the bakery's payout";
}

// A crate opened in the program: given before its dialog shows, its dialog
// tapped through, counted closed once it closes; the taps change no balance.
TEST_F(PlayerScenario, ACrateIsGivenThenShownAndItsDialogTappedThroughToItsClose) {
    Quit();
    withScreens = true;
    Start(60);
    // The crate's items reach the player through these ports: they credit the wallet and the
    // cards, and read what is owned.
    CrateItemServices::services().wallet = [this]() -> Wallet* { return &player; };
    CrateItemServices::services().cards = [this]() -> PlayerCards* { return &player; };
    CrateItemServices::services().owned = [this]() -> const OwnedItems* { return &player; };
    GameCashCrateItem::InstallAsCrateCash();
    // The ports capture this fixture, so they are emptied when the test ends, together with the
    // process-wide factory for the crate's cash.
    struct Uninstall {
        ~Uninstall() {
            CrateItemServices::services() = {};
            CrateData::SetCashItemFactory(nullptr);
        }
    } uninstall;
    GameScreenManager* screens = GameScreenManager::instance();
    ASSERT_NE(screens, nullptr);
    for (int frame = 0; frame < 60; ++frame)
        driver->Step();
    auto crate = std::make_shared<CrateData>();
    crate->_numberOfRewards = 1;
    crate->_crateType = CrateType::StoreBronze;
    crate->_chestArt = CrateDialogChestArt::Bronze;
    // Minimum and maximum are equal, and the single row of contents is the only one to draw, so
    // the random parts have one possible outcome: 200 cash and 7 liquor.
    crate->_minimumCashReward = EconomyEquation::Create("minimum", "200");
    crate->_maximumCashReward = EconomyEquation::Create("maximum", "200");
    auto liquor = std::make_shared<GameLiquorsCrateItem>();
    liquor->SetRewardQuantityEquations(7, 7);
    crate->_contents.emplace_back(EconomyEquation::Create("weight", "1"), liquor);
    std::vector<CrateType> closed;
    auto closing = player.onCrateClosed().Subscribe([&](CrateType type) { closed.push_back(type); });
    const double cashBefore = player.GetCurrencyQuantity(UserDataCurrency::Cash);
    const double liquorBefore = player.GetCurrencyQuantity(UserDataCurrency::Liquor);
    int onClosed = 0;
    Features::Crates::Dialog::CrateOpening opening;
    opening.source = "Store";
    opening.rewardSource = "Crate Reward";
    opening.onClosed = [&] { ++onClosed; };
    // The rewards are credited inside this call. The balances are compared before a frame is
    // stepped, so they cannot depend on the dialog.
    const auto given = Features::Crates::Dialog::RewardAndShowCrateDialog(crate, opening);
    ASSERT_EQ(given.size(), 2u) << "the cash and the drawn row";
    EXPECT_EQ(player.GetCurrencyQuantity(UserDataCurrency::Cash) - cashBefore, 200);
    EXPECT_EQ(player.GetCurrencyQuantity(UserDataCurrency::Liquor) - liquorBefore, 7);
    // The balance with the reward in it. It is compared again after the dialog has closed, so a
    // tap that credited the cash once more would show.
    const double cashGiven = player.GetCurrencyQuantity(UserDataCurrency::Cash);
    Features::Crates::Dialog::CrateDialog* dialog = nullptr;
    for (int frame = 0; frame < 60 && dialog == nullptr; ++frame) {
        driver->Step();
        dialog = screens->node()->GetComponentInChildren<Features::Crates::Dialog::CrateDialog>();
    }
    ASSERT_NE(dialog, nullptr) << "the crate dialog opens";
    EXPECT_TRUE(screens->isCrateOpeningInProgress);
    Engine::Ref<Features::Crates::Dialog::CrateDialog> alive(dialog);
    int taps = 0;
    // The limit of ten turns a dialog that does not close into a wrong count and not an endless
    // loop. The Ref is read anew before each tap, because the tap before may have destroyed the
    // dialog.
    for (; taps < 10 && alive.Get() != nullptr && !alive.Get()->isClosed(); ++taps) {
        alive.Get()->_tapArea.Get()->onClick.Invoke();
        for (int frame = 0; frame < 8; ++frame)
            driver->Step();
    }
    // Open, the cash, the liquor, and the tap on the last card closes.
    EXPECT_EQ(taps, 3);
    // The close is counted on two paths, the callback of this opening and the player's event with
    // the crate's type, and both must report it once.
    EXPECT_EQ(onClosed, 1);
    EXPECT_EQ(closed, std::vector<CrateType>{CrateType::StoreBronze});
    EXPECT_FALSE(screens->isCrateOpeningInProgress);
    EXPECT_EQ(player.GetCurrencyQuantity(UserDataCurrency::Cash), cashGiven);
}

}  // namespace

}  // namespace player_scenario_test
