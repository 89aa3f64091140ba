#pragma once
// The game's backend: an HTTP server that reads the signed forms the game's
// client posts, answers with the JSON replies it expects, and keeps users,
// sessions, cloud saves, links of game-services ids, credits and its own settings
// in a SQLite database, so a restart keeps them. Faults for tests (delays,
// dropped connections, HTTP 500, malformed replies) are scripted through the
// admin routes, which answer loopback peers only.
//
// Handlers run on the HTTP library's worker threads; one lock serialises every
// use of the database and of the fault list.

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend {

struct ServerOptions {
    std::string databasePath;
    // The signing secret; never logged, never sent.
    std::string secret;
    std::int64_t sessionLifetimeSeconds = 24 * 60 * 60;
    // How long an accepted deletion request stays in progress.
    std::int64_t deletionSeconds = 60;
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    // How long an idle kept-alive connection stays open; stopping the server
    // waits for it (tests that stop servers often shorten it).
    int keepAliveSeconds = 5;
    // Unix seconds of the machine; the server adds its stored clock offset.
    std::function<std::int64_t()> clock;
    // How a scripted delay waits (tests record it instead of waiting).
    std::function<void(std::int64_t milliseconds)> sleep;
    // Where the one-line request log goes; none keeps the server quiet.
    std::function<void(const std::string& line)> log;
};

// One scripted fault: it applies to the next `count` requests of the route ("*"
// for every route; count 0 keeps it until the faults are cleared).
struct Fault {
    enum class Kind { Delay, Drop, Http500, Malformed };
    Kind kind = Kind::Delay;
    std::string route = "*";
    int count = 1;
    std::int64_t delayMilliseconds = 0;
};

class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds the address (port 0 picks a free one) and returns the port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; blocks the calling thread.
    void Listen();
    // Bind and serve on a thread of the server's own.
    int Start(const std::string& host, int port);
    void Stop();

    // The server's own time, in Unix seconds (the machine's clock plus the offset).
    std::int64_t Now();

private:
    struct Request;
    nlohmann::ordered_json HandleGame(const std::string& route, const std::string& body,
                                      std::string& outcome);
    nlohmann::ordered_json HandleAdmin(const std::string& action, const nlohmann::ordered_json& body);
    nlohmann::ordered_json Dispatch(const std::string& route, Request& request);

    nlohmann::ordered_json LoadUserData(Request& request);
    nlohmann::ordered_json SaveUserData(Request& request);
    nlohmann::ordered_json GameServiceDetails(Request& request);
    nlohmann::ordered_json AddGameServicesId(Request& request);
    nlohmann::ordered_json UpdateGameServiceIdUser(Request& request);
    nlohmann::ordered_json RemoveGameServicesId(Request& request);
    nlohmann::ordered_json RequestAccountDeletion(Request& request);
    nlohmann::ordered_json AccountDeletionStatus(Request& request);

    bool ReadBody(const httplib::ContentReader& reader, std::string& body);
    std::int64_t UserFor(Request& request, bool create, bool followLink = true);
    std::string NewSessionKey(std::int64_t uid);
    bool TakeFault(const std::string& route, Fault& fault);
    void Log(const std::string& line);
    nlohmann::ordered_json Canned(const std::string& route);
    void AddCredits(std::int64_t uid, nlohmann::ordered_json& reply);

    ServerOptions options_;
    Database database_;
    std::mutex mutex_;
    std::vector<Fault> faults_;
    // Requests received per route since the last reset (in memory only).
    std::map<std::string, std::int64_t> requestCounts_;
    httplib::Server http_;
    std::thread thread_;
};

// The reply key "serverTime" form: "dd/MM/yyyy HH:mm:ss", UTC.
std::string FormatServerDate(std::int64_t unixSeconds);
// Whether a dotted version ("1.2.10") is older than another. Parts compare as
// numbers; a part that is not a number, or a missing one, counts as 0, and a
// number too long to hold counts as the largest.
bool VersionOlder(const std::string& version, const std::string& minimum);
// Whether a JSON text nests no deeper than the limit (checked before parsing it).
bool JsonDepthWithin(const std::string& text, int limit);

}  // namespace Backend
