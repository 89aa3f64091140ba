// Receipt verification against a scripted backend: what is sent, which verdict
// each answer gives (exactly one callback per call), the debug screen's verdict
// in this development build, event promos of a previous event, and calls that
// outlive the service or are answered twice.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "store/VerifyReceiptService.h"
#include "store/records/StoreDevelopmentShortcuts.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakeEconomyEquation.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeReceiptBackend.h"

namespace verify_receipt_service_test {

namespace {

using ErrorType = VerifyReceiptServiceError::VerifyReceiptServiceErrorType;
using Engine::Testing::LogCapture;

// A Google receipt whose signed text holds the order id.
std::string GoogleReceipt(const std::string& orderId) {
    // The receipt is JSON text nested in JSON text: the order id sits in signedJson, which is a
    // string inside payload, which is a string inside the receipt. A reader has to parse three
    // times to reach "GPA.1111".
    const std::string signedJson = Engine::WriteJson(Engine::Json{{"orderId", orderId}});
    const std::string payload = Engine::WriteJson(Engine::Json{{"json", signedJson}, {"signature", "c2ln"}});
    // The outer TransactionID differs from the order id, so code that took the id from this layer
    // would fail the tests.
    return Engine::WriteJson(
        Engine::Json{{"Store", "GooglePlay"}, {"TransactionID", "token"}, {"Payload", payload}});
}

std::shared_ptr<Testing::FakePlatformProduct> Bought(const std::string& orderId = "GPA.1111") {
    auto product = std::make_shared<Testing::FakePlatformProduct>("zoltcoins_1", "com.moorfield.zoltcoins_1");
    // A third id, different from both the receipt's TransactionID and its order id, so a test can
    // tell which one was sent.
    product->transaction = "store-transaction-1";
    product->receiptText = GoogleReceipt(orderId);
    product->meta = {"Pile of coins", "Many coins", "$4.99", 4.99, "USD"};
    return product;
}

std::shared_ptr<VerifiableProduct> Purchase(std::string referenceId = "store-card-1",
                                            std::optional<int32_t> promoId = std::nullopt) {
    // A new object is made on each call, although the order id stays the same. Comparing pointers
    // therefore shows whether a callback returned the very purchase it was given.
    return std::make_shared<VerifiableProduct>(PurchaseEventArgs{Bought()}, std::move(referenceId),
                                               "ZoltCoins", "spring_sale", promoId,
                                               VerifiableProduct::Rewards{}, false);
}

// Holds no transaction id and no contents list, so a test that finds a transaction id in the reply
// knows it did not come from the backend.
const char* const kVerified = R"({"verified":true,"success":1,"serverTime":"05/03/2026 10:20:30"})";

// Collects what the callbacks report. Completions and errors are counted rather than flagged, so a
// second callback for one call shows up. It keeps adding up over several calls in a test unless
// the test assigns a new Outcome.
struct Outcome {
    int completions = 0;
    std::vector<ErrorType> errors;
    std::vector<std::string> messages;
    std::optional<BackendError> backendError;
    std::shared_ptr<IVerifiableProduct> product;
    std::optional<VerifyReceiptResponseData> reply;
};

class VerifyReceiptServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<VerifyReceiptService> MakeService() {
        // The level is fixed at 7, and the debug selection is read through the fixture when the
        // service asks, so a test can change it after the service is made.
        return std::make_unique<VerifyReceiptService>(
            backend, [] { return 7; }, [this] { return debugSelection; });
    }

