#pragma once
// The frame for save-store tests: a running game on the virtual clock with the
// dispatcher started, a fresh store with a fake local and a fake remote
// service, the connectivity answer under the test's control, and helpers that
// build category roots and step frames until a load or save has completed.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/User.h"
#include "player/records/UserProgressData.h"
#include "save/GenericStore.h"
#include "support/FakeStoreService.h"
#include "support/FrameStepping.h"

namespace Testing {

class GenericStoreTest : public ::testing::Test {
protected:
    using Store = Moorfield::GenericStore::GenericStore;

    GenericStoreTest() {
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");  // starts the dispatcher
        store.SetConnectivityCheck([this] { return online; });
    }

    void Register() {
        store.AddStoreService(local);
        store.AddStoreService(remote);
        store.Initialize();
    }

    // A root holding a user (with coins) and a permanent progress record.
    static Moorfield::GenericStore::GSObjectPtr MakeRoot(int32_t season, double liquors, double coins) {
        auto root = std::make_shared<Moorfield::GenericStore::GSObject>();
        auto user = std::make_shared<User>();
        user->userData()->SetZoltCoins(coins);
        auto progress = std::make_shared<UserProgressData>();
        progress->SetSeasonIndex(season);
        progress->SetLiquors(liquors);
        root->SetProperty(Moorfield::GenericStore::GSObjectPtr(user), "user");
        root->SetProperty(Moorfield::GenericStore::GSObjectPtr(progress), "progress");
        return root;
    }

    template <class P>
    bool StepUntil(P predicate) {
        return ::Testing::StepUntil(driver, predicate);
    }

    struct LoadResult {
        bool done = false;
        Moorfield::GenericStore::LoadMethod method = Moorfield::GenericStore::LoadMethod::DEVICE;
        Moorfield::GenericStore::GSErrorOpt error;
        bool onMainThread = false;
    };

    // LoadAsync, stepped until its completion has run.
    LoadResult LoadAndWait(
        Moorfield::GenericStore::StoreServiceType type = Moorfield::GenericStore::StoreServiceType::Both) {
        auto result = std::make_shared<LoadResult>();
        store.LoadAsync(
            [result](Moorfield::GenericStore::LoadMethod method, Moorfield::GenericStore::GSErrorOpt error) {
                *result = {true, method, std::move(error), std::this_thread::get_id() == mainThread()};
            },
            type);
        EXPECT_TRUE(StepUntil([&] { return result->done; })) << "the load never completed";
        return *result;
    }

    struct SaveResult {
        bool done = false;
        Moorfield::GenericStore::GSErrorOpt error;
        bool onMainThread = false;
    };

    std::shared_ptr<SaveResult> StartSave(Moorfield::GenericStore::StoreServiceType type) {
        auto result = std::make_shared<SaveResult>();
        store.SaveAsync(
            [result](Moorfield::GenericStore::GSErrorOpt error) {
                *result = {true, std::move(error), std::this_thread::get_id() == mainThread()};
            },
            type);
        return result;
    }

    SaveResult SaveAndWait(
        Moorfield::GenericStore::StoreServiceType type = Moorfield::GenericStore::StoreServiceType::Both) {
        auto result = StartSave(type);
        EXPECT_TRUE(StepUntil([&] { return result->done; })) << "the save never completed";
        return *result;
    }

    static std::thread::id mainThread() {
        static const std::thread::id id = std::this_thread::get_id();
        return id;
    }

    Engine::Testing::FrameDriver driver;
    Store store;
    std::shared_ptr<FakeStoreService> local = std::make_shared<FakeStoreService>(false);
    std::shared_ptr<FakeStoreService> remote = std::make_shared<FakeStoreService>(true);
    bool online = true;
    const std::thread::id testThread = mainThread();
};

}  // namespace Testing
