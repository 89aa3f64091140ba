// The quit's last save: one save to the device's files and the cloud, and a
// teardown (which drops the save store) that waits for the cloud's answer.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "boot/GameController.h"
#include "boot/GameReset.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/User.h"
#include "player/records/UserProgressData.h"
#include "save/GenericStore.h"
#include "support/FakeStoreService.h"
#include "support/FakeTelvar.h"
#include "support/FrameStepping.h"
#include "support/OfflineConnection.h"

namespace quit_save_test {

namespace {

using Moorfield::GenericStore::GSError;
using Moorfield::GenericStore::GSErrorType;
using Moorfield::GenericStore::GSObject;
using Moorfield::GenericStore::GSObjectPtr;
using Store = Moorfield::GenericStore::GenericStore;
using Engine::Testing::FrameDriver;

// A running game's controller and the process-wide store, loaded online with
// a fake device and a fake cloud, and the scene "Quit" as the game has it.
class QuitSaveTest : public ::testing::Test {
protected:
    QuitSaveTest() {
        Engine::SceneManager::Register("quit-test-empty", [] {});
        driver.LoadScene("quit-test-empty");
        Engine::Node* node = Engine::Node::Create("GameController");
        node->SetActive(false);  // no Awake: the test sets the store up
        node->SetSurviveSceneLoads();
        controller = node->AddComponent<GameController>();
        controllerRef = Engine::Ref<GameController>(controller);
        BaseGameController::SetInstance(controller);

        auto root = std::make_shared<GSObject>();
        root->SetProperty(GSObjectPtr(std::make_shared<User>()), "user");
        root->SetProperty(GSObjectPtr(std::make_shared<UserProgressData>()), "progress");
        local->root = root;
        store.SetConnectivityCheck([] { return true; });
        store.AddStoreService(local);
        store.AddStoreService(remote);
        store.Initialize();
        bool loaded = false;
        store.LoadAsync([&](auto, auto) { loaded = true; });
        EXPECT_TRUE(Testing::StepUntil(driver, [&] { return loaded; }));
        controller->isInitialized = true;
        store.SetDirty(store.data().get());
    }
    ~QuitSaveTest() override {
        remote->StopHoldingSaves();
        store.Reset();
        store.SetConnectivityCheck(nullptr);
        BaseGameController::SetInstance(nullptr);
        GameTerminator::onCloudSaved() = nullptr;
    }

    FrameDriver driver;
    Testing::OfflineConnection offline;
    Testing::FakeTelvar telvar;
    Store& store = Store::instance();
    std::shared_ptr<Testing::FakeStoreService> local = std::make_shared<Testing::FakeStoreService>(false);
    std::shared_ptr<Testing::FakeStoreService> remote = std::make_shared<Testing::FakeStoreService>(true);
    GameController* controller = nullptr;
    Engine::Ref<GameController> controllerRef;

    // The scene "Quit" as the game has it, started with the test's controller
    // (which is not active, so the scene's look-up would not find it).
    GameTerminator* Quit() {
        Engine::Node* node = Engine::Node::Create("GameQuit");
        auto* terminator = node->AddComponent<GameTerminator>();
        node->AddComponent<GameQuitComponent>();
        terminator->Begin(controller);
        return terminator;
    }

    // The cloud's sender reaches the held save on its own thread. It is waited
    // for in real time, with no frame stepped: the driver's frames would run
    // the quit's limit of twenty seconds out in milliseconds, before a loaded
    // machine has scheduled the sender.
    bool WaitForTheHeldSave() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (remote->HeldSaves() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return remote->HeldSaves() == 1;
    }

    // Steps frames until the predicate holds, a millisecond of real time to a
    // frame: the cloud's answer comes through the sender's thread, and frames
    // stepped flat out would run the quit's limit out before it is scheduled.
    template <class P>
    bool StepPacedUntil(P predicate) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!predicate() && std::chrono::steady_clock::now() < deadline) {
            driver.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return predicate();
    }
};

// The exit dialog's quit: the files are written at once and the cloud gets the
// very same save; the teardown waits for the cloud's answer, and the game ends
// only after the teardown.
TEST_F(QuitSaveTest, TheQuitsTeardownWaitsForTheCloudsAnswer) {
    remote->holdSaves = true;
    std::optional<std::optional<GSError>> heard;
    GameTerminator::onCloudSaved() = [&](const std::optional<GSError>& cloud) { heard = cloud; };
    Quit();
    ASSERT_TRUE(WaitForTheHeldSave());
    ASSERT_EQ(local->Saves().size(), 3u) << "the device's files first";
    EXPECT_EQ(local->Saves()[0].text, remote->Saves()[0].text) << "one save for both";
    driver.Step(30);
    EXPECT_TRUE(store.IsInitialized()) << "no teardown while the cloud has not answered";
    EXPECT_FALSE(Engine::Application::isQuitting());

    remote->StopHoldingSaves();
    ASSERT_TRUE(StepPacedUntil([&] { return heard.has_value(); }));
    ASSERT_TRUE(StepPacedUntil([&] { return !store.IsInitialized(); }));
    EXPECT_FALSE(*heard) << "the cloud holds the save";
    // A second quit save finds the quit done (unless the quit's end has
    // already taken the controller with the scene).
    if (GameController* alive = controllerRef.Get()) {
        EXPECT_FALSE(alive->SaveForQuit([](const std::optional<GSError>&) {}));
    }
}

// A cloud that never answers holds the quit at most its limit; a cloud save
// that is refused is heard as the failure it is.
TEST_F(QuitSaveTest, ACloudThatNeverAnswersHoldsTheQuitOnlyForItsLimit) {
    remote->holdSaves = true;
    const double started = Engine::Time::realtimeSinceStartup();
    Quit();
    ASSERT_TRUE(WaitForTheHeldSave());
    ASSERT_TRUE(Testing::StepUntil(driver, [&] { return !store.IsInitialized(); }));
    const double held = Engine::Time::realtimeSinceStartup() - started;
    EXPECT_GE(held, GameTerminator::kCloudSaveSeconds - 1);
    EXPECT_LE(held, GameTerminator::kCloudSaveSeconds + 1);
    EXPECT_TRUE(local->Saves().size() == 3u) << "the device's files hold the save all the same";
}

TEST_F(QuitSaveTest, ARefusedCloudSaveIsHeardWithItsReason) {
    remote->saveResult = [](auto) { return std::optional(GSError(GSErrorType::SaveFailed, "BUCKET_FULL")); };
    std::optional<std::optional<GSError>> heard;
    ASSERT_TRUE(controller->SaveForQuit([&](const std::optional<GSError>& cloud) { heard = cloud; }));
    ASSERT_TRUE(Testing::StepUntil(driver, [&] { return heard.has_value(); }));
    ASSERT_TRUE(*heard);
    EXPECT_EQ((*heard)->message, "BUCKET_FULL");
}

}  // namespace

}  // namespace quit_save_test