    void Verify(VerifyReceiptService& service, std::shared_ptr<IVerifiableProduct> product,
                std::shared_ptr<const IPurchasePayload> payload = nullptr) {
        // Nothing is answered by this call when the purchase goes to the backend; the test plays
        // the answer afterwards with Reply or Fail, or by running the stored callbacks. A null
        // payload leaves the service to build one.
        service.VerifyReceipt(
            std::move(product),
            [this](std::shared_ptr<IVerifiableProduct> verified, const VerifyReceiptResponseData& reply) {
                ++outcome.completions;
                outcome.product = std::move(verified);
                outcome.reply = reply;
            },
            [this](const VerifyReceiptServiceError& error) {
                outcome.errors.push_back(error.ErrorVerifyReceiptServiceErrorType);
                outcome.messages.push_back(error.what());
                outcome.product = error.verifiableProduct;
                // The error arrives by reference to its base type, so the cast finds out whether
                // it carries a backend error. For other errors the field stays empty.
                if (const auto* backendError = dynamic_cast<const VerifyReceiptBackendServiceError*>(&error))
                    outcome.backendError = backendError->backendError;
            },
            std::move(payload), "ZoltCoins", "StoreScreen");
    }

    Testing::FakeReceiptBackend backend;
    std::optional<ErrorType> debugSelection;
    Outcome outcome;
};

TEST_F(VerifyReceiptServiceTest, SendsTheOrderIdSkuReferenceAndABuiltPayload) {
    const auto service = MakeService();
    Verify(*service, Purchase("store-card-1", 12));
    ASSERT_EQ(backend.calls.size(), 1u);
    const auto& call = backend.calls[0];
    // The number given by the level function in MakeService.
    EXPECT_EQ(call.level, 7);
    EXPECT_EQ(call.transactionId, "GPA.1111")
        << "the order id of the receipt, not the store's transaction id";
    EXPECT_EQ(call.sku, "com.moorfield.zoltcoins_1");
    EXPECT_EQ(call.productId, "store-card-1");
    EXPECT_EQ(call.receipt, GoogleReceipt("GPA.1111"));
    // The text is compared whole, so the order of the fields counts too. Unknown values are
    // written as null rather than left out, and the price is the string "4.99", not a number.
    EXPECT_EQ(
        call.payloadJson,
        R"({"itemAmount":null,"currencyCode":"USD","price":"4.99","itemName":"Pile of coins",)"
        R"("productSku":"com.moorfield.zoltcoins_1","itemType":"ZoltCoins","placePurchasedFrom":"StoreScreen",)"
        R"("promoUniqueId":12,"promoName":"spring_sale","gameLocation":null})");
    // The two counts are added so that one check covers both callbacks.
    EXPECT_EQ(outcome.completions + outcome.errors.size(), 0u) << "nothing is answered before the backend";
}

TEST_F(VerifyReceiptServiceTest, AnEmptyReferenceSendsTheSkuAndAGivenPayloadGoesAsItIs) {
    const auto service = MakeService();
    auto payload = std::make_shared<PurchasePayload>();
    // A payload built by the service has a null itemAmount, as the previous test shows, so the
    // value 100 proves that the given one was sent.
    payload->itemAmount = "100";
    Verify(*service, Purchase(""), payload);
    ASSERT_EQ(backend.calls.size(), 1u);
    // With no reference id the product id falls back to the sku.
    EXPECT_EQ(backend.calls[0].productId, "com.moorfield.zoltcoins_1");
    EXPECT_EQ(backend.calls[0].payloadJson, payload->ToJsonString());
}

TEST_F(VerifyReceiptServiceTest, EachAnswerGivesOneVerdict) {
    // One row of the table. With a reply the backend answers and backendType is not read; without
    // one the backend fails with backendType. An empty error means the purchase must complete.
    struct Case {
        const char* what;
        std::optional<std::string> reply;  // none: the backend error below
        BackendError::BackendErrorTypeKey backendType;
        std::optional<ErrorType> error;  // none: verified
    };
    // The reason "refund" gives Refund, while another reason gives InvalidReciept. A reply whose
    // fields have the wrong type, such as "yes" for a bool or "NaN" for a count, is refused whole
    // as Service, even where verified is true. A WWW failure becomes Connection and maintenance
    // becomes Backend.
    const Case cases[] = {
        {"verified", kVerified, {}, std::nullopt},
        {"refunded",
         R"({"verified":false,"reason":"refund","success":1,"serverTime":"05/03/2026 10:20:30"})",
         {},
         ErrorType::Refund},
        {"refused",
         R"({"verified":false,"reason":"the order was granted to another account","success":1,)"
         R"("serverTime":"05/03/2026 10:20:30"})",
         {},
         ErrorType::InvalidReciept},
        {"a reply that does not read",
         R"({"verified":"yes","success":1,"serverTime":"05/03/2026 10:20:30"})",
         {},
         ErrorType::Service},
        {"a reply with a NaN count",
         R"({"verified":true,"success":1,"serverTime":"05/03/2026 10:20:30","contentsList":[{"rewardType":"hardCurrency",)"
         R"("cardType":"","gameType":"main","dataId":"gems","displayName":"G","count":"NaN"}]})",
         {},
         ErrorType::Service},
        {"unreachable", std::nullopt, BackendError::BackendErrorTypeKey::WWW, ErrorType::Connection},
        {"in maintenance", std::nullopt, BackendError::BackendErrorTypeKey::MAINTENANCE_MODE,
         ErrorType::Backend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters add up over calls, so each row has to start from zero for the checks on
        // exactly one callback to hold.
        outcome = Outcome();
        LogCapture log;
        const auto service = MakeService();
        const auto purchase = Purchase();
        Verify(*service, purchase);
        if (c.reply)
            backend.Reply(Engine::ParseJson(*c.reply));
        else
            backend.Fail(BackendError(c.backendType, "no answer"));
        // Holds for success and for errors: both paths hand back the same purchase object, so the
        // caller knows which one was judged.
        EXPECT_EQ(outcome.product, purchase);
        if (!c.error) {
            EXPECT_EQ(outcome.completions, 1);
            EXPECT_TRUE(outcome.errors.empty());
            ASSERT_TRUE(outcome.reply.has_value());
            EXPECT_TRUE(outcome.reply->verified);
            // The reply has no such field; the service fills it in with the order id from the
            // receipt.
            EXPECT_EQ(outcome.reply->transactionID, "GPA.1111");
            // The checks below read c.error, which is empty for a verified row.
            continue;
        }
        EXPECT_EQ(outcome.completions, 0) << "nothing is granted";
        // Stops the test here if there is no error, since the next line reads the first element.
        ASSERT_EQ(outcome.errors.size(), 1u);
        EXPECT_EQ(outcome.errors[0], *c.error);
        // A backend error is attached exactly when the backend failed. A reply that was received
        // but refused carries none.
        EXPECT_EQ(outcome.backendError.has_value(), !c.reply);
        // For a reply that cannot be read the player-facing verdict is a fixed message, and the
        // log must record that nothing was granted.
        if (*c.error == ErrorType::Service) {
            EXPECT_EQ(outcome.messages[0], VerifyReceiptServiceError::kServiceMessage);
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, "refused, nothing is granted"));
        }
    }
}

