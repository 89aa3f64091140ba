#pragma once
// The game's own backend client against the backend server of BackendFixture.h,
// over real HTTP: a frame driver on a virtual clock, a save store of the test's
// own, clients that sign with the fixture's key, and stepping that waits for the
// transfers under way before each frame (a reply the server holds at a scripted
// delay counts as waiting), so virtual deadlines never race the machine.
// RestartGame() ends the runtime and starts a new one on the same data folder,
// as the next start of the game on the same device.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/records/BackendError.h"
#include "apps/backend/BackendFixture.h"
#include "backend/BackendClient.h"
#include "backend/BackendServiceCallConfiguration.h"
#include "core/files/PlayerID.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/WebTransfers.h"
#include "save/GenericStore.h"

namespace BackendServerTesting {

// A settings asset whose every route is the server's name for it, under `root`.
inline std::shared_ptr<BackendServiceCallConfiguration> ConfigurationAt(const std::string& root) {
    Engine::Json json = Engine::Json::object();
    json["mobileUri"]["rootUri_DEV"] = root;
    for (const auto& field : BackendServiceCallConfiguration::RouteFieldNames()) {
        std::string route = field;
        if (route.size() > 5 && route.compare(route.size() - 5, 5, "Route") == 0)
            route.resize(route.size() - 5);
        json[field] = route;
    }
    return BackendServiceCallConfiguration::FromJson(json);
}

class ClientAgainstServerTest : public BackendServerTest {
protected:
    ClientAgainstServerTest() : dataFolder_(Engine::Testing::MakeTempFolder("backend-client-")) {
        StartGame();
    }
    ~ClientAgainstServerTest() override {
        // The held replies go first, so no transfer waits on them while the runtime ends.
        ReleaseDelays();
        StopGame();
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }

    void StartGame() {
        Engine::Testing::FrameDriverOptions options;
        options.dataFolder = dataFolder_;
        options.frameSeconds = 0.125;
        driver = std::make_unique<Engine::Testing::FrameDriver>(options);
        store = std::make_unique<Moorfield::GenericStore::GenericStore>();
        BackendClient::UseStore(store.get());
    }
    void StopGame() {
        BackendClient::UseStore(nullptr);
        store.reset();
        driver.reset();
    }
    // The objects that talk to the backend must be gone before this is called.
    void RestartGame() {
        StopGame();
        StartGame();
    }

    std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::unique_ptr<BackendClient> Client(const std::string& key = kKey) {
        auto client = std::make_unique<BackendClient>(ConfigurationAt(Root()));
        client->SetSecretForTests(key);
        return client;
    }
    // This device's id, as the client sends it.
    static std::string Device() { return Moorfield::Services::PlayerID::PlayerID::GetPlayerID(); }

    // Waits until every transfer has finished or is held by the server.
    void Settle() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Engine::Testing::UnfinishedWebTransfers() > static_cast<size_t>(heldDelays()) &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
    }
    // Steps frames until `done` holds (checked before each frame), at most maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            Settle();
            if (done())
                return true;
            driver->Step();
        }
        Settle();
        return done();
    }
    // Runs the given seconds of game time (frames of 1/8 s).
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 8); ++i) {
            Settle();
            driver->Step();
        }
    }
    double Now() const { return driver->realTime(); }
    // Requests the server received for a route since the last reset (every attempt).
    int Requests(const std::string& route) {
        const auto reply = Admin("requests", nlohmann::json::object());
        const auto& counts = reply["requests"];
        return counts.contains(route) ? counts[route].get<int>() : 0;
    }

    std::unique_ptr<Engine::Testing::FrameDriver> driver;
    std::unique_ptr<Moorfield::GenericStore::GenericStore> store;

private:
    std::string dataFolder_;
};

}  // namespace BackendServerTesting
