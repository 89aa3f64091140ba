// The free offers: a social page's credit granted once on the return to the
// game, only web addresses opened, the e-mail sign-up link with its
// enciphered payload, and the offerwall only when it has offers.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "promos/FreeOfferService.h"
#include "promos/records/Rc4.h"

namespace free_offers_test {

namespace {

using Link = FreeOfferService::InstantCreditLinkType;

// The result is upper-case hex, two digits a byte: the nine letters of Plaintext give eighteen
// digits. The accented letter below is one character but two bytes in UTF-8, and it matches two
// question marks, so the replacement goes byte by byte.
TEST(Rc4, MatchesTheCipherTheSignUpPageReads) {
    // The cipher's published test vectors.
    EXPECT_EQ(RC4::Encrypt("Key", "Plaintext"), "BBF316E8D940AF0AD3");
    EXPECT_EQ(RC4::Encrypt("Wiki", "pedia"), "1021BF0420");
    EXPECT_EQ(RC4::Encrypt("Secret", "Attack at dawn"), "459448701A190F4FA514250A38D4");
    // Characters outside ASCII are taken as '?'; an empty key enciphers nothing.
    EXPECT_EQ(RC4::Encrypt("Key", "\xC3\xA9"), RC4::Encrypt("Key", "??"));
    EXPECT_EQ(RC4::Encrypt("", "Plaintext"), "");
}

// The key is the configuration's, shipped as the sign-up page has it.
TEST(FreeOffersConfiguration, TheShippedSignUpKeyIsTheOneThePageShares) {
    // Reads the settings asset from the content tree, found relative to the fixtures, so a key
    // changed there fails this test.
    const auto text = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                             "/../../content/bundles/data/Assets/AssetBundles/Data/Settings/"
                                             "CoreSettings.asset");
    ASSERT_TRUE(text.has_value());
    const Engine::Json settings = Engine::ParseJson(*text);
    EXPECT_EQ(settings.value("emailSignupKey", std::string()), "QELnewsletter");
    // The cipher works on exact bytes: another field order, or a space in the JSON, would give
    // other hex digits.
    EXPECT_EQ(FreeOfferService::EmailSignupPayloadData::GetPayload("idlegame", "42", "QELnewsletter"),
              RC4::Encrypt("QELnewsletter", R"({"game":"idlegame","uid":"42"})"));
}

// Backs the service with plain fields. Credit flags are read and written through one map, so a
// credit the service marks is what it finds the next time it asks.
class FreeOffersTest : public ::testing::Test {
protected:
    FreeOfferService::Sources Sources() {
        FreeOfferService::Sources sources;
        // Indexing a link for the first time inserts false, so a credit counts as not received
        // without any set-up.
        sources.creditReceived = [this](Link link) { return received[link]; };
        sources.markCreditReceived = [this](Link link) { received[link] = true; };
        sources.emailSignupCreditReceived = [this] { return emailReceived; };
        sources.pageUrl = [this](Link link) { return pages[link]; };
        sources.amount = [](Link) { return 5; };
        sources.emailSignupUrl = [] { return std::string("https://news.test/signup"); };
        sources.emailSignupKey = [this] { return key; };
        sources.creditMessage = [](int32_t amount) { return "You got " + std::to_string(amount); };
        // Joins network, amount and message in one line, so "facebook 5 You got 5" also shows that
        // the message was made from the granted amount.
        sources.grantCredit = [this](int32_t amount, const std::string& network, const std::string& message) {
            grants.push_back(network + " " + std::to_string(amount) + " " + message);
        };
        sources.openUrl = [this](const std::string& url) { opened.push_back(url); };
        sources.accountId = [this] { return uid; };
        sources.inMaintenance = [this] { return maintenance; };
        // An action sent without a source keeps its trailing slash, as in "EmailSignup/".
        sources.sendAction = [this](const std::string& action, const std::string& source) {
            actions.push_back(action + "/" + source);
        };
        return sources;
    }

