// Purchases under kills: a worker process buys 100 packs through the store
// service, the app store stand-in and the game's own server, and is killed
// with SIGKILL at random moments and started again each time; the server is
// killed 20 times too, while verifications run, and started again on its
// database. At the end every paid purchase was granted exactly once and none
// that was not paid, and the store's ledger and the save agree.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/store/LocalAppStore.h"
#include "sdk/store/PurchaseSheet.h"
#include "support/TempFolder.h"

namespace store_kill_test {

namespace {

constexpr const char* kSecret = "store-kill-test-secret-0123456789";
constexpr int kPurchases = 100;
constexpr int kServerKills = 20;
constexpr int kWorkerKills = 100;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Process {
    pid_t pid = -1;
    bool Running() const { return pid > 0 && ::kill(pid, 0) == 0; }
    void Kill() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    // The exit status once it ended by itself; -1 while it runs.
    int Ended() {
        if (pid <= 0)
            return -1;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid)
            return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
};

Process Spawn(const std::vector<std::string>& args, const std::string& out) {
    Process process;
    process.pid = ::fork();
    if (process.pid == 0) {
        std::freopen(out.c_str(), "a", stdout);
        std::freopen(out.c_str(), "a", stderr);
        std::vector<char*> argv;
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::setenv("STORE_KILL_TEST_KEY", kSecret, 1);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    return process;
}

int FreePort() {
    // The server is asked for this port on every start, so it keeps one address.
    std::random_device seed;
    return 20000 + static_cast<int>(seed() % 20000);
}

class StoreKillTest : public ::testing::Test {
protected:
    StoreKillTest() : folder(Engine::Testing::MakeTempFolder("store-kill-")) {
        std::ofstream(folder + "/catalogue.json")
            << R"({"products": [{"id": "zoltcoins_pack_1", "kind": "consumable", "price": "0.99",
                                  "currency": "USD", "title": "Pouch of ZoltCoins"}]})";
        // The store makes its key pair on first use; the server checks with the public half.
        Sdk::Store::LocalAppStore first(Sdk::Store::LocalAppStoreOptions{
            folder + "/catalogue.json", folder + "/store", folder + "/store-key.pem",
            std::make_shared<Sdk::Store::ScriptedPurchaseSheet>()});
        EXPECT_EQ(first.problem(), "");
        publicKey = first.publicKeyPath();
    }
    ~StoreKillTest() override {
        worker.Kill();
        server.Kill();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    bool StartServer() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (port == 0)
                port = FreePort();
            const std::string log = folder + "/server.log";
            const auto before = ReadFile(log).size();
            server = Spawn(
                {MOORFIELD_BACKEND_PROGRAM, "--port", std::to_string(port), "--db", folder + "/backend.db",
                 "--key-variable", "STORE_KILL_TEST_KEY", "--store-key-file", publicKey, "--quiet"},
                log);
            for (int wait = 0; wait < 200; ++wait) {
                if (ReadFile(log).find("listening on", before) != std::string::npos)
                    return true;
                if (!server.Running())
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            server.Kill();
            port = 0;  // taken by another program: another one
        }
        return false;
    }
    void StartWorker() {
        worker =
            Spawn({STORE_PURCHASE_WORKER, folder, std::to_string(port), kSecret, std::to_string(kPurchases)},
                  folder + "/worker.log");
    }

    std::string folder;
    std::string publicKey;
    int port = 0;
    Process server, worker;
};

TEST_F(StoreKillTest, EveryPaidPurchaseIsGrantedExactlyOnceWhateverIsKilledWhen) {
    ASSERT_TRUE(StartServer()) << ReadFile(folder + "/server.log");
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> workerLife(5, 200);
    int workerKills = 0, serverKills = 0, exitStatus = -1;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(12);
    StartWorker();
    while (std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(workerLife(random)));
        if (const int ended = worker.Ended(); ended >= 0) {
            if (ended == 0) {
                exitStatus = 0;
                break;
            }
            // A worker that left a purchase open (the server was down) starts again, as a player would.
            StartWorker();
            continue;
        }
        // Enough kills: the last run goes to its end.
        if (workerKills >= kWorkerKills && serverKills >= kServerKills)
            continue;
        if (serverKills < kServerKills && random() % 3 == 0) {
            server.Kill();
            ++serverKills;
            std::this_thread::sleep_for(std::chrono::milliseconds(workerLife(random) / 4));
            ASSERT_TRUE(StartServer()) << ReadFile(folder + "/server.log");
            continue;
        }
        if (workerKills >= kWorkerKills)
            continue;
        worker.Kill();
        ++workerKills;
        StartWorker();
    }
    ASSERT_EQ(exitStatus, 0) << "the purchases did not end within twelve minutes\n"
                             << ReadFile(folder + "/worker.log").substr(0, 4000);
    EXPECT_EQ(workerKills, kWorkerKills);
    EXPECT_EQ(serverKills, kServerKills);

    const auto save = nlohmann::json::parse(ReadFile(folder + "/save.json"));
    const auto ledger = nlohmann::json::parse(ReadFile(folder + "/store/store-ledger.json"));
    ASSERT_TRUE(ledger.contains("open") && ledger.contains("confirmed")) << ledger.dump();
    EXPECT_TRUE(ledger["open"].empty()) << "the store still holds purchases open: " << ledger["open"].dump();
    std::set<std::string> paid;
    for (const auto& confirmed : ledger["confirmed"])
        paid.insert(confirmed.value("orderId", ""));
    EXPECT_EQ(paid.size(), static_cast<size_t>(kPurchases));
    std::map<std::string, int> grants;
    for (const auto& order : save["granted"])
        ++grants[order.get<std::string>()];
    for (const auto& [order, times] : grants) {
        EXPECT_EQ(times, 1) << order << " was granted " << times << " times";
        EXPECT_EQ(paid.count(order), 1u) << order << " was granted but never paid";
    }
    EXPECT_EQ(grants.size(), paid.size()) << "paid purchases were never granted";
    EXPECT_EQ(save["balance"].get<double>(), 100.0 * static_cast<double>(paid.size()));
    EXPECT_TRUE(save["records"].empty()) << "pending records left: " << save["records"].dump();
    std::printf("worker kills: %d, server kills: %d\n", workerKills, serverKills);
}

}  // namespace

}  // namespace store_kill_test
