#pragma once
// What the store stand-in's tests share: a frame loop, a folder with a small
// catalogue, a scripted sheet, a listener that records every answer in order,
// and the store made over them (again, on the same folder, to play a restart).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "sdk/store/AppStore.h"
#include "sdk/store/LocalAppStore.h"
#include "sdk/store/PurchaseSheet.h"
#include "support/TempFolder.h"

namespace StoreTesting {

using namespace Sdk::Store;

inline const char* const kTestCatalogue = R"({"products": [
    {"id": "coins_small", "kind": "consumable", "price": "0.99", "currency": "USD", "title": "Coins", "description": "A few"},
    {"id": "coins_big", "kind": "consumable", "price": "4.99", "currency": "USD", "title": "More coins"},
    {"id": "no_ads", "kind": "nonConsumable", "price": "2.50", "currency": "EUR", "title": "No ads"},
    {"id": "seasonal", "storeId": "store.seasonal", "kind": "consumable", "price": "12", "currency": "CHF", "title": "Season"}
]})";

// Records the store's answers, in the order they came.
struct RecordingListener : StoreListener {
    std::vector<std::string> calls;
    StoreController* controller = nullptr;
    StoreExtensions* extensions = nullptr;
    std::vector<std::pair<InitializationFailureReason, std::string>> initFailures;
    std::vector<Product> purchases;
    std::vector<std::pair<Product, PurchaseFailureReason>> failures;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Pending;
    std::function<void(const PurchaseEvent&)> onPurchase;

    void OnInitialized(StoreController& c, StoreExtensions& e) override {
        calls.push_back("initialized");
        controller = &c;
        extensions = &e;
    }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) override {
        calls.push_back("initializeFailed");
        initFailures.emplace_back(reason, message);
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& event) override {
        calls.push_back("purchase " + event.purchasedProduct.definition.id);
        purchases.push_back(event.purchasedProduct);
        if (onPurchase)
            onPurchase(event);
        return answer;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        calls.push_back("failed " + product.definition.id + " " +
                        std::string(PurchaseFailureReasonName(reason)));
        failures.emplace_back(product, reason);
    }
};

class StoreTest : public ::testing::Test {
public:
    StoreTest() {
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        Engine::Files::WriteAtomic(cataloguePath(), kTestCatalogue);
    }

    std::string cataloguePath() const { return folder.dir() + "catalogue.json"; }
    std::string dataFolder() const { return folder.dir() + "store"; }
    std::string keyPath() const { return folder.dir() + "keys/store-key.pem"; }

    std::unique_ptr<LocalAppStore> MakeStore() {
        return std::make_unique<LocalAppStore>(
            LocalAppStoreOptions{cataloguePath(), dataFolder(), keyPath(), sheet});
    }
    static ConfigurationBuilder AllProducts() {
        ConfigurationBuilder builder;
        builder.AddProduct("coins_small", ProductKind::Consumable);
        builder.AddProduct("coins_big", ProductKind::Consumable);
        builder.AddProduct("no_ads", ProductKind::NonConsumable);
        builder.AddProduct(ProductDefinition{"seasonal", "store.seasonal", ProductKind::Consumable});
        return builder;
    }
    // A store made and brought up, its answers delivered.
    std::unique_ptr<LocalAppStore> StartStore(RecordingListener& to) {
        auto store = MakeStore();
        store->Initialize(to, AllProducts());
        Settle();
        return store;
    }
    // Runs frames until every answer queued now and after has been delivered.
    void Settle(int frames = 30) { driver.Step(frames); }

    Testing::TempFolder folder;
    Engine::Testing::FrameDriver driver;
    std::shared_ptr<ScriptedPurchaseSheet> sheet = std::make_shared<ScriptedPurchaseSheet>();
    RecordingListener listener;
};

}  // namespace StoreTesting
