/*
 * Runs the shop's HTTP calls as coroutines, one for each Initialize, PurchaseProduct or
 * ConsumeProduct call, plus one long-lived loop that looks for paid orders. LocalStoreClient
 * itself only starts them; what they work on is a State held by shared pointer, so they can finish
 * a step after the client is gone. Requests go through Fetch, and RefusalOf turns a bad reply into
 * the caller's error. The purchase and restore coroutines coordinate through the order ids kept in
 * State, and cancelling its token is what ends them all.
 */
#include "sdk/webshop/LocalStoreClient.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>
#include <utility>

#include "engine/Application.h"
#include "engine/Async.h"
#include "engine/BoundedDownloadHandler.h"
#include "engine/Cancellation.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/WebHandlers.h"
#include "engine/WebRequest.h"

namespace Sdk::WebShop {

// Built through the JSON writer, so the id is escaped if it ever needs to be.
std::string ReceiptOf(const std::string& orderId) {
    Engine::Json receipt = Engine::Json::object();
    receipt["Store"] = "xsolla";
    receipt["TransactionID"] = orderId;
    return Engine::WriteJson(receipt);
}

// Owned jointly by the client and each running coroutine. A callback may destroy the client in the
// middle of a coroutine, and the code after that callback still reads this. It has no lock, so
// everything that touches it has to stay on the main thread.
struct LocalStoreClient::State {
    ClientConfiguration configuration;
    RestoreCallback restore;
    std::vector<std::string> skus;
    LocalStoreClientOptions options;
    Engine::CancellationTokenSource closed;
    // Set by the first Initialize that succeeds and not cleared again, so a repeated Initialize
    // does not start a second restore loop.
    bool restoring = false;
    // Orders reported through the restore callback this run, and the orders
    // a PurchaseProduct still follows.
    std::set<std::string> reported;
    // RunPurchase adds an id before the pay page opens and takes it out when it ends; RunRestore
    // skips the ids found here.
    std::set<std::string> followed;
};

namespace {

using State = LocalStoreClient::State;

constexpr const char* kArea = "[WebShopClient]";

// The outcome of a request, copied out so that the request can be released. After a network error
// the body stays empty and error holds the reason.
struct Reply {
    bool networkError = false;
    int64_t status = 0;
    std::string body;
    std::string error;
};

bool IsWebAddress(const std::string& url) {
    std::string scheme;
    const auto colon = url.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    scheme = url.substr(0, colon);
    // The character is taken as unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

// The parameters are taken by value because the coroutine outlives the expression that called it,
// and references could dangle across the wait.
Engine::Async<Reply> Fetch(std::shared_ptr<State> state, std::string method, std::string url) {
    auto request = Engine::WebRequest::Create(url, method);
    // Must be set before sending; it caps how much of a reply is held in memory.
    request->SetDownloadHandler(
        std::make_shared<Engine::BoundedDownloadHandler>(state->options.maxReplyBytes));
    if (method == "POST") {
        // The POST body is a bare "{}", as the order is named in the URL.
        request->SetUploadHandler(std::make_shared<Engine::UploadHandlerRaw>(std::vector<uint8_t>{'{', '}'}));
        request->SetRequestHeader("Content-Type", "application/json");
    }
    request->SetRequestHeader("Authorization", "Bearer " + state->configuration.accessToken);
    request->timeout = state->options.requestTimeoutSeconds;
    request->SendWebRequest();
    // The predicate polls through a plain pointer. That holds because request lives in this
    // coroutine's frame until after the wait.
    Engine::WebRequest* sent = request.get();
    auto waitDone = Engine::WaitUntil([sent] { return sent->isDone(); }, state->closed.Token());
    co_await waitDone;
    Reply reply;
    reply.networkError = request->isNetworkError();
    reply.status = request->responseCode();
    reply.error = request->error().value_or("");
    if (!reply.networkError && request->downloadHandler())
        reply.body = request->downloadHandler()->text();
    co_return reply;
}

// The refusal of a reply as the client's error: none for a 2xx reply.
std::optional<PurchaseError> RefusalOf(const Reply& reply) {
    // Tested before the status, because without an answer there is no meaningful status to judge.
    if (reply.networkError)
        return PurchaseError{PurchaseErrorCode::Unknown, "the shop did not answer: " + reply.error};
    if (reply.status >= 200 && reply.status < 300)
        return std::nullopt;
    std::string why;
    // The shop's own message is added when the body has one, cut to 200 bytes. A 409 with
    // {"errorMessage": "gone"} becomes Internal with "the shop refused (409): gone"; a body that
    // does not parse just leaves the reason out.
    if (const auto body = Engine::TryParseJson(reply.body); body && body->is_object()) {
        if (const Engine::Json* message = Engine::JsonMember(*body, "errorMessage");
            message && message->is_string())
            why = message->get<std::string>().substr(0, 200);
    }
    const std::string message =
        "the shop refused (" + std::to_string(reply.status) + ")" + (why.empty() ? "" : ": " + why);
    return PurchaseError{reply.status == 401 ? PurchaseErrorCode::Unauthorized : PurchaseErrorCode::Internal,
                         message};
}

// Text that does not parse and JSON that is not an object give the same empty result, so callers
// need a single check.
std::optional<Engine::Json> ObjectOf(const Reply& reply) {
    auto json = Engine::TryParseJson(reply.body);
    if (!json || !json->is_object())
        return std::nullopt;
    return json;
}

// A missing member, one of another type and an empty string all come back as empty text, and
// callers treat empty as absent.
std::string TextOf(const Engine::Json& object, const char* name) {
    const Engine::Json* member = Engine::JsonMember(object, name);
    return member && member->is_string() ? member->get<std::string>() : std::string();
}

// An order id as text; empty when the member is no positive whole number.
std::string OrderIdOf(const Engine::Json& object) {
    // The id has to be a JSON number: 42 gives "42", while the string "42" gives nothing. The text
    // form is what the order sets, the URLs and the receipts use.
    const Engine::Json* member = Engine::JsonMember(object, "order_id");
    if (member && member->is_number_integer() && member->get<int64_t>() > 0)
        return std::to_string(member->get<int64_t>());
    return {};
}

// The id becomes a path segment of the consume URL, so allowing digits alone keeps separators and
// escapes out of it.
bool ValidOrderId(const std::string& id) {
    return !id.empty() && id.size() <= 18 && id.find_first_not_of("0123456789") == std::string::npos;
}

// The order id serves as the transaction id and goes into the receipt, and ConsumeProduct expects
// that same id back.
PurchasedProduct ProductOf(const std::string& sku, const std::string& orderId, const std::string& token) {
    return PurchasedProduct{sku, orderId, 1, ReceiptOf(orderId), token};
}

// RunInitialize starts RunRestore, which is defined after it.
Engine::Async<void> RunInitialize(std::shared_ptr<State> state, ProductsCallback callback);
Engine::Async<void> RunRestore(std::shared_ptr<State> state);

// Fetches the shop's items and reports those the client asked for, in the shop's order. A refusal
// or an unreadable list reports an error with no products and leaves the restore loop unstarted,
// so a later Initialize can still start it.
Engine::Async<void> RunInitialize(std::shared_ptr<State> state, ProductsCallback callback) {
    auto fetch = Fetch(state, "GET", state->configuration.settings.ApiBaseUrl() + "/items/virtual_items");
    const Reply reply = co_await fetch;
    std::vector<Product> products;
    std::optional<PurchaseError> error = RefusalOf(reply);
    if (!error) {
        const auto body = ObjectOf(reply);
        // Points into body, which therefore has to stay alive through the loop below.
        const Engine::Json* items = body ? Engine::JsonMember(*body, "items") : nullptr;
        if (!items || !items->is_array()) {
            error = PurchaseError{PurchaseErrorCode::Internal, "the item list does not read"};
        } else {
            for (const Engine::Json& item : *items) {
                // One malformed entry is passed over and does not spoil the rest of the list.
                if (!item.is_object())
                    continue;
                const std::string sku = TextOf(item, "sku");
                if (std::find(state->skus.begin(), state->skus.end(), sku) != state->skus.end())
                    products.push_back(Product{sku});
            }
        }
    }
    // The callback may end the client: the restore starts only if it still runs.
    if (callback)
        callback(error ? std::vector<Product>{} : products, error);
    if (!error && !state->closed.IsCancellationRequested() && !state->restoring) {
        state->restoring = true;
        RunRestore(state).Forget();
    }
}

// Polls for paid orders until the client is closed. Each round first collects the orders to report
// and then raises the callbacks, so no callback runs while the reply is still being walked.
Engine::Async<void> RunRestore(std::shared_ptr<State> state) {
    for (;;) {
        auto fetch = Fetch(state, "GET", state->configuration.settings.ApiBaseUrl() + "/orders?status=paid");
        const Reply reply = co_await fetch;
        const auto body = RefusalOf(reply) ? std::nullopt : ObjectOf(reply);
        const Engine::Json* orders = body ? Engine::JsonMember(*body, "orders") : nullptr;
        if (orders && orders->is_array()) {
            std::vector<PurchasedProduct> found;
            for (const Engine::Json& order : *orders) {
                // The limit counts orders that will be reported. Those skipped as reported or
                // followed do not use it up, so they cannot crowd out new ones.
                if (found.size() >= state->options.maxRestoredOrders)
                    break;
                // The query already asks for paid orders, but each entry's own status decides.
                if (!order.is_object() || TextOf(order, "status") != "paid")
                    continue;
                const std::string id = OrderIdOf(order);
                const std::string sku = TextOf(order, "sku");
                if (id.empty() || sku.empty() || state->reported.count(id) || state->followed.count(id))
                    continue;
                found.push_back(ProductOf(sku, id, TextOf(order, "token")));
            }
            for (const PurchasedProduct& product : found) {
                // Checked before every callback, because the previous one may have closed or
                // destroyed the client and nothing may be raised after that.
                if (state->closed.IsCancellationRequested())
                    co_return;
                // Recorded before the callback, so that whatever the callback starts already finds
                // the order marked.
                state->reported.insert(product.transactionId);
                if (state->restore)
                    state->restore(product, std::nullopt);
            }
        } else if (reply.status != 0 || reply.networkError) {
            // A failed round goes to the log and not to the restore callback; the next round
            // simply tries again.
            Engine::Log(Engine::LogType::Warning,
                        std::string(kArea) + " the paid orders could not be read: " +
                            (RefusalOf(reply) ? RefusalOf(reply)->message : "the list does not read"));
        }
        // The pause starts after the round is done, so rounds are restoreSeconds apart plus the
        // time of the request and the callbacks.
        auto pause = Engine::Delay(state->options.restoreSeconds, state->closed.Token(), true);
        co_await pause;
    }
}

// Follows one payment from its token to its end: look up the order, check it, open the pay page,
// then poll. Every way out calls finish once and returns straight away, which keeps to one
// callback per purchase. The code does not test the token after its waits, so it relies on a
// cancelled wait not carrying on normally.
Engine::Async<void> RunPurchase(std::shared_ptr<State> state, std::string sku, std::string paymentToken,
                                PurchaseCallback callback) {
    const auto finish = [&](std::optional<PurchasedProduct> product, std::optional<PurchaseError> error) {
        if (callback)
            callback(std::move(product), std::move(error));
    };
    // Every callback comes in a later frame than its call.
    auto later = Engine::NextFrame(state->closed.Token());
    co_await later;
    // The token goes into the URL path, so only 1 to 64 lowercase hex digits pass: "ab12" is
    // accepted, "AB12" is not.
    if (paymentToken.empty() || paymentToken.size() > 64 ||
        paymentToken.find_first_not_of("0123456789abcdef") != std::string::npos) {
        finish(std::nullopt, PurchaseError{PurchaseErrorCode::Internal, "the payment token does not read"});
        co_return;
    }
    const std::string base = state->configuration.settings.ApiBaseUrl();
    auto fetchOrder = Fetch(state, "GET", base + "/payment/" + paymentToken);
    const Reply orderReply = co_await fetchOrder;
    if (const auto refusal = RefusalOf(orderReply)) {
        finish(std::nullopt, refusal);
        co_return;
    }
    const auto order = ObjectOf(orderReply);
    const std::string orderId = order ? OrderIdOf(*order) : std::string();
    const std::string url = order ? TextOf(*order, "url") : std::string();
    // An unreadable order and an order for another SKU end the same way, before any page is
    // opened.
    if (orderId.empty() || (order && TextOf(*order, "sku") != sku)) {
        finish(std::nullopt, PurchaseError{PurchaseErrorCode::Internal, "the payment is not one of " + sku});
        co_return;
    }
    // The address comes from the shop's reply and is about to be handed to the system to open, so
    // other schemes stop here.
    if (!IsWebAddress(url)) {
        finish(std::nullopt, PurchaseError{PurchaseErrorCode::Internal, "the pay page is not a web address"});
        co_return;
    }
    // Has to come before the page opens. Otherwise the restore loop could see the order paid and
    // report it alongside this purchase.
    state->followed.insert(orderId);
    // Removes the id from its destructor, so every return below is covered, as is the coroutine
    // being torn down. After a purchase gives up, the restore loop is free to report the order if
    // it is paid later.
    struct Unfollow {
        std::shared_ptr<State> state;
        std::string id;
        ~Unfollow() { state->followed.erase(id); }
    } unfollow{state, orderId};
    Engine::Application::OpenURL(url);

    // Adds up the pauses only, not the time requests take, so the real wait can exceed
    // giveUpSeconds. With the defaults of 1 and 600, the purchase gives up after the 601st query,
    // when 600 pauses have been counted.
    double waited = 0;
    for (;;) {
        auto fetch = Fetch(state, "GET", base + "/order/" + orderId);
        const Reply reply = co_await fetch;
        // A network error does not end the purchase, since the player may still be paying; it
        // falls through to the time check and is polled again. An answer that refuses does end it.
        if (!reply.networkError) {
            if (const auto refusal = RefusalOf(reply)) {
                finish(std::nullopt, refusal);
                co_return;
            }
            const auto body = ObjectOf(reply);
            const std::string status = body ? TextOf(*body, "status") : std::string();
            if (status == "paid") {
                finish(ProductOf(sku, orderId, paymentToken), std::nullopt);
                co_return;
            }
            if (status == "cancelled") {
                finish(std::nullopt,
                       PurchaseError{PurchaseErrorCode::Cancelled, "the payment was cancelled"});
                co_return;
            }
            // "new" is the one status that keeps the polling going. An unreadable body leaves the
            // status empty and ends here too.
            if (status != "new") {
                finish(std::nullopt,
                       PurchaseError{PurchaseErrorCode::Internal,
                                     "the order is " + (status.empty() ? std::string("unreadable")
                                                                       : status.substr(0, 40))});
                co_return;
            }
        }
        // Tested after the query, so a payment completed during the last pause is still reported
        // as bought.
        if (waited >= state->options.giveUpSeconds) {
            finish(std::nullopt,
                   PurchaseError{PurchaseErrorCode::Unknown, "the payment was not completed in time"});
            co_return;
        }
        auto pause = Engine::Delay(state->options.pollSeconds, state->closed.Token(), true);
        co_await pause;
        waited += state->options.pollSeconds;
    }
}

// Tells the shop that an order was delivered. The wait for the next frame comes first, so that
// even an id refused without a request is answered in a later frame than the call.
Engine::Async<void> RunConsume(std::shared_ptr<State> state, std::string transactionId,
                               ConsumeCallback callback) {
    std::optional<PurchaseError> error;
    auto later = Engine::NextFrame(state->closed.Token());
    co_await later;
    if (!ValidOrderId(transactionId)) {
        // The id is the caller's text and may be of any length, so the message quotes at most 40
        // bytes of it.
        error = PurchaseError{PurchaseErrorCode::Internal, "no such order: " + transactionId.substr(0, 40)};
    } else {
        auto fetch =
            Fetch(state, "POST",
                  state->configuration.settings.ApiBaseUrl() + "/order/" + transactionId + "/consume");
        const Reply reply = co_await fetch;
        error = RefusalOf(reply);
    }
    // A restore may report it again once its consume failed.
    if (error)
        state->reported.erase(transactionId);
    if (callback)
        callback(error);
}

}  // namespace

// Only stores what it is given; no request is made until a method is called.
LocalStoreClient::LocalStoreClient(ClientConfiguration configuration, RestoreCallback restore,
                                   std::vector<std::string> skus, LocalStoreClientOptions options)
    : _state(std::make_shared<State>()) {
    _state->configuration = std::move(configuration);
    _state->restore = std::move(restore);
    _state->skus = std::move(skus);
    _state->options = options;
}

// Destroying the client closes it, so coroutines still waiting do not call back into an owner that
// may be gone.
LocalStoreClient::~LocalStoreClient() {
    Deinitialize();
}

void LocalStoreClient::Initialize(ProductsCallback callback) {
    RunInitialize(_state, std::move(callback)).Forget();
}

// The SKU and the token are copied into the coroutine, as the caller's references need not outlast
// this call.
void LocalStoreClient::PurchaseProduct(const std::string& sku, const PurchaseArguments& arguments,
                                       PurchaseCallback callback) {
    RunPurchase(_state, sku, arguments.paymentToken, std::move(callback)).Forget();
}

// An order is consumed as a whole by its id, so the SKU and the quantity play no part.
void LocalStoreClient::ConsumeProduct(const std::string&, int32_t, const std::string& transactionId,
                                      ConsumeCallback callback) {
    RunConsume(_state, transactionId, std::move(callback)).Forget();
}

// The destructor comes here again after an explicit call, so cancelling twice has to be harmless.
// Nothing replaces the cancelled source, so a closed client stays closed.
void LocalStoreClient::Deinitialize() {
    _state->closed.Cancel();
}

// Leaves the options at their defaults; other timings or limits need the LocalStoreClient
// constructor.
std::unique_ptr<StoreClient> BuildStoreClient(const ClientConfiguration& configuration,
                                              RestoreCallback restore, std::vector<std::string> skus) {
    return std::make_unique<LocalStoreClient>(configuration, std::move(restore), std::move(skus));
}

}  // namespace Sdk::WebShop
