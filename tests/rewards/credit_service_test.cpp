// The credit format of the backend's "credits" key, giving an entry exactly
// once (the claim comes first and survives a restart), and amounts from
// outside that are refused.

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "rewards/credits/CreditService.h"
#include "support/FakeUserDataService.h"

namespace credit_service_test {

namespace {

using Engine::ParseJson;

// A credit that is no CurrencyCredit gives "?", so a wrong type shows up as a readable mismatch in
// the comparison. The %g form prints 100.0 as "100" but keeps six significant digits, so expected
// amounts in the tables must be short.
std::string Amount(const Credit& credit) {
    const auto* currency = dynamic_cast<const CurrencyCredit*>(&credit);
    if (currency == nullptr)
        return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%g", currency->amount);
    return text;
}

// The player and the claimed ids belong to the fixture and not to the service, so replacing the
// service alone stands for a restart with the same save. The service is declared last and so
// destroyed first, before the members its callbacks reach through `this`.
class CreditServiceTest : public ::testing::Test {
protected:
    void SetUp() override { service = Make(); }
    // Wires a fresh service to the same player and claimed set. Tests call it again midway to drop
    // the queue and the entries in hand while keeping what was saved.
    std::unique_ptr<CreditService> Make() {
        auto made = std::make_unique<CreditService>();
        made->AddStandardCreditTypes();
        made->claims.isClaimed = [this](const std::string& id) { return claimed.count(id) > 0; };
        // A set hides a repeated claim, so giving twice has to be detected through the player's
        // currency calls.
        made->claims.claim = [this](const std::string& id) { claimed.insert(id); };
        // All four ports are the one fake, so its calls and balances cover the credits of every
        // kind together.
        made->context().ports = [this] { return LootPorts{&player, &player, &player, &player}; };
        return made;
    }
    // "kind amount" of every queued credit, entry by entry.
    std::vector<std::string> Queued() const {
        // An entry "a" with 5 coins and 100 cash becomes "a: zoltCoins 5 cash 100". The order of
        // the credits is part of the string, so comparing it checks the priority order as well.
        std::vector<std::string> out;
        for (const auto& entry : service->queue()) {
            std::string line = entry->id + ":";
            for (const auto& credit : entry->credits)
                line += " " + credit->kindKey() + " " + Amount(*credit);
            out.push_back(line);
        }
        return out;
    }

