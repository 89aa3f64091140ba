// moorfield-backend: the game's backend on this machine.
//
//   moorfield-backend [--host 127.0.0.1] [--port 0] [--db FILE] (--key-file FILE | --key-variable NAME)
//                     [--environment DEV|STAGE|PROD] [--session-hours N] [--deletion-seconds N]
//                     [--admin-key-file FILE] [--max-connections N] [--max-connections-per-peer N]
//                     [--request-seconds N] [--store-key-file FILE] [--webshop-key-file FILE]
//                     [--webshop-url URL] [--promo-file FILE] [--no-default-promos]
//                     [--season-pass-file FILE] [--no-default-season-pass] [--offerwall-secret-file FILE]
//                     [--quiet]
//
// The key file is either the build's credentials file (a JSON object: the key of
// the environment, backendKeyDev by default, is taken) or a file whose first line
// is the key. The admin routes answer only with --admin-key-file (its first line
// is the admin key, which requests carry in the header X-Admin-Key), and only on
// a loopback address. --store-key-file names the PEM public key (Ed25519) the
// app store signs its receipts with; without it every receipt is refused as not
// verified. The web shop (under "/webshop" of the same address) signs its access
// tokens with the first line of --webshop-key-file, or else with a key the
// server makes at its first start and keeps in its database; --webshop-url
// gives its root as the game reaches it (by default http://HOST:PORT/webshop).
// --promo-file names a JSON file of promos (Promos.h) set at every start; a
// file that is refused stops the start with the reason. --no-default-promos
// starts a new database without the default promos (the promo file and the
// admin routes still set theirs). --season-pass-file and
// --no-default-season-pass do the same for the season passes (SeasonPass.h).
// The first line printed is "listening on HOST:PORT".

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/backend/Promos.h"
#include "apps/backend/SeasonPass.h"
#include "apps/backend/Server.h"

namespace {

int Usage(const std::string& problem) {
    std::cerr
        << "moorfield-backend: " << problem << "\n"
        << "usage: moorfield-backend [--host ADDRESS] [--port N] [--db FILE] "
           "(--key-file FILE | --key-variable NAME) [--environment DEV|STAGE|PROD] "
           "[--session-hours N] [--deletion-seconds N] [--admin-key-file FILE] [--max-connections N] "
           "[--max-connections-per-peer N] [--request-seconds N] [--store-key-file FILE] "
           "[--webshop-key-file FILE] [--webshop-url URL] [--promo-file FILE] [--no-default-promos] "
           "[--season-pass-file FILE] [--no-default-season-pass] [--offerwall-secret-file FILE] [--quiet]\n"
        << "  --store-key-file FILE  the app store's receipt signing key, a PEM Ed25519 public key;\n"
        << "                         without it every receipt is refused as not verified\n"
        << "  --webshop-key-file FILE  the web shop's token key (its first line, 32 bytes or more);\n"
        << "                         without it a key made at the first start and kept in the database\n"
        << "  --webshop-url URL      the web shop's root as the game reaches it\n"
        << "  --promo-file FILE      promos set at every start: {\"promos\": [{\"global\" | \"seasonIndex\" "
           "|\n"
        << "                         \"eventId\", \"promo\"}, ...]}, at most 1 MiB\n"
        << "  --no-default-promos    a new database gets no default promos\n"
        << "  --season-pass-file FILE  season passes set at every start: {\"seasonPasses\": [document, "
           "...]}, "
           "at most 1 MiB\n"
        << "  --no-default-season-pass  a new database gets no default season pass\n";
    return 2;
}

// The key from the file, never printed.
std::string ReadKey(const std::string& path, const std::string& environment, std::string& problem) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = "cannot read the key file " + path;
        return {};
    }
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string text = buffer.str();
    if (text.size() > 1024 * 1024) {
        problem = "the key file is too large";
        return {};
    }
    const auto credentials = nlohmann::json::parse(text, nullptr, false);
    if (!credentials.is_discarded() && credentials.is_object()) {
        const std::string name = "backendKey" + std::string(environment == "DEV"     ? "Dev"
                                                            : environment == "STAGE" ? "Stage"
                                                                                     : "Prod");
        const auto it = credentials.find(name);
        if (it == credentials.end() || !it->is_string() || it->get<std::string>().empty()) {
            problem = "the credentials file holds no " + name;
            return {};
        }
        return it->get<std::string>();
    }
    std::string key = text.substr(0, text.find_first_of("\r\n"));
    if (key.empty())
        problem = "the key file is empty";
    return key;
}

