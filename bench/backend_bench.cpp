// The game's backend client against the game's own server on loopback: 1,000
// signed requests one after another. Prints the client's own CPU per request
// (building and signing the form, sending it, reading the reply and running
// its actions: the main thread's CPU clock around the client's calls and the
// frames that finish them, never the wait for the network), then the same with
// the engine's transfer thread's CPU added (the thread named "web-transfer",
// read from /proc: the client's work that thread does, sending, receiving and
// waking for the reply), against the 50 µs target, and the server's throughput
// in requests per second of wall time.
//
// Then the server alone: 8 clients on loopback, each on its own kept-alive
// connection and player with a 20 KB saved graph, load as fast as the server
// answers, then save (each save a different graph); loads and saves per second
// of wall time against the 5,000 and 1,000 targets. The forms are signed
// before the clock starts, so the figures are the server's.
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "apps/backend/Server.h"
#include "apps/backend/Wire.h"
#include "backend/BackendClient.h"
#include "backend/BackendServiceCallConfiguration.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "save/GenericStore.h"

namespace {

constexpr int kRequests = 1000;
constexpr double kTargetMicroseconds = 50.0;
constexpr const char* kKey = "bench-signing-key-0123456789";

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The CPU time of this process's threads of that name (Linux: each task's
// "comm" and the run time its "schedstat" counts, in nanoseconds); 0 where
// /proc cannot be read.
double NamedThreadsCpuSeconds(const std::string& name) {
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::FILE* comm = std::fopen((task.path() / "comm").c_str(), "r");
        if (comm == nullptr)
            continue;
        char text[64] = {};
        const bool read = std::fgets(text, sizeof text, comm) != nullptr;
        std::fclose(comm);
        std::string taskName = read ? text : "";
        if (!taskName.empty() && taskName.back() == '\n')
            taskName.pop_back();
        if (taskName != name)
            continue;
        std::FILE* stat = std::fopen((task.path() / "schedstat").c_str(), "r");
        if (stat == nullptr)
            continue;
        unsigned long long runNanoseconds = 0;
        if (std::fscanf(stat, "%llu", &runNanoseconds) == 1)
            total += double(runNanoseconds) * 1e-9;
        std::fclose(stat);
    }
    return total;
}

std::shared_ptr<BackendServiceCallConfiguration> ConfigurationAt(const std::string& root) {
    Engine::Json json = Engine::Json::object();
    json["mobileUri"]["rootUri_DEV"] = root;
    for (const auto& field : BackendServiceCallConfiguration::RouteFieldNames())
        json[field] = field;
    json["loadUserDataRoute"] = "loadUserData";
    json["saveUserDataRoute"] = "saveUserData";
    return BackendServiceCallConfiguration::FromJson(json);
}

constexpr int kServerClients = 8;
constexpr int kLoadsPerClient = 2500;
constexpr int kSavesPerClient = 500;
// Distinct save forms per client, sent in turn.
constexpr int kSaveVariants = 32;
constexpr double kTargetLoads = 5000.0;
constexpr double kTargetSaves = 1000.0;

Backend::Wire::Fields Identity(const std::string& device, const std::string& session) {
    return {{"platform", "android"}, {"clientVersion", "1.0.0"},
            {"platformId", device},  {"gameServiceName", "playservices"},
            {"gameServiceId", ""},   {"adId", "ad-" + device},
            {"cachedUid", ""},       {"sessionKey", session}};
}

// A user graph of about 20 KB: businesses with their levels and managers, as a saved game holds them.
nlohmann::json UserGraph(int variant) {
    nlohmann::json businesses = nlohmann::json::array();
    for (int i = 0; businesses.dump().size() < 19 * 1024; ++i)
        businesses.push_back({{"id", "business-" + std::to_string(i)},
                              {"level", (i * 7 + variant) % 400},
                              {"managers", {i % 3, (i + variant) % 5}},
                              {"cash", 1234.5 * (i + 1) + variant},
                              {"unlocked", i % 2 == 0}});
    return {{"zoltCoins", 100 + variant}, {"liquors", variant}, {"businesses", std::move(businesses)}};
}

std::string SaveBody(const std::string& device, const std::string& session, int variant) {
    auto fields = Identity(device, session);
    fields.emplace_back("user", nlohmann::json{{"user", UserGraph(variant)}}.dump());
    fields.emplace_back("progress",
                        nlohmann::json{{"progress", {{"season", 3}, {"variant", variant}}}}.dump());
    fields.emplace_back("event", nlohmann::json{{"event", {{"id", "none"}}}}.dump());
    return Backend::Wire::BuildSignedBody(fields, Backend::Wire::ClientPlatform::Android, kKey);
}

// Every client sends its bodies in turn; requests per second of wall time, or -1 when one failed.
double Throughput(int port, const std::vector<std::vector<std::string>>& bodies, const std::string& route,
                  int perClient) {
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < kServerClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30, 0);
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < perClient; ++i) {
                const auto& body = bodies[c][i % bodies[c].size()];
                auto result = client.Post(("/" + route).c_str(), body, "application/x-www-form-urlencoded");
                if (!result || result->status != 200 ||
                    result->body.find("\"success\":1") == std::string::npos)
                    ++failures;
            }
        });
    }
    while (ready.load() < kServerClients)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    go = true;
    for (auto& client : clients)
        client.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failures.load() > 0) {
        std::fprintf(stderr, "%d %s requests failed\n", failures.load(), route.c_str());
        return -1;
    }
    return kServerClients * perClient / wall;
}

