// What the boot hands the subsystems below it through their hooks: the save
// store's question, block and clock, the local files' block, the
// application's pause and the loaded player record.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/ApplicationPause.h"
#include "app/UnixTimerService.h"
#include "boot/BaseGameController.h"
#include "boot/BootHooks.h"
#include "economy/records/EconomyEquation.h"
#include "engine/testing/LogCapture.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "save/LocalStoreService.h"
#include "support/FakePreloader.h"
#include "support/FakeUserService.h"
#include "support/GenericStoreTesting.h"
#include "support/TempFolder.h"

namespace boot_hooks_test {

namespace {

using namespace Moorfield::GenericStore;

// Every test here starts with the hooks installed on its own store and with a controller whose
// settings it can change.
class BootStoreHooks : public Testing::GenericStoreTest {
protected:
    BootStoreHooks() {
        BaseGameController::SetInstance(&controller);
        BootHooks::InstallStoreHooks(store);
    }
    ~BootStoreHooks() override {
        // The hooks are taken off while the controller is still installed. The controller itself
        // is a member and goes away after this body, so nothing is left pointing to it.
        BootHooks::ClearStoreHooks(store);
        BaseGameController::SetInstance(nullptr);
    }

    int32_t Season() {
        auto progress = std::dynamic_pointer_cast<UserProgressData>(
            Store::Get(store.data(), Category::PermanentProgression));
        // The value -100 stands for a missing progress record and cannot be confused with the
        // season indexes 1 and 7 used here.
        return progress ? progress->seasonIndex() : -100;
    }
    void LoadUndecided() {
        // The arguments are the season index, the liquor and the coins. The two roots differ in
        // all three, so a test can tell which copy it was given. The undecided selection on the
        // remote side is what makes the load ask.
        local->root = MakeRoot(1, 3, 10);
        remote->root = MakeRoot(7, 0, 20);
        remote->selection = GSSelectionType::UNDECIDED;
        Register();
    }

    BaseGameController controller;
};

TEST_F(BootStoreHooks, TheSaveQuestionIsThePreloadersDialogAndItsPickIsTaken) {
    Testing::FakePreloader preloader;
    LoadUndecided();
    bool done = false;
    store.LoadAsync([&](LoadMethod, GSErrorOpt) { done = true; });
    // The load cannot finish before the question is answered, so the test steps until the dialog
    // is shown and not until the load is done.
    ASSERT_TRUE(StepUntil([&] { return preloader.shown == 1; }));
    // The dialog counts seasons from one: index 7 is shown as Season 8 and index 1 as Season 2.
    EXPECT_EQ(preloader.remote->season, "Season 8");
    EXPECT_EQ(preloader.remote->zoltCoins, 20);
    EXPECT_EQ(preloader.local->season, "Season 2");
    EXPECT_EQ(preloader.local->liquor, 3);
    // The answer lets the waiting load go on. Season index 7 afterwards shows that the remote copy
    // became the store's data.
    preloader.pick(GSSelectionType::REMOTE);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(Season(), 7);
}

TEST_F(BootStoreHooks, WithoutAPreloaderTheDevicesCopyIsKept) {
    LoadUndecided();
    Engine::Testing::LogCapture log;
    // With nobody to ask, the load still succeeds. It falls back to the local copy, season index
    // 1, and leaves an error in the log.
    EXPECT_FALSE(LoadAndWait().error);
    EXPECT_EQ(Season(), 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the local data is kept"));
}

TEST_F(BootStoreHooks, TheControllersSettingsBlockSavingAndTheServerClockStamps) {
    local->root = MakeRoot(1, 0, 0);
    remote->root = MakeRoot(1, 0, 0);
    Register();
    ASSERT_FALSE(LoadAndWait().error);
    // The store needs an unsaved change, or the saves below would have nothing to write and the
    // block would not be tested.
    store.SetDirty(store.data().get());
    controller.settings()->blockSaving = true;
    const size_t before = local->Saves().size();
    // A blocked local save reports no error although it writes nothing, so the count of saves has
    // to be compared as well. A save that includes the cloud does report the block.
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Local).error);
    const auto both = SaveAndWait();
    ASSERT_TRUE(both.error) << "nothing went to the cloud";
    EXPECT_EQ(both.error->message, Store::REMOTE_BLOCKED_MESSAGE);
    EXPECT_EQ(local->Saves().size(), before) << "blocked";
    // The change stays marked as unsaved, so it can still be written once the block is lifted.
    EXPECT_TRUE(store.isDirty());

    controller.settings()->blockSaving = false;
    // The clock is read before the save and compared exactly with the stamp, so the stamp must
    // come from this same clock and not from the device's own time.
    const Engine::DateTime now = UnixTimerService::SafeNow(true);
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Local).error);
    ASSERT_GT(local->Saves().size(), before);
    const PropertyValue* stamp = Store::Get(store.data(), Category::User)->data().TryGetValue("lastModified");
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(std::get<Engine::DateTime>(*stamp), now);
}

