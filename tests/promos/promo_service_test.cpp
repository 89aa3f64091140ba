/*
 * Runs the global and season services in a driven frame loop against a fake backend, and follows a
 * reply from fetch to offer. Running wires the sources, the controller and the game's events, and
 * Started brings a service past its first fetch. A test then answers through backend.Reply or
 * Fail, finishes a product registration by calling the kept callback, or fires an event. It reads
 * the result from the service's lists, the statuses saved in the world and the number of updates.
 */
#include "promos/PromoService.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "promos/PromoController.h"
#include "promos/PromoFakes.h"
#include "promos/PromoTesting.h"

namespace promo_service_test {

namespace {

using namespace Features::Promos;
using namespace PromoTesting;
using Engine::Json;

Json GlobalReply(const Json& main) {
    Json reply = Json::object();
    reply["main"] = main;
    reply["event"] = nullptr;
    return reply;
}

Json SeasonReply(std::vector<Json> promos) {
    Json reply = Json::object();
    reply["promos"] = Json::array();
    for (auto& promo : promos)
        reply["promos"].push_back(std::move(promo));
    return reply;
}

// A service on its node in a running frame loop, with the game's events as plain events.
template <class Service, class Controller>
struct Running {
    // Declared before the frame loop, so they outlive the service's node.
    Controller controller;
    FakePromoBackend backend;
    Engine::Event<UserDataContent, UserDataContent> contentChanged;
    Engine::Event<> ascension;
    Engine::Event<const std::string&> goal;
    Engine::Event<int32_t> milestone;
    Engine::Event<const std::string&> built;
    PromoWorld world;
    Engine::Testing::FrameDriver driver;
    bool loaded = true;
    std::vector<std::string> builtBusinesses;
    Service* service = nullptr;
    int updates = 0;
    PromoList last;
    Engine::Subscription counting;
    // Completion callbacks wait here until a test calls them, which makes the time between a reply
    // and its registered products a step of its own.
    std::vector<std::function<void()>> registrations;

