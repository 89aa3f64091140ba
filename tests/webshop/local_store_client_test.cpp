// The payment client over a scripted shop on loopback: the products of its
// SKU list, a purchase followed from the payment token's order to its paid,
// cancelled or refused end, the pay page opened only when it is a web
// address, the paid orders reported once a run (again after a failed
// consume), and nothing reported after Deinitialize.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/testing/FrameDriver.h"
#include "sdk/webshop/LocalStoreClient.h"
#include "support/LoopbackServer.h"
#include "support/WebTestDriving.h"

namespace local_store_client_test {

namespace {

using namespace Sdk::WebShop;

// The token is part of the payment route's path, so the scripted shop answers for this exact text
// and no other.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

class LocalStoreClientTest : public ::testing::Test {
protected:
    // Registers the scripted routes before a client exists. The handlers copy base and authorized,
    // because those locals end with the constructor, and reach the changeable answers through
    // this.
    LocalStoreClientTest() {
        auto& http = shop.server();
        const std::string base = "/webshop/api/v2/project/moorfield";
        // On a wrong token this has already written the 401 reply when it returns false, so a
        // handler must return at once and leave the response alone.
        const auto authorized = [](const httplib::Request& req, httplib::Response& res) {
            if (req.get_header_value("Authorization") == "Bearer access")
                return true;
            res.status = 401;
            res.set_content(R"({"statusCode":401,"errorMessage":"the token is not good"})",
                            "application/json");
            return false;
        };
        // The shop offers two SKUs while the client below is made with a list of one, so a test
        // can see that "other" is left out.
        http.Get(base + "/items/virtual_items", [=](const httplib::Request& req, httplib::Response& res) {
            if (authorized(req, res))
                res.set_content(R"({"has_more":false,"items":[{"sku":"hc_pack_1"},{"sku":"other"}]})",
                                "application/json");
        });
        // The order names hc_pack_1 whatever the client asked to buy, and that is how a test gets
        // an order for another item. The lock is needed because httplib runs handlers on its own
        // threads while a test changes payPage.
        http.Get(base + "/payment/" + kToken, [=, this](const httplib::Request& req, httplib::Response& res) {
            if (!authorized(req, res))
                return;
            std::lock_guard lock(mutex);
            res.set_content(R"({"order_id":5,"status":"new","sku":"hc_pack_1","url":")" + payPage + "\"}",
                            "application/json");
        });
        // The client follows the order here after the pay page opens. A test moves the purchase
        // along by changing status between two runs of frames.
        http.Get(base + "/order/5", [=, this](const httplib::Request& req, httplib::Response& res) {
            if (!authorized(req, res))
                return;
            std::lock_guard lock(mutex);
            res.set_content(R"({"order_id":5,"status":")" + status + "\",\"sku\":\"hc_pack_1\"}",
                            "application/json");
        });
        // Counts the authorized requests for paid orders. The counter is atomic because a test
        // reads it without taking the mutex.
        http.Get(base + "/orders", [=, this](const httplib::Request& req, httplib::Response& res) {
            if (!authorized(req, res))
                return;
            ++restores;
            std::lock_guard lock(mutex);
            res.set_content(paidOrders, "application/json");
        });
        // Takes any numeric order id and answers with the status a test has chosen. It does not
        // change paidOrders, so a consumed order stays in the list until a test rewrites it.
        http.Post(base + R"(/order/(\d+)/consume)",
                  [=, this](const httplib::Request& req, httplib::Response& res) {
                      if (!authorized(req, res))
                          return;
                      std::lock_guard lock(mutex);
                      res.status = consumeStatus;
                      res.set_content("{}", "application/json");
                  });
        // The opener belongs to the application and not to this fixture, and it captures this. The
        // destructor has to take it out again, or a later test could call into a fixture that is
        // gone.
        Engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    ~LocalStoreClientTest() override { Engine::Application::SetUrlOpener(nullptr); }

