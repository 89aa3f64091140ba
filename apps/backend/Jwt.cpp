/*
 * Builds and checks compact signed tokens. Signing joins a fixed header and the encoded claims
 * with a dot, takes an HMAC over that text and appends it as the third part. Reading splits the
 * token at its two dots, compares the header as text, recomputes the HMAC over the same two parts
 * and decodes the claims after that has matched. Both directions share the header text, so
 * changing it makes tokens already issued unreadable. Nothing is kept between calls.
 */
#include "apps/backend/Jwt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "apps/backend/Receipts.h"

namespace Backend::Jwt {

namespace {

Reading Refused(const std::string& why) {
    return Reading{std::nullopt, why};
}

// A member that must be a whole number that fits 64 bits signed.
std::optional<std::int64_t> WholeMember(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    // The library holds a parsed non-negative integer as unsigned, so 9223372036854775808 would
    // turn negative in the conversion below; it counts as absent instead.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    return it->get<std::int64_t>();
}

// The header every token of ours carries, written once.
std::string HeaderPart() {
    return EncodeBase64Url(R"({"alg":"HS256","typ":"JWT"})");
}

}  // namespace

// Base64url is Base64 with "-" and "_" for "+" and "/", and no padding.
std::string EncodeBase64Url(const std::string& bytes) {
    std::string out = Receipts::EncodeBase64(bytes);
    while (!out.empty() && out.back() == '=')
        out.pop_back();
    std::replace(out.begin(), out.end(), '+', '-');
    std::replace(out.begin(), out.end(), '/', '_');
    return out;
}

std::optional<std::string> DecodeBase64Url(const std::string& text) {
    // A length of 1 modulo 4 is no whole byte; the standard form's own characters are not this one's.
    if (text.size() % 4 == 1 || text.find_first_of("+/=") != std::string::npos)
        return std::nullopt;
    std::string standard = text;
    std::replace(standard.begin(), standard.end(), '-', '+');
    std::replace(standard.begin(), standard.end(), '_', '/');
    // Restores the length to a multiple of four: 43 characters get one "=", and the outer modulo
    // turns a count of 4 into 0 when the length already fits.
    standard.append((4 - standard.size() % 4) % 4, '=');
    // The strict reader refuses bits left over under the padding: one token has one writing.
    return Receipts::DecodeBase64(standard);
}

std::string HmacSha256(const std::string& key, const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    // Built with the length, because the raw digest may hold zero bytes.
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string Sign(const Claims& claims, const std::string& key) {
    // The ordered type keeps the members as written here, so equal claims under one key give the
    // same token.
    const nlohmann::ordered_json payload = {
        {"sub", std::to_string(claims.uid)}, {"iat", claims.issuedAt}, {"exp", claims.expiresAt}};
    const std::string signedText = HeaderPart() + "." + EncodeBase64Url(payload.dump());
    return signedText + "." + EncodeBase64Url(HmacSha256(key, signedText));
}

Reading Read(const std::string& token, const std::string& key, std::int64_t now) {
    try {
        if (token.empty())
            return Refused("the token is empty");
        if (token.size() > kMaxTokenBytes)
            return Refused("the token is too long");
        const auto first = token.find('.');
        // Without a first dot this stays npos too, so the one test below catches no dot, one dot
        // and more than two.
        const auto second = first == std::string::npos ? first : token.find('.', first + 1);
        if (second == std::string::npos || token.find('.', second + 1) != std::string::npos)
            return Refused("the token is not three parts");
        const std::string headerPart = token.substr(0, first);
        const std::string payloadPart = token.substr(first + 1, second - first - 1);
        const auto signature = DecodeBase64Url(token.substr(second + 1));
        if (!signature)
            return Refused("the token's signature is not base64url");
        // The header must be ours exactly: "none" and the other algorithms are refused, not tried.
        if (headerPart != HeaderPart())
            return Refused("the token's header is not HS256");
        // Taken over the text as received, up to the second dot, which is the same stretch that
        // Sign covers.
        const std::string expected = HmacSha256(key, token.substr(0, second));
        // The lengths must agree first: the comparison reads as many bytes from both sides and
        // would run past the end of a shorter signature.
        if (signature->size() != expected.size() ||
            CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0)
            return Refused("the token's signature does not match");
        // Signed by us: the claims are our own writing, read strictly all the same.
        const auto payloadText = DecodeBase64Url(payloadPart);
        if (!payloadText)
            return Refused("the token's claims are not base64url");
        // Our claims are one flat object: no nesting to follow.
        if (payloadText->find('[') != std::string::npos ||
            std::count(payloadText->begin(), payloadText->end(), '{') != 1)
            return Refused("the token's claims are not a flat JSON object");
        // With exceptions turned off, a text that does not parse gives a discarded value, which
        // the object test below refuses.
        const auto payload = nlohmann::json::parse(*payloadText, nullptr, false);
        if (!payload.is_object())
            return Refused("the token's claims are not a JSON object");
        const auto sub = payload.find("sub");
        // Eighteen digits reach at most 999999999999999999, so the conversion below cannot
        // overflow; a sign or a blank fails the digit test, and "0" is refused after it.
        if (sub == payload.end() || !sub->is_string() || sub->get<std::string>().empty() ||
            sub->get<std::string>().size() > 18 ||
            sub->get<std::string>().find_first_not_of("0123456789") != std::string::npos)
            return Refused("the token names no player");
        Claims claims;
        claims.uid = std::stoll(sub->get<std::string>());
        const auto issuedAt = WholeMember(payload, "iat");
        const auto expiresAt = WholeMember(payload, "exp");
        if (claims.uid <= 0 || !issuedAt || !expiresAt)
            return Refused("the token's claims are not whole numbers");
        claims.issuedAt = *issuedAt;
        claims.expiresAt = *expiresAt;
        if (claims.expiresAt <= claims.issuedAt)
            return Refused("the token expires before it is issued");
        // At now = 1000 an issue time of 1060 still passes and 1061 is refused.
        if (claims.issuedAt > now && claims.issuedAt - now > kIssueSkewSeconds)
            return Refused("the token is issued in the future");
        // The expiry second itself is already too late.
        if (now >= claims.expiresAt)
            return Refused("the token has expired");
        return Reading{claims, {}};
    } catch (const std::exception& e) {
        return Refused(std::string("the token does not read: ") + e.what());
    }
}

}  // namespace Backend::Jwt
