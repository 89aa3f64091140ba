// The event service with the backend's replies: the announced window, the
// teaser, the coalesced delayed evaluation, the per-second watch on the
// engine's real time, the rewards at the event's end, the milestone list's
// fetch with its cache and fallbacks, and the re-fetch back-off.

#include "events/EventService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "economy/records/Economy.h"
#include "economy/records/EconomyVariable.h"
#include "engine/Files.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "events/records/EventRewardChoice.h"
#include "player/records/EventServerCache.h"
#include "player/records/EventSummaryState.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakeEventBackend.h"

namespace event_service_test {

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using State = EventGameState;
using Testing::FakeCrateItem;

// The same window that Window() writes by default. kInside lies three days after the start and
// four days before the end.
const DateTime kStart(2026, 3, 1, 0, 0, 0, DateTimeKind::Utc);
const DateTime kEnd(2026, 3, 8, 0, 0, 0, DateTimeKind::Utc);
const DateTime kInside(2026, 3, 4, 0, 0, 0, DateTimeKind::Utc);

std::shared_ptr<FakeCrateItem> Item(double quantity) {
    auto item = std::make_shared<FakeCrateItem>();
    item->quantity = quantity;
    return item;
}

// Each reward's quantity equals its threshold, nothing is featured and there is no alternative, so
// sizes and amounts are enough to recognise a list.
std::shared_ptr<EventMilestoneList> ListOf(const std::vector<double>& amounts) {
    auto list = std::make_shared<EventMilestoneList>();
    for (double amount : amounts)
        list->_milestoneThresholds.emplace_back(amount, false, Item(amount), nullptr, nullptr);
    return list;
}

// The default dates are kStart and kEnd in the day-first text form of the backend's replies.
Engine::Json Window(const std::string& id, const std::string& start = "01/03/2026 00:00:00",
                    const std::string& end = "08/03/2026 00:00:00") {
    return Engine::Json{{"eventUrls", Engine::Json::array({Engine::Json{
                                          {"startDate", start}, {"expireDate", end}, {"eventId", id}}})}};
}

// Numbers go out as text, as the reader expects; std::to_string writes 10 as "10.000000". Without
// a fallback the key holds an empty array, which reads as none.
Engine::Json Entry(double threshold, double count, bool withFallback = false) {
    Engine::Json reward{{"rewardType", "softCurrency"}, {"cardType", "none"},
                        {"gameType", "main"},           {"dataId", "cash"},
                        {"displayName", "Cash"},        {"count", std::to_string(count)}};
    return Engine::Json{{"threshold", std::to_string(threshold)},
                        {"isFeatured", "True"},
                        {"plotpointId", nullptr},
                        {"reward", reward},
                        {"fallback", withFallback ? reward : Engine::Json::array()}};
}

// The count is set to the threshold, so a generated reward's quantity shows which entry it came
// from.
Engine::Json Milestones(const std::vector<double>& thresholds) {
    Engine::Json list = Engine::Json::array();
    for (double threshold : thresholds)
        list.push_back(Entry(threshold, threshold));
    return Engine::Json{{"eventMilestones", list}};
}

// Steps frames of 50 ms until done() holds, for at most maxSeconds of real (virtual) time.
template <class F>
bool StepUntil(Engine::Testing::FrameDriver& driver, F done, double maxSeconds) {
    // The condition is tested before each frame, so one that already holds costs no time; the
    // check after the loop covers the last frame stepped.
    for (double t = 0; t < maxSeconds; t += 0.05) {
        if (done())
            return true;
        driver.StepFrame(0.05);
    }
    return done();
}

// Runs a real service on a virtual clock with a fake backend. Tests steer it through the members
// the source lambdas read: assigning now, scheduled, frontEnd or assets takes effect at the
// service's next question, without a new start.
class EventServiceTest : public testing::Test {
protected:
    EventServiceTest() {
        // The same record is returned for whichever content is asked for. The lambda captures the
        // fixture, so the destructor has to install the saved sources again.
        PlayerRecordSources::Edit().progress = [this](UserDataContent) { return permanent; };
        // Season 5 lies above the 3 that minimumRequiredSeason answers, so the season does not
        // keep the event closed.
        permanent->SetSeasonIndex(5);
        // Requests are stamped with the driver's time, which the back-off test subtracts to
        // measure the waits.
        backend.clock = [this] { return driver.realTime(); };
        auto& sources = EventMilestoneSources::Installed();
        // The entry's count becomes the item's quantity, so amounts in a reply can be followed
        // into the generated rewards.
        sources.itemFromResponse = [](const ItemResponseData& entry) -> std::shared_ptr<CrateItemDataBase> {
            return Item(entry.count);
        };
        Start();
    }
    ~EventServiceTest() override {
        // The node goes and one more frame runs before the saved sources return, so whatever the
        // service does on its way out still meets the fixture's sources.
        if (node)
            Engine::Node::Destroy(node);
        driver.Step();
        PlayerRecordSources::Install(savedRecords);
        EventMilestoneSources::Installed() = savedMilestones;
    }

