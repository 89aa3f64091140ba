// The premium-currency A/B test's report: once the player and the design data
// are loaded, the player's group goes out under the store configuration's test
// name, once per test name (the name is saved in the player's record).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/GameController.h"
#include "boot/GameReset.h"
#include "boot/ModuleSetUps.h"
#include "data/records/StoreConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "save/GenericStore.h"
#include "support/FakeBackendServiceCallManager.h"
#include "support/FakeDataManager.h"
#include "support/FakeScreens.h"
#include "support/FakeTelvar.h"
#include "support/OfflineConnection.h"

namespace ab_test_event_test {

namespace {

// Starts a controller offline in an empty scene and hands each test a new player.
struct AbTestEventFixture : ::testing::Test {
    AbTestEventFixture() {
        SetUpModules();
        Engine::SceneManager::Register("ab-empty", [] {});
        driver.LoadScene("ab-empty");
        data.MarkInitialized();
        Engine::Node* node = Engine::Node::Create("GameController");
        // The node stays inactive until the instance is installed and the terms flag is set, so
        // that activation finds both in place.
        node->SetActive(false);
        controller = node->AddComponent<GameController>();
        BaseGameController::SetInstance(controller);
        controller->_hasUsersTosPermission = true;
        node->SetActive(true);
        driver.Advance(5.5);  // the offline wait for a connection, then the reply handlers
        // Assigned after the wait, so the test starts from a new record whatever the start-up left
        // here.
        controller->user = std::make_shared<User>();
    }
    // The instance is a plain pointer. Left in place, it would lead the next test to this test's
    // controller.
    ~AbTestEventFixture() override { BaseGameController::SetInstance(nullptr); }

    void Configure(const std::string& testName) {
        auto config = std::make_shared<StoreConfigurationData>();
        // The field is set by its name in text, so the check below catches a name that no longer
        // matches. A failed ASSERT leaves this helper but not the calling test, which then runs on
        // with the old configuration.
        Engine::Fields::Overwrite(*config, Engine::Json{{"_zoltCoinsAbTestName", testName}});
        ASSERT_EQ(config->zoltCoinsAbTestName(), testName);
        data.storeConfigurationData = config;
    }
    std::vector<std::string> Reported() const {
        std::vector<std::string> out;
        // Other events sent during start-up are skipped. An entry joins the test name and the
        // group, as in zolt_price/A.
        for (const auto& event : telvar.sent)
            if (event.name == "abTest")
                out.push_back(event.fields["testName"].get<std::string>() + "/" +
                              event.fields["groupName"].get<std::string>());
        return out;
    }
    UserData& record() { return *controller->user->userData(); }

    // Members are destroyed in reverse order, so the driver outlives the store and the fakes
    // declared after it.
    Engine::Testing::FrameDriver driver;
    Testing::OfflineConnection offline;
    Testing::FakeTelvar telvar;
    Moorfield::GenericStore::GenericStore store;
    Testing::FakeBackendServiceCallManager backend;
    Testing::FakeDataManager data;
    Testing::FakeScreenManager screens;
    GameController* controller = nullptr;
};

TEST_F(AbTestEventFixture, TheUserReplyReportsTheGroupUnderTheTestName) {
    Configure("zolt_price");
    // The test neither sets a group nor calls TrySendABTestEvent: the reply's handling has to lead
    // to the report by itself, within the two seconds stepped below.
    backend.DeliverAuxiliary(Engine::Json{{"user", {{"uid", "1235"}}}});
    driver.Advance(2);
    EXPECT_EQ(Reported(), std::vector<std::string>{"zolt_price/A"});
    EXPECT_EQ(record().zoltCoinsTestName(), "zolt_price") << "saved, so a later run knows";
}

TEST_F(AbTestEventFixture, EachTestNameIsReportedOnce) {
    record().SetZoltCoinsTestGroup("B");
    Configure("zolt_price");
    controller->TrySendABTestEvent();
    // The first call saved zolt_price in the record, so this one finds the configured name already
    // reported and sends nothing. After the change to zolt_bundle the names differ again, and the
    // same group B goes out under the new name.
    controller->TrySendABTestEvent();
    EXPECT_EQ(Reported(), std::vector<std::string>{"zolt_price/B"});
    Configure("zolt_bundle");
    controller->TrySendABTestEvent();
    EXPECT_EQ(Reported(), (std::vector<std::string>{"zolt_price/B", "zolt_bundle/B"}));
}

// Each half leaves out one of the two parts: first the name is empty and the group is A, then the
// name is set and the group is empty.
TEST_F(AbTestEventFixture, NoEventWithoutATestNameOrAGroup) {
    Configure("");
    record().SetZoltCoinsTestGroup("A");
    controller->TrySendABTestEvent();
    Configure("zolt_price");
    record().SetZoltCoinsTestGroup("");
    controller->TrySendABTestEvent();
    EXPECT_TRUE(Reported().empty());
    // The name must stay unsaved when nothing was sent, or the report would be held back once the
    // player does get a group.
    EXPECT_EQ(record().zoltCoinsTestName(), "");
}

}  // namespace

}  // namespace ab_test_event_test
