#pragma once
// VerifyReceiptService: has the game's backend check the receipt of one
// app-store purchase before anything is granted, and answers with the
// verified purchase and the backend's reply, or with a typed error.
//
// The verdicts: a reply that reads and says "verified" true is a verified
// purchase, unless it is an event promo whose contents no longer fit the event
// world (a reply from a previous event); "verified" false is InvalidReciept,
// or Refund with the reason "refund". A backend error is Connection when the
// request did not get through, else Backend. A reply that does not read
// (VerifyReceiptResponseData says why) is Service: nothing is granted and the
// purchase stays unconfirmed, so the store hands it over again.
//
// In development builds the debug screen may choose the verdict of every
// verification (its selection comes through the hook given at construction);
// release builds never ask for it (StoreDevelopmentShortcuts).
//
// Exactly one of a call's two callbacks runs, on the main thread, once the
// backend has answered, also when the service is gone by then: a call holds
// what it needs itself.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rewards/records/ItemResponseData.h"
#include "store/ports/IVerifyReceiptService.h"
#include "store/ports/ReceiptBackend.h"

class VerifyReceiptService final : public IVerifyReceiptService {
public:
    using ErrorType = VerifyReceiptServiceError::VerifyReceiptServiceErrorType;
    // The verdict chosen on the debug screen, none when none is.
    using DebugSelection = std::function<std::optional<ErrorType>()>;
    // The player's main-game season number (1-based).
    using LevelSource = std::function<int32_t()>;

    static constexpr const char* DEBUG_GROUP_ID = "Verify Receipt Service";
    static constexpr const char* DEBUG_ERRORS_TITLE = "Verify Receipt Errors";
    static constexpr const char* kTag = "#StoreService#";

    // `backend` outlives the service's calls. Without a level source the level
    // is the current player's main-game season number (1 without a player).
    explicit VerifyReceiptService(ReceiptBackend& backend, LevelSource level = {},
                                  DebugSelection debugErrors = {});

    void VerifyReceipt(std::shared_ptr<IVerifiableProduct> product, VerifiableProductDelegate onComplete,
                       VerifiableProductErrorDelegate onError,
                       std::shared_ptr<const IPurchasePayload> payload, const std::string& itemType,
                       const std::string& placePurchasedFrom) override;

    bool isInitialized() const { return false; }
    // The service needs no start-up: throws Engine::NotImplementedException.
    void Initialize();

    // The payload of a purchase without the store's own: the store product's
    // title, price, currency and store-specific id, the kept item type and
    // place, and the promo; the amount and game location stay null.
    PurchasePayload GetPurchasePayload(const PlatformProduct* storeProduct, std::optional<int32_t> promoId,
                                       const std::string& promoName) const;
    // An event promo whose contents, read as crate contents of the event world,
    // lose an item (an unlock the event cannot grant): the reply of a previous
    // event. Throws what the crate contents throw.
    static bool IsReceiptResponseDataFromPreviousEvent(const VerifyReceiptResponseData& reply);

    // The form fields' item type and place of the last call.
    const std::string& itemType() const { return _itemType; }
    const std::string& placePurchasedFrom() const { return _placePurchasedFrom; }

private:
    ReceiptBackend& _backend;
    LevelSource _level;
    DebugSelection _debugErrors;
    std::string _itemType;
    std::string _placePurchasedFrom;
};
