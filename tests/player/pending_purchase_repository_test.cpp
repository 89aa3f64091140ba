// The store's pending purchases: which records are kept, found and removed,
// and what a saved repository reads back as (the in-memory list rebuilt, a
// missing promo id as -1, a record of the wrong form left out).

#include "player/records/PendingPurchaseRepository.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "player/PlayerRecordTesting.h"

namespace pending_purchase_repository_test {

namespace {

using Record = PendingPurchaseRepository::RecordPtr;

// The records in these tests are bought at this one UTC moment, so a date read back from a save
// can be compared for exact equality.
const Engine::DateTime kBought(2026, 3, 5, 10, 20, 30, Engine::DateTimeKind::Utc);

// Fills in what the tests seldom vary: the type "ZoltCoins", no promo name, no promo id and an
// empty rewards text. A test that needs a promo or rewards calls AddPurchase itself.
void Add(PendingPurchaseRepository& repository, const std::string& transaction, const std::string& reference,
         const std::string& product) {
    repository.AddPurchase(transaction, reference, product, "ZoltCoins", "", std::nullopt, "", kBought);
}

// Reads the ids through both PendingPurchases() and Purchases(), in order, so a test that calls
// this also checks that the two lists agree.
std::vector<std::string> Transactions(PendingPurchaseRepository& repository) {
    std::vector<std::string> ids;
    for (const Record& record : repository.PendingPurchases())
        ids.push_back(record->TransactionId());
    std::vector<std::string> saved;
    for (const Record& record : repository.Purchases())
        saved.push_back(record->TransactionId());
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function that
    // returns a vector cannot do.
    EXPECT_EQ(ids, saved) << "the in-memory list mirrors the saved one";
    return ids;
}

TEST(PendingPurchaseRepository, ARecordNeedsItsThreeIds) {
    PendingPurchaseRepository repository;
    // Each of the three calls leaves out one id: first the reference, then the transaction, then
    // the product.
    Add(repository, "t1", "", "p");
    Add(repository, "", "r", "p");
    Add(repository, "t1", "r", "");
    EXPECT_TRUE(Transactions(repository).empty());
    repository.AddPurchase("t1", "r", "p", "Promo", "spring", 12, R"([{"_count":1}])", kBought);
    ASSERT_EQ(Transactions(repository), std::vector<std::string>{"t1"});
    const Record record = repository.PendingPurchases()[0];
    EXPECT_EQ(record->ReferenceId(), "r");
    EXPECT_EQ(record->ProductId(), "p");
    EXPECT_EQ(record->ProductType(), "Promo");
    EXPECT_EQ(record->PromoName(), "spring");
    EXPECT_EQ(record->PromoId(), 12);
    // AddPurchase is given no state. A new record starts as PENDING, compared here by its number.
    EXPECT_EQ(record->State(), int32_t(PendingPurchaseData::TransactionState::PENDING));
    EXPECT_EQ(record->PurchaseDate(), kBought);
    EXPECT_EQ(record->Rewards(), R"([{"_count":1}])");
}

TEST(PendingPurchaseRepository, ALookUpFindsTheTransactionFirstThenTheProduct) {
    PendingPurchaseRepository repository;
    Add(repository, "t1", "r1", "p");
    Add(repository, "t2", "r2", "q");
    Record found;
    // The two arguments point at different records: "t2" at the second, "p" at the first. The
    // transaction wins although the product's record comes earlier in the list.
    ASSERT_TRUE(repository.TryGetPendingPurchase("t2", "p", found));
    EXPECT_EQ(found->TransactionId(), "t2") << "the transaction id comes first";
    // No record has "t9", so the look-up falls back to the product "p" and finds t1.
    ASSERT_TRUE(repository.TryGetPendingPurchase("t9", "p", found));
    EXPECT_EQ(found->TransactionId(), "t1");
    // A matching transaction is enough, even with a product no record holds.
    ASSERT_TRUE(repository.TryGetPendingPurchase("t1", "x", found));
    EXPECT_EQ(found->TransactionId(), "t1");
    // found still holds t1 from the look-up before, so the null check below shows that a miss also
    // clears the output.
    EXPECT_FALSE(repository.TryGetPendingPurchase("t9", "x", found));
    EXPECT_EQ(found, nullptr);
}

TEST(PendingPurchaseRepository, ARemovalTakesTheRecordOfItsOwnTransaction) {
    // Two purchases of one product: completing the second removes its own
    // record, whatever the order of the records.
    PendingPurchaseRepository repository;
    // Both records share the reference "card" and the product, so only the transaction id tells
    // them apart. A removal that went by reference first would take t1.
    Add(repository, "t1", "card", "p");
    Add(repository, "t2", "card", "p");
    repository.RemovePurchase("t2", "card");
    EXPECT_EQ(Transactions(repository), std::vector<std::string>{"t1"});

    // No record of the transaction: the first of the reference id goes.
    Add(repository, "t3", "other", "q");
    Add(repository, "t4", "other", "q");
    repository.RemovePurchase("o1", "other");
    // The list was t1, t3, t4 before the call. t3 and t4 both carry "other", but one call takes
    // one record, so t4 stays.
    EXPECT_EQ(Transactions(repository), (std::vector<std::string>{"t1", "t4"}));
    // Neither: nothing goes.
    repository.RemovePurchase("o1", "");
    repository.RemovePurchase("o1", "unknown");
    EXPECT_EQ(Transactions(repository), (std::vector<std::string>{"t1", "t4"}));

    // The helper compares both lists, so clearing only one of them would fail here.
    repository.ClearAllPurchases();
    EXPECT_TRUE(Transactions(repository).empty());
}

using PendingPurchaseStoreTest = Testing::PlayerRecordStoreTest;

TEST_F(PendingPurchaseStoreTest, TheProgressRecordHoldsTheRepositoryAndItLoadsBack) {
    const auto repository = progress()->pendingPurchaseRepository();
    ASSERT_NE(repository, nullptr);
    EXPECT_EQ(progress()->pendingPurchaseRepository(), repository) << "made once and stored";
    repository->AddPurchase("t1", "r1", "p", "Promo", "spring", 12, "", kBought);
    Add(*repository, "t2", "r2", "q");

    const auto loaded = SaveAndReload(repository, "pendingPurchaseRepository");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Transactions(*loaded), (std::vector<std::string>{"t1", "t2"}));
    const Record first = loaded->PendingPurchases()[0];
    EXPECT_EQ(first->PromoId(), 12);
    EXPECT_EQ(first->PromoName(), "spring");
    EXPECT_EQ(first->PurchaseDate(), kBought);
    EXPECT_EQ(first->Rewards(), PendingPurchaseData::EMPTY_REWARDS);
    // t2 was added with no promo id at all, and after the load it reads as the constant for an
    // empty one.
    EXPECT_EQ(loaded->PendingPurchases()[1]->PromoId(), PendingPurchaseData::EMPTY_PROMO_ID);
    // The loaded list is the saved one's: a removal reaches both.
    loaded->RemovePurchase("t1", "");
    // The removal above passed an empty reference, so the transaction id alone was enough to find
    // t1.
    EXPECT_EQ(Transactions(*loaded), std::vector<std::string>{"t2"});
}

// Damages the saved text between the save and the load, since AddPurchase has no way to write
// values of the wrong form.
TEST_F(PendingPurchaseStoreTest, MissingAndBrokenValuesReadAsTheirDefaults) {
    auto repository = std::make_shared<PendingPurchaseRepository>();
    Add(*repository, "t1", "r1", "p");
    std::string text = SaveText(repository, "pendingPurchaseRepository");
    ASSERT_FALSE(text.empty());
    Engine::Json document = Engine::ParseJson(text);
    Engine::Json& saved = document["progress"]["pendingPurchaseRepository"]["Purchases"];
    // The path must lead to the list with its one record before saved[0] is edited. Otherwise the
    // damage would land where the load does not look.
    ASSERT_TRUE(saved.is_array()) << saved;
    ASSERT_EQ(saved.size(), 1u);
    // Three kinds of damage: a missing number, a list where text belongs, and text that is no
    // date. The transaction id is left whole, and the record must survive with it.
    saved[0].erase("PromoId");
    saved[0]["ProductType"] = Engine::Json::array({1, 2});
    saved[0]["PurchaseDate"] = "yesterday";

    Engine::Testing::LogCapture log;
    const auto loaded =
        Reload<PendingPurchaseRepository>(Engine::WriteJson(document), "pendingPurchaseRepository");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->PendingPurchases().size(), 1u);
    const Record record = loaded->PendingPurchases()[0];
    EXPECT_EQ(record->PromoId(), -1);
    EXPECT_EQ(record->ProductType(), "");
    EXPECT_EQ(record->PurchaseDate(), Engine::DateTime::MinValue());
    EXPECT_EQ(record->TransactionId(), "t1");
    // A lower bound, so extra log lines do not fail the test.
    EXPECT_GE(log.Count(Engine::LogType::Error), 2u);
}

TEST(PendingPurchaseRepository, APurchaseListThatIsNoListIsReplacedOnTheNextPurchase) {
    PendingPurchaseRepository repository;
    // Puts plain text under the key where the purchase list is kept.
    repository.SetProperty(std::string("not a list"), PendingPurchaseRepository::PURCHASES_KEY);
    Engine::Testing::LogCapture log;
    // Called by hand because no load takes place in this test. With text in place of the list, the
    // in-memory list must come out empty.
    repository.AfterLoad();
    EXPECT_TRUE(repository.PendingPurchases().empty());
    // This call must put a real list in place of the text, or the saved side would lack t1 and the
    // helper's comparison would fail.
    Add(repository, "t1", "r1", "p");
    EXPECT_EQ(Transactions(repository), std::vector<std::string>{"t1"});
    EXPECT_GE(log.Count(Engine::LogType::Error), 2u);
}

}  // namespace

}  // namespace pending_purchase_repository_test
