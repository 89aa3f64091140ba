/*
 * Builds the web shop's requests from three static settings and turns the replies into store items
 * or a payment token. The list fetches go through FetchList, a purchase through GetPaymentToken;
 * both check cancellation and the address first, then hand a prepared request to Send. Send adds
 * the timeout, the size bound and the bearer token, waits for the end and returns the body, which
 * is parsed only after its status and length were accepted. The bearer token is read at sending
 * time, so a login must finish before the requests that need it.
 */
#include "webshop/XsollaApis.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/BoundedDownloadHandler.h"
#include "engine/Device.h"
#include "engine/WebHandlers.h"
#include "engine/WebRequest.h"

namespace Moorfield::Services::ExternalPayment::Extensions {

namespace {

constexpr const char* kVirtualItemsPath = "/items/virtual_items";
constexpr const char* kPackagesPath = "/items/virtual_currency/package";
constexpr const char* kPaymentPath = "/payment/item/";

bool IsHttpAddress(const std::string& url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd + 3 >= url.size())
        return false;
    std::string scheme = url.substr(0, schemeEnd);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https")
        return false;
    // The cast keeps bytes from 0x80 up out of this test: as a signed char they would be negative
    // and count as below 0x20.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

// Disposes the request however the call ends. A constructor rather than an
// aggregate: GCC 12 destroys brace-initialised aggregates of a coroutine twice.
class DisposeOnExit {
public:
    explicit DisposeOnExit(std::shared_ptr<Engine::WebRequest> request) : request_(std::move(request)) {}
    // Copying is ruled out because each copy would dispose the same request again.
    DisposeOnExit(const DisposeOnExit&) = delete;
    DisposeOnExit& operator=(const DisposeOnExit&) = delete;
    ~DisposeOnExit() { request_->Dispose(); }

private:
    std::shared_ptr<Engine::WebRequest> request_;
};

// Sends the request and hands back its whole body; `failure` opens the message
// of a transport or HTTP error.
Engine::Async<std::string> Send(std::shared_ptr<Engine::WebRequest> request, Engine::CancellationToken token,
                                std::string failure) {
    // Stands before the first check that can throw, so that a token cancelled beforehand still
    // gets the request disposed.
    DisposeOnExit dispose(request);
    token.ThrowIfCancellationRequested();
    request->timeout = XsollaApis::kRequestTimeoutSeconds;
    request->SetDownloadHandler(std::make_shared<Engine::BoundedDownloadHandler>(kMaxXsollaReplyBytes));
    if (const std::string& jwt = XsollaApis::Jwt(); !jwt.empty())
        request->SetRequestHeader("Authorization", "Bearer " + jwt);
    request->SendWebRequest();
    try {
        // A raw pointer: the frame holds the request, and a closure temporary
        // with a shared_ptr in it is released twice by the compiler we build with.
        const Engine::WebRequest* waitedFor = request.get();
        co_await Engine::WaitUntil([waitedFor] { return waitedFor->isDone(); }, token);
    } catch (const Engine::OperationCanceledException&) {
        // The cancellation ends only the wait, not the transfer, so the transfer is aborted before
        // the exception goes on to the caller.
        request->Abort();
        throw;
    }
    if (request->isNetworkError() || request->isHttpError())
        throw std::runtime_error(failure + request->error().value_or("the request failed"));
    const std::vector<uint8_t> bytes = request->downloadHandler()->data();
    std::string body(bytes.begin(), bytes.end());
    // A reply shorter or longer than it said it was is not the reply.
    if (const auto length = request->GetResponseHeader("Content-Length");
        length && !request->GetResponseHeader("Content-Encoding")) {
        // Replies with a Content-Encoding don't come here: their Content-Length counts encoded
        // bytes, which need not match the decoded body.
        uint64_t expected = 0;
        const auto [end, ec] = std::from_chars(length->data(), length->data() + length->size(), expected);
        // The whole header must be a number: "120" passes with a body of 120 bytes, while "12x"
        // stops before the end and fails, as does a value too large for 64 bits.
        if (ec != std::errc() || end != length->data() + length->size() || expected != body.size())
            throw std::runtime_error(failure + "the reply did not arrive whole");
    }
    co_return body;
}

}  // namespace

void XsollaApis::SetShortStoreUrl(const std::string& url) {
    if (!IsHttpAddress(url))
        throw std::invalid_argument("#Xsolla# The web shop's address must be an http or https address");
    // BaseUrl appends a path that begins with a slash, so a slash kept here would be doubled in
    // every request.
    std::string root = url;
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    _shortStoreUrl = std::move(root);
}

bool XsollaApis::ApplyServerMetadata(const Engine::Json& reply) {
    const Engine::Json* url = Engine::JsonMember(reply, "webShopUrl");
    // The address is tested here first so that a bad one gives false instead of the exception
    // SetShortStoreUrl would throw.
    if (!url || !url->is_string() || !IsHttpAddress(url->get<std::string>()))
        return false;
    SetShortStoreUrl(url->get<std::string>());
    return true;
}

void XsollaApis::Reset() {
    _projectId.clear();
    _jwt.clear();
    _shortStoreUrl.clear();
}

// Keeps a request from going to an address joined from empty parts. GetURL doesn't check this
// itself, so GetPaymentToken calls it before building its address.
void XsollaApis::RequireAddress() {
    if (_projectId.empty())
        throw std::runtime_error("#Xsolla# Project ID is empty can't make any requests");
    if (_shortStoreUrl.empty())
        throw std::runtime_error("#Xsolla# The web shop's address is not known, can't make any requests");
}

std::string XsollaApis::EncodePathSegment(const std::string& sku) {
    // Dots pass the encoding below unchanged, so "." and ".." would enter the path as dot
    // segments, which URL handling can resolve to a different path.
    if (sku.empty() || sku == "." || sku == "..")
        throw std::invalid_argument("#Xsolla# \"" + sku + "\" is not a product id that can be bought");
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(sku.size());
    for (const char c : sku) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            // Works byte by byte: a slash (0x2F) gives the digits 2 and F, so "a/b" becomes
            // "a%2Fb" and stays one segment. A two-byte UTF-8 character becomes two escapes.
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        }
    }
    return out;
}

