// A player who keeps buying packs: the store service with the app store
// stand-in, the receipt check on a running server of ours, a handler that
// grants 100 ZoltCoins a pack, and a save file written whole on each save.
// The kill test kills it at random moments and starts it again on the same
// folder; it buys until its count of purchases is paid for, then exits 0.
//
//   store_purchase_worker FOLDER PORT SECRET COUNT
//
// The save ("save.json" in FOLDER): the balance, every order granted (one
// entry per grant, so a second grant shows), and the pending records.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "apps/backend/ClientFixture.h"
#include "apps/backend/Wire.h"
#include "backend/BackendClient.h"
#include "backend/BackendServiceCallConfiguration.h"
#include "boot/StoreReceiptRoutes.h"
#include "core/files/PlayerID.h"
#include "data/records/PurchaseConfigurationData.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/WebTransfers.h"
#include "player/records/PendingPurchaseRepository.h"
#include "save/GenericStore.h"
#include "sdk/store/LocalAppStore.h"
#include "sdk/store/PurchaseSheet.h"
#include "store/StoreService.h"
#include "store/VerifyReceiptService.h"

namespace {

using Status = Features::Store::IPurchaseFulfillmentHandler::FulfillmentStatus;

struct Save {
    double balance = 0;
    std::vector<std::string> granted;
    // Holds the records as they were loaded. From then on the repository has the current ones, and
    // writeSave takes them from there.
    nlohmann::json records = nlohmann::json::array();
};

std::string SavePath(const std::string& folder) {
    return folder + "/save.json";
}

Save ReadSave(const std::string& folder) {
    Save save;
    std::ifstream in(SavePath(folder));
    // No file means a first start: zero balance, nothing granted, no records.
    if (!in)
        return save;
    std::stringstream text;
    text << in.rdbuf();
    // Damaged text or an absent key throws, and nothing here catches it. The process then ends
    // instead of carrying on with an empty save, which would hide lost grants.
    const auto json = nlohmann::json::parse(text.str());
    save.balance = json.at("balance").get<double>();
    save.granted = json.at("granted").get<std::vector<std::string>>();
    save.records = json.at("records");
    return save;
}

class PackHandler final : public Features::Store::IPurchaseFulfillmentHandler {
public:
    explicit PackHandler(Save& save) : _save(save) {}
    Status TryFulfillPurchase(std::shared_ptr<IVerifiableProduct> product, VerifyReceiptResponseData, bool,
                              PurchaseFulfilledDelegate fulfilled) override {
        // Changes memory only; the grant lasts once saveAll has written the file. Repeated orders
        // are not filtered out, so the balance stays at 100 times the number of entries: three
        // grants give 300 and three ids.
        _save.balance += 100;
        _save.granted.push_back(product->transactionID());
        if (fulfilled)
            fulfilled(product);
        return Status::Success;
    }

private:
    Save& _save;
};

// Makes the minimal product that a purchase request needs. It is consumable, so the same id can be
// bought repeatedly.
std::shared_ptr<const IProduct> Asked(const std::string& id) {
    struct Product final : IProduct {
        std::string id;
        StoreProductKind IAPProductType() const override { return StoreProductKind::Consumable; }
        std::string productId() const override { return id; }
        std::string legacyProductId() const override { return ""; }
    };
    auto product = std::make_shared<Product>();
    product->id = id;
    return product;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: store_purchase_worker FOLDER PORT SECRET COUNT\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int port = std::atoi(argv[2]);
    const std::string secret = argv[3];
    // Text that is not a number gives 0, and the loop then ends as soon as the service is ready
    // and no purchase is open.
    const int count = std::atoi(argv[4]);

    Engine::Testing::FrameDriverOptions driverOptions;
    driverOptions.dataFolder = folder + "/game";
    driverOptions.frameSeconds = 0.05;
    Engine::Testing::FrameDriver driver(driverOptions);
    Moorfield::GenericStore::GenericStore identity;
    // The client code keeps a plain pointer to this local, which is why the normal exit clears it
    // at the end.
    BackendClient::UseStore(&identity);

    // A session for this device.
    {
        httplib::Client http("127.0.0.1", port);
        const Backend::Wire::Fields fields = {
            {"platform", "android"},
            {"clientVersion", "1.0.0"},
            {"platformId", Moorfield::Services::PlayerID::PlayerID::GetPlayerID()},
            {"gameServiceName", "playservices"},
            {"gameServiceId", ""},
            {"adId", "ad"},
            {"cachedUid", ""},
            {"sessionKey", ""}};
        const auto body =
            Backend::Wire::BuildSignedBody(fields, Backend::Wire::ClientPlatform::Android, secret);
        auto reply = http.Post("/loadUserData", body, "application/x-www-form-urlencoded");
        if (!reply || reply->status != 200) {
            std::fprintf(stderr, "no session: the server did not answer\n");
            return 3;
        }
        // Parsing without exceptions turns a body that is not JSON into a discarded value. That is
        // not an object, so it takes the exit with code 3 below.
        const auto json = nlohmann::json::parse(reply->body, nullptr, false);
        if (!json.is_object() || !json.contains("sessionKey")) {
            std::fprintf(stderr, "no session: %s\n", reply->body.c_str());
            return 3;
        }
        // The session has to be in the identity before the client sends anything.
        identity.SetSessionKey(json["sessionKey"].get<std::string>());
        identity.SetUid(std::to_string(json.value("uid", 0)));
    }
    BackendClient client(
        BackendServerTesting::ConfigurationAt("http://127.0.0.1:" + std::to_string(port) + "/"));
    // The same secret that signed the session request above.
    client.SetSecretForTests(secret);
    client.SetHooks({{}, {}, [] { return std::string("1.0.0"); }});

    auto sheet = std::make_shared<Sdk::Store::ScriptedPurchaseSheet>();
    Sdk::Store::LocalAppStore appStore(Sdk::Store::LocalAppStoreOptions{
        folder + "/catalogue.json", folder + "/store", folder + "/store-key.pem", sheet});
    if (!appStore.problem().empty()) {
        std::fprintf(stderr, "the store did not open: %s\n", appStore.problem().c_str());
        return 4;
    }

    Save save = ReadSave(folder);
    auto repository = std::make_shared<PendingPurchaseRepository>();
    // Rebuilds the pending records from the short keys that writeSave uses: t transaction, r
    // reference, p product, y type, s state. What is not saved gets a fixed value, and the time
    // becomes the time of this start.
    for (const auto& r : save.records) {
        repository->AddPurchase(r.at("t"), r.at("r"), r.at("p"), r.at("y"), "", std::nullopt, "[]",
                                Engine::DateTime::UtcNow());
        // AddPurchase takes no state, so the saved one is set on the record just added. It is
        // stored as a number, so renumbering the enum would change the meaning of existing saves.
        repository->PendingPurchases().back()->SetTransactionState(
            static_cast<PendingPurchaseData::TransactionState>(r.at("s").get<int>()));
    }
    const auto writeSave = [&] {
        nlohmann::json records = nlohmann::json::array();
        for (const auto& r : repository->PendingPurchases())
            records.push_back({{"t", r->TransactionId()},
                               {"r", r->ReferenceId()},
                               {"p", r->ProductId()},
                               {"y", r->ProductType()},
                               {"s", r->State()}});
        // The grants and the pending records go into one file, replaced in one atomic step.
        // Written separately, a kill between the two writes could leave a granted order whose
        // record still looks unpaid, or the reverse.
        const nlohmann::json json = {
            {"balance", save.balance}, {"granted", save.granted}, {"records", records}};
        try {
            Engine::Files::WriteAtomic(SavePath(folder), json.dump());
            return true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the save was not written: %s\n", e.what());
            // The result reaches the service through saveAll, so it learns that the grant is not
            // on disk.
            return false;
        }
    };

    PurchaseConfigurationData products;
    auto pack = std::make_shared<StorePurchaseData>();
    pack->_productReferenceName = "zoltcoins_pack_1";
    pack->_productId = "zoltcoins_pack_1";
    products.AddProductToArray(pack);

    BackendReceiptRoutes routes([&client] { return &client; });
    VerifyReceiptService verifier(routes, [] { return 1; });
    PackHandler handler(save);
    auto* service = Engine::Node::Create("Store")->AddComponent<StoreService>();
    StoreService::Dependencies deps;
    deps.appStore = &appStore;
    deps.verifier = &verifier;
    deps.purchaseConfiguration = [&products] { return &products; };
    deps.pendingPurchases = [&repository] { return repository; };
    // Answers before it returns: the file is written, or has failed, by the time done runs.
    deps.saveAll = [&](std::function<void(bool)> done) { done(writeSave()); };
    service->SetDependencies(std::move(deps));
    // The dependencies and the handler are set before Initialize, so a purchase that the service
    // takes up again at its start finds the records and someone to grant it.
    service->SetFulfillmentHandlers({&handler});
    service->Initialize();

    // Buys until the store has been paid `count` times and holds nothing open.
    int frames = 0;
    // Counts the settled frames on which a purchase was still open. Busy frames neither add to it
    // nor reset it.
    int idleFrames = 0;
    int betweenFrames = 0;
    for (;;) {
        // The frames wait for the network as a device's would: a transfer
        // under way finishes (or times out) in real time before the next frame.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Engine::Testing::UnfinishedWebTransfers() > 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        driver.Step();
        // An upper bound on the run: 200000 frames of 0.05 s are 10000 s of game time.
        if (++frames > 200000) {
            std::fprintf(stderr, "the purchases never ended\n");
            return 5;
        }
        if (!service->initialized() || service->purchasing() || appStore.queuedAnswers() > 0)
            continue;
        // Counts open purchases as well, but the comparison with count is reached only when none
        // are open. With count 3, two confirmed and one open, paid is 3 and the loop still goes on
        // until the last one is confirmed.
        const int paid = static_cast<int>(appStore.ledger().confirmed.size() + appStore.ledger().open.size());
        if (!appStore.ledger().open.empty()) {
            // A purchase left open (its verification failed: the server was
            // down) comes back at the next start, as on a device: ask for one.
            if (++idleFrames > 40) {
                // Reached on the 41st such frame, about 2 s of game time, which leaves a slow
                // confirmation some room before a restart is asked for.
                writeSave();
                std::printf("restart: a purchase is left open\n");
                return 10;
            }
            continue;
        }
        idleFrames = 0;
        if (paid >= count)
            break;
        // A player takes a moment between two purchases.
        if (++betweenFrames < 3)
            continue;
        // Two settled frames are skipped and the third one buys; the count then starts again for
        // the next purchase.
        betweenFrames = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Only starts the purchase; the following frames carry it through. If it ends without a
        // payment, paid does not grow and the loop asks again.
        service->PurchaseProduct(PurchaseRequest(Asked("zoltcoins_pack_1"), "pack", "zoltcoins_pack_1", "",
                                                 StorePurchaseData::PurchaseType::ZoltCoins),
                                 PurchaseArgs(100, "1", {}, {}, "Worker"), "");
    }
    writeSave();
    std::printf("done %d\n", count);
    BackendClient::UseStore(nullptr);
    return 0;
}
