#pragma once
// A running analytics client for tests: a virtual-clock frame driver, a fresh
// cache folder, test credentials, the collector on loopback and a client set up
// with the batching logger pointed at it. The device's connection, the game's
// initialisation and the terms check are plain switches of the fixture.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "analytics/telvar/TelvarClient.h"
#include "analytics/telvar/TelvarLogger.h"
#include "app/records/CredentialsInfo.h"
#include "apps/collector/TelvarCollector.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/WebTransfers.h"
#include "support/TempFolder.h"

namespace Testing {

// Test values only: 63 letters and digits, as the build's secrets are.
inline const std::string kTestSecret = "T3stS3cretF0rTheAnalyticsCollect0rOnly0123456789abcdefghijklmno";
inline const std::string kTestAppId = "test-app-id";

class TelvarCredentials {
public:
    explicit TelvarCredentials(std::string secret = kTestSecret, std::string appId = kTestAppId) {
        CredentialsInfo::SetLoader([secret, appId] {
            auto asset = std::make_shared<CredentialsInfo>();
            asset->telvarSecret_dev = secret;
            asset->telvarApp_android_dev = appId;
            asset->telvarSecret = "prod-" + secret;
            asset->telvarApp_android = "prod-" + appId;
            asset->telvarApp_ios = "ios-" + appId;
            asset->telvarApp_ios_dev = "ios-dev-" + appId;
            return asset;
        });
    }
    ~TelvarCredentials() { CredentialsInfo::SetLoader(nullptr); }
    TelvarCredentials(const TelvarCredentials&) = delete;
    TelvarCredentials& operator=(const TelvarCredentials&) = delete;
};

inline Engine::Testing::FrameDriverOptions QuarterSecondFrames() {
    Engine::Testing::FrameDriverOptions options;
    options.frameSeconds = 0.25;
    return options;
}

class TelvarFixture : public ::testing::Test {
protected:
    using TelvarClient = Moorfield::Services::Telvar::TelvarClient;
    using TelvarLogger = Moorfield::Services::Telvar::TelvarLogger;
    using TelvarConfig = Moorfield::Services::Telvar::TelvarConfig;

    TelvarFixture() {
        TelvarLogger::isConnectedProbe = [this] { return online; };
        TelvarLogger::isGameInitialized = [this] { return gameInitialized; };
        TelvarLogger::shouldViewTos = [this] { return mustViewTos; };
        TelvarLogger::urlOverride = collector.BaseUrl();
    }
    ~TelvarFixture() override {
        client.reset();
        TelvarLogger::WaitForFileWork();
        TelvarLogger::isConnectedProbe = nullptr;
        TelvarLogger::isGameInitialized = nullptr;
        TelvarLogger::shouldViewTos = nullptr;
        TelvarLogger::urlOverride.clear();
    }

    TelvarConfig MakeConfig() {
        TelvarConfig config;
        config.clientVersion = "1.2.3";
        config.isDevGame = true;
        config.cachedEventsFilePath = cachePath();
        config.onBeforeSendEvent = [this](Engine::Json& data) {
            if (data.contains("user") && data["user"].is_object())
                data["user"]["id"] = uid;
        };
        return config;
    }

    // Makes the client (replacing any earlier one) with the batching logger.
    TelvarLogger& Start(TelvarConfig config) {
        client.reset();
        client = std::make_unique<TelvarClient>();
        client->Setup(std::move(config),
                      std::make_shared<Moorfield::Services::Telvar::TelvarUserStats>([this] {
                          return Engine::Json{{"id", uid}, {"level", 3}};
                      }));
        return *client->AddLogger<TelvarLogger>();
    }
    TelvarLogger& Start() { return Start(MakeConfig()); }
    TelvarLogger& logger() { return *client->FindLogger<TelvarLogger>(); }

    // Sends events whose "details" carry the numbers first, first + 1, ….
    void Log(int count, int first = 0) {
        for (int i = 0; i < count; ++i)
            client->SendEvent(
                Moorfield::Services::Telvar::ActionEvent("test", "fixture", "", std::to_string(first + i)));
    }

    // Frames run on the virtual clock; a transfer in flight runs in real time,
    // so each frame first lets the running ones finish.
    void Settle() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Engine::Testing::UnfinishedWebTransfers() > 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            Settle();
            if (done())
                return true;
            driver.Step();
            std::this_thread::yield();
        }
        Settle();
        return done();
    }
    void StepSeconds(double seconds) {
        const double end = driver.realTime() + seconds;
        StepUntil([&] { return driver.realTime() >= end; }, 1000000);
    }
    // Steps until no file worker runs and the logger has taken what the last one read.
    // File workers run in real time: wait for them rather than counting frames.
    void SettleFiles() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(logger().hasLoaded() && !logger().isSaving()) && std::chrono::steady_clock::now() < limit) {
            if (TelvarLogger::isFileWorkRunning())
                std::this_thread::yield();
            else
                driver.Step();
        }
        ASSERT_TRUE(logger().hasLoaded() && !logger().isSaving());
    }

    std::string cachePath() const { return folder.path + "/eventCache.dat"; }

    // The numbers carried by delivered events, in arrival order.
    std::vector<int> DeliveredNumbers() const {
        std::vector<int> numbers;
        for (const auto& event : collector.DeliveredEvents())
            numbers.push_back(std::stoi(event.value("details", std::string("-1"))));
        return numbers;
    }

    Engine::Testing::FrameDriver driver{QuarterSecondFrames()};
    TempFolder folder;
    TelvarCredentials credentials;
    Collector::TelvarCollector collector{kTestSecret};
    std::unique_ptr<TelvarClient> client;
    bool online = true;
    bool gameInitialized = true;
    bool mustViewTos = false;
    std::string uid = "player-1";
};

}  // namespace Testing