    Running() {
        PromoSources::Get().contentChanged = &contentChanged;
        PromoServiceSources sources;
        sources.backend = &backend;
        sources.isGameFullyLoaded = [this] { return loaded; };
        sources.contentChanged = &contentChanged;
        sources.registerProducts = [this](const std::vector<std::shared_ptr<Promo>>&,
                                          std::function<void()> done) {
            registrations.push_back(std::move(done));
        };
        sources.seasonIndex = [] { return 3; };
        sources.eventContentId = [] { return "harvest-fair"; };
        sources.ascensionFinished = &ascension;
        sources.goalCompleted = &goal;
        sources.eventMilestoneCompleted = &milestone;
        sources.businessBuilt = &built;
        sources.triggerFacts.businessExists = [](const std::string&) { return true; };
        sources.triggerFacts.isBusinessBuilt = [this](const std::string& name) {
            return std::find(builtBusinesses.begin(), builtBusinesses.end(), name) != builtBusinesses.end();
        };
        service = Engine::Node::Create("ServiceManager")->AddComponent<Service>();
        // Sources, controller and the counting subscription are in place before Initialize, so
        // that no fetch runs without a backend and no update goes uncounted.
        service->SetSources(std::move(sources));
        service->SetController(&controller);
        counting = service->onActivePromosUpdated().Subscribe([this](const PromoList& promos) {
            ++updates;
            last = promos;
        });
        service->Initialize();
    }
    // Past the start-up delay and the first fetch.
    void Started() {
        // 5.1 seconds just pass the five-second delay; the two steps give the service frames in
        // which to see the game and the store ready and send the fetch.
        driver.Advance(5.1);
        driver.Step(2);
    }
};

using Global = Running<GlobalPromoService, GlobalPromoController>;
using Season = Running<SeasonPromoService, SeasonPromoController>;

}  // namespace

TEST(PromoService, TheFirstFetchWaitsFiveSecondsTheGameAndTheStore) {
    Global game;
    game.loaded = false;
    game.world.storeInitialized = false;
    // 4.9 seconds stay inside the delay, and 1.0 more passes it. From then on the game and then
    // the store hold the fetch back; both are checked again on later frames, without a new delay.
    game.driver.Advance(4.9);
    EXPECT_TRUE(game.backend.calls.empty());
    game.driver.Advance(1.0);
    EXPECT_TRUE(game.backend.calls.empty()) << "the game is not loaded";
    game.loaded = true;
    game.driver.Step(3);
    EXPECT_TRUE(game.backend.calls.empty()) << "the store is not initialised";
    game.world.storeInitialized = true;
    game.driver.Step(2);
    ASSERT_EQ(game.backend.calls.size(), 1u);
    // The interval is 600 seconds: 598 falls short, 598 + 3 = 601 passes it.
    game.driver.Advance(598);
    EXPECT_EQ(game.backend.calls.size(), 1u);
    game.driver.Advance(3);
    EXPECT_EQ(game.backend.calls.size(), 2u) << "every ten minutes";
}

TEST(PromoService, ReturningFromTheBackgroundFetchesAtOnceAndRestartsTheInterval) {
    Global game;
    game.Started();
    ASSERT_EQ(game.backend.calls.size(), 1u);
    game.driver.Advance(300);
    game.service->OnApplicationPause(true);
    EXPECT_EQ(game.backend.calls.size(), 1u);
    game.service->OnApplicationPause(false);
    EXPECT_EQ(game.backend.calls.size(), 2u);
    // Now 890 seconds since the first fetch, but 590 since the return. The old timer would have
    // fired within this stretch; the new one passes 600 in the next, at 590 + 15 = 605.
    game.driver.Advance(590);
    EXPECT_EQ(game.backend.calls.size(), 2u) << "the old schedule is gone";
    game.driver.Advance(15);
    EXPECT_EQ(game.backend.calls.size(), 3u);
}

TEST(PromoService, ReturningBeforeTheServiceIsInitialisedSendsNothing) {
    PromoWorld world;
    FakePromoBackend backend;
    Engine::Testing::FrameDriver driver;
    // Built by hand because Running calls Initialize in its constructor. The game reports itself
    // loaded, so the missing Initialize is what keeps the return from fetching.
    auto* service = Engine::Node::Create("ServiceManager")->AddComponent<GlobalPromoService>();
    PromoServiceSources sources;
    sources.backend = &backend;
    sources.isGameFullyLoaded = [] { return true; };
    service->SetSources(std::move(sources));
    service->OnApplicationPause(false);
    EXPECT_TRUE(backend.calls.empty());
}

TEST(PromoService, TheSameGlobalPromoTwiceIsReportedOnce) {
    Global game;
    game.Started();
    // No promo in the answer and none held is no change: there is no update, and the fetch is not
    // yet counted as successful.
    game.backend.Reply(GlobalReply(nullptr));
    EXPECT_FALSE(game.service->HasFetchedOnceSuccessfully()) << "nothing held, nothing changed";
    game.backend.Reply(GlobalReply(PromoObject(42)));
    game.backend.Reply(GlobalReply(PromoObject(42)));
    EXPECT_EQ(game.updates, 1);
    EXPECT_TRUE(game.service->HasFetchedOnceSuccessfully());
    ASSERT_EQ(game.last.size(), 1u);
    EXPECT_EQ(game.controller.currentPromo(), game.last.front()) << "the controller activated it";
    EXPECT_EQ(game.last.front()->state(), PromoRepoState::ACTIVATED);
}

TEST(PromoService, AnEmptyAnswerDropsTheHeldPromoAndAnInactiveOneIsIgnored) {
    Global game;
    game.Started();
    game.backend.Reply(GlobalReply(PromoObject(42)));
    // The held promo goes away, which is a change: a second update is sent and the controller lets
    // go of its current promo.
    game.backend.Reply(GlobalReply(nullptr));
    EXPECT_FALSE(game.service->HasAvailablePromos());
    EXPECT_EQ(game.updates, 2);
    EXPECT_EQ(game.controller.currentPromo(), nullptr);
    // Bought since (the same campaign keeps its statuses): never offered again, and nothing is reported.
    game.world.global->UpdatePromoStatus("42", PromoRepoState::PURCHASED);
    game.backend.Reply(GlobalReply(PromoObject(42)));
    EXPECT_FALSE(game.service->HasAvailablePromos());
    EXPECT_EQ(game.updates, 2);
}

TEST(PromoService, AnAbortedReplyKeepsWhatIsHeld) {
    Global game;
    game.Started();
    game.backend.Reply(GlobalReply(PromoObject(42)));
    // A text inside contentsList aborts parsing. Unlike an empty answer, this leaves promo 42 held
    // and sends no update.
    Json broken = PromoObject(43);
    broken["contentsList"] = Json::array({"not an item"});
    Engine::Testing::LogCapture log;
    game.backend.Reply(GlobalReply(broken));
    EXPECT_TRUE(game.service->HasPromo("42"));
    EXPECT_EQ(game.updates, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "not handled"));
}

