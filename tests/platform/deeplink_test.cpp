// Deep links: the parser and its refusals, the configured schemes, and the
// service's flow on the frame clock (the wait for the game, the business, the
// content, the actions, each link's own time-out, the stored link dropped at
// start).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "platform/deeplink/DeeplinkActions.h"
#include "platform/deeplink/DeeplinkService.h"
#include "platform/records/DeeplinkConfigurationData.h"
#include "platform/records/DeeplinkURLData.h"

namespace deeplink_test {

namespace {

using namespace Features::Deeplink;

// Runs one table of links through the parser. A row names the link, whether it parses, the
// key-value pairs it must give and the content type. The type defaults to Permanent, so the one
// row with the host "event" is the one that states another.
TEST(DeeplinkParser, ReadsTheQueryAsWrittenAndRefusesWhatIsNoLink) {
    struct Case {
        std::string url;
        bool parses;
        std::vector<std::pair<std::string, std::string>> pairs;
        UserDataContent type = UserDataContent::Permanent;
    };
    // One byte over the limit for a part, the shortest value that has to be refused.
    const std::string longValue(DeeplinkParserUtility::kMaxPartBytes + 1, 'a');
    std::string manyPairs = "moorfield://x?";
    // The loop runs up to and including kMaxPairs, so the link holds kMaxPairs + 1 pairs:
    // k0=v&k1=v and so on, one more than is allowed.
    for (size_t i = 0; i <= DeeplinkParserUtility::kMaxPairs; ++i)
        manyPairs += (i ? "&k" : "k") + std::to_string(i) + "=v";
    // The row with the null byte passes its length, 28, by hand: 26 bytes up to "Store", the null
    // and the "x". Built from the bare literal, the string would end at byte 26 and be a link that
    // parses.
    const std::vector<Case> cases = {
        {"moorfield://store?screen=Store", true, {{"screen", "Store"}}},
        // The first value of a key wins.
        {"moorfield://x?screen=Store&screen=Leaderboard", true, {{"screen", "Store"}}},
        {"moorfield://event?action=Promo", true, {{"action", "Promo"}}, UserDataContent::TimeLimitedEvent},
        {"moorfield://x?action=Ads&type=Multiplier", true, {{"action", "Ads"}, {"type", "Multiplier"}}},
        // Behind a second "?" or "=" nothing is read.
        {"moorfield://x?screen=Store?screen=Map", true, {{"screen", "Store"}}},
        {"moorfield://x?offer=a=b", true, {{"offer", "a"}}},
        {"moorfield://x?offer=", true, {{"offer", ""}}},
        // Escapes stay as written.
        {"moorfield://x?screen=St%61re", true, {{"screen", "St%61re"}}},
        {"moorfield://x?offer=999999999999999999999999999999",
         true,
         {{"offer", "999999999999999999999999999999"}}},
        // No query, a pair without "=", an empty pair, an empty key.
        {"moorfield://store", false, {}},
        {"moorfield://x?screen", false, {}},
        {"moorfield://x?screen=Store&&action=Promo", false, {}},
        {"moorfield://x?screen=Store&", false, {}},
        {"moorfield://x?=Store", false, {}},
        // Malformed escapes, bytes that are no printable characters, no scheme.
        {"moorfield://x?screen=%zz", false, {}},
        {"moorfield://x?screen=Store%4", false, {}},
        {"moorfield://x?screen=Store%", false, {}},
        {"moorfield://x?screen=Sto re", false, {}},
        {std::string("moorfield://x?screen=Store\0x", 28), false, {}},
        {"moorfield://x?screen=St\xc3\xb6re", false, {}},
        {"moorfield://x?screen=Store\n", false, {}},
        {"://x?screen=Store", false, {}},
        {"1moorfield://x?screen=Store", false, {}},
        {"", false, {}},
        // Bounds: the whole link, the number of pairs, one value.
        {"moorfield://x?offer=" + std::string(DeeplinkParserUtility::kMaxLinkBytes, '1'), false, {}},
        {manyPairs, false, {}},
        {"moorfield://x?offer=" + longValue, false, {}},
    };
    // The loop stops at the first row whose outcome is wrong, because ASSERT_EQ returns from the
    // test. The reason from the parser is printed with the link, so a wrong refusal explains
    // itself.
    for (const Case& c : cases) {
        std::string why;
        const std::optional<DeeplinkURLData> parsed = DeeplinkParserUtility::ParseURL(c.url, &why);
        ASSERT_EQ(parsed.has_value(), c.parses) << c.url << ": " << why;
        // A refusal must give its reason through the second argument. The pairs and the type are
        // compared for parsed links alone, since there is no result to read otherwise.
        if (!parsed) {
            EXPECT_FALSE(why.empty()) << c.url;
            continue;
        }
        // Whole vectors are compared, so the order and the number of pairs count too: a repeated
        // key must leave one pair, not two.
        EXPECT_EQ(parsed->argsKeyValue, c.pairs) << c.url;
        EXPECT_EQ(parsed->type, c.type) << c.url;
        // The stored URL is the link byte for byte as it came in, not one rebuilt from its pairs.
        EXPECT_EQ(parsed->URL, c.url);
    }
}

TEST(DeeplinkParser, ActionKeysQueueInOrderWithoutRegardToCaseAndParametersMatchExactly) {
    // Four pairs go in and three actions come out. "type" is a parameter that an action reads
    // later, so it takes no place in the queue, even though it stands first in the link.
    auto parsed =
        DeeplinkParserUtility::ParseURL("moorfield://x?type=Timer&SCREEN=Store&offer=o1&Action=Trunks");
    ASSERT_TRUE(parsed);
    // Parsing alone keeps the pairs; this call turns the action keys among them into the queue, in
    // link order.
    parsed->ActionateArgs();
    EXPECT_EQ(parsed->ActionsQueue,
              (std::deque<DeeplinkActionType>{DeeplinkActionType::SCREEN, DeeplinkActionType::OFFER,
                                              DeeplinkActionType::ACTION}));
    // "SCREEN" was queued as an action regardless of its case, yet its value is found under the
    // spelling of the link alone. A key that is not there gives an empty string, not an error.
    EXPECT_EQ(parsed->GetValue("screen"), "") << "a parameter key matches exactly";
    EXPECT_EQ(parsed->GetValue("SCREEN"), "Store");
    EXPECT_EQ(parsed->GetValue("missing"), "");
}

// Checks both halves of the scheme test: how configured entries are normalised, and how a link's
// own scheme is compared with them.
TEST(DeeplinkSchemes, OnlyALinkOfAConfiguredSchemeIsTaken) {
    DeeplinkConfigurationData config;
    config.deeplinkHost.resize(2);
    config.deeplinkHost[0].scheme = "moorfield";
    // Written with capitals and a trailing "://" on purpose: Schemes() has to give it back in
    // lower case and without the separator.
    config.deeplinkHost[1].scheme = "Moorfield-Test://";
    EXPECT_EQ(config.Schemes(), (std::vector<std::string>{"moorfield", "moorfield-test"}));
    // The scheme ends at the first colon, so "moorfield:x" passes without slashes. It is compared
    // as a whole and without regard to case: "moorfieldx" is too long and "moor" too short, so
    // neither a prefix nor an extension matches.
    for (const auto& [url, taken] :
         std::vector<std::pair<std::string, bool>>{{"moorfield://x?screen=Store", true},
                                                   {"MOORFIELD://x?screen=Store", true},
                                                   {"moorfield:x?screen=Store", true},
                                                   {"moorfield-test://x?screen=Store", true},
                                                   // The scheme is the link's own, not a text anywhere in it.
                                                   {"https://evil.test/moorfield://?screen=Store", false},
                                                   {"https://evil.test/?moorfield=1&screen=Store", false},
                                                   {"moorfieldx://x?screen=Store", false},
                                                   {"moor://x?screen=Store", false},
                                                   {"x?moorfield://", false}})
        EXPECT_EQ(config.AcceptsScheme(url), taken) << url;
    // With no scheme configured nothing matches, so a missing configuration refuses links instead
    // of letting them through.
    DeeplinkConfigurationData none;
    EXPECT_FALSE(none.AcceptsScheme("moorfield://x?screen=Store"));
}

// The service on the frame clock with the game's side as plain fields.
class DeeplinkFlow : public ::testing::Test {
protected:
    // The hooks live outside the fixture, so both sets are emptied before they are filled. The
    // lambdas hold "this" and read the fields when they are called, which lets a test change the
    // state of the game between two frames.
    DeeplinkFlow() {
        DeeplinkService::Hooks& hooks = DeeplinkService::hooks();
        hooks = {};
        hooks.gameLoaded = [this] { return loaded; };
        hooks.loadingFinished = [this] { return loadingDone; };
        // An empty string means that nothing is in the way; any other text holds the link back and
        // ends up in the log as the reason.
        hooks.busyReason = [this] { return busy; };
        hooks.showMap = [this] { calls.push_back("map"); };
        hooks.contentMode = [this] { return content; };
        // Records the request and answers with canEnter, but does not change the content. A test
        // sets the content field itself when the switch is to be over.
        hooks.enterContent = [this](UserDataContent wanted) {
            calls.push_back(wanted == UserDataContent::TimeLimitedEvent ? "enter event" : "leave event");
            return canEnter;
        };
        // Compares with the content field, so a link for the event stays waiting until a test sets
        // that field.
        hooks.contentSettled = [this](UserDataContent wanted) { return content == wanted; };
        hooks.launchUrl = [this] { return launch; };
        DeeplinkActionHooks& actions = actionHooks();
        actions = {};
        // One screen at a time can be locked. With the default, ScreenID::None, every real screen
        // is open.
        actions.canHudButtonBeEnabled = [this](ScreenID screen) { return screen != locked; };
        actions.showScreen = [this](ScreenID screen) {
            calls.push_back(std::string("show ") + ScreenIDName(screen));
        };
        actions.openLockedBubble = [this](ScreenID screen) {
            calls.push_back(std::string("bubble ") + ScreenIDName(screen));
        };
        actions.openOfferwall = [this] { calls.push_back("offerwall"); };
        // Knows one crate in two spellings, so "gold" alone is an unknown type and "storegold" a
        // known one.
        actions.isCrateType = [](const std::string& type) {
            return type == "StoreGold" || type == "storegold";
        };
        actions.openCrate = [this](const std::string& type) {
            calls.push_back("crate " + type);
            return true;
        };
        // Leaves no entry in calls, so a promo link shows nothing there but the map.
        actions.showPromo = [this] { return promoRuns; };
        actions.adAvailable = [this] { return adReady; };
        actions.playMultiplierAd = [this] { calls.push_back("multiplier video"); };
        actions.consumeOffer = [this](const std::string& offer) { calls.push_back("offer " + offer); };
    }
    // The hooks hold a pointer to this fixture and would outlive it, so they are emptied here. The
    // stored link is deleted as well, or the next test would find it at its start.
    ~DeeplinkFlow() override {
        DeeplinkService::hooks() = {};
        actionHooks() = {};
        Engine::Prefs::DeleteKey(DeeplinkService::LAST_URL_KEY);
    }