    // Sources, backend, cache manager and the state listener are all in place before Initialize,
    // so start-up already works with them and its state changes are recorded too.
    void Start() {
        node = Engine::Node::Create("ServiceManager");
        service = node->AddComponent<EventService>();
        EventService::Sources s;
        s.utcNow = [this]() -> std::optional<DateTime> { return now; };
        s.safeUtcNow = [this] { return now; };
        s.userData = [this] { return user; };
        s.scheduledEventId = [this] { return scheduled; };
        // Counts evaluations: the service asks for the minimum season once in an evaluation, and
        // the tests on merged requests compare this number before and after.
        s.minimumRequiredSeason = [this] {
            ++evaluations;
            return 3;
        };
        s.frontEndMilestoneList = [this] { return frontEnd; };
        // A path that is not in assets gives null, which is how a test plays a list that no longer
        // ships.
        s.loadMilestoneList = [this](const std::string& path) -> std::shared_ptr<EventMilestoneList> {
            const auto found = assets.find(path);
            return found == assets.end() ? nullptr : found->second;
        };
        s.playerId = [] { return std::string("player-1"); };
        service->SetSources(std::move(s));
        service->SetBackend(&backend);
        service->SetCacheManager(EventMilestoneListCacheManager([this] {
            return EventMilestoneListCacheManager::Location{driver.dataFolder() + "/", "player-1",
                                                            "file-secret"};
        }));
        // The change is recorded first and then passed to the test's own handler, if there is one,
        // which may call back into the service.
        controller = service->onChangeState().Subscribe([this](State from, State to) {
            changes.emplace_back(from, to);
            if (onChange)
                onChange(from, to);
        });
        service->Initialize();
        driver.Step(2);
    }

    std::shared_ptr<EventSummaryState> summary() { return user->eventSummaryState(); }
    // The requests of a route made so far.
    size_t Requests(const std::string& route) { return backend.Of(route).size(); }

