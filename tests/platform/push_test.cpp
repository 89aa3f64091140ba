// Push: the token written to the save once per token (waiting for the save,
// the production capture rule), a message's link handed to the deep-link
// receiver at most once a minute, and the bounded reading of our server's
// messages.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "platform/FirebasePushService.h"
#include "platform/FirebaseService.h"
#include "platform/PushNotificationService.h"
#include "platform/ports/DeeplinkReceiver.h"
#include "sdk/messaging/MessagingClient.h"

namespace push_test {

namespace {

using Sdk::Messaging::RemoteMessage;
using Services::FirebasePushService;
using Services::PushNotificationService;

// Records each link it is handed. Clearing initialized plays a receiver that exists but can't take
// links yet, which is a different case from having no receiver at all.
class RecordingReceiver final : public DeeplinkReceiver {
public:
    bool initialized = true;
    std::vector<std::string> links;
    bool isInitialized() const override { return initialized; }
    void ManualTrigger(const std::string& url) override { links.push_back(url); }
};

// Fills in the data map only, which is where the link is looked up, under "url".
RemoteMessage Message(std::map<std::string, std::string> data) {
    RemoteMessage message;
    message.data = std::move(data);
    return message;
}

// Both push services run on one node against a local messaging client. firebaseReady starts false,
// so no token is requested until a test sets it and steps a frame.
class Push : public ::testing::Test {
public:
    void SetUp() override {
        messaging = std::make_unique<Sdk::Messaging::LocalMessaging>(driver.dataFolder());
        node = Engine::Node::Create("ServiceManager");
        push = node->AddComponent<PushNotificationService>();
        // Asked for on each use, so setting receiverGone plays a deep-link service that has
        // stopped running.
        push->SetDeeplinkReceiver(
            [this]() -> DeeplinkReceiver* { return receiverGone ? nullptr : &receiver; });
        push->Initialize();
        service = node->AddComponent<FirebasePushService>();
        service->SetMessaging(messaging.get());
        // Each source reads a fixture field when called, so a test can change the account or the
        // build kind between two tokens.
        service->SetSources(
            {.firebaseReady = [this] { return firebaseReady; },
             .saveReady = [this] { return saveReady; },
             .writeToken = [this](const std::string& token) { written.push_back(token); },
             .saveRemote = [this] { ++remoteSaves; },
             .isProduction = [this] { return production; },
             .captureEnabled = [this] { return captureEnabled; },
             .uidWhitelisted = [](const std::string& uid) { return uid == "listed"; },
             .accountUid = [this] { return uid; },
             .registerWithServer = [this](const std::string& token) { registered.push_back(token); },
             .push = [this] { return push; }});
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    std::unique_ptr<Sdk::Messaging::LocalMessaging> messaging;
    RecordingReceiver receiver;
    bool receiverGone = false;
    bool firebaseReady = false, saveReady = true, production = false;
    // Three states: with no value the setting is not known, and in production that counts the same
    // as false.
    std::optional<bool> captureEnabled;
    std::string uid = "listed";
    std::vector<std::string> written, registered;
    int remoteSaves = 0;
    Engine::Node* node = nullptr;
    PushNotificationService* push = nullptr;
    FirebasePushService* service = nullptr;
};

// One token leads to one write, one remote save and one registration with the server, and asking
// for it again adds none of them.
TEST_F(Push, TheTokenWaitsForThePlatformSdkAndIsWrittenOnce) {
    driver.Step(3);
    EXPECT_TRUE(written.empty()) << "nothing before the platform SDK is ready";
    firebaseReady = true;
    driver.Step();
    ASSERT_EQ(written.size(), 1u);
    // The last token is kept per class and not per service, so it can be read without an instance.
    EXPECT_EQ(FirebasePushService::LastKnownToken(), written[0]);
    EXPECT_EQ(remoteSaves, 1);
    EXPECT_EQ(registered, written) << "our server gets the token for the account";
    service->RefreshFcmToken();
    EXPECT_EQ(written.size(), 1u) << "the same token again is not written again";
    EXPECT_EQ(remoteSaves, 1);
}

// Three tokens come up while the save is closed: the one from the first frame and two from
// rotations. Once the save opens, only the third is written, with a single remote save.
TEST_F(Push, TokensBeforeTheSaveIsReadyWriteOnlyTheLast) {
    saveReady = false;
    firebaseReady = true;
    driver.Step();
    messaging->RotateToken();
    const std::string second = FirebasePushService::LastKnownToken();
    messaging->RotateToken();
    const std::string third = FirebasePushService::LastKnownToken();
    // If both rotations gave the same token, the final check could not tell the last one from the
    // one before.
    ASSERT_NE(second, third);
    driver.Step(5);
    EXPECT_TRUE(written.empty());
    saveReady = true;
    driver.Step(2);
    EXPECT_EQ(written, std::vector<std::string>{third});
    EXPECT_EQ(remoteSaves, 1);
}

TEST_F(Push, InProductionOnlyListedAccountsWriteTheToken) {
    // Set before the first token is requested, so that one already falls under the production
    // rule.
    production = true;
    firebaseReady = true;
    driver.Step();
    struct Case {
        std::optional<bool> enabled;
        std::string uid;
        bool writes;
    };
    // Each of the first four rows breaks one condition: the setting is unset or off, or the
    // account is empty or not listed. Only the last row meets all of them.
    for (const Case& c : std::vector<Case>{{std::nullopt, "listed", false},
                                           {false, "listed", false},
                                           {true, "", false},
                                           {true, "other", false},
                                           {true, "listed", true}}) {
        captureEnabled = c.enabled;
        uid = c.uid;
        written.clear();
        // A new token for each row, because one that was already written would be skipped whatever
        // the rule says.
        messaging->RotateToken();
        EXPECT_EQ(written.size(), c.writes ? 1u : 0u) << c.uid;
        // The rule limits only the write to the save; the token itself is known in every row.
        EXPECT_FALSE(FirebasePushService::LastKnownToken().empty());
    }
}

TEST_F(Push, AFailedTokenRequestIsLogged) {
    // Armed before the ready flag, because the request goes out in the very next frame.
    messaging->FailNextTokenRequest("offline");
    firebaseReady = true;
    driver.Step();
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "#FCM# GetTokenAsync failed: offline"));
}

// The second store link comes 30 s after the first and is dropped. Only the last link is
// remembered, so after map the store link passes again although its own minute is not over.
TEST_F(Push, TheSameLinkWithinAMinuteIsHandedOverOnce) {
    firebaseReady = true;
    driver.Step();
    messaging->Deliver(Message({{"url", "moorfield://store"}}));
    driver.Advance(30);
    messaging->Deliver(Message({{"url", "moorfield://store"}}));
    EXPECT_EQ(receiver.links, std::vector<std::string>{"moorfield://store"});
    messaging->Deliver(Message({{"url", "moorfield://map"}}));
    messaging->Deliver(Message({{"url", "moorfield://store"}}));
    EXPECT_EQ(receiver.links.size(), 3u) << "another link in between lets the first through again";
}

// The repeat at 59 s is dropped and the one at 61 s passes. A dropped repeat therefore does not
// restart the minute, or the last one would be only 2 s old.
TEST_F(Push, ALinkAfterItsMinuteGoesAgain) {
    firebaseReady = true;
    driver.Step();
    messaging->Deliver(Message({{"url", "moorfield://store"}}));
    driver.Advance(59);
    messaging->Deliver(Message({{"url", "moorfield://store"}}));
    EXPECT_EQ(receiver.links.size(), 1u);
    driver.Advance(2);
    messaging->Deliver(Message({{"url", "moorfield://store"}}));
    EXPECT_EQ(receiver.links.size(), 2u);
}

TEST_F(Push, MessagesWithoutALinkAreIgnoredAndLinksWaitForTheReceiver) {
    firebaseReady = true;
    driver.Step();
    // No data, data without a url and an empty url all end the same way: no link is handed over.
    messaging->Deliver(Message({}));
    messaging->Deliver(Message({{"title", "hello"}}));
    messaging->Deliver(Message({{"url", ""}}));
    EXPECT_TRUE(receiver.links.empty());
    // The receiver exists but isn't ready, so the link is held and tried again on later frames.
    receiver.initialized = false;
    messaging->Deliver(Message({{"url", "moorfield://later"}}));
    driver.Step(3);
    EXPECT_TRUE(receiver.links.empty());
    receiver.initialized = true;
    driver.Step();
    EXPECT_EQ(receiver.links, std::vector<std::string>{"moorfield://later"});
    // With no receiver at all there is nothing to wait for, so the link is dropped with a warning
    // that names it.
    receiverGone = true;
    messaging->Deliver(Message({{"url", "moorfield://dropped"}}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning,
                             "#FCM# no deep-link service runs: dropped moorfield://dropped"));
}

TEST(PushMessages, OurServersMessagesAreReadWithinTheirBounds) {
    const std::string longValue(Sdk::Messaging::kMaxValueBytes + 1, 'x');
    Engine::Json many = Engine::Json::object();
    // The loop runs up to and including the limit, which makes exactly one entry too many.
    for (size_t i = 0; i <= Sdk::Messaging::kMaxDataEntries; ++i)
        many["k" + std::to_string(i)] = "v";
    // Unlike the news reply, a bad message costs only itself: of the seven entries, 1 and 7 are
    // kept and the other five add one error each.
    const Engine::Json value = Engine::Json::array({
        Engine::Json{{"messageId", "1"}, {"data", {{"url", "moorfield://a"}}}},
        Engine::Json("not an object"),
        Engine::Json{{"messageId", "3"}},
        Engine::Json{{"messageId", "4"}, {"data", {{"url", 5}}}},
        Engine::Json{{"messageId", "5"}, {"data", {{"url", longValue}}}},
        Engine::Json{{"messageId", "6"}, {"data", many}},
        Engine::Json{{"messageId", "7"}, {"data", {{"url", "moorfield://b"}, {"title", "t"}}}},
    });
    std::vector<std::string> errors;
    const auto messages = Sdk::Messaging::ParsePushMessages(value, &errors);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].data.at("url"), "moorfield://a");
    EXPECT_EQ(messages[1].messageId, "7");
    EXPECT_EQ(errors.size(), 5u);
    // A reply that is no list gives no messages, where a list would be read entry by entry.
    EXPECT_TRUE(Sdk::Messaging::ParsePushMessages(Engine::Json("x"), &errors).empty());
    Engine::Json flood = Engine::Json::array();
    for (size_t i = 0; i < Sdk::Messaging::kMaxMessagesPerReply + 4; ++i)
        flood.push_back(Engine::Json{{"data", {{"url", "u"}}}});
    // Messages past the limit are cut off and the rest are still returned. The error list is
    // optional.
    EXPECT_EQ(Sdk::Messaging::ParsePushMessages(flood).size(), Sdk::Messaging::kMaxMessagesPerReply);
}

// Creating the component is not enough: the ready flag stays false until one frame has run, so
// code that starts in the same frame has to wait for it.
TEST(PlatformSdkStart, ReadyFromTheFrameAfterItsCreation) {
    Engine::Testing::FrameDriver driver;
    Engine::Node::Create("Sdk")->AddComponent<Services::FirebaseService>();
    EXPECT_FALSE(Services::FirebaseService::HasInitializedFirebaseApp());
    driver.Step();
    EXPECT_TRUE(Services::FirebaseService::HasInitializedFirebaseApp());
}

}  // namespace

}  // namespace push_test
