// The game's backend client against the game's own server on loopback: 1,000
// signed requests one after another. Prints the client's own CPU per request
// (building and signing the form, sending it, reading the reply and running
// its actions: the main thread's CPU clock around the client's calls and the
// frames that finish them, never the wait for the network) against the 50 µs
// target, and the server's throughput in requests per second of wall time.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "apps/backend/Server.h"
#include "backend/BackendClient.h"
#include "backend/BackendServiceCallConfiguration.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/WebTransfers.h"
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

std::shared_ptr<BackendServiceCallConfiguration> ConfigurationAt(const std::string& root) {
    Engine::Json json = Engine::Json::object();
    json["mobileUri"]["rootUri_DEV"] = root;
    for (const auto& field : BackendServiceCallConfiguration::RouteFieldNames())
        json[field] = field;
    json["loadUserDataRoute"] = "loadUserData";
    json["saveUserDataRoute"] = "saveUserData";
    return BackendServiceCallConfiguration::FromJson(json);
}

// Waits, off the client's clock, until no transfer is under way.
bool SettleTransfers() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Engine::Testing::UnfinishedWebTransfers() > 0)
        if (std::chrono::steady_clock::now() > limit)
            return false;
        else
            std::this_thread::yield();
    return true;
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
                for (int frame = 0; !done; ++frame) {
                    if (!SettleTransfers() || frame > 1000) {
                        std::fprintf(stderr, "request %d did not finish\n", i);
                        status = 1;
                        break;
                    }
                    start = ThreadCpuSeconds();
                    driver.Step();
                    clientCpu += ThreadCpuSeconds() - start;
                }
            }
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            if (status == 0 && errors > 0) {
                std::fprintf(stderr, "%d of %d requests failed\n", errors, kRequests);
                status = 1;
            }
            const double perRequest = clientCpu / kRequests * 1e6;
            std::printf("%d signed requests (server metadata) on loopback, one at a time\n", kRequests);
            std::printf("%-40s %9.2f us   %.2fx the %.0f us target\n", "client CPU per request", perRequest,
                        perRequest / kTargetMicroseconds, kTargetMicroseconds);
            std::printf("%-40s %9.0f /s   (%.3f s wall for %d replies)\n", "server throughput",
                        kRequests / wall, wall, replies);
        }
        BackendClient::UseStore(nullptr);
        server.Stop();
    }
    std::filesystem::remove_all(folder);
    return status;
}