    PlayerRecordSources savedRecords = PlayerRecordSources::Get();
    EventMilestoneSources savedMilestones = EventMilestoneSources::Installed();
    Engine::Testing::FrameDriver driver;
    Testing::FakeEventBackend backend;
    std::shared_ptr<UserData> user = std::make_shared<UserData>();
    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    DateTime now = kInside;
    // The event the game expects. A window for another id, such as "summer", is not accepted for
    // it.
    std::optional<std::string> scheduled = std::string("spring");
    // Read on demand, so a test may swap the design list or set it to null while the service runs.
    std::shared_ptr<EventMilestoneList> frontEnd = ListOf({100, 200, 300});
    std::map<std::string, std::shared_ptr<EventMilestoneList>> assets;
    int evaluations = 0;
    std::vector<std::pair<State, State>> changes;
    std::function<void(State, State)> onChange;
    Engine::Node* node = nullptr;
    EventService* service = nullptr;
    Engine::Subscription controller;
};

TEST_F(EventServiceTest, TheScheduledEventsWindowOpensTheEventOnceAListIsInForce) {
    EXPECT_TRUE(service->isInitialized());
    service->OnGameInitialized();
    // Answers the outstanding request; the cache and the manifest are checked straight after, with
    // no frame stepped in between.
    ASSERT_TRUE(backend.Reply("eventData", Window("spring")));
    EXPECT_EQ(user->eventServerCache()->id(), "spring");
    EXPECT_EQ(user->eventServerCache()->utcEndDate(), kEnd);
    ASSERT_NE(service->activeEventManifest(), nullptr);
    EXPECT_EQ(service->activeEventManifest()->utcStartTime, kStart);
    EXPECT_EQ(service->activeEventDateSource(), EventService::EventDateSource::ServerCache);
    // The window is open, but without a milestone list the event cannot be played yet, so the
    // phase is the retrieval of one.
    EXPECT_EQ(service->EvaluateState().gameState(), State::RetrievingMilestoneList);

    // Puts the design list in force and evaluates within the call, so the new phase is visible
    // without stepping a frame.
    service->FallbackOnFrontEndMilestoneList();
    EXPECT_EQ(service->currentState(), State::Playable);
    EXPECT_EQ(service->milestoneList(), frontEnd);
    ASSERT_NE(service->rewards(), nullptr);
    EXPECT_EQ(service->rewards()->Count(), 3u);
    EXPECT_EQ(service->GetTimeRemaining().TotalSeconds(), (kEnd - kInside).TotalSeconds());
    // Once the event has begun, the time to the start is negative: here minus three days, or
    // -259200 seconds.
    EXPECT_EQ(service->GetTimeToStart().TotalSeconds(), (kStart - kInside).TotalSeconds());
}

TEST_F(EventServiceTest, AnotherEventsWindowClearsTheCacheAndAMissingWindowChangesNothing) {
    // With a list in force beforehand, the window alone decides the phase, and the reply leads to
    // Playable.
    service->FallbackOnFrontEndMilestoneList();
    service->OnGameInitialized();
    ASSERT_TRUE(backend.Reply("eventData", Window("spring")));
    driver.Step(3);
    EXPECT_EQ(service->currentState(), State::Playable);

    int manifests = 0;
    Engine::Subscription watch = service->onEventManifestChange().Subscribe(
        [&](const TimeLimitedEvents::EventManifest&) { ++manifests; });
    // Neither reply holds a window, one lacking the key and the other having it null, so the
    // manifest is left alone and no listener is told.
    service->OnEventDataReceivedHandler(Engine::Json{{"other", 1}});
    service->OnEventDataReceivedHandler(Engine::Json{{"eventUrls", nullptr}});
    EXPECT_EQ(manifests, 0);

    // "summer" is not the scheduled event. The saved window of "spring" is emptied with it, the
    // manifest falls back to the minimum date and the phase becomes Idle, with a single
    // announcement.
    service->OnEventDataReceivedHandler(Window("summer"));
    EXPECT_EQ(manifests, 1);
    EXPECT_EQ(user->eventServerCache()->id(), "");
    EXPECT_EQ(service->activeEventManifest()->utcEndTime, DateTime::MinValue());
    driver.Step(3);
    EXPECT_EQ(service->currentState(), State::Idle);
}

TEST_F(EventServiceTest, ABackendErrorKeepsTheSavedWindow) {
    // Saved before the request goes out, so there is a window that the failure could lose.
    user->eventServerCache()->Set("spring", kStart, kEnd);
    service->OnGameInitialized();
    ASSERT_TRUE(backend.Fail("eventData"));
    EXPECT_EQ(service->activeEventManifest()->utcEndTime, kEnd);
}

TEST_F(EventServiceTest, DebugTimesOverrideTheWindowAndMoveBackWithSimulatedTime) {
    user->SetForceDebugEventTimes(true);
    user->SetNextEventStartTime(kStart);
    user->SetNextEventEndTime(kEnd);
    service->RefreshActiveManifestWithOverrides();
    EXPECT_EQ(service->activeEventDateSource(), EventService::EventDateSource::DebugOverrides);
    // Simulated time moves the window and not the clock: an hour forward brings the end from
    // midnight on 8 March to 23:00 on 7 March.
    service->SimulateTime(TimeSpan::FromHours(1));
    EXPECT_EQ(service->activeEventManifest()->utcEndTime, kEnd - TimeSpan::FromHours(1));
}

TEST_F(EventServiceTest, ATeaserWhoseSeasonIsNoNumberIsTheEmptyTeaserAndOneEvaluation) {
    driver.Step(3);
    // The start-up asked for the teaser; a second request waits for its answer.
    ASSERT_EQ(Requests("teaser"), 1u);
    // The first request is still unanswered, so this call sends nothing and the count stays at
    // one.
    service->UpdateTeaserData();
    ASSERT_EQ(Requests("teaser"), 1u);
    const int evaluated = evaluations;
    // A season that cannot be read refuses the whole teaser. The message comes out empty although
    // "Soon!" was readable, and the season becomes INT32_MAX.
    ASSERT_TRUE(backend.Reply("teaser", Engine::Json{{"msg", "Soon!"},
                                                     {"season", "x"},
                                                     {"dateStart", "01/02/2026 00:00:00"},
                                                     {"dateEnd", "01/03/2026 00:00:00"}}));
    ASSERT_NE(service->activeTeaser(), nullptr);
    EXPECT_EQ(service->activeTeaserMessage(), "");
    EXPECT_EQ(service->activeTeaser()->seasonIndex, INT32_MAX);
    EXPECT_TRUE(service->WaitingForEvaluation());
    // Three frames are more than the two an evaluation waits, so a second queued one would show in
    // the count.
    driver.Step(3);
    EXPECT_EQ(evaluations, evaluated + 1);

    // The earlier request has been answered, so this one is sent; the same keys with season "4"
    // now give the real teaser.
    service->UpdateTeaserData();
    ASSERT_TRUE(backend.Reply("teaser", Engine::Json{{"msg", "Soon!"},
                                                     {"season", "4"},
                                                     {"dateStart", "01/02/2026 00:00:00"},
                                                     {"dateEnd", "01/03/2026 00:00:00"}}));
    EXPECT_EQ(service->activeTeaserMessage(), "Soon!");
    EXPECT_EQ(service->activeTeaser()->seasonIndex, 4);
}

TEST_F(EventServiceTest, RequestsWithinTwoFramesAreOneEvaluation) {
    driver.Step(3);
    const int evaluated = evaluations;
    service->DelayedEvalulateState();
    driver.Step();
    // Made one frame after the first request, this one joins it. The evaluation comes two frames
    // after the first request, not after this one.
    service->DelayedEvalulateState();
    EXPECT_EQ(evaluations, evaluated);
    driver.Step();
    EXPECT_EQ(evaluations, evaluated + 1);
    // Further frames would bring out an evaluation of the second request, if it had kept one of
    // its own.
    driver.Step(3);
    EXPECT_EQ(evaluations, evaluated + 1);
    EXPECT_FALSE(service->WaitingForEvaluation());
}

TEST_F(EventServiceTest, AStateChangeHandlersRequestGetsItsOwnEvaluation) {
    driver.Step(3);
    bool asked = false;
    // The handler runs inside an evaluation. The flag lets it ask once, since asking at each
    // change could keep evaluations going.
    onChange = [&](State, State) {
        if (!asked) {
            asked = true;
            service->DelayedEvalulateState();
        }
    };
    service->DelayedEvalulateState();
    driver.Step(2);
    ASSERT_TRUE(asked);
    // Taken after the first evaluation, so the one expected below belongs to the handler's
    // request.
    const int evaluated = evaluations;
    // A request made during an evaluation must outlive it; clearing the waiting mark after the
    // handlers had run would lose it.
    EXPECT_TRUE(service->WaitingForEvaluation());
    driver.Step(2);
    EXPECT_EQ(evaluations, evaluated + 1);
}

TEST_F(EventServiceTest, TheEndIsNoticedWithinASecondThoughTheDeviceClockWentBack) {
    // Saved window, list asset and summary all name "spring", so the player counts as being inside
    // the event and the phase is Playing, not Playable.
    user->eventServerCache()->Set("spring", kStart, kEnd);
    assets["events/spring"] = ListOf({100});
    summary()->Create("spring", "events/spring", "");
    service->FallbackOnFrontEndMilestoneList();
    service->RefreshActiveManifestWithOverrides();
    driver.Step(3);
    ASSERT_EQ(service->currentState(), State::Playing);

    // The device clock goes back an hour while the service's own time moves one second past the
    // end. A watch timed by the device clock would stay silent for that hour.
    driver.clock().SetNow(driver.clock().Now() - std::chrono::hours(1));
    now = kEnd + TimeSpan::FromSeconds(1);
    // A little over a second, enough for one tick of the watch; the frames after it leave room for
    // the delayed evaluation.
    driver.Advance(1.2);
    driver.Step(3);
    EXPECT_EQ(service->currentState(), State::CollectRewards);
}

TEST_F(EventServiceTest, AProjectionPastTheListCollectsTheWholeListWithoutEvaluatingInside) {
    // Five thresholds against a projected progress of 7 below: the index is cut to 5, the summary
    // is corrected to 5 and all five rewards are returned.
    frontEnd = ListOf({1, 2, 3, 4, 5});
    summary()->Create("spring", "", "");
    summary()->SetHasCollectedRewards(true);
    service->FallbackOnFrontEndMilestoneList();
    driver.Step(3);
    summary()->SetProjectedMilestoneProgress(7);
    // The call may queue an evaluation but must not change the phase before it returns, so the
    // number of changes has to stay the same while WaitingForEvaluation turns true.
    const size_t changed = changes.size();
    const std::optional<IEventMilestoneList::RewardList> rewards = service->GetCollectedRewardsAtEventEnd();
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->size(), 5u);
    EXPECT_EQ(summary()->projectedMilestoneProgress(), 5);
    EXPECT_EQ(changes.size(), changed);
    EXPECT_TRUE(service->WaitingForEvaluation());
}

