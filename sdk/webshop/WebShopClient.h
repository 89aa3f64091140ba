#pragma once
// The web shop's payment client as the game calls it: the client's
// configuration, its records (products, purchased products with their
// receipt, errors) and the store client that opens the pay page for a payment
// token, reports what was bought, consumes it and reports paid purchases that
// were never consumed (the restore callback).
//
// Every callback comes exactly once per call, on the main thread, from a later
// frame than the call; none comes after Deinitialize. A callback may destroy
// the client that raised it.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Sdk::WebShop {

enum class LogLevel : int32_t { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// Where the shop is: its root as the game reaches it ("http://HOST:PORT/webshop")
// and the project the API paths name.
struct ClientSettings {
    std::string storeUrl;
    std::string projectId;
    // The API's base: root + "/api/v2/project/" + project.
    std::string ApiBaseUrl() const { return storeUrl + "/api/v2/project/" + projectId; }
};

struct ClientConfiguration {
    ClientSettings settings;
    LogLevel logLevel = LogLevel::Error;
    std::string userId;
    bool sandbox = false;
    std::string accessToken;
};

class ClientConfigurationBuilder {
public:
    explicit ClientConfigurationBuilder(ClientSettings settings) {
        _configuration.settings = std::move(settings);
    }
    ClientConfigurationBuilder& SetLogLevel(LogLevel level) {
        _configuration.logLevel = level;
        return *this;
    }
    ClientConfigurationBuilder& SetUserId(std::string userId) {
        _configuration.userId = std::move(userId);
        return *this;
    }
    ClientConfigurationBuilder& SetSandbox(bool sandbox) {
        _configuration.sandbox = sandbox;
        return *this;
    }
    ClientConfigurationBuilder& SetAccessToken(std::string token) {
        _configuration.accessToken = std::move(token);
        return *this;
    }
    ClientConfiguration Build() const { return _configuration; }

private:
    ClientConfiguration _configuration;
};

enum class PurchaseErrorCode : int32_t {
    None = 0,
    Internal = 1,
    Unknown = 2,
    Unauthorized = 3,
    Cancelled = 4
};

inline const char* ToString(PurchaseErrorCode code) {
    switch (code) {
        case PurchaseErrorCode::None:
            return "None";
        case PurchaseErrorCode::Internal:
            return "Internal";
        case PurchaseErrorCode::Unknown:
            return "Unknown";
        case PurchaseErrorCode::Unauthorized:
            return "Unauthorized";
        case PurchaseErrorCode::Cancelled:
            return "Cancelled";
    }
    return "Unknown";
}

struct PurchaseError {
    PurchaseErrorCode code = PurchaseErrorCode::None;
    std::string message;
};

struct Product {
    std::string sku;
};

// A bought product: the transaction id is the shop's order id, and the
// receipt is the JSON text {"Store": "xsolla", "TransactionID": order id}.
// The payment token is the one the order was paid through (empty when the
// shop did not say), so the game can tell which of its purchases it was.
struct PurchasedProduct {
    std::string sku;
    std::string transactionId;
    int32_t quantity = 1;
    std::string receipt;
    std::string paymentToken;
};

struct PurchaseArguments {
    std::string paymentToken;
    std::string externalId;
};

// The receipt of an order.
std::string ReceiptOf(const std::string& orderId);

using ProductsCallback =
    std::function<void(std::vector<Product> products, std::optional<PurchaseError> error)>;
using PurchaseCallback =
    std::function<void(std::optional<PurchasedProduct> product, std::optional<PurchaseError> error)>;
using ConsumeCallback = std::function<void(std::optional<PurchaseError> error)>;
// Called for each paid purchase that was never consumed.
using RestoreCallback = PurchaseCallback;

class StoreClient {
public:
    virtual ~StoreClient() = default;

    // The products of the client's SKU list that the shop sells, or an error.
    virtual void Initialize(ProductsCallback callback) = 0;
    // Opens the pay page of the payment token and reports the bought product,
    // or an error (Cancelled when the player cancelled the payment).
    virtual void PurchaseProduct(const std::string& sku, const PurchaseArguments& arguments,
                                 PurchaseCallback callback) = 0;
    // Marks the bought product as delivered; no error means consumed.
    virtual void ConsumeProduct(const std::string& sku, int32_t quantity, const std::string& transactionId,
                                ConsumeCallback callback) = 0;
    // Stops every call under way (their callbacks never come) and releases the client.
    virtual void Deinitialize() = 0;
};

}  // namespace Sdk::WebShop
