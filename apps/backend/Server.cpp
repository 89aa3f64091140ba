#include "apps/backend/Server.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <map>
#include <set>

#include "apps/backend/Accounts.h"
#include "apps/backend/Events.h"
#include "apps/backend/Jwt.h"
#include "apps/backend/Leaderboards.h"
#include "apps/backend/News.h"
#include "apps/backend/Offerwall.h"
#include "apps/backend/Promos.h"
#include "apps/backend/Push.h"
#include "apps/backend/Repeaters.h"
#include "apps/backend/SeasonPass.h"
#include "apps/backend/Social.h"
#include "apps/backend/WebShop.h"
#include "apps/backend/Wire.h"

namespace Backend {

// Ordered: a saved graph goes back to the client with its members in the order it sent them.
using json = nlohmann::ordered_json;

namespace {

// A protocol error: the reply {"success": 0, "error": code}.
struct ReplyError {
    std::string code;
};

// The deepest nesting a stored or received JSON text may have.
constexpr int kMaxJsonDepth = 64;

const std::vector<std::string> kCategories = {"user", "progress", "event"};

// Routes that change the player's data: they need the session the last load made.
const std::set<std::string> kSessionRoutes = {
    "saveUserData",           "updateConsumedRewards",   "verifyReceipt",        "updateLeaderboardData",
    "requestAccountDeletion", "updateGameServiceIdUser", "removeGameServicesID", "xsollaLogin",
    "registerPushToken"};

// Routes that write, run on the writer connection behind the write lock. The
// others only read, on reader connections of their own, in parallel; a load
// reads first and takes the writer for its session afterwards, and a save
// checks its graphs first and takes the writer for its transaction.
const std::set<std::string> kWritingRoutes = {"addGameServicesID",
                                              "updateGameServiceIdUser",
                                              "removeGameServicesID",
                                              "requestAccountDeletion",
                                              "requestAccountDeletionStatus",
                                              "verifyReceipt",
                                              "updateLeaderboardData",
                                              "getNonFriendsLeaderboard",
                                              "updateConsumedRewards",
                                              "registerPushToken",
                                              "socialSignIn"};

// How often the write-ahead log is copied into the database file.
constexpr auto kCheckpointInterval = std::chrono::seconds(1);

// The most sessions kept in memory while the disk refuses them.
constexpr std::size_t kMaxMemorySessions = 100000;

// Routes of the catalogue whose reply content belongs to features the server
// does not model: {"success": 1} plus the canned reply stored for the route.
const std::set<std::string> kCannedRoutes = {"saveSwrveIdentification", "getDeeplinkReward"};

// Routes about a game-services id: the device they come from is named by its own
// id alone, since the game-services id under check may be another account's.
const std::set<std::string> kLinkRoutes = {"getGameServiceDetails", "addGameServicesID",
                                           "updateGameServiceIdUser", "removeGameServicesID"};

// Fields a route cannot do without, besides the common ones.
const std::map<std::string, std::vector<std::string>> kRequiredFields = {
    {"loadUserData", {"platformId"}},
    {"saveUserData", {"platformId", "user", "progress", "event"}},
    {"getGameServiceDetails", {"platformId", "gameServiceId"}},
    {"addGameServicesID", {"platformId", "gameServiceId"}},
    {"updateGameServiceIdUser", {"platformId", "gameServiceId"}},
    {"removeGameServicesID", {"platformId", "gameServiceId"}},
    {"gameServicesSignIn", {"accountName", "accountSecret"}},
    {"socialSignIn", {"platformId", "socialId", "socialSecret"}},
    {"socialFriends", {"socialId", "socialSecret"}},
    {"requestAccountDeletion", {"platformId"}},
    {"requestAccountDeletionStatus", {"platformId"}},
    {"getLTERewards", {"eventId"}},
    {"getEventMilestoneList", {"eventId"}},
    {"getEndOfEventLeaderboard", {"eventId"}},
    {"updateLeaderboardData", {"eventId"}},
    {"getSeasonPromo", {"contentId", "seasonIndex"}},
    {"verifyReceipt", {"receipt", "sku", "productIdentifier", "transactionIdentifier", "payload", "level"}},
    {"getDeeplinkReward", {"offerId"}},
    {"updateConsumedRewards", {"tapjoyIds"}},
    {"getProductOfferList", {"offerSource"}},
    {"registerPushToken", {"platformId", "pushToken"}},
};

// The credit entry a game-services link gives, once per account.
constexpr const char* kConnectRewardId = "connectReward";

json Failure(const std::string& code) {
    return json{{"success", 0}, {"error", code}};
}

// Parses outside JSON with the nesting checked first; none when it is not JSON.
std::optional<json> ParseBounded(const std::string& text) {
    return ParseBoundedJson(text, kMaxJsonDepth);
}

// The first number found under the member name, walking at most the depth limit.
std::optional<double> FindNumber(const json& value, const std::string& name, int depth = 0) {
    if (depth > kMaxJsonDepth)
        return std::nullopt;
    if (value.is_object()) {
        if (const auto it = value.find(name); it != value.end() && it->is_number())
            return it->get<double>();
        for (const auto& member : value) {
            if (const auto found = FindNumber(member, name, depth + 1))
                return found;
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            if (const auto found = FindNumber(element, name, depth + 1))
                return found;
        }
    }
    return std::nullopt;
}

void CollectTexts(const json& value, const std::string& name, std::set<std::string>& out, int depth = 0) {
    if (depth > kMaxJsonDepth)
        return;
    if (value.is_object()) {
        if (const auto it = value.find(name); it != value.end() && it->is_array()) {
            for (const auto& element : *it) {
                if (element.is_string())
                    out.insert(element.get<std::string>());
            }
        }
        for (const auto& member : value)
            CollectTexts(member, name, out, depth + 1);
    } else if (value.is_array()) {
        for (const auto& element : value)
            CollectTexts(element, name, out, depth + 1);
    }
}

std::int64_t ClampToInt32(double value) {
    if (!(value == value))
        return 0;
    if (value > 2147483647.0)
        return 2147483647;
    if (value < -2147483648.0)
        return -2147483648LL;
    return static_cast<std::int64_t>(value);
}

// A route as the log shows it: it comes from the request's address, so control
// bytes are replaced and its length is capped.
std::string Printable(const std::string& route) {
    std::string out;
    for (const char c : route.substr(0, 80))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    return route.size() > 80 ? out + "..." : out;
}

bool IsLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

bool KeysEqual(const std::string& given, const std::string& expected) {
    return given.size() == expected.size() &&
           CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

}  // namespace

std::int64_t ToInt(const SqlValue& value) {
    const auto* number = std::get_if<std::int64_t>(&value);
    return number ? *number : 0;
}

std::string ToText(const SqlValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

std::optional<nlohmann::ordered_json> ParseBoundedJson(const std::string& text, int depth) {
    if (!JsonDepthWithin(text, depth))
        return std::nullopt;
    nlohmann::ordered_json value = nlohmann::ordered_json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

struct Server::Request {
    std::map<std::string, std::string> fields;
    std::int64_t now = 0;
    // The connection the request reads through: a reader, or the writer for a writing route.
    Database* db = nullptr;
    // Stored graphs for the reply, in the order of their marks.
    std::vector<std::string> graphs;
    std::string Field(const std::string& name) const {
        const auto it = fields.find(name);
        return it == fields.end() ? std::string() : it->second;
    }
    bool Has(const std::string& name) const { return fields.count(name) != 0; }
};

std::string FormatServerDate(std::int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &parts);
    return text;
}

bool VersionOlder(const std::string& version, const std::string& minimum) {
    const auto parts = [](const std::string& text) {
        std::vector<std::uint64_t> numbers;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('.', start), text.size());
            std::uint64_t number = 0;
            const auto [stop, error] = std::from_chars(text.data() + start, text.data() + end, number);
            if (error == std::errc::result_out_of_range)
                number = UINT64_MAX;
            else if (error != std::errc() || stop != text.data() + end)
                number = 0;
            numbers.push_back(number);
            start = end + 1;
        }
        return numbers;
    };
    auto a = parts(version);
    auto b = parts(minimum);
    a.resize(std::max(a.size(), b.size()), 0);
    b.resize(a.size(), 0);
    return a < b;
}

bool JsonDepthWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit)
                return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// The HTTP library's own request processing, run on a whole request the front has read.
class Server::Http : public httplib::Server {
public:
    bool Process(httplib::Stream& stream, bool lastRequest, bool& closed) {
        return process_request(stream, lastRequest, closed, nullptr);
    }
};

// A reader connection lent to one request, given back when it ends.
class Server::ReaderLease {
public:
    explicit ReaderLease(Server& server) : server_(server) {
        {
            std::lock_guard lock(server_.readersMutex_);
            if (!server_.readers_.empty()) {
                db_ = std::move(server_.readers_.back());
                server_.readers_.pop_back();
            }
        }
        if (!db_)
            db_ = std::make_unique<Database>(server_.options_.databasePath, Database::Role::Reader);
    }
    ~ReaderLease() {
        db_->Rollback();
        std::lock_guard lock(server_.readersMutex_);
        server_.readers_.push_back(std::move(db_));
    }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    Database& db() { return *db_; }

private:
    Server& server_;
    std::unique_ptr<Database> db_;
};