TEST(PromoService, AnErrorClearsButKeepsTheStatusAndAContentChangeResetsIt) {
    Global game;
    game.Started();
    game.backend.Reply(GlobalReply(PromoObject(42)));
    // A failed request empties the list, unlike a broken reply, but does not undo an earlier
    // success.
    game.backend.Fail();
    EXPECT_FALSE(game.service->HasAvailablePromos());
    EXPECT_TRUE(game.service->HasFetchedOnceSuccessfully());
    const size_t before = game.backend.calls.size();
    // A change of content does undo it: the status returns to None and a fetch goes out within the
    // same call, with no wait for the interval.
    game.contentChanged.Invoke(UserDataContent::TimeLimitedEvent, UserDataContent::Permanent);
    EXPECT_EQ(game.service->fetchStatus(), PromoService::FetchStatus::None);
    EXPECT_EQ(game.backend.calls.size(), before + 1) << "the new mode is fetched at once";
    game.backend.Fail();
    EXPECT_EQ(game.service->fetchStatus(), PromoService::FetchStatus::FetchedOnce);
}

TEST(PromoService, ARealMoneyPromoIsOfferedOnlyOnceItsProductIsRegistered) {
    Global game;
    game.Started();
    Json promo = PromoObject(50, "iap", 0);
    promo["sku"] = "com.moorfield.pack";
    game.backend.Reply(GlobalReply(promo));
    EXPECT_FALSE(game.service->HasAvailablePromos());
    ASSERT_EQ(game.registrations.size(), 1u);
    // The product must be known before the callback runs, because the promo is judged again at
    // that moment.
    game.world.knownProducts.push_back("com.moorfield.pack");
    game.registrations.front()();
    EXPECT_TRUE(game.service->HasPromo("50"));
    EXPECT_EQ(game.controller.currentPromo()->GetReferenceName(), "50");
}

TEST(PromoService, ALateRegistrationOfAnOlderReplyIsDropped) {
    Global game;
    game.Started();
    Json promo = PromoObject(50, "iap", 0);
    promo["sku"] = "com.moorfield.pack";
    game.backend.Reply(GlobalReply(promo));
    // The content changes while the registration is open, so the callback kept from it belongs to
    // a reply that is out of date when it is finally called.
    game.contentChanged.Invoke(UserDataContent::TimeLimitedEvent, UserDataContent::Permanent);
    game.registrations.front()();
    EXPECT_FALSE(game.service->HasAvailablePromos());
}

TEST(PromoService, ASeasonReplyIsSortedIntoOfferedAndWaiting) {
    Season game;
    game.Started();
    ASSERT_EQ(game.backend.calls.size(), 1u);
    EXPECT_EQ(game.backend.calls.front().contentId, "MainGame");
    EXPECT_EQ(game.backend.calls.front().seasonIndex, 3);
    // Saved statuses under the reference names steer the sorting: 1 is bought and lands in neither
    // list, 3 is active and stays on offer, and 2 waits for its trigger.
    game.world.season->UpdatePromoStatus("1", PromoRepoState::PURCHASED);
    game.world.season->UpdatePromoStatus("3", PromoRepoState::ACTIVATED);
    // A season promo's duration counts from this date, so it is set together with the status.
    game.world.season->SetActivatedDate("3", game.world.now);
    Json waiting = PromoObject(2);
    waiting["triggers"] = Json::array({Json{{"triggerType", "Build Business"}, {"triggerValue", "Brewery"}}});
    game.backend.Reply(SeasonReply({PromoObject(1), waiting, PromoObject(3)}));
    ASSERT_EQ(game.service->AvailablePromos().size(), 1u);
    EXPECT_EQ(game.service->AvailablePromos().front()->GetReferenceName(), "3");
    ASSERT_EQ(game.service->UntriggeredPromos().size(), 1u);
    EXPECT_EQ(game.service->UntriggeredPromos().front()->GetReferenceName(), "2");
    EXPECT_TRUE(game.service->HasFetchedOnceSuccessfully());

    game.built.Invoke("Mill");
    EXPECT_EQ(game.service->UntriggeredPromos().size(), 1u);
    game.built.Invoke("Brewery");
    EXPECT_TRUE(game.service->UntriggeredPromos().empty());
    EXPECT_EQ(game.service->AvailablePromos().size(), 2u);
    // Promo 2 takes over: 3 drops from ACTIVATED to DISMISSED but remains available, hence two
    // promos on offer.
    EXPECT_EQ(game.world.season->GetPromoRepoState("3"), PromoRepoState::DISMISSED);
    EXPECT_EQ(game.world.season->GetPromoRepoState("2"), PromoRepoState::ACTIVATED)
        << "the controller activated it";
}

