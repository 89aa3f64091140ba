#pragma once
// XsollaApis: the game's client of the web shop's store API. Three requests:
// the virtual items, the virtual-currency packages (both for the catalogue) and
// a payment token for one item (before the pay station opens). It also hands
// out the item's payment URL for the consent notice of outside offers.
//
// The shop's root, ShortStoreUrl, is the address our server announces as
// "webShopUrl" in its metadata (ApplyServerMetadata); a start-up may set it
// itself. BaseUrl is ShortStoreUrl + "/api/v2/project/" + ProjectID. Until both
// are known every request fails at once without sending anything.
//
// Every request is one engine web request: the bearer token when Jwt is set, a
// reply of at most kMaxXsollaReplyBytes read whole (a reply cut short, or
// whose length differs from its Content-Length, fails), a transfer limit of
// kRequestTimeoutSeconds, and the request disposed on every path. Failures are
// std::runtime_error (XsollaReplyError for an unreadable reply); a cancelled
// token aborts the request and ends the call with
// Engine::OperationCanceledException. Nothing here retries or logs: the
// catalogue and the purchase flow decide.
//
// The SKU goes into the payment path percent-encoded as one path segment
// (the unreserved characters of RFC 3986 pass as they are); an empty SKU, "."
// and ".." are refused with std::invalid_argument.
//
// Threading: main thread; the statics are read and written there.

#include <cstdint>
#include <string>

#include "engine/Async.h"
#include "engine/Json.h"
#include "webshop/records/PaymentTokenPayload.h"
#include "webshop/records/XsollaStoreItems.h"

namespace Moorfield::Services::ExternalPayment::Extensions {

// What the payment-token request reads of the payment SDK's client settings.
struct PaymentRedirectSettings {
    std::string redirectUrl;
    std::string redirectButtonText;
    int32_t redirectDelay = 0;
};

class XsollaApis {
public:
    static constexpr int kRequestTimeoutSeconds = 60;
    // The longest access and payment tokens taken from a reply.
    static constexpr size_t kMaxTokenBytes = 16 * 1024;

    // ---- settings ---------------------------------------------------------------
    static const std::string& ProjectID() { return _projectId; }
    static void SetProjectID(std::string projectId) { _projectId = std::move(projectId); }
    static const std::string& Jwt() { return _jwt; }
    static void SetJwt(std::string jwt) { _jwt = std::move(jwt); }
    static const std::string& ShortStoreUrl() { return _shortStoreUrl; }
    // An http or https address; the trailing slashes go. Anything else is
    // refused (std::invalid_argument) and the root stays as it was.
    static void SetShortStoreUrl(const std::string& url);
    // Takes "webShopUrl" of the server's metadata reply as the root; false (the
    // root unchanged) when the reply has no usable one.
    static bool ApplyServerMetadata(const Engine::Json& reply);
    static std::string BaseUrl() { return _shortStoreUrl + "/api/v2/project/" + _projectId; }
    // Empties the three settings (a game reset, tests).
    static void Reset();

    // ---- requests ---------------------------------------------------------------
    static Engine::Async<XsollaStoreItems> FetchAllVirtualItems(Engine::CancellationToken token);
    static Engine::Async<XsollaStoreItems> FetchVirtualCurrencyPackages(Engine::CancellationToken token);
    // The payment token of the item whose SKU is productId; empty when the reply
    // holds none (an empty body or object); a "token" that is not a text fails.
    static Engine::Async<std::string> GetPaymentToken(std::string productId, bool sandbox,
                                                      PaymentRedirectSettings settings,
                                                      Engine::CancellationToken token);

    // BaseUrl + "/payment/item/" + the encoded SKU: what GetPaymentToken posts to.
    static std::string GetURL(const std::string& productId);
    static PaymentTokenPayload GetPaymentTokenPayload(bool sandbox, const PaymentRedirectSettings& settings);
    // The SKU as one path segment (see the top).
    static std::string EncodePathSegment(const std::string& sku);
    // The payment-token reply's token (see GetPaymentToken); XsollaReplyError when unreadable.
    static std::string ReadPaymentTokenReply(std::string_view body);

private:
    static Engine::Async<XsollaStoreItems> FetchList(const char* path, Engine::CancellationToken token);
    static void RequireAddress();

    static inline std::string _projectId;
    static inline std::string _jwt;
    static inline std::string _shortStoreUrl;
};

}  // namespace Moorfield::Services::ExternalPayment::Extensions
