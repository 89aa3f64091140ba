// The web shop's client against the game's own server, over real HTTP: the
// shop's root from the server's metadata, the access token of the signed login
// (asked again after RUNTIME_EXCEPTION answers), the catalogue of both lists
// and the parity table behind it, and a payment token for an item.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "apps/backend/ClientFixture.h"
#include "support/LoopbackServer.h"
#include "webshop/XsollaApis.h"
#include "webshop/XsollaAuthenticationManager.h"
#include "webshop/XsollaStoreManager.h"

namespace webshop_server_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;
using Extensions::XsollaApis;

// Runs the shop's client code against the server the base fixture keeps on port_. Tests that need
// the player's token call SignIn, which applies the server's metadata, names the project and logs
// in; ReadCatalogue then builds a store manager over the same client. XsollaApis keeps the shop's
// root, project and token in static state, so later calls take none of them as arguments and the
// fixture resets that state on both sides of a test. Work is asynchronous: a test steps the
// fixture through Await before it looks at a result.
class WebShopServerTest : public BackendServerTesting::ClientAgainstServerTest {
protected:
    WebShopServerTest() {
        XsollaApis::Reset();
        // The session comes from loading this device's user first; the client made on the next
        // line finds it in the store.
        store->SetSessionKey(Load(Device()).value("sessionKey", ""));
        client = Client();
    }
    ~WebShopServerTest() override {
        // The manager holds a bare pointer to the client, so it goes first, and both go before the
        // static state is cleared.
        manager.reset();
        client.reset();
        XsollaApis::Reset();
    }

    template <class T>
    void Await(Engine::Async<T>& task) {
        // EXPECT, not ASSERT: a task that never completes is recorded and the caller's own check
        // of its state follows.
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    }
    // The shop's root from the server, the project, the player's token.
    void SignIn() {
        bool done = false;
        client->GetServerMetadata(
            [&](const Engine::Json& reply) {
                EXPECT_TRUE(XsollaApis::ApplyServerMetadata(reply)) << Engine::WriteJson(reply);
                done = true;
            },
            [&](const BackendError& error) {
                // The error path sets done as well, so a refused request ends the wait at once
                // with its description.
                ADD_FAILURE() << error.errorDescription;
                done = true;
            });
        ASSERT_TRUE(StepUntil([&] { return done; }));
        XsollaApis::SetProjectID("moorfield");
        XsollaAuthenticationManager login(*client);
        // The token is awaited while login is still in scope. The login also leaves it in
        // XsollaApis, where the payment and list calls find it.
        auto token = login.LoginUserAsync(true, {});
        Await(token);
        ASSERT_TRUE(token.IsCompletedSuccessfully());
        EXPECT_FALSE(token.Result().empty());
    }
    void ReadCatalogue() {
        XsollaStoreManager::Dependencies deps;
        // Only borrowed: the client must outlive the manager.
        deps.backend = client.get();
        deps.referenceCulture = FindPriceCulture("en-US");
        manager = std::make_unique<XsollaStoreManager>(Engine::CancellationToken(), nullptr, nullptr,
                                                       std::move(deps));
        auto init = manager->InitializeStoreAsync(
            [this](const XsollaStoreItems& list) { packages = list.Items ? list.Items->size() : 0; });
        Await(init);
        ASSERT_TRUE(init.IsCompletedSuccessfully());
    }

    std::unique_ptr<BackendClient> client;
    std::unique_ptr<XsollaStoreManager> manager;
    size_t packages = 0;
};

TEST_F(WebShopServerTest, TheCatalogueAndItsParityTableComeFromOurServer) {
    SignIn();
    EXPECT_EQ(XsollaApis::ShortStoreUrl(), "http://127.0.0.1:" + std::to_string(port_) + "/webshop");
    ReadCatalogue();
    EXPECT_EQ(packages, 2u) << "the two free packages";
    const auto skus = manager->GetAllProductIDs();
    // Compared as a vector, so a change of order fails as well as a missing SKU.
    EXPECT_EQ(skus, (std::vector<std::string>{"hc_pack_1", "hc_pack_2", "hc_pack_3", "ftb_pack"}));
    EXPECT_EQ(manager->GetPrice("hc_pack_2"), "$4.99");
    EXPECT_EQ(manager->GetPrice("hc_pack_3"), "$19.99");
    // The parity table maps the game's product to the shop's SKU: zoltcoins_pack_1 becomes
    // hc_pack_1. GetPrice is asked by SKU, GetUsdPrice by product.
    EXPECT_EQ(manager->GetXsollaProductID("zoltcoins_pack_1"), "hc_pack_1");
    EXPECT_EQ(manager->GetXsollaProductID("first_time_buyer_pack"), "ftb_pack");
    EXPECT_DOUBLE_EQ(manager->GetUsdPrice("zoltcoins_pack_3"), 19.99);
    EXPECT_EQ(manager->ParityTable().entries().size(), 4u);
    EXPECT_EQ(Requests("getProductOfferList"), 1);
}