TEST_F(VerifyReceiptServiceTest, TheDebugScreensVerdictHoldsInDevelopmentBuilds) {
    // The verdict override is tied to this switch, so a build without it stops at compile time
    // instead of failing below.
    static_assert(StoreDevelopmentShortcuts::kEnabled, "the test build is a development build");
    const auto service = MakeService();
    debugSelection = ErrorType::Refund;
    Verify(*service, Purchase());
    // The backend says verified, yet the selected Refund is what the caller hears.
    backend.Reply(Engine::ParseJson(kVerified));
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_EQ(outcome.errors, std::vector<ErrorType>{ErrorType::Refund});

    // The same service goes back to the backend's verdict once the selection is cleared. The
    // outcome is not reset, so the completion count goes from 0 to 1.
    debugSelection.reset();
    Verify(*service, Purchase());
    backend.Reply(Engine::ParseJson(kVerified));
    EXPECT_EQ(outcome.completions, 1);
}

TEST_F(VerifyReceiptServiceTest, AnEventPromoWhoseUnlockTheEventCannotGrantIsRefused) {
    Testing::FakeCrateItemGenerator crates;
    Testing::FakeEconomyEquations equations;
    // Owning this character is what makes its unlock impossible to grant; "new_hero" below is not
    // owned.
    crates.owned = {"owned_hero"};
    // Builds a verified promo with some soft currency and one character. The parameter sets the
    // promo's own gameType; both contents stay "event" whatever is passed.
    const auto reply = [](const char* gameType, const char* dataId) {
        return Engine::Json{{"verified", true},
                            {"success", 1},
                            {"serverTime", "05/03/2026 10:20:30"},
                            {"productType", "promo"},
                            {"gameType", gameType},
                            {"contentsList", Engine::Json::array({Engine::Json{{"rewardType", "softCurrency"},
                                                                               {"cardType", ""},
                                                                               {"gameType", "event"},
                                                                               {"dataId", "cash"},
                                                                               {"displayName", "Cash"},
                                                                               {"count", 5}},
                                                                  Engine::Json{{"rewardType", "character"},
                                                                               {"cardType", ""},
                                                                               {"gameType", "event"},
                                                                               {"dataId", dataId},
                                                                               {"displayName", "Hero"},
                                                                               {"count", 1}}})}};
    };
    const auto service = MakeService();
    Verify(*service, Purchase());
    // The currency could still be granted, but one character that cannot be is enough to refuse
    // the whole promo.
    backend.Reply(reply("event", "owned_hero"));
    EXPECT_EQ(outcome.errors, std::vector<ErrorType>{ErrorType::InvalidReciept});
    EXPECT_EQ(outcome.completions, 0);

    Verify(*service, Purchase());
    backend.Reply(reply("event", "new_hero"));
    EXPECT_EQ(outcome.completions, 1);
    // Only the event's promos are checked.
    Verify(*service, Purchase());
    // The same owned character as in the first reply, with contents still marked "event". It
    // passes because the promo's own gameType is "main".
    backend.Reply(reply("main", "owned_hero"));
    EXPECT_EQ(outcome.completions, 2);
}

