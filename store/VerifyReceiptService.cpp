/*
 * Sends a store purchase's receipt to the backend and turns the answer into a single call of
 * either the completion or the error callback. VerifyReceipt gathers the player's level, the
 * product ids and a payload, then hands the backend two callbacks that share one
 * PendingVerification. A reply goes through AnswerVerificationReply, which completes the purchase
 * only if it is verified and is not a promo of a previous event; a backend error goes straight to
 * the error callback. The callbacks hold the shared record and not the service, so an answer can
 * arrive after the service is destroyed.
 */
#include "store/VerifyReceiptService.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "core/Debug.h"
#include "data/records/UserDataContent.h"
#include "engine/SystemExceptions.h"
#include "player/records/UserData.h"
#include "rewards/RewardParserUtility.h"
#include "store/records/StoreDevelopmentShortcuts.h"

namespace {

using ReceiptErrorType = VerifyReceiptServiceError::VerifyReceiptServiceErrorType;

int32_t CurrentPlayerSeasonNumber() {
    const std::shared_ptr<UserData> player = UserData::current();
    // Without a current player the number sent is 1.
    return player ? player->permanentSeasonNumber() : 1;
}

// What one verification holds across the backend's answer: the service may be
// gone by then, and a callback may end whatever raised it.
struct PendingVerification {
    std::shared_ptr<IVerifiableProduct> product;
    VerifiableProductDelegate onComplete;
    VerifiableProductErrorDelegate onError;
    // Copied from the service at request time, because the answer may outlive it.
    VerifyReceiptService::DebugSelection debugErrors;
    bool answered = false;

    // True the first time only: a backend that answers twice is heard once.
    bool Answer() {
        if (answered) {
            Moorfield::Core::Debug::LogErrorFormat(
                "{0} A second answer to the verification of {1} is ignored", VerifyReceiptService::kTag,
                product->transactionID());
            return false;
        }
        // Set before any callback runs, so an answer arriving from inside a callback is already
        // refused.
        answered = true;
        return true;
    }
    void Fail(const VerifyReceiptServiceError& error) const {
        // The local copy keeps the callable alive while it runs, even if the call lets go of this
        // record.
        const VerifiableProductErrorDelegate call = onError;
        if (call)
            call(error);
    }
    void Complete(const VerifyReceiptResponseData& reply) const {
        const VerifiableProductDelegate call = onComplete;
        const std::shared_ptr<IVerifiableProduct> verified = product;
        if (call)
            call(verified, reply);
    }
};

void AnswerVerificationReply(const std::shared_ptr<PendingVerification>& verification,
                             const Engine::Json& reply) {
    const std::shared_ptr<IVerifiableProduct> product = verification->product;
    // Checked before the reply is read: a chosen error type ends the verification as failed even
    // if the backend verified the purchase.
    if (const auto chosen = StoreDevelopmentShortcuts::Honoured(verification->debugErrors)) {
        DEBUG_LOG_WARNING_FORMAT("{0} The debug screen answers the verification of {1} with {2}",
                                 VerifyReceiptService::kTag, product->transactionID(),
                                 VerifyReceiptServiceError::TypeName(*chosen));
        verification->Fail(VerifyReceiptServiceError(product, *chosen));
        return;
    }
    // Optional because it is built inside the try, where a malformed reply may throw, but is read
    // after it.
    std::optional<VerifyReceiptResponseData> data;
    bool fromPreviousEvent = false;
    try {
        data.emplace(reply, product->product().get());
        // The contents are parsed only for a verified reply; an exception from that parsing also
        // ends in the refusal below.
        fromPreviousEvent =
            data->verified && VerifyReceiptService::IsReceiptResponseDataFromPreviousEvent(*data);
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogErrorFormat(
            "{0} The verification of {1} is refused, nothing is granted: {2}", VerifyReceiptService::kTag,
            product->transactionID(), e.what());
        verification->Fail(VerifyReceiptServiceError(product, e));
        return;
    }
    if (data->verified && !fromPreviousEvent) {
        verification->Complete(*data);
        return;
    }
    if (fromPreviousEvent)
        Moorfield::Core::Debug::LogErrorFormat("{0} The verified purchase {1} is a promo of a previous event",
                                               VerifyReceiptService::kTag, product->transactionID());
    // Reached by an unverified reply and by a verified promo of a previous event. An unverified
    // reply with reason "refund" gives Refund; one with any other reason gives InvalidReciept.
    verification->Fail(VerifyReceiptServiceError(
        product, data->reason == "refund" ? ReceiptErrorType::Refund : ReceiptErrorType::InvalidReciept));
}

}  // namespace

VerifyReceiptService::VerifyReceiptService(ReceiptBackend& backend, LevelSource level,
                                           DebugSelection debugErrors)
    : _backend(backend), _level(std::move(level)), _debugErrors(std::move(debugErrors)) {}

