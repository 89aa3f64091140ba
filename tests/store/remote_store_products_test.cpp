// The backend's list of extra store products: the reply's forms, its
// failures, and that a failed list leaves the store its configured products.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/RemoteStoreProductSettings.h"

namespace remote_store_products_test {

namespace {

using States = RemoteStoreProductSettings::States;

// Returns the ids in the configuration's order and, on the way, checks what a remote product is
// given by default: consumable, of type Promo and without a legacy id.
std::vector<std::string> Ids(const RemoteStoreConfig& config) {
    std::vector<std::string> ids;
    for (const auto& product : config._products) {
        EXPECT_EQ(product.IAPProductType(), StoreProductKind::Consumable);
        EXPECT_EQ(product.productType(), StorePurchaseData::PurchaseType::Promo);
        EXPECT_EQ(product.legacyProductId(), "");
        ids.push_back(product.productId());
    }
    return ids;
}

TEST(RemoteStoreProducts, TheListAndTheSkuPairsGiveEachIdOnce) {
    // "b" stands both in the list and as a key of the pairs but is taken once; "c" is known only
    // as that pair's value and is added after the list's ids, giving a, b, c.
    const auto config = RemoteStoreProductsJsonParser::Parse(Engine::ParseJson(
        R"({"productIdList": ["a", "b"], "productIdsAndSKUs": {"b": "c"}, "enabledWappierCountries": ["DE", "FR"]})"));
    EXPECT_EQ(Ids(config), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(config.internationalCountryCodes(), (std::vector<std::string>{"DE", "FR"}));
}

TEST(RemoteStoreProducts, RepliesThatDoNotReadAreRefused) {
    // The first three replies each lack one of the three required keys. The others have a wrong
    // type in one place: a string for the list, an object for an id, null for a SKU, a number for
    // a country, and an array as the root.
    const char* const replies[] = {
        R"({"productIdList": ["a"], "productIdsAndSKUs": {}})",
        R"({"productIdList": ["a"], "enabledWappierCountries": []})",
        R"({"productIdsAndSKUs": {}, "enabledWappierCountries": []})",
        R"({"productIdList": "a", "productIdsAndSKUs": {}, "enabledWappierCountries": []})",
        R"({"productIdList": [{"id": "a"}], "productIdsAndSKUs": {}, "enabledWappierCountries": []})",
        R"({"productIdList": [], "productIdsAndSKUs": {"a": null}, "enabledWappierCountries": []})",
        R"({"productIdList": [], "productIdsAndSKUs": {}, "enabledWappierCountries": [1.5]})",
        R"([])",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        EXPECT_THROW(RemoteStoreProductsJsonParser::Parse(Engine::ParseJson(reply)), std::invalid_argument);
    }
    // The id list is the last key and left open, so the loop can append to it and the closing
    // brackets are added at the parse.
    std::string huge = R"({"productIdsAndSKUs": {}, "enabledWappierCountries": [], "productIdList": [)";
    // Running up to and including kMaxRemoteProducts gives one id more than allowed. The ids p0,
    // p1 and so on are all different, so dropping duplicates can't bring the count back under the
    // limit.
    for (std::size_t i = 0; i <= kMaxRemoteProducts; ++i)
        huge += (i ? ",\"p" : "\"p") + std::to_string(i) + "\"";
    EXPECT_THROW(RemoteStoreProductsJsonParser::Parse(Engine::ParseJson(huge + "]}")), std::invalid_argument);
}

TEST(RemoteStoreProducts, TheSettingsEndReadOrFailedAndAnswerOnlyTheirLastAsk) {
    std::vector<RemoteStoreProductSettings::ReplyAction> replies;
    std::vector<RemoteStoreProductSettings::ErrorAction> errors;
    // Instead of answering, the request function stores both callbacks of each ask, so the test
    // chooses when an answer comes and to which ask it belongs.
    RemoteStoreProductSettings settings([&](auto onReply, auto onError) {
        replies.push_back(std::move(onReply));
        errors.push_back(std::move(onError));
    });
    settings.Initialize();
    EXPECT_EQ(settings.state(), States::Initializing);
    EXPECT_FALSE(settings.isInitialized());
    // This reply has no "enabledWappierCountries", which the parser refuses by throwing. The
    // settings turn that into their error state; isInitialized then means that the ask has ended,
    // not that it succeeded.
    replies.back()(Engine::ParseJson(R"({"productIdList": ["a"], "productIdsAndSKUs": {}})"));
    EXPECT_EQ(settings.state(), States::ErrorRetrievingProducts);
    EXPECT_TRUE(settings.isInitialized());
    EXPECT_FALSE(settings.hasRetrievedProductsSuccesfully());

    settings.Initialize();
    // errors.front() belongs to the first ask while the second is open, so it must leave the state
    // at Initializing.
    errors.front()(BackendError(BackendError::BackendErrorTypeKey::WWW, "late"));
    EXPECT_EQ(settings.state(), States::Initializing) << "an earlier ask's answer counted";
    replies.back()(Engine::ParseJson(
        R"({"productIdList": ["a"], "productIdsAndSKUs": {}, "enabledWappierCountries": []})"));
    EXPECT_TRUE(settings.hasRetrievedProductsSuccesfully());
    EXPECT_EQ(settings.remoteStoreConfig()->count(), 1);

    // With no request function there is nobody to wait for, so Initialize ends directly in the
    // error state.
    RemoteStoreProductSettings none(nullptr);
    none.Initialize();
    EXPECT_EQ(none.state(), States::ErrorRetrievingProducts);
}

}  // namespace

}  // namespace remote_store_products_test