TEST_F(EventServiceTest, ASummaryListThatIsGoneFallsBackOnTheListInForce) {
    // No asset is registered under this path, so the summary's own list cannot be loaded.
    summary()->Create("winter", "events/winter-milestones", "");
    summary()->SetProgress(150);
    service->RefreshActiveManifestWithOverrides();
    Engine::Testing::LogCapture log;
    service->FallbackOnFrontEndMilestoneList();
    // As long as the summary's rewards are uncollected and its list cannot be found, the design
    // list is not put in force by this call.
    EXPECT_EQ(service->milestoneList(), nullptr);
    // The earlier event's list is not shipped any more: the design list stands in.
    frontEnd = ListOf({100});
    // Marked as collected for a moment so that the design list can come into force, then unmarked
    // to make the rewards due again.
    summary()->SetHasCollectedRewards(true);
    service->FallbackOnFrontEndMilestoneList();
    summary()->SetHasCollectedRewards(false);
    const EventState state = service->EvaluateState();
    EXPECT_NE(state.gameState(), State::RetrievingMilestoneList);
    EXPECT_EQ(state.gameState(), State::CollectRewards);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "events/winter-milestones"));
}

TEST_F(EventServiceTest, TheSummarysOwnListGivesItsRewardsAtTheProgress) {
    assets["events/winter-milestones"] = ListOf({100, 200, 300});
    summary()->Create("winter", "events/winter-milestones", "");
    // 250 reaches 100 and 200 but not 300, hence two rewards. They come from the list the summary
    // names, although the design list has the same thresholds.
    summary()->SetProgress(250);
    service->FallbackOnFrontEndMilestoneList();
    const auto rewards = service->GetCollectedRewardsAtEventEnd();
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->size(), 2u);
    EXPECT_TRUE(service->hasRewardsToCollect());
    // A completed event has nothing left to collect, even though the summary itself was not marked
    // as collected.
    user->AddCompletedEventID("winter");
    EXPECT_FALSE(service->hasRewardsToCollect());
}

