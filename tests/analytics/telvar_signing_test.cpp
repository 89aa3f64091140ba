// The signed form: the query text and its signature, checked against the
// collector's own computation of the rule.
#include <gtest/gtest.h>

#include "analytics/telvar/TelvarRequest.h"
#include "analytics/telvar/TelvarSigning.h"
#include "apps/collector/TelvarCollector.h"

namespace telvar_signing_test {

using namespace Moorfield::Services::Telvar;

namespace {

// Letters, digits, dash, dot and underscore stay as they are, a space becomes a plus, and the
// tilde is escaped, unlike in many other URL encoders. Escaping works byte by byte with capital
// hex digits, so the two UTF-8 bytes of one accented letter become %C3%A9.
TEST(TelvarSigningTest, ValuesAreEncodedAsPhpDoes) {
    const std::pair<std::string, std::string> cases[] = {
        {"a b~c(1)", "a+b%7Ec%281%29"},
        {"AZaz09-._", "AZaz09-._"},
        {"*!'\"@&;:<>=?/\\#%+$,{}|^[]`",
         "%2A%21%27%22%40%26%3B%3A%3C%3E%3D%3F%2F%5C%23%25%2B%24%2C%7B%7D%7C%5E%5B%5D%60"},
        {"\xC3\xA9\n\x7F", "%C3%A9%0A%7F"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(QueryWriter::EncodeForPHP(text), encoded) << text;
}

TEST(TelvarSigningTest, KeysSortByCharacterCodeAndBooleansAreBareDigits) {
    // Capitals come before small letters by character code: C is 67 and a is 97. A sort that
    // ignored case would put C last and change the signed text.
    Engine::Json map = {{"b", "x y"}, {"a", true}, {"C", 5}};
    EXPECT_EQ(QueryWriter::WriteData(map), "C=5&a=1&b=x+y");
    // Just the outer false turns into 0. The one inside the list stays the word false, because a
    // nested value is first written as JSON and then encoded whole.
    Engine::Json nested = {
        {"user", {{"id", "p 1"}}}, {"list", Engine::Json::array({{{"k", false}}})}, {"f", false}};
    EXPECT_EQ(QueryWriter::WriteData(nested), "f=0&list=" + QueryWriter::EncodeForPHP(R"([{"k":false}])") +
                                                  "&user=" + QueryWriter::EncodeForPHP(R"({"id":"p 1"})"));
}

// The event signature is made over the typed map; the service checks it over
// the posted texts. The two must agree for every kind of value.
TEST(TelvarSigningTest, ASignedMapVerifiesOverItsPostedTexts) {
    const std::string secret = "S3cret";
    Engine::Json map = {{"event", "action"}, {"user", {{"id", "p"}, {"level", 2}}},
                        {"flag", true},      {"ratio", 0.25},
                        {"count", -3},       {"text", "a&b=c \xC3\xA9"},
                        {"appVersion", "1"}, {"currencyIn", Engine::Json::array({{{"amount", 1}}})}};
    HMACAuthenticator::SignData(map, secret);
    std::map<std::string, std::string> posted;
    // SignData has added the signature to the map, so it is copied into the posted texts too. The
    // collector's result can match only if it leaves that key out of its own computation.
    for (const auto& [key, value] : map.items())
        posted[key] = TelvarValueText(value);
    EXPECT_EQ(posted.at("signature"), Collector::Signature(posted, secret));
    EXPECT_NE(Collector::Signature(posted, "other"), posted.at("signature"));
}

TEST(TelvarSigningTest, TheBatchFormLeavesItsOldSignatureOut) {
    Engine::Json batch = {
        {"events", Engine::Json::array({{{"a", "1"}}})}, {"flag", false}, {"signature", "old"}};
    // The form holds texts: the event list becomes one JSON string and false becomes 0. An old
    // signature left in would be part of the data being signed again.
    const Engine::Json form = TelvarRequest::FormatData(batch);
    EXPECT_FALSE(form.contains("signature"));
    EXPECT_EQ(form.at("events"), R"([{"a":"1"}])");
    EXPECT_EQ(form.at("flag"), "0");
}

TEST(TelvarSigningTest, OnlyARejectionWithBothKeysDropsABatch) {
    // Both keys must be present as real booleans and at least one must be false. A lone success of
    // false, the text "false" or a reply that is not JSON does not count as a rejection, so an
    // unclear answer does not cost the events.
    const std::pair<const char*, bool> cases[] = {
        {R"({"authentication": false, "success": true})", true},
        {R"({"authentication": true, "success": false})", true},
        {R"({"authentication": true, "success": true})", false},
        {R"({"success": false})", false},
        {R"({})", false},
        {"", false},
        {"not json", false},
        {"[false]", false},
        {R"({"authentication": "false", "success": true})", false},
    };
    for (const auto& [reply, rejected] : cases)
        EXPECT_EQ(TelvarRequest::AuthOrSuccessFailed(reply), rejected) << reply;
}

}  // namespace

}  // namespace telvar_signing_test