    // Each call gives a separate client on the same shop. A restored purchase is written down as
    // transaction id, slash, payment token, for example "7/a", and calls without a product are not
    // recorded. A token other than "access" makes the routes above answer 401.
    std::unique_ptr<LocalStoreClient> Client(const std::string& accessToken = "access") {
        ClientConfiguration configuration =
            ClientConfigurationBuilder(
                {"http://127.0.0.1:" + std::to_string(shop.port()) + "/webshop", "moorfield"})
                .SetAccessToken(accessToken)
                .Build();
        LocalStoreClientOptions options;
        // Short enough for a test to step through: at an eighth of a second a frame, 2 seconds are
        // 16 frames, so the runs of 40 frames below span more than two rounds.
        options.restoreSeconds = 2;
        return std::make_unique<LocalStoreClient>(
            configuration,
            [this](std::optional<PurchasedProduct> product, std::optional<PurchaseError>) {
                if (product)
                    restored.push_back(product->transactionId + "/" + product->paymentToken);
            },
            std::vector<std::string>{"hc_pack_1"}, options);
    }
    void Step(int frames) { Testing::StepSettled(driver, shop, frames); }

    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
    Testing::LoopbackServer shop;
    std::mutex mutex;
    std::string payPage = "http://127.0.0.1/webshop/pay/" + std::string(kToken);
    std::string status = "new";
    std::string paidOrders = R"({"orders":[]})";
    int consumeStatus = 200;
    std::atomic<int> restores{0};
    std::vector<std::string> opened;
    std::vector<std::string> restored;
};

TEST_F(LocalStoreClientTest, InitializeAnswersTheProductsOfItsSkuList) {
    auto client = Client();
    std::vector<std::string> skus;
    std::optional<PurchaseError> error;
    bool answered = false;
    client->Initialize([&](std::vector<Product> products, std::optional<PurchaseError> e) {
        answered = true;
        // Only the SKUs are kept, as the scripted items carry no other key.
        for (const auto& p : products)
            skus.push_back(p.sku);
        error = e;
    });
    EXPECT_FALSE(answered) << "callbacks come in a later frame";
    Step(4);
    ASSERT_TRUE(answered);
    EXPECT_FALSE(error);
    EXPECT_EQ(skus, std::vector<std::string>{"hc_pack_1"});

    // A second client with a token the shop refuses. The checks above showed that error was still
    // empty, so a value in it now comes from this client.
    auto refused = Client("expired");
    refused->Initialize([&](std::vector<Product>, std::optional<PurchaseError> e) { error = e; });
    Step(4);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, PurchaseErrorCode::Unauthorized);
}

TEST_F(LocalStoreClientTest, APurchaseEndsAsItsOrderDoes) {
    // An empty code means the purchase must end with a product; otherwise it must end with that
    // error. The field opens says whether the page address is one that may reach the opener.
    struct Case {
        const char* name;
        std::string page;
        std::string end;  // the order's status once the player has acted
        std::optional<PurchaseErrorCode> code;
        bool opens;
    };
    // The last two rows have "paid" as their end, but it is never applied: their page does not
    // open, so the shop's status stays "new" and the error comes from the address alone. An order
    // already "consumed" is an error as well, not a second success.
    const Case cases[] = {
        {"paid", "http://127.0.0.1/webshop/pay/x", "paid", std::nullopt, true},
        {"cancelled", "https://127.0.0.1/webshop/pay/x", "cancelled", PurchaseErrorCode::Cancelled, true},
        {"consumed elsewhere", "http://127.0.0.1/webshop/pay/x", "consumed", PurchaseErrorCode::Internal,
         true},
        {"not a web page", "file:///etc/passwd", "paid", PurchaseErrorCode::Internal, false},
        {"a script", "javascript:alert(1)", "paid", PurchaseErrorCode::Internal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The braces end the lock before any frame runs. The handlers take the same mutex, so
            // holding it while stepping would leave the client's requests waiting.
            std::lock_guard lock(mutex);
            payPage = c.page;
            status = "new";
        }
        // The opened list belongs to the fixture and would otherwise still hold the pages of
        // earlier rows.
        opened.clear();
        auto client = Client();
        std::optional<PurchasedProduct> product;
        std::optional<PurchaseError> error;
        bool answered = false;
        client->PurchaseProduct("hc_pack_1", {kToken, ""}, [&](auto p, auto e) {
            answered = true;
            product = p;
            error = e;
        });
        // Enough frames for the token to be turned into an order and the page to open. The rows
        // with a refused address already end within this run.
        Step(12);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_FALSE(answered) << "the page is still open";
            // The player's action on the page is played by changing the order's status. This lock
            // ends with the if block, before the next frames ask for the order.
            std::lock_guard lock(mutex);
            status = c.end;
        }
        Step(12);
        ASSERT_TRUE(answered);
        if (c.code) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, *c.code);
        } else {
            // The transaction id is the shop's numeric order id written as text, and the receipt
            // carries that same id. The payment token is the one passed to PurchaseProduct, since
            // the order's reply has none.
            ASSERT_TRUE(product);
            EXPECT_EQ(product->sku, "hc_pack_1");
            EXPECT_EQ(product->transactionId, "5");
            EXPECT_EQ(product->quantity, 1);
            EXPECT_EQ(product->receipt, R"({"Store":"xsolla","TransactionID":"5"})");
            EXPECT_EQ(product->paymentToken, kToken);
        }
    }
}