// Loads and saves per second of the server with 8 clients; 0 when all went well.
int ServerThroughput(const std::string& folder) {
    Backend::ServerOptions options;
    options.databasePath = folder + "/server.db";
    options.secret = kKey;
    Backend::Server server(options);
    const int port = server.Start("127.0.0.1", 0);
    if (port <= 0) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    std::vector<std::vector<std::string>> loads(kServerClients), saves(kServerClients);
    for (int c = 0; c < kServerClients; ++c) {
        const std::string device = "bench-device-" + std::to_string(c);
        const std::string load = Backend::Wire::BuildSignedBody(
            [&] {
                auto fields = Identity(device, "");
                fields.emplace_back("lastUpdatedTimeStampFromDevice", "");
                fields.emplace_back("lastSeasonFromDevice", "3");
                return fields;
            }(),
            Backend::Wire::ClientPlatform::Android, kKey);
        httplib::Client client("127.0.0.1", port);
        auto first = client.Post("/loadUserData", load, "application/x-www-form-urlencoded");
        const auto reply = first ? nlohmann::json::parse(first->body, nullptr, false) : nlohmann::json();
        if (!reply.is_object() || !reply.contains("sessionKey")) {
            std::fprintf(stderr, "the first load failed\n");
            return 1;
        }
        const std::string session = reply["sessionKey"];
        for (int v = 0; v < kSaveVariants; ++v)
            saves[c].push_back(SaveBody(device, session, c * kSaveVariants + v));
        // A stored save, for the loads to read.
        auto stored = client.Post("/saveUserData", saves[c][0], "application/x-www-form-urlencoded");
        if (!stored || stored->body.find("\"success\":1") == std::string::npos) {
            std::fprintf(stderr, "the first save failed\n");
            return 1;
        }
        loads[c].push_back(load);
    }
    const double loadRate = Throughput(port, loads, "loadUserData", kLoadsPerClient);
    const double saveRate = Throughput(port, saves, "saveUserData", kSavesPerClient);
    server.Stop();
    if (loadRate < 0 || saveRate < 0)
        return 1;
    std::printf("%-40s %9.0f /s   %.2fx the %.0f /s target\n", "server loads, 8 clients, 20 KB graph",
                loadRate, loadRate / kTargetLoads, kTargetLoads);
    std::printf("%-40s %9.0f /s   %.2fx the %.0f /s target\n", "server saves, 8 clients, 20 KB graph",
                saveRate, saveRate / kTargetSaves, kTargetSaves);
    return 0;
}

}  // namespace

int main() {
    const std::string folder =
        std::filesystem::temp_directory_path() / ("moorfield-backend-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int status = 0;
    {
        Backend::ServerOptions options;
        options.databasePath = folder + "/backend.db";
        options.secret = kKey;
        Backend::Server server(options);
        const int port = server.Start("127.0.0.1", 0);
        if (port <= 0) {
            std::fprintf(stderr, "the server did not start\n");
            return 1;
        }
        Engine::Testing::FrameDriverOptions driverOptions;
        driverOptions.dataFolder = folder + "/game";
        Engine::Testing::FrameDriver driver(driverOptions);
        Moorfield::GenericStore::GenericStore store;
        BackendClient::UseStore(&store);
        {
            BackendClient client(ConfigurationAt("http://127.0.0.1:" + std::to_string(port) + "/"));
            client.SetSecretForTests(kKey);
            client.SetHooks({{}, {}, [] { return std::string("1.0.0"); }});

            double clientCpu = 0;
            int replies = 0, errors = 0;
            const double transferStart = NamedThreadsCpuSeconds("web-transfer");
            const auto wallStart = std::chrono::steady_clock::now();
            for (int i = 0; i < kRequests && status == 0; ++i) {
                bool done = false;
                double start = ThreadCpuSeconds();
                client.GetServerMetadata(
                    [&](const Engine::Json&) {
                        ++replies;
                        done = true;
                    },
                    [&](const BackendError&) {
                        ++errors;
                        done = true;
                    });
                clientCpu += ThreadCpuSeconds() - start;
                // Frames, as the game runs them (faster, to keep the run short),
                // until the reply is in: a frame reads it.
                for (int frame = 0; !done; ++frame) {
                    if (frame > 20000) {
                        std::fprintf(stderr, "request %d did not finish\n", i);
                        status = 1;
                        break;
                    }
                    if (frame > 0)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    start = ThreadCpuSeconds();
                    driver.Step();
                    clientCpu += ThreadCpuSeconds() - start;
                }
            }
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            const double transferCpu = NamedThreadsCpuSeconds("web-transfer") - transferStart;
            if (status == 0 && errors > 0) {
                std::fprintf(stderr, "%d of %d requests failed\n", errors, kRequests);
                status = 1;
            }
            const double perRequest = clientCpu / kRequests * 1e6;
            std::printf("%d signed requests (server metadata) on loopback, one at a time\n", kRequests);
            const double allThreads = (clientCpu + transferCpu) / kRequests * 1e6;
            std::printf("%-40s %9.2f us\n", "client CPU per request, main thread", perRequest);
            std::printf("%-40s %9.2f us   %.2fx the %.0f us target\n", "client CPU per request, all threads",
                        allThreads, allThreads / kTargetMicroseconds, kTargetMicroseconds);
            std::printf("%-40s %9.0f /s   (%.3f s wall for %d replies)\n", "server throughput",
                        kRequests / wall, wall, replies);
        }
        BackendClient::UseStore(nullptr);
        server.Stop();
    }
    if (status == 0)
        status = ServerThroughput(folder);
    std::filesystem::remove_all(folder);
    return status;
}