    std::map<Link, bool> received;
    // One https address, one intent scheme and one plain http; the refusal test relies on the
    // second.
    std::map<Link, std::string> pages = {{Link::facebook, "https://social.test/moorfield"},
                                         {Link::twitter, "intent://social.test/#Intent;end"},
                                         {Link::instagram, "http://pics.test/moorfield"}};
    bool emailReceived = false, maintenance = false;
    std::string key = "QELnewsletter", uid = "42";
    std::vector<std::string> grants, opened, actions;
};

TEST_F(FreeOffersTest, ASocialPagesCreditIsGrantedOnceOnTheReturn) {
    FreeOfferService service(Sources());
    int refreshes = 0;
    auto refresh = service.onRefresh().Subscribe([&] { ++refreshes; });
    service.FetchFacebookCredit();
    EXPECT_EQ(opened, std::vector<std::string>{"https://social.test/moorfield"});
    // Opening the page just leaves the link pending; the return to the game turns it into a grant
    // and then clears it.
    EXPECT_EQ(service.pending(), Link::facebook);
    service.OnApplicationResumed();
    EXPECT_EQ(grants, std::vector<std::string>{"facebook 5 You got 5"});
    EXPECT_TRUE(received[Link::facebook]);
    EXPECT_EQ(service.pending(), Link::None);
    // Another return, and the page asked for again: nothing more.
    service.OnApplicationResumed();
    // The received flag stops this request before a page opens, so nothing is pending for the
    // third return either.
    service.FetchFacebookCredit();
    service.OnApplicationResumed();
    EXPECT_EQ(grants.size(), 1u);
    EXPECT_EQ(opened.size(), 1u);
    // Three returns give three refreshes although the first alone granted something; the two
    // fetches add none.
    EXPECT_EQ(refreshes, 3) << "every return redraws the dialog";
}

TEST_F(FreeOffersTest, AnAddressThatIsNoWebPageOpensNothingAndGrantsNothing) {
    FreeOfferService service(Sources());
    // In place before the fetch, the call that is expected to log the error.
    Engine::Testing::LogCapture log;
    service.FetchTwitterCredit();
    EXPECT_TRUE(opened.empty());
    // The refusal comes at the fetch and leaves no pending link, so the return below has nothing
    // to reward.
    EXPECT_EQ(service.pending(), Link::None);
    service.OnApplicationResumed();
    EXPECT_TRUE(grants.empty());
    EXPECT_FALSE(received[Link::twitter]);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no web address"));
}

TEST_F(FreeOffersTest, TheSignUpLinkCarriesThePlayersEncipheredPayload) {
    FreeOfferService service(Sources());
    service.EmailSignup();
    // The expected payload is made with the cipher directly and then compared with the service's
    // own helper, so the link is checked against both.
    const std::string payload = RC4::Encrypt("QELnewsletter", R"({"game":"idlegame","uid":"42"})");
    EXPECT_EQ(payload,
              FreeOfferService::EmailSignupPayloadData::GetPayload("idlegame", "42", "QELnewsletter"));
    // Hex digits need no escaping, so the payload stands in the query as it is.
    EXPECT_EQ(opened, std::vector<std::string>{"https://news.test/signup?uh=" + payload});
    EXPECT_EQ(actions, std::vector<std::string>{"EmailSignup/"});
    // Another configured key gives another payload.
    EXPECT_NE(FreeOfferService::EmailSignupPayloadData::GetPayload("idlegame", "42", "OtherKey"), payload);

    // No account yet, the backend in maintenance, the credit received: nothing opens.
    opened.clear();
    // Each condition is put back before the next is set, so a refusal can be laid to one cause:
    // the account returns before maintenance starts, and maintenance ends before the credit is
    // marked.
    uid = "";
    service.EmailSignup();
    uid = "42";
    maintenance = true;
    service.EmailSignup();
    maintenance = false;
    emailReceived = true;
    service.EmailSignup();
    EXPECT_TRUE(opened.empty());
}

TEST_F(FreeOffersTest, TheOfferwallOpensOnlyWhenItHasOffers) {
    auto sources = Sources();
    bool offers = false;
    int shown = 0;
    // Added before the service is built from the table. The lambdas hold the locals by reference,
    // so offers can change afterwards.
    sources.offerwallHasOffers = [&] { return offers; };
    sources.showOfferwall = [&] { ++shown; };
    FreeOfferService service(sources);
    service.ShowOfferWall();
    EXPECT_EQ(shown, 0);
    offers = true;
    service.ShowOfferWall();
    EXPECT_EQ(shown, 1);
    // Two calls but one action: an offerwall without offers is neither shown nor reported.
    EXPECT_EQ(actions, std::vector<std::string>{"offerWall/freeOfferButton"});
}

}  // namespace

}  // namespace free_offers_test