TEST_F(LocalStoreClientTest, ABadPaymentTokenOrAnotherItemsOrderIsRefused) {
    auto client = Client();
    std::vector<PurchaseErrorCode> codes;
    // This token would climb out of the payment path if it were put into the address unchanged.
    // The second purchase has a good token, but the order behind it is for hc_pack_1 while
    // hc_pack_2 was asked for.
    client->PurchaseProduct("hc_pack_1", {"../../admin", ""},
                            [&](auto, auto e) { codes.push_back(e->code); });
    client->PurchaseProduct("hc_pack_2", {kToken, ""}, [&](auto, auto e) { codes.push_back(e->code); });
    Step(8);
    EXPECT_EQ(codes,
              (std::vector<PurchaseErrorCode>{PurchaseErrorCode::Internal, PurchaseErrorCode::Internal}));
    // Neither purchase may get as far as the pay page, even though the second one's order carries
    // a valid address.
    EXPECT_TRUE(opened.empty());
}

TEST_F(LocalStoreClientTest, PaidOrdersAreReportedOnceARunAndAgainAfterAFailedConsume) {
    {
        std::lock_guard lock(mutex);
        // Orders 7 and 8 are complete. The third has its id as a text and no token, and the last
        // has neither id nor SKU. Those two must drop out without taking the good ones with them.
        paidOrders = R"({"orders":[{"order_id":7,"status":"paid","sku":"hc_pack_1","token":"a"},)"
                     R"({"order_id":8,"status":"paid","sku":"hc_pack_1","token":"b"},)"
                     R"({"order_id":"9","status":"paid","sku":"hc_pack_1"},{"status":"paid"}]})";
    }
    auto client = Client();
    client->Initialize([](auto, auto) {});
    Step(8);
    EXPECT_EQ(restored, (std::vector<std::string>{"7/a", "8/b"})) << "what does not read is not reported";
    // A snapshot of the counter, so that the next check shows new requests and not those already
    // made by the first frames.
    const int asked = restores;
    Step(40);
    EXPECT_GT(restores.load(), asked) << "asked again every few seconds";
    // The shop still lists both orders in every later reply, so the size stays at 2 only because
    // the client remembers what it has reported.
    EXPECT_EQ(restored.size(), 2u) << "each once a run";

    consumeStatus = 409;
    std::optional<PurchaseError> consumeError;
    // The shop answers 409, so the consume fails and order 7 becomes reportable again. The next
    // round brings "7/a" once more, while 8, whose consume was not tried, is not repeated.
    client->ConsumeProduct("hc_pack_1", 1, "7", [&](std::optional<PurchaseError> e) { consumeError = e; });
    Step(20);
    ASSERT_TRUE(consumeError);
    EXPECT_EQ(restored, (std::vector<std::string>{"7/a", "8/b", "7/a"}));

    // The consume after this must not call back even though the shop would now accept it, and the
    // 40 frames are long enough for several rounds of paid orders to have been due.
    client->Deinitialize();
    restored.clear();
    consumeStatus = 200;
    client->ConsumeProduct("hc_pack_1", 1, "8", [&](std::optional<PurchaseError>) { ADD_FAILURE(); });
    Step(40);
    EXPECT_TRUE(restored.empty());
}

}  // namespace

}  // namespace local_store_client_test
