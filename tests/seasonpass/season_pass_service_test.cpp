// The season-pass service's state machine on the frame loop: the feature flag
// and its cached preference, the season, the settings and their checks, the
// content version, the saved progress, run, finish and its pause, disable,
// forced changes and a failing state.

#include "seasonpass/SeasonPassService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassServiceSources.h"
#include "seasonpass/SeasonPassSources.h"
#include "tests/seasonpass/SeasonPassServiceTesting.h"

namespace season_pass_service_test {

namespace {

using namespace SeasonPassServiceTesting;
using Engine::LogType;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassEvents;
using ServiceState::ActivateSeasonPassServiceState;
using ServiceState::CheckAssetBundleVersionSeasonPassServiceState;
using Repo = Data::Persistence::SeasonPassStatusRepo;

// The engine clock's unit for pass dates here is milliseconds, so both constants are in
// milliseconds, while driver.Advance below counts in seconds.
constexpr int64_t kHourMs = 3600 * 1000;
constexpr int64_t kDayMs = 24 * kHourMs;

// Stands in for the flag fetch. The pointer is read again until it turns true, so a test can hold
// the fetch open and release it later by setting fetchDone. The result is copied when the fetch
// begins, so fetchSucceeded has to be set before Start; changing it while the fetch waits has no
// effect on the answer.
Engine::Async<bool> FetchResult(const bool* done, bool result) {
    co_await Engine::WaitUntil([done] { return *done; });
    co_return result;
}

// Reads the engine's clock, the one driver.Advance moves, not the wall clock directly. Take dates
// from it after a Machine has been built, so that they lie on the same timeline as the service's
// own checks.
int64_t NowMs() {
    return Engine::DateTime::UtcNow().ToUnixTimeMilliseconds();
}

// The service on its node in a running frame loop, with the game's side as plain values.
struct Machine {
    // Declared before the frame loop, so they outlive the service's node.
    FakeSeasonPassBackend backend;
    FakeRun run;
    // The same record object is handed out on each call of seasonPassStatus, so a test can fill it
    // before Start to play a saved pass and read the service's changes from it afterwards.
    std::shared_ptr<Repo> record = std::make_shared<Repo>();
    std::map<std::string, std::string> prefs;
    Engine::Event<> ascension;
    bool fetchDone = true;
    bool fetchSucceeded = true;
    bool flag = true;
    bool killed = false;
    // Answers both hasUserData and hasCurrentProgress, so the two conditions turn true together.
    bool hasUser = true;
    int32_t season = 6;
    bool connected = true;
    std::string contentVersion = "1.2.3.3";
    // Runs parallel to dialogDone: entry i of one belongs to entry i of the other. The callback is
    // kept instead of called, so a test decides when the player closes the dialog.
    std::vector<SeasonPassServiceSources::UpdateTexts> dialogs;
    std::vector<std::function<void()>> dialogDone;
    int gameResets = 0;
    std::vector<std::string> seasonEnded;
    std::vector<std::vector<std::string>> endedRewards;
    int readyForNext = 0;
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    // Declared after the vectors and counters their handlers write to. Members are destroyed in
    // reverse order, so the subscriptions go before the data they touch.
    Engine::Subscription ended, ready;
    // Not owned here: the component belongs to its node, which the destructor destroys. Null until
    // Start.
    SeasonPassService* service = nullptr;