TEST_F(WebShopServerTest, APaymentTokenMakesAnOrderForTheItem) {
    SignIn();
    auto token =
        XsollaApis::GetPaymentToken("hc_pack_1", false, {"https://game.invalid/back", "BACK", 0}, {});
    Await(token);
    ASSERT_TRUE(token.IsCompletedSuccessfully());
    EXPECT_FALSE(token.Result().empty());

    auto unknown = XsollaApis::GetPaymentToken("no_such_item", false, {}, {});
    Await(unknown);
    ASSERT_TRUE(unknown.IsFaulted());
    try {
        unknown.Result();
    } catch (const std::exception& e) {
        // rfind with position 0 can match only at the start, so this is a prefix test and the rest
        // of the message is free to vary.
        EXPECT_EQ(std::string(e.what()).rfind("#Xsolla# Error while trying to get the payment token. ", 0),
                  0u)
            << e.what();
    }
}

TEST_F(WebShopServerTest, ListsWithAForgedTokenAreRefused) {
    SignIn();
    // One character more on a token just issued: everything else in the request stays as in a good
    // one. The destructor's Reset drops the altered token.
    XsollaApis::SetJwt(XsollaApis::Jwt() + "x");
    auto items = XsollaApis::FetchAllVirtualItems({});
    Await(items);
    ASSERT_TRUE(items.IsFaulted());
    EXPECT_THROW(items.Result(), std::runtime_error);
}

TEST_F(WebShopServerTest, TheAwaitedBackendCallsFailAsTheirCallersExpect) {
    auto empty = client->FetchParityTableByOfferSource("", {});
    // Checked without Await: the task must already be faulted when it is returned.
    ASSERT_TRUE(empty.IsFaulted());
    EXPECT_THROW(empty.Result(), std::invalid_argument);
    EXPECT_EQ(Requests("getProductOfferList"), 0) << "nothing is sent for an empty source";

    // The session dates from the constructor, before maintenance began, so it is the token request
    // itself that is refused.
    Admin("maintenance", {{"on", true}});
    auto token = client->GetXsollaAccessToken({});
    Await(token);
    try {
        token.Result();
        ADD_FAILURE() << "a token during maintenance";
    } catch (const BackendServiceCallManager::BackendException& e) {
        EXPECT_EQ(e.ErrorType, BackendError::BackendErrorTypeKey::MAINTENANCE_MODE);
        EXPECT_EQ(std::string(e.what()).rfind("[MAINTENANCE_MODE] ", 0), 0u) << e.what();
    }
    auto table = client->FetchParityTableByOfferSource("xsolla", {});
    Await(table);
    ASSERT_TRUE(table.IsFaulted());
    EXPECT_THROW(table.Result(), std::runtime_error);
    // Off again before the cancellation below, which should not meet a maintenance refusal
    // instead.
    Admin("maintenance", {{"on", false}});

    // A cancelled wait ends at once; the request runs on and its reply is dropped.
    Engine::CancellationTokenSource source;
    auto cancelled = client->FetchParityTableByOfferSource("xsolla", source.Token());
    // Cancelled before another frame is stepped, while the reply is still outstanding.
    source.Cancel();
    Await(cancelled);
    EXPECT_TRUE(cancelled.IsCanceled());
    Run(1);
}

TEST_F(WebShopServerTest, TheLoginIsAskedAgainAfterRuntimeExceptions) {
    // A front that answers the first three logins as a busy server would and
    // passes everything else to ours.
    Testing::LoopbackServer front;
    // Atomic because the front's handler runs on a server thread while the test reads the count on
    // its own.
    std::atomic<int> logins{0};
    const int backendPort = port_;
    front.server().Post(R"(/(.+))", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string route = req.matches[1];
        // Only logins are counted, as && stops at other routes. The old values 0, 1 and 2 are
        // refused; the fourth login sees 3 and is forwarded, leaving the count at 4.
        if (route == "xsollaLogin" && logins++ < 3) {
            res.set_content(R"({"success": 0, "error": "RUNTIME_EXCEPTION"})", "application/json");
            return;
        }
        httplib::Client server("127.0.0.1", backendPort);
        auto forwarded =
            server.Post(req.target.c_str(), req.body, req.get_header_value("Content-Type").c_str());
        // No answer from our server becomes a 502 rather than a reply that looks like success.
        res.status = forwarded ? forwarded->status : 502;
        res.set_content(forwarded ? forwarded->body : "", "application/json");
    });
    auto fronted = std::make_unique<BackendClient>(BackendServerTesting::ConfigurationAt(front.Url("/")));
    fronted->SetSecretForTests(BackendServerTesting::kKey);
    XsollaAuthenticationManager login(*fronted);
    const double start = Now();
    auto token = login.LoginUserAsync(true, {});
    Await(token);
    ASSERT_TRUE(token.IsCompletedSuccessfully());
    EXPECT_EQ(logins.load(), 4);
    // The three refusals must cost at least fifteen seconds in all, so retries sent back to back
    // would fail here.
    EXPECT_GE(Now() - start, 15.0);
    EXPECT_EQ(XsollaApis::Jwt(), token.Result());
    EXPECT_EQ(Requests("xsollaLogin"), 1) << "only the fourth reached our server";
}

}  // namespace

}  // namespace webshop_server_test
