// The naming of the player in the analytics SDK's crash reports: the service
// manager's walk, which the boot runs once the save has loaded, hands the
// save store's uid to the SDK's client once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ServiceManager.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "platform/CrashlyticsService.h"
#include "save/GenericStore.h"
#include "sdk/analytics/CrashReports.h"

namespace crash_reports_test {

namespace {

using Moorfield::GenericStore::GenericStore;

TEST(CrashReportsUser, TheServiceWalkNamesThePlayerByTheSavesUid) {
    struct Case {
        std::string name;
        std::string savedUid;
        bool client;
        std::vector<std::string> named;
        std::string line;  // the line the service leaves when it names no one
    };
    const std::vector<Case> cases = {
        {"a loaded account", "48213", true, {"48213"}, ""},
        {"no account yet", "", true, {}, "#CrashlyticsService# The save has no user id"},
        {"no client installed", "48213", false, {}, "#CrashlyticsService# No crash reports client"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::FrameDriver driver;
        Engine::Testing::LogCapture log;
        GenericStore& store = GenericStore::instance();
        // What the save's load leaves in the store: the account's uid.
        store.SetUid(c.savedUid);
        Sdk::Analytics::LocalCrashReports reports;
        Sdk::Analytics::CrashReports::SetDefaultInstance(c.client ? &reports : nullptr);

        Engine::Node* node = Engine::Node::Create("ServiceManager");
        auto* service = node->AddComponent<Services::CrashlyticsService>();
        service->SetSources({.uid = [&store] { return store.uid(); }});
        auto* manager = node->AddComponent<ServiceManager>();
        driver.Step();
        EXPECT_TRUE(reports.userIds().empty()) << "not before the walk";
        manager->Initialize();
        driver.Step(3);
        EXPECT_TRUE(service->isInitialized());
        EXPECT_EQ(reports.userIds(), c.named);
        EXPECT_TRUE(log.entries(Engine::LogType::Warning).empty());
        EXPECT_TRUE(log.entries(Engine::LogType::Error).empty());
        if (!c.line.empty()) {
            EXPECT_TRUE(log.Contains(Engine::LogType::Log, c.line));
        }

        // Once a run: a later uid is not handed over again.
        store.SetUid("99999");
        service->Initialize();
        EXPECT_EQ(reports.userIds(), c.named);

        Sdk::Analytics::CrashReports::SetDefaultInstance(nullptr);
        Engine::Node::Destroy(node);
        driver.Step();
        store.SetUid("");
    }
}

}  // namespace

}  // namespace crash_reports_test
