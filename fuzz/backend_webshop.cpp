// The web shop's readers of outside bytes: the access token, the payment token
// request's body, the receipt of a web-shop order and a price text. Any bytes
// must be refused with a reason or read, never crash or hang; a token that
// reads names a player and expires after it was issued; base64url that decodes
// encodes back to exactly the text it came from; a price that reads is in range
// and writes back to a text that reads as the same price.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/backend/Jwt.h"
#include "apps/backend/WebShop.h"

namespace {

constexpr const char* kKey = "fuzz-key-of-the-web-shop-0123456789";
constexpr std::int64_t kNow = 1767225600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto token = Backend::Jwt::Read(text, kKey, kNow);
    if (token.claims.has_value() == !token.refusal.empty())
        std::abort();
    if (token.claims && (token.claims->uid <= 0 || token.claims->expiresAt <= token.claims->issuedAt ||
                         token.claims->expiresAt <= kNow || text.size() > Backend::Jwt::kMaxTokenBytes))
        std::abort();
    // Base64url reads back what it wrote, and writes back what it read.
    if (const auto bytes = Backend::Jwt::DecodeBase64Url(text)) {
        if (Backend::Jwt::EncodeBase64Url(*bytes) != text)
            std::abort();
    }
    if (Backend::Jwt::DecodeBase64Url(Backend::Jwt::EncodeBase64Url(text)) != text)
        std::abort();
    const std::string resigned = Backend::Jwt::Sign({1, kNow, kNow + 60}, kKey);
    if (!Backend::Jwt::Read(resigned, kKey, kNow).claims)
        std::abort();

    const auto body = Backend::WebShop::ReadPaymentBody(text);
    if (body.request.has_value() == !body.refusal.empty())
        std::abort();
    if (body.request && !body.request->returnUrl.empty() && body.request->returnUrl.rfind("http", 0) != 0)
        std::abort();

    if (const auto order = Backend::WebShop::ReceiptOrderId(text); order && *order < 0)
        std::abort();

    if (const auto cents = Backend::WebShop::ParsePrice(text)) {
        if (*cents < 0 || *cents > Backend::WebShop::kMaxPriceCents ||
            Backend::WebShop::ParsePrice(Backend::WebShop::FormatPrice(*cents)) != cents)
            std::abort();
    }
    return 0;
}