TEST_F(EventServiceTest, AFetchedListIsInForceAndCachedUnderTheRequestedEvent) {
    // The summary names "old" while "new" is fetched, so the check on the cache's id shows that
    // the requested event is used and not the summary's.
    summary()->Create("old", "events/old", "");
    service->FetchEventMilestoneLists("new");
    ASSERT_TRUE(backend.Reply("milestones", Milestones({10, 20})));
    ASSERT_NE(service->milestoneList(), nullptr);
    EXPECT_EQ(service->milestoneList()->requiredAmounts(), (std::vector<double>{10, 20}));
    ASSERT_TRUE(service->milestoneListCache());
    EXPECT_EQ(service->milestoneListCache()->eventId(), "new");
    EXPECT_NE(summary()->cachedBackendMilestoneList, nullptr);
    ASSERT_NE(service->rewards(), nullptr);
    // Index 1 is the second threshold, 20. Its count of 20 went through itemFromResponse into the
    // item's quantity.
    ASSERT_TRUE(service->rewards()->operator[](1).generatedReward);
    EXPECT_EQ(service->rewards()->operator[](1).generatedReward->quantity, 20);

    // The next fetch for "new" fails: the cached list serves it.
    service->ClearRuntimeMilestoneCache();
    service->FetchEventMilestoneLists("new");
    ASSERT_TRUE(backend.Fail("milestones"));
    ASSERT_NE(service->milestoneList(), nullptr);
    EXPECT_EQ(service->milestoneList()->requiredAmounts(), (std::vector<double>{10, 20}));

    // A failed fetch for "old" does not take the list of "new".
    assets["events/old"] = ListOf({7});
    service->ClearRuntimeMilestoneCache();
    service->FetchEventMilestoneLists("old");
    ASSERT_TRUE(backend.Fail("milestones"));
    ASSERT_NE(service->milestoneList(), nullptr);
    EXPECT_EQ(service->milestoneList()->requiredAmounts(), (std::vector<double>{7}));
}

TEST_F(EventServiceTest, TheCacheFileOutlivesTheServiceAndABrokenOneIsTheEmptyCache) {
    // Fetched through the service, which writes the file; everything after this reads it with
    // separate managers.
    service->FetchEventMilestoneLists("spring");
    ASSERT_TRUE(backend.Reply("milestones", Milestones({10, 20, 30})));

    // A manager of its own with the same location, so the entries below come from the file and not
    // from the service's memory.
    EventMilestoneListCacheManager reader([this] {
        return EventMilestoneListCacheManager::Location{driver.dataFolder() + "/", "player-1", "file-secret"};
    });
    const std::optional<EventMilestoneListCache> cache = reader.LoadCache();
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->eventId(), "spring");
    ASSERT_EQ(cache->eventMilestones().size(), 3u);
    EXPECT_EQ(cache->eventMilestones()[2].threshold, 30);
    EXPECT_TRUE(cache->eventMilestones()[2].isFeatured);
    // The reply's empty array was read as no fallback, and that survives the file as well.
    EXPECT_FALSE(cache->eventMilestones()[2].hasFallback);

    const std::string path =
        driver.dataFolder() + "/" + EventMilestoneListCacheManager::CACHE_FILENAME + ".json";
    ASSERT_TRUE(Engine::Files::Exists(path));
    // Well-formed JSON with both keys present, but the content does not belong together. Loading
    // must give an empty cache and not a partly read one.
    Engine::Files::WriteAtomic(path, "{\"data\": \"not what was written\", \"signature\": \"x\"}");
    Engine::Testing::LogCapture log;
    EventMilestoneListCacheManager broken([this] {
        return EventMilestoneListCacheManager::Location{driver.dataFolder() + "/", "player-1", "file-secret"};
    });
    const std::optional<EventMilestoneListCache> empty = broken.LoadCache();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->eventMilestones().empty());
    EXPECT_EQ(empty->eventId(), "");
    // Either log type will do; what counts is that the broken file leaves a trace.
    EXPECT_GT(log.Count(Engine::LogType::Error) + log.Count(Engine::LogType::Exception), 0u);

    // Without a player id there is no file at all.
    EventMilestoneListCacheManager nobody([this] {
        // An empty player id gives no cache at all, unlike the broken file above, which gives an
        // empty one. Callers have to handle both.
        return EventMilestoneListCacheManager::Location{driver.dataFolder() + "/", "", "file-secret"};
    });
    EXPECT_FALSE(nobody.LoadCache());
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error, "There was an error instantiating EncryptedSerializedFile"));
}

