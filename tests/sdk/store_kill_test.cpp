// A store killed at random moments while it sells and the game confirms: its
// ledger is never torn, and every purchase the game was handed is either still
// open in the ledger or confirmed there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <string>

#include "engine/Files.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "sdk/StoreTesting.h"
#include "sdk/store/Ledger.h"
#include "sdk/store/LocalAppStore.h"

namespace store_kill_test {

using namespace StoreTesting;

// Kills and reaps the child however the test leaves the scope.
struct StoreChild {
    explicit StoreChild(pid_t pid) : pid(pid) {}
    ~StoreChild() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    int Kill() {
        int status = 0;
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    pid_t pid;
};

// The child: a game that buys over and over, tells the parent of each purchase
// it is handed (one line per transaction id) and confirms every other one.
[[noreturn]] void SellForever(const std::string& catalogue, const std::string& folder, const std::string& key,
                              int reportFd, uint32_t seed) {
    {
        Engine::Testing::FrameDriver driver;
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        auto sheet = std::make_shared<ScriptedPurchaseSheet>();
        LocalAppStore store(LocalAppStoreOptions{catalogue, folder, key, sheet});
        RecordingListener game;
        std::mt19937 rng(seed);
        game.onPurchase = [&](const PurchaseEvent& event) {
            const std::string line = event.purchasedProduct.transactionId + "\n";
            if (::write(reportFd, line.data(), line.size()) != ssize_t(line.size()))
                ::_exit(3);
            if (rng() % 2)
                store.ConfirmPendingPurchase(event.purchasedProduct);
        };
        store.Initialize(game, StoreTest::AllProducts());
        const char* const products[] = {"coins_small", "coins_big", "no_ads", "seasonal"};
        for (int round = 0; round < 100000; ++round) {
            store.InitiatePurchase(products[rng() % 4]);
            driver.Step(1 + int(rng() % 3));
            // Open consumables block their product: confirm the oldest now and then.
            if (store.ledger().open.size() > 2 && rng() % 2) {
                Product oldest;
                oldest.transactionId = store.ledger().open.front().transactionId;
                store.ConfirmPendingPurchase(oldest);
            }
        }
    }
    ::_exit(0);
}

TEST(StoreKillTest, AKilledStoreNeverTearsItsLedgerNorLosesAPaidPurchase) {
    Testing::TempFolder folder;
    const std::string catalogue = folder.dir() + "catalogue.json";
    const std::string data = folder.dir() + "store";
    const std::string key = folder.dir() + "store-key.pem";
    Engine::Files::WriteAtomic(catalogue, kTestCatalogue);
    const std::string ledgerPath = data + "/" + kLedgerFileName;

    std::mt19937 rng(20270102);
    std::set<std::string> handed;
    constexpr int kKills = 30;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const uint32_t seed = rng();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            SellForever(catalogue, data, key, fds[1], seed);
        }
        ::close(fds[1]);
        StoreChild child(pid);

        // Let it hand over a random number of purchases, then kill it wherever it is.
        const int wanted = 1 + int(rng() % 6);
        int got = 0;
        std::string partial;
        while (got < wanted) {
            char bytes[256];
            const ssize_t n = ::read(fds[0], bytes, sizeof bytes);
            ASSERT_GT(n, 0) << "the child ended on its own";
            for (ssize_t i = 0; i < n; ++i) {
                if (bytes[i] != '\n') {
                    partial += bytes[i];
                    continue;
                }
                handed.insert(partial);
                partial.clear();
                ++got;
            }
        }
        // A random moment after the last report.
        ::usleep(rng() % 3000);
        const int status = child.Kill();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";
        ::close(fds[0]);

        const LedgerReading reading = ReadLedgerFile(ledgerPath);
        ASSERT_TRUE(reading.ledger) << reading.problem;
        std::set<std::string> known;
        for (const auto& entry : reading.ledger->open)
            known.insert(entry.transactionId);
        for (const auto& entry : reading.ledger->confirmed)
            known.insert(entry.transactionId);
        for (const auto& id : handed)
            EXPECT_TRUE(known.contains(id)) << id << " was handed to the game and is in no ledger";
    }
    EXPECT_GE(handed.size(), size_t(kKills));
}

}  // namespace store_kill_test