    // Fills process-wide sources with lambdas that capture this, so a Machine must stay where it
    // was built and two must not live at once: the second would overwrite the first one's sources.
    // A test that needs another source sets it between this constructor and Start.
    Machine() {
        SeasonPassServiceSources& sources = SeasonPassServiceSources::Get();
        sources.backend = &backend;
        sources.featureFetch = [this] { return FetchResult(&fetchDone, fetchSucceeded); };
        sources.seasonPassFeature = [this] { return flag; };
        sources.killSeasonPassFeature = [this] { killed = true; };
        sources.hasUserData = [this] { return hasUser; };
        sources.hasCurrentProgress = [this] { return hasUser; };
        sources.seasonIndex = [this] { return season; };
        sources.ascensionFinished = &ascension;
        sources.playerId = [] { return std::string("player-1"); };
        // Indexing the map turns a missing preference into an empty string, which is how a first
        // start with nothing cached is played.
        sources.readPreference = [this](const std::string& key) { return prefs[key]; };
        sources.writePreference = [this](const std::string& key, const std::string& value) {
            prefs[key] = value;
        };
        sources.fileSecretKey = [] { return std::string("test-file-secret"); };
        sources.isConnected = [this] { return connected; };
        sources.assetVersion = [this] { return contentVersion; };
        sources.showUpdateDialog = [this](const SeasonPassServiceSources::UpdateTexts& texts,
                                          std::function<void()> done) {
            dialogs.push_back(texts);
            dialogDone.push_back(std::move(done));
        };
        sources.resetGame = [this] { ++gameResets; };
        SeasonPassSources::Get().seasonPassStatus = [this] { return record; };
        SeasonPassRun::Install(&run);
        ended = SeasonPassEvents::OnSeasonEnded().Subscribe(
            [this](const std::shared_ptr<const SeasonPassChallengeSettings>& settings,
                   const std::vector<std::string>& rewards) {
                // The event may carry null settings; the word "none" keeps such a call visible in
                // the list without dereferencing them.
                seasonEnded.push_back(settings != nullptr ? settings->ChallengeID() : "none");
                endedRewards.push_back(rewards);
            });
        ready = SeasonPassEvents::OnReadyToStartNewSeasonPass().Subscribe([this] { ++readyForNext; });
    }
    // The order matters. The node is destroyed and one more frame runs while the sources still
    // point at this object, so whatever runs in that frame finds them in place. Then the
    // controller and both source sets go back to their defaults, which keeps a captured this from
    // outliving the Machine and reaching the next test.
    ~Machine() {
        if (service != nullptr)
            Engine::Node::Destroy(service->node());
        driver.Step();
        SeasonPassRun::Install(nullptr);
        SeasonPassServiceSources::Get() = SeasonPassServiceSources();
        SeasonPassSources::Get() = SeasonPassSources();
    }