    // Brings the service up and runs one frame. Whatever the start has to see, such as a launch
    // link, a stored link or an unloaded game, must be set before this call.
    DeeplinkService* Start() {
        node = Engine::Node::Create("ServiceManager");
        service = node->AddComponent<DeeplinkService>();
        service->Initialize();
        driver.Step();
        return service;
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    Engine::Node* node = nullptr;
    DeeplinkService* service = nullptr;
    // The defaults describe a game that is ready: loaded, past its loading screen and able to
    // change content. A test sets only what should stand in the way.
    bool loaded = true, loadingDone = true, canEnter = true, promoRuns = false, adReady = false;
    std::string busy, launch;
    UserDataContent content = UserDataContent::Permanent;
    ScreenID locked = ScreenID::None;
    // One list for all the hooks that act, so a comparison checks the order across them as well as
    // the calls themselves.
    std::vector<std::string> calls;
};

// Leads one link through the two waits one after the other, first for the game and then for its
// business, and checks what is stored and logged on the way.
TEST_F(DeeplinkFlow, ALinkWaitsForTheGameAndItsBusinessThenShowsTheMapAndRunsOnce) {
    loaded = false;
    Start();
    service->ManualTrigger("moorfield://store?screen=Store");
    driver.Advance(3);
    EXPECT_TRUE(calls.empty()) << "the game is not loaded yet";
    // Set before loaded turns true; the other way round the link would be free to run as soon as a
    // frame passed.
    busy = "a story scene plays";
    loaded = true;
    driver.Advance(3);
    EXPECT_TRUE(service->isInitialized());
    EXPECT_EQ(service->linkReceived(), "moorfield://store?screen=Store");
    EXPECT_EQ(DeeplinkService::lastPendingURL(), "moorfield://store?screen=Store") << "stored while it waits";
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "the link waits: a story scene plays"));
    busy.clear();
    driver.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"map", "show Store"}));
    // Once the link has run, both the link in hand and its stored copy are gone, so a later start
    // has nothing left to drop.
    EXPECT_EQ(service->linkReceived(), "");
    EXPECT_EQ(DeeplinkService::lastPendingURL(), "");
    EXPECT_EQ(service->linksRun(), 1);
}

