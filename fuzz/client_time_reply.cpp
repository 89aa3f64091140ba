// The backend's Unix time reply ({"unixTime": ...}, or anything a broken or
// hostile reply carries), as the trusted server clock takes it at the start
// and after a pause, one reply per input line. The first byte picks how long
// the device runs between replies (no time, a minute, a year). Reading a
// reply must never throw; the running clock must keep to the time the reply
// gave as the device's real time passes, and every time it hands out must be
// readable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/UnixTimerService.h"
#include "app/ports/BackendServiceCallManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"

namespace {

// Answers every Unix time request at once with the reply in hand.
class Answering final : public BackendServiceCallManager {
public:
    void AddAuxiliaryDataHandler(const std::string&, AuxiliaryDataHandler) override {}
    void RemoveAuxiliaryDataHandler(const std::string&) override {}
    void GetFeatureSettings(ReplyAction, ErrorAction) override {}
    void GetUnixTimeStamp(ReplyAction onReply, ErrorAction) override {
        if (onReply)
            onReply(reply);
    }
    void GetServerTime(const std::string&, ReplyAction, ErrorAction) override {}
    void GetServerMetadata(ReplyAction, ErrorAction) override {}
    void GetUserSeasonIndex(ReplyAction, ErrorAction) override {}
    void GetAssetVersion(const std::string&, ReplyAction, ErrorAction) override {}
    Engine::Json reply = Engine::Json::object();
};

struct Setup {
    Setup() {
        Engine::Logger::instance().SetSink([](const Engine::LogEntry&) {});
        Engine::SceneManager::Register("fuzz", [] {});
        driver.LoadScene("fuzz");
        BackendServiceCallManager::SetInstance(&backend);
    }
    Engine::Testing::FrameDriver driver;
    Answering backend;
};

void Read(Engine::DateTime time) {
    (void)time.ToString("o");
    (void)time.Year();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0)
        return 0;
    const double kRuns[] = {0, 60, 365 * 86400.0};
    const double run = kRuns[data[0] % 3];
    // The device's clock starts over, so a run of years never walks it off its range.
    setup.driver.clock().SetNow(Engine::Testing::DefaultTestTime());
    UnixTimerService& clock = *UnixTimerService::instance();
    clock.SetIsUsingUtc(false);
    clock.SetLastUnixTimeStampSavedFromServer({});
    clock.SetLastKnownUnixTimeBeforeGameSuspended({});

    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    for (int line = 0; line < 4 && !input.empty(); ++line) {
        const size_t end = input.find('\n');
        const std::string_view text = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        const auto json = Engine::TryParseJson(text);
        setup.backend.reply = json ? *json : Engine::Json(std::string(text));
        if (line == 0) {
            clock.Initialize();
        } else {
            clock.SaveTimeOnPause();
            clock.TimeAway([](Engine::TimeSpan away) { (void)away.TotalSeconds(); });
        }
        const bool inUse = clock.isUsingUtc();
        const Engine::DateTime given = clock.lastUnixTimeStampSavedFromServer();
        if (run > 0)
            setup.driver.StepFrame(run);
        clock.Update();
        const Engine::DateTime now = clock.UTCNow();
        Read(now);
        if (inUse && run == 0 && now != given)
            std::abort();  // no time passed, yet the server's clock moved
        Read(UnixTimerService::SafeNow(true));
        Read(UnixTimerService::SafeNow(false));
        Read(UnixTimerService::ConvertTime(given));
        Read(UnixTimerService::ConvertTime(now, false));
    }
    return 0;
}
