// The local notifications: the service over the desktop's kit (one pending per
// name, the shortest and longest delays, the repeaters, the notification the
// game was opened from), the kit's file, the permission, and the manager's tags.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/records/FeatureConfigurationData.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "platform/GameNotificationService.h"
#include "platform/NotificationManager.h"
#include "player/records/NotificationState.h"
#include "sdk/notifications/DesktopNotifications.h"
#include "support/DataFixtures.h"

namespace notifications_test {

namespace {

using Engine::DateTime;
using Moorfield::Services::Notifications::GameNotificationService;
using Moorfield::Services::Notifications::NotificationManager;
using Moorfield::Services::Notifications::NotificationTrigger;
using Sdk::Notifications::DesktopNotifications;
using Sdk::Notifications::DesktopPopup;
using Sdk::Notifications::LocalNotification;
using Sdk::Notifications::PermissionStatus;

// A fixed clock makes every planned fire time exact, so the tests can compare whole delays and not
// ranges.
const DateTime kStart(2026, 9, 1, 8, 0, 0, Engine::DateTimeKind::Local);

// Stands in for the desktop popup and records what would be shown as name|title|body. It writes to
// a list owned by the fixture, so the record survives when the kit and its popup are rebuilt.
class CountingPopup final : public DesktopPopup {
public:
    explicit CountingPopup(std::vector<std::string>& shown) : _shown(shown) {}
    bool Show(const LocalNotification& n) override {
        _shown.push_back(n.name + "|" + n.title + "|" + n.body);
        return true;
    }

private:
    std::vector<std::string>& _shown;
};

// Three entries in the raw shape the record is read from. The key format turns the repeater id
// "Mill" into "collector_ready_Mill", which is why the third entry has that name.
Engine::Json Configuration() {
    auto entry = [](const char* name, const char* title, const char* body) {
        return Engine::Json{{"_referenceName", name},
                            {"_notificationDuration", 60},
                            {"_androidTitle", {{"_text", title}}},
                            {"_androidContent", {{"_text", body}}}};
    };
    Engine::Json list = Engine::Json::array();
    list.push_back(entry("TimerTrunk", "A free crate is ready", "Open it"));
    list.push_back(entry("CashGoalReady", "Goal reached", "Claim it"));
    list.push_back(entry("collector_ready_Mill", "The Mill is ready", "Collect"));
    return Engine::Json{{"_collectorReadyKeyFormat", "collector_ready_{0}"}, {"_notifications", list}};
}

// Joins a service and a kit over the driver's data folder. The clock, the stored state and the
// configuration belong to the fixture, so they outlast a restart made with Remake.
class Notifications : public ::testing::Test {
public:
    void SetUp() override { Make(); }