TEST_F(DeeplinkFlow, TheSameLinkTwiceInFlightRunsOnceAndAgainOnceItHasRun) {
    Start();
    // Being busy keeps the first link in flight, so the second call meets it still waiting.
    busy = "a purchase is being processed";
    service->ManualTrigger("moorfield://x?screen=Store");
    service->ManualTrigger("moorfield://x?screen=Store");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the same link is already on its way"));
    busy.clear();
    driver.Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"map", "show Store"}));
    // The check for a repeated link covers the one in flight, not those that have run, so the same
    // text is accepted again.
    service->ManualTrigger("moorfield://x?screen=Store");
    driver.Step(3);
    // Two links run with two calls each, the map and the screen, make four.
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(service->linksRun(), 2);
}

TEST_F(DeeplinkFlow, EveryRefusalIsLoggedAndLeavesTheServiceIdle) {
    Start();
    // A foreign scheme, a malformed escape, 5000 bytes without a scheme and a control byte. No
    // frame passes between the call and the checks, so the refusal has to happen inside
    // ManualTrigger.
    for (const std::string& url :
         {std::string("https://evil.test/?moorfield=1&screen=Store"), std::string("moorfield://x?screen=%zz"),
          std::string(5000, 'm'), std::string("moorfield://x?screen=Store\x01")}) {
        // The log keeps the warnings of earlier links, so each link must raise the count instead
        // of merely finding a warning there.
        const size_t before = log.Count(Engine::LogType::Warning);
        service->ManualTrigger(url);
        EXPECT_GT(log.Count(Engine::LogType::Warning), before) << url;
        EXPECT_EQ(service->linkReceived(), "") << url;
    }
    // Taken, but it cannot be read: dropped at once, not held until the time-out.
    service->ManualTrigger("moorfield://x?screen=Store&&screen=Map");
    // The empty pair gets past ManualTrigger and is found when the link is read on the frame
    // clock, which is why frames must pass before the warning is there.
    driver.Step(2);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "is no key=value pair"));
    EXPECT_EQ(service->linkReceived(), "");
    EXPECT_EQ(DeeplinkService::lastPendingURL(), "");
    EXPECT_TRUE(calls.empty());
}

