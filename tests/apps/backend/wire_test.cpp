// The wire form, checked against worked examples of the protocol and against an
// HMAC computed by an independent tool (openssl dgst), not by our own code.

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "apps/backend/Wire.h"

namespace wire_test {

namespace {

using Backend::Wire::ClientPlatform;
using Backend::Wire::Fields;

// The body's "name=value" pairs without the signature.
std::string Unsigned(const std::string& body) {
    // The last "&signature=" is the cut, so a field value cannot move it: a literal "&" or "="
    // inside a value is escaped in the body. A body that holds only a signature has no "&" before
    // it and would come back whole.
    return body.substr(0, body.rfind("&signature="));
}

// Letters, digits, "-", "_" and "." pass unchanged and a space becomes "+". Everything else tested
// here turns into an upper-case escape, including "~", "(", ")" and "*", which the form encoding
// below leaves alone.
TEST(WireEncoding, PhpEncodingKeepsOnlyLettersDigitsAndThreeMarks) {
    EXPECT_EQ(Backend::Wire::EncodeForPhp("a b/c~(d)"), "a+b%2Fc%7E%28d%29");
    EXPECT_EQ(Backend::Wire::EncodeForPhp("A-z_0.9*!"), "A-z_0.9%2A%21");
    // Escaping works on bytes, not characters: one two-byte UTF-8 letter gives two escapes.
    EXPECT_EQ(Backend::Wire::EncodeForPhp("\xc3\xa9"), "%C3%A9");
}

// The two encoders differ in the marks they keep and in the case of their hex digits, so one
// cannot stand in for the other: "(" stays "(" here but is "%28" in the PHP form.
TEST(WireEncoding, FormEncodingLeavesTildeAndParenthesesAndWritesLowerCaseHex) {
    EXPECT_EQ(Backend::Wire::FormEncode("~(*)-_.x y"), "~(*)-_.x+y");
    EXPECT_EQ(Backend::Wire::FormEncode("@&;:<>=?'/\\!#%+$,{}|^[]\"`"),
              "%40%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%22%60");
    // Control bytes at both ends of the ASCII range are escaped too, each with two digits.
    EXPECT_EQ(Backend::Wire::FormEncode(std::string("\x1f\x7f", 2)), "%1f%7f");
}

// Traced: "x y&z" is first PHP-encoded to "x+y%26z", then form-encoded to "x%2by%2526z" for the
// body. The signed text takes the once-encoded value and PHP-encodes it again, giving
// "x%2By%2526z".
TEST(WireEncoding, PreEncodedValueIsEncodedTwiceAndSignedWithUpperCaseEscapes) {
    const std::string body =
        Backend::Wire::BuildSignedBody({{"eventId", "x y&z"}}, ClientPlatform::Android, "k");
    EXPECT_EQ(Unsigned(body), "eventId=x%2by%2526z");
    const auto form = Backend::Wire::ParseForm(body);
    ASSERT_TRUE(form.error.empty()) << form.error;
    // Only the case of the hex digits differs from the body here, yet that is enough to change the
    // HMAC. A signature made over the raw body text would not match.
    EXPECT_EQ(form.signedText, "eventId=x%2By%2526z");
    EXPECT_EQ(form.signature, Backend::Wire::Signature("k", "eventId=x%2By%2526z"));
}

// An exempt field skips the first encoding, so its brackets and comma are escaped once. The signed
// text still uses upper-case hex, whether or not the field is exempt.
TEST(WireEncoding, ExemptFieldIsEncodedOnceOnly) {
    const std::string body =
        Backend::Wire::BuildSignedBody({{"friendList", "[11,22]"}}, ClientPlatform::Android, "k");
    EXPECT_EQ(Unsigned(body), "friendList=%5b11%2c22%5d");
    EXPECT_EQ(Backend::Wire::ParseForm(body).signedText, "friendList=%5B11%2C22%5D");
}

struct ExemptCase {
    ClientPlatform platform;
    const char* field;
    // True when the value is PHP-encoded before the form encoding, false when the field is in the
    // platform's exempt set.
    bool preEncoded;
};

// GoogleTest finds this overload through the type's namespace, so it has to stay beside the
// struct. With it a failing case is shown by its field name.
void PrintTo(const ExemptCase& c, std::ostream* out) {
    *out << c.field;
}

class WireExemptSets : public ::testing::TestWithParam<ExemptCase> {};

TEST_P(WireExemptSets, PreEncodesExactlyTheFieldsOutsideThePlatformsSet) {
    const auto& c = GetParam();
    const std::string body = Backend::Wire::BuildSignedBody({{c.field, "a/b"}}, c.platform, "k");
    // The value "a/b" tells the two paths apart. Pre-encoding makes it "a%2Fb", whose "%" is then
    // escaped to "%252F", while an exempt field goes straight to "%2f".
    EXPECT_EQ(Unsigned(body), std::string(c.field) + (c.preEncoded ? "=a%252Fb" : "=a%2fb"));
}

// The same field can change sides with the platform: "receipt" and "gameServiceId" are pre-encoded
// for Android but exempt for iOS, and "platformId" is pre-encoded for iOS but exempt for Other.
// Moving a name between sets changes the bytes sent.
INSTANTIATE_TEST_SUITE_P(Platforms, WireExemptSets,
                         ::testing::Values(ExemptCase{ClientPlatform::Android, "gameServiceId", true},
                                           ExemptCase{ClientPlatform::Android, "receipt", true},
                                           ExemptCase{ClientPlatform::Android, "email", false},
                                           ExemptCase{ClientPlatform::Android, "cashPerSecond", false},
                                           ExemptCase{ClientPlatform::Android, "lifeTimeCashEarned", false},
                                           ExemptCase{ClientPlatform::IOS, "gameServiceId", false},
                                           ExemptCase{ClientPlatform::IOS, "receipt", false},
                                           ExemptCase{ClientPlatform::IOS, "friendList", false},
                                           ExemptCase{ClientPlatform::IOS, "platformId", true},
                                           ExemptCase{ClientPlatform::Other, "platformId", false},
                                           ExemptCase{ClientPlatform::Other, "receipt", false}));

TEST(WireOrder, FullUserCallFieldsComeInTheClientsOrderWithSignatureLast) {
    // The input is the exact reverse of the expected order, so a builder that kept the caller's
    // order would fail. The empty gameServiceId must still be sent as a field.
    const Fields fields = {{"sessionKey", "s"},      {"platformId", "p"},   {"platform", "android"},
                           {"gameServiceName", "g"}, {"gameServiceId", ""}, {"eventId", "e"},
                           {"clientVersion", "1.0"}, {"cachedUid", "7"},    {"adId", "a"}};
    const auto form =
        Backend::Wire::ParseForm(Backend::Wire::BuildSignedBody(fields, ClientPlatform::Android, "k"));
    // The signature is missing from the expected names because the parser hands it over
    // separately, as form.signature.
    std::vector<std::string> names;
    for (const auto& field : form.fields)
        names.push_back(field.first);
    EXPECT_EQ(names,
              (std::vector<std::string>{"adId", "cachedUid", "clientVersion", "eventId", "gameServiceId",
                                        "gameServiceName", "platform", "platformId", "sessionKey"}));
}

struct SenderCase {
    const char* sender;
    Fields fields;
    // Expected names after sorting, including the two fields that the test body adds to every
    // case.
    std::vector<std::string> order;
};

void PrintTo(const SenderCase& c, std::ostream* out) {
    *out << c.sender;
}

class WireSenderOrder : public ::testing::TestWithParam<SenderCase> {};

TEST_P(WireSenderOrder, EachSendersFieldsGoInNameOrder) {
    // A copy, because the parameter is const and two fields are appended. They go in last and out
    // of order, so even the "plain" case, with no fields of its own, needs sorting: platform,
    // clientVersion becomes clientVersion, platform.
    auto fields = GetParam().fields;
    fields.emplace_back("platform", "android");
    fields.emplace_back("clientVersion", "1.0");
    const auto form =
        Backend::Wire::ParseForm(Backend::Wire::BuildSignedBody(fields, ClientPlatform::Android, "k"));
    std::vector<std::string> names;
    for (const auto& field : form.fields)
        names.push_back(field.first);
    EXPECT_EQ(names, GetParam().order);
}

// The identity fields each sender adds, with an endpoint's own fields beside them.
INSTANTIATE_TEST_SUITE_P(
    Senders, WireSenderOrder,
    ::testing::Values(
        SenderCase{"plain", {}, {"clientVersion", "platform"}},
        SenderCase{"plain with a desktop store's fields",
                   {{"steamId", "1"}, {"platformId", "d"}, {"currencyCode", "EUR"}},
                   {"clientVersion", "currencyCode", "platform", "platformId", "steamId"}},
        SenderCase{"light",
                   {{"platformId", "p"}, {"adId", ""}, {"sessionKey", "s"}, {"offerId", "o"}},
                   {"adId", "clientVersion", "offerId", "platform", "platformId", "sessionKey"}},
        SenderCase{"light for game services",
                   {{"platformId", "p"},
                    {"adId", ""},
                    {"sessionKey", ""},
                    {"gameServiceName", "playservices"},
                    {"gameServiceId", "g"}},
                   {"adId", "clientVersion", "gameServiceId", "gameServiceName", "platform", "platformId",
                    "sessionKey"}},
        SenderCase{"routine",
                   {{"platformId", "p"}, {"adId", ""}, {"friendList", "[]"}},
                   {"adId", "clientVersion", "friendList", "platform", "platformId"}},
        SenderCase{"full for a save",
                   {{"platformId", "p"},
                    {"gameServiceName", "playservices"},
                    {"gameServiceId", ""},
                    {"adId", ""},
                    {"cachedUid", "1"},
                    {"sessionKey", "s"},
                    {"user", "{}"},
                    {"progress", "{}"},
                    {"event", "{}"},
                    {"backendDataOverride", "completed"}},
                   {"adId", "backendDataOverride", "cachedUid", "clientVersion", "event", "gameServiceId",
                    "gameServiceName", "platform", "platformId", "progress", "sessionKey", "user"}}));

struct ReadCase {
    const char* field;
    const char* value;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.field << "=" << c.value;
}

class WireReadBack : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WireReadBack, TheServerReadsBackWhatTheClientMeant) {
    // Building and reading must use the same platform, since it decides whether a value is decoded
    // once or twice. An exempt "[1,2]%41+b" decoded a second time would turn into "[1,2]A b".
    for (const auto platform : {ClientPlatform::Android, ClientPlatform::IOS, ClientPlatform::Other}) {
        const auto form = Backend::Wire::ParseForm(
            Backend::Wire::BuildSignedBody({{GetParam().field, GetParam().value}}, platform, "k"));
        const auto fields = Backend::Wire::ReadFields(form, platform);
        // Stops the test here when reading is refused, as the next line dereferences the optional.
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ(fields->at(GetParam().field), GetParam().value);
    }
}

// Exempt and pre-encoded fields whose values hold what either decoding would change.
INSTANTIATE_TEST_SUITE_P(Values, WireReadBack,
                         ::testing::Values(ReadCase{"friendList", "[1,2]%41+b"}, ReadCase{"email", "a+b@c.d"},
                                           ReadCase{"eventId", "x y&z%2F+"}, ReadCase{"receipt", "r/%25=="},
                                           ReadCase{"gameServiceId", "g|%7E~"},
                                           ReadCase{"user", "{\"n\":\"\xc3\xa9 (a)*\"}"}));

// This plain test is registered as WireReadBack, while the parameterised ones run as
// Values/WireReadBack, so a test filter has to name both.
TEST(WireReadBack, ANameSentTwiceOrAnEscapeCutShortIsRefused) {
    EXPECT_FALSE(
        Backend::Wire::ReadFields(Backend::Wire::ParseForm("a=1&a=2&signature=x"), ClientPlatform::Android));
    // The form decoding turns "%25zz" into "%zz". The field "a" is not exempt on Android, so a
    // second decoding follows and fails on the broken escape.
    EXPECT_FALSE(
        Backend::Wire::ReadFields(Backend::Wire::ParseForm("a=%25zz&signature=x"), ClientPlatform::Android));
    // The same bytes pass for the exempt "email", where "%zz" is already the final value and is
    // never decoded again.
    EXPECT_TRUE(Backend::Wire::ReadFields(Backend::Wire::ParseForm("email=%25zz&signature=x"),
                                          ClientPlatform::Android));
}

TEST(WireOrder, NamesCompareWithoutCaseAndAPrefixFirst) {
    EXPECT_TRUE(Backend::Wire::FieldNameLess("platform", "platformId"));
    EXPECT_FALSE(Backend::Wire::FieldNameLess("platformId", "platform"));
    // In plain byte order "B" comes before "a", so this holds only because case is ignored.
    EXPECT_TRUE(Backend::Wire::FieldNameLess("adId", "Bcd"));
    EXPECT_TRUE(Backend::Wire::FieldNameLess("gameServiceId", "gameServiceName"));
    // Names equal but for case still need a fixed order: the lower-case one goes first, the
    // opposite of byte order.
    EXPECT_TRUE(Backend::Wire::FieldNameLess("uid", "UID"));
}

// The secret is used twice, as the HMAC key and as a suffix to the text. The result is the base64
// of SHA-1's 20 bytes, hence 28 characters ending in "=".
TEST(WireSignature, MatchesAnIndependentHmacOfTheSignedTextFollowedByTheSecret) {
    // printf 'a=1&b=%5B2%5DJefe' | openssl dgst -sha1 -hmac Jefe -binary | base64
    EXPECT_EQ(Backend::Wire::Signature("Jefe", "a=1&b=%5B2%5D"), "M9HaTPo9V26A0e2Rq+evIOPryBM=");
    // An empty signed text still appends the secret.
    EXPECT_EQ(Backend::Wire::Signature("Jefe", ""), "XriTObVsHktuKMnhgjegzMvyw9I=");
}

// Each variant changes one thing against the same base: a value, the secret, or the order of the
// fields.
TEST(WireSignature, CoversEveryValueTheOrderAndTheSecretButNotItself) {
    const std::string base =
        Backend::Wire::ParseForm(
            Backend::Wire::BuildSignedBody({{"a", "1"}, {"b", "2"}}, ClientPlatform::Other, "k"))
            .signature;
    const auto signatureOf = [](const std::string& body) { return Backend::Wire::ParseForm(body).signature; };
    EXPECT_NE(
        signatureOf(Backend::Wire::BuildSignedBody({{"a", "1"}, {"b", "3"}}, ClientPlatform::Other, "k")),
        base);
    EXPECT_NE(
        signatureOf(Backend::Wire::BuildSignedBody({{"a", "1"}, {"b", "2"}}, ClientPlatform::Other, "k2")),
        base);
    // Swapped order in the body: the signed text differs, so the signature does not match.
    auto swapped = Backend::Wire::ParseForm("b=2&a=1&signature=" + Backend::Wire::FormEncode(base));
    // The parser keeps the order of the body and does not sort, so the signed text here is
    // "b=2&a=1" and the signature made over "a=1&b=2" fails.
    EXPECT_FALSE(Backend::Wire::SignatureMatches(swapped, "k"));
    // Base64 may contain "+", "/" and "=", so the signature is form-encoded before it is put into
    // a handwritten body. A bare "+" would be read back as a space.
    auto same = Backend::Wire::ParseForm("a=1&b=2&signature=" + Backend::Wire::FormEncode(base));
    EXPECT_TRUE(Backend::Wire::SignatureMatches(same, "k"));
}

TEST(WireParse, RefusesFormsItCannotTrust) {
    // In turn: no signature, a signature that is not last, two signatures, an escape with bad
    // digits, a name without "=", and an escape cut short inside the signature.
    for (const std::string body : {"a=1", "signature=x&a=1", "a=1&signature=x&signature=y",
                                   "a=%zz&signature=x", "a&signature=x", "a=1&signature=%4"}) {
        EXPECT_FALSE(Backend::Wire::ParseForm(body).error.empty()) << body;
    }
    // A signature alone is a valid form with no fields, so an empty field list must not be taken
    // for an error.
    const auto empty = Backend::Wire::ParseForm("signature=abc%3d");
    EXPECT_TRUE(empty.error.empty());
    EXPECT_TRUE(empty.fields.empty());
    EXPECT_EQ(empty.signature, "abc=");
}

struct JoinCase {
    const char* root;
    // Resolved as a reference, not appended as text, so it may also be empty, a query, a fragment
    // or a full URI.
    const char* route;
    const char* expected;
};

void PrintTo(const JoinCase& c, std::ostream* out) {
    *out << c.root << " + " << c.route;
}

class WireJoin : public ::testing::TestWithParam<JoinCase> {};

// The part of the root's path after its last slash is replaced: a root ending in "/v2/" keeps v2,
// one ending in "/v2" loses it. A root without a path gains a slash, surplus ".." steps stop at
// the top, and a route with its own scheme, such as "g:h", replaces the root entirely.
TEST_P(WireJoin, ResolvesTheRouteAsARelativeReference) {
    EXPECT_EQ(Backend::Wire::ResolveReference(GetParam().root, GetParam().route), GetParam().expected);
}

// The root with and without its final slash, and the normal examples of RFC 3986 section 5.4.1.
INSTANTIATE_TEST_SUITE_P(
    Roots, WireJoin,
    ::testing::Values(
        JoinCase{"https://api.example.test/v2/", "loadUserData", "https://api.example.test/v2/loadUserData"},
        JoinCase{"https://api.example.test/v2", "loadUserData", "https://api.example.test/loadUserData"},
        JoinCase{"http://127.0.0.1:8080", "getNews", "http://127.0.0.1:8080/getNews"},
        JoinCase{"http://a/b/c/d;p?q", "g", "http://a/b/c/g"},
        JoinCase{"http://a/b/c/d;p?q", "./g", "http://a/b/c/g"},
        JoinCase{"http://a/b/c/d;p?q", "g/", "http://a/b/c/g/"},
        JoinCase{"http://a/b/c/d;p?q", "/g", "http://a/g"}, JoinCase{"http://a/b/c/d;p?q", "//g", "http://g"},
        JoinCase{"http://a/b/c/d;p?q", "?y", "http://a/b/c/d;p?y"},
        JoinCase{"http://a/b/c/d;p?q", "g?y", "http://a/b/c/g?y"},
        JoinCase{"http://a/b/c/d;p?q", "#s", "http://a/b/c/d;p?q#s"},
        JoinCase{"http://a/b/c/d;p?q", "g;x?y#s", "http://a/b/c/g;x?y#s"},
        JoinCase{"http://a/b/c/d;p?q", "", "http://a/b/c/d;p?q"},
        JoinCase{"http://a/b/c/d;p?q", ".", "http://a/b/c/"},
        JoinCase{"http://a/b/c/d;p?q", "..", "http://a/b/"},
        JoinCase{"http://a/b/c/d;p?q", "../g", "http://a/b/g"},
        JoinCase{"http://a/b/c/d;p?q", "../..", "http://a/"},
        JoinCase{"http://a/b/c/d;p?q", "../../g", "http://a/g"},
        JoinCase{"http://a/b/c/d;p?q", "../../../g", "http://a/g"},
        JoinCase{"http://a/b/c/d;p?q", "g:h", "g:h"}));

// The root must be absolute. An empty root and a bare path both throw instead of yielding a
// relative result.
TEST(WireJoinRoot, ARootWithoutSchemeIsRefused) {
    EXPECT_THROW(Backend::Wire::ResolveReference("", "getNews"), std::invalid_argument);
    EXPECT_THROW(Backend::Wire::ResolveReference("/v2/", "getNews"), std::invalid_argument);
}

}  // namespace

}  // namespace wire_test