    // Also used for a restart: the new kit opens the same folder as the one before it, so it finds
    // the file that one left.
    void Make() {
        kit = std::make_unique<DesktopNotifications>(driver.dataFolder(),
                                                     std::make_unique<CountingPopup>(shown));
        node = Engine::Node::Create("ServiceManager");
        service = node->AddComponent<GameNotificationService>();
        // The sources read the fixture's fields at the moment of the call, so a test can change
        // now or eventActive without building the service again.
        service->SetSources(
            {.state = [this] { return state; },
             .configuration = [this]() -> const NotificationConfigurationData* { return &config; },
             .now = [this] { return now; },
             .eventContentActive = [this] { return eventActive; },
             .reportOpenedFrom = [this](const std::string& name) { opened.push_back(name); },
             .subscribeRepeaters = {},
             .clockStarted = {}});
        service->SetKit(kit.get());
    }
    // Plays closing and reopening the game. The service holds a plain pointer to the kit, so its
    // node is destroyed and a frame run before the kit is freed. The new kit is not started here;
    // tests that need its file call Start themselves.
    void Remake() {
        Engine::Node::Destroy(node);
        driver.Step();
        kit.reset();
        Make();
    }
    // Measured from the fixture's current clock, so moving now changes the result for the same
    // notification. A missing index throws instead of reading past the end.
    double SecondsAhead(size_t i) const { return (kit->Pending().at(i).fireTime - now).TotalSeconds(); }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    NotificationConfigurationData config =
        Testing::MakeRecord<NotificationConfigurationData>(Configuration());
    // Shared with the service and kept through Remake, as the player's save would be: the ids
    // stored before a restart are still there after it.
    std::shared_ptr<NotificationState> state = std::make_shared<NotificationState>();
    DateTime now = kStart;
    bool eventActive = false;
    std::vector<std::string> opened;
    std::vector<std::string> shown;
    std::unique_ptr<DesktopNotifications> kit;
    Engine::Node* node = nullptr;
    GameNotificationService* service = nullptr;
};

// The second request replaces the first: the 100 s plan is gone and only the one at 300 s is left.
TEST_F(Notifications, SchedulingANameTwiceLeavesOnePendingAndOneStored) {
    service->ScheduleNotification("TimerTrunk", 100);
    service->ScheduleNotification("TimerTrunk", 300);
    ASSERT_EQ(kit->Pending().size(), 1u);
    EXPECT_EQ(state->GetNumStoredNotifications(), 1);
    EXPECT_DOUBLE_EQ(SecondsAhead(0), 300);
    // The stored id has to be that of the surviving notification, since it is what leads a later
    // request back to the pending one.
    EXPECT_EQ(state->GetIdForStoredNotification("TimerTrunk"), kit->Pending()[0].id);
    EXPECT_EQ(kit->Pending()[0].title, "A free crate is ready");
}

TEST_F(Notifications, TheDelayIsAtLeastTwoSecondsAndAtMostTenYears) {
    struct Case {
        int64_t asked;
        double planned;
    };
    // Zero and every negative value become 2 s, while a request for 1 s stays at 1. The extremes
    // of int64 show that limiting happens without overflow: the lowest gives 2 and the highest
    // gives kMaxSecondsAhead.
    for (const Case& c : std::vector<Case>{
             {0, 2},
             {1, 1},
             {-30, 2},
             {std::numeric_limits<int64_t>::min(), 2},
             {3600, 3600},
             {std::numeric_limits<int64_t>::max(), double(GameNotificationService::kMaxSecondsAhead)}}) {
        service->ScheduleNotification("CashGoalReady", c.asked);
        // All rows use one name, so each request replaces the row before it and index 0 is always
        // the row under test.
        ASSERT_EQ(kit->Pending().size(), 1u) << c.asked;
        EXPECT_DOUBLE_EQ(SecondsAhead(0), c.planned) << c.asked;
    }
}

// Firing has to reach four places: the service's event, the popup, the log and the stored state.
TEST_F(Notifications, ADueNotificationFiresOnceOnTheClockAndLeavesTheState) {
    service->ScheduleNotification("TimerTrunk", 0);
    std::vector<std::string> received;
    auto heard = service->onReceivedNotification.Subscribe(
        [&](const LocalNotification& n) { received.push_back(n.name); });
    kit->FireDue(now.AddSeconds(1.9));
    EXPECT_TRUE(received.empty()) << "a request for 0 s fires after 2 s";
    kit->FireDue(now.AddSeconds(2));
    // The kit is asked again well after the due time; received still holds one name, so a fired
    // notification is not kept for another round.
    kit->FireDue(now.AddSeconds(10));
    EXPECT_EQ(received, std::vector<std::string>{"TimerTrunk"});
    EXPECT_EQ(shown, std::vector<std::string>{"TimerTrunk|A free crate is ready|Open it"});
    EXPECT_TRUE(log.Contains(Engine::LogType::Log,
                             "[Notifications] fired TimerTrunk: A free crate is ready \xE2\x80\x94 Open it"));
    EXPECT_EQ(state->GetNumStoredNotifications(), 0);
    EXPECT_TRUE(kit->Pending().empty());
}

// A name with no configuration is logged and leaves no trace in the kit or the state, and neither
// odd cancel touches the one valid plan.
TEST_F(Notifications, ANameWithoutConfigurationOrAnEmptyCancelChangesNothing) {
    service->ScheduleNotification("TimerTrunk", 100);
    service->ScheduleNotification("Nowhere", 100);
    service->CancelNotification("");
    service->CancelNotification("Nowhere");
    EXPECT_EQ(kit->Pending().size(), 1u);
    EXPECT_EQ(state->GetNumStoredNotifications(), 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Notification Nowhere not found"));
    // A cancel with a known name clears both sides, the kit's pending list and the stored id.
    service->CancelNotification("TimerTrunk");
    EXPECT_TRUE(kit->Pending().empty());
    EXPECT_EQ(state->GetNumStoredNotifications(), 0);
}

// The 3 s is a wait before scheduling and is separate from the 50 s until firing. At 2.5 s the kit
// knows nothing yet; at 3.5 s the notification is pending.
TEST_F(Notifications, ADelayedRequestSchedulesOnlyAfterItsDelay) {
    service->ScheduleNotification("TimerTrunk", 50, 3.0f);
    driver.Advance(2.5);
    EXPECT_TRUE(kit->Pending().empty());
    driver.Advance(1);
    EXPECT_EQ(kit->Pending().size(), 1u);
}

TEST_F(Notifications, ARepeaterIsPlannedOutsideTheEventOnly) {
    eventActive = true;
    service->ScheduleRepeaterCollectNotification("Mill", 12.5);
    EXPECT_TRUE(kit->Pending().empty()) << "the event's content plans no repeater notification";
    eventActive = false;
    service->ScheduleRepeaterCollectNotification("Mill", 12.5);
    ASSERT_EQ(kit->Pending().size(), 1u);
    EXPECT_EQ(kit->Pending()[0].name, "collector_ready_Mill");
    // 12.5 lies halfway between 12 and 13 and goes to the even 12; by the same rule 13.5 would
    // become 14.
    EXPECT_DOUBLE_EQ(SecondsAhead(0), 12) << "halves round to the even second";
    // NaN can't be turned into whole seconds, so it is treated as 0, which the minimum then raises
    // to 2.
    service->ScheduleRepeaterCollectNotification("Mill", std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(SecondsAhead(0), 2) << "a time that is no number is due now";
}

// Both notifications come due while the game is closed, at 30 s and 60 s, and the game returns at
// 120 s. Only the later one, TimerTrunk, is reported as the one that opened it.
TEST_F(Notifications, TheNotificationTheGameWasOpenedFromIsReportedOnceAfterInitialisation) {
    service->ScheduleNotification("TimerTrunk", 60);
    service->ScheduleNotification("CashGoalReady", 30);
    // The game closes; both come due while it is closed; it starts again.
    Remake();
    now = now.AddSeconds(120);
    std::vector<std::string> launched;
    auto heard = service->onLaunchedWithNotification.Subscribe(
        [&](const LocalNotification& n) { launched.push_back(n.name); });
    // The kit already knows the answer at this point, but the service holds it back until
    // Initialize.
    kit->Start(now);
    EXPECT_TRUE(opened.empty()) << "not reported before the service is initialised";
    service->Initialize();
    // A repeated Initialize and a repeated Start must not report the same launch again.
    service->Initialize();
    kit->Start(now);
    EXPECT_EQ(opened, std::vector<std::string>{"TimerTrunk"})
        << "the latest is the one the game was opened from";
    EXPECT_EQ(launched, std::vector<std::string>{"TimerTrunk"});
    // An empty string is the answer for a name with no stored id, so the launch has cleared the
    // entry.
    EXPECT_EQ(state->GetIdForStoredNotification("TimerTrunk"), "");
    EXPECT_TRUE(kit->Pending().empty());
}

// The plan comes back from the kit's file, while the id that points to it comes from the state.
// Both are needed for the request after the restart to replace the old plan and not add a second
// one.
TEST_F(Notifications, PlannedNotificationsOutliveTheGameInTheKitsFile) {
    service->ScheduleNotification("TimerTrunk", 600);
    Remake();
    kit->Start(now);
    ASSERT_EQ(kit->Pending().size(), 1u);
    EXPECT_EQ(kit->Pending()[0].name, "TimerTrunk");
    // Planned again after the restart: the stored entry finds the old one, so one stays.
    service->ScheduleNotification("TimerTrunk", 900);
    EXPECT_EQ(kit->Pending().size(), 1u);
    EXPECT_DOUBLE_EQ(SecondsAhead(0), 900);
}

TEST_F(Notifications, AnUnreadableFileIsRefusedWholeAndKept) {
    const std::string path = driver.dataFolder() + "/" + DesktopNotifications::FILE_NAME;
    // Four ways to be refused: text that is no JSON, an entry without name and fireTime, a
    // negative fireTime, and a file one byte over the limit. The third has every other key right,
    // so a single bad value is enough.
    for (const std::string& text :
         {std::string("{not json"), std::string(R"({"nextId": 1, "notifications": [{"id": "1"}]})"),
          std::string(R"({"nextId": 1, "notifications": [{"id": "1", "name": "A", "fireTime": -4}]})"),
          std::string(Sdk::Notifications::kMaxFileBytes + 1, ' ')}) {
        Engine::Files::WriteAtomic(path, text);
        Remake();
        kit->Start(now);
        EXPECT_TRUE(kit->Pending().empty());
        // The refused file is moved aside under a new name, so its content is still there while
        // the kit starts empty.
        EXPECT_TRUE(Engine::Files::Exists(path + ".unreadable")) << text.substr(0, 40);
        EXPECT_FALSE(Engine::Files::Exists(path));
        // Removed so that the next pass can't find the copy left by this one and succeed by
        // mistake.
        Engine::Files::Remove(path + ".unreadable");
    }
    // One error for each of the four files, so a refusal is logged once and not once per entry.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 4u);
}

// Goes straight to the kit, past the service and its configuration lookup, so any name will do.
// The bound holds when three more than it allows are asked for.
TEST_F(Notifications, TheKitRefusesMoreThanItsBound) {
    for (size_t i = 0; i < Sdk::Notifications::kMaxEntries + 3; ++i) {
        LocalNotification n;
        n.name = "n" + std::to_string(i);
        n.fireTime = now.AddSeconds(double(i + 1));
        kit->Schedule(n);
    }
    EXPECT_EQ(kit->Pending().size(), Sdk::Notifications::kMaxEntries);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "are planned already"));
}

// The steps build on each other, because the kit keeps its status between requests. Only a real
// refusal runs the callback, so declined stays at 1 after the first step.
TEST_F(Notifications, ThePermissionRequest) {
    int declined = 0;
    kit->SetPermissionStatus(PermissionStatus::NotDetermined);
    kit->SetPermissionAnswer(PermissionStatus::Denied);
    service->RequestNotificationPermission([&] { ++declined; });
    EXPECT_EQ(declined, 1);
    EXPECT_TRUE(state->permissionRequested());
    // An error while asking is not a refusal by the player: it is logged as code:text and the
    // callback stays silent.
    kit->FailNext({7, "no"});
    service->RequestNotificationPermission([&] { ++declined; });
    EXPECT_EQ(declined, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "#FCM# Error setting permissions => 7:no"));
    kit->SetPermissionAnswer(PermissionStatus::Authorized);
    service->RequestNotificationPermission([&] { ++declined; });
    EXPECT_EQ(declined, 1);
    // The permission is granted by now, so this failure shows up in the registration for push
    // messages and not in the question itself.
    kit->FailNext({3, "bus"});
    service->RequestNotificationPermission([&] { ++declined; });
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "#FCM# Error RegisterForPushNotifications => 3:bus"));
}