Server::Server(ServerOptions options)
    : options_(std::move(options)),
      writer_(options_.databasePath, Database::Role::Writer, options_.maxDatabasePages),
      http_(std::make_unique<Http>()) {
    if (!options_.clock) {
        options_.clock = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
    if (!options_.sleep)
        options_.sleep = [](std::int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    unsigned char token[16];
    if (RAND_bytes(token, sizeof token) != 1)
        throw std::runtime_error("no random bytes for the graph mark");
    graphToken_ = "graph-";
    for (const unsigned char byte : token)
        graphToken_ += "0123456789abcdef"[byte & 0xF];
    graphToken_ += "-";
    for (const auto& row : writer_.Query("SELECT key, value FROM settings"))
        settings_[ToText(row[0])] = ToText(row[1]);
    if (const auto offset = settings_.find("clockOffsetSeconds"); offset != settings_.end())
        clockOffset_ = std::stoll(offset->second);
    // The first start makes the default event schedule; later starts keep what is stored.
    try {
        settings_[Events::kFirstStartSetting] = std::to_string(Events::EnsureSchedule(writer_, Now()));
    } catch (const DatabaseError& e) {
        if (!e.Full())
            throw;
        Log("[Backend] the database is full: no event schedule until a start with room");
    }
    // The web shop's catalogue and parity table at the first start; later starts keep what is stored.
    try {
        WebShop::EnsureDefaults(writer_);
    } catch (const DatabaseError& e) {
        if (!e.Full())
            throw;
        Log("[Backend] the database is full: no web-shop catalogue until a start with room");
    }
    webShopKey_ = options_.webShopKey;
    if (webShopKey_.empty()) {
        if (const auto stored = settings_.find("webShopKey"); stored != settings_.end())
            webShopKey_ = stored->second;
    }
    if (webShopKey_.empty()) {
        unsigned char key[32];
        if (RAND_bytes(key, sizeof key) != 1)
            throw std::runtime_error("no random bytes for the web shop's key");
        for (const unsigned char byte : key) {
            webShopKey_ += "0123456789abcdef"[byte >> 4];
            webShopKey_ += "0123456789abcdef"[byte & 0xF];
        }
        try {
            writer_.SetSetting("webShopKey", webShopKey_);
        } catch (const DatabaseError& e) {
            if (!e.Full())
                throw;
            // Tokens made now stop reading at the next start, which makes another key.
            Log("[Backend] the database is full: the web shop's key lasts until a restart");
        }
    }
    webShopUrl_ = options_.webShopUrl;
    // The default promos at the first start; later starts keep what is stored.
    try {
        if (options_.defaultPromos)
            Promos::EnsureDefaults(writer_, Now());
    } catch (const DatabaseError& e) {
        if (!e.Full())
            throw;
        Log("[Backend] the database is full: no default promos until a start with room");
    }
    if (!options_.promoFile.empty()) {
        try {
            const std::size_t count = Promos::ApplyFile(writer_, options_.promoFile);
            Log("[Backend] the promo file set " + std::to_string(count) + " promos");
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(std::string("the promo file is refused: ") + e.what());
        } catch (const DatabaseError& e) {
            if (!e.Full())
                throw;
            // The promos stored before stay on offer.
            Log("[Backend] the database is full: the promo file is not set until a start with room");
        }
    }
    // The default season pass at the first start, then the season pass file.
    try {
        if (options_.defaultSeasonPass)
            SeasonPass::EnsureDefaults(writer_, Now());
    } catch (const DatabaseError& e) {
        if (!e.Full())
            throw;
        Log("[Backend] the database is full: no default season pass until a start with room");
    }
    if (!options_.seasonPassFile.empty()) {
        try {
            const std::size_t count = SeasonPass::ApplyFile(writer_, options_.seasonPassFile);
            Log("[Backend] the season pass file set " + std::to_string(count) + " season passes");
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(std::string("the season pass file is refused: ") + e.what());
        } catch (const DatabaseError& e) {
            if (!e.Full())
                throw;
            Log("[Backend] the database is full: the season pass file is not set until a start with room");
        }
    }
    // The repeater's default row; a stored configuration is kept.
    try {
        Repeaters::EnsureDefault(writer_);
    } catch (const DatabaseError& e) {
        if (!e.Full())
            throw;
        Log("[Backend] the database is full: no default repeater configuration until a start with room");
    }

    FrontLimits limits;
    limits.maxConnections = options_.maxConnections;
    limits.maxConnectionsPerPeer = options_.maxConnectionsPerPeer;
    limits.idleSeconds = options_.keepAliveSeconds;
    limits.requestSeconds = options_.requestSeconds;
    limits.maxBodyBytes = options_.maxBodyBytes;
    limits.workers = options_.workers;
    front_ = std::make_unique<Front>(
        limits,
        [this](httplib::Stream& stream, bool lastRequest, bool& closed) {
            return http_->Process(stream, lastRequest, closed);
        },
        [this](const std::string& line) { Log(line); });
    http_->set_payload_max_length(options_.maxBodyBytes);
    http_->set_keep_alive_max_count(limits.maxRequestsPerConnection);
    http_->set_keep_alive_timeout(options_.keepAliveSeconds);
    // Both routes read their body themselves: the library's own reading caps
    // url-encoded forms far below the size of a cloud save.
    http_->Post(R"(/admin/([A-Za-z]+))", [this](const httplib::Request& req, httplib::Response& res,
                                                const httplib::ContentReader& reader) {
        // Without a key of the server's own the admin routes do not exist.
        if (options_.adminKey.empty()) {
            res.status = 404;
            return;
        }
        if (!IsLoopback(req.remote_addr) ||
            !KeysEqual(req.get_header_value("X-Admin-Key"), options_.adminKey)) {
            Log("[Backend] admin " + Printable(req.matches[1]) + " -> refused");
            res.status = 403;
            // The reason does not say which of the two checks failed.
            res.set_content(json{{"ok", false},
                                 {"error", "refused: the admin routes need the admin key, from this machine"}}
                                .dump(),
                            "application/json");
            return;
        }
        std::string text;
        if (!ReadBody(reader, text)) {
            res.status = 413;
            return;
        }
        const auto body = ParseBounded(text.empty() ? "{}" : text);
        json reply;
        if (!body || !body->is_object()) {
            reply = json{{"ok", false}, {"error", "the body is not a JSON object"}};
        } else {
            std::scoped_lock lock(writeMutex_, stateMutex_);
            try {
                reply = HandleAdmin(req.matches[1], *body);
            } catch (const std::exception& e) {
                reply = json{{"ok", false}, {"error", e.what()}};
            }
        }
        res.status = reply.value("ok", false) ? 200 : 400;
        // The counts name routes as the requests' addresses gave them, which need not be UTF-8.
        res.set_content(reply.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
    });
    // The game's connection probe fetches the root: any answer of 200 tells it the device is online.
    http_->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("moorfield-backend", "text/plain");
    });
    // The web shop: its API, its pay pages and its free rewards page (WebShop.h).
    http_->Get(R"(/webshop(/.*))", [this](const httplib::Request& req, httplib::Response& res) {
        HandleWebShop(req, res, std::string());
    });
    http_->Post(R"(/webshop(/.*))", [this](const httplib::Request& req, httplib::Response& res,
                                           const httplib::ContentReader& reader) {
        std::string body;
        if (!ReadBody(reader, body)) {
            res.status = 413;
            res.set_content(json{{"statusCode", 413}, {"errorMessage", "the body is too large"}}.dump(),
                            "application/json");
            return;
        }
        HandleWebShop(req, res, body);
    });
    // The offer-wall provider's credit call, when the server knows the provider's secret.
    // Registered with a body reader, as the game's routes are: the library tries those first.
    http_->Post("/tapJoyCallback", [this](const httplib::Request& req, httplib::Response& res,
                                          const httplib::ContentReader& reader) {
        std::string body;
        if (!ReadBody(reader, body)) {
            res.status = 413;
            return;
        }
        if (options_.offerwallSecret.empty()) {
            res.status = 404;
            return;
        }
        std::string why;
        const auto credit = Offerwall::ReadProviderCredit(
            req.get_param_value("id"), req.get_param_value("snuid"), req.get_param_value("currency"),
            req.get_param_value("verifier"), options_.offerwallSecret, why);
        if (!credit) {
            Log("[Backend] tapJoyCallback refused: " + why);
            res.status = 403;
            res.set_content(json{{"ok", false}, {"error", why}}.dump(), "application/json");
            return;
        }
        std::scoped_lock lock(writeMutex_, stateMutex_);
        try {
            if (!writer_.QueryInt("SELECT uid FROM users WHERE uid = ?", {credit->uid})) {
                res.status = 400;
                res.set_content(json{{"ok", false}, {"error", "no such player"}}.dump(), "application/json");
                return;
            }
            json completion = Offerwall::Complete(writer_, credit->uid, credit->completion, Now());
            Log("[Backend] tapJoyCallback credited offer " + completion["id"].get<std::string>() +
                " to account " + std::to_string(credit->uid));
            res.set_content(json{{"ok", true}, {"completion", std::move(completion)}}.dump(),
                            "application/json");
        } catch (const std::exception& e) {
            res.status = 500;
            res.set_content(json{{"ok", false}, {"error", e.what()}}.dump(), "application/json");
        }
    });
    http_->Post(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res,
                                   const httplib::ContentReader& reader) {
        const std::string route = req.matches[1];
        if (route.rfind("admin/", 0) == 0) {
            res.status = 404;
            return;
        }
        std::string body;
        if (!ReadBody(reader, body)) {
            Log("[Backend] " + Printable(route) + " -> body over the size limit");
            res.status = 413;
            return;
        }
        Fault fault;
        bool faulted = false;
        {
            std::lock_guard lock(stateMutex_);
            // Every attempt counts, a faulted one too: a client's retries show here.
            if (requestCounts_.size() < 1000 || requestCounts_.count(route) != 0)
                ++requestCounts_[route];
            faulted = TakeFault(route, fault);
        }
        if (faulted && fault.kind == Fault::Kind::Delay)
            options_.sleep(fault.delayMilliseconds);
        if (faulted && fault.kind == Fault::Kind::Drop) {
            Log("[Backend] " + Printable(route) + " -> dropped (scripted)");
            // Headers promise a body that never comes: the client sees a broken transfer.
            res.set_content_provider(64, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (faulted && fault.kind == Fault::Kind::Http500) {
            Log("[Backend] " + Printable(route) + " -> HTTP 500 (scripted)");
            res.status = 500;
            res.set_content(Failure("RUNTIME_EXCEPTION").dump(), "application/json");
            return;
        }
        if (faulted && fault.kind == Fault::Kind::Malformed) {
            Log("[Backend] " + Printable(route) + " -> malformed reply (scripted)");
            res.set_content("{\"success\": 1, \"serverTime\": ", "application/json");
            return;
        }
        std::string outcome;
        std::string reply = HandleGame(route, body, outcome);
        Log("[Backend] " + Printable(route) + " -> " + outcome);
        res.set_content(std::move(reply), "application/json");
    });
    // Started last: nothing after it can throw and leave it running.
    checkpointer_ = std::thread([this] {
        std::unique_ptr<Database> db;
        try {
            db = std::make_unique<Database>(options_.databasePath, Database::Role::Checkpointer);
        } catch (const DatabaseError& e) {
            Log(std::string("[Backend] no checkpoints: ") + e.what());
            return;
        }
        std::unique_lock lock(checkpointMutex_);
        while (!checkpointWake_.wait_for(lock, kCheckpointInterval, [this] { return stopCheckpoints_; })) {
            lock.unlock();
            try {
                // Passive: it copies what no reader still needs and never holds up a write.
                db->Query("PRAGMA wal_checkpoint(PASSIVE)");
            } catch (const DatabaseError& e) {
                Log(std::string("[Backend] a checkpoint failed: ") + e.what());
            }
            lock.lock();
        }
    });
}

Server::~Server() {
    Stop();
    {
        std::lock_guard lock(checkpointMutex_);
        stopCheckpoints_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointer_.joinable())
        checkpointer_.join();
}

bool Server::ReadBody(const httplib::ContentReader& reader, std::string& body) {
    bool tooLarge = false;
    reader([&](const char* data, std::size_t length) {
        if (body.size() + length > options_.maxBodyBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    return !tooLarge;
}

int Server::Bind(const std::string& host, int port) {
    // The admin routes change any player and the server's clock: never on an outside address.
    if (!options_.adminKey.empty() && !(IsLoopback(host) || host == "localhost")) {
        Log("[Backend] refused to serve the admin routes on " + host + ": loopback addresses only");
        return -1;
    }
    return front_->Bind(host, port);
}

void Server::Listen() {
    front_->Run();
}

int Server::Start(const std::string& host, int port) {
    const int bound = Bind(host, port);
    if (bound < 0)
        return bound;
    {
        std::lock_guard lock(webShopUrlMutex_);
        if (webShopUrl_.empty())
            webShopUrl_ = "http://" + (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" +
                          std::to_string(bound) + WebShop::kPathPrefix;
    }
    thread_ = std::thread([this] { Listen(); });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!front_->Running() && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    return bound;
}

void Server::Stop() {
    front_->Stop();
    if (thread_.joinable())
        thread_.join();
}

std::int64_t Server::Now() {
    return options_.clock() + clockOffset_.load();
}

std::optional<std::string> Server::Setting(const std::string& key) {
    std::shared_lock lock(settingsMutex_);
    const auto it = settings_.find(key);
    if (it == settings_.end())
        return std::nullopt;
    return it->second;
}

void Server::SetSetting(const std::string& key, const std::string& value) {
    writer_.SetSetting(key, value);
    std::unique_lock lock(settingsMutex_);
    settings_[key] = value;
    if (key == "clockOffsetSeconds")
        clockOffset_ = std::stoll(value);
}

void Server::Log(const std::string& line) {
    if (options_.log)
        options_.log(line);
}

bool Server::TakeFault(const std::string& route, Fault& fault) {
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->route != "*" && it->route != route)
            continue;
        fault = *it;
        if (it->count > 0 && --it->count == 0)
            faults_.erase(it);
        return true;
    }
    return false;
}

std::string Server::HandleGame(const std::string& route, const std::string& body, std::string& outcome) {
    Request request;
    json reply;
    try {
        request.now = Now();
        const auto form = Wire::ParseForm(body);
        if (!form.error.empty())
            throw ReplyError{"INVALID_AUTH"};
        if (!Wire::SignatureMatches(form, options_.secret))
            throw ReplyError{"INVALID_AUTH"};
        // The game is the Android build: its exempt set says which values were pre-encoded.
        auto fields = Wire::ReadFields(form, Wire::ClientPlatform::Android);
        if (!fields)
            throw ReplyError{"MISSING_PARAMETERS"};
        request.fields = std::move(*fields);
        if (!request.Has("platform") || !request.Has("clientVersion"))
            throw ReplyError{"MISSING_PARAMETERS"};
        // A client older than the stored minimum must update before anything else.
        if (const auto minimum = Setting("minimumClientVersion");
            minimum && !minimum->empty() && VersionOlder(request.Field("clientVersion"), *minimum))
            throw ReplyError{"VERSION_OUT_OF_DATE"};
        if (Setting("maintenance").value_or("0") == "1")
            throw ReplyError{"MAINTENANCE_MODE"};
        reply = Dispatch(route, request);
        reply["success"] = 1;
        outcome = "success";
    } catch (const ReplyError& error) {
        reply = Failure(error.code);
        outcome = error.code;
    } catch (const DatabaseError& e) {
        // A write the storage refused for space: the code says so, and nothing was changed.
        reply = Failure(e.Full() ? "BUCKET_FULL" : "RUNTIME_EXCEPTION");
        outcome = std::string(e.Full() ? "BUCKET_FULL: " : "RUNTIME_EXCEPTION: ") + e.what();
    } catch (const std::exception& e) {
        reply = Failure("RUNTIME_EXCEPTION");
        outcome = std::string("RUNTIME_EXCEPTION: ") + e.what();
    }
    reply["serverTime"] = FormatServerDate(request.now ? request.now : options_.clock());
    std::string text = reply.dump();
    // Each mark is a JSON text of the token and the graph's index; the graph goes in its place.
    std::size_t from = 0;
    for (std::size_t i = 0; i < request.graphs.size() && outcome == "success"; ++i) {
        const std::string mark = "\"" + graphToken_ + std::to_string(i) + "\"";
        const auto at = text.find(mark, from);
        if (at == std::string::npos)
            break;
        text.replace(at, mark.size(), request.graphs[i]);
        from = at + request.graphs[i].size();
    }
    return text;
}

std::int64_t Server::UserFor(Database& db, Request& request, bool followLink) {
    const std::string platformId = request.Field("platformId");
    if (platformId.empty())
        throw ReplyError{"MISSING_PARAMETERS"};
    // A save loaded through the game-services id follows the account it is linked to.
    if (const std::string gameServiceId = request.Field("gameServiceId");
        followLink && !gameServiceId.empty()) {
        if (const auto uid = db.QueryInt("SELECT uid FROM links WHERE game_service_id = ?", {gameServiceId}))
            return *uid;
    }
    // A player whose deletion has finished is no player: the device's next load starts a new one.
    if (const auto uid =
            db.QueryInt("SELECT uid FROM users WHERE platform_id = ? AND deletion_state < 2", {platformId}))
        return *uid;
    // The connector of a linked player is its game-services id.
    if (const auto uid = db.QueryInt("SELECT uid FROM links WHERE game_service_id = ?", {platformId}))
        return *uid;
    return 0;
}

std::string Server::NewSession(std::int64_t uid, std::int64_t now, std::int32_t seasonFromDevice) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes for a session key");
    static constexpr char hex[] = "0123456789abcdef";
    std::string key;
    for (const unsigned char byte : bytes) {
        key += hex[byte >> 4];
        key += hex[byte & 0xF];
    }
    const std::int64_t expiredBefore = now - options_.sessionLifetimeSeconds;
    try {
        writer_.Execute("BEGIN IMMEDIATE");
        // Sessions past their lifetime open nothing any more: they go at the next load.
        writer_.Execute("DELETE FROM sessions WHERE created_at < ?", {expiredBefore});
        if (seasonFromDevice > 0)
            writer_.Execute("UPDATE users SET season_index = ? WHERE uid = ? AND season_index < ?",
                            {std::int64_t{seasonFromDevice}, uid, std::int64_t{seasonFromDevice}});
        writer_.Execute("INSERT INTO sessions (session_key, uid, created_at) VALUES (?, ?, ?)",
                        {key, uid, now});
        writer_.Execute("COMMIT");
    } catch (const DatabaseError& e) {
        writer_.Rollback();
        if (!e.Full())
            throw;
        // The disk is full: the player still plays what it loaded, so the session is
        // kept in memory (until a restart) and the routes that need one still open.
        Log("[Backend] the database is full: a session is kept in memory");
        std::lock_guard lock(stateMutex_);
        memorySessions_[key] = {uid, now};
        memorySessionOrder_.push_back(key);
    }
    std::lock_guard lock(stateMutex_);
    while (!memorySessionOrder_.empty()) {
        const auto it = memorySessions_.find(memorySessionOrder_.front());
        if (it != memorySessions_.end() && it->second.second >= expiredBefore &&
            memorySessionOrder_.size() <= kMaxMemorySessions)
            break;
        if (it != memorySessions_.end())
            memorySessions_.erase(it);
        memorySessionOrder_.pop_front();
    }
    return key;
}

bool Server::SessionOf(Database& db, const std::string& key, std::int64_t& uid, std::int64_t& createdAt) {
    const auto rows = db.Query("SELECT uid, created_at FROM sessions WHERE session_key = ?", {key});
    if (!rows.empty()) {
        uid = ToInt(rows[0][0]);
        createdAt = ToInt(rows[0][1]);
        return true;
    }
    std::lock_guard lock(stateMutex_);
    const auto it = memorySessions_.find(key);
    if (it == memorySessions_.end())
        return false;
    uid = it->second.first;
    createdAt = it->second.second;
    return true;
}

json Server::Canned(const std::string& route) {
    json reply = json::object();
    if (const auto stored = Setting("reply:" + route)) {
        if (auto parsed = ParseBounded(*stored); parsed && parsed->is_object())
            reply = std::move(*parsed);
    }
    return reply;
}

void Server::AddCredits(Database& db, std::int64_t uid, json& reply) {
    json credits = json::object();
    for (const auto& row : db.Query(
             "SELECT credit_id, entry FROM credits WHERE uid = ? AND claimed = 0 ORDER BY rowid", {uid})) {
        if (auto entry = ParseBounded(ToText(row[1])))
            credits[ToText(row[0])] = std::move(*entry);
    }
    if (!credits.empty())
        reply["credits"] = std::move(credits);
}

json Server::Dispatch(const std::string& route, Request& request) {
    static const std::set<std::string> known = [] {
        std::set<std::string> names = kCannedRoutes;
        for (const char* name : {"getServerMetadata",
                                 "getUnixServerTime",
                                 "getServerTime",
                                 "getUserSeason",
                                 "getAssetVersion",
                                 "getFeatureSettings",
                                 "loadUserData",
                                 "saveUserData",
                                 "getGameServiceDetails",
                                 "addGameServicesID",
                                 "updateGameServiceIdUser",
                                 "removeGameServicesID",
                                 "gameServicesSignIn",
                                 "socialSignIn",
                                 "socialFriends",
                                 "requestAccountDeletion",
                                 "requestAccountDeletionStatus",
                                 "getEventData",
                                 "getEventTeaser",
                                 "getEventMilestoneList",
                                 "getLTERewards",
                                 "verifyReceipt",
                                 "getRemoteStoreProductSettings",
                                 "getUserRepeaterDetails",
                                 "getProductOfferList",
                                 "getGlobalPromo",
                                 "getSeasonPromo",
                                 "getNews",
                                 "getSeasonPassConfig",
                                 "getSeasonPassByIdConfig",
                                 "xsollaLogin",
                                 "getUsername",
                                 "updateLeaderboardData",
                                 "getNonFriendsLeaderboard",
                                 "getLatestLeaderboard",
                                 "getEndOfEventLeaderboard",
                                 "getFriendsList",
                                 "getOfferWallMapScreen",
                                 "updateConsumedRewards",
                                 "registerPushToken"})
            names.insert(name);
        return names;
    }();
    if (known.count(route) == 0)
        throw ReplyError{"PATH_NOT_FOUND"};
    if (const auto it = kRequiredFields.find(route); it != kRequiredFields.end()) {
        for (const auto& name : it->second) {
            if (!request.Has(name))
                throw ReplyError{"MISSING_PARAMETERS"};
        }
    }

    std::unique_lock writeLock(writeMutex_, std::defer_lock);
    std::optional<ReaderLease> lease;
    if (kWritingRoutes.count(route) != 0) {
        writeLock.lock();
        request.db = &writer_;
    } else {
        lease.emplace(*this);
        request.db = &lease->db();
    }
    Database& db = *request.db;

    // The player the request names, when it names one that exists.
    const bool linkRoute = kLinkRoutes.count(route) != 0;
    std::int64_t uid = 0;
    if (!request.Field("platformId").empty())
        uid = UserFor(db, request, !linkRoute);
    if (uid != 0 && db.QueryInt("SELECT banned FROM users WHERE uid = ?", {uid}).value_or(0) != 0)
        throw ReplyError{"USER_BANNED"};
    if (kSessionRoutes.count(route) != 0) {
        std::int64_t sessionUid = 0, createdAt = 0;
        if (uid == 0 || !SessionOf(db, request.Field("sessionKey"), sessionUid, createdAt) ||
            sessionUid != uid || request.now - createdAt > options_.sessionLifetimeSeconds)
            throw ReplyError{"INVALID_SESSION_KEY"};
    }

    json reply;
    if (route == "getServerMetadata") {
        reply = {{"serverVersion", "moorfield-backend 1"}};
        const auto services = ParseBounded(Setting("services").value_or("{}"));
        reply["services"] = services && services->is_object() ? *services : json::object();
        reply["webShopUrl"] = WebShopUrl();
    } else if (route == "getUnixServerTime") {
        reply = {{"unixTime", request.now}};
    } else if (route == "getServerTime") {
        reply = json::object();
    } else if (route == "getUserSeason") {
        reply = {
            {"seasonIndex", db.QueryInt("SELECT season_index FROM users WHERE uid = ?", {uid}).value_or(0)}};
    } else if (route == "getAssetVersion") {
        reply = {{"assetVersion", Setting("assetVersion").value_or("1.0.0.0")}};
    } else if (route == "getFeatureSettings") {
        // The store subscription, the web shop and the season pass run unless the admin's flags say
        // otherwise; the welcome back offers its video (earnings doubled) after an hour away, counting
        // at most eight hours, in the main game and in an event.
        const auto flags = ParseBounded(
            Setting("featureSettings")
                .value_or(R"({"subscriptionEnabled": true, "xsollaIntegration": true, )"
                          R"("xsollaCheckout": true, "seasonPassEnabled": true, )"
                          R"("mainReturnAdEnabled": true, "eventReturnAdEnabled": true, )"
                          R"("mainReturnAdSettings": {"minimumTime": 3600, "maximumTime": 28800, )"
                          R"("multiplier": 2, "notificationTime": 28800, "loadingTimeout": 10, )"
                          R"("localizationText": ""}, )"
                          R"("eventReturnAdSettings": {"minimumTime": 3600, "maximumTime": 28800, )"
                          R"("multiplier": 2, "notificaitonTime": 28800, "loadingTimeout": 10, )"
                          R"("localizationText": "", "success": true, "serverTime": 0}})"));
        reply = flags && flags->is_object() ? *flags : json::object();
    } else if (route == "loadUserData") {
        reply = LoadUserData(request);
        uid = UserFor(db, request);
    } else if (route == "saveUserData") {
        reply = SaveUserData(request);
    } else if (route == "getGameServiceDetails") {
        reply = GameServiceDetails(request);
    } else if (route == "gameServicesSignIn") {
        // The game-services stand-in's sign-in: the account's device-independent player id.
        const auto playerId =
            Accounts::SignIn(db, request.Field("accountName"), request.Field("accountSecret"));
        if (!playerId)
            throw ReplyError{"WRONG_USER"};
        reply = {{"gameServicesPlayerId", *playerId}};
    } else if (route == "socialSignIn") {
        // The social stand-in's sign-in: the account, linked to the signed-in player from now on.
        const auto profile = Social::Verify(db, request.Field("socialId"), request.Field("socialSecret"));
        if (!profile)
            throw ReplyError{"WRONG_USER"};
        if (uid == 0)
            throw ReplyError{"MISSING_PARAMETERS"};
        const auto linked = Social::Link(db, *profile, uid);
        reply = {{"id", linked.appId}, {"name", linked.name}};
    } else if (route == "socialFriends") {
        // The social stand-in's friends list of a signed-in account.
        const auto profile = Social::Verify(db, request.Field("socialId"), request.Field("socialSecret"));
        if (!profile)
            throw ReplyError{"WRONG_USER"};
        reply = Social::FriendsReply(db, profile->uid);
    } else if (route == "addGameServicesID") {
        reply = AddGameServicesId(request);
    } else if (route == "updateGameServiceIdUser") {
        reply = UpdateGameServiceIdUser(request);
    } else if (route == "removeGameServicesID") {
        reply = RemoveGameServicesId(request);
    } else if (route == "requestAccountDeletion") {
        reply = RequestAccountDeletion(request);
    } else if (route == "requestAccountDeletionStatus") {
        reply = AccountDeletionStatus(request);
    } else if (route == "getEventData") {
        reply = Events::EventData(db, request.now);
    } else if (route == "getEventTeaser") {
        reply = Events::Teaser(db, request.now);
    } else if (route == "getEventMilestoneList") {
        reply = Events::Milestones(db, request.Field("eventId"));
    } else if (route == "getLTERewards") {
        reply = Events::LeaderboardRewards(db, request.Field("eventId"));
    } else if (route == "verifyReceipt") {
        reply = VerifyReceipt(request);
    } else if (route == "registerPushToken") {
        // The session check above has tied the call to the account it names: a token goes to that account
        // only.
        try {
            Push::RegisterToken(db, uid, request.Field("pushToken"), request.now);
        } catch (const std::invalid_argument&) {
            throw ReplyError{"MISSING_PARAMETERS"};
        }
        reply = json::object();
    } else if (route == "getUserRepeaterDetails") {
        // The kill switch answers the error the client knows as the feature killed.
        if (Setting(Repeaters::kFeatureSetting).value_or("1") == "0")
            throw ReplyError{"FEATURE_KILLED"};
        reply = {{"success", 1}, {"repeaterConfigurations", Repeaters::Configurations(db)}};
    } else if (route == "xsollaLogin") {
        // The web shop's access token names the account of the signed request. It
        // lasts as long as a session: the game asks for it once a run and keeps it.
        if (uid == 0)
            throw ReplyError{"INVALID_USER"};
        reply = {{"token",
                  Jwt::Sign({uid, request.now, request.now + options_.sessionLifetimeSeconds}, webShopKey_)}};
    } else if (route == "getProductOfferList") {
        // The game never sends an empty source; one the table does not hold has an empty table.
        if (request.Field("offerSource").empty())
            throw ReplyError{"MISSING_PARAMETERS"};
        reply = WebShop::ParityTable(db, request.Field("offerSource"));
    } else if (route == "getNews") {
        reply = News::Reply(db);
    } else if (route == "getGlobalPromo") {
        reply = Promos::GlobalReply(db, request.now);
    } else if (route == "getSeasonPromo") {
        reply = Promos::SeasonReply(db, request.Field("contentId"), request.Field("seasonIndex"));
    } else if (route == "getSeasonPassConfig") {
        reply = SeasonPass::CurrentReply(db, request.now);
    } else if (route == "getSeasonPassByIdConfig") {
        // A missing or unknown id answers without settings, which the game reads as none.
        reply = SeasonPass::ByIdReply(db, request.Field("seasonPassId"));
    } else if (route == "getUsername" || route == "updateLeaderboardData" ||
               route == "getNonFriendsLeaderboard" || route == "getLatestLeaderboard" ||
               route == "getEndOfEventLeaderboard" || route == "getFriendsList") {
        reply = LeaderboardReply(route, request, uid);
    } else if (route == "getRemoteStoreProductSettings") {
        // The store's extra products: the promo products the server sells.
        const std::vector<std::string> ids = Receipts::PromoProductIds(db);
        reply = {{"productIdList", ids},
                 {"productIdsAndSKUs", json::object()},
                 {"enabledWappierCountries", json::array()}};
    } else if (route == "getOfferWallMapScreen") {
        reply = Offerwall::SaleReply(Setting(Offerwall::kSaleSetting));
    } else if (route == "updateConsumedRewards") {
        const auto ids = Offerwall::ParseConsumedIds(request.Field("tapjoyIds"));
        if (!ids) {
            Log("[Backend] updateConsumedRewards of account " + std::to_string(uid) +
                " refused: the id list is too long or holds an id that is not one");
            throw ReplyError{"MISSING_PARAMETERS"};
        }
        const int consumed = Offerwall::Consume(db, uid, *ids);
        Log("[Backend] updateConsumedRewards of account " + std::to_string(uid) + ": " +
            std::to_string(consumed) + " of " + std::to_string(ids->size()) + " ids consumed");
        reply = json::object();
    } else {
        reply = Canned(route);
    }
    if (uid != 0) {
        AddCredits(db, uid, reply);
        // The offers completed and not yet reported paid ride on every reply of the player.
        if (json rewards = Offerwall::Rewards(db, uid); !rewards.empty())
            reply["tapJoyRewards"] = std::move(rewards);
    }
    // The push messages waiting for the account ride on a reply to its signed session, and leave with it.
    if (uid != 0 && kSessionRoutes.count(route) != 0 && Push::HasWaiting(db, uid)) {
        if (!writeLock.owns_lock())
            writeLock.lock();
        if (json messages = Push::TakeWaiting(writer_, uid); !messages.empty())
            reply[Push::kReplyKey] = std::move(messages);
    }
    return reply;
}

json Server::LeaderboardReply(const std::string& route, Request& request, std::int64_t uid) {
    if (uid == 0)
        throw ReplyError{"INVALID_USER"};
    Database& db = *request.db;
    try {
        if (route == "getUsername")
            return Leaderboards::UsernameReply(uid);
        if (route == "updateLeaderboardData")
            return Leaderboards::Post(db, uid, request.fields, request.now);
        if (route == "getNonFriendsLeaderboard")
            return Leaderboards::CurrentBucket(db, uid, request.now);
        if (route == "getLatestLeaderboard")
            return Leaderboards::LatestBucket(db, uid);
        if (route == "getFriendsList")
            return Leaderboards::FriendsReply(db, uid, request.fields);
        return Leaderboards::FinalBucket(db, uid, request.Field("eventId"), request.now);
    } catch (const Leaderboards::Refusal& refusal) {
        Log("[Backend] " + route + " of account " + std::to_string(uid) + " refused (" + refusal.code() +
            "): " + refusal.what());
        throw ReplyError{refusal.code()};
    }
}

json Server::LoadUserData(Request& request) {
    Database& db = *request.db;
    const std::string platformId = request.Field("platformId");
    const std::string gameServiceId = request.Field("gameServiceId");
    // The device's season is a hint only: one that does not read as a season is ignored.
    const std::string season = request.Field("lastSeasonFromDevice");
    std::int32_t seasonNumber = 0;
    const auto [end, error] = std::from_chars(season.data(), season.data() + season.size(), seasonNumber);
    if (error != std::errc() || end != season.data() + season.size() || seasonNumber < 0)
        seasonNumber = 0;

    // Everything is read first, in one read transaction (the three categories come
    // from one save): a full disk stops writes, and a stored player still loads.
    bool linked = false, overrideRequired = false;
    std::int64_t uid = 0, saveVersion = 0;
    std::vector<std::optional<std::string>> saves(kCategories.size());
    db.Execute("BEGIN");
    try {
        linked = !gameServiceId.empty() &&
                 db.QueryInt("SELECT uid FROM links WHERE game_service_id = ?", {gameServiceId}).has_value();
        uid = UserFor(db, request);
        if (uid != 0) {
            for (std::size_t i = 0; i < kCategories.size(); ++i)
                saves[i] = db.QueryText("SELECT data FROM saves WHERE uid = ? AND category = ?",
                                        {uid, kCategories[i]});
            overrideRequired =
                db.QueryInt("SELECT override_required FROM users WHERE uid = ?", {uid}).value_or(0) != 0;
            saveVersion = Accounts::SaveVersion(db, uid);
        }
        db.Execute("COMMIT");
    } catch (...) {
        db.Rollback();
        throw;
    }

    std::string sessionKey;
    {
        std::lock_guard lock(writeMutex_);
        // Made under the write lock, so two first loads of one device make one player.
        if (uid == 0)
            uid = UserFor(writer_, request);
        if (uid == 0) {
            try {
                writer_.Execute("BEGIN IMMEDIATE");
                // A finished deletion frees the device id.
                writer_.Execute(
                    "UPDATE users SET platform_id = NULL WHERE platform_id = ? AND deletion_state = 2",
                    {platformId});
                writer_.Execute("INSERT INTO users (platform_id, ad_id, created_at) VALUES (?, ?, ?)",
                                {platformId, request.Field("adId"), request.now});
                uid = writer_.LastInsertId();
                writer_.Execute("COMMIT");
            } catch (...) {
                writer_.Rollback();
                throw;
            }
        }
        sessionKey = NewSession(uid, request.now, seasonNumber);
    }

    json reply = {{"sessionKey", sessionKey}, {"loadedFrom", linked ? "GAME_SERVICE" : "DEVICE"}};
    bool anySave = false;
    for (std::size_t i = 0; i < kCategories.size(); ++i) {
        const auto& category = kCategories[i];
        json holder = json::object();
        // A stored graph is the server's own writing of an object it checked when it
        // was saved: it goes into the reply as stored, without being parsed again.
        if (saves[i] && saves[i]->size() >= 2 && saves[i]->front() == '{' && saves[i]->back() == '}') {
            holder[category] = graphToken_ + std::to_string(request.graphs.size());
            request.graphs.push_back(std::move(*saves[i]));
            anySave = true;
        }
        if (category == "user")
            holder["uid"] = uid;
        reply[category] = std::move(holder);
    }
    // No cloud save: the device's is the one; no device save: the cloud's is;
    // both: the client compares them.
    if (!anySave)
        reply["dataSource"] = "LOCAL";
    else if (request.Field("lastUpdatedTimeStampFromDevice").empty())
        reply["dataSource"] = "REMOTE";
    else
        reply["dataSource"] = "UNDECIDED";
    if (overrideRequired)
        reply["backendDataOverride"] = "required";
    // The version the device's next save names as its base.
    reply["saveVersion"] = saveVersion;
    // Whether this player is shown interstitial ads, in the main game and in the event: the
    // server's setting (on unless the admin route turned it off).
    reply["showInterstitialAdsMain"] = Setting("interstitialAdsMain").value_or("1") != "0";
    reply["showInterstitialAdsEvent"] = Setting("interstitialAdsEvent").value_or("1") != "0";
    return reply;
}

json Server::SaveUserData(Request& request) {
    Database& db = *request.db;
    const std::int64_t uid = UserFor(db, request);
    const bool overrideRequired =
        db.QueryInt("SELECT override_required FROM users WHERE uid = ?", {uid}).value_or(0) != 0;
    if (overrideRequired && request.Field("backendDataOverride") != "completed")
        throw ReplyError{"DATA_OVERRIDE_REQUIRED"};
    std::vector<std::pair<std::string, std::string>> graphs;
    std::set<std::string> claimed;
    for (const auto& category : kCategories) {
        const auto parsed = ParseBounded(request.Field(category));
        if (!parsed || !parsed->is_object() || parsed->size() != 1 || !parsed->contains(category) ||
            !(*parsed)[category].is_object())
            throw ReplyError{"SAVE_ERROR"};
        if (category == "user")
            CollectTexts((*parsed)[category], "claimedCreditIDs", claimed);
        graphs.emplace_back(category, (*parsed)[category].dump());
    }
    std::lock_guard lock(writeMutex_);
    std::int64_t version = 0;
    writer_.Execute("BEGIN IMMEDIATE");
    try {
        // What was read before the lock may have changed since: an override armed,
        // the account's deletion finished.
        const auto rows =
            writer_.Query("SELECT override_required, deletion_state FROM users WHERE uid = ?", {uid});
        if (rows.empty() || ToInt(rows[0][1]) == 2)
            throw ReplyError{"INVALID_SESSION_KEY"};
        const bool armed = ToInt(rows[0][0]) != 0;
        if (armed && request.Field("backendDataOverride") != "completed")
            throw ReplyError{"DATA_OVERRIDE_REQUIRED"};
        // A save based on a version another device has since replaced is refused:
        // it would overwrite progress this device never loaded. The same save
        // sent again after its reply was lost is answered as stored.
        const std::string token = request.Field("saveToken");
        const auto check = Accounts::CheckSave(writer_, uid, request.Field("saveVersion"), token,
                                               request.Field("lostSaveToken"));
        if (check == Accounts::SaveCheck::Conflict)
            throw ReplyError{"SAVE_VERSION_CONFLICT"};
        if (check == Accounts::SaveCheck::Replay) {
            writer_.Execute("COMMIT");
            return {{"saveVersion", Accounts::SaveVersion(writer_, uid)}};
        }
        for (const auto& [category, graph] : graphs) {
            writer_.Execute(
                "INSERT INTO saves (uid, category, data, saved_at) VALUES (?, ?, ?, ?) "
                "ON CONFLICT(uid, category) DO UPDATE SET data = excluded.data, saved_at = excluded.saved_at",
                {uid, category, graph, request.now});
        }
        for (const auto& id : claimed)
            writer_.Execute("UPDATE credits SET claimed = 1 WHERE uid = ? AND credit_id = ?", {uid, id});
        if (armed)
            writer_.Execute("UPDATE users SET override_required = 0 WHERE uid = ?", {uid});
        version = Accounts::RecordSave(writer_, uid, token);
        writer_.Execute("COMMIT");
    } catch (...) {
        writer_.Rollback();
        throw;
    }
    return {{"saveVersion", version}};
}

json Server::GameServiceDetails(Request& request) {
    Database& db = *request.db;
    const auto linkedUid =
        db.QueryInt("SELECT uid FROM links WHERE game_service_id = ?", {request.Field("gameServiceId")});
    if (!linkedUid)
        throw ReplyError{"INVALID_GAME_SERVICE_ID"};
    json graph = json::object();
    std::int64_t lastPlayed =
        db.QueryInt("SELECT created_at FROM users WHERE uid = ?", {*linkedUid}).value_or(request.now);
    const auto rows =
        db.Query("SELECT data, saved_at FROM saves WHERE uid = ? AND category = 'user'", {*linkedUid});
    if (!rows.empty()) {
        if (auto parsed = ParseBounded(ToText(rows[0][0])))
            graph = std::move(*parsed);
        lastPlayed = ToInt(rows[0][1]);
    }
    const auto seasonNumber = FindNumber(graph, "permanentSeasonNumber");
    const std::int64_t season = seasonNumber && *seasonNumber >= 1 ? ClampToInt32(*seasonNumber) - 1 : 0;
    return {{"gameServiceUID", std::to_string(*linkedUid)},
            {"gameServiceSeason", season},
            {"gameServiceLastPlayed", FormatServerDate(lastPlayed)},
            {"gameServiceZoltcoins", ClampToInt32(FindNumber(graph, "zoltCoins").value_or(0))},
            {"gameServiceLiquor", ClampToInt32(FindNumber(graph, "liquors").value_or(0))}};
}

json Server::AddGameServicesId(Request& request) {
    Database& db = *request.db;
    const std::string gameServiceId = request.Field("gameServiceId");
    if (db.QueryInt("SELECT uid FROM links WHERE game_service_id = ?", {gameServiceId}))
        throw ReplyError{"LINK_EXISTS"};
    const std::int64_t uid = UserFor(db, request, false);
    if (uid == 0)
        throw ReplyError{"INVALID_USER"};
    db.Execute("INSERT INTO links (game_service_id, uid) VALUES (?, ?)", {gameServiceId, uid});
    // The connect reward: once per account, a credit the account's next replies carry until a save claims it.
    db.Execute(
        "INSERT INTO credits (uid, credit_id, entry) VALUES (?, ?, ?) ON CONFLICT(uid, credit_id) DO NOTHING",
        {uid, std::string(kConnectRewardId), ConnectReward().dump()});
    return json::object();
}

json Server::ConnectReward() {
    if (const auto stored = Setting("connectRewardCredit")) {
        if (auto parsed = ParseBounded(*stored);
            parsed && parsed->is_object() && parsed->contains("creditItems"))
            return std::move(*parsed);
    }
    return json{
        {"message", "Thanks for connecting!"}, {"source", "connect"}, {"creditItems", {{"zoltCoins", 10}}}};
}

// The caller's session was checked (Dispatch): the link lands on the caller's own player only.
json Server::UpdateGameServiceIdUser(Request& request) {
    Database& db = *request.db;
    const std::int64_t uid = UserFor(db, request, false);
    db.Execute(
        "INSERT INTO links (game_service_id, uid) VALUES (?, ?) "
        "ON CONFLICT(game_service_id) DO UPDATE SET uid = excluded.uid",
        {request.Field("gameServiceId"), uid});
    return json::object();
}

// The caller's session was checked (Dispatch): only a link to the caller's own player goes.
json Server::RemoveGameServicesId(Request& request) {
    Database& db = *request.db;
    db.Execute("DELETE FROM links WHERE game_service_id = ? AND uid = ?",
               {request.Field("gameServiceId"), UserFor(db, request, false)});
    if (db.Changes() == 0)
        throw ReplyError{"GAMESERVICE_UNLINK_FAILED"};
    return json::object();
}

json Server::RequestAccountDeletion(Request& request) {
    Database& db = *request.db;
    const std::int64_t uid = UserFor(db, request);
    db.Execute(
        "UPDATE users SET deletion_state = 1, deletion_requested_at = ? WHERE uid = ? AND deletion_state = 0",
        {request.now, uid});
    return json::object();
}

json Server::AccountDeletionStatus(Request& request) {
    Database& db = *request.db;
    const auto rows =
        db.Query("SELECT uid, deletion_state, deletion_requested_at FROM users WHERE platform_id = ?",
                 {request.Field("platformId")});
    if (rows.empty() || ToInt(rows[0][1]) == 0)
        return {{"status", "STATUS_UNKNOWN"}};
    const std::int64_t uid = ToInt(rows[0][0]);
    if (ToInt(rows[0][1]) == 1 && request.now - ToInt(rows[0][2]) >= options_.deletionSeconds) {
        db.Execute("BEGIN IMMEDIATE");
        try {
            for (const char* table :
                 {"saves", "sessions", "links", "credits", "offerwall_completions", "save_versions"})
                db.Execute(std::string("DELETE FROM ") + table + " WHERE uid = ?", {uid});
            db.Execute("UPDATE users SET deletion_state = 2 WHERE uid = ?", {uid});
            db.Execute("COMMIT");
        } catch (...) {
            db.Rollback();
            throw;
        }
        std::lock_guard lock(stateMutex_);
        for (auto it = memorySessions_.begin(); it != memorySessions_.end();)
            it = it->second.first == uid ? memorySessions_.erase(it) : std::next(it);
        return {{"status", "STATUS_DONE"}};
    }
    return {{"status", ToInt(rows[0][1]) == 2 ? "STATUS_DONE" : "STATUS_IN_PROGRESS"}};
}

// The session was checked (Dispatch) and the writer is held. A refusal is a
// reply that reads ("success" 1) with "verified" false and the reason; nothing
// is recorded then. A granted order is recorded with the reply it got, which a
// retry from the same account gets again.
json Server::VerifyReceipt(Request& request) {
    Database& db = *request.db;
    const auto refused = [](const std::string& reason) {
        return json{{"verified", false}, {"reason", reason}};
    };
    // A web-shop order is proved by the shop's own record of it, not by a store's signature.
    if (const auto orderId = WebShop::ReceiptOrderId(request.Field("receipt"))) {
        WebShop::Verification verification;
        verification.orderId = *orderId;
        verification.uid = UserFor(db, request);
        verification.transactionIdentifier = request.Field("transactionIdentifier");
        verification.productId = request.Field("productIdentifier");
        verification.payload = request.Field("payload");
        verification.now = request.now;
        return WebShop::VerifyOrder(db, verification);
    }
    if (!options_.storeKey)
        return refused("the server has no store key: no receipt can be verified");
    const auto reading = Receipts::Read(request.Field("receipt"), *options_.storeKey);
    if (!reading.purchase)
        return refused(reading.refusal);
    const Receipts::Purchase& purchase = *reading.purchase;
    if (purchase.productId != request.Field("sku"))
        return refused("the receipt is for another product than the sku");
    if (purchase.orderId != request.Field("transactionIdentifier"))
        return refused("the receipt's order id is not the transaction identifier");
    const std::int64_t uid = UserFor(db, request);
    if (purchase.subscription)
        return VerifySubscription(db, uid, purchase, request.now);
    const auto rows = db.Query("SELECT uid, refunded, reply FROM store_transactions WHERE order_id = ?",
                               {purchase.orderId});
    if (!rows.empty()) {
        if (ToInt(rows[0][0]) != uid)
            return refused("the order was granted to another account");
        if (ToInt(rows[0][1]) != 0)
            return refused("refund");
        if (auto stored = ParseBounded(ToText(rows[0][2])); stored && stored->is_object())
            return std::move(*stored);
        throw std::runtime_error("the stored reply of order " + purchase.orderId + " does not read");
    }
    json reply = Receipts::VerifiedReply(db, purchase.productId);
    db.Execute(
        "INSERT INTO store_transactions (order_id, uid, product_id, purchase_time, recorded_at, reply) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {purchase.orderId, uid, purchase.productId, purchase.purchaseTimeMilliseconds, request.now,
         reply.dump()});
    return reply;
}

// A subscription grants nothing here: the game unlocks what it pays for from
// the receipt, which the store hands every device of its account (a restore
// after a reinstall, a fresh game account on it). So its receipt is accepted
// from any account, as often as it comes, while the subscription it states is
// active by the server's clock, and refused "expired" after; an order refunded
// by the admin is refused "refund". Each order is kept with its first and
// latest account and the latest expiry seen.
json Server::VerifySubscription(Database& db, std::int64_t uid, const Receipts::Purchase& purchase,
                                std::int64_t now) {
    const Receipts::SubscriptionState& state = *purchase.subscription;
    const auto refused = [](const std::string& reason) {
        return json{{"verified", false}, {"reason", reason}};
    };
    if (db.QueryInt("SELECT refunded FROM store_subscriptions WHERE order_id = ?", {purchase.orderId})
            .value_or(0) != 0)
        return refused("refund");
    // The server's clock counts whole seconds (within a century of the machine's, so no overflow).
    if (state.expiryTimeMilliseconds <= now * 1000)
        return refused("expired");
    db.Execute(
        "INSERT INTO store_subscriptions (order_id, product_id, first_uid, last_uid, expiry_time, "
        "recorded_at) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(order_id) DO UPDATE SET last_uid = excluded.last_uid, "
        "expiry_time = MAX(expiry_time, excluded.expiry_time), verifications = MIN(verifications + 1, ?)",
        {purchase.orderId, purchase.productId, uid, uid, state.expiryTimeMilliseconds, now,
         std::int64_t{1} << 40});
    return json{{"verified", true},
                {"productType", Receipts::kSubscriptionProductType},
                {"expiryTime", state.expiryTimeMilliseconds},
                {"autoRenewing", state.autoRenewing},
                {"freeTrial", state.freeTrial}};
}

std::string Server::WebShopUrl() {
    std::lock_guard lock(webShopUrlMutex_);
    return webShopUrl_;
}

void Server::HandleWebShop(const httplib::Request& req, httplib::Response& res, const std::string& body) {
    WebShop::HttpRequest request;
    request.method = req.method;
    request.path = req.matches[1];
    request.authorization = req.get_header_value("Authorization");
    request.body = body;
    for (const auto& [name, value] : req.params)
        request.query.emplace(name, value);
    // The pages post url-encoded forms; read once, each field once (a second of a name is dropped).
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
        httplib::Params fields;
        httplib::detail::parse_query_text(body, fields);
        for (const auto& [name, value] : fields)
            request.form.emplace(name, value);
    }
    WebShop::Context context;
    context.key = webShopKey_;
    context.projectId = options_.webShopProjectId;
    context.baseUrl = WebShopUrl();
    context.now = Now();
    context.log = [this](const std::string& line) { Log(line); };
    WebShop::HttpReply reply;
    try {
        if (Setting("maintenance").value_or("0") == "1") {
            reply = {
                503, "application/json",
                json{{"statusCode", 503}, {"errorMessage", "the shop is closed for maintenance"}}.dump()};
        } else if (WebShop::ReadsOnly(request)) {
            ReaderLease lease(*this);
            reply = WebShop::Handle(lease.db(), request, context);
        } else {
            std::lock_guard lock(writeMutex_);
            reply = WebShop::Handle(writer_, request, context);
        }
    } catch (const std::exception& e) {
        Log(std::string("[WebShop] ") + req.method + " " +
            (request.path.rfind("/pay/", 0) == 0 ? std::string("/webshop/pay/...") : Printable(req.path)) +
            " -> 500: " + e.what());
        const bool full =
            dynamic_cast<const DatabaseError*>(&e) && static_cast<const DatabaseError&>(e).Full();
        reply = {full ? 507 : 500, "application/json",
                 json{{"statusCode", full ? 507 : 500},
                      {"errorMessage", full ? "the shop's storage is full" : "the shop failed"}}
                     .dump()};
    }
    res.status = reply.status;
    res.set_content(std::move(reply.body), reply.contentType);
}

json Server::HandleAdmin(const std::string& action, const json& body) {
    const auto text = [&body](const char* name) {
        const auto it = body.find(name);
        if (it == body.end() || !it->is_string())
            throw std::invalid_argument(std::string("\"") + name + "\" must be a text");
        return it->get<std::string>();
    };
    const auto flag = [&body](const char* name) {
        const auto it = body.find(name);
        if (it == body.end() || !it->is_boolean())
            throw std::invalid_argument(std::string("\"") + name + "\" must be true or false");
        return it->get<bool>();
    };
    // An optional whole number within bounds; anything else is refused before it is converted.
    const auto whole = [&body](const char* name, std::int64_t fallback, std::int64_t most) {
        const auto it = body.find(name);
        if (it == body.end())
            return fallback;
        if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<std::uint64_t>() > 1u << 30))
            throw std::invalid_argument(std::string("\"") + name + "\" must be a whole number");
        const auto value = it->get<std::int64_t>();
        if (value < 0 || value > most)
            throw std::invalid_argument(std::string("\"") + name + "\" is out of bounds");
        return value;
    };
    // The player an admin call names, made when it does not exist yet.
    const auto userOf = [&](const std::string& platformId) {
        if (const auto uid = writer_.QueryInt("SELECT uid FROM users WHERE platform_id = ?", {platformId}))
            return *uid;
        writer_.Execute("INSERT INTO users (platform_id, created_at) VALUES (?, ?)", {platformId, Now()});
        return writer_.LastInsertId();
    };
    if (action == "fault") {
        static const std::map<std::string, Fault::Kind> kinds = {{"delay", Fault::Kind::Delay},
                                                                 {"drop", Fault::Kind::Drop},
                                                                 {"http500", Fault::Kind::Http500},
                                                                 {"malformed", Fault::Kind::Malformed}};
        const auto kind = kinds.find(text("kind"));
        if (kind == kinds.end())
            throw std::invalid_argument("\"kind\" must be delay, drop, http500 or malformed");
        Fault fault;
        fault.kind = kind->second;
        fault.route = body.contains("route") ? text("route") : "*";
        fault.count = static_cast<int>(whole("count", 1, 1000000));
        fault.delayMilliseconds = whole("delayMilliseconds", 0, 600000);
        faults_.push_back(fault);
    } else if (action == "clearFaults") {
        faults_.clear();
    } else if (action == "requests") {
        json counts = json::object();
        for (const auto& [route, count] : requestCounts_)
            counts[route] = count;
        if (body.value("reset", false))
            requestCounts_.clear();
        return json{{"ok", true}, {"requests", std::move(counts)}};
    } else if (action == "maintenance") {
        SetSetting("maintenance", flag("on") ? "1" : "0");
    } else if (action == "interstitialAds") {
        // {"main": bool, "event": bool}: either may be left out.
        if (!body.contains("main") && !body.contains("event"))
            throw std::invalid_argument("\"main\" or \"event\" must be given");
        if (body.contains("main"))
            SetSetting("interstitialAdsMain", flag("main") ? "1" : "0");
        if (body.contains("event"))
            SetSetting("interstitialAdsEvent", flag("event") ? "1" : "0");
    } else if (action == "ban") {
        writer_.Execute("UPDATE users SET banned = ? WHERE uid = ?",
                        {std::int64_t{flag("banned") ? 1 : 0}, userOf(text("platformId"))});
    } else if (action == "credit") {
        const auto entry = body.find("entry");
        if (entry == body.end() || !entry->is_object() || !entry->contains("creditItems"))
            throw std::invalid_argument("\"entry\" must be an object with \"creditItems\"");
        writer_.Execute(
            "INSERT INTO credits (uid, credit_id, entry) VALUES (?, ?, ?) "
            "ON CONFLICT(uid, credit_id) DO UPDATE SET entry = excluded.entry, claimed = 0",
            {userOf(text("platformId")), text("id"), entry->dump()});
    } else if (action == "offerwallComplete") {
        // {"platformId", "id", "amount"}: the wall's provider credits a completed offer, once per id.
        const std::int64_t uid = userOf(text("platformId"));
        json completion = Offerwall::Complete(writer_, uid, body, Now());
        Log("[Backend] offer " + completion["id"].get<std::string>() + " completed for account " +
            std::to_string(uid) + (completion["replayed"].get<bool>() ? " (a replay: nothing changed)" : ""));
        return json{{"ok", true}, {"completion", std::move(completion)}};
    } else if (action == "offerwallOffers") {
        return json{{"ok", true}, {"offers", Offerwall::DemoOffers()}};
    } else if (action == "offerwallSale") {
        // {"msg", "startSeconds", "endSeconds"} (Unix seconds), or {"on": false} to end it.
        SetSetting(Offerwall::kSaleSetting, Offerwall::SaleSettingFrom(body));
    } else if (action == "clock") {
        const auto it = body.find("offsetSeconds");
        // Within a century either way, so the server's time stays a valid date.
        if (it == body.end() || !it->is_number_integer() ||
            (it->is_number_unsigned() && it->get<std::uint64_t>() > 3155760000u) ||
            it->get<std::int64_t>() < -3155760000LL || it->get<std::int64_t>() > 3155760000LL)
            throw std::invalid_argument(
                "\"offsetSeconds\" must be a whole number of seconds within a century");
        SetSetting("clockOffsetSeconds", std::to_string(it->get<std::int64_t>()));
    } else if (action == "services") {
        const auto it = body.find("services");
        if (it == body.end() || !it->is_object())
            throw std::invalid_argument("\"services\" must be an object");
        SetSetting("services", it->dump());
    } else if (action == "events") {
        json schedule = Events::Schedule(writer_);
        return json{{"ok", true},
                    {"firstStartedAt", std::move(schedule["firstStartedAt"])},
                    {"events", std::move(schedule["events"])}};
    } else if (action == "moveEvent") {
        return json{{"ok", true}, {"event", Events::MoveEvent(writer_, body)}};
    } else if (action == "leaderboardBucketSize") {
        // {"eventId", "size"}: the size the event's next buckets open with.
        return json{{"ok", true}, {"bucketSize", Leaderboards::SetBucketSize(writer_, body)}};
    } else if (action == "leaderboardRival") {
        // {"platformId", "eventId", "lifeTimeCashEarned", "cashPerSecond"}: another player on the event's
        // board.
        const std::int64_t uid = userOf(text("platformId"));
        return json{{"ok", true}, {"rival", Leaderboards::SetRival(writer_, uid, body, Now())}};
    } else if (action == "gameServicesAccount") {
        // {"name", "secret"}: an account of the game-services stand-in; its player id. The secret is
        // kept hashed only.
        const std::string playerId = Accounts::Create(writer_, text("name"), text("secret"), Now());
        Log("[Backend] game-services account " + text("name") + " made");
        return json{{"ok", true}, {"playerId", playerId}};
    } else if (action == "socialAccount") {
        // {"platformId", "appId", "name", "friends": [appId, ...]}: the player's account on the social
        // network's stand-in and its friends there.
        // An optional "secret" is what a device signs in to the account with (kept hashed only).
        const std::int64_t uid = userOf(text("platformId"));
        const bool withSecret = body.contains("secret");
        if (withSecret && !Social::IsValidSecret(text("secret")))
            throw std::invalid_argument("\"secret\" must be 8 to 128 bytes");
        json account = Leaderboards::SetSocialAccount(writer_, uid, body);
        if (withSecret)
            Social::SetSecret(writer_, text("appId"), text("secret"));
        return json{{"ok", true}, {"socialAccount", std::move(account)}};
    } else if (action == "setEventTeaser") {
        return json{{"ok", true}, {"event", Events::SetTeaser(writer_, body)}};
    } else if (action == "refund") {
        // The order's next verification answers "refund"; an order never granted is refused.
        const std::string transactionId = text("transactionId");
        writer_.Execute("UPDATE store_transactions SET refunded = 1 WHERE order_id = ?", {transactionId});
        const bool granted = writer_.Changes() != 0;
        writer_.Execute("UPDATE store_subscriptions SET refunded = 1 WHERE order_id = ?", {transactionId});
        if (!granted && writer_.Changes() == 0)
            throw std::invalid_argument("no transaction " + transactionId + " was ever verified");
    } else if (action == "webShopItem") {
        // An item of the web shop's catalogue, made or replaced (WebShop::SetItem).
        return json{{"ok", true}, {"item", WebShop::SetItem(writer_, body)}};
    } else if (action == "webShopOffer") {
        // An offer of the parity table, made or replaced (WebShop::SetOffer).
        return json{{"ok", true}, {"offer", WebShop::SetOffer(writer_, body)}};
    } else if (action == "sendPush") {
        // {"platformId" or "uid", "data": {"url": ..., ...}}: a push message to the account, which must
        // have a token.
        const auto uid =
            body.contains("uid")
                ? writer_.QueryInt("SELECT uid FROM users WHERE uid = ?", {whole("uid", 0, INT64_MAX)})
                : writer_.QueryInt("SELECT uid FROM users WHERE platform_id = ?", {text("platformId")});
        if (!uid)
            throw std::invalid_argument("no such account");
        return json{{"ok", true}, {"message", Push::Send(writer_, *uid, body, Now())}};
    } else if (action == "repeater") {
        // {"level", "cooldownSeconds", "hardCurrency"}: the row of that level, made or replaced.
        return json{{"ok", true}, {"repeaterConfigurations", Repeaters::SetConfiguration(writer_, body)}};
    } else if (action == "promo") {
        // A promo made or replaced in its list (Promos::SetPromo).
        return json{{"ok", true}, {"promo", Promos::SetPromo(writer_, body)}};
    } else if (action == "removePromo") {
        Promos::RemovePromo(writer_, body);
    } else if (action == "news") {
        // {"item": {...}}: a news item made or replaced by its "newsId" (News::SetItem).
        return json{{"ok", true}, {"item", News::SetItem(writer_, body)}};
    } else if (action == "removeNews") {
        if (!News::RemoveItem(writer_, body))
            throw std::invalid_argument("no news item has that id");
    } else if (action == "newsList") {
        return json{{"ok", true}, {"news", News::Reply(writer_)["news"]}};
    } else if (action == "promos") {
        return json{{"ok", true}, {"promos", Promos::List(writer_)}};
    } else if (action == "seasonPass") {
        // A season pass made or replaced (SeasonPass::SetPass).
        return json{{"ok", true}, {"seasonPass", SeasonPass::SetPass(writer_, body)}};
    } else if (action == "moveSeasonPass") {
        return json{{"ok", true}, {"seasonPass", SeasonPass::MovePass(writer_, body)}};
    } else if (action == "removeSeasonPass") {
        SeasonPass::RemovePass(writer_, body);
    } else if (action == "seasonPasses") {
        return json{{"ok", true}, {"seasonPasses", SeasonPass::List(writer_)}};
    } else if (action == "subscriptionFeature") {
        // {"on": false} kills the subscription feature: its route answers "FEATURE_KILLED".
        SetSetting(Repeaters::kFeatureSetting, flag("on") ? "1" : "0");
    } else if (action == "override") {
        writer_.Execute("UPDATE users SET override_required = ? WHERE uid = ?",
                        {std::int64_t{flag("required") ? 1 : 0}, userOf(text("platformId"))});
    } else if (action == "setting") {
        // The reply stores: "assetVersion" and "minimumClientVersion" (texts; an empty
        // minimum lets every client in), "featureSettings" and "reply:<route>" of a canned route (objects),
        // "connectRewardCredit" (the credit entry a first game-services link gives),
        // "leaderboardBucketSize" (a whole number: the size of new buckets of an event without its own).
        const std::string key = text("key");
        const auto value = body.find("value");
        if ((key == "assetVersion" || key == "minimumClientVersion") && value != body.end() &&
            value->is_string())
            SetSetting(key, value->get<std::string>());
        else if (key.rfind("reply:", 0) == 0 && kCannedRoutes.count(key.substr(6)) == 0)
            throw std::invalid_argument(key.substr(6) +
                                        " has no canned reply: it answers from what the server keeps");
        else if ((key == "featureSettings" || key.rfind("reply:", 0) == 0) && value != body.end() &&
                 value->is_object())
            SetSetting(key, value->dump());
        else if (key == Leaderboards::kBucketSizeSetting && value != body.end() &&
                 value->is_number_integer() && value->get<std::int64_t>() >= Leaderboards::kMinBucketSize &&
                 value->get<std::int64_t>() <= Leaderboards::kMaxBucketSize)
            SetSetting(key, std::to_string(value->get<std::int64_t>()));
        else if (key == "connectRewardCredit" && value != body.end() && value->is_object() &&
                 value->contains("creditItems") && (*value)["creditItems"].is_object())
            SetSetting(key, value->dump());
        else
            throw std::invalid_argument("unknown setting or value of the wrong type");
    } else {
        throw std::invalid_argument("unknown admin action " + action);
    }
    return json{{"ok", true}};
}

}  // namespace Backend
