// The stand-in store's ledger file: what it writes reads back the same, and a
// torn, hostile or oversized file is refused as a whole with the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Files.h"
#include "sdk/store/Ledger.h"
#include "support/TempFolder.h"

namespace store_ledger_test {

using namespace Sdk::Store;

// Holds one paid and one deferred purchase, both still open, and one confirmed. The refusal cases
// below search the written form of these exact values, so a change here has to be made there too.
Ledger SampleLedger() {
    Ledger ledger;
    ledger.sequence = 3;
    ledger.open.push_back(
        {"LAS.2.aa", "GPA.1111-2222-3333-44444", "coins", 1767225600000, "tok1", LedgerState::Paid});
    ledger.open.push_back(
        {"LAS.3.bb", "GPA.5555-6666-7777-88888", "coins", 1767225600001, "tok2", LedgerState::Deferred});
    ledger.confirmed.push_back({"LAS.1.cc", "GPA.9999-0000-1111-22222"});
    return ledger;
}

TEST(StoreLedgerTest, WhatIsWrittenReadsBackTheSame) {
    Testing::TempFolder folder;
    const std::string path = folder.dir() + "store-ledger.json";
    // This has to come before the save, while the file does not exist yet.
    EXPECT_TRUE(ReadLedgerFile(path).ledger) << "a missing ledger is an empty one";
    SaveLedgerFile(path, SampleLedger());
    const auto reading = ReadLedgerFile(path);
    ASSERT_TRUE(reading.ledger) << reading.problem;
    EXPECT_EQ(reading.ledger->sequence, 3);
    // A fresh sample is built for each comparison, so the expected values cannot be changed by the
    // saving or reading.
    EXPECT_EQ(reading.ledger->open, SampleLedger().open);
    EXPECT_EQ(reading.ledger->confirmed, SampleLedger().confirmed);
}

TEST(StoreLedgerTest, ConfirmingKeepsTheNewestConfirmationsUpToTheCap) {
    Ledger ledger;
    // Five more than the cap are confirmed, so t0 to t4 are dropped and t5 is the oldest one left.
    for (size_t i = 0; i < kMaxLedgerConfirmed + 5; ++i) {
        // Each purchase is confirmed before the next is opened, so at most one is open at a time
        // and the cap on open purchases plays no part.
        ledger.open.push_back(
            {"t" + std::to_string(i), "o" + std::to_string(i), "p", 0, "k", LedgerState::Paid});
        ledger.Confirm("t" + std::to_string(i));
    }
    EXPECT_TRUE(ledger.open.empty());
    ASSERT_EQ(ledger.confirmed.size(), kMaxLedgerConfirmed);
    EXPECT_EQ(ledger.confirmed.front().transactionId, "t5");
    EXPECT_TRUE(ReadLedger(WriteLedger(ledger)).ledger) << "a full ledger still reads";
}

TEST(StoreLedgerTest, ATornOrHostileLedgerIsRefusedWithTheReason) {
    const std::string good = WriteLedger(SampleLedger());
    // Only the first match is changed. Both open purchases are for "coins", for example, and just
    // the first of them gets the bad product id.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        // The search depends on the exact spacing and member names the writer uses. If those
        // change, this names the text that was not found.
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        const char* says;
    };
    // Transaction and order ids share one pool across open and confirmed purchases, so an order id
    // equal to its own entry's transaction id counts as a repeat. The twenty-digit sequence is too
    // large for 64 bits and must not wrap. The deeply nested brackets must be refused without
    // exhausting the stack. The loop after the table adds the good text cut at 0, 7, 14 bytes and
    // so on.
    std::vector<Case> cases = {
        {"", "not JSON"},
        {"[]", "not a JSON object"},
        {replaced("\"version\": 1", "\"version\": 2"), "version is not 1"},
        {replaced("\"sequence\": 3", "\"sequence\": -3"), "sequence"},
        {replaced("\"sequence\": 3", "\"sequence\": 3.5"), "sequence"},
        {replaced("\"sequence\": 3", "\"sequence\": 99999999999999999999"), "sequence"},
        {replaced("\"version\": 1", "\"version\": 1, \"owner\": \"me\""), "unknown member"},
        {replaced("\"confirmed\": [", "\"confirmed\": 5, \"x\": ["), "unknown member"},
        {replaced("\"state\": \"paid\"", "\"state\": \"refunded\""), "neither \"paid\" nor \"deferred\""},
        {replaced("\"transactionId\": \"LAS.3.bb\"", "\"transactionId\": \"LAS.2.aa\""), "repeats"},
        {replaced("\"transactionId\": \"LAS.1.cc\"", "\"transactionId\": \"LAS.2.aa\""), "repeats"},
        {replaced("\"orderId\": \"GPA.1111-2222-3333-44444\"", "\"orderId\": \"LAS.2.aa\""), "repeats"},
        {replaced("\"productId\": \"coins\"", "\"productId\": \"\""), "lacks an id"},
        {replaced("\"productId\": \"coins\"", "\"productId\": \"has space\""), "lacks an id"},
        {replaced("\"productId\": \"coins\"",
                  "\"productId\": \"" + std::string(kMaxLedgerIdLength + 1, 'x') + "\""),
         "lacks an id"},
        {replaced("\"productId\": \"coins\"", "\"productId\": 7"), "lacks an id"},
        {replaced("\"purchaseTime\": 1767225600000", "\"purchaseTime\": -1"), "purchase time"},
        {replaced("\"purchaseTime\": 1767225600000", "\"purchaseTime\": \"soon\""), "purchase time"},
        {replaced("\"purchaseToken\": \"tok1\",", "\"purchaseToken\": \"tok1\", \"extra\": 1,"),
         "not an object of the ledger's members"},
        {replaced("\"open\": [", "\"open\": [7, "), "open purchase 0 is not an object"},
        {std::string(kMaxLedgerBytes + 1, ' '), "over"},
        {std::string(100000, '[') + std::string(100000, ']'), "not JSON"},
    };
    // Every cut of a good ledger is refused.
    for (size_t cut = 0; cut < good.size(); cut += 7)
        cases.push_back({good.substr(0, cut), "not JSON"});
    for (const auto& c : cases) {
        // Some of these texts run to a hundred thousand bytes and more, so the trace shows only
        // the start.
        SCOPED_TRACE(c.text.substr(0, 300));
        const auto reading = ReadLedger(c.text);
        EXPECT_FALSE(reading.ledger);
        EXPECT_NE(reading.problem.find(c.says), std::string::npos) << reading.problem;
    }
}

TEST(StoreLedgerTest, TooManyOpenPurchasesAreRefused) {
    Ledger ledger;
    // The loop includes the cap, which makes one purchase too many. All ids differ, so only the
    // count can be the reason. Writing accepts the oversized ledger, and the limit shows when it
    // is read back.
    for (size_t i = 0; i <= kMaxLedgerOpen; ++i)
        ledger.open.push_back(
            {"t" + std::to_string(i), "o" + std::to_string(i), "p", 0, "k", LedgerState::Paid});
    const auto reading = ReadLedger(WriteLedger(ledger));
    EXPECT_FALSE(reading.ledger);
    EXPECT_NE(reading.problem.find("open purchases"), std::string::npos) << reading.problem;
}

}  // namespace store_ledger_test