// Five triggers arrive, but the subscriber hears just one false and one true, since a repeated
// value is not passed on.
TEST(NotificationManagerTags, ACallbackRunsOnAChangeOnly) {
    Engine::Testing::FrameDriver driver;
    auto* manager = Engine::Node::Create("Services")->AddComponent<NotificationManager>();
    manager->Initialize();
    bool rich = false;
    std::vector<bool> heard;
    manager->RegisterNotification([&] { return rich; }, "rich", {NotificationTrigger::CashChanged});
    manager->RegisterNotification([] { return true; }, "rich", {NotificationTrigger::AdReady});
    manager->SubscribeNotification("rich", "hud", [&](bool value) { heard.push_back(value); });
    manager->OnTrigger(NotificationTrigger::CashChanged);
    manager->OnTrigger(NotificationTrigger::AdReady);
    rich = true;
    // No registration of "rich" lists this trigger, so it does not evaluate the condition even
    // though rich has just changed.
    manager->OnTrigger(NotificationTrigger::ZoltCoinsChanged);
    manager->OnTrigger(NotificationTrigger::CashChanged);
    manager->OnTrigger(NotificationTrigger::CashChanged);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(manager->CheckNotificationState("rich"));
    manager->UnsubscribeNotification("rich", "hud");
    // The value really changes here, so a list still at two entries shows that the subscription is
    // gone.
    rich = false;
    manager->OnTrigger(NotificationTrigger::CashChanged);
    EXPECT_EQ(heard.size(), 2u);
    manager->UnregisterNotification("rich");
    EXPECT_FALSE(manager->IsNotificationRegistered("rich"));
    // A name that is no longer registered reads as false and is not an error.
    EXPECT_FALSE(manager->CheckNotificationState("rich"));
}

}  // namespace

}  // namespace notifications_test
