// The offer wall over the SDK stand-in: the connection and its retries, the
// placement kept loaded (a failed request asked again every 3 s), the info
// dialog when the wall is not ready and after it was dismissed, the sale window
// read from the backend's entrance reply and polled at the configured
// interval, and a completion on the wall credited through the provider's call.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/offerwall/OfferwallSaleChecker.h"
#include "ads/offerwall/OfferwallTapjoy.h"
#include "ads/offerwall/TapJoyRewardRequesterForTests.h"
#include "core/crypto/Crypto.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "sdk/offerwall/OfferwallClient.h"

namespace offerwall_wall_test {

namespace {

using Engine::Json;
using InfoContent = OfferwallTapjoy::InfoContent;

// The service runs on a node against a scripted OfferwallSdk::Client, and the frame driver moves
// time by hand. Start creates the component, so whatever a test scripts before it governs the
// first connection and the first placement request; later changes reach the running service
// because the sources read this object's members at each call. The sale checker is also tested
// alone, with its own sources and clock. The service's sources are static, so Wall clears them
// when it goes.
struct Wall {
    Engine::Testing::FrameDriver driver;
    OfferwallSdk::Client sdk;
    OfferwallTapjoy::Configuration configuration;
    bool dataReady = true, online = true;
    std::vector<InfoContent> dialogs;
    std::vector<bool> banner;
    int saleRequests = 0, saleActivations = 0;
    bool saleSeen = false;
    Json saleReply = Json::object();
    // This clock stands still while the driver advances, so a sale that runs at noon keeps running
    // however many polls a test lets pass.
    Engine::DateTime now{2026, 6, 1, 12, 0, 0};
    OfferwallTapjoy* service = nullptr;