TEST_F(EventServiceTest, AnEmptyListUsesTheDesignListAndAnUnreadableOneIsAFailure) {
    service->FetchEventMilestoneLists("spring");
    // A valid reply with no entries: the service does not put an empty list in force but uses the
    // design list.
    ASSERT_TRUE(backend.Reply("milestones", Engine::Json{{"eventMilestones", Engine::Json::array()}}));
    EXPECT_EQ(service->milestoneList(), frontEnd);

    // Without this the design list from the first half would still be in force, and the last check
    // would prove nothing.
    service->ClearRuntimeMilestoneCache();
    Engine::Json broken = Milestones({10});
    // One entry without its reward makes the whole reply unreadable. It is then handled like a
    // failed request and ends on the design list.
    broken["eventMilestones"][0].erase("reward");
    service->FetchEventMilestoneLists("spring");
    ASSERT_TRUE(backend.Reply("milestones", broken));
    EXPECT_EQ(service->milestoneList(), frontEnd);
}

TEST_F(EventServiceTest, AFailingBackendIsAskedAgainAfterDoublingWaits) {
    // With no design list to stand in, a failure leaves the service without a list, so it keeps
    // asking the backend.
    frontEnd = nullptr;
    service->FetchEventMilestoneLists("spring");
    for (int i = 0; i < 4; ++i) {
        // Counted before the failure, so that both the silence just after it and the later request
        // are measured against the same number.
        const size_t asked = Requests("milestones");
        ASSERT_TRUE(backend.Fail("milestones"));
        driver.Step(2);
        EXPECT_EQ(Requests("milestones"), asked) << "asked again at once";
        // 400 virtual seconds leave ample room for the longest wait checked here, 80 seconds.
        ASSERT_TRUE(StepUntil(
            driver, [&] { return Requests("milestones") > asked; }, 400));
    }
    const auto asked = backend.Of("milestones");
    // The first request and the four that followed the failures.
    ASSERT_EQ(asked.size(), 5u);
    const std::vector<double> expected = {10, 20, 40, 80};
    // The waits double from 10 to 80 seconds. The tolerance of 0.1 covers two frames of 50 ms,
    // since a request can go out only on a frame.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(asked[i + 1]->at - asked[i]->at, expected[i], 0.1) << "wait " << i;

    // A list received: the next wait is the first one again.
    ASSERT_TRUE(backend.Reply("milestones", Milestones({10})));
    EXPECT_EQ(service->refetchDelaySeconds(), EventService::kRefetchFirstDelaySeconds);
}

TEST_F(EventServiceTest, UnloadingTellsItsListenersAndOpensTheInstalledDialog) {
    int unloads = 0;
    Engine::Subscription watch = service->onEventUnloadRequested().Subscribe([&] { ++unloads; });
    // Called without a callback and before a dialog is installed: the listeners are told all the
    // same.
    service->UnloadEvent(nullptr);
    EXPECT_EQ(unloads, 1);
    std::string opened;
    // The hooks outlive the test and this lambda refers to a local string, so it is removed again
    // further down.
    EventService::hooks().openLoadingDialog = [&](const std::string& key, std::function<void()> done) {
        opened = key;
        if (done)
            done();
    };
    bool finished = false;
    service->UnloadEvent([&] { finished = true; });
    EXPECT_EQ(opened, "loadingMainPark");
    EXPECT_TRUE(finished);
    EventService::hooks().openLoadingDialog = nullptr;
    EXPECT_EQ(TimeLimitedEvents::running(), service);
    EXPECT_EQ(EventService::main(), service);
}

