#pragma once
// The store client over our own web shop (the backend's "/webshop" routes):
//
//   Initialize       GET  BASE/items/virtual_items: the client's SKUs the shop sells
//   PurchaseProduct  GET  BASE/payment/TOKEN: the order of the payment token; its pay
//                    page ("url", http or https only) opens through
//                    Engine::Application::OpenURL; then GET BASE/order/ORDER every
//                    pollSeconds until the order is paid (the product), cancelled
//                    (Cancelled) or the client gives up (Unknown)
//   ConsumeProduct   POST BASE/order/ORDER/consume
//   restore          GET  BASE/orders?status=paid at Initialize and every
//                    restoreSeconds: each paid order not yet consumed, once a run
//                    (again after its consume failed), never one that a
//                    PurchaseProduct of this client still follows
//
// BASE is ClientSettings::ApiBaseUrl(); every request carries the access token
// as "Authorization: Bearer TOKEN". Replies are read bounded (maxReplyBytes);
// a refusal of the token (401) is Unauthorized, any other refusal or a reply
// that does not read is Internal. Times are the engine's unscaled frame time.
//
// Threading: main thread.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sdk/webshop/WebShopClient.h"

namespace Sdk::WebShop {

struct LocalStoreClientOptions {
    double pollSeconds = 1.0;
    double restoreSeconds = 10.0;
    // How long a pay page is followed before the purchase ends as Unknown.
    double giveUpSeconds = 600.0;
    // The longest reply read, and the most orders one restore reads.
    std::size_t maxReplyBytes = 64 * 1024;
    std::size_t maxRestoredOrders = 100;
    // Whole seconds one request may take.
    int requestTimeoutSeconds = 20;
};

class LocalStoreClient final : public StoreClient {
public:
    LocalStoreClient(ClientConfiguration configuration, RestoreCallback restore,
                     std::vector<std::string> skus, LocalStoreClientOptions options = {});
    ~LocalStoreClient() override;

    void Initialize(ProductsCallback callback) override;
    void PurchaseProduct(const std::string& sku, const PurchaseArguments& arguments,
                         PurchaseCallback callback) override;
    void ConsumeProduct(const std::string& sku, int32_t quantity, const std::string& transactionId,
                        ConsumeCallback callback) override;
    void Deinitialize() override;

    struct State;

private:
    std::shared_ptr<State> _state;
};

// The client builder: a LocalStoreClient of the configuration.
std::unique_ptr<StoreClient> BuildStoreClient(const ClientConfiguration& configuration,
                                              RestoreCallback restore, std::vector<std::string> skus);

}  // namespace Sdk::WebShop
