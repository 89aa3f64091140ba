// The events' data as the loggers see it: the field-size rule, each event's
// keys, purchases' revenue, and the game's number splitting and currency names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TelvarTesting.h"
#include "analytics/telvar/GameTelvarEvents.h"
#include "analytics/telvar/TelvarEvents.h"
#include "support/StandardDenominations.h"

namespace telvar_events_test {

using namespace Moorfield::Services::Telvar;

namespace {

class TelvarEventsTest : public ::testing::Test {
protected:
    TelvarEventsTest() {
        TelvarConfig config;
        // Revenue is the cost less this share: 4.99 x 0.7 = 3.493 for the purchase below and 2.0 x
        // 0.7 = 1.4 for the refund.
        config.platformRevenueCutPercent = 0.3f;
        client.Setup(config, std::make_shared<TelvarUserStats>([] {
                         return Engine::Json{{"id", "p"}, {"level", 1}};
                     }));
        // Only some events carry this text: GameActionEvent and UnlockEvent do, while ActionEvent
        // and GraphicSpecsTelvarEvent must not.
        client.assetVersion = [] { return "assets-7"; };
    }
    Engine::Json Data(const TelvarEvent& event) { return client.BuildEventData(event); }

    Engine::Testing::FrameDriver driver;
    TelvarClient client;
};

TEST_F(TelvarEventsTest, TextsAreCutToTheirFieldSize) {
    const std::string long65(65, 'x');
    EXPECT_EQ(TelvarEvent::FormatString(long65, 64), std::string(64, 'x'));
    EXPECT_EQ(TelvarEvent::FormatString(std::string(64, 'y'), 64), std::string(64, 'y'));
    EXPECT_EQ(TelvarEvent::FormatString("", 64), "");
    // Counted in UTF-16 units: "é" is one.
    EXPECT_EQ(TelvarEvent::FormatString("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
}

TEST_F(TelvarEventsTest, EachStandardEventWritesItsWireNameAndKeys) {
    struct Case {
        const char* what;
        Engine::Json data;
        Engine::Json expected;  // keys that must hold these values
        // Keys that must be missing altogether, which differs from a key holding an empty text, as
        // type does for an unknown push type.
        std::vector<const char*> absent;
    };
    // A reward tier counted from 0 goes out counted from 1 and as text, so 0 gives 1 and 2 gives
    // 3; a duration of 12.9 loses its fraction and becomes 12. Enum values such as
    // NotificationType(2) are cast from numbers the events do not know and must give an empty
    // type, not a failure.
    const Case cases[] = {
        {"action without subsource",
         Data(ActionEvent("n", "s")),
         {{"event", "action"}, {"name", "n"}, {"source", "s"}},
         {"subsource", "details", "assetVersion"}},
        {"game action",
         Data(GameActionEvent("n", "s", "sub", "d")),
         {{"event", "action"}, {"subsource", "sub"}, {"details", "d"}, {"assetVersion", "assets-7"}},
         {}},
        {"quest fail",
         Data(QuestEndEvent("q", "c", 2, 5, false)),
         {{"event", "questFail"}, {"chainStepNumber", 2}, {"chainTotalSteps", 5}},
         {}},
        {"push of an unknown type",
         Data(PushNotificationEvent(PushNotificationEvent::NotificationType(2), "n", "s")),
         {{"type", ""}},
         {}},
        {"social push of an unknown type",
         Data(SocialPushEvent(SocialPushEvent::SocialPushType(5), "s", "u")),
         {{"type", ""}},
         {}},
        {"social push",
         Data(SocialPushEvent(SocialPushEvent::SocialPushType::FaceBookViral, "s", "u")),
         {{"type", "fb-viral"}},
         {}},
        {"reactivation", Data(InstallEvent("Reactivate", "organic", "x")), {{"type", "reactivate"}}, {}},
        {"purchase",
         Data(PurchaseEvent("USD", "t-1", "pack", "", "Big Pack", 1, 2, 4.99f, "")),
         {{"cost", "4.99"}, {"revenue", "3.493"}, {"itemDisplayName", "Big Pack"}, {"itemCount", 2}},
         {}},
        {"failed purchase, short",
         Data(FailedPurchaseEvent("cancelled")),
         {{"event", "purchaseFailed"},
          {"cost", ""},
          {"revenue", ""},
          {"itemAmount", 0},
          {"failureReason", "cancelled"}},
         {}},
        {"refund",
         Data(RefundPurchaseEvent("USD", 2.0f, "t", "i", "n", 1, "why")),
         {{"event", "purchaseRefund"}, {"refundReason", "why"}, {"revenue", "1.4"}},
         {"failureReason"}},
        {"ui",
         Data(GraphicSpecsTelvarEvent("OpenGL ES 3.0", 2048)),
         {{"event", "ui"}, {"name", "graphicSpecs"}, {"source", "OpenGL ES 3.0"}, {"subsource", "2048"}},
         {"assetVersion"}},
        {"unlock",
         Data(UnlockEvent("s", "u", "Chef", UnlockEvent::ITEM_TYPE_CHARACTER)),
         {{"itemType", "Character"}, {"assetVersion", "assets-7"}},
         {}},
        {"content summary",
         Data(ContentSummaryEvent("event", "main-game", 0, "id", "3")),
         {{"source", "main"}, {"rewardTier", "1"}},
         {}},
        {"content summary items",
         Data(ContentSummaryItemsEvent("Zolt Coins!", "ZoltCoins", 5, 1, "Rare", "ev-1", "", 2, "s")),
         {{"itemName", "zoltcoin"}, {"itemType", "hard_currency"}, {"source", "ev-1"}, {"rewardTier", "3"}},
         {}},
        {"story scene", Data(PlotPointDialogViewedEvent("intro", 1, 2, 3, 12.9f)), {{"duration", 12.0}}, {}},
    };
    for (const Case& c : cases) {
        for (const auto& [key, value] : c.expected.items()) {
            ASSERT_TRUE(c.data.contains(key)) << c.what << ": " << key;
            // JSON integers and floats compare by value, so 12.0 matches either form, but a text
            // such as 4.99 matches only a text.
            EXPECT_EQ(c.data.at(key), value) << c.what << ": " << key;
        }
        for (const char* key : c.absent)
            EXPECT_FALSE(c.data.contains(key)) << c.what << ": " << key;
    }
}

TEST_F(TelvarEventsTest, DeviceAndPlayerEventsWriteIntoTheirOwnUserMap) {
    const Engine::Json details = Data(UserDetailsEvent(std::string(50, 'f'), "ad"));
    EXPECT_EQ(details.at("user").at("facebookId"), std::string(40, 'f'));
    EXPECT_EQ(details.at("user").at("id"), "p") << "the player stamp stays";
    // The address depends on the machine running the test, so only its length is checked.
    EXPECT_LE(details.at("user").at("ip").get<std::string>().size(), 15u);
    // Built after the event above, so a key written into a shared user map would show up here.
    const Engine::Json plain = Data(ActionEvent("a", "b"));
    EXPECT_FALSE(plain.at("user").contains("facebookId")) << "each event has its own copy";
}

TEST_F(TelvarEventsTest, LargeNumbersSplitIntoAMantissaAndAPowerOfAThousand) {
    const double inf = std::numeric_limits<double>::infinity();
    // 999,999,999 is 999.999999 millions, which rounds to 1000 as a float; the expected split
    // moves on to 1 with exponent 9 instead of leaving 1000 with exponent 6. Negative amounts are
    // not split, and infinity must end with exponent 0: dividing it by 1000 never makes it
    // smaller.
    const struct {
        double amount;
        float mantissa;
        int32_t exponent;
    } cases[] = {{999, 999, 0},     {1000, 1, 3},         {1500000, 1.5f, 6},    {999999999, 1.0f, 9},
                 {-5000, -5000, 0}, {inf, float(inf), 0}, {-inf, float(-inf), 0}};
    for (const auto& c : cases) {
        const SplitAmount split = SplitDoubleIntoComponents(c.amount);
        EXPECT_FLOAT_EQ(split.mantissa, c.mantissa) << c.amount;
        EXPECT_EQ(split.exponent, c.exponent) << c.amount;
    }
    // Checked apart from the table because NaN equals nothing, itself included.
    const SplitAmount nan = SplitDoubleIntoComponents(std::nan(""));
    EXPECT_TRUE(std::isnan(nan.mantissa));
    EXPECT_EQ(nan.exponent, 0);
    // 1234567 becomes 1.234567 with exponent 6; the text keeps three decimals, rounded.
    EXPECT_EQ(MantissaText(SplitDoubleIntoComponents(1234567).mantissa), "1.235");
}

TEST_F(TelvarEventsTest, CashEventsSendTheSplitAmountAndEventCashHasItsOwnName) {
    // The amount travels in two keys: 2,500,000 is the text 2.500 and the number 6, that is 2.5 x
    // 10^6.
    const Engine::Json main =
        Data(GameCashInEvent(2500000, "Collect", "Diner", "business", "Diner", 1, false));
    EXPECT_EQ(main.at("event"), "cashIn");
    EXPECT_EQ(main.at("amount_base"), "2.500");
    EXPECT_EQ(main.at("amount_exp"), 6);
    EXPECT_EQ(Data(GameCashInEvent(1, "", "", "", "", 0, true)).at("event"), "eventCashIn");
    EXPECT_EQ(Data(GameCashOutEvent(1, "", "", "", "", 0, true)).at("event"), "eventCashOut");
}

TEST_F(TelvarEventsTest, CurrencyEntriesUseTheWireNamesAndTheBalance) {
    GameCurrencyEvent::balanceSource = [](UserDataCurrency currency) {
        return currency == UserDataCurrency::ZoltCoins ? 42.7 : 9.0;
    };
    GameCurrencyEvent event;
    // The amount 3.9 loses its fraction and goes out as 3; the true at the end turns the name into
    // the event one.
    event.AddCurrencyIn(UserDataCurrency::Liquor, "s", "", "", "", "", 1, 3.9, 1, "", true);
    // 1e12 does not fit 32 bits, so the amount must stop at 2147483647 instead of overflowing in
    // the cast. The balance of 42.7 goes out as 42.
    event.AddCurrencyIn(UserDataCurrency::ZoltCoins, "s", "", "", "", "", 1, 1e12, 1, "", false);
    event.AddCurrencyOut(UserDataCurrency::Cash, "s", "", "", "", "", 1, -2.5, 1, "", false);
    const Engine::Json data = Data(event);
    // The source is static and would outlive this test. It is cleared after the data is built,
    // since the balances need it, and before the checks, where a throwing at() would skip the
    // reset.
    GameCurrencyEvent::balanceSource = nullptr;
    const Engine::Json& in = data.at("currencyIn");
    EXPECT_EQ(in[0].at("currencyName"), "eventPuffpuff");
    EXPECT_EQ(in[0].at("amount"), 3);
    EXPECT_EQ(in[0].at("currencyBalance"), 9.0);
    EXPECT_EQ(in[1].at("currencyName"), "diamonds");
    EXPECT_EQ(in[1].at("amount"), std::numeric_limits<int32_t>::max()) << "beyond the range gives the bound";
    EXPECT_EQ(in[1].at("currencyBalance"), 42.0);
    EXPECT_EQ(data.at("currencyOut")[0].at("currencyName"), "cash");
    // Spent cash carries no balance at all, not a balance of 0.
    EXPECT_FALSE(data.at("currencyOut")[0].contains("currencyBalance"));
    EXPECT_EQ(PrefixCurrencyForTimeLimitedEvent("cards"), "eventCards");
}

// The crate reward text never carries a number the formatter cannot write: such
// cash is left out and such a quantity counts as 0.
TEST_F(TelvarEventsTest, TheRewardTextNamesTheCashAndEachItemWithItsWholeQuantity) {
    // Kept for the whole test, since larger cash is written with a denomination: 12345 gives
    // 12.345K, while 250 stays plain.
    Testing::StandardDenominations denominations;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double cash;
        std::vector<RewardedItem> items;
        std::string text;
    };
    // Each part closes with a bar, the last one too. Cash of 0 or less is left out, and a quantity
    // is rounded to the nearest whole number: 2.6 gems give 3.
    const Case cases[] = {
        {0, {}, ""},
        {250, {}, "cash,250|"},
        {12345, {{"cards", 3}}, "cash,12.345K|cards,3|"},
        {-5, {{"gems", 2.6}, {"cards", 1}}, "gems,3|cards,1|"},
        {nan, {{"gems", nan}}, "gems,0|"},
        {infinity, {{"gems", -infinity}}, "gems,0|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GenerateRewardString(c.cash, c.items), c.text);
    }
    // The same text reaches the event's reward key; with cash of 0 it starts at the first item.
    const Engine::Json data =
        Data(TrunkOpenedEvent("Diner", "Breakpoint: 2", "wooden", "crate", 0, {{"cards", 4}}));
    EXPECT_EQ(data.at("reward"), "cards,4|");
}

}  // namespace

}  // namespace telvar_events_test
