// The start-up sequences and the platform services on the real boot: the
// default content as the build packs it, the player-state services as the
// program installs them, the program's screens in Main, an unreachable
// backend (the news route answered by the test) and a player who accepts
// every dialog. A restart is a fresh engine on the same data folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <algorithm>
#include "app/ResetQueue.h"
#include "app/SequenceService.h"
#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "boot/BootHooks.h"
#include "boot/FirstStartSetUp.h"
#include "boot/GameController.h"
#include "boot/GameScenes.h"
#include "boot/MainScreens.h"
#include "boot/ModuleSetUps.h"
#include "boot/PlatformStartUp.h"
#include "boot/Preloader.h"
#include "boot/SeasonSetUp.h"
#include "characters/ShardUtilities.h"
#include "characters/cards/CardPorts.h"
#include "characters/screens/ConversionDialog.h"
#include "characters/screens/UnlockReadyDialog.h"
#include "core/tasks/TaskManager.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "economy/records/ShardData.h"
#include "economy/trades/TradeService.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "goals/records/SeasonData.h"
#include "goals/season/GameSeasonService.h"
#include "goals/season/NewSeasonDialog.h"
#include "map/HudManager.h"
#include "platform/deeplink/DeeplinkService.h"
#include "platform/news/GameNewsService.h"
#include "player/GameUserService.h"
#include "player/UserDataService.h"
#include "player/records/SaveRoots.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/crates/GameCrates.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "save/GenericStore.h"
#include "save/LocalStoreService.h"
#include "story/PlotPointDialog.h"
#include "support/FakeBackendServiceCallManager.h"
#include "support/FakeRemoteConfigService.h"
#include "support/FakeScreens.h"
#include "support/LoopbackServer.h"
#include "support/OfflineConnection.h"
#include "support/ShippedSource.h"
#include "support/TempFolder.h"
#include "support/WebTestDriving.h"
#include "ui/GameScreenManager.h"
#include "ui/NewsDialog.h"
#include "ui/YesNoDialog.h"
#include "ui/ports/BasicDialog.h"

namespace start_up_sequences_test {

namespace {

using Moorfield::Services::AssetManagement::AssetManager;

// One Start and Quit pair is one run of the program. The driver and its scenes are made anew for
// each run, while the data folder, the player, the saves and the season service belong to the
// fixture and carry over, so a later Start in the same test meets a returning player.
class StartUpSequences : public ::testing::Test {
protected:
    StartUpSequences() {
        Engine::Device::facts().internetReachability = Engine::NetworkReachability::NotReachable;
        Moorfield::GenericStore::LocalStoreService::SetFileSigningKey(
            "TestOnlySigningKey0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHI");
        SetUpModules();
        Moorfield::Services::AssetManagement::RegisterAssetSourceTypes();
        Preloader::clientVersion = [] { return std::string("1.0.0"); };
        remote.fetched = true;
        // The services get the addresses of fixture members, so the destructor has to install null
        // again before those members go.
        UserDataService::Install(&player);
        GameUserService::Install(&saves);
        BootHooks::InstallPlayerHooks(player, saves);
        season = BootSeason::MakeSeasonService(&player, &saves);
    }
    // Quit comes first because a running engine still uses the hooks and services taken away after
    // it. It does nothing when the test has already quit.
    ~StartUpSequences() override {
        Quit();
        // What the boot's player hooks installed over this fixture's player and saves goes with them.
        CardPorts::Install({});
        GameRewardGrants::Install({});
        GameCrates::Install({});
        Features::Crates::Dialog::CrateDialog::services().saveRemote = nullptr;
        UnregisterGameScenes();
        PlatformStartUp::Install({});
        GameController::startUpHooks() = {};
        GameNewsService::hooks() = {};
        Features::Deeplink::DeeplinkService::hooks() = {};
        Moorfield::GenericStore::LocalStoreService::SetFileSigningKey("");
        Preloader::clientVersion = nullptr;
        // The season service was made with pointers to the player and the saves, so it goes before
        // they are uninstalled.
        season.reset();
        GameUserService::Install(nullptr);
        UserDataService::Install(nullptr);
    }