// The clock adds up to 5 + 585 = 590 s when B arrives and to 620 s after the last wait. A's 600 s
// are then over, while B is 30 s old and must still be waiting.
TEST_F(DeeplinkFlow, EachLinkHasItsOwnTimeOut) {
    Start();
    service->ManualTrigger("moorfield://a?screen=Store");
    driver.Advance(5);
    ASSERT_EQ(service->linksRun(), 1) << "link A ran at once";
    driver.Advance(585);
    busy = "a boss fight is about to start";
    service->ManualTrigger("moorfield://b?screen=Map");
    driver.Advance(30);  // past 600 s from A's acceptance
    EXPECT_EQ(service->linkReceived(), "moorfield://b?screen=Map") << "A's time-out does not touch B";
    busy.clear();
    // B runs once nothing holds it back, which shows that it was still alive and not merely still
    // displayed.
    driver.Step(2);
    EXPECT_EQ(service->linksRun(), 2);
    EXPECT_EQ(calls.back(), "show Map");
}

// 599 s leave the link waiting and 2 s more, 601 in all, drop it, so the limit is pinned between
// the two.
TEST_F(DeeplinkFlow, ALinkThatCannotRunWithinItsTimeOutIsDroppedAndLogged) {
    Start();
    busy = "the screens are busy";
    service->ManualTrigger("moorfield://x?screen=Store");
    driver.Advance(599);
    EXPECT_EQ(service->linkReceived(), "moorfield://x?screen=Store");
    driver.Advance(2);
    EXPECT_EQ(service->linkReceived(), "");
    EXPECT_EQ(DeeplinkService::lastPendingURL(), "");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "could not run within 600 s"));
    // With the way free again, a link that was only hidden would run now; the empty list shows
    // that it is gone.
    busy.clear();
    driver.Advance(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DeeplinkFlow, ALinkTheLastRunLeftIsDroppedAtStartAndTheSameLinkLaterRunsOnce) {
    // Stored before the service exists, as if an earlier run had ended with the link still
    // waiting.
    DeeplinkService::SetLastPendingURL("moorfield://x?offer=gift");
    Start();
    driver.Advance(2);
    EXPECT_TRUE(calls.empty()) << "the stored link is not run again";
    EXPECT_EQ(DeeplinkService::lastPendingURL(), "");
    // The dropped link must not count as one in flight, or this call would be refused as a
    // repetition.
    service->ManualTrigger("moorfield://x?offer=gift");
    driver.Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"map", "offer gift"}));
}