TEST_F(VerifyReceiptServiceTest, ACallOutlivesItsServiceAndASecondAnswerIsNotHeard) {
    auto service = MakeService();
    Verify(*service, Purchase());
    // The service is destroyed while its call is still waiting for an answer.
    service.reset();
    // A copy of the stored call, so that its callbacks can be run by hand, and more than once.
    Testing::FakeReceiptBackend::Call call = backend.calls.back();
    call.onReply(Engine::ParseJson(kVerified));
    EXPECT_EQ(outcome.completions, 1);
    // Capturing starts after the first answer, so the line looked for below belongs to the late
    // ones.
    LogCapture log;
    // An error and then another reply arrive after the verdict. Neither may reach the caller, or
    // one purchase could be both granted and refused.
    call.onError(BackendError(BackendError::BackendErrorTypeKey::WWW, "late"));
    call.onReply(Engine::ParseJson(kVerified));
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "second answer"));
}

TEST_F(VerifyReceiptServiceTest, ACallbackMayEndTheServiceThatCalledIt) {
    auto service = MakeService();
    service->VerifyReceipt(
        Purchase(),
        [&](std::shared_ptr<IVerifiableProduct>, const VerifyReceiptResponseData&) { service.reset(); },
        [](const VerifyReceiptServiceError&) { FAIL() << "verified"; }, nullptr, "ZoltCoins", "StoreScreen");
    backend.Reply(Engine::ParseJson(kVerified));
    // Also proves that the callback ran, as nothing else here empties the pointer.
    EXPECT_EQ(service, nullptr);
}

TEST_F(VerifyReceiptServiceTest, NoPurchaseIsAnErrorAndStartUpIsNotSupported) {
    const auto service = MakeService();
    LogCapture log;
    // With no purchase the error comes back before this call returns, and no request is made.
    Verify(*service, nullptr);
    EXPECT_TRUE(backend.calls.empty());
    EXPECT_EQ(outcome.errors, std::vector<ErrorType>{ErrorType::Service});
    EXPECT_FALSE(service->isInitialized());
    EXPECT_THROW(service->Initialize(), std::logic_error);
}

}  // namespace

}  // namespace verify_receipt_service_test