    // Boots the program up to the Main scene. The seconds count from the fixed test time and not
    // from the previous start: Start(60) followed by Start(120) lies one minute apart. A failed
    // wait ends only this function, so the test's own checks must still guard what they use.
    void Start(double secondsLater, const std::string& launchUrl = "") {
        // The controller, screens, preloader and HUD are given as getters because this run's
        // scenes have not been loaded yet; each is looked up when it is needed.
        PlatformStartUp::Install({.backendClient = {},
                                  .player = [this] { return &player; },
                                  .data = [] { return DataManager::instance(); },
                                  .controller = [] { return GameController::instance(); },
                                  .sequences = [] { return SequenceService::instance(); },
                                  .screens = [] { return GameScreenManager::instance(); },
                                  .preloader = [] { return Preloader::instance(); },
                                  .hud = [] { return HudManager::instance(); },
                                  .launchUrl = launchUrl});
        // Answers inside the call itself and reads the news member at that moment, so a test
        // changes the news before Start. The error callback is never used.
        GameNewsService::hooks().fetch = [this](std::function<void(const Engine::Json&)> onReply,
                                                std::function<void(const std::string&)>) {
            ++newsFetches;
            onReply(news);
        };
        Engine::Testing::FrameDriverOptions options = Testing::EighthSecondFrames();
        options.dataFolder = dataFolder.path;
        // The cast is needed because a count of seconds in double does not convert by itself to
        // the clock's whole ticks.
        options.startTime = Engine::Testing::DefaultTestTime() +
                            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double>(secondsLater));
        driver = std::make_unique<Engine::Testing::FrameDriver>(options);
        // A restart may find the files of the earlier run in place; without overwriting, the copy
        // would throw on the first one that exists.
        std::filesystem::copy(
            MOORFIELD_SHIPPED_RESOURCES_DIR, Engine::Application::resourcesPath(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        AssetManager::Instance().ResetForTests();
        Testing::UseLocalSource(MOORFIELD_SHIPPED_STREAMING_DIR);
        // Each of these routes answers with an error, so the boot has to reach Main on its packed
        // content alone.
        for (const char* route : {"features", "unixTime", "serverMetadata", "seasonIndex", "assetVersion"})
            backend.Script(route, Testing::FakeBackendServiceCallManager::Error("unreachable"));
        GameSceneParts parts;
        // Dialogs made through this part press OK as soon as they are shown, so no boot step waits
        // for a player.
        parts.addDialog = [](Engine::Node* node) -> BasicDialog* {
            auto* dialog = node->AddComponent<Testing::FakeBasicDialog>();
            dialog->pressOkWhenShown = true;
            return dialog;
        };
        // Runs while the scenes load, so introScene has to be set before Start. Left empty, it
        // leaves the controller's own intro plot point as it is.
        parts.onLoading = [this](GameController& controller, Preloader&) {
            if (!introScene.empty())
                controller._introPlotPoint =
                    Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData(introScene);
            controller.loadIntroClips = [] { return std::vector<std::shared_ptr<IntroSequenceData>>{}; };
            // Presses the next button whenever it appears. Release lets the subscription live on
            // after this function returns; the captured reference is to the intro itself, not to a
            // local.
            controller.introPresenter = [](IntroSequence& intro) {
                (void)intro.onNextButtonShown.Subscribe([&intro] { intro.OnNextButtonClicked(); }).Release();
            };
        };
        parts.buildMain = [] { BuildMainScreens(); };
        RegisterGameScenes(parts);
        driver->LoadScene("Loading");
        // Waits for all the signs together: the controller alone exists well before the bootstrap
        // is done, Main is active and the preloader has gone. The controller is tested for null
        // first, as early frames may have none.
        ASSERT_TRUE(Testing::StepUntil(
            *driver, server,
            [] {
                GameController* controller = GameController::instance();
                return controller && controller->isInitialized && controller->bootstrapDone &&
                       Engine::SceneManager::activeSceneName() == "Main" && !Preloader::instance();
            },
            8000));
    }

    // Ends the run in order: the controller hears of the quit while the engine still runs, the
    // store finishes its work before it is reset, and the driver goes after the singletons have
    // been cleared. The player and saves are left alone.
    void Quit() {
        if (!driver)
            return;
        // A start that failed early may have made no controller, and the rest must still be
        // cleaned up.
        if (GameController* controller = GameController::instance())
            controller->HandleApplicationQuit();
        driver->Quit();
        auto& store = Moorfield::GenericStore::GenericStore::instance();
        store.FinishWork();
        ResetQueue::RunResetSteps();
        Moorfield::Core::TaskManager::Reset();
        store.Reset();
        AssetManager::Instance().ResetForTests();
        AssetManager::dataProvider = nullptr;
        // Cleared so that the next Start waits for its own controller and not for the one of this
        // run.
        BaseGameController::SetInstance(nullptr);
        Engine::Resources::UnloadAll();
        driver.reset();
        UnregisterGameScenes();
    }

    // The dialog of that type on the screens, waited for a bounded number of frames.
    template <class T>
    T* Dialog(int frames = 600) {
        // Looks first and steps afterwards, so a dialog already open is returned without a frame
        // passing. Dialog<T>(1) looks once, steps one frame and returns null without a second
        // look. A dialog that is closed but still in the tree does not count.
        for (int frame = 0; frame < frames; ++frame) {
            if (GameScreenManager* screens = GameScreenManager::instance())
                if (auto* dialog = screens->node()->GetComponentInChildren<T>();
                    dialog && !dialog->isClosed())
                    return dialog;
            driver->Step();
        }
        return nullptr;
    }
    // The first season's announcement, once the starting character's unlock
    // offer (queued with the fresh save, before the start-up's own) is declined.
    NewSeasonDialog* Announcement(int frames = 2000) {
        // The season dialog is looked for before the offer, so it is returned untouched. An offer
        // found on the way is declined, and the step after it gives the queue a frame to move on.
        for (int frame = 0; frame < frames; ++frame) {
            GameScreenManager* screens = GameScreenManager::instance();
            if (screens != nullptr) {
                if (auto* dialog = screens->node()->GetComponentInChildren<NewSeasonDialog>();
                    dialog && !dialog->isClosed())
                    return dialog;
                if (auto* offer = screens->node()->GetComponentInChildren<UnlockReadyDialog>();
                    offer && !offer->isClosed())
                    offer->HandleClosedClicked();
            }
            driver->Step();
        }
        return nullptr;
    }
    // Closes every dialog that opens until the start-up sequences are through.
    void CloseStartUpDialogs(int frames = 2000) {
        // Returns at once, without a step, when no sequence is active. It also returns quietly
        // when the frames run out, so a test that depends on the end checks for it afterwards.
        for (int frame = 0; frame < frames; ++frame) {
            SequenceService* sequences = SequenceService::instance();
            if (sequences && !sequences->isSequenceActive())
                return;
            if (GameScreenManager* screens = GameScreenManager::instance())
                screens->ForceCloseAllDialog();
            driver->Step();
        }
    }
    // Only an item with the force flag is expected to open by itself; the others merely stand in
    // the list.
    static Engine::Json Item(int32_t id, bool force) {
        return Engine::Json{{"newsId", id},        {"forceView", force}, {"imageUrl", ""},
                            {"body", "Fair news"}, {"urlText", "Read"},  {"url", "https://example.test/n"}};
    }

    // Declared first and therefore destroyed last, after the members that may still have files
    // open in it.
    Testing::TempFolder dataFolder;
    Testing::LoopbackServer server;
    Testing::OfflineConnection offline;
    Testing::FakeBackendServiceCallManager backend;
    Testing::FakeRemoteConfigService remote;
    Engine::Testing::LogCapture log;
    UserDataService player;
    // Built from the player, so it has to stay declared after it.
    GameUserService saves{player};
    std::unique_ptr<GameSeasonService> season;
    std::unique_ptr<Engine::Testing::FrameDriver> driver;
    Engine::Json news = Engine::Json{{"news", Engine::Json::array()}};
    // The game's first-start intro scene, when the test gives one.
    std::string introScene;
    // Counts over all the runs of a test; Start does not set it back.
    int newsFetches = 0;
};

// The first start's services as the program installs them.
void InstallFirstStart(GameSeasonService& seasons) {
    // Called before Start, when this run's HUD and controller do not exist yet, hence getters
    // again. The season service is held by reference and must outlive the boot.
    BootFirstStart::Install({.seasons = [&seasons]() -> SeasonService* { return &seasons; },
                             .hud = [] { return HudManager::instance(); },
                             .trades = [] { return TradeService::instance(); },
                             .controller = [] { return GameController::instance(); }});
}

bool Shows(const Engine::ComponentReference<Engine::CanvasGroup>& group) {
    const Engine::CanvasGroup* g = group.Get();
    return g != nullptr && g->alpha > 0 && g->interactable;
}

TEST_F(StartUpSequences, AFirstStartAnnouncesItsSeasonThenPlaysTheIntroSceneThenShowsTheMap) {
    InstallFirstStart(*season);
    introScene = "Assets/AssetBundles/Data/Story/Goals/FoundingDays2.asset";
    Start(0);
    NewSeasonDialog* announcement = Announcement();
    ASSERT_NE(announcement, nullptr);
    ASSERT_NE(season->currentSeasonData(), nullptr);
    EXPECT_EQ(announcement->_newSeasonTitleText->text(), season->currentSeasonData()->displayName());
    HudManager* hud = HudManager::instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(Shows(hud->topHudCanvasGroup));
    EXPECT_FALSE(Shows(hud->bottomHudCanvasGroup));
    EXPECT_FALSE(log.Contains(Engine::LogType::Log, "[Story] playing")) << "the intro scene waits for it";
    // The announcement's go button is not there at once; these frames give it time to appear
    // before the dialog is closed.
    driver->Step(12);
    ASSERT_TRUE(announcement->goButtonShown());
    announcement->Close();

    // The game's intro scene, before the first start's end.
    PlotPointDialog* story = Dialog<PlotPointDialog>();
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[Story] playing " + introScene));
    EXPECT_FALSE(log.Contains(Engine::LogType::Log, "the first start is over"));
    // The save must stay a first start while the scene plays, so that the flag changes only at the
    // very end.
    EXPECT_TRUE(SaveRoots::IsFirstStart(GameController::instance()->user));
    // One tap and one frame at a time. The dialog is looked up anew on each pass, since the step
    // may have destroyed it and the old pointer must not be tapped. If the scene never ends, the
    // loop stops at 4000 passes and the check below fails.
    for (int frame = 0; frame < 4000 && story != nullptr; ++frame) {
        story->HandlePlayerTap();
        driver->Step();
        story = Dialog<PlotPointDialog>(1);
    }
    ASSERT_EQ(story, nullptr) << "the intro scene ended";
    CloseStartUpDialogs();

    // Then the map, its HUD taking input, the black gone; the first start over.
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[GameController] the first start is over"));
    EXPECT_TRUE(Shows(hud->topHudCanvasGroup));
    EXPECT_TRUE(Shows(hud->bottomHudCanvasGroup));
    EXPECT_FALSE(GameScreenManager::instance()->isOverlayShown());
    EXPECT_FALSE(SaveRoots::IsFirstStart(GameController::instance()->user));
    EXPECT_FALSE(GameController::instance()->_introPlotPoint.IsAssetLoaded()) << "played once, let go";
    // Asks only that the entry was queued, not at which place.
    EXPECT_NE(std::find(GameController::instance()->queuedStartUpSequences.begin(),
                        GameController::instance()->queuedStartUpSequences.end(), "first-start entry"),
              GameController::instance()->queuedStartUpSequences.end());
}

TEST_F(StartUpSequences, AFirstStartLeftInItsAnnouncementAnnouncesAgainButNotOnceItsTutorialHasBegun) {
    InstallFirstStart(*season);
    Start(0);
    ASSERT_NE(Announcement(), nullptr);
    // Quitting here leaves the announcement unclosed, so nothing after it in the first start has
    // run.
    Quit();  // left in the announcement: the next start is a first start still

    Start(60);
    ASSERT_NE(Announcement(), nullptr) << "announced again";
    ASSERT_TRUE(SaveRoots::IsFirstStart(GameController::instance()->user));
    // The save is still a first start, as just checked; the tutorial step alone must make the next
    // start pass over the announcement.
    SaveRoots::SetFirstStartTutorialStep(GameController::instance()->user, 3);
    Quit();

    // A tutorial under way goes on: no announcement, no intro scene.
    log.Clear();
    Start(120);
    CloseStartUpDialogs();
    // Two checks are needed: CloseStartUpDialogs would shut an announcement before anyone could
    // find it, so the log, cleared before this start, tells of that time, and the search below
    // covers the frames after it.
    EXPECT_FALSE(log.Contains(Engine::LogType::Log, "NewSeasonDialog"));
    EXPECT_EQ(Announcement(300), nullptr);
}

TEST_F(StartUpSequences, AReturningPlayerSeesTheForcedNewsOnceAndTheQueueGoesOnWhenItCloses) {
    Start(0);
    // This run only serves to get the first start over, so that the next one belongs to a
    // returning player.
    CloseStartUpDialogs();
    EXPECT_EQ(GameController::instance()->queuedStartUpSequences.front(), "new-season dialog")
        << "a first start has no forced news";
    Quit();

    // The item that is not forced comes first, so showing 7 proves that the choice goes by the
    // flag and not by the place in the list.
    news = Engine::Json{{"news", Engine::Json::array({Item(3, false), Item(7, true)})}};
    Start(600);
    NewsDialog* shown = Dialog<NewsDialog>();
    ASSERT_NE(shown, nullptr) << "the forced item opens by itself";
    ASSERT_TRUE(shown->currentNews());
    EXPECT_EQ(shown->currentNews()->id, 7);
    // The item counts as seen while its dialog is still open, so quitting before closing it would
    // not bring it back.
    EXPECT_TRUE(player.userData()->HasSeenNews(7));
    EXPECT_TRUE(SequenceService::instance()->isSequenceActive()) << "the queue waits for the news";
    shown->Close();
    CloseStartUpDialogs();
    EXPECT_FALSE(SequenceService::instance()->isSequenceActive());
    Quit();

    // Seen: the next start shows nothing by itself.
    Start(1200);
    // The news still holds the forced item 7, so it is the seen mark that keeps the dialog shut.
    // The fetch count below shows that the news was asked for again.
    EXPECT_EQ(Dialog<NewsDialog>(300), nullptr);
    EXPECT_GE(newsFetches, 2);
}

TEST_F(StartUpSequences, TheLinkGivenAtStartOpensTheStoreOnceTheStartUpIsThrough) {
    Start(0);
    CloseStartUpDialogs();
    Quit();
    Start(600, "moorfield://x?screen=Store");
    CloseStartUpDialogs();
    bool inStore = false;
    // The link waits for the sequences to end, so the store may open some frames after the queue
    // is idle.
    for (int frame = 0; frame < 600 && !inStore; ++frame) {
        driver->Step();
        inStore = GameScreenManager::instance()->currentScreenID() == ScreenID::Store;
    }
    EXPECT_TRUE(inStore);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "#DEEPLINK# runs the link moorfield://x?screen=Store"));
    // The pending link is emptied once it has run, otherwise it could run a second time.
    EXPECT_EQ(Features::Deeplink::DeeplinkService::lastPendingURL(), "");
}

TEST_F(StartUpSequences, AHeldBackGameServicesSaveAsksForARestartOnceConnected) {
    Start(0);
    CloseStartUpDialogs();
    auto& store = Moorfield::GenericStore::GenericStore::instance();
    // The setting has to outlast Quit, which resets the store, because it is the load of the next
    // start that acts on it.
    store.SetLoadDataUsingGameServiceID(true);
    Quit();
    // Offline, the load holds the remote saves back by itself.
    Start(600);
    EXPECT_TRUE(Moorfield::GenericStore::GenericStore::instance().blockRemoteDataSave());
    EXPECT_EQ(Dialog<YesNoDialog>(200), nullptr) << "not while offline";
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "holds its remote saves back"));
    // The connection tester's update, as it comes once the device is online.
    GameController::instance()->HandleConnectionStatusUpdate(false);
    // An update that says offline must not use up the one question; the online update after it
    // still has to ask.
    EXPECT_EQ(Dialog<YesNoDialog>(30), nullptr);
    GameController::instance()->HandleConnectionStatusUpdate(true);
    YesNoDialog* prompt = Dialog<YesNoDialog>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->_title->text(), "RESTART?");
    prompt->HandleNoButtonPress();
    driver->Step(60);
    // The same update again, after the player has said no: the question is not repeated within
    // this run.
    GameController::instance()->HandleConnectionStatusUpdate(true);
    EXPECT_EQ(Dialog<YesNoDialog>(100), nullptr) << "once";
    EXPECT_EQ(Engine::SceneManager::activeSceneName(), "Main") << "no leaves the game running";
}

