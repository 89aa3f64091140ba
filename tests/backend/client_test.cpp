/*
 * Exercises the backend client over real HTTP on the local machine: retries, error kinds,
 * maintenance mode, signing and the cloud save. One fixture talks to a scripted backend, which
 * fixes each reply and counts requests; the other talks to the game's own server, which checks
 * signatures itself. A call only makes progress while frames are stepped, so tests send, step
 * until a callback has run, and often step on to show that nothing more arrives. Frame time and
 * network time are separate, so the stepping helpers let transfers finish before the next frame
 * counts against a time limit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/backend/Server.h"
#include "backend/BackendClient.h"
#include "backend/BackendServiceCallConfiguration.h"
#include "backend/BackendServiceCallStoreWrapper.h"
#include "backend/ScriptedBackend.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Json.h"
#include "engine/WebTransfer.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/WebTransfers.h"
#include "save/GenericStore.h"
#include "save/JSONParser.h"
#include "support/LoopbackServer.h"
#include "support/PartialReplyServer.h"
#include "support/TempFolder.h"
#include "support/WebTestDriving.h"

namespace client_test {

using Key = BackendError::BackendErrorTypeKey;
using Testing::LoopbackServer;

using namespace Testing;

namespace {

// Gives each test a scripted backend and a fresh store. Clients are made by the tests themselves,
// since the root differs from test to test.
class BackendClientTest : public ::testing::Test {
protected:
    // The callback keeps a reference to the outcomes, so these must live until the call has ended;
    // the tests wait for a result before the object goes out of scope.
    BackendClient::ReplyAction OnReply(Outcomes& out) {
        return [&out](const Engine::Json& reply) { out.replies.push_back(reply); };
    }
    BackendClient::ErrorAction OnError(Outcomes& out) {
        return [&out](const BackendError& error) { out.errors.push_back(error); };
    }
    bool StepUntil(const std::function<bool()>& done) {
        return Testing::StepUntil(driver, scripted.server, done);
    }
    // The key is set here because every request is signed; a test that builds its client by hand
    // sets its own.
    std::unique_ptr<BackendClient> Client(const std::string& root) {
        auto client = std::make_unique<BackendClient>(ConfigurationAt(root));
        client->SetSecretForTests(kFixtureKey);
        return client;
    }

    // The store is shared by the whole client class. The destructor takes it back before the
    // member is destroyed, so no later client sees a dangling pointer.
    BackendClientTest() { BackendClient::UseStore(&store); }
    ~BackendClientTest() override { BackendClient::UseStore(nullptr); }

    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
    Moorfield::GenericStore::GenericStore store;
    ScriptedBackend scripted;
};

}  // namespace

TEST_F(BackendClientTest, RetriesAreBoundedByTheRouteTimes) {
    Engine::Testing::LogCapture log;
    scripted.answer = [](const std::string&) { return std::pair<int, std::string>(500, "{}"); };
    auto client = Client(scripted.server.Url("/"));
    // The number of entries in timeOut is the number of attempts: three entries, three requests.
    // With no delay the retries follow without a pause.
    client->OnServiceDataReceived(
        Engine::ParseJson(R"({"getServerMetadata": {"timeOut": [1000, 1000, 1000], "delay": 0}})"));
    Outcomes out;
    client->GetServerMetadata(OnReply(out), OnError(out));
    ASSERT_TRUE(StepUntil([&] { return out.total() > 0; }));
    // Forty frames, five seconds of frame time, in which a fourth attempt or a second callback
    // would show itself.
    Testing::StepSettled(driver, scripted.server, 40);
    EXPECT_EQ(scripted.Hits(), 3);
    // Three failed attempts reach the caller as one error, after the last of them.
    ASSERT_EQ(out.errors.size(), 1u);
    EXPECT_TRUE(out.replies.empty());
    EXPECT_EQ(out.errors[0].errorType, Key::WWW);
}

TEST_F(BackendClientTest, AnEmptyTimeOutListIsOneAttempt) {
    auto client = Client(scripted.server.Url("/"));
    // An empty list must not mean no attempt at all, or the caller would wait for a reply to a
    // request that was never sent.
    client->OnServiceDataReceived(Engine::ParseJson(R"({"getServerMetadata": {"timeOut": [], "delay": 0}})"));
    Outcomes out;
    client->GetServerMetadata(OnReply(out), OnError(out));
    ASSERT_TRUE(StepUntil([&] { return out.total() > 0; }));
    Testing::StepSettled(driver, scripted.server, 20);
    EXPECT_EQ(scripted.Hits(), 1);
    EXPECT_EQ(out.replies.size(), 1u);
    EXPECT_TRUE(out.errors.empty());
}

TEST_F(BackendClientTest, AnUnbuildableRequestCallsItsErrorOnceAndSendsNothing) {
    Engine::Testing::LogCapture log;
    struct Case {
        std::string root;
        BackendClient::Fields fields;
    };
    // Three requests that cannot be built: a caller's field named platform, an empty root, and a
    // root that names no host.
    const std::vector<Case> cases = {
        {scripted.server.Url("/"), {{"platform", "x"}}}, {"", {}}, {"/relative/", {}}};
    for (const auto& c : cases) {
        auto client = Client(c.root);
        Outcomes out;
        client->MakeServiceCall("getNews", "", c.fields, OnReply(out), OnError(out));
        Testing::StepSettled(driver, scripted.server, 4);
        // The caller still hears exactly one error, of the unknown kind, so code waiting on the
        // call is not left hanging. The backend's count of 0 at the end shows the refusal came
        // before any sending.
        ASSERT_EQ(out.errors.size(), 1u) << c.root;
        EXPECT_EQ(out.errors[0].errorType, Key::UNKNOWN);
        EXPECT_TRUE(out.replies.empty());
        EXPECT_FALSE(client->IsInMaintenanceMode());
    }
    EXPECT_EQ(scripted.Hits(), 0);
}

// The client keeps each route's address under the root it was resolved
// against: a new root takes the next request, and a return to the first root
// finds it again.
TEST_F(BackendClientTest, EachRequestGoesToTheRootInUse) {
    ScriptedBackend other;
    auto client = Client(scripted.server.Url("/"));
    // The first turn keeps the configured root, the second moves to another server, and the third
    // returns to the first server under a longer path.
    const std::vector<std::pair<std::string, ScriptedBackend*>> turns = {
        {"", &scripted}, {other.server.Url("/"), &other}, {scripted.server.Url("/base/"), &scripted}};
    for (const auto& [overrideRoot, expected] : turns) {
        if (!overrideRoot.empty())
            client->SetRootOverride(overrideRoot);
        // The scripted backend takes everything after the first slash as the route, so the third
        // turn is counted as "base/getServerMetadata". Adding both counts lets one check serve all
        // turns.
        const int before = expected->Hits("getServerMetadata") + expected->Hits("base/getServerMetadata");
        Outcomes out;
        client->GetServerMetadata(OnReply(out), OnError(out));
        // Waits on the server that should receive the request, not on the fixture's own, since the
        // two differ in the second turn.
        ASSERT_TRUE(Testing::StepUntil(driver, expected->server, [&] { return out.total() > 0; }));
        ASSERT_EQ(out.replies.size(), 1u) << overrideRoot;
        EXPECT_EQ(expected->Hits("getServerMetadata") + expected->Hits("base/getServerMetadata"), before + 1)
            << overrideRoot;
    }
    // The final counts show that no turn also reached another address.
    EXPECT_EQ(scripted.Hits("getServerMetadata"), 1);
    EXPECT_EQ(scripted.Hits("base/getServerMetadata"), 1);
    EXPECT_EQ(other.Hits(), 1);
}

TEST_F(BackendClientTest, MaintenanceIsRaisedOnceOnEachChangeAfterTheCallback) {
    std::vector<std::string> answers = {R"({"success": 0, "error": "MAINTENANCE_MODE"})",
                                        R"({"success": 0, "error": "MAINTENANCE_MODE"})",
                                        R"({"success": 1})"};
    // Atomic because the replies are made on the server's thread while the test runs on its own.
    std::atomic<size_t> next{0};
    scripted.answer = [&](const std::string&) {
        return std::pair<int, std::string>(200, answers[std::min<size_t>(next++, answers.size() - 1)]);
    };
    auto client = Client(scripted.server.Url("/"));
    std::vector<bool> raised;
    client->SubscribeMaintenanceModeChanged([&](bool state) { raised.push_back(state); });
    std::vector<bool> seenInCallback;
    for (int i = 0; i < 3; ++i) {
        Outcomes out;
        client->GetServerMetadata(OnReply(out), [&](const BackendError& error) {
            out.errors.push_back(error);
            seenInCallback.push_back(client->IsInMaintenanceMode());
        });
        ASSERT_TRUE(StepUntil([&] { return out.total() > 0; }));
    }
    // Traced: the first reply turns maintenance on, the second changes nothing, and the third
    // turns it off, so subscribers hear true and then false.
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    // In the first error callback the mode is still off, because the change is made after the
    // caller has been told; in the second it is already on. The third call succeeds and adds no
    // entry.
    EXPECT_EQ(seenInCallback, (std::vector<bool>{false, true}));
}

TEST_F(BackendClientTest, AnUnreadableReplyIsOneMalformedErrorAndEndsMaintenance) {
    Engine::Testing::LogCapture log;
    // After the maintenance reply come four that cannot be read: text that is not JSON, a JSON
    // null instead of an object, success as a boolean instead of a number, and an error given as a
    // number instead of text.
    std::vector<std::string> answers = {R"({"success": 0, "error": "MAINTENANCE_MODE"})", "<html>", "null",
                                        R"({"success": true})", R"({"success": 0, "error": 5})"};
    std::atomic<size_t> next{0};
    // The index is not held at the last answer, so each call may cost only one request; a retry
    // would shift the answers and finally run past the end.
    scripted.answer = [&](const std::string&) { return std::pair<int, std::string>(200, answers[next++]); };
    auto client = Client(scripted.server.Url("/"));
    for (size_t i = 0; i < answers.size(); ++i) {
        Outcomes out;
        client->GetServerMetadata(OnReply(out), OnError(out));
        ASSERT_TRUE(StepUntil([&] { return out.total() > 0; }));
        // Two more frames would bring out a second callback for the same reply.
        Testing::StepSettled(driver, scripted.server, 2);
        ASSERT_EQ(out.errors.size(), 1u) << answers[i];
        EXPECT_TRUE(out.replies.empty());
        EXPECT_EQ(out.errors[0].errorType, i == 0 ? Key::MAINTENANCE_MODE : Key::MALFORMED_RESPONSE)
            << answers[i];
        // Only the first reply leaves the mode on. Even an unreadable answer shows that the server
        // no longer reports maintenance.
        EXPECT_EQ(client->IsInMaintenanceMode(), i == 0) << answers[i];
        EXPECT_EQ(client->requestsInFlight(), 0u);
    }
}

// The client answers a refused version and an invalid session itself. The
// update is asked for once a run, and every refused caller hears the refusal:
// nothing waits for ever on a reply that will not come.
TEST_F(BackendClientTest, ClientAnswersForcedUpdateAndInvalidSessionItself) {
    std::atomic<int> n{0};
    scripted.answer = [&](const std::string&) {
        // Requests 0 and 1 are refused for their version, later ones for their session.
        return std::pair<int, std::string>(200, n++ < 2
                                                    ? R"({"success": 0, "error": "VERSION_OUT_OF_DATE"})"
                                                    : R"({"success": 0, "error": "INVALID_SESSION_KEY"})");
    };
    auto client = Client(scripted.server.Url("/"));
    int updates = 0, sessions = 0;
    // The hooks are given by position: forced update, invalid session, and the source of the
    // client version, which is left out here.
    client->SetHooks({[&] { ++updates; }, [&] { ++sessions; }, {}});
    Outcomes out;
    client->GetServerMetadata(OnReply(out), OnError(out));
    ASSERT_TRUE(StepUntil([&] { return out.total() == 1; }));
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(client->versionOutOfDate());
    // The second refusal still reaches its caller, but the update hook is not called again: the
    // client remembers that its version is out of date.
    client->GetServerMetadata(OnReply(out), OnError(out));
    ASSERT_TRUE(StepUntil([&] { return out.total() == 2; }));
    EXPECT_EQ(updates, 1) << "asked for once";
    ASSERT_EQ(out.errors.size(), 2u);
    for (const BackendError& error : out.errors)
        EXPECT_EQ(error.errorType, Key::VERSION_OUT_OF_DATE);
    client->GetServerMetadata(OnReply(out), OnError(out));
    // Waits for the hook and not for an outcome, because this caller gets neither a reply nor an
    // error. Waiting for a third outcome would never end well.
    ASSERT_TRUE(StepUntil([&] { return sessions == 1; }));
    driver.Step(5);
    EXPECT_EQ(out.total(), 2u) << "the invalid session's caller hears nothing, as designed";
    // Although its caller heard nothing, the request is finished and does not linger in the count.
    EXPECT_EQ(client->requestsInFlight(), 0u);
}

// The forced update's button opens this game's page in the platform's store.
TEST_F(BackendClientTest, TheStorePageIsThePlatformsOwn) {
    auto settings = std::make_shared<BackendServiceCallConfiguration>();
    settings->androidStorePageUrl = "https://store.test/android";
    settings->iosStorePageUrl = "https://store.test/ios";
    BackendClient client(settings);
    std::vector<std::string> opened;
    // The opener is global; the one in place before is kept and put back, so later tests do not
    // call into this test's vector.
    const auto previous =
        Engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Engine::DeviceFacts& device = Engine::Device::facts();
    // A copy of the device facts, because the loop below writes into the shared ones through the
    // reference.
    const Engine::DeviceFacts kept = device;
    for (const auto platform : {Engine::RuntimePlatform::Android, Engine::RuntimePlatform::IPhonePlayer})
        device.platform = platform, client.OnOpenAppStoreURLClicked();
    // In the editor there is no store page to open: the platform still reads as the iPhone's, yet
    // the third click adds nothing to the two addresses.
    device.isEditor = true;
    client.OnOpenAppStoreURLClicked();
    device = kept;
    Engine::Application::SetUrlOpener(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.test/android", "https://store.test/ios"}));
}

TEST_F(BackendClientTest, AuxiliaryKeysGoBeforeOrAfterTheCallerAsTheEndpointSays) {
    scripted.answer = [](const std::string&) {
        return std::pair<int, std::string>(200, R"({"success": 1, "serverTime": "01/01/2027 00:00:00"})");
    };
    auto client = Client(scripted.server.Url("/"));
    std::vector<std::string> order;
    // Two handlers are added for one key. Only the first takes effect, so "second handler" is
    // absent from the orders below.
    client->AddAuxiliaryDataHandler("serverTime", [&](const Engine::Json&) { order.push_back("aux"); });
    client->AddAuxiliaryDataHandler("serverTime",
                                    [&](const Engine::Json&) { order.push_back("second handler"); });
    bool done = false;
    // For the server time the auxiliary value is handled first, so the caller already finds it in
    // place.
    client->GetServerTime("player",
                          [&](const Engine::Json&) {
                              order.push_back("caller");
                              done = true;
                          },
                          {});
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(order, (std::vector<std::string>{"aux", "caller"}));

    order.clear();
    done = false;
    // The same reply on another endpoint reverses the order: here the caller runs first and the
    // auxiliary keys follow.
    client->GetAssetVersion("player",
                            [&](const Engine::Json&) {
                                order.push_back("caller");
                                done = true;
                            },
                            {});
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(order, (std::vector<std::string>{"caller", "aux"}));

    // A direct endpoint dispatches nothing.
    order.clear();
    done = false;
    // The reply still carries serverTime, so a handler called by mistake would appear in the
    // order.
    client->GetUnixTimeStamp(
        [&](const Engine::Json&) {
            order.push_back("caller");
            done = true;
        },
        {});
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(order, (std::vector<std::string>{"caller"}));
}

TEST_F(BackendClientTest, ACallerMayDestroyTheClientInsideItsCallback) {
    auto client = Client(scripted.server.Url("/"));
    bool done = false;
    // This endpoint handles the auxiliary keys after the caller, so the client still has work
    // ahead of it when the callback destroys it. It must not touch its own members from then on.
    client->GetAssetVersion("player",
                            [&](const Engine::Json&) {
                                client.reset();
                                done = true;
                            },
                            {});
    ASSERT_TRUE(StepUntil([&] { return done; }));
    // Further frames give leftover work of the destroyed client a chance to run and be noticed.
    Testing::StepSettled(driver, scripted.server, 4);
    EXPECT_EQ(client, nullptr);
}

// Against the game's own backend server, which checks the signature with its own code.
class BackendAgainstServerTest : public ::testing::Test {
protected:
    BackendAgainstServerTest() {
        Backend::ServerOptions options;
        options.databasePath = folder.dir() + "backend.db";
        options.secret = kFixtureKey;
        server = std::make_unique<Backend::Server>(options);
        // Port 0 lets the system pick a free one, so tests can run side by side; the port actually
        // taken is returned and used in Root.
        port = server->Start("127.0.0.1", 0);
        BackendClient::UseStore(&store);
    }
    // The server is stopped here, while the folder with its database still exists.
    ~BackendAgainstServerTest() override {
        BackendClient::UseStore(nullptr);
        server->Stop();
    }
    std::string Root() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    bool StepUntil(const std::function<bool()>& done) {
        // Each frame waits for the transfers under way, so no deadline passes while the server works.
        for (int i = 0; i < 2000 && !done(); ++i) {
            // The inner wait is measured in real time and ends after ten seconds, so a stuck
            // transfer cannot hang the test; the loop's 2,000 frames bound the whole.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (Engine::Testing::UnfinishedWebTransfers() > 0 && std::chrono::steady_clock::now() < limit)
                std::this_thread::yield();
            driver.Step();
        }
        return done();
    }

    // Declared first and so destroyed last, after the server that keeps its database in this
    // folder.
    Testing::TempFolder folder;
    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
    Moorfield::GenericStore::GenericStore store;
    std::unique_ptr<Backend::Server> server;
    int port = -1;
};

TEST_F(BackendAgainstServerTest, SignedRequestsVerifyAndTheKeyIsNeverLogged) {
    ASSERT_GT(port, 0);
    Engine::Testing::LogCapture log;
    BackendClient client(ConfigurationAt(Root()));
    client.SetSecretForTests(kFixtureKey);
    // Only the third hook is set: it supplies the client version that goes with the requests.
    client.SetHooks({{}, {}, [] { return std::string("1.2.3"); }});
    Outcomes out;
    client.GetServerMetadata([&](const Engine::Json& r) { out.replies.push_back(r); },
                             [&](const BackendError& e) { out.errors.push_back(e); });
    ASSERT_TRUE(StepUntil([&] { return out.total() > 0; }));
    // When this fails, the server's own error text is shown, which tells a bad signature from
    // other refusals.
    ASSERT_EQ(out.replies.size(), 1u) << (out.errors.empty() ? "" : out.errors[0].errorDescription);
    EXPECT_TRUE(out.replies[0].contains("serverVersion"));

    // Signed with another key, the same request is refused.
    BackendClient stranger(ConfigurationAt(Root()));
    // Only the key differs from the client above, so the refusal below can come from nothing but
    // the signature.
    stranger.SetSecretForTests("another-key");
    Outcomes refused;
    stranger.GetServerMetadata([&](const Engine::Json& r) { refused.replies.push_back(r); },
                               [&](const BackendError& e) { refused.errors.push_back(e); });
    ASSERT_TRUE(StepUntil([&] { return refused.total() > 0; }));
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0].errorType, Key::INVALID_AUTH);

    // The capture has been open since before the first client was made, so it covers the accepted
    // and the refused request alike.
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.message.find(kFixtureKey), std::string::npos) << entry.message;
}

// The client prepares its signing key once: a changed key signs the very next
// request, and the first key, set again, is prepared anew.
TEST_F(BackendAgainstServerTest, EachRequestIsSignedWithTheKeyInUse) {
    ASSERT_GT(port, 0);
    BackendClient client(ConfigurationAt(Root()));
    client.SetHooks({{}, {}, [] { return std::string("1.2.3"); }});
    // The second turn repeats the key in use, the third must drop what was prepared for it, and
    // the fourth must not go on using the wrong key.
    const std::vector<std::pair<std::string, bool>> turns = {
        {kFixtureKey, true}, {kFixtureKey, true}, {"another-key", false}, {kFixtureKey, true}};
    for (size_t i = 0; i < turns.size(); ++i) {
        // The same client is kept for all turns; a new one each time would have nothing prepared
        // to go stale.
        client.SetSecretForTests(turns[i].first);
        Outcomes out;
        client.GetServerMetadata([&](const Engine::Json& r) { out.replies.push_back(r); },
                                 [&](const BackendError& e) { out.errors.push_back(e); });
        ASSERT_TRUE(StepUntil([&] { return out.total() > 0; })) << i;
        if (turns[i].second) {
            EXPECT_EQ(out.replies.size(), 1u) << i;
        } else {
            ASSERT_EQ(out.errors.size(), 1u) << i;
            EXPECT_EQ(out.errors[0].errorType, Key::INVALID_AUTH) << i;
        }
    }
}

TEST_F(BackendAgainstServerTest, TheCloudSaveGoesUpAndComesBack) {
    using namespace Moorfield::GenericStore;
    BackendClient client(ConfigurationAt(Root()));
    client.SetSecretForTests(kFixtureKey);
    BackendServiceCallStoreWrapper remote(&client);

    // A first load makes the account and gives the session.
    std::optional<GSErrorOpt> firstLoad;
    remote.Load([&](GSSelectionType, LoadMethod, GSObjectPtr, GSErrorOpt error) { firstLoad = error; });
    ASSERT_TRUE(StepUntil([&] { return firstLoad.has_value(); }));
    ASSERT_FALSE(firstLoad->has_value()) << (*firstLoad)->message;

    auto record = std::make_shared<GSObject>();
    record->SetProperty<int64_t>(1234, "zoltCoins");
    JSONParser parser;
    const Engine::Json graph = parser.RootSerialize(*record);
    Engine::Json text = Engine::Json::object();
    // The server's save has three nodes, and the same graph goes into each, so one check can be
    // applied to all of them when the save comes back.
    for (const char* node : {"user", "progress", "event"})
        text[node] = graph;
    std::optional<GSErrorOpt> saved;
    // The record travels as written JSON text, so the round trip covers the serialising as well as
    // the transport.
    remote.Save(Category::User, Engine::WriteJson(text), [&](GSErrorOpt error) { saved = error; });
    ASSERT_TRUE(StepUntil([&] { return saved.has_value(); }));
    ASSERT_FALSE(saved->has_value()) << (*saved)->message;

    GSObjectPtr root;
    std::optional<GSErrorOpt> loaded;
    // A second load on the same session; the object is kept outside the callback because it is
    // examined only after the stepping has ended.
    remote.Load([&](GSSelectionType, LoadMethod, GSObjectPtr r, GSErrorOpt error) {
        root = r;
        loaded = error;
    });
    ASSERT_TRUE(StepUntil([&] { return loaded.has_value(); }));
    ASSERT_FALSE(loaded->has_value()) << (*loaded)->message;
    ASSERT_TRUE(root);
    for (const char* node : {"user", "progress", "event"}) {
        const PropertyValue* value = root->data().TryGetValue(node);
        ASSERT_TRUE(value) << node;
        // A property holds one of several kinds of value, so both the kind and the pointer are
        // checked before the node is read.
        const auto* category = std::get_if<GSObjectPtr>(value);
        ASSERT_TRUE(category && *category) << node;
        EXPECT_EQ((*category)->GetProperty<int64_t>(0, "zoltCoins"), 1234) << node;
    }
}

// A cloud save whose reply never arrives in full is a failed save, and the log
// says why: a server that promises 1,000 bytes, sends {"success": 1} and then
// stalls or hangs up has not said the save succeeded.
TEST_F(BackendClientTest, ACloudSaveWhoseReplyIsCutShortFailsAndTheLogNamesTheCause) {
    using namespace Moorfield::GenericStore;
    struct Case {
        const char* name;
        // What the server does after the partial body: keep the connection open without sending,
        // or close it. The two must end in the same failure but with different causes in the log.
        Testing::PartialReplyServer::Then then;
        const char* cause;
    };
    for (const Case& c :
         {Case{"stalls", Testing::PartialReplyServer::Then::Stall, Engine::kTimedOutError},
          Case{"hangs up", Testing::PartialReplyServer::Then::Close, Engine::kConnectionClosedError}}) {
        SCOPED_TRACE(c.name);
        Engine::Testing::LogCapture log;
        // The body is 14 bytes of the 1,000 promised, yet complete JSON that reports success. A
        // client that parsed whatever had arrived would take the game for saved.
        Testing::PartialReplyServer partial(R"({"success": 1})", 1000, c.then);
        auto client = Client(partial.Url("/"));
        // Two time limits give two attempts, which is the number of requests expected below.
        client->OnServiceDataReceived(
            Engine::ParseJson(R"({"saveUserData": {"timeOut": [2000, 2000], "delay": 500}})"));
        BackendServiceCallStoreWrapper remote(client.get());
        std::optional<GSErrorOpt> saved;
        remote.Save(Category::User, R"({"user": {"a": 1}, "progress": {"b": 2}, "event": {"c": 3}})",
                    [&](GSErrorOpt error) { saved = error; });
        // At most 400 frames, 50 seconds of frame time, which leaves ample room for two attempts
        // of 2 seconds and the pause between them.
        for (int frame = 0; frame < 400 && !saved; ++frame) {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // Transfers the server is holding open do not finish by themselves, so they are left
            // out of the wait. Waiting for zero would use up the full ten seconds on every frame
            // and the client's time limit would hardly advance.
            while (Engine::Testing::UnfinishedWebTransfers() > static_cast<size_t>(partial.held()) &&
                   std::chrono::steady_clock::now() < limit)
                std::this_thread::yield();
            driver.Step();
        }
        ASSERT_TRUE(saved.has_value());
        // The outer value says the callback came; the inner one must hold an error here, the
        // reverse of a successful save.
        ASSERT_TRUE(saved->has_value()) << "a reply cut short was taken for a saved game";
        EXPECT_EQ((*saved)->type, GSErrorType::SaveFailed);
        EXPECT_EQ(partial.requests(), 2) << "each attempt was cut short";
        // The log must name the transport's own cause: a time-out for the stall, a closed
        // connection for the hang-up.
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, std::string("Error string: \n") + c.cause));
        // The cut must not be reported as an unreadable reply, which would send a reader of the
        // log looking for a fault in the JSON.
        for (const auto& entry : log.entries())
            EXPECT_EQ(entry.message.find("not JSON"), std::string::npos) << entry.message;
        // Lets go of the connections still held before the next case starts its own server.
        partial.Release();
    }
}

}  // namespace client_test