    Testing::FakeUserDataService player;
    std::set<std::string> claimed;
    std::unique_ptr<CreditService> service;
};

// The first filled reply names cash before zoltCoins and liquor, yet cash is expected last: the
// order comes from the priority and not from the JSON. An array makes one credit per element, and
// [1, 2, 3] keeps its order.
TEST_F(CreditServiceTest, TheFormatGivesTypedCreditsInPriorityOrder) {
    struct Case {
        const char* reply;
        std::vector<std::string> queued;
    } cases[] = {
        {R"({})", {}},
        {R"({"a": {"creditItems": {"cash": 100, "zoltCoins": 5, "liquor": [1, 2, 3]}}})",
         {"a: zoltCoins 5 liquor 1 liquor 2 liquor 3 cash 100"}},
        // Kinds the table lacks are ignored; an entry of none of its kinds is not queued.
        {R"({"a": {"creditItems": {"gems": 4, "cash": 7}}, "b": {"creditItems": {"gems": 4}}})",
         {"a: cash 7"}},
        {R"({"a": {"creditItems": null}, "b": {"creditItems": {}}})", {}},
        // One item of the wrong form drops its whole entry; the later entries are still read.
        {R"({"a": {"creditItems": {"cash": "100"}}, "b": {"creditItems": {"cash": 3}}})", {"b: cash 3"}},
        {R"({"a": {"creditItems": {"cash": [1, {"x": 1}]}}, "b": {"creditItems": {"liquor": 2}}})",
         {"b: liquor 2"}},
        // An entry that is no object, or has no "creditItems", is skipped and the rest still read.
        {R"({"a": 5, "b": {"message": "hi"}, "c": {"creditItems": {"cash": 1}}})", {"c: cash 1"}},
        {R"([1, 2])", {}},
    };
    for (const Case& c : cases) {
        // Several cases reuse the id "a". With one service for all of them, entries left in the
        // queue would show up in the next case and a repeated id would be ignored.
        service = Make();
        Engine::Testing::LogCapture log;
        service->QueueCreditsFromJSON(ParseJson(c.reply));
        EXPECT_EQ(Queued(), c.queued) << c.reply;
    }
}

// A null message and a numeric source both read as empty text, and neither stops the entry from
// being queued.
TEST_F(CreditServiceTest, MessageAndSourceFallBackToEmptyAndTheSourceIsTheSubSource) {
    struct Case {
        const char* entry;
        std::string message, source;
    } cases[] = {
        {R"({"message": "Sorry!", "source": "support", "creditItems": {"cash": 1}})", "Sorry!", "support"},
        {R"({"creditItems": {"cash": 1}})", "", ""},
        {R"({"message": null, "source": 5, "creditItems": {"cash": 1}})", "", ""},
    };
    for (const Case& c : cases) {
        service = Make();
        // Each case uses the id "e", which the case before has claimed. Without this the new
        // service would queue nothing and the size check below would fail.
        claimed.clear();
        Engine::Json reply = Engine::Json::object();
        reply["e"] = ParseJson(c.entry);
        service->QueueCreditsFromJSON(reply);
        // This must stop the test on failure, since front() of an empty queue is undefined.
        ASSERT_EQ(service->queue().size(), 1u) << c.entry;
        EXPECT_EQ(service->queue().front()->message, c.message);
        EXPECT_EQ(service->queue().front()->source, c.source);
        // Leaves only this case's call in the list, so index 0 below is the right one.
        player.currencyCalls.clear();
        auto entry = service->TakeNextEntry();
        service->GiveEntry(*entry);
        ASSERT_EQ(player.currencyCalls.size(), 1u);
        EXPECT_EQ(player.currencyCalls[0].source, "Credit");
        EXPECT_EQ(player.currencyCalls[0].subSource, c.source);
        EXPECT_TRUE(player.currencyCalls[0].sendTelvarEvent);
        EXPECT_EQ(player.currencyCalls[0].forceContentType, UserDataContent::Permanent);
    }
}

// Follows one id through each state in which a repeat must be ignored: queued, taken but not yet
// given, given, and claimed in an earlier run.
TEST_F(CreditServiceTest, AnEntryIsGivenExactlyOnceAcrossRepliesAndRestarts) {
    const Engine::Json reply = ParseJson(R"({"grant-1": {"creditItems": {"cash": 250}}})");
    service->QueueCreditsFromJSON(reply);
    service->QueueCreditsFromJSON(reply);
    ASSERT_EQ(service->queue().size(), 1u);
    // Taking the entry empties the queue, but the service still counts it as being processed until
    // GiveEntry ends. That is what blocks the repeat below.
    const auto entry = service->TakeNextEntry();
    // Waiting for its dialog: a repeat is still ignored.
    service->QueueCreditsFromJSON(reply);
    EXPECT_TRUE(service->queue().empty());
    service->GiveEntry(*entry);
    EXPECT_EQ(claimed, (std::set<std::string>{"grant-1"}));
    EXPECT_EQ(entry->given.size(), 1u);
    EXPECT_EQ(service->processingCount(), 0u);
    // Nothing is queued or processing any more, so only the claimed id can hold this repeat back.
    service->QueueCreditsFromJSON(reply);
    EXPECT_TRUE(service->queue().empty());
    // Given a second time by mistake: nothing more.
    {
        Engine::Testing::LogCapture log;
        service->GiveEntry(*entry);
    }
    // A new run of the game with the same save.
    service = Make();
    service->QueueCreditsFromJSON(reply);
    EXPECT_TRUE(service->queue().empty());
    // The balance and the call count cover the whole test: five replies and two calls of GiveEntry
    // add 250 once.
    EXPECT_EQ(player.Balance(UserDataCurrency::Cash, UserDataContent::Permanent), 250);
    EXPECT_EQ(player.currencyCalls.size(), 1u);
}

TEST_F(CreditServiceTest, AmountsThatAreNoFiniteNumberAbove0AreNeitherGivenNorListed) {
    Engine::Testing::LogCapture log;
    // 1e400 lies beyond the largest double, about 1.8e308, so the text fails while it is parsed
    // and never reaches the service.
    EXPECT_THROW(ParseJson(R"({"e": {"creditItems": {"cash": 1e400}}})"), std::exception);
    // A reply's reader refuses numbers past a double; a value made in the game may still be one.
    const double inf = std::numeric_limits<double>::infinity();
    // Built in code because JSON text has no form for infinity or NaN.
    Engine::Json reply = Engine::Json::object();
    reply["e"]["creditItems"]["cash"] =
        Engine::Json::array({0.0, -5.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(), 12.5});
    // The largest double is still finite, so it marks the upper edge of what is accepted.
    reply["e"]["creditItems"]["liquor"] = std::numeric_limits<double>::max();
    service->QueueCreditsFromJSON(reply);
    ASSERT_EQ(service->queue().size(), 1u);
    const auto entry = service->TakeNextEntry();
    service->GiveEntry(*entry);
    // Of the seven cash amounts only 12.5 is given, and the liquor makes the second.
    ASSERT_EQ(entry->given.size(), 2u);
    EXPECT_EQ(player.Balance(UserDataCurrency::Cash, UserDataContent::Permanent), 12.5);
    EXPECT_EQ(player.Balance(UserDataCurrency::Liquor, UserDataContent::Permanent),
              std::numeric_limits<double>::max());
    EXPECT_EQ(player.currencyCalls.size(), 2u);
    // An entry of only refused amounts is still claimed, with nothing given.
    service->QueueCreditsFromJSON(ParseJson(R"({"f": {"creditItems": {"cash": -1}}})"));
    // The entry is queued although its only amount is -1: amounts are judged when they are given,
    // not when they are read. Claiming it all the same keeps it from coming back with the next
    // reply.
    const auto refused = service->TakeNextEntry();
    ASSERT_NE(refused, nullptr);
    service->GiveEntry(*refused);
    EXPECT_TRUE(refused->given.empty());
    EXPECT_EQ(claimed.count("f"), 1u);
}

TEST_F(CreditServiceTest, EventCreditsNeedTheRunningEventAndGoToItsContent) {
    bool eventCurrent = false;
    // Captured by reference, so changing the flag below takes effect without setting the callback
    // again.
    service->context().eventIsCurrent = [&] { return eventCurrent; };
    service->QueueCreditsFromJSON(
        ParseJson(R"({"a": {"creditItems": {"eventCash": 40, "eventLiquor": 3}}})"));
    service->GiveEntry(*service->TakeNextEntry());
    EXPECT_TRUE(player.currencyCalls.empty());
    // The second reply needs a new id, because "a" was claimed even though none of its credits
    // were paid out.
    eventCurrent = true;
    service->QueueCreditsFromJSON(
        ParseJson(R"({"b": {"creditItems": {"eventCash": 40, "eventLiquor": 3}}})"));
    service->GiveEntry(*service->TakeNextEntry());
    ASSERT_EQ(player.currencyCalls.size(), 2u);
    // Liquor comes before cash here too, although the reply names the cash first.
    EXPECT_EQ(player.currencyCalls[0].currency, UserDataCurrency::Liquor);
    EXPECT_EQ(player.currencyCalls[0].forceContentType, UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(player.currencyCalls[1].currency, UserDataCurrency::Cash);
    EXPECT_EQ(player.currencyCalls[1].forceContentType, UserDataContent::TimeLimitedEvent);
}

// Reports itself valid so that the service goes on to call Give, where it throws.
class Failing final : public Credit {
public:
    void Initialize(const Engine::Json&) override {}
    void Give() override { throw std::runtime_error("the record is gone"); }
    bool isValid() const override { return true; }
    int32_t priority() const override { return 2; }
    std::string GetCreditText() const override { return "failing"; }
};

TEST_F(CreditServiceTest, ACreditThatFailsWhileGivenLeavesTheOthersGiven) {
    // Must come before the reply is queued, as a kind missing from the table is ignored and the
    // failure would not be reached.
    service->AddCreditType("failing", [] { return std::make_unique<Failing>(); });
    service->QueueCreditsFromJSON(
        ParseJson(R"({"e": {"creditItems": {"cash": 3, "failing": 1, "zoltCoins": 1}}})"));
    const auto entry = service->TakeNextEntry();
    Engine::Testing::LogCapture log;
    service->GiveEntry(*entry);
    // `given` holds just the credits that succeeded, so the failing one leaves no gap between the
    // other two.
    ASSERT_EQ(entry->given.size(), 2u);
    EXPECT_EQ(entry->given[0]->kindKey(), "zoltCoins");
    EXPECT_EQ(entry->given[1]->kindKey(), "cash");
    EXPECT_EQ(player.zoltCoins, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "failed while it was given"));
}

TEST_F(CreditServiceTest, WithoutAClaimedListNothingIsQueued) {
    // Clears both callbacks. With no way to tell which ids were claimed, the service cannot keep
    // its once-only rule, so it queues nothing.
    service->claims = {};
    Engine::Testing::LogCapture log;
    service->QueueCreditsFromJSON(ParseJson(R"({"e": {"creditItems": {"cash": 3}}})"));
    EXPECT_TRUE(service->queue().empty());
}

}  // namespace

}  // namespace credit_service_test
