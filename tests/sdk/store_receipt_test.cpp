// The receipts the stand-in store hands over are the ones our server checks:
// read by the server's own receipt reader with the public key the store wrote,
// and their signature checked with OpenSSL directly as well.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "apps/backend/Receipts.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "sdk/StoreTesting.h"

namespace store_receipt_test {

using namespace StoreTesting;

class StoreReceiptTest : public StoreTest {
protected:
    // Loads the key as the server would, from the public key file of a store that has already been
    // started. A missing file is parsed as an empty text, so it ends in a failed expectation
    // instead of a crash. The function returns a value, so it cannot use fatal assertions, and the
    // caller has to check the key.
    std::shared_ptr<const Backend::Receipts::StoreKey> ServerKey(const LocalAppStore& store) {
        const auto pem = Engine::Files::ReadAll(store.publicKeyPath());
        EXPECT_TRUE(pem);
        std::string problem;
        auto key = Backend::Receipts::StoreKey::FromPem(pem.value_or(""), problem);
        EXPECT_TRUE(key) << problem;
        return key;
    }
};

TEST_F(StoreReceiptTest, OurServerReadsTheReceiptWithTheStoresPublicKey) {
    auto store = StartStore(listener);
    store->InitiatePurchase("seasonal");
    Settle();
    ASSERT_EQ(listener.purchases.size(), 1u);
    const Product& bought = listener.purchases[0];
    const auto key = ServerKey(*store);
    ASSERT_TRUE(key);
    const auto reading = Backend::Receipts::Read(bought.receipt, *key);
    ASSERT_TRUE(reading.purchase) << reading.refusal;
    // The purchase has not been confirmed, so its entry is still among the open ones. The copy in
    // the ledger is what the receipt is compared with.
    const LedgerEntry& entry = store->ledger().open.at(0);
    EXPECT_EQ(reading.purchase->store, "GooglePlay");
    EXPECT_EQ(reading.purchase->storeTransactionId, bought.transactionId);
    EXPECT_EQ(reading.purchase->orderId, entry.orderId);
    // The two ids must differ, or a receipt that mixed them up would pass the checks above.
    EXPECT_NE(reading.purchase->orderId, bought.transactionId);
    EXPECT_EQ(reading.purchase->productId, "store.seasonal") << "the store-specific id is what was bought";
    EXPECT_EQ(reading.purchase->purchaseToken, entry.purchaseToken);
    EXPECT_EQ(reading.purchase->purchaseTimeMilliseconds, entry.purchaseTimeMilliseconds);
    // This guards the unit: a current time in seconds is about a thousand times smaller and would
    // fail.
    EXPECT_GT(reading.purchase->purchaseTimeMilliseconds, 1'700'000'000'000);
}

TEST_F(StoreReceiptTest, AnotherStoresKeyDoesNotVerifyTheReceipt) {
    auto store = StartStore(listener);
    store->InitiatePurchase("coins_small");
    Settle();
    ASSERT_EQ(listener.purchases.size(), 1u);
    // A second store with a key of its own.
    std::string problem;
    Testing::TempFolder other;
    // Nothing exists at this path yet, so a new key is created that has no relation to the first
    // store's.
    const auto otherKey = StoreSigningKey::LoadOrCreate(other.dir() + "other.pem", problem);
    ASSERT_TRUE(otherKey) << problem;
    const auto serverKey = Backend::Receipts::StoreKey::FromPem(otherKey->PublicPem(), problem);
    ASSERT_TRUE(serverKey) << problem;
    // The receipt itself is unchanged and good, so only the signature check can refuse it.
    const auto reading = Backend::Receipts::Read(listener.purchases[0].receipt, *serverKey);
    EXPECT_FALSE(reading.purchase);
    EXPECT_NE(reading.refusal.find("not the store's"), std::string::npos) << reading.refusal;
}

TEST_F(StoreReceiptTest, TheSignatureIsEd25519OverTheJsonTextsBytes) {
    auto store = StartStore(listener);
    store->InitiatePurchase("coins_small");
    Settle();
    ASSERT_EQ(listener.purchases.size(), 1u);
    // The receipt is nested: its Payload is a text that is JSON again, and in that the signed
    // purchase is once more a text. That inner text has to be used exactly as it was stored, since
    // writing it out anew could change the bytes the signature covers.
    const auto receipt = Engine::ParseJson(listener.purchases[0].receipt);
    const auto payload = Engine::ParseJson(*Engine::JsonString(receipt, "Payload"));
    const std::string signedText = *Engine::JsonString(payload, "json");
    const auto signature = Backend::Receipts::DecodeBase64(*Engine::JsonString(payload, "signature"));
    ASSERT_TRUE(signature);
    // An Ed25519 signature is always 64 bytes long.
    ASSERT_EQ(signature->size(), 64u);
    const auto inner = Engine::ParseJson(signedText);
    std::vector<std::string> members;
    // Collecting the names makes an additional member fail the test, which looking up the four
    // known ones would not.
    for (const auto& [name, value] : inner.items())
        members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"orderId", "productId", "purchaseTime", "purchaseToken"}));

    // The memory BIO reads straight from this string without copying it, so the string has to
    // outlive it.
    const auto pem = *Engine::Files::ReadAll(store->publicKeyPath());
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    ASSERT_TRUE(key);
    EXPECT_EQ(EVP_PKEY_is_a(key.get(), "ED25519"), 1);
    const auto verifies = [&](const std::string& message) {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        // No digest is named because Ed25519 does its own hashing, and OpenSSL requires that to be
        // left null. Only a result of 1 means the signature is good, since errors can be negative
        // and would count as true.
        return EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
               EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->data()),
                                signature->size(), reinterpret_cast<const unsigned char*>(message.data()),
                                message.size()) == 1;
    };
    EXPECT_TRUE(verifies(signedText));
    // The added space leaves the JSON meaning the same, so this shows that the bytes are signed
    // and not the parsed content.
    EXPECT_FALSE(verifies(signedText + " "));
}

TEST_F(StoreReceiptTest, AKeyThatIsNotEd25519IsRefused) {
    // X25519 keys are for key exchange and cannot sign. The file is a well-formed private key, so
    // only its type can be the reason for refusing it.
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* raw = nullptr;
    ASSERT_EQ(EVP_PKEY_keygen_init(context.get()), 1);
    ASSERT_EQ(EVP_PKEY_keygen(context.get(), &raw), 1);
    // Ownership of the generated key passes to the smart pointer here.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(raw, &EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    ASSERT_EQ(PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr), 1);
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, which has no terminating zero, so the text is
    // copied by its length while the BIO is alive.
    const long length = BIO_get_mem_data(bio.get(), &data);
    Engine::Files::WriteAtomic(keyPath(), std::string(data, static_cast<size_t>(length)));
    std::string problem;
    EXPECT_FALSE(StoreSigningKey::LoadOrCreate(keyPath(), problem));
    EXPECT_NE(problem.find("not an Ed25519 key"), std::string::npos) << problem;
    // The file is now one byte over the cap and no key at all. The reason has to be its size.
    Engine::Files::WriteAtomic(keyPath(), std::string(kMaxStoreKeyFileBytes + 1, 'k'));
    EXPECT_FALSE(StoreSigningKey::LoadOrCreate(keyPath(), problem));
    EXPECT_NE(problem.find("is over"), std::string::npos) << problem;
}

}  // namespace store_receipt_test
