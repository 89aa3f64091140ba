// The offerwall entrance on the map: when it shows, when its sale look is on,
// and what a tap opens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "map/OfferWallMapScreen.h"
#include "tests/ui/ScreenTesting.h"

namespace offerwall_entrance_test {

namespace {

// Stands in for everything the entrance asks of the game. The rules are static and their lambdas
// capture this object, so it must stay where it was built, and the destructor clears them before
// the captured fields go away.
struct Entrance {
    ScreenTest::Scene scene;
    OfferWallMapScreen* entrance = nullptr;
    Engine::Node *box = nullptr, *free = nullptr, *sale = nullptr;
    // Noon is the reference for the sale windows below. It moves only when a test assigns it, not
    // when the driver advances.
    Engine::DateTime now{2026, 6, 1, 12, 0, 0};
    int32_t season = 5, minimumSeason = 0;
    bool creditsReceived = false;
    Engine::Json reply = Engine::Json::object();
    int requests = 0, walls = 0, freeOffers = 0;

    Entrance() {
        auto& rules = OfferWallMapScreen::rules();
        rules = {};
        rules.minimumRequiredSeason = [this] { return minimumSeason; };
        rules.permanentSeasonIndex = [this] { return season; };
        // Answers inside the request itself, with the reply as it stands at that moment. The
        // second callback is never called, so these tests cover replies that arrive.
        rules.requestSaleData = [this](auto onReply, auto) {
            ++requests;
            onReply(reply);
        };
        rules.allFreeOfferCreditsReceived = [this] { return creditsReceived; };
        rules.showOfferwall = [this] { ++walls; };
        rules.openFreeOffers = [this] { ++freeOffers; };
        rules.utcNow = [this] { return now; };
        // The map is made the current screen before the entrance exists, so the entrance starts
        // out on the map.
        scene.screens->ShowScreen(ScreenID::Map);
        box = Engine::Node::Create("Entrance", scene.canvas);
        free = Engine::Node::Create("Free", box);
        sale = Engine::Node::Create("Sale", box);
        entrance = box->AddComponent<OfferWallMapScreen>();
        entrance->container.Set(box);
        entrance->freeStateObj.Set(free);
        entrance->SaleStateObj.Set(sale);
        entrance->msgtext.Set(Engine::Node::Create("Message", sale)->AddComponent<Engine::RichText>());
        entrance->timertext.Set(Engine::Node::Create("Timer", sale)->AddComponent<Engine::RichText>());
    }
    ~Entrance() { OfferWallMapScreen::rules() = {}; }
    // Only stores the answer. The entrance sees it at its next request, so call this before the
    // first step or before another Setup.
    void Reply(const std::string& start, const std::string& end) {
        reply = {{"msg", "Double gems!"}, {"dateStart", start}, {"dateEnd", end}};
    }
};

TEST(OfferwallEntranceTest, TheSaleLookFollowsTheSaleWindow) {
    struct Case {
        const char *start, *end;
        bool sale;
    };
    // Against a clock at 12:00, the rows are a running sale, one not yet begun, an unreadable
    // start, an unreadable end, and one that ended at 11:30. The strings put the day before the
    // month.
    const Case cases[] = {
        {"01/06/2026 11:00:00", "01/06/2026 14:00:00", true},
        {"01/06/2026 13:00:00", "01/06/2026 14:00:00", false},
        {"garbage", "01/06/2026 14:00:00", false},
        {"01/06/2026 11:00:00", "never", false},
        {"01/06/2026 11:00:00", "01/06/2026 11:30:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        Entrance e;
        e.Reply(c.start, c.end);
        e.scene.driver.Step();
        EXPECT_EQ(e.entrance->IsSalesOn(), c.sale);
        EXPECT_EQ(e.sale->activeSelf(), c.sale);
        EXPECT_EQ(e.free->activeSelf(), !c.sale);
    }
}

TEST(OfferwallEntranceTest, ASaleEndsAtTheFirstCountdownAfterItsEnd) {
    Entrance e;
    e.Reply("01/06/2026 11:00:00", "01/06/2026 12:00:05");
    e.scene.driver.Step();
    ASSERT_TRUE(e.entrance->IsSalesOn());
    // One second past the end of the sale. The look changes only when the countdown next runs, so
    // the frames below advance a little over a second.
    e.now = Engine::DateTime(2026, 6, 1, 12, 0, 6);
    e.scene.driver.Advance(1.1);
    EXPECT_FALSE(e.entrance->IsSalesOn());
}

TEST(OfferwallEntranceTest, TapsOpenTheFreeOffersUntilTheyAreDoneAndTheWallOtherwise) {
    Entrance e;
    // The reply is still an empty object here, so there is no sale and the tap depends on the free
    // offers alone.
    e.scene.driver.Step();
    e.entrance->ShowOfferWall();
    EXPECT_EQ(e.freeOffers, 1);
    EXPECT_EQ(e.walls, 0);
    e.creditsReceived = true;
    e.entrance->ShowOfferWall();
    EXPECT_EQ(e.walls, 1);
    e.Reply("01/06/2026 11:00:00", "01/06/2026 14:00:00");
    // The free offers are open again, yet the tap must go to the wall: a running sale comes before
    // them. Setup is called again to fetch the new reply.
    e.creditsReceived = false;
    e.entrance->Setup(false);
    e.entrance->ShowOfferWall();
    EXPECT_EQ(e.walls, 2);
    EXPECT_EQ(e.freeOffers, 1);
}

TEST(OfferwallEntranceTest, ItShowsFromItsSeasonOnlyOnTheMapAndAsksAgainOnReturn) {
    Entrance e;
    e.season = 2;
    e.minimumSeason = 3;
    e.scene.driver.Step();
    EXPECT_FALSE(e.box->activeSelf());
    EXPECT_EQ(e.requests, 0);
    e.entrance->CheckVisibility();
    EXPECT_TRUE(e.box->activeSelf());
    EXPECT_EQ(e.requests, 1);
    e.scene.screens->ShowScreen(ScreenID::Store);
    EXPECT_FALSE(e.box->activeSelf());
    // Coming back raises the count from 1 to 2, so the sale data is asked for anew and not kept
    // from the earlier visit.
    e.scene.screens->ShowScreen(ScreenID::Map);
    EXPECT_TRUE(e.box->activeSelf());
    EXPECT_EQ(e.requests, 2);
}

}  // namespace

}  // namespace offerwall_entrance_test
