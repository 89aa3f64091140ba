// A player who keeps buying a pack through the web shop: the purchase manager
// with the payment client over a running server of ours, the receipt check on
// the same server, a fulfilment that grants 100 ZoltCoins a pack, and a save
// file written whole on each save. In place of the browser, an opener that
// pays the pay page, cancels it or leaves it open, at random, a few frames
// after it opened. The kill test kills it at random moments and starts it
// again on the same folder; it buys until COUNT orders are granted and the
// shop holds no paid order that was not consumed, then exits 0.
//
//   webshop_purchase_worker FOLDER PORT SECRET COUNT SEED
//
// The save ("save.json" in FOLDER): the balance, every order granted (one
// entry per grant, so a second grant shows), and the pending records.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "apps/backend/ClientFixture.h"
#include "apps/backend/Wire.h"
#include "backend/BackendClient.h"
#include "boot/StoreReceiptRoutes.h"
#include "core/files/PlayerID.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/WebTransfers.h"
#include "save/GenericStore.h"
#include "sdk/webshop/LocalStoreClient.h"
#include "support/FakeGSObjectStore.h"
#include "webshop/XsollaPurchaseManager.h"

namespace {

using namespace Moorfield::Services::ExternalPayment;

constexpr const char* kSku = "hc_pack_1";
constexpr const char* kProduct = "zoltcoins_pack_1";

// The balance and the list of grants move together, 100 for each entry, so a reader can check one
// against the other. Records start as an empty array, which lets a first start loop over them like
// any other.
struct Save {
    double balance = 0;
    std::vector<std::string> granted;
    nlohmann::json records = nlohmann::json::array();
};

std::string SavePath(const std::string& folder) {
    return folder + "/save.json";
}

Save ReadSave(const std::string& folder) {
    Save save;
    std::ifstream in(SavePath(folder));
    // No file means a first start with nothing bought. A file that exists must parse and hold all
    // three keys; otherwise the exception ends the worker instead of letting it begin again from
    // zero.
    if (!in)
        return save;
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str());
    save.balance = json.at("balance").get<double>();
    save.granted = json.at("granted").get<std::vector<std::string>>();
    save.records = json.at("records");
    return save;
}

// A catalogue of one item, enough for the manager without fetching lists. GetPayload knows only
// kSku, while the price and SKU lookups give the same answer whatever they are asked.
class FakeCatalogue final : public XsollaCatalogue {
public:
    std::vector<std::string> GetAllProductIDs() const override { return {kSku}; }
    std::optional<XsollaProductPayload> GetPayload(const std::string& sku) const override {
        if (sku != kSku)
            return std::nullopt;
        return XsollaProductPayload("Pouch of ZoltCoins", "0.99", "USD", sku);
    }
    std::optional<std::string> GetPrice(const std::string&) const override { return "0.99"; }
    double GetUsdPrice(const std::string&) const override { return 0.99; }
    std::string GetXsollaProductID(const std::string&) const override { return kSku; }
    BonusCurrency GetBonusCurrency(ExternalPaymentAvailableFeature, double,
                                   const IBonusCurrencyCalculatorExtraArgs*) const override {
        return {};
    }
};

// Keeps a reference to the caller's Save, so that Save must outlive the manager that owns this
// object; main declares it earlier for that reason.
class PackFulfillment final : public IExternalPurchaseFulfillment {
public:
    explicit PackFulfillment(Save& save) : _save(save) {}
    ExternalPaymentAvailableFeature Feature() const override {
        return ExternalPaymentAvailableFeature::StoreHardCurrency;
    }
    // Grants in memory only; the disk follows at the next writeSave, and a kill before then loses
    // the grant. Nothing here filters a repeated transaction: the same id twice gives two entries
    // and 200, which is how a double grant becomes visible.
    Outcome OnPurchaseComplete(const std::shared_ptr<BasePendingPurchase>&,
                               const Sdk::WebShop::PurchasedProduct& product, GrantedLater) override {
        _save.balance += 100;
        _save.granted.push_back(product.transactionId);
        return Outcome::Granted;
    }

private:
    Save& _save;
};