std::string XsollaApis::GetURL(const std::string& productId) {
    return BaseUrl() + kPaymentPath + EncodePathSegment(productId);
}

PaymentTokenPayload XsollaApis::GetPaymentTokenPayload(bool sandbox,
                                                       const PaymentRedirectSettings& settings) {
    // The platform decides both the redirect policy and the mobile UI flag, so the two change
    // together; the desktop flag is false everywhere.
    const bool iOS = Engine::Device::facts().platform == Engine::RuntimePlatform::IPhonePlayer;
    const char* policy = iOS ? RedirectPolicyPayload::REDIRECT_POLICY_SUCCESSFUL_OR_CANCEL
                             : RedirectPolicyPayload::REDIRECT_POLICY_NONE;
    SettingsPayload body;
    body.return_url = settings.redirectUrl;
    body.redirect_policy =
        RedirectPolicyPayload(policy, settings.redirectDelay, policy, settings.redirectButtonText);
    body.ui.desktop = DeviceUIPayload(false);
    body.ui.mobile = DeviceUIPayload(iOS);
    return PaymentTokenPayload(sandbox, std::move(body));
}

// Keeps a missing token apart from a bad one: an empty body, an array or {} gives an empty string,
// while a "token" that is null, a number or too long throws. Callers therefore have to handle both
// an empty result and an exception.
std::string XsollaApis::ReadPaymentTokenReply(std::string_view body) {
    if (body.empty())
        return {};
    const Engine::Json reply = ParseXsollaReply(body);
    if (!reply.is_object())
        return {};
    const auto it = reply.find("token");
    if (it == reply.end())
        return {};
    if (!it->is_string())
        throw XsollaReplyError("#Xsolla# The payment token reply's \"token\" is not a text");
    std::string token = it->get<std::string>();
    if (token.size() > kMaxTokenBytes)
        throw XsollaReplyError("#Xsolla# The payment token is longer than " + std::to_string(kMaxTokenBytes) +
                               " bytes");
    return token;
}

// The callers pass string constants, so the pointer stays valid however late the coroutine's body
// runs.
Engine::Async<XsollaStoreItems> XsollaApis::FetchList(const char* path, Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    RequireAddress();
    auto request = Engine::WebRequest::Get(BaseUrl() + path);
    const std::string body = co_await Send(
        std::move(request), token, std::string("#Xsolla# Error while trying to fetch ") + path + ". ");
    const Engine::Json reply = ParseXsollaReply(body);
    co_return XsollaStoreItems(&reply);
}

Engine::Async<XsollaStoreItems> XsollaApis::FetchAllVirtualItems(Engine::CancellationToken token) {
    return FetchList(kVirtualItemsPath, std::move(token));
}

Engine::Async<XsollaStoreItems> XsollaApis::FetchVirtualCurrencyPackages(Engine::CancellationToken token) {
    return FetchList(kPackagesPath, std::move(token));
}

// The parameters are taken by value because the coroutine can outlive the caller's statement, and
// references to temporaries would then dangle.
Engine::Async<std::string> XsollaApis::GetPaymentToken(std::string productId, bool sandbox,
                                                       PaymentRedirectSettings settings,
                                                       Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    RequireAddress();
    // Encoding may refuse the product id; here that happens before a request exists, so there is
    // nothing to dispose.
    const std::string url = GetURL(productId);
    const std::string text = Engine::WriteJson(GetPaymentTokenPayload(sandbox, settings).ToJson());
    auto request = Engine::WebRequest::Create(url, "POST");
    auto upload = std::make_shared<Engine::UploadHandlerRaw>(std::vector<uint8_t>(text.begin(), text.end()));
    upload->contentType = "application/json";
    request->SetUploadHandler(std::move(upload));
    request->SetRequestHeader("Content-Type", "application/json");
    const std::string body =
        co_await Send(std::move(request), token, "#Xsolla# Error while trying to get the payment token. ");
    co_return ReadPaymentTokenReply(body);
}

}  // namespace Moorfield::Services::ExternalPayment::Extensions
