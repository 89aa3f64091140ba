/*
 * Checks how an A/B test setting is parsed and validated, and how joining a test is reported to
 * analytics. A report waits until a game controller with the player's record is installed, then
 * stores the test name in that record, asks for a save and sends one event. The stored name is
 * what stops a later report of the same test. The report tests share the process-wide save store,
 * so their fixture resets it before and after each test. Work advances only as frames are stepped,
 * so results are read after stepping.
 */
#include "analytics/remoteconfig/AbTestSettings.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "save/GenericStore.h"
#include "support/FakeGameController.h"
#include "support/FakeStoreService.h"
#include "support/FakeTelvar.h"
#include "support/FrameStepping.h"

namespace ab_test_settings_test {

namespace {

using Services::RemoteConfig::AbTestSettings;

// A valid group is exactly "Control", or "Variant", one whitespace character and one or more
// capital letters. The whole string has to match: two spaces, a trailing newline or a valid second
// line all make it invalid.
TEST(AbTestSettingsTest, OnlyControlAndCapitalVariantsAreValidGroups) {
    for (const char* valid : {"Control", "Variant A", "Variant BC", "Variant\tZ"})
        EXPECT_TRUE(AbTestSettings("t", valid).IsValidGroup()) << valid;
    for (const char* invalid : {"control", "Variant a", "VariantA", "Variant A1", "", "Variant  A",
                                " Control", "Control\n", "Variant A\nControl"})
        EXPECT_FALSE(AbTestSettings("t", invalid).IsValidGroup()) << invalid;
}

// The members may be spelled with or without a leading underscore. A setting without
// "abTestSettings", or with something other than an object there, gives an empty result and not an
// error.
TEST(AbTestSettingsTest, ReadsBothMemberNamesFromTheSetting) {
    auto a = AbTestSettings::FromSetting(
        Engine::Json::parse(R"({"x":1,"abTestSettings":{"testName":"shop","testGroup":"Control"}})"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->TestName(), "shop");
    EXPECT_EQ(a->TestGroup(), "Control");
    auto b = AbTestSettings::FromSetting(
        Engine::Json::parse(R"({"abTestSettings":{"_testName":"ads","_testGroup":"Variant B"}})"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->TestName(), "ads");
    EXPECT_TRUE(b->IsValidGroup());
    EXPECT_FALSE(AbTestSettings::FromSetting(Engine::Json::parse(R"({"x":1})")));
    EXPECT_FALSE(AbTestSettings::FromSetting(Engine::Json::parse(R"({"abTestSettings":"no"})")));
}

}  // namespace

namespace {

using Moorfield::GenericStore::GenericStore;
using Moorfield::GenericStore::GSObject;
using Moorfield::GenericStore::GSObjectPtr;

// The game as the report sees it: the process-wide save store loaded from a
// fake local and remote service, a game controller holding the loaded user,
// and an analytics client that keeps what it is sent.
class AbTestReportTest : public ::testing::Test {
protected:
    // The order matters: the store is reset, given both services, initialized and loaded, and only
    // then is the user read from it. The controller is filled but not installed, so a test decides
    // with Join() when the player's record becomes available.
    AbTestReportTest() {
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        store.Reset();
        store.SetConnectivityCheck([] { return true; });
        auto root = std::make_shared<GSObject>();
        // The user is placed in the local service's data under "user", the same key it is fetched
        // by after loading.
        root->SetProperty(GSObjectPtr(std::make_shared<User>()), "user");
        local->root = root;
        store.AddStoreService(local);
        store.AddStoreService(remote);
        store.Initialize();
        bool loaded = false;
        store.LoadAsync([&](auto, auto error) { loaded = !error; });
        // Loading completes over several frames. The flag is set only when there was no error, so
        // a failed load shows up here as a timeout.
        EXPECT_TRUE(Testing::StepUntil(driver, [&] { return loaded; }));
        controller.user = store.Get<std::shared_ptr<User>>("user");
    }
    ~AbTestReportTest() override {
        // The controller is cleared first, as it holds a user that came from the store.
        controller.Clear();
        store.Reset();
    }

    void Join() { controller.Install(); }
    UserData& userData() { return *controller.user->userData(); }
    // Counts local and remote saves together, so one unchanged number shows that neither service
    // was written to.
    size_t Saves() { return local->Saves().size() + remote->Saves().size(); }
    // Steps frames until the saves have been written (or a few frames pass).
    void Settle() {
        // Both conditions are needed: the store stops being dirty when a save is handed over,
        // which can be before the remote service has recorded it.
        Testing::StepUntil(driver, [&] { return !store.isDirty() && remote->Saves().size() > 0; });
        driver.Step(3);
    }

    Engine::Testing::FrameDriver driver;
    GenericStore& store = GenericStore::instance();
    std::shared_ptr<Testing::FakeStoreService> local = std::make_shared<Testing::FakeStoreService>(false);
    std::shared_ptr<Testing::FakeStoreService> remote = std::make_shared<Testing::FakeStoreService>(true);
    Testing::FakeGameController controller;
    Testing::FakeTelvar telvar;
    Engine::Testing::LogCapture log;
};

TEST_F(AbTestReportTest, TheFirstReportStoresTheNameAndSavesBeforeItSends) {
    Join();
    store.SaveSync(Moorfield::GenericStore::StoreServiceType::Both);  // start clean
    // The limit on sent text is 64 characters. The name has 70; the group has 8 + 70 = 78, so the
    // event keeps "Variant " and 56 of the Qs.
    const std::string longName(70, 'n');
    const std::string longGroup = "Variant " + std::string(70, 'Q');
    bool storedAtSend = false;
    bool savedAtSend = false;
    // The hook runs at the moment of sending, which makes it possible to check the order of
    // storing, saving and sending and not just the final state.
    telvar.onSend = [&](const auto&) {
        storedAtSend = userData().AbTestNames().contains(longName);
        // Storing the name marks the store; only a save handed over to the
        // writers lowers the flags again (the writing itself runs on their
        // threads, so it may not have happened yet).
        savedAtSend = !store.isLocalDirty() && !store.isRemoteDirty();
    };

    AbTestSettings(longName, longGroup).SendTelvarEvent({});
    Settle();

    ASSERT_EQ(telvar.sent.size(), 1u);
    EXPECT_EQ(telvar.sent[0].name, "abTest");
    EXPECT_EQ(telvar.sent[0].fields["testName"], std::string(64, 'n'));
    EXPECT_EQ(telvar.sent[0].fields["groupName"], longGroup.substr(0, 64));
    EXPECT_TRUE(storedAtSend) << "the name is stored before the event goes out";
    EXPECT_TRUE(savedAtSend) << "the save is asked for before the event goes out";
    // The record keeps the full 70 characters; only the event is shortened. Storing the short form
    // would let two long names with the same start pass for one test.
    EXPECT_EQ(userData().GetListProperty<std::string>("abTestNameSet"), std::vector<std::string>{longName});
    EXPECT_GT(local->Saves().size(), 0u) << "the save covers the local files";
    EXPECT_GT(remote->Saves().size(), 0u) << "and the backend";
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(AbTestReportTest, InvalidGroupsAndEmptyNamesSendAndStoreNothing) {
    Join();
    struct Case {
        const char *name, *group;
    };
    // Five rows pair a good name with a bad group, and the last pairs an empty name with a good
    // group, so each check is shown to reject on its own.
    for (const Case& c : {Case{"shop", "control"}, Case{"shop", "Variant a"}, Case{"shop", "VariantA"},
                          Case{"shop", "Variant A1"}, Case{"shop", ""}, Case{"", "Control"}})
        AbTestSettings(c.name, c.group).SendTelvarEvent({});
    driver.Step(3);
    EXPECT_TRUE(telvar.sent.empty());
    EXPECT_TRUE(userData().AbTestNames().empty());
    EXPECT_EQ(Saves(), 0u);
}

// The name alone decides: neither the same test in "Control" nor in "Variant B" is reported once
// "shop" is stored.
TEST_F(AbTestReportTest, AJoinedTestIsNeverReportedAgain) {
    Join();
    const std::vector<std::string> joined{"shop"};
    ASSERT_TRUE(userData().TryAddNewAbTestName(&joined));
    store.SaveSync(Moorfield::GenericStore::StoreServiceType::Both);
    driver.Step(3);
    // The setup has already saved, so the count is compared with this baseline and not with zero.
    const size_t saves = Saves();
    AbTestSettings("shop", "Control").SendTelvarEvent({});
    AbTestSettings("shop", "Variant B").SendTelvarEvent({});
    driver.Step(3);
    EXPECT_TRUE(telvar.sent.empty());
    EXPECT_EQ(Saves(), saves);
}

// Both reports are waiting when the record arrives. The first stores "shop" and sends "Control";
// the second then finds the name known and ends, so the variant is not sent.
TEST_F(AbTestReportTest, ReportsWaitForThePlayersRecordAndTheSameNewTestIsReportedOnce) {
    AbTestSettings("shop", "Control").SendTelvarEvent({});
    AbTestSettings("shop", "Variant A").SendTelvarEvent({});
    driver.Step(30);
    EXPECT_TRUE(telvar.sent.empty()) << "no game controller yet";
    Join();
    Settle();
    ASSERT_EQ(telvar.sent.size(), 1u);
    EXPECT_EQ(telvar.sent[0].fields["groupName"], "Control");
    EXPECT_EQ(userData().GetListProperty<std::string>("abTestNameSet"), std::vector<std::string>{"shop"});
}

TEST_F(AbTestReportTest, DestroyingTheServiceWhileAReportWaitsEndsItWithoutALog) {
    Engine::Node* service = Engine::Node::Create("RemoteConfigService");
    // The token is tied to the node, so destroying the node cancels the waiting report.
    AbTestSettings("shop", "Control").SendTelvarEvent(Engine::GetCancellationTokenOnDestroy(service));
    driver.Step(2);
    Engine::Node::Destroy(service);
    driver.Step(2);
    // Installing the record now would let a report that was still waiting go through, so the empty
    // results after it prove that the report ended.
    Join();
    driver.Step(5);
    EXPECT_TRUE(telvar.sent.empty());
    EXPECT_TRUE(userData().AbTestNames().empty());
    EXPECT_TRUE(log.entries().empty());
}

// The record is available here, so the cancelled token is the only reason for the look-ups to
// fail. They throw when the result is read, and the name is not added.
TEST_F(AbTestReportTest, TheLookUpsEndByCancellationOnACancelledToken) {
    Join();
    Engine::CancellationTokenSource source;
    source.Cancel();
    auto isNew = AbTestSettings::IsNewTestName("shop", source.Token());
    EXPECT_THROW(isNew.Result(), Engine::OperationCanceledException);
    auto add = AbTestSettings::AddTestNameToUserData("shop", source.Token());
    EXPECT_THROW(add.Result(), Engine::OperationCanceledException);
    EXPECT_TRUE(userData().AbTestNames().empty());

    auto answer = AbTestSettings::IsNewTestName("shop", {});
    // With the record installed and a token that is not cancelled, the look-up finishes without a
    // single frame being stepped.
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_TRUE(answer.Result());
}

TEST_F(AbTestReportTest, AddingNamesSkipsEmptyAndKnownOnesAndReadsTheSavedList) {
    Join();
    EXPECT_FALSE(userData().TryAddNewAbTestName(nullptr));
    // The empty entry and the second "a" are dropped, leaving a and b in the order they were first
    // seen. One new name is enough for the call to return true.
    const std::vector<std::string> names{"a", "", "b", "a"};
    EXPECT_TRUE(userData().TryAddNewAbTestName(&names));
    EXPECT_EQ(userData().GetListProperty<std::string>("abTestNameSet"), (std::vector<std::string>{"a", "b"}));

    // A fresh record reads the set from the saved list.
    auto fresh = std::make_shared<UserData>();
    // The list is filled before AbTestNames() is first called on this record, so the set can only
    // have come from the saved property.
    fresh->SetListProperty<std::string>("abTestNameSet", {"x", "y"});
    EXPECT_EQ(fresh->AbTestNames(), (std::unordered_set<std::string>{"x", "y"}));
}

}  // namespace

}  // namespace ab_test_settings_test
