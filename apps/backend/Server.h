#pragma once
// The game's backend: an HTTP server that reads the signed forms the game's
// client posts, answers with the JSON replies it expects, and keeps users,
// sessions, cloud saves, links of game-services ids, credits and its own settings
// in a SQLite database, so a restart keeps them. Faults for tests (delays,
// dropped connections, HTTP 500, malformed replies) are scripted through the
// admin routes, which answer only requests that carry the admin key, from
// loopback peers, on a server bound to a loopback address.
//
// Connections are read by the front (Front.h); the handlers run on its
// workers, several at once. Requests that only read use reader connections of
// their own and run in parallel; every write goes through the one writer
// connection behind the write lock. Start, Stop and the accessors may be called
// from any thread.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"
#include "apps/backend/Front.h"
#include "apps/backend/Receipts.h"

namespace Backend {

struct ServerOptions {
    std::string databasePath;
    // The signing secret; never logged, never sent.
    std::string secret;
    std::int64_t sessionLifetimeSeconds = 24 * 60 * 60;
    // How long an accepted deletion request stays in progress.
    std::int64_t deletionSeconds = 60;
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    // The key the admin routes require (header "X-Admin-Key"); none turns them
    // off. With a key the server binds loopback addresses only.
    std::string adminKey;
    // The secret of the offer-wall provider's credit call ("tapJoyCallback");
    // none: the route does not exist. Never logged.
    std::string offerwallSecret;
    // How long a connection stays open without a request under way.
    int keepAliveSeconds = 5;
    // The whole-request deadline (see FrontLimits).
    int requestSeconds = 10;
    std::size_t maxConnections = 4096;
    std::size_t maxConnectionsPerPeer = 1024;
    // 0: one per core, at least 8.
    int workers = 0;
    // Caps the database file in pages of its page size (0: no cap beyond the disk's).
    std::int64_t maxDatabasePages = 0;
    // Unix seconds of the machine; the server adds its stored clock offset.
    std::function<std::int64_t()> clock;
    // How a scripted delay waits (tests record it instead of waiting).
    std::function<void(std::int64_t milliseconds)> sleep;
    // Where the one-line request log goes; none keeps the server quiet.
    std::function<void(const std::string& line)> log;
    // The public half of the key the app store signs receipts with; none refuses
    // every receipt as not verified.
    std::shared_ptr<const Receipts::StoreKey> storeKey;
    // The key the web shop's access tokens are signed with; none: a key the
    // server makes at its first start and keeps in its settings.
    std::string webShopKey;
    // The project id of the web shop's API paths.
    std::string webShopProjectId = "moorfield";
    // The web shop's root as the game reaches it (sent as "webShopUrl" by
    // "getServerMetadata"); none: "http://HOST:PORT/webshop" of the bound address.
    std::string webShopUrl;
    // The text of the promo file (Promos::ApplyFile), applied at every start;
    // empty: none. A refused file stops the start (the constructor throws).
    std::string promoFile;
    // Whether a new database gets the default promos (Promos::EnsureDefaults).
    bool defaultPromos = true;
    // The text of the season pass file (SeasonPass::ApplyFile), applied at every
    // start; empty: none. A refused file stops the start (the constructor throws).
    std::string seasonPassFile;
    // Whether a new database gets the default season pass (SeasonPass::EnsureDefaults).
    bool defaultSeasonPass = true;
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
    // Connections open right now.
    std::size_t OpenConnections() const { return front_->OpenConnections(); }
    std::size_t ReceivedBytes() const { return front_->ReceivedBytes(); }

private:
    struct Request;
    class Http;
    class ReaderLease;
    // The reply's text: stored graphs go into it as stored, never parsed again.
    std::string HandleGame(const std::string& route, const std::string& body, std::string& outcome);
    nlohmann::ordered_json HandleAdmin(const std::string& action, const nlohmann::ordered_json& body);
    nlohmann::ordered_json Dispatch(const std::string& route, Request& request);

