// The backend's account-deletion status reply, as the game's backend client
// receives it from a server on this machine and the account deletion reads
// it at the start: any body must end in a known status (the body's, when it
// names one the start can act on, else the error status) and never crash,
// throw or hang; the status is stored as it was taken.

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "backend/AccountDeletionController.h"
#include "backend/BackendClient.h"
#include "backend/BackendServiceCallConfiguration.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/WebTransfers.h"
#include "fuzz/ScratchFolder.h"
#include "save/GenericStore.h"

namespace {

using Features::AccountDeletion::AccountDeletionController;
using Features::AccountDeletion::AccountDeletionStatus;

// A server on a free loopback port that answers every route with the body in hand.
struct Loopback {
    Loopback() {
        server.Post(R"(/(.+))", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex);
            response.set_content(body, "application/json");
        });
        server.set_tcp_nodelay(true);
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0)
            std::abort();
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
    }
    ~Loopback() {
        server.stop();
        thread.join();
    }
    void Answer(std::string text) {
        std::lock_guard lock(mutex);
        body = std::move(text);
    }
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::string body;
};

struct Setup {
    Setup() : driver(Options()) {
        Engine::Logger::instance().SetSink([](const Engine::LogEntry&) {});
        Engine::SceneManager::Register("fuzz", [] {});
        driver.LoadScene("fuzz");
        BackendClient::UseStore(&store);
        Engine::Json json = Engine::Json::object();
        json["mobileUri"]["rootUri_DEV"] = "http://127.0.0.1:" + std::to_string(server.port) + "/";
        for (const auto& field : BackendServiceCallConfiguration::RouteFieldNames())
            json[field] = field;
        client = std::make_unique<BackendClient>(BackendServiceCallConfiguration::FromJson(json));
        client->SetSecretForTests("fuzz-signing-key");
        hooks.blockSaving = [](bool) {};
        hooks.quitGame = [] {};
        hooks.bootMessage = [](const std::string&, const std::string&, const std::string&,
                               std::function<void()>) { return true; };
    }
    static Engine::Testing::FrameDriverOptions Options() {
        Engine::Testing::FrameDriverOptions options;
        options.dataFolder = FuzzScratch::Folder() + "/deletion-data";
        options.frameSeconds = 0.125;
        return options;
    }
    // One frame once the transfers under way have finished (the reply is then read in it).
    void Step() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Engine::Testing::UnfinishedWebTransfers() > 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        driver.Step();
    }
    Engine::Testing::FrameDriver driver;
    Moorfield::GenericStore::GenericStore store;
    Loopback server;
    std::unique_ptr<BackendClient> client;
    AccountDeletionController::Hooks hooks;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    setup.server.Answer(std::string(reinterpret_cast<const char*>(data), size));
    Engine::Prefs::DeleteKey(AccountDeletionController::PREFERENCE_KEY);
    {
        AccountDeletionController controller(*setup.client, setup.hooks, {7, 10});
        controller.OnStatusUpdated();
        for (int frame = 0;
             frame < 80 && controller.CurrentAccountDeletionStatus() == AccountDeletionStatus::UNDEFINED;
             ++frame)
            setup.Step();
        const AccountDeletionStatus status = controller.CurrentAccountDeletionStatus();
        if (status == AccountDeletionStatus::UNDEFINED)
            std::abort();  // the reply was never taken
        if (AccountDeletionController::GetAccountDeletionStatusFromPreferences() != status)
            std::abort();  // the status taken is not the one stored
    }
    setup.client->AbandonRequests();
    setup.Step();
    return 0;
}