    // Three frames are enough for the states to pass from activation to the run when the fakes
    // answer at once, so a test can check the resulting state right after this call. A state that
    // waits for time or an event is still the current one when it returns.
    void Start() {
        service = Engine::Node::Create("ServiceManager")->AddComponent<SeasonPassService>();
        service->Initialize();
        driver.Step(3);
    }
    std::string State() const { return service != nullptr ? service->CurrentStateName() : "none"; }
    // Counts how often a state was entered, from the log, because State() shows just the current
    // one and would miss a state entered twice. The message is compared at its end, so text before
    // the line does no harm. The length check comes first: without it the unsigned subtraction
    // would wrap for a shorter message and compare would throw.
    size_t Entered(const std::string& state) const {
        size_t count = 0;
        const std::string line = "Running SeasonPass service state: " + state;
        for (const auto& entry : logs.entries(LogType::Log))
            if (entry.message.size() >= line.size() &&
                entry.message.compare(entry.message.size() - line.size(), line.size(), line) == 0)
                ++count;
        return count;
    }
    // Dated an hour ago to a day from now.
    static PassDates Around() { return {NowMs() - kHourMs, NowMs() + kDayMs}; }
};

}  // namespace

TEST(SeasonPassService, ANewPassStartsAndRunsWithTheBackendsSettings) {
    Machine game;
    game.backend.current = PassReply("B", Machine::Around());
    game.Start();
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState");
    EXPECT_EQ(game.record->challengeId(), "B");
    EXPECT_EQ(game.run.initializedWith, std::vector<std::string>{"B"});
    EXPECT_TRUE(game.service->IsSeasonPassActive());
    EXPECT_FALSE(game.service->GetSettingsDataManager().IsLocalDataUsed());
    // The pass ends 24 hours after the dates were made and just a few frames have run, so a little
    // under 24 hours is left.
    EXPECT_GT(game.service->GetTimeLeftInSeason().TotalHours(), 23.0);
    game.driver.Advance(60);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState") << "a running pass stays while its dates hold";
    EXPECT_EQ(game.backend.currentCalls, 1);
}

TEST(SeasonPassService, BelowSeasonSixNothingLoadsUntilTheAscensionIntoSix) {
    Machine game;
    game.season = 5;
    game.backend.current = PassReply("B", Machine::Around());
    game.Start();
    // Two minutes show that time alone does not end this wait; the steps below show that it takes
    // the ascension event together with a high enough season.
    game.driver.Advance(120);
    EXPECT_EQ(game.State(), "WaitCorrectEpisodeSeasonPassServiceState");
    EXPECT_EQ(game.backend.currentCalls, 0);
    game.ascension();
    game.driver.Step();
    EXPECT_EQ(game.backend.currentCalls, 0) << "an ascension into season 5 is not enough";
    game.season = 6;
    // The load goes out in the first frame after the event. The two further frames below let the
    // reply pass through the remaining states to the run.
    game.ascension();
    game.driver.Step();
    EXPECT_EQ(game.backend.currentCalls, 1) << "the ascension into six starts the load at once";
    game.driver.Step(2);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState");
}

TEST(SeasonPassService, TheDesignDataMayStartPassesInAnEarlierSeason) {
    Machine game;
    game.season = 0;
    // Lowers the first season with passes to 1, so season 0 now plays the part that season 5 plays
    // with the default. It is set before Start, and the Machine's destructor clears it again.
    SeasonPassServiceSources::Get().startSeasonIndex = [] { return 1; };
    game.backend.current = PassReply("B", Machine::Around());
    game.Start();
    game.driver.Advance(30);
    EXPECT_EQ(game.backend.currentCalls, 0);
    game.season = 1;
    game.ascension();
    game.driver.Step(3);
    EXPECT_EQ(game.backend.currentCalls, 1);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState");
}

TEST(SeasonPassService, TheFeatureFlagAndItsCachedCopy) {
    const auto ticksIn = [](double days) { return Engine::DateTime::UtcNow().AddDays(days).Ticks(); };
    // Writes the cached preference as the service stores it. A negative number of days gives an
    // expiry already past: -0.01 days is about 14 minutes ago.
    const auto cachedFor = [&](bool active, double days) {
        return std::string(R"({"IsActive": )") + (active ? "true" : "false") + R"(, "Expiration": )" +
               std::to_string(ticksIn(days)) + "}";
    };
    struct Case {
        const char* name;
        bool fetched;
        bool flag;
        // The cached text, made once the test's clock runs.
        std::function<std::string()> cached;
        bool activates;
    };
    // In the rows with a failed fetch and a readable cache, the live flag is set so that it can't
    // explain the result. The third row has the flag off and still activates from its cache; the
    // expired and the cached-off rows have it on and stay disabled. So a failed fetch must leave
    // the live flag out of the decision.
    const std::vector<Case> cases = {
        {"fetched and on", true, true, nullptr, true},
        {"fetched and off", true, false, nullptr, false},
        {"fetch failed, cached on until tomorrow", false, false, [&] { return cachedFor(true, 0.5); }, true},
        {"fetch failed, cached on but expired", false, true, [&] { return cachedFor(true, -0.01); }, false},
        {"fetch failed, cached off", false, true, [&] { return cachedFor(false, 0.5); }, false},
        {"first start offline: no cached flag", false, true, nullptr, false},
        {"fetch failed, cached text unreadable", false, true,
         [] { return std::string(R"({"IsActive": "yes"})"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine game;
        // Season 5 parks an activated machine in the wait for its season, so the flag's outcome
        // shows in the state name without any settings being loaded.
        game.season = 5;
        game.fetchSucceeded = c.fetched;
        game.flag = c.flag;
        if (c.cached)
            game.prefs[ActivateSeasonPassServiceState::SeasonPassFeatureSettingsKey] = c.cached();
        game.Start();
        EXPECT_EQ(game.State(),
                  c.activates ? "WaitCorrectEpisodeSeasonPassServiceState" : "DisableSeasonPassServiceState");
        // A fetch that succeeded also writes its answer to the preference, on or off, for a later
        // start whose fetch fails. The tolerance takes up the time that passed between that write
        // and the clock reading here.
        if (c.fetched) {
            const auto cached = ActivateSeasonPassServiceState::GetCachedSeasonPassFeatureData();
            ASSERT_TRUE(cached.has_value());
            EXPECT_EQ(cached->IsActive, c.flag);
            EXPECT_NEAR(double(cached->Expiration), double(ticksIn(1)), 1e9) << "a day from now, in ticks";
        }
        if (!c.activates) {
            game.driver.Advance(200);
            EXPECT_EQ(game.State(), "DisableSeasonPassServiceState") << "the disabled machine stays stopped";
            EXPECT_EQ(game.backend.currentCalls, 0);
        }
    }
}

TEST(SeasonPassService, TheMachineWaitsForThePlayersDataAndTheFlagFetch) {
    Machine game;
    game.hasUser = false;
    game.fetchDone = false;
    game.backend.current = PassReply("B", Machine::Around());
    game.Start();
    game.driver.Advance(10);
    EXPECT_EQ(game.State(), "ActivateSeasonPassServiceState");
    // The two conditions are released one at a time, so each is seen to hold the machine back by
    // itself. The backend has a pass ready from the start, so a gate that leaked would show as a
    // later state.
    game.hasUser = true;
    game.driver.Advance(10);
    EXPECT_EQ(game.State(), "ActivateSeasonPassServiceState") << "the flag fetch has not answered";
    game.fetchDone = true;
    game.driver.Step(3);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState");
}

// Follows the whole change of pass: load B, find A in the record, fetch A by its id, claim its
// forced rewards, wait for their dialog, clean the record, wait a minute, then load again and run
// B.
TEST(SeasonPassService, ARecordOfAnotherPassIsClosedByItsIdBeforeTheNewPassStarts) {
    Machine game;
    game.record->SetChallengeId("A");
    game.record->SetChallengePoints(40);
    game.backend.current = PassReply("B", Machine::Around());
    // A ran from ten days ago until yesterday, so its settings can still be had by id although the
    // pass is over.
    game.backend.byId["A"] = PassReply("A", {NowMs() - 10 * kDayMs, NowMs() - kDayMs});
    game.Start();
    EXPECT_EQ(game.State(), "FinishSeasonPassServiceState");
    EXPECT_EQ(game.backend.byIdCalls, std::vector<std::string>{"A"});
    EXPECT_EQ(game.run.initializedWith, std::vector<std::string>{"A"})
        << "the ended pass is set up to close it";
    EXPECT_EQ(game.run.claims, 1);
    EXPECT_EQ(game.seasonEnded, std::vector<std::string>{"A"});
    EXPECT_EQ(game.service->GetTimeLeftInSeason().Ticks(), 0) << "no time left while a pass finishes";
    game.driver.Advance(5);
    EXPECT_EQ(game.record->challengeId(), "A") << "the record waits for the forced rewards' dialog";
    game.run.forcedClaimed = true;
    game.driver.Step(2);
    EXPECT_TRUE(game.record->IsDefault());
    EXPECT_EQ(game.record->challengePoints(), 0);
    EXPECT_EQ(game.run.disposals, 1);
    EXPECT_TRUE(game.service->RunningDelayBeforeStartingNewSeasonPass);
    game.run.forcedClaimed = false;
    // The minute counts from the cleaning of the record, not from the entry into the state. By now
    // more than 64 s have passed since Start (5 s for the dialog, then 59 s) and the next pass is
    // still held back; 1.5 s more carries it over the 60 s.
    game.driver.Advance(59);
    EXPECT_EQ(game.readyForNext, 0);
    EXPECT_EQ(game.State(), "FinishSeasonPassServiceState");
    game.driver.Advance(1.5);
    EXPECT_FALSE(game.service->RunningDelayBeforeStartingNewSeasonPass);
    EXPECT_EQ(game.readyForNext, 1);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState");
    EXPECT_EQ(game.record->challengeId(), "B");
    EXPECT_EQ(game.run.initializedWith, (std::vector<std::string>{"A", "B"}));
}

TEST(SeasonPassService, AnEndedPassWhoseSettingsAreGoneIsCleanedWithoutTheSeasonEnd) {
    Machine game;
    // The fake backend has no entry for A by id, so the finish has no settings to close the pass
    // with. It then skips the season-end event and the wait for the rewards' dialog: the record is
    // already clean after Start, though forcedClaimed was never set.
    game.record->SetChallengeId("A");
    game.backend.current = PassReply("B", Machine::Around());
    game.Start();
    EXPECT_TRUE(game.logs.Contains(LogType::Error, "SeasonPassService: oldSettings is null"));
    EXPECT_TRUE(game.seasonEnded.empty());
    EXPECT_TRUE(game.record->IsDefault());
    game.driver.Advance(61);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState");
    EXPECT_EQ(game.record->challengeId(), "B");
}

// Two separate questions: whether to run the pass follows the active flag in its settings, while
// IsSeasonPassActive looks at the dates alone. Here the dates hold and the flag is off, so the
// answers differ.
TEST(SeasonPassService, AnInactivePassIsNotRunButCountsAsActiveByItsDates) {
    Machine game;
    game.backend.current = PassReply("B", Machine::Around(), false);
    game.Start();
    EXPECT_EQ(game.State(), "FinishSeasonPassServiceState");
    EXPECT_TRUE(game.service->IsSeasonPassActive());
    EXPECT_TRUE(game.run.initializedWith.empty());
    EXPECT_TRUE(game.seasonEnded.empty()) << "an empty record has nothing to close";
    // Past the minute's delay the machine goes round again, and as the backend's answer has not
    // changed it ends in the same state.
    game.driver.Advance(61);
    EXPECT_EQ(game.backend.currentCalls, 2) << "the next cycle asks again";
    EXPECT_EQ(game.State(), "FinishSeasonPassServiceState");
}

TEST(SeasonPassService, ARunningPassFinishesWithinFiveSecondsOfItsEnd) {
    Machine game;
    // The watch looks every 5 s from the start of the run: at 20 s the pass
    // still runs, at 25 s it has ended.
    game.backend.current = PassReply("B", {NowMs() - kHourMs, NowMs() + 22 * 1000});
    game.Start();
    ASSERT_EQ(game.State(), "RunSeasonPassServiceState");
    game.driver.Advance(23);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState") << "ended, not yet noticed";
    // During the run the time left is not cut off at zero: at 23 s a pass that ended at 22 s gives
    // about -1 s. Once the finish state is entered, the same call gives exactly zero.
    EXPECT_LT(game.service->GetTimeLeftInSeason().Ticks(), 0);
    // Now at 26 s, past the look at 25 s that notices the end.
    game.driver.Advance(3);
    EXPECT_EQ(game.State(), "FinishSeasonPassServiceState");
    EXPECT_EQ(game.service->GetTimeLeftInSeason().Ticks(), 0);
    EXPECT_EQ(game.seasonEnded, std::vector<std::string>{"B"});
    EXPECT_EQ(game.run.claims, 1);
}

TEST(SeasonPassService, OfflineTheLocalCopyCarriesTheRunningPass) {
    Machine game;
    game.backend.current = PassReply("B", Machine::Around());
    game.Start();
    ASSERT_EQ(game.State(), "RunSeasonPassServiceState");
    // Both are needed to play offline: down makes the backend's requests fail, and connected tells
    // the service that there is no network. With connected left true, a local copy is first
    // checked against the backend, as the next test shows.
    game.backend.down = true;
    game.connected = false;
    game.service->ForceRestartSeasonPass();
    game.driver.Step(3);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState");
    EXPECT_TRUE(game.service->GetSettingsDataManager().IsLocalDataUsed());
    EXPECT_EQ(game.service->GetSettings()->ChallengeID(), "B");
    EXPECT_EQ(game.record->challengeId(), "B");
}

// The counterpart of the offline case. The failed load falls back to the copy of B, but with a
// connection the machine asks for B by its id before trusting it, and an unknown id sends it to
// the finish instead of the run.
TEST(SeasonPassService, OnlineALocalCopyTheBackendNoLongerHasIsNotUsed) {
    Machine game;
    game.backend.current = PassReply("B", Machine::Around());
    game.Start();
    ASSERT_EQ(game.State(), "RunSeasonPassServiceState");
    game.backend.current.reset();  // the current request fails, the by-id one does not know B
    game.service->ForceRestartSeasonPass();
    game.driver.Step(3);
    EXPECT_EQ(game.backend.byIdCalls, std::vector<std::string>{"B"});
    EXPECT_EQ(game.State(), "FinishSeasonPassServiceState");
}

TEST(SeasonPassService, ContentVersionsCompareByComponent) {
    struct Case {
        const char* required;
        const char* loaded;
        int order;
    };
    const Case cases[] = {
        {"1.2.3.4", "1.2.3.3", 1}, {"1.2.3.4", "1.2.3.4", 0}, {"1.2.3.4", "1.3", -1},
        {"1.10", "1.9", 1},        {"2.0", "1.99.99.99", 1},  {"1.2", "1.2.0", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckAssetBundleVersionSeasonPassServiceState::CompareVersions(c.required, c.loaded),
                  c.order)
            << c.required << " against " << c.loaded;
    // Refused are text, fewer than two or more than four components, a negative or empty one, a
    // trailing space, and a number too large for 32 bits. The exception matters to the machine: a
    // later test uses x.y as a state's failure.
    for (const char* bad : {"x.y", "1", "1.2.3.4.5", "1.-2", "1..2", "", "1.2 ", "1.99999999999"})
        EXPECT_THROW(CheckAssetBundleVersionSeasonPassServiceState::CompareVersions(bad, "1.0"),
                     std::invalid_argument)
            << bad;
}

TEST(SeasonPassService, ANewerContentVersionThatTheBackendServesAsksForTheUpdate) {
    Machine game;
    game.backend.current = PassReply("B", Machine::Around(), true, "1.2.3.4");
    game.backend.assetVersion = "1.2.3.4";
    game.Start();
    EXPECT_EQ(game.State(), "DisableSeasonPassServiceState");
    ASSERT_EQ(game.dialogs.size(), 1u);
    EXPECT_EQ(game.dialogs[0].title, "Updates, let's go.");
    EXPECT_EQ(game.dialogs[0].message,
              "Download the latest version of Copperlode now to access the brand new ROAM PASS!");
    EXPECT_EQ(game.gameResets, 0);
    // Plays the player closing the dialog; the reset hangs on this callback and not on the
    // dialog's appearance.
    game.dialogDone[0]();
    EXPECT_EQ(game.gameResets, 1);
    EXPECT_TRUE(game.run.initializedWith.empty());
}

TEST(SeasonPassService, ANewerContentVersionNotYetServedIsAskedForAgainAMinuteLater) {
    Machine game;
    game.backend.current = PassReply("B", Machine::Around(), true, "1.2.3.4");
    // The backend serves the same version the game has loaded, so asking for an update would gain
    // nothing and no dialog is shown.
    game.backend.assetVersion = "1.2.3.3";
    game.Start();
    EXPECT_EQ(game.State(), "CheckAssetBundleVersionSeasonPassServiceState");
    EXPECT_EQ(game.backend.assetVersionCalls, 1);
    game.driver.Advance(59);
    EXPECT_EQ(game.backend.currentCalls, 1);
    game.backend.assetVersion = "1.2.3.4";
    // 61 s in all, past the minute's wait. The retry starts with a new request for the settings,
    // not just for the version, so currentCalls rises to 2 before the dialog appears.
    game.driver.Advance(2);
    EXPECT_EQ(game.backend.currentCalls, 2);
    EXPECT_EQ(game.State(), "DisableSeasonPassServiceState");
    EXPECT_TRUE(game.dialogs.size() == 1u);
}

TEST(SeasonPassService, ContentAtOrPastThePassesVersionRunsIt) {
    for (const char* loaded : {"1.2.3.4", "1.3"}) {
        Machine game;
        game.contentVersion = loaded;
        game.backend.current = PassReply("B", Machine::Around(), true, "1.2.3.4");
        game.Start();
        EXPECT_EQ(game.State(), "RunSeasonPassServiceState") << loaded;
        // The comparison with the loaded content settles both cases, equal and newer, so the
        // backend's version is not requested.
        EXPECT_EQ(game.backend.assetVersionCalls, 0) << loaded;
    }
}

TEST(SeasonPassService, AStateThatFailsIsLoggedAndTheMachineStartsAgainAMinuteLater) {
    Machine game;
    game.record->SetChallengeId("B");
    game.record->SetChallengePoints(25);
    // The record holds B itself with 25 points, and the unreadable version makes the comparison
    // throw in the middle of the cycle. This shows that a failure leaves the saved progress alone.
    game.backend.current = PassReply("B", Machine::Around(), true, "x.y");
    game.Start();
    EXPECT_TRUE(game.logs.Contains(LogType::Error, "CheckAssetBundleVersionSeasonPassServiceState failed"));
    EXPECT_EQ(game.Entered("ActivateSeasonPassServiceState"), 1u);
    game.driver.Advance(59);
    EXPECT_EQ(game.Entered("ActivateSeasonPassServiceState"), 1u);
    game.driver.Advance(2);
    EXPECT_EQ(game.Entered("ActivateSeasonPassServiceState"), 2u);
    EXPECT_EQ(game.record->challengeId(), "B") << "the record is not cleaned";
    EXPECT_EQ(game.record->challengePoints(), 25);
    // The second cycle has failed on x.y as well and is in its own minute of waiting, so a good
    // version given now takes effect after another 61 s. The saved id matches the pass, so it
    // resumes and is not closed.
    game.backend.current = PassReply("B", Machine::Around(), true, "1.0");
    game.driver.Advance(61);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState");
    EXPECT_EQ(game.record->challengePoints(), 25) << "the saved pass resumes";
}

TEST(SeasonPassService, AForcedStateReplacesTheCurrentOneWhoseRoutineMakesNoSuccessor) {
    Machine game;
    game.season = 5;
    game.backend.current = PassReply("B", Machine::Around());
    game.Start();
    ASSERT_EQ(game.State(), "WaitCorrectEpisodeSeasonPassServiceState");
    // Goes back through activation, and season 5 leads to the same wait again, so the state name
    // is unchanged and the count of entries is what proves the replacement.
    game.service->ForceDebugActivate();
    game.driver.Step(3);
    EXPECT_EQ(game.State(), "WaitCorrectEpisodeSeasonPassServiceState");
    EXPECT_EQ(game.Entered("WaitCorrectEpisodeSeasonPassServiceState"), 2u);
    EXPECT_EQ(game.backend.currentCalls, 0) << "the replaced wait ended without a successor";
    game.season = 6;
    // One event could wake both the replaced wait and the new one. A single load and a single
    // entry into the settings state show that just the new one acts on it.
    game.ascension();
    game.driver.Step(3);
    EXPECT_EQ(game.backend.currentCalls, 1) << "one chain of states runs on";
    EXPECT_EQ(game.Entered("SetSettingsSeasonPassServiceState"), 1u);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState");
}

TEST(SeasonPassService, AForcedEndDuringTheRunFinishesThePassOnce) {
    Machine game;
    game.backend.current = PassReply("B", Machine::Around());
    game.Start();
    ASSERT_EQ(game.State(), "RunSeasonPassServiceState");
    game.service->ForceEndSeasonPass();
    // Set before the first frame after the forced end, so the finish finds its dialog already
    // closed and cleans the record without waiting.
    game.run.forcedClaimed = true;
    // Long enough for the run's 5 s watch to have looked twice, had it lived on, and short of the
    // minute after which the next cycle begins. A second finish from the replaced run would show
    // in the counts.
    game.driver.Advance(10);
    EXPECT_EQ(game.Entered("FinishSeasonPassServiceState"), 1u);
    EXPECT_EQ(game.seasonEnded, std::vector<std::string>{"B"});
    EXPECT_TRUE(game.record->IsDefault());
}

TEST(SeasonPassService, AForcedNewPassFinishesTheRunningOneFirst) {
    Machine game;
    game.backend.current = PassReply("A", Machine::Around());
    // A is also served by its id, so its settings can be had from there when it is closed after
    // the forced ones have taken over.
    game.backend.byId["A"] = *game.backend.current;
    game.Start();
    ASSERT_EQ(game.record->challengeId(), "A");
    game.run.forcedClaimed = true;
    // The dates 0 and 1 lie at the very start of Unix time, so F could not run as written; that it
    // runs below shows that the service gives forced settings new dates. The cast drops the const
    // of the test helper's result to match the parameter.
    auto forced = std::const_pointer_cast<SeasonPassChallengeSettings>(
        SeasonPassTesting::Settings(PassReply("F", {0, 1})["seasonPass"].dump()));
    game.service->ForceStartNewSeasonPass(forced);
    game.driver.Step(3);
    EXPECT_EQ(game.seasonEnded, std::vector<std::string>{"A"});
    EXPECT_TRUE(game.record->IsDefault());
    game.driver.Advance(61);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState");
    EXPECT_EQ(game.record->challengeId(), "F") << "the forced settings, dated around now";
    EXPECT_GE(game.Entered("CheckLocalSettingsSeasonPassState"), 1u) << "forced settings count as local";
    EXPECT_EQ(game.backend.currentCalls, 1) << "forced settings are not asked of the backend";
}

TEST(SeasonPassService, WithoutAControllerTheRunStateWaitsForOne) {
    Machine game;
    // Takes out the controller that the Machine's constructor installed. The missing controller
    // counts as a wait with a warning, not as a failure, so the state stays and picks up the pass
    // within two frames once one is installed.
    SeasonPassRun::Install(nullptr);
    game.backend.current = PassReply("B", Machine::Around());
    game.Start();
    game.driver.Advance(30);
    EXPECT_EQ(game.State(), "RunSeasonPassServiceState");
    EXPECT_TRUE(game.logs.Contains(LogType::Warning, "no season-pass controller is installed"));
    SeasonPassRun::Install(&game.run);
    game.driver.Step(2);
    EXPECT_EQ(game.run.initializedWith, std::vector<std::string>{"B"});
}

TEST(SeasonPassService, AFeatureKilledByTheBackendSwitchesTheFlagOff) {
    Machine game;
    game.season = 5;
    game.Start();
    game.service->OnFeatureKilled();
    EXPECT_TRUE(game.killed);
}

TEST(SeasonPassService, ASecondServiceDestroysItself) {
    Machine game;
    game.season = 5;
    game.Start();
    auto* second = Engine::Node::Create("Other")->AddComponent<SeasonPassService>();
    // Tracks the component and turns false when it is destroyed. The plain pointer second dangles
    // after the next frame and must not be used there; the running service has to remain the first
    // one.
    Engine::Ref<SeasonPassService> held(second);
    game.driver.Step();
    EXPECT_FALSE(held);
    EXPECT_EQ(SeasonPassService::Running(), game.service);
}

}  // namespace season_pass_service_test