TEST_F(DeeplinkFlow, TheLinkGivenAtStartRunsOnceTheGameIsReady) {
    launch = "moorfield://x?screen=Store&offer=abc";
    // The game counts as loaded here while its loading screen still shows, so this checks that the
    // second condition holds a link back on its own.
    loadingDone = false;
    Start();
    driver.Advance(2);
    EXPECT_TRUE(calls.empty()) << "not while the boot's loading screen shows";
    loadingDone = true;
    driver.Step(3);
    // Both actions of the link run in the order of its query, after a single return to the map.
    EXPECT_EQ(calls, (std::vector<std::string>{"map", "show Store", "offer abc"}));
}

// Two links for the event: one waits until the switch is complete, the other is turned away at the
// door.
TEST_F(DeeplinkFlow, AnEventLinkEntersTheEventFirstAndALinkThatCannotIsDropped) {
    Start();
    service->ManualTrigger("moorfield://event?screen=Store");
    driver.Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"map", "enter event"}));
    // Ends the switch. Until now contentSettled was false, so the screen action had to wait behind
    // "enter event".
    content = UserDataContent::TimeLimitedEvent;
    driver.Step(2);
    EXPECT_EQ(calls.back(), "show Store");

    calls.clear();
    content = UserDataContent::Permanent;
    // Makes enterContent answer false. The attempt still shows in calls, because the hook records
    // before it answers, but no action follows and the link is given up.
    canEnter = false;
    service->ManualTrigger("moorfield://event?screen=Map");
    driver.Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"map", "enter event"}));
    EXPECT_EQ(service->linkReceived(), "");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the event cannot be entered now"));
}

