// telvar-collector: a local stand-in for the analytics service. It listens on
// 127.0.0.1 (port 8099 unless given), checks every batch's and every event's
// signature with the secret of the credentials file (or MOORFIELD_TELVAR_SECRET),
// and prints one line per batch and one per event (its name and signature, and
// "repeat" for one delivered before); the game sends there with
// `make run ARGS='--analytics-url http://127.0.0.1:8099'`. A batch whose
// signatures fail is refused as the service refuses one.
//
//   telvar-collector [--port N] [--reply ok|500|auth|malformed] [--hold-after N]
//
// --port 0 takes a free port; the first line says which. --hold-after N answers
// the first N batches and holds every later one without an answer (a batch in
// flight for as long as the collector runs).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "apps/collector/TelvarCollector.h"

namespace {

volatile std::sig_atomic_t stop = 0;

// The development secret of the credentials file the build reads; never printed.
std::string Secret() {
    if (const char* fromEnvironment = std::getenv("MOORFIELD_TELVAR_SECRET"))
        return fromEnvironment;
    const char* home = std::getenv("XDG_CONFIG_HOME");
    const std::string folder =
        home ? home : std::string(std::getenv("HOME") ? std::getenv("HOME") : ".") + "/.config";
    std::ifstream file(folder + "/moorfield/game_credentials.json");
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    return json.is_object() && json.value("telvarSecret_dev", nlohmann::json()).is_string()
               ? json["telvarSecret_dev"].get<std::string>()
               : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8099;
    long holdAfter = -1;
    Collector::Reply reply = Collector::Reply::Delivered;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--port")
            port = std::atoi(value.c_str());
        else if (arg == "--hold-after")
            holdAfter = std::atol(value.c_str());
        else if (arg == "--reply")
            reply = value == "500"         ? Collector::Reply::ServerError
                    : value == "auth"      ? Collector::Reply::AuthFailed
                    : value == "malformed" ? Collector::Reply::Malformed
                                           : Collector::Reply::Delivered;
    }
    const std::string secret = Secret();
    if (secret.empty())
        std::fprintf(stderr,
                     "telvar-collector: no secret (credentials file or MOORFIELD_TELVAR_SECRET): "
                     "every signature will fail\n");
    Collector::TelvarCollector collector(secret, "127.0.0.1", port);
    if (collector.port() <= 0) {
        std::fprintf(stderr, "telvar-collector: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    collector.SetFallback(reply);
    if (holdAfter >= 0)
        collector.HoldRepliesAfter(size_t(holdAfter));
    collector.OnBatch([](const Collector::TakenBatch& batch) {
        std::fputs(Collector::DescribeBatch(batch).c_str(), stdout);
        std::fflush(stdout);
    });
    std::printf("telvar-collector: listening on http://127.0.0.1:%d\n", collector.port());
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGTERM, [](int) { stop = 1; });
    while (!stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
