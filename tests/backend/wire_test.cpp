/*
 * Checks how a form is encoded, sorted and signed, and how a route is joined to the root URL. A
 * value may be pre-encoded, depending on field and platform, and is then form-encoded into the
 * body; the signed text is the same form with upper-case escapes, and the signature over it goes
 * last in the body. These steps are coupled, so a change in encoding or order also changes the
 * signature. The two helpers read bodies without decoding them, so the tests compare the escapes
 * exactly as sent.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "backend/BackendWire.h"

namespace wire_test {

using Backend::BackendWire;
using Backend::FormFields;
using Backend::FormPlatform;

namespace {

// Field names of a body in order.
std::vector<std::string> Names(const std::string& body) {
    std::vector<std::string> names;
    size_t start = 0;
    // With "<=" an empty body still gives one empty name, and so does the part after a trailing
    // "&".
    while (start <= body.size()) {
        const size_t end = body.find('&', start);
        const std::string pair =
            body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        names.push_back(pair.substr(0, pair.find('=')));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return names;
}

// The value comes back still encoded. The marker for a missing field cannot be mistaken for a
// value, since "<" is escaped in a body.
std::string ValueOf(const std::string& body, const std::string& name) {
    const std::string key = name + "=";
    // Searching for "&name=" matches whole names only; a first field has no "&" before it, so
    // position 0 is tried instead. In "a=1&b=2", b is found at 4 and gives "2", while a is not
    // found and is read from 0, giving "1".
    size_t at = body.rfind("&" + key) != std::string::npos ? body.rfind("&" + key) + 1 : 0;
    if (body.compare(at, key.size(), key) != 0)
        return "<absent>";
    const size_t end = body.find('&', at);
    return body.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

}  // namespace

TEST(BackendWire, PreEncodingIsPhpUrlencode) {
    EXPECT_EQ(BackendWire::EncodeForPHP("a b/c~(d)"), "a+b%2Fc%7E%28d%29");
    // Encoding works byte by byte, so the two bytes of one UTF-8 character give two escapes.
    EXPECT_EQ(BackendWire::EncodeForPHP("Az09-_.*'\"\xc3\xa9"), "Az09-_.%2A%27%22%C3%A9");
}

// Every byte against the rules as written: the body encoding escapes control
// bytes, bytes above 0x7E and the reserved punctuation in lower-case hex; the
// pre-encoding keeps only letters, digits, "-", "_" and "." and escapes in upper case.
TEST(BackendWire, EveryByteEncodesByTheRules) {
    const std::string reserved = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    const auto escape = [](unsigned char c, const char* digits) {
        return std::string{'%', digits[c >> 4], digits[c & 0xF]};
    };
    // The counter is an int because an unsigned char could never reach 256, and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        const std::string text(1, static_cast<char>(c));
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           c == '-' || c == '_' || c == '.';
        const std::string php = c == ' ' ? "+" : plain ? text : escape(c, "0123456789ABCDEF");
        // The body encoding keeps "~", "*", "(" and ")", which the pre-encoding escapes.
        const bool kept = c > 0x20 && c < 0x7F && reserved.find(static_cast<char>(c)) == std::string::npos;
        const std::string form = c == ' ' ? "+" : kept ? text : escape(c, "0123456789abcdef");
        EXPECT_EQ(BackendWire::EncodeForPHP(text), php) << b;
        EXPECT_EQ(BackendWire::FormEncode(text), form) << b;
    }
}

TEST(BackendWire, BodyAndSignedTextOfPreEncodedAndExemptValues) {
    struct Case {
        FormPlatform platform;
        std::string name, value, body, signedValue;
    };
    // On Android "x y&z" is pre-encoded to x+y%26z; the body encoding then turns "+" into %2b and
    // "%" into %25, giving x%2by%2526z. The platform decides which fields are exempt:
    // gameServiceId and receipt are encoded twice on Android and once on iOS.
    const std::vector<Case> cases = {
        // Pre-encoded, then encoded again in the body; the signed text upper-cases the escapes.
        {FormPlatform::Android, "note", "x y&z", "x%2by%2526z", "x%2By%2526z"},
        // Exempt on Android: encoded once.
        {FormPlatform::Android, "friendList", "[1,2]", "%5b1%2c2%5d", "%5B1%2C2%5D"},
        {FormPlatform::Android, "gameServiceId", "g/1", "g%252F1", "g%252F1"},
        {FormPlatform::IOS, "gameServiceId", "g/1", "g%2f1", "g%2F1"},
        {FormPlatform::Android, "receipt", "r+1", "r%252B1", "r%252B1"},
        {FormPlatform::IOS, "receipt", "r+1", "r%2b1", "r%2B1"},
        // Neither platform: nothing is pre-encoded.
        {FormPlatform::Other, "note", "x y&z", "x+y%26z", "x+y%26z"},
    };
    for (const auto& c : cases) {
        const auto form = BackendWire::BuildSignedForm({{c.name, c.value}}, c.platform, "k");
        EXPECT_EQ(ValueOf(form.body, c.name), c.body) << c.name << "=" << c.value;
        EXPECT_EQ(ValueOf(form.signedText, c.name), c.signedValue) << c.name << "=" << c.value;
    }
}

TEST(BackendWire, FieldsAreSortedWithoutRegardToCaseAndSignatureIsLast) {
    // The fields are given in reverse order, so the expected list can only come from sorting. A
    // name that begins another comes first, as platform before platformId, and an empty
    // gameServiceId is still sent.
    const FormFields fields = {{"sessionKey", "s"},
                               {"platformId", "p"},
                               {"platform", "android"},
                               {"gameServiceName", "playservices"},
                               {"gameServiceId", ""},
                               {"eventId", "e"},
                               {"clientVersion", "1.0"},
                               {"cachedUid", "7"},
                               {"adId", "a"}};
    const auto form = BackendWire::BuildSignedForm(fields, FormPlatform::Android, "k");
    EXPECT_EQ(Names(form.body), (std::vector<std::string>{"adId", "cachedUid", "clientVersion", "eventId",
                                                          "gameServiceId", "gameServiceName", "platform",
                                                          "platformId", "sessionKey", "signature"}));
    EXPECT_EQ(form.signedText.find("signature"), std::string::npos);
}

TEST(BackendWire, SignatureIsHmacSha1OfSignedTextAndSecret) {
    // Computed with `openssl dgst -sha1 -hmac keyX` over "a=1keyX".
    EXPECT_EQ(BackendWire::GetSignature("keyX", "a=1"), "9mQ141KCd9E4rdnxDpMQ34lZLNo=");
    const auto form = BackendWire::BuildSignedForm({{"a", "1"}}, FormPlatform::Android, "keyX");
    // The signature is Base64, whose padding "=" is reserved in a body and so appears as %3d. It
    // is encoded once, even on Android.
    EXPECT_EQ(form.body, "a=1&signature=9mQ141KCd9E4rdnxDpMQ34lZLNo%3d");
}

// A signer kept for many forms signs each as a form signed on its own would be,
// whatever it signed before.
TEST(BackendWire, AKeptSignerSignsEachFormAsAFreshOne) {
    // The first form comes back at the end, so anything the signer kept from the forms between
    // would show. The 300 tildes grow to %257E each, 1500 bytes in all, far past the 64-byte block
    // of SHA-1.
    const std::vector<FormFields> forms = {
        {{"a", "1"}}, {{"platformId", "p/1"}, {"adId", "x y"}, {"friendList", "[1,2]"}},
        {},           {{"note", std::string(300, '~')}},
        {{"a", "1"}},
    };
    for (const std::string secret : {"k", "fixture-signing-key-0123456789", ""}) {
        Backend::FormSigner signer(secret);
        EXPECT_EQ(signer.secret(), secret);
        for (size_t i = 0; i < forms.size(); ++i) {
            const auto kept = BackendWire::BuildSignedForm(forms[i], FormPlatform::Android, signer);
            const auto fresh = BackendWire::BuildSignedForm(forms[i], FormPlatform::Android, secret);
            EXPECT_EQ(kept.body, fresh.body) << secret << " " << i;
            EXPECT_EQ(kept.signedText, fresh.signedText) << secret << " " << i;
            EXPECT_EQ(kept.signature, BackendWire::GetSignature(secret, kept.signedText))
                << secret << " " << i;
        }
    }
}

TEST(BackendWire, SignatureChangesWithValueOrderOrSecret) {
    const auto base = BackendWire::BuildSignedForm({{"a", "1"}, {"b", "2"}}, FormPlatform::Android, "k1");
    EXPECT_NE(base.signature,
              BackendWire::BuildSignedForm({{"a", "1"}, {"b", "3"}}, FormPlatform::Android, "k1").signature);
    EXPECT_NE(base.signature,
              BackendWire::BuildSignedForm({{"a", "1"}, {"b", "2"}}, FormPlatform::Android, "k2").signature);
    // The builder sorts its fields, so another order can only be tried by signing the text
    // directly.
    EXPECT_NE(base.signature, BackendWire::GetSignature("k1", "b=2&a=1"));
}

TEST(BackendWire, RouteJoinsFollowReferenceResolution) {
    struct Case {
        std::string root, reference, expected;
    };
    // A root path without a trailing slash loses its last segment, so /api/ is kept while /api is
    // replaced by the route. In "g;x=1/../y" the ".." removes the whole segment before it, and
    // steps beyond the top are dropped, as "../../../g" shows.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/api/", "loadUserData", "http://127.0.0.1:8080/api/loadUserData"},
        {"http://127.0.0.1:8080/api", "loadUserData", "http://127.0.0.1:8080/loadUserData"},
        {"http://127.0.0.1:8080", "loadUserData", "http://127.0.0.1:8080/loadUserData"},
        // The normal examples of RFC 3986, section 5.4.1.
        {"http://a/b/c/d;p?q", "g", "http://a/b/c/g"},
        {"http://a/b/c/d;p?q", "./g", "http://a/b/c/g"},
        {"http://a/b/c/d;p?q", "g/", "http://a/b/c/g/"},
        {"http://a/b/c/d;p?q", "/g", "http://a/g"},
        {"http://a/b/c/d;p?q", "//g", "http://g"},
        {"http://a/b/c/d;p?q", "?y", "http://a/b/c/d;p?y"},
        {"http://a/b/c/d;p?q", "g?y#s", "http://a/b/c/g?y#s"},
        {"http://a/b/c/d;p?q", "", "http://a/b/c/d;p?q"},
        {"http://a/b/c/d;p?q", "../g", "http://a/b/g"},
        {"http://a/b/c/d;p?q", "../../../g", "http://a/g"},
        {"http://a/b/c/d;p?q", "g;x=1/../y", "http://a/b/c/y"},
        {"http://a/b/c/d;p?q", "https:g", "https:g"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackendWire::ResolveReference(c.root, c.reference), c.expected)
            << c.root << " + " << c.reference;
}

TEST(BackendWire, RootMustBeAbsolute) {
    // The root needs a scheme: an empty text, a bare path and a host without one all throw.
    EXPECT_THROW(BackendWire::ResolveReference("", "route"), std::invalid_argument);
    EXPECT_THROW(BackendWire::ResolveReference("/api/", "route"), std::invalid_argument);
    EXPECT_THROW(BackendWire::ResolveReference("127.0.0.1/api/", "route"), std::invalid_argument);
}

}  // namespace wire_test
