// Receipt verification end to end: the store's verification service, the
// boot's routes and the backend client against the game's own server, which
// checks receipts signed with the store's key. A good receipt verifies; the
// same order replayed by another account is refused; a refunded order answers
// Refund.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "apps/backend/ClientFixture.h"
#include "apps/backend/StoreSigning.h"
#include "boot/StoreReceiptRoutes.h"
#include "store/VerifyReceiptService.h"
#include "support/FakePlatformProduct.h"

namespace verify_receipt_server_test {

namespace {

using BackendServerTesting::StorePurchase;
using BackendServerTesting::StoreSigner;
using ErrorType = VerifyReceiptServiceError::VerifyReceiptServiceErrorType;

// Sends purchases through the verification service, the receipt routes and the client to a running
// server, and reads the verdict from whichever callback fires. The constructor gives the server
// the signer's public key, restarts it, stores a session and then makes the client, so receipts
// made by that signer are accepted. Verify wraps a purchase in a product, hands it to the service
// and steps until a callback marks the shared answer. The tests prepare the server's state first,
// by a direct post or the admin call, and then compare the reply or the error type.
class VerifyReceiptServerTest : public BackendServerTesting::ClientAgainstServerTest {
protected:
    VerifyReceiptServerTest() {
        Configure([this](Backend::ServerOptions& options) { options.storeKey = signer.PublicKey(); });
        Restart();
        // The session must be in the store before the client is made. A reply without a session
        // key puts an empty one here instead of throwing.
        store->SetSessionKey(Load(Device()).value("sessionKey", ""));
        client = Client();
    }
    ~VerifyReceiptServerTest() override {
        // The service can reach the client through the routes, which hand out a raw pointer, so it
        // goes first.
        service.reset();
        client.reset();
    }

    std::shared_ptr<VerifiableProduct> Bought(const StorePurchase& purchase) {
        auto product = std::make_shared<Testing::FakePlatformProduct>("zoltcoins_1", purchase.productId);
        product->receiptText = signer.Receipt(purchase);
        // This is the store's own transaction id, not the order id inside the signed receipt; the
        // first test expects the order id back.
        product->transaction = purchase.storeTransactionId;
        product->meta = {"Coins", "A pile of coins", "$4.99", 4.99, "USD"};
        return std::make_shared<VerifiableProduct>(PurchaseEventArgs{product}, "store-card-1", "ZoltCoins",
                                                   "", std::nullopt, VerifiableProduct::Rewards{}, false);
    }

    struct Answer {
        bool done = false;
        std::optional<VerifyReceiptResponseData> reply;
        std::optional<ErrorType> error;
    };
    Answer Verify(const StorePurchase& purchase) {
        // Both callbacks share ownership of the answer, so one that fires after the wait has given
        // up still writes to live memory.
        auto answer = std::make_shared<Answer>();
        service->VerifyReceipt(
            Bought(purchase),
            [answer](std::shared_ptr<IVerifiableProduct>, const VerifyReceiptResponseData& reply) {
                answer->done = true;
                answer->reply = reply;
            },
            [answer](const VerifyReceiptServiceError& error) {
                answer->done = true;
                answer->error = error.ErrorVerifyReceiptServiceErrorType;
            },
            nullptr, "ZoltCoins", "StoreScreen");
        EXPECT_TRUE(StepUntil([&] { return answer->done; })) << "the verification never ended";
        return *answer;
    }

    StoreSigner signer;
    std::unique_ptr<BackendClient> client;
    // The client is looked up at call time because it is still null while the members are
    // initialised; the constructor body sets it.
    BackendReceiptRoutes routes{[this] { return client.get(); }};
    std::unique_ptr<VerifyReceiptService> service =
        std::make_unique<VerifyReceiptService>(routes, [] { return 3; });
};

TEST_F(VerifyReceiptServerTest, AReceiptSignedByTheStoreVerifies) {
    const StorePurchase purchase;
    const Answer answer = Verify(purchase);
    // The message reads the error only when the assertion fails, which is exactly when there is
    // one.
    ASSERT_FALSE(answer.error.has_value()) << VerifyReceiptServiceError::TypeName(*answer.error);
    ASSERT_TRUE(answer.reply.has_value());
    EXPECT_TRUE(answer.reply->verified);
    EXPECT_EQ(answer.reply->success, 1);
    EXPECT_EQ(answer.reply->transactionID, purchase.orderId) << "the order id of the signed receipt";
    ASSERT_TRUE(answer.reply->contentsList.has_value());
    // The list is present but empty, which differs from a reply with no list at all.
    EXPECT_TRUE(answer.reply->contentsList->empty());
    EXPECT_EQ(Requests("verifyReceipt"), 1);
}

TEST_F(VerifyReceiptServerTest, AnOrderReplayedByAnotherAccountIsRefused) {
    const StorePurchase purchase;
    // Another device verifies the order first.
    const std::string other = "another-device";
    const std::string session = Load(other).value("sessionKey", "");
    const auto first = Post("verifyReceipt", Full(other, session,
                                                  {{"receipt", signer.Receipt(purchase)},
                                                   {"sku", purchase.productId},
                                                   {"productIdentifier", "store-card-1"},
                                                   {"transactionIdentifier", purchase.orderId},
                                                   {"payload", "{}"},
                                                   {"level", "1"}}));
    // Proves the receipt itself is good, so the refusal below comes from the change of account.
    ASSERT_EQ(first.value("verified", false), true) << first;

    const Answer answer = Verify(purchase);
    EXPECT_FALSE(answer.reply.has_value());
    EXPECT_EQ(answer.error, ErrorType::InvalidReciept);
}

TEST_F(VerifyReceiptServerTest, ARefundedOrderAnswersRefund) {
    const StorePurchase purchase;
    // The order has to be verified once before the refund, so that the change of verdict comes
    // from the refund alone.
    ASSERT_FALSE(Verify(purchase).error.has_value());
    ASSERT_EQ(Admin("refund", {{"transactionId", purchase.orderId}})["ok"], true);
    const Answer answer = Verify(purchase);
    EXPECT_FALSE(answer.reply.has_value());
    EXPECT_EQ(answer.error, ErrorType::Refund);
}

TEST_F(VerifyReceiptServerTest, AReceiptOfAnotherKeyIsRefused) {
    const StorePurchase purchase;
    // Bought signs with whatever signer holds now, and the server is not restarted after the swap.
    signer = StoreSigner();  // a key the server does not know signs the receipt
    const Answer answer = Verify(purchase);
    EXPECT_EQ(answer.error, ErrorType::InvalidReciept);
}

}  // namespace

}  // namespace verify_receipt_server_test