// Leaderboards that answer at once, with results or with an error.
class AnsweringLeaderboards final : public EventLeaderboards {
public:
    // Empty means an answer with results; a value means that error. A test can change it between
    // two polls.
    std::optional<BackendError::BackendErrorTypeKey> failWith;
    int requests = 0;
    // The answer comes before this call returns, so the service has to cope with a result arriving
    // inside its own request.
    void RequestLatestBucketResults(ResultsAction onResults, ErrorAction onError) override {
        ++requests;
        if (failWith) {
            onError(BackendError(*failWith, "test"));
            return;
        }
        LeaderboardResults results;
        results.entries.push_back({"player-1", "Me", 1000, 1});
        onResults(results);
    }
};

TEST_F(EventServiceTest, AnEndedBucketedEventPollsUntilItsResultsArrive) {
    AnsweringLeaderboards leaderboards;
    service->SetLeaderboards(&leaderboards);
    user->eventServerCache()->Set("spring", kStart, kEnd);
    // An hour past the end, with the milestone rewards collected and the player bucketed, only the
    // leaderboard's results are still open.
    now = kEnd + TimeSpan::FromHours(1);
    summary()->Create("spring", "events/spring", "");
    summary()->SetHasCollectedRewards(true);
    summary()->SetHasBeenBucketed(true);
    // An unknown error is no final answer, so the service goes on waiting and asks again later.
    leaderboards.failWith = BackendError::BackendErrorTypeKey::UNKNOWN;
    service->RefreshActiveManifestWithOverrides();
    service->FallbackOnFrontEndMilestoneList();
    EXPECT_EQ(service->currentState(), State::WaitingForLeaderboardRewards);
    // Two calls lead up to this point, yet a single request has been made; entering the phase does
    // not ask twice.
    EXPECT_EQ(leaderboards.requests, 1);

    // The next poll brings the results.
    leaderboards.failWith.reset();
    // The frames run the poll's timer. The request count of 2 afterwards shows that the first poll
    // after the error was enough.
    ASSERT_TRUE(StepUntil(
        driver, [&] { return service->currentState() == State::CollectLeaderboardRewards; }, 200));
    EXPECT_EQ(leaderboards.requests, 2);
    EXPECT_TRUE(service->GetLeaderboardResults().HasResults());
}

TEST_F(EventServiceTest, NoLastLeaderboardMeansTheEventWasNeverBucketed) {
    AnsweringLeaderboards leaderboards;
    // Unlike the unknown error, this one settles the matter: the summary's bucketed mark is
    // cleared and no results are waited for.
    leaderboards.failWith = BackendError::BackendErrorTypeKey::NO_LAST_LEADERBOARD;
    service->SetLeaderboards(&leaderboards);
    user->eventServerCache()->Set("spring", kStart, kEnd);
    now = kEnd + TimeSpan::FromHours(1);
    summary()->Create("spring", "events/spring", "");
    summary()->SetHasCollectedRewards(true);
    summary()->SetHasBeenBucketed(true);
    service->RefreshActiveManifestWithOverrides();
    service->FallbackOnFrontEndMilestoneList();
    // Already cleared before a frame is stepped, because the leaderboards answer within the
    // request. The phase follows after the frames below.
    EXPECT_FALSE(summary()->hasBeenBucketed());
    driver.Step(3);
    EXPECT_EQ(service->currentState(), State::Idle);
}

// The game clock jumping back and forth across the window's start and end, as a device clock set by
// hand or a server clock moved does: the phase follows the clock, and once the rewards are collected
// no jump offers them again.
TEST_F(EventServiceTest, ClockJumpsAcrossTheWindowFollowTheClockAndNeverOfferCollectedRewardsAgain) {
    user->eventServerCache()->Set("spring", kStart, kEnd);
    assets["events/spring"] = ListOf({100});
    service->FallbackOnFrontEndMilestoneList();
    service->RefreshActiveManifestWithOverrides();
    // The steps run in order on one service, so each row starts from the phase and summary the
    // rows before it left behind.
    struct Step {
        DateTime at;
        const char* what;
        // None: any phase but the rewards' offer.
        std::optional<State> expected;
        bool enter = false;    // the player goes into the event's world
        bool collect = false;  // the player collects what is offered
    };
    const TimeSpan second = TimeSpan::FromSeconds(1);
    // The row at exactly kEnd expects the rewards, so the end itself no longer belongs to the
    // event. Going back inside before the collect gives Playing again, so reaching the end does
    // not close the event by itself.
    const Step steps[] = {
        {kStart - second, "before the start", State::Idle},
        {kStart + second, "just after the start", State::Playable},
        {kInside, "inside, entered", State::Playing, true},
        {kStart - TimeSpan::FromDays(1), "back before the start", std::nullopt},
        {kInside, "forward inside again", State::Playing},
        {kEnd, "at the end", State::CollectRewards},
        {kInside, "back inside before the collect", State::Playing},
        {kEnd + TimeSpan::FromDays(2), "past the end, collected", State::CollectRewards, false, true},
        {kInside, "back inside after the collect", std::nullopt},
        {kEnd + TimeSpan::FromDays(3), "past the end once more", std::nullopt},
        {kStart - TimeSpan::FromDays(30), "far back", std::nullopt},
        {kEnd + second, "just past the end", std::nullopt},
    };
    bool collected = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        now = step.at;
        // Creating the summary is what entering the event means here; it turns Playable into
        // Playing for the same clock.
        if (step.enter)
            summary()->Create("spring", "events/spring", "");
        // Assigning now does not evaluate anything, so an evaluation is requested; three frames
        // cover the two it waits.
        service->DelayedEvalulateState();
        driver.Step(3);
        if (step.expected) {
            EXPECT_EQ(service->currentState(), *step.expected);
        }
        // collected is set further down, after this check, so the step that offers and collects
        // the rewards does not count against itself.
        EXPECT_NE(service->currentState() == State::CollectRewards && collected, true)
            << "the collected rewards are offered again";
        if (step.collect) {
            summary()->SetHasCollectedRewards(true);
            collected = true;
            // Evaluated again at the same clock reading, so it is the collecting and not a time
            // change that ends the offer.
            service->DelayedEvalulateState();
            driver.Step(3);
            EXPECT_NE(service->currentState(), State::CollectRewards);
        }
    }
}

