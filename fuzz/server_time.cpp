// The "serverTime" value of backend replies ("dd/MM/yyyy HH:mm:ss", or
// anything else a broken or hostile reply carries), handed to the game clock
// one reply per input line, with the device clock at the first byte's choice
// of a normal date or either end of its range: the clock must never throw out
// of the reply handler, and its corrected time must stay readable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/TimerService.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"

namespace {

struct Setup {
    Setup() {
        Engine::Logger::instance().SetSink([](const Engine::LogEntry&) {});
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        Engine::SceneManager::Register("fuzz", [] {});
        driver.LoadScene("fuzz");
    }
    Engine::Testing::FrameDriver driver;
};

Engine::SystemTime DeviceTime(uint8_t choice) {
    switch (choice % 3) {
        case 0:
            return Engine::Testing::DefaultTestTime();
        case 1:
            return Engine::SystemTime::min() + std::chrono::hours(30);
        default:
            return Engine::SystemTime::max() - std::chrono::hours(30);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0)
        return 0;
    setup.driver.clock().SetNow(DeviceTime(data[0]));
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    Engine::Node* node = Engine::Node::Create("Clock");
    TimerService* clock = node->AddComponent<TimerService>();
    clock->Initialize();
    int adjustments = 0;
    const Engine::DateTime now = clock->now();
    clock->CreateTrigger(
        now, now.AddMinutes(5), [] {}, false,
        [&adjustments](TimerService::TimerEventRequest&, Engine::TimeSpan) { ++adjustments; });
    while (!input.empty()) {
        const size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        const auto json = line.empty() || line[0] != '{' ? std::optional<Engine::Json>(std::string(line))
                                                         : Engine::TryParseJson(line);
        if (json)
            clock->HandleTimeFromServer(*json);
        (void)clock->now();
        (void)clock->utcNow();
    }
    setup.driver.Step();
    Engine::Node::Destroy(node);
    setup.driver.Step();
    return 0;
}