// Used both for new purchases and for those rebuilt from the save. All fields are fixed, so the
// payment token is the one thing that tells two records apart and the only one that has to be
// saved.
std::shared_ptr<BasePendingPurchase> NewRecord() {
    return std::make_shared<StoreHcExternalPendingPurchase>(
        kProduct, kProduct, kSku, kProduct, "hc", UserDataContent::Permanent, "mainGame",
        Reward(::RewardType::None, ::CardType::None, UserDataContent::Permanent, std::nullopt, std::nullopt,
               0),
        std::vector<Reward>{});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: webshop_purchase_worker FOLDER PORT SECRET COUNT SEED\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int port = std::atoi(argv[2]);
    const std::string secret = argv[3];
    // Counts grants over all starts on this folder. With 0 nothing new is bought and the worker
    // only finishes what is open.
    const size_t count = static_cast<size_t>(std::atoi(argv[4]));
    std::mt19937 random(static_cast<unsigned>(std::atoi(argv[5])));

    Engine::Testing::FrameDriverOptions driverOptions;
    driverOptions.dataFolder = folder + "/game";
    driverOptions.frameSeconds = 0.1;
    Engine::Testing::FrameDriver driver(driverOptions);
    Testing::FakeGSObjectStore records;
    Moorfield::GenericStore::GenericStore identity;
    BackendClient::UseStore(&identity);

    // A session for this device, and the web shop's access token of it.
    httplib::Client http("127.0.0.1", port);
    http.set_read_timeout(5, 0);
    // Adds the fields common to each request, then signs, so the signature covers them too. No
    // reply or a status other than 200 gives null, and a body that does not parse gives a
    // discarded value; is_object() is false for both, which is what the callers test.
    const auto signedPost = [&](const std::string& route, Backend::Wire::Fields fields,
                                const std::string& session) {
        fields.emplace_back("platform", "android");
        fields.emplace_back("clientVersion", "1.0.0");
        fields.emplace_back("platformId", Moorfield::Services::PlayerID::PlayerID::GetPlayerID());
        fields.emplace_back("gameServiceName", "playservices");
        fields.emplace_back("gameServiceId", "");
        fields.emplace_back("adId", "ad");
        fields.emplace_back("cachedUid", "");
        fields.emplace_back("sessionKey", session);
        const auto body =
            Backend::Wire::BuildSignedBody(fields, Backend::Wire::ClientPlatform::Android, secret);
        auto reply = http.Post(("/" + route).c_str(), body, "application/x-www-form-urlencoded");
        return reply && reply->status == 200 ? nlohmann::json::parse(reply->body, nullptr, false)
                                             : nlohmann::json();
    };
    // The first call has no session yet and sends an empty one; its reply supplies the key that
    // the xsollaLogin call needs.
    const auto load = signedPost("loadUserData", {}, "");
    if (!load.is_object() || !load.contains("sessionKey")) {
        std::fprintf(stderr, "no session\n");
        return 3;
    }
    const std::string session = load["sessionKey"].get<std::string>();
    identity.SetSessionKey(session);
    identity.SetUid(std::to_string(load.value("uid", 0)));
    const auto login = signedPost("xsollaLogin", {}, session);
    const std::string accessToken = login.is_object() ? login.value("token", "") : "";
    if (accessToken.empty()) {
        std::fprintf(stderr, "no access token\n");
        return 3;
    }
    BackendClient client(
        BackendServerTesting::ConfigurationAt("http://127.0.0.1:" + std::to_string(port) + "/"));
    client.SetSecretForTests(secret);
    client.SetHooks({{}, {}, [] { return std::string("1.0.0"); }});
    BackendReceiptRoutes routes([&client] { return &client; });

    Save save = ReadSave(folder);
    auto repository = std::make_shared<ExternalPendingPurchaseRepository>();
    // Pending purchases of the earlier run go back into the repository before the manager is
    // built, so it starts with them in place.
    for (const auto& r : save.records) {
        auto record = NewRecord();
        record->SetPaymentToken(r.at("token").get<std::string>());
        repository->TryAddPurchase(record);
    }
    // Grants and pending records go out in the same write, so a later start never reads one
    // without the matching other. A failed write is returned as false, not thrown, because
    // saveBoth has to pass it on to the manager.
    const auto writeSave = [&] {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& r : repository->PendingPurchases())
            list.push_back({{"token", r->PaymentToken()}});
        const nlohmann::json json = {{"balance", save.balance}, {"granted", save.granted}, {"records", list}};
        try {
            Engine::Files::WriteAtomic(SavePath(folder), json.dump());
            return true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the save was not written: %s\n", e.what());
            return false;
        }
    };

    // The browser: acts on the page a few frames after it opened.
    std::string openPage;
    int pageFrames = 0;
    Engine::Application::SetUrlOpener([&](const std::string& url) {
        openPage = url;
        pageFrames = std::uniform_int_distribution<int>(0, 20)(random);
    });
    const std::string api = "/webshop/api/v2/project/moorfield";
    const httplib::Headers bearer{{"Authorization", "Bearer " + accessToken}};

    XsollaPurchaseManager::Dependencies deps;
    deps.buildStoreClient = [](const Sdk::WebShop::ClientConfiguration& configuration,
                               Sdk::WebShop::RestoreCallback restore, std::vector<std::string> skus) {
        Sdk::WebShop::LocalStoreClientOptions options;
        options.restoreSeconds = 2;
        options.requestTimeoutSeconds = 5;
        return std::unique_ptr<Sdk::WebShop::StoreClient>(
            new Sdk::WebShop::LocalStoreClient(configuration, std::move(restore), std::move(skus), options));
    };
    // The manager and writeSave must share this one repository, or records the manager adds would
    // not reach the file.
    deps.pendingPurchases = [&repository] { return repository; };
    deps.userId = [&identity] { return identity.uid(); };
    // Posts on the frame thread and returns a task that is already complete. A reply that is not a
    // JSON object throws; an object without a token yields an empty string.
    deps.getPaymentToken = [&](const std::string& sku, const Sdk::WebShop::ClientSettings&,
                               Engine::CancellationToken) {
        auto reply = http.Post((api + "/payment/item/" + sku).c_str(), bearer, R"({"sandbox":false})",
                               "application/json");
        const auto json = reply && reply->status == 200 ? nlohmann::json::parse(reply->body, nullptr, false)
                                                        : nlohmann::json();
        if (!json.is_object())
            throw std::runtime_error("no payment token");
        return Engine::FromResult(json.value("token", std::string()));
    };
    // Calls done before it returns: nullopt for a written save, a message for one that failed.
    deps.saveBoth = [&](std::function<void(std::optional<std::string>)> done) {
        done(writeSave() ? std::nullopt : std::optional<std::string>("[SaveError] not written"));
    };
    deps.receiptBackend = &routes;
    deps.level = [] { return 1; };
    deps.contentMode = [] { return UserDataContent::Permanent; };
    XsollaPurchaseManager::FulfillmentMap map;
    map[ExternalPaymentAvailableFeature::StoreHardCurrency] = std::make_unique<PackFulfillment>(save);
    auto manager = std::make_shared<XsollaPurchaseManager>(Sdk::WebShop::LogLevel::Error,
                                                           std::make_shared<FakeCatalogue>(), true,
                                                           std::move(deps), std::move(map));
    auto initialize = manager->Initialize(
        {"http://127.0.0.1:" + std::to_string(port) + "/webshop", "moorfield"}, accessToken, {});
    // Holds the purchase tasks without reading their results. A cancelled or failed purchase needs
    // no handling here, since progress is measured by the grants alone.
    std::vector<Engine::Async<void>> purchases;

    int frames = 0, idleFrames = 0;
    for (;;) {
        // Waits in real time for open transfers before each step, so frames do not race ahead of
        // the network. After five seconds it steps anyway, and a stuck transfer cannot stop the
        // loop.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Engine::Testing::UnfinishedWebTransfers() > 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        driver.Step();
        // A bound on a run that gets nowhere: 200000 frames at no less than 2 ms each are at least
        // 400 seconds.
        if (++frames > 200000) {
            std::fprintf(stderr, "the purchases never ended\n");
            return 5;
        }
        // The count goes down only while a page is open. A draw of 0 acts at the first check after
        // opening; a draw of 2 is seen as 2, 1, 0 and acts at the third.
        if (!openPage.empty() && pageFrames-- <= 0) {
            // Keeps the path alone, as http already has the host and port. The URL must contain
            // /webshop/; without it substr would throw.
            const std::string page = openPage.substr(openPage.find("/webshop/"));
            openPage.clear();
            // Of 0 to 99, 0 to 69 pays, 70 to 84 cancels and 85 to 99 does nothing: 70, 15 and 15
            // percent. A draw of 72 cancels.
            const int choice = std::uniform_int_distribution<int>(0, 99)(random);
            if (choice < 70)
                http.Post((page + "/pay").c_str(), "", "application/x-www-form-urlencoded");
            else if (choice < 85)
                http.Post((page + "/cancel").c_str(), "", "application/x-www-form-urlencoded");
            // else: the player closed the browser
        }
        // Holds back both a new purchase and the end check, so the worker never finishes with a
        // purchase under way.
        if (!manager->IsInitialized() || manager->IsWaitingPurchase())
            continue;
        if (save.granted.size() < count) {
            idleFrames = 0;
            purchases.push_back(manager->Purchase(kSku, NewRecord(), "", {}));
            continue;
        }
        // Done once the shop holds nothing paid that was not consumed.
        auto paid = http.Get((api + "/orders?status=paid").c_str(), bearer);
        const auto json = paid && paid->status == 200 ? nlohmann::json::parse(paid->body, nullptr, false)
                                                      : nlohmann::json();
        // A failed or unreadable answer is not taken as an empty list; it counts as one more idle
        // frame and the shop is asked again.
        if (json.is_object() && json["orders"].empty())
            break;
        // A paid order no recovery of this run takes (its report came once):
        // the next start reports it again, as on a device.
        if (++idleFrames > 200) {
            writeSave();
            std::printf("restart: a paid order is left\n");
            return 10;
        }
    }
    writeSave();
    std::printf("done %zu\n", save.granted.size());
    // The manager stops while the client, routes and repository it uses still exist.
    manager->Dispose();
    // BackendClient was given a pointer to the local identity store, which must not stay behind
    // once main returns.
    BackendClient::UseStore(nullptr);
    return 0;
}