    // No test that keeps the default of 30 s advances that far, so no repeated sale poll falls
    // into it.
    explicit Wall(float saleInterval = 30) {
        configuration.placementName = "wall";
        configuration.sdkKey = "key";
        configuration.intervalInSecondsOfTapjoyReconnectionTry = 3;
        configuration.intervalToCheckInternetConnection = 10;
        configuration.intervalToCheckSaleAvailability = saleInterval;
        auto& sources = OfferwallTapjoy::sources();
        sources = {};
        sources.sdk = [this] { return &sdk; };
        // The values are written even when the answer is false; the returned flag alone says
        // whether they may be used.
        sources.configuration = [this](OfferwallTapjoy::Configuration& out) {
            out = configuration;
            return dataReady;
        };
        sources.userId = [] { return std::string("42"); };
        sources.isConnected = [this] { return online; };
        sources.openInfoDialog = [this](InfoContent content) { dialogs.push_back(content); };
        sources.storeBanner = [this](bool dismissed) { banner.push_back(dismissed); };
        sources.saleHasBeenSeen = [this] { return saleSeen; };
        sources.saleActivated = [this] { ++saleActivations; };
        // The reply is delivered inside the request, so the sale state is settled when the call
        // returns; the second callback is never used.
        sources.sale.requestSaleData = [this](auto onReply, auto) {
            ++saleRequests;
            onReply(saleReply);
        };
        sources.sale.utcNow = [this](Engine::DateTime& out) {
            out = now;
            return true;
        };
        sources.sale.friendlyTime = [](Engine::TimeSpan left) {
            return std::to_string(static_cast<int64_t>(left.TotalSeconds())) + "s";
        };
    }
    ~Wall() { OfferwallTapjoy::sources() = {}; }
    // Kept apart from the constructor, so that scripted failures and subscriptions made before
    // this call cover the very first attempt.
    void Start() {
        service = Engine::Node::Create("ServiceManager")->AddComponent<OfferwallTapjoy>();
        driver.Step();
    }
};

TEST(OfferwallWallTest, ItConnectsWithTheUsersIdAndLoadsThePlacementOnceTheDataIsThere) {
    Wall wall;
    wall.dataReady = false;
    wall.Start();
    // Ten frames without data show that the service really waits, and is not merely a frame late.
    wall.driver.Step(10);
    EXPECT_FALSE(wall.sdk.IsConnected()) << "connected before the configuration was loaded";
    wall.dataReady = true;
    // Nothing is started again here: the service that was left waiting has to notice the data by
    // itself.
    wall.driver.Step(2);
    EXPECT_TRUE(wall.service->isInitilized);
    EXPECT_TRUE(wall.sdk.IsConnected());
    EXPECT_EQ(wall.sdk.userId(), "42");
    EXPECT_TRUE(wall.sdk.userConsent());
    EXPECT_TRUE(wall.service->CheckOfferwallAvailability());
}

TEST(OfferwallWallTest, AFailedConnectionIsTriedAgainAfterTheInterval) {
    Wall wall;
    // Start uses up the first failure and the retry at 3 s the second, so the attempt at about 6 s
    // connects. Each advance of 3.1 s goes just past one interval and stays well short of the
    // next.
    wall.sdk.failNextConnections = 2;
    wall.Start();
    EXPECT_FALSE(wall.sdk.IsConnected());
    wall.driver.Advance(3.1);
    EXPECT_FALSE(wall.sdk.IsConnected()) << "the second attempt was scripted to fail too";
    wall.driver.Advance(3.1);
    EXPECT_TRUE(wall.sdk.IsConnected());
}

TEST(OfferwallWallTest, AFailedPlacementRequestIsAskedAgainEveryThreeSecondsUntilItLoads) {
    Wall wall;
    wall.sdk.failNextRequests = 3;
    int requests = 0;
    // Failures and successes raise the same counter, so it holds the requests answered. Both
    // subscriptions come before Start, or the first request would be missed.
    auto failures =
        wall.sdk.onRequestFailure.Subscribe([&](const std::string&, const std::string&) { ++requests; });
    auto successes = wall.sdk.onRequestSuccess.Subscribe([&](const std::string&) { ++requests; });
    wall.Start();
    EXPECT_EQ(requests, 1);
    wall.driver.Advance(2.9);
    EXPECT_EQ(requests, 1);
    wall.driver.Advance(0.2);
    EXPECT_EQ(requests, 2);
    // The clock goes from about 3.1 to 9.2 s and takes in the attempts at 6 and 9 s. The three
    // scripted failures are spent at 0, 3 and 6 s, so the fourth request, at 9 s, loads.
    wall.driver.Advance(6.1);
    EXPECT_EQ(requests, 4);
    EXPECT_TRUE(wall.service->CheckOfferwallAvailability());
    // Nine seconds would hold three more requests if the retry were still running.
    wall.driver.Advance(9);
    EXPECT_EQ(requests, 4) << "the retry went on after a success";
}

TEST(OfferwallWallTest, TheWallShowsWhenReadyAndOtherwiseTheInfoDialogSaysWhy) {
    Wall wall;
    // With the content held back the placement does not become ready, so the attempt to show ends
    // in the dialog instead of an open wall.
    wall.sdk.holdContent = true;
    wall.Start();
    int shown = 0;
    auto show = wall.service->OnOfferwallTapjoyShow.Subscribe([&] { ++shown; });
    wall.service->ShowOfferwall();
    EXPECT_EQ(wall.dialogs, std::vector<InfoContent>{InfoContent::NotConnected});
    EXPECT_FALSE(wall.sdk.wallOpen());

    wall.sdk.holdContent = false;
    // The test asks for the content itself instead of waiting for a retry, and the reply is there
    // when the call returns.
    wall.service->RequestContent();
    ASSERT_TRUE(wall.service->CheckOfferwallAvailability());
    EXPECT_EQ(wall.banner, std::vector<bool>{false}) << "the store's banner hears of the ready content";
    wall.service->ShowOfferwall();
    EXPECT_TRUE(wall.sdk.wallOpen());
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(wall.service->CheckOfferwallAvailability()) << "shown content is used up";

    wall.sdk.CloseWall();
    EXPECT_TRUE(wall.service->CheckOfferwallAvailability()) << "the content was not asked for again";
    EXPECT_EQ(wall.dialogs, (std::vector<InfoContent>{InfoContent::NotConnected, InfoContent::GeneralInfo}));
    // Closing asks for new content, which gives the second false, and then tells the banner of the
    // dismissal, which gives the true. The fresh content is therefore announced before the
    // dismissal.
    EXPECT_EQ(wall.banner, (std::vector<bool>{false, false, true}));
}

TEST(OfferwallWallTest, ACompletedOfferIsCreditedThroughTheProvidersCallForTheUser) {
    Wall wall;
    std::vector<std::string> credits;
    wall.sdk.offers = {{"offer-1", "Try a game", 30}};
    // The user is the id from the userId source and the amount is the offer's own, which together
    // give 42:offer-1:30.
    wall.sdk.creditOffer = [&](const std::string& user, const OfferwallSdk::Offer& offer) {
        credits.push_back(user + ":" + offer.id + ":" + std::to_string(offer.currencyAmount));
    };
    wall.Start();
    EXPECT_FALSE(wall.sdk.CompleteOffer("offer-1")) << "completed on a closed wall";
    wall.service->ShowOfferwall();
    // A completion needs both an open wall and a listed offer: offer-1 failed before the wall was
    // shown, offer-9 fails on the open wall, and neither leaves a credit.
    EXPECT_FALSE(wall.sdk.CompleteOffer("offer-9"));
    EXPECT_TRUE(wall.sdk.CompleteOffer("offer-1"));
    EXPECT_EQ(credits, std::vector<std::string>{"42:offer-1:30"});
}

TEST(OfferwallWallTest, TheSaleIsOnBetweenItsDatesAndOffWithoutItsKeys) {
    struct Case {
        const char* name;
        Json reply;
        bool on;
        bool seenCleared;
    };
    // The clock below stands at 12:00 on 1 June 2026 and the texts are read day first; read month
    // first, the running sale would lie in January and be off. A sale that has not begun is off
    // but keeps its seen mark, while a reply without usable keys clears the mark as well.
    const Case cases[] = {
        {"running",
         {{"msg", "m"}, {"dateStart", "01/06/2026 11:00:00"}, {"dateEnd", "01/06/2026 14:00:00"}},
         true,
         false},
        {"not begun",
         {{"msg", "m"}, {"dateStart", "01/06/2026 13:00:00"}, {"dateEnd", "01/06/2026 14:00:00"}},
         false,
         false},
        {"no message",
         {{"dateStart", "01/06/2026 11:00:00"}, {"dateEnd", "01/06/2026 14:00:00"}},
         false,
         true},
        {"no end", {{"msg", "m"}, {"dateStart", "01/06/2026 11:00:00"}}, false, true},
        {"a null start",
         {{"msg", "m"}, {"dateStart", nullptr}, {"dateEnd", "01/06/2026 14:00:00"}},
         false,
         true},
        {"a start that is no date",
         {{"msg", "m"}, {"dateStart", "soon"}, {"dateEnd", "01/06/2026 14:00:00"}},
         false,
         true},
        {"no object", Json::array(), false, true},
    };
    for (const Case& c : cases) {
        int cleared = 0;
        OfferwallSaleChecker::Sources sources;
        sources.utcNow = [](Engine::DateTime& out) {
            out = Engine::DateTime(2026, 6, 1, 12, 0, 0);
            return true;
        };
        sources.clearSaleSeen = [&] { ++cleared; };
        OfferwallSaleChecker checker(sources);
        // The sale is switched on beforehand, so an off result comes from the reply and not from
        // the starting value.
        checker.SetIsSalesOn(true);
        checker.HandleSaleReply(c.reply);
        EXPECT_EQ(checker.isSalesOn(), c.on) << c.name;
        // Whether the mark was cleared matters here, not how often.
        EXPECT_EQ(cleared != 0, c.seenCleared) << c.name;
    }
}

TEST(OfferwallWallTest, TheTimerTextRunsToTheEndAndThenSwitchesTheSaleOff) {
    Engine::DateTime now(2026, 6, 1, 12, 0, 0);
    OfferwallSaleChecker::Sources sources;
    // The clock is captured by reference, so changing the local variable moves the checker's time.
    sources.utcNow = [&](Engine::DateTime& out) {
        out = now;
        return true;
    };
    sources.friendlyTime = [](Engine::TimeSpan left) {
        return std::to_string(static_cast<int64_t>(left.TotalSeconds())) + "s";
    };
    OfferwallSaleChecker checker(sources);
    checker.HandleSaleReply(
        {{"msg", "m"}, {"dateStart", "01/06/2026 11:00:00"}, {"dateEnd", "01/06/2026 12:01:00"}});
    ASSERT_TRUE(checker.isSalesOn());
    EXPECT_EQ(checker.UpdateTimerText(), "60s");
    now = Engine::DateTime(2026, 6, 1, 12, 1, 0);
    // At the very second of the end the time left is zero, and that already counts as over. The
    // call that reads the text is also the one that switches the sale off.
    EXPECT_EQ(checker.UpdateTimerText(), "");
    EXPECT_FALSE(checker.isSalesOn());
    // Without a clock the time left is the least there is.
    OfferwallSaleChecker clockless(OfferwallSaleChecker::Sources{});
    // The least time span lies below zero, so a caller that compares it with zero sees a sale that
    // is over.
    EXPECT_EQ(clockless.GetTimeRemaining(), Engine::TimeSpan::MinValue());
}

TEST(OfferwallWallTest, TheSaleIsPolledAtItsIntervalAndAnnouncedUntilSeen) {
    Wall wall(5);
    wall.saleReply = {{"msg", "m"}, {"dateStart", "01/06/2026 11:00:00"}, {"dateEnd", "01/06/2026 14:00:00"}};
    wall.Start();
    // Start polls at once and the next poll is due at 5 s, so 4.9 s is just short of it and 5.1 s
    // just past it.
    EXPECT_EQ(wall.saleRequests, 1);
    wall.driver.Advance(4.9);
    EXPECT_EQ(wall.saleRequests, 1);
    wall.driver.Advance(0.2);
    EXPECT_EQ(wall.saleRequests, 2);
    // Each poll that finds the sale running announces it again as long as it has not been seen.
    EXPECT_EQ(wall.saleActivations, 2);
    wall.saleSeen = true;
    // The poll at about 10 s still takes place and makes the third request; the seen mark holds
    // back only the announcement.
    wall.driver.Advance(5);
    EXPECT_EQ(wall.saleActivations, 2) << "a seen sale was announced again";
    // The store's banner stops the service's own polling while it polls itself.
    wall.service->StopCheckOfferwallSaleAvailability();
    // Twenty seconds would hold four polls at this interval, yet the count stays at 3.
    wall.driver.Advance(20);
    EXPECT_EQ(wall.saleRequests, 3);
    wall.service->StartCheckOfferwallSaleAvailability();
    wall.service->StartCheckOfferwallSaleAvailability();
    // The first start polls at once and the second adds no request, so the count goes from 3 to 4
    // and not to 5.
    EXPECT_EQ(wall.saleRequests, 4) << "a second start ran a second poll";
}

#if defined(MOORFIELD_DEV)
TEST(OfferwallWallTest, TheTestersCreditCallIsSignedWithTheDevelopmentSecretOnly) {
    std::string secret;
    std::vector<std::string> posted;
    TapJoyRewardRequesterForTests::Sources sources;
    sources.backendRoot = [] { return std::string("http://127.0.0.1:9/"); };
    // The secret is read at each call, so the same tool sees the value that is set further down.
    sources.testSecret = [&] { return secret; };
    sources.localFileTime = [] { return int64_t{133000000000000000}; };
    sources.post = [&](const std::string& url, auto done) {
        posted.push_back(url);
        // The post is answered inside the call, so the list is complete when SendReward returns.
        done(200, "", "{}");
    };
    TapJoyRewardRequesterForTests tool(sources);
    EXPECT_FALSE(tool.SendReward("42", 30)) << "a call was made without a development secret";
    EXPECT_TRUE(posted.empty());

    secret = "dev-secret";
    ASSERT_TRUE(tool.SendReward("42", 30));
    const std::string id = "42-133000000000000000";
    // The expected verifier is the hex MD5 of id, user, amount and secret joined by colons;
    // another order or separator would give another value. The secret enters only the hash and
    // does not appear in the URL.
    const std::string verifier = Moorfield::Core::Crypto::ToHex(
        Moorfield::Core::Crypto::Md5(Moorfield::Core::Crypto::AsBytes(id + ":42:30:dev-secret")));
    EXPECT_EQ(posted,
              std::vector<std::string>{"http://127.0.0.1:9/tapJoyCallback?display_multiplier=1.0&currency=30"
                                       "&snuid=42&id=" +
                                       id + "&verifier=" + verifier});
}
#endif

}  // namespace

}  // namespace offerwall_wall_test