// Windows a server (or a man in the middle) may send that name no event the player can play: none
// opens the event, and a player already inside such an event's world is not kept there (the phase
// is not Playing, which takes the player back).
TEST_F(EventServiceTest, HostileWindowsOpenNoEventAndKeepNoPlayerInside) {
    // A list in force, a summary and the event's asset put the player inside "spring" as soon as
    // the real window is set in the loop.
    service->FallbackOnFrontEndMilestoneList();
    summary()->Create("spring", "events/spring", "");
    assets["events/spring"] = ListOf({100});
    struct Row {
        const char* what;
        Engine::Json reply;
    };
    // Unlike Window(), this takes the fields as they are, so a row can leave one out or give it
    // another type.
    const auto window = [](Engine::Json fields) {
        return Engine::Json{{"eventUrls", Engine::Json::array({fields})}};
    };
    // Besides missing and mistyped fields there are dates in the right form that do not exist, 31
    // February at hour 99, and a flawless window for "autumn", which is not the scheduled event.
    const Row rows[] = {
        {"the end before the start", window({{"eventId", "spring"},
                                             {"startDate", "08/03/2026 00:00:00"},
                                             {"expireDate", "01/03/2026 00:00:00"}})},
        {"no event id",
         window({{"startDate", "01/03/2026 00:00:00"}, {"expireDate", "08/03/2026 00:00:00"}})},
        {"an empty event id",
         window(
             {{"eventId", ""}, {"startDate", "01/03/2026 00:00:00"}, {"expireDate", "08/03/2026 00:00:00"}})},
        {"no dates", window({{"eventId", "spring"}})},
        {"dates that are no dates",
         window({{"eventId", "spring"}, {"startDate", "yesterday"}, {"expireDate", "31/02/2026 99:00:00"}})},
        {"dates of the wrong type",
         window({{"eventId", "spring"}, {"startDate", 5}, {"expireDate", nullptr}})},
        {"an event this game has no world for", window({{"eventId", "autumn"},
                                                        {"startDate", "01/03/2026 00:00:00"},
                                                        {"expireDate", "08/03/2026 00:00:00"}})},
        {"an id that is no text",
         window(
             {{"eventId", 12}, {"startDate", "01/03/2026 00:00:00"}, {"expireDate", "08/03/2026 00:00:00"}})},
        {"a list of no windows", Engine::Json{{"eventUrls", Engine::Json::array({1, "x", nullptr})}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Inside the event's world with the real window first ...
        user->eventServerCache()->Set("spring", kStart, kEnd);
        service->RefreshActiveManifestWithOverrides();
        driver.Step(3);
        // Without Playing as the starting point, the checks after the reply would hold for a
        // service that had never opened the event.
        ASSERT_EQ(service->currentState(), State::Playing);
        // ... then the hostile one.
        service->OnEventDataReceivedHandler(row.reply);
        driver.Step(3);
        EXPECT_NE(service->currentState(), State::Playable);
        // Two outcomes are accepted: the reply takes the player out of Playing, or it is ignored
        // and the manifest still holds exactly kStart and kEnd.
        if (service->currentState() == State::Playing) {
            // Kept only when the reply left the real window in place.
            ASSERT_NE(service->activeEventManifest(), nullptr);
            EXPECT_EQ(service->activeEventManifest()->utcStartTime, kStart);
            EXPECT_EQ(service->activeEventManifest()->utcEndTime, kEnd);
        }
    }
}

}  // namespace

}  // namespace event_service_test