TEST_F(DeeplinkFlow, TheActionsOfTheScreenKeyAndWhatTheyDoWithUnknownValues) {
    Start();
    struct Case {
        std::string query;
        std::vector<std::string> calls;
    };
    // Offerwall is no plain screen: it opens the store first and the wall over it. A crate type is
    // handed on as the link spells it, and an offer of any length shown here goes through uncut,
    // whereas an unknown screen or action does nothing.
    const std::vector<Case> cases = {
        {"screen=Store", {"show Store"}},
        {"screen=store", {}},  // values match exactly
        {"screen=Map", {"show Map"}},
        {"screen=SeasonPass", {"show SeasonPass"}},
        {"screen=None", {}},
        {"screen=Nowhere", {}},
        {"screen=" + std::string(200, 'S'), {}},
        {"screen=Offerwall", {"show Store", "offerwall"}},
        {"action=Trunks&type=storegold", {"crate storegold"}},
        {"action=Promo", {}},
        {"action=Dance", {}},
        {"offer=" + std::string(200, '9'), {"offer " + std::string(200, '9')}},
    };
    int n = 0;
    for (const Case& c : cases) {
        calls.clear();
        // Each link its own path, so a value repeated is no repeated link.
        service->ManualTrigger("moorfield://x" + std::to_string(n++) + "?" + c.query);
        // These frames let the link finish. One still waiting would be replaced by the next link,
        // and its calls would be missing or land in the wrong row.
        driver.Step(3);
        // The map is expected for each row, also where the value is unknown: the link is taken and
        // the map shown before the action finds that it has nothing to do.
        std::vector<std::string> expected = {"map"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(calls, expected) << c.query;
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Screen ID Nowhere is not defined in game"));
}

// Locks the store for two links. The first is answered with the bubble; the second goes through
// the store to reach the offer wall, so it ends after the map with neither bubble nor wall.
TEST_F(DeeplinkFlow, ALockedScreenShowsItsBubbleAndALockedStoreKeepsTheOfferWallShut) {
    Start();
    locked = ScreenID::Store;
    service->ManualTrigger("moorfield://a?screen=Store");
    driver.Step(3);
    service->ManualTrigger("moorfield://b?screen=Offerwall");
    driver.Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"map", "bubble Store", "map"}));
}

// Unlike an unknown screen, which is passed over, an unknown crate type ends the whole link: the
// screen=Store behind it never shows, and the link is cleared rather than tried again.
TEST_F(DeeplinkFlow, ACrateTypeThatNamesNoneFailsAndTheLinksLaterActionsAreDropped) {
    Start();
    service->ManualTrigger("moorfield://x?action=Trunks&type=gold&screen=Store");
    driver.Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"map"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "\"gold\" is no crate type"));
    EXPECT_EQ(service->linkReceived(), "");
}

TEST_F(DeeplinkFlow, TheMultiplierVideoWaitsUntilAVideoIsAvailable) {
    Start();
    service->ManualTrigger("moorfield://x?action=Ads&type=Multiplier");
    // The map shows at once and then the action itself waits, so a link can be held up in the
    // middle of its queue and not just before it.
    driver.Advance(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"map"}));
    adReady = true;
    driver.Step(2);
    EXPECT_EQ(calls.back(), "multiplier video");
    // An unknown variant is logged as an error instead of waiting for a video.
    service->ManualTrigger("moorfield://y?action=Ads&type=Gold");
    driver.Step(3);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Ads variant Gold not available"));
}

// One link waits at a time. A different link takes its place, and the replaced one neither runs
// nor counts in linksRun, which stays at 1.
TEST_F(DeeplinkFlow, ANewerLinkReplacesTheOneWaiting) {
    Start();
    busy = "an ad plays";
    service->ManualTrigger("moorfield://a?screen=Store");
    service->ManualTrigger("moorfield://b?screen=Map");
    busy.clear();
    driver.Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"map", "show Map"}));
    EXPECT_EQ(service->linksRun(), 1);
}

}  // namespace

}  // namespace deeplink_test
