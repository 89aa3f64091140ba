// Web-shop purchases under kills: a worker process buys packs through the
// purchase manager, the payment client and the game's own server, with a
// browser stand-in that pays, cancels or leaves each pay page at random, and
// is killed with SIGKILL at random moments (mostly while a pay page is open
// or an order is being verified) and started again each time. At the end
// every paid order was granted exactly once and none that was not paid, and
// the server's orders agree with the grants: each granted order consumed,
// none paid and left.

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

#include "apps/backend/Database.h"
#include "support/TempFolder.h"

namespace webshop_kill_test {

namespace {

constexpr const char* kSecret = "webshop-kill-test-secret-0123456789";
constexpr int kGrants = 20;
constexpr int kWorkerKills = 50;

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
        ::setenv("WEBSHOP_KILL_TEST_KEY", kSecret, 1);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    return process;
}

class WebShopKillTest : public ::testing::Test {
protected:
    WebShopKillTest() : folder(Engine::Testing::MakeTempFolder("webshop-kill-")) {}
    ~WebShopKillTest() override {
        worker.Kill();
        server.Kill();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    bool StartServer() {
        std::random_device seed;
        for (int attempt = 0; attempt < 20; ++attempt) {
            port = 20000 + static_cast<int>(seed() % 20000);
            const std::string log = folder + "/server.log";
            const auto before = ReadFile(log).size();
            server = Spawn({MOORFIELD_BACKEND_PROGRAM, "--port", std::to_string(port), "--db",
                            folder + "/backend.db", "--key-variable", "WEBSHOP_KILL_TEST_KEY", "--quiet"},
                           log);
            for (int wait = 0; wait < 200; ++wait) {
                if (ReadFile(log).find("listening on", before) != std::string::npos)
                    return true;
                if (!server.Running())
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            server.Kill();
        }
        return false;
    }
    // Until the kills are spent the player keeps buying; the last run only
    // finishes what is open and then ends.
    void StartWorker(bool last) {
        worker = Spawn({WEBSHOP_PURCHASE_WORKER, folder, std::to_string(port), kSecret,
                        last ? "0" : "1000000", std::to_string(++starts)},
                       folder + "/worker.log");
    }

    std::string folder;
    int port = 0;
    int starts = 0;
    Process server, worker;
};

TEST_F(WebShopKillTest, EveryPaidOrderIsGrantedExactlyOnceWhateverIsKilledWhen) {
    ASSERT_TRUE(StartServer()) << ReadFile(folder + "/server.log");
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> workerLife(100, 1200);
    int kills = 0, exitStatus = -1;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    StartWorker(false);
    while (std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(workerLife(random)));
        if (const int ended = worker.Ended(); ended >= 0) {
            if (ended == 0 && kills >= kWorkerKills) {
                exitStatus = 0;
                break;
            }
            ASSERT_TRUE(ended == 0 || ended == 10) << "the worker failed (" << ended << ")\n"
                                                   << ReadFile(folder + "/worker.log").substr(0, 4000);
            // A paid order left for the next start: again.
            StartWorker(kills >= kWorkerKills);
            continue;
        }
        if (kills >= kWorkerKills)
            continue;
        worker.Kill();
        ++kills;
        StartWorker(kills >= kWorkerKills);
    }
    ASSERT_EQ(exitStatus, 0) << "the purchases did not end within four minutes\n"
                             << ReadFile(folder + "/worker.log").substr(0, 4000);
    EXPECT_EQ(kills, kWorkerKills);

    const auto save = nlohmann::json::parse(ReadFile(folder + "/save.json"));
    std::map<std::string, int> grants;
    for (const auto& order : save["granted"])
        ++grants[order.get<std::string>()];
    for (const auto& [order, times] : grants)
        EXPECT_EQ(times, 1) << order << " was granted " << times << " times";
    EXPECT_GE(grants.size(), static_cast<size_t>(kGrants));
    EXPECT_EQ(save["balance"].get<double>(), 100.0 * static_cast<double>(save["granted"].size()));

    // The server's side of the ledger.
    server.Kill();
    Backend::Database db(folder + "/backend.db", Backend::Database::Role::Reader);
    std::set<std::string> consumed;
    int paidLeft = 0, unpaid = 0;
    for (const auto& row : db.Query("SELECT order_id, status FROM webshop_orders")) {
        const std::string id = std::to_string(std::get<std::int64_t>(row[0]));
        const std::string status = std::get<std::string>(row[1]);
        if (status == "consumed")
            consumed.insert(id);
        else if (status == "paid")
            ++paidLeft;
        else
            ++unpaid;
        if (status != "consumed") {
            EXPECT_EQ(grants.count(id), 0u) << "order " << id << " (" << status << ") was granted";
        }
    }
    EXPECT_EQ(paidLeft, 0) << "paid orders were never granted";
    std::set<std::string> granted;
    for (const auto& [order, times] : grants)
        granted.insert(order);
    EXPECT_EQ(consumed, granted);
    std::printf("worker kills: %d, starts: %d, orders granted: %zu, not paid: %d\n", kills, starts,
                granted.size(), unpaid);
}

}  // namespace

}  // namespace webshop_kill_test