// The first line of a file of the server's own; never printed.
std::string ReadFirstLine(const std::string& path, std::string& problem,
                          const std::string& what = "admin key file") {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line)) {
        problem = "cannot read the " + what + " " + path;
        return {};
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        problem = "the " + what + " is empty";
    return line;
}

// The app store's public key, read with its size capped.
std::shared_ptr<const Backend::Receipts::StoreKey> ReadStoreKey(const std::string& path,
                                                                std::string& problem) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = "cannot read the store key file " + path;
        return nullptr;
    }
    std::string text(Backend::Receipts::kMaxKeyFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > Backend::Receipts::kMaxKeyFileBytes) {
        problem = "the store key file " + path + " is too large for a public key";
        return nullptr;
    }
    auto key = Backend::Receipts::StoreKey::FromPem(text, problem);
    if (!key)
        problem = path + ": " + problem;
    return key;
}

// The text of a file read at start (the promo file, the season pass file), read no further than its
// bound of `most` bytes.
std::string ReadStartFile(const std::string& path, const std::string& what, std::size_t most,
                          std::string& problem) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = "cannot read the " + what + " " + path;
        return {};
    }
    std::string text(most + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > most)
        problem =
            "the " + what + " " + path + " is larger than " + std::to_string(most / (1024 * 1024)) + " MiB";
    else if (text.empty())
        problem = "the " + what + " " + path + " is empty";
    return text;
}

bool IsLoopbackHost(const std::string& host) {
    return host.rfind("127.", 0) == 0 || host == "::1" || host == "localhost";
}

// Each connection takes a descriptor: the soft limit goes up to the hard one,
// and the connection bound stays below it with room for the database's files.
void FitConnectionsToDescriptors(Backend::ServerOptions& options) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur == RLIM_INFINITY)
        return;
    const std::size_t usable = limit.rlim_cur > 128 ? limit.rlim_cur - 128 : 16;
    options.maxConnections = std::min(options.maxConnections, usable);
    options.maxConnectionsPerPeer = std::min(options.maxConnectionsPerPeer, options.maxConnections);
}

}  // namespace