TEST_F(BootStoreHooks, ClearedHooksLeaveTheStoresOwnAnswers) {
    // The fixture's destructor clears the hooks a second time, so clearing has to work on a store
    // that no longer has them.
    BootHooks::ClearStoreHooks(store);
    local->root = MakeRoot(1, 0, 0);
    remote->root = MakeRoot(1, 0, 0);
    Register();
    ASSERT_FALSE(LoadAndWait().error);
    store.SetDirty(store.data().get());
    // The installed controller still asks for a block. The save goes through because the store can
    // no longer ask it.
    controller.settings()->blockSaving = true;
    const size_t before = local->Saves().size();
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Local).error);
    EXPECT_GT(local->Saves().size(), before) << "nothing blocks a store without the hook";
}

TEST(BootLocalFilesHook, TheControllersSettingsBlockTheLocalFilesToo) {
    Testing::TempFolder folder;
    LocalStoreService::SetFileSigningKey("TestOnlySigningKey0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHI");
    LocalStoreService service;
    service.ActivateCategory(Category::User, std::nullopt, folder.path);
    BootHooks::InstallStoreHooks(service);
    const std::string text = R"({"user":{"~type":"User","~guid":"g"}})";
    struct Case {
        bool controller;
        bool block;
        bool written;
    };
    // The block needs both an installed controller and its setting. In the third case the setting
    // is on but the controller is not installed, so the file is written.
    for (const Case& c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.controller << c.block);
        // A file left by the case before would look like a successful save in this one. Removing a
        // file that does not exist is no error, which covers the first case.
        std::filesystem::remove(*service.GetLocalFileFullPath(Category::User));
        BaseGameController controller;
        controller.settings()->blockSaving = c.block;
        if (c.controller)
            BaseGameController::SetInstance(&controller);
        GSErrorOpt error;
        service.Save(Category::User, text, [&](GSErrorOpt e) { error = std::move(e); });
        // A blocked save ends without an error, so the presence of the file is what tells the
        // cases apart.
        EXPECT_FALSE(error);
        EXPECT_EQ(service.isLocalFileAvailable(Category::User), c.written);
        // The controller lives for one round of the loop, so it has to be taken out before it is
        // destroyed.
        BaseGameController::SetInstance(nullptr);
    }
    LocalStoreService::SetFileSigningKey("");
}

TEST(BootControllerHooks, ThePauseAndThePlayerRecordAreTheInstalledControllersWhileItIs) {
    std::vector<bool> heard;
    EXPECT_FALSE(ApplicationPause::Subscribe([&](bool paused) { heard.push_back(paused); }))
        << "no controller: nothing to hear";
    EXPECT_EQ(UserData::current(), nullptr);

    BaseGameController controller;
    controller.user = std::make_shared<User>();
    BaseGameController::SetInstance(&controller);
    // The subscription is kept in a variable so that it stays alive during both pause calls below.
    Engine::Subscription subscription =
        ApplicationPause::Subscribe([&](bool paused) { heard.push_back(paused); });
    EXPECT_TRUE(subscription);
    controller.InvokeOnApplicationPause(true);
    controller.InvokeOnApplicationPause(false);
    // The listener offered before a controller existed writes to the same list. Just two entries
    // therefore also show that it was not kept and attached later.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(UserData::current(), controller.user->userData());
    // The two records are separate objects, so a mix-up between permanent and event progress would
    // show in the comparisons below.
    controller.permanentContentProgression = std::make_shared<UserProgressData>();
    controller.eventContentProgression = std::make_shared<UserProgressData>();
    EXPECT_EQ(PlayerRecordSources::Progress(UserDataContent::Permanent),
              controller.permanentContentProgression);
    EXPECT_EQ(PlayerRecordSources::Progress(UserDataContent::TimeLimitedEvent),
              controller.eventContentProgression);

    // A reset takes the controller out: the hooks go with it.
    controller.ResetGame();
    EXPECT_EQ(UserData::current(), nullptr);
    EXPECT_EQ(PlayerRecordSources::Progress(UserDataContent::Permanent), nullptr);
    EXPECT_FALSE(ApplicationPause::Subscribe([](bool) {}));
    BaseGameController::SetInstance(nullptr);
}

TEST(BootControllerHooks, FormulaErrorsAreReportedOnlyWhileAPlayerIsLoaded) {
    Testing::FakeUserService users;
    BaseGameController controller;
    BaseGameController::SetInstance(&controller);
    // The formula breaks off after the plus. Evaluating it gives 0.0 with or without a player; the
    // report is the part that depends on one.
    EXPECT_EQ(EconomyEquation::Create("broken", "1 +")->Evaluate(), 0.0);
    EXPECT_TRUE(users.reportedErrors.empty()) << "no player loaded";

    controller.user = std::make_shared<User>();
    EXPECT_EQ(EconomyEquation::Create("broken", "1 +")->Evaluate(), 0.0);
    EXPECT_EQ(users.reportedErrors.size(), 1u);

    BaseGameController::SetInstance(nullptr);
    // The controller object still has its player, but it is no longer installed. The count staying
    // at 1 shows that the hook looks at the installed controller and does not hold on to an
    // earlier one.
    EXPECT_EQ(EconomyEquation::Create("missing", "nothing")->Evaluate(), 0.0);
    EXPECT_EQ(users.reportedErrors.size(), 1u) << "no controller installed";
}

}  // namespace

}  // namespace boot_hooks_test