// Must not be called: it throws every time.
void VerifyReceiptService::Initialize() {
    throw Engine::NotImplementedException("VerifyReceiptService needs no start-up");
}

// The item type and place of purchase come from the last VerifyReceipt call, not from the
// arguments. A null product leaves the title, price, currency and sku at their defaults.
PurchasePayload VerifyReceiptService::GetPurchasePayload(const PlatformProduct* storeProduct,
                                                         std::optional<int32_t> promoId,
                                                         const std::string& promoName) const {
    PurchasePayload payload;
    if (storeProduct) {
        const PlatformProduct::Metadata metadata = storeProduct->metadata();
        payload.itemName = metadata.localizedTitle;
        payload.price = PurchasePayload::PriceText(metadata.localizedPrice);
        payload.currencyCode = metadata.isoCurrencyCode;
        payload.productSku = storeProduct->storeSpecificId();
    }
    payload.itemType = _itemType;
    payload.placePurchasedFrom = _placePurchasedFrom;
    payload.promoId = promoId;
    payload.promoName = promoName;
    return payload;
}

// Detects a stale promo by comparing sizes: if the reply lists 3 contents and parsing them for the
// running event yields 2, it returns true; 3 of 3 returns false. Contents that cannot be parsed at
// all count as stale, while other product or game types, or a missing list, return false.
bool VerifyReceiptService::IsReceiptResponseDataFromPreviousEvent(const VerifyReceiptResponseData& reply) {
    if (reply.productType != VerifyReceiptResponseData::PRODUCT_TYPE_PROMO || reply.gameType != "event" ||
        !reply.contentsList)
        return false;
    const auto content = RewardParserUtility::ParseCrateData(*reply.contentsList,
                                                             UserDataContent::TimeLimitedEvent, nullptr, 0);
    // An unlock the event world cannot grant is left out of the contents.
    return !content || content->contents().size() < reply.contentsList->size();
}

void VerifyReceiptService::VerifyReceipt(std::shared_ptr<IVerifiableProduct> product,
                                         VerifiableProductDelegate onComplete,
                                         VerifiableProductErrorDelegate onError,
                                         std::shared_ptr<const IPurchasePayload> payload,
                                         const std::string& itemType, const std::string& placePurchasedFrom) {
    // Fails at once, with a null product in the error, and never reaches the backend.
    if (!product) {
        Moorfield::Core::Debug::LogErrorFormat("{0} A verification without a purchase is refused", kTag);
        if (onError)
            onError(VerifyReceiptServiceError(nullptr, std::invalid_argument("no purchase to verify")));
        return;
    }
    // An empty level source falls back to the current player's season number.
    const int32_t level = _level ? _level() : CurrentPlayerSeasonNumber();
    // Both fields must be set before the payload is built, since GetPurchasePayload reads them. A
    // payload passed in by the caller is sent unchanged.
    _itemType = itemType;
    _placePurchasedFrom = placePurchasedFrom;
    if (!payload)
        payload = std::make_shared<PurchasePayload>(
            GetPurchasePayload(product->product().get(), product->promoId(), product->internalPromoName()));
    const PlatformProduct* bought = product->purchaseEventArgs().purchasedProduct.get();
    const std::string sku = bought ? bought->storeSpecificId() : std::string();
    // With an empty reference id and the sku "pack_a", both the sku and the identifier are sent as
    // "pack_a".
    const std::string productIdentifier = product->referenceId().empty() ? sku : product->referenceId();

    auto verification = std::make_shared<PendingVerification>();
    verification->product = product;
    verification->onComplete = std::move(onComplete);
    verification->onError = std::move(onError);
    verification->debugErrors = _debugErrors;
    _backend.VerifyReceipt(
        level, product->transactionID(), sku, productIdentifier, product->receipt(), payload->ToJsonString(),
        [verification](const Engine::Json& reply) {
            // This copy keeps the record alive to the end of the call, even if the backend drops
            // this lambda meanwhile.
            const std::shared_ptr<PendingVerification> held = verification;
            if (held->Answer())
                AnswerVerificationReply(held, reply);
        },
        [verification](const BackendError& error) {
            const std::shared_ptr<PendingVerification> held = verification;
            if (!held->Answer())
                return;
            // Only a WWW error counts as a connection problem; the other backend errors are
            // reported as Backend.
            const ReceiptErrorType type = error.errorType == BackendError::BackendErrorTypeKey::WWW
                                              ? ReceiptErrorType::Connection
                                              : ReceiptErrorType::Backend;
            Moorfield::Core::Debug::LogErrorFormat("{0} The verification of {1} failed: {2}", kTag,
                                                   held->product->transactionID(), error.errorDescription);
            held->Fail(VerifyReceiptBackendServiceError(held->product, type, error));
        });
}