TEST_F(StartUpSequences, SpareUnlockShardsOfAnOwnedCharacterBecomeCardsInADialogAfterTheNews) {
    Start(0);
    // The Brewer unlocked from its shards, then more of its shards than it needs.
    std::shared_ptr<ShardData> brewer;
    for (const auto& shard : DataManager::instance()->allShardDatas())
        if (shard && shard->shardType() == "brewer_shard")
            brewer = shard;
    ASSERT_NE(brewer, nullptr);
    // The cost is asked of the game's own rule, so the test follows the data. Adding exactly that
    // many leaves nothing spare after the unlock.
    const int32_t cost = ShardUtilities::GetRequiredShards(*brewer, nullptr);
    ASSERT_TRUE(player.userData()->shards()->AddShards("brewer_shard", cost, ItemAnalytics{}));
    UnlockReadyDialog* offer = nullptr;
    // Offers for other characters may stand in front, so each is declined until the Brewer's comes
    // up. The dialog found in the if is still in scope in its else branch.
    for (int frame = 0; frame < 2000 && offer == nullptr; ++frame) {
        driver->Step();
        if (auto* dialog = GameScreenManager::instance()->node()->GetComponentInChildren<UnlockReadyDialog>();
            dialog && !dialog->isClosed() && dialog->shard() &&
            dialog->shard()->shardType() == "brewer_shard")
            offer = dialog;
        else if (dialog && !dialog->isClosed())
            dialog->HandleClosedClicked();
    }
    ASSERT_NE(offer, nullptr);
    offer->HandleUnlockClicked();
    // The unlock has to be through before more shards arrive, so that the 3 added next belong to
    // an owned character and are spare.
    driver->Step(120);
    ASSERT_TRUE(player.userData()->shards()->AddShards("brewer_shard", 3, ItemAnalytics{}));
    CloseStartUpDialogs();
    Quit();

    // A forced item puts a dialog ahead of the conversion, which makes the order of the two
    // visible.
    news = Engine::Json{{"news", Engine::Json::array({Item(1, true)})}};
    Start(600);
    NewsDialog* shown = Dialog<NewsDialog>();
    ASSERT_NE(shown, nullptr);
    // A few frames are enough here: the news is still open, and a conversion that did not wait
    // would already show.
    EXPECT_EQ(Dialog<ConversionDialog>(5), nullptr) << "the conversion waits for the news";
    shown->Close();
    ConversionDialog* conversion = Dialog<ConversionDialog>();
    ASSERT_NE(conversion, nullptr);
    // Zero shards can take two forms, no entry at all or an entry with amount 0, and either will
    // do.
    const std::shared_ptr<Shard> held = player.userData()->shards()->Find("brewer_shard");
    EXPECT_TRUE(held == nullptr || held->amount() == 0) << "the spare shards became cards";
    // Counted rather than searched for, so a conversion queued twice fails as well as a missing
    // one.
    EXPECT_EQ(std::count(GameController::instance()->queuedStartUpSequences.begin(),
                         GameController::instance()->queuedStartUpSequences.end(), "shard conversion"),
              1);
}

}  // namespace

}  // namespace start_up_sequences_test