int main(int argc, char** argv) {
    std::string offerwallSecretFile;
    std::string host = "127.0.0.1", database = "moorfield-backend.sqlite", keyFile, keyVariable, adminKeyFile,
                storeKeyFile, webShopKeyFile, promoFile, seasonPassFile;
    std::string environment = "DEV";
    int port = 0;
    bool quiet = false;
    Backend::ServerOptions options;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            const auto next = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw std::invalid_argument(arg + " needs a value");
                return argv[++i];
            };
            if (arg == "--host")
                host = next();
            else if (arg == "--port")
                port = std::stoi(next());
            else if (arg == "--db")
                database = next();
            else if (arg == "--key-file")
                keyFile = next();
            else if (arg == "--key-variable")
                keyVariable = next();
            else if (arg == "--environment")
                environment = next();
            else if (arg == "--session-hours")
                options.sessionLifetimeSeconds = std::stoll(next()) * 3600;
            else if (arg == "--deletion-seconds")
                options.deletionSeconds = std::stoll(next());
            else if (arg == "--admin-key-file")
                adminKeyFile = next();
            else if (arg == "--offerwall-secret-file")
                offerwallSecretFile = next();
            else if (arg == "--max-connections")
                options.maxConnections = std::stoul(next());
            else if (arg == "--max-connections-per-peer")
                options.maxConnectionsPerPeer = std::stoul(next());
            else if (arg == "--request-seconds")
                options.requestSeconds = std::stoi(next());
            else if (arg == "--store-key-file")
                storeKeyFile = next();
            else if (arg == "--webshop-key-file")
                webShopKeyFile = next();
            else if (arg == "--webshop-url")
                options.webShopUrl = next();
            else if (arg == "--promo-file")
                promoFile = next();
            else if (arg == "--no-default-promos")
                options.defaultPromos = false;
            else if (arg == "--season-pass-file")
                seasonPassFile = next();
            else if (arg == "--no-default-season-pass")
                options.defaultSeasonPass = false;
            else if (arg == "--quiet")
                quiet = true;
            else
                return Usage("unknown argument " + arg);
        }
    } catch (const std::exception& e) {
        return Usage(e.what());
    }
    if (port < 0 || port > 65535)
        return Usage("the port must be 0 to 65535");
    if (environment != "DEV" && environment != "STAGE" && environment != "PROD")
        return Usage("the environment must be DEV, STAGE or PROD");
    if (keyFile.empty() == keyVariable.empty())
        return Usage("give the key with exactly one of --key-file and --key-variable");
    std::string problem;
    if (!keyFile.empty()) {
        options.secret = ReadKey(keyFile, environment, problem);
    } else if (const char* value = std::getenv(keyVariable.c_str()); value && *value) {
        options.secret = value;
    } else {
        problem = "the variable " + keyVariable + " is not set";
    }
    if (!problem.empty())
        return Usage(problem);
    if (!adminKeyFile.empty()) {
        // The admin routes change any player and the server's clock: never on an outside address.
        if (!IsLoopbackHost(host))
            return Usage(
                "the admin routes answer on a loopback address only; give no --admin-key-file with --host " +
                host);
        options.adminKey = ReadFirstLine(adminKeyFile, problem);
        if (!problem.empty())
            return Usage(problem);
    }
    // The offer-wall provider's credit call ("tapJoyCallback") answers only with its secret.
    if (!offerwallSecretFile.empty()) {
        options.offerwallSecret = ReadFirstLine(offerwallSecretFile, problem);
        if (!problem.empty())
            return Usage(problem);
    }
    if (!storeKeyFile.empty()) {
        options.storeKey = ReadStoreKey(storeKeyFile, problem);
        if (!options.storeKey)
            return Usage(problem);
    }
    if (!webShopKeyFile.empty()) {
        options.webShopKey = ReadFirstLine(webShopKeyFile, problem, "web shop's key file");
        if (!problem.empty())
            return Usage(problem);
        if (options.webShopKey.size() < 32)
            return Usage("the web shop's key must be 32 bytes or more");
    }
    if (!options.webShopUrl.empty() && options.webShopUrl.rfind("http://", 0) != 0 &&
        options.webShopUrl.rfind("https://", 0) != 0)
        return Usage("the web shop's address must be an http or https address");
    if (!promoFile.empty()) {
        options.promoFile = ReadStartFile(promoFile, "promo file", Backend::Promos::kMaxFileBytes, problem);
        if (!problem.empty())
            return Usage(problem);
    }
    if (!seasonPassFile.empty()) {
        options.seasonPassFile =
            ReadStartFile(seasonPassFile, "season pass file", Backend::SeasonPass::kMaxFileBytes, problem);
        if (!problem.empty())
            return Usage(problem);
    }
    if (options.maxConnections == 0 || options.maxConnectionsPerPeer == 0 || options.requestSeconds <= 0)
        return Usage("the connection bounds and the request deadline must be above 0");
    FitConnectionsToDescriptors(options);

    options.databasePath = database;
    if (!quiet)
        options.log = [](const std::string& line) { std::cerr << line << "\n"; };
    // SIGINT and SIGTERM are taken by this thread alone (the server's threads
    // inherit the mask), so the stop runs outside any signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        Backend::Server server(options);
        const int bound = server.Start(host, port);
        if (bound < 0) {
            std::cerr << "moorfield-backend: cannot listen on " << host << ":" << port << "\n";
            return 1;
        }
        std::cout << "listening on " << host << ":" << bound << std::endl;
        // Said once, after the first line (which callers wait for).
        if (!options.storeKey && options.log)
            options.log("[Backend] no store key: every receipt is refused as not verified");
        int received = 0;
        sigwait(&stopSignals, &received);
        server.Stop();
    } catch (const std::exception& e) {
        std::cerr << "moorfield-backend: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