TEST(PromoService, TwoWaitingPromosOfOneTriggerAreReleasedOneAtATime) {
    Season game;
    game.Started();
    std::vector<Json> promos;
    for (int32_t id : {7, 8}) {
        Json promo = PromoObject(id);
        promo["triggers"] = Json::array({Json{{"triggerType", "Milestone Index"}, {"triggerValue", "4"}}});
        promos.push_back(promo);
    }
    game.backend.Reply(SeasonReply(promos));
    // Both promos wait for milestone 4. One event releases the first in reply order, 7; promo 8
    // needs the same event again.
    game.milestone.Invoke(4);
    ASSERT_EQ(game.service->AvailablePromos().size(), 1u);
    EXPECT_EQ(game.service->AvailablePromos().front()->GetReferenceName(), "7");
    game.milestone.Invoke(4);
    EXPECT_EQ(game.service->AvailablePromos().size(), 2u);
    EXPECT_TRUE(game.service->UntriggeredPromos().empty());
}

TEST(PromoService, AFailedCatalogueAdditionAppliesNoneOfTheSeasonReply) {
    Season game;
    game.Started();
    // Both were offered before (a promo without triggers is offered only once activated).
    for (const char* id : {"20", "21"}) {
        game.world.season->UpdatePromoStatus(id, PromoRepoState::ACTIVATED);
        game.world.season->SetActivatedDate(id, game.world.now);
    }
    Json store = PromoObject(20, "iap", 0);
    store["sku"] = "com.moorfield.season";
    // Promo 21 needs no product, but it waits as well: the reply is applied as a whole after
    // registration, or not at all.
    game.backend.Reply(SeasonReply({PromoObject(21), store}));
    EXPECT_FALSE(game.service->HasAvailablePromos());
    EXPECT_FALSE(game.service->HasFetchedOnceSuccessfully());
    ASSERT_EQ(game.registrations.size(), 1u);
    game.world.knownProducts.push_back("com.moorfield.season");
    game.registrations.front()();
    EXPECT_EQ(game.service->AvailablePromos().size(), 2u);
}

TEST(PromoService, ActivePromosAreOrderedByActivationUnlessOneIsNew) {
    Season game;
    game.Started();
    game.world.season->UpdatePromoStatus("31", PromoRepoState::ACTIVATED);
    game.world.season->SetActivatedDate("31", game.world.now);
    game.world.season->UpdatePromoStatus("30", PromoRepoState::ACTIVATED);
    // Reply order is 31 then 30, activation order is 30 then 31, so the expected result cannot
    // come from reply order.
    game.world.season->SetActivatedDate("30", game.world.now.AddSeconds(-30));
    Json first = PromoObject(31), second = PromoObject(30);
    game.backend.Reply(SeasonReply({first, second}));
    PromoList ordered = game.service->GetActivePromos();
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0]->GetReferenceName(), "30");
    EXPECT_EQ(game.service->GetActivePromo()->GetReferenceName(), "31") << "the latest activated";
    // A NEW promo hides the activated ones: the list shrinks from two to the one that is new.
    game.world.season->UpdatePromoStatus("31", PromoRepoState::NEW);
    ordered = game.service->GetActivePromos();
    ASSERT_EQ(ordered.size(), 1u);
    EXPECT_EQ(ordered[0]->GetReferenceName(), "31");
}

TEST(PromoService, AnEventFetchAsksForTheEventsContent) {
    Season game;
    // Set after construction yet still in effect, as the mode is looked up when the fetch is made.
    // An event is asked for by its own content id, with index 0 although the source would give 3.
    game.world.mode = UserDataContent::TimeLimitedEvent;
    game.Started();
    ASSERT_EQ(game.backend.calls.size(), 1u);
    EXPECT_EQ(game.backend.calls.front().contentId, "harvest-fair");
    EXPECT_EQ(game.backend.calls.front().seasonIndex, 0);
}

TEST(PromoService, AnAscensionClearsAndFetchesKeepingTheStatus) {
    Season game;
    game.Started();
    // Promo 5 has no triggers and was never activated, so it is not offered; the reply still
    // counts as a successful fetch.
    game.backend.Reply(SeasonReply({PromoObject(5)}));
    const size_t before = game.backend.calls.size();
    game.ascension.Invoke();
    EXPECT_FALSE(game.service->HasAvailablePromos());
    EXPECT_TRUE(game.service->HasFetchedOnceSuccessfully());
    EXPECT_EQ(game.backend.calls.size(), before + 1);
}

TEST(PromoService, AReplyAfterTheServiceIsGoneDoesNothing) {
    Global game;
    game.Started();
    // A copy of the callback outlives the service, like a network answer that arrives late.
    auto reply = game.backend.calls.back().onReply;
    Engine::Node::Destroy(game.service->node());
    game.driver.Step(2);
    reply(GlobalReply(PromoObject(42)));
    EXPECT_EQ(game.updates, 0);
    // The service has withdrawn itself from the controller, which outlives it and would otherwise
    // keep a pointer to a destroyed object.
    EXPECT_EQ(game.controller.provider(), nullptr);
}

}  // namespace promo_service_test