    // "getUsername" and the four bucket routes of the event leaderboards (Leaderboards.h).
    nlohmann::ordered_json LeaderboardReply(const std::string& route, Request& request, std::int64_t uid);
    nlohmann::ordered_json LoadUserData(Request& request);
    nlohmann::ordered_json SaveUserData(Request& request);
    nlohmann::ordered_json GameServiceDetails(Request& request);
    nlohmann::ordered_json AddGameServicesId(Request& request);
    // The entry of the connect reward: the "connectRewardCredit" setting, else ten premium coins.
    nlohmann::ordered_json ConnectReward();
    nlohmann::ordered_json UpdateGameServiceIdUser(Request& request);
    nlohmann::ordered_json RemoveGameServicesId(Request& request);
    nlohmann::ordered_json RequestAccountDeletion(Request& request);
    nlohmann::ordered_json AccountDeletionStatus(Request& request);
    nlohmann::ordered_json VerifyReceipt(Request& request);
    nlohmann::ordered_json VerifySubscription(Database& db, std::int64_t uid,
                                              const Receipts::Purchase& purchase, std::int64_t now);

    bool ReadBody(const httplib::ContentReader& reader, std::string& body);
    void HandleWebShop(const httplib::Request& req, httplib::Response& res, const std::string& body);
    // The web shop's root, as sent to the game.
    std::string WebShopUrl();
    // The player the request names, or 0; never creates one.
    std::int64_t UserFor(Database& db, Request& request, bool followLink = true);
    // Stores a new session (dropping the expired ones); the write lock must be held.
    std::string NewSession(std::int64_t uid, std::int64_t now, std::int32_t seasonFromDevice);
    bool SessionOf(Database& db, const std::string& key, std::int64_t& uid, std::int64_t& createdAt);
    bool TakeFault(const std::string& route, Fault& fault);
    void Log(const std::string& line);
    nlohmann::ordered_json Canned(const std::string& route);
    void AddCredits(Database& db, std::int64_t uid, nlohmann::ordered_json& reply);
    std::optional<std::string> Setting(const std::string& key);
    // The write lock must be held.
    void SetSetting(const std::string& key, const std::string& value);

    ServerOptions options_;
    // The web shop's token key (from the options or the settings); never logged or sent.
    std::string webShopKey_;
    std::mutex webShopUrlMutex_;
    std::string webShopUrl_;
    // Marks where a stored graph goes in a reply's text (random, so no stored text can hold it).
    std::string graphToken_;
    // Every write goes through this connection, behind the write lock.
    Database writer_;
    std::mutex writeMutex_;
    // Reader connections not lent right now (one is made when none is free).
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Database>> readers_;
    // The settings table as the writer last stored it; the clock offset parsed.
    std::shared_mutex settingsMutex_;
    std::map<std::string, std::string> settings_;
    std::atomic<std::int64_t> clockOffset_{0};
    // Faults, request counts and the sessions the disk refused.
    std::mutex stateMutex_;
    std::vector<Fault> faults_;
    // Requests received per route since the last reset (in memory only).
    std::map<std::string, std::int64_t> requestCounts_;
    // Sessions made while the database was full: key to (uid, time made), oldest first in the queue.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> memorySessions_;
    std::deque<std::string> memorySessionOrder_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<Front> front_;
    std::thread thread_;
    // Copies the write-ahead log into the file now and then, beside the writes.
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopCheckpoints_ = false;
    std::thread checkpointer_;
};

// The reply key "serverTime" form: "dd/MM/yyyy HH:mm:ss", UTC.
std::string FormatServerDate(std::int64_t unixSeconds);
// Whether a dotted version ("1.2.10") is older than another. Parts compare as
// numbers; a part that is not a number, or a missing one, counts as 0, and a
// number too long to hold counts as the largest.
bool VersionOlder(const std::string& version, const std::string& minimum);
// Whether a JSON text nests no deeper than the limit (checked before parsing it).
bool JsonDepthWithin(const std::string& text, int limit);
// Outside JSON parsed with its nesting checked first (at most `depth` levels); none when it is not JSON.
std::optional<nlohmann::ordered_json> ParseBoundedJson(const std::string& text, int depth);
// A column's whole number or text; 0 or "" for a value of another kind.
std::int64_t ToInt(const SqlValue& value);
std::string ToText(const SqlValue& value);

}  // namespace Backend
