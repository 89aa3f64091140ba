// The backend's offerwall sale reply ({"msg", "dateStart", "dateEnd"}, dates
// in the server's "dd/MM/yyyy HH:mm:ss", or anything else), as the map's
// offerwall entrance takes it and then counts down for a few seconds. The
// first byte picks the device's UTC time (an ordinary date, or near either end
// of the dates' range). No reply may throw out of the entrance or its
// countdown, and a sale that shows has its countdown.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "map/OfferWallMapScreen.h"

namespace {

struct Setup {
    Setup() {
        Engine::Logger::instance().SetSink([](const Engine::LogEntry&) {});
        Engine::SceneManager::Register("fuzz", [] {});
        driver.LoadScene("fuzz");
        OfferWallMapScreen::Rules& rules = OfferWallMapScreen::rules();
        rules.requestSaleData = [this](std::function<void(const Engine::Json&)> onReply,
                                       std::function<void(const std::string&)>) {
            if (onReply)
                onReply(reply);
        };
        rules.utcNow = [this] { return now; };
    }
    Engine::Testing::FrameDriver driver;
    Engine::Json reply = Engine::Json::object();
    Engine::DateTime now;
};

Engine::DateTime DeviceTime(uint8_t choice) {
    switch (choice % 3) {
        case 0:
            return Engine::DateTime(2026, 1, 1, 12, 0, 0, Engine::DateTimeKind::Utc);
        case 1:
            return Engine::DateTime(1, 1, 1, 0, 0, 1, Engine::DateTimeKind::Utc);
        default:
            return Engine::DateTime(9999, 12, 31, 23, 59, 58, Engine::DateTimeKind::Utc);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0)
        return 0;
    setup.now = DeviceTime(data[0]);
    const auto json = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!json)
        return 0;
    setup.reply = *json;

    Engine::Node* node = Engine::Node::Create("OfferWallEntrance");
    Engine::Node* message = Engine::Node::Create("Message", node);
    Engine::Node* timer = Engine::Node::Create("Timer", node);
    auto* entrance = node->AddComponent<OfferWallMapScreen>();
    entrance->msgtext.Set(message->AddComponent<Engine::RichText>());
    entrance->timertext.Set(timer->AddComponent<Engine::RichText>());
    setup.driver.Step();  // the entrance starts and asks for the sale
    for (int second = 0; second < 3; ++second) {
        setup.driver.StepFrame(1.0);
        setup.now = setup.now.Ticks() + Engine::TimeSpan::TicksPerSecond <= Engine::DateTime::MaxTicks
                        ? setup.now.AddSeconds(1)
                        : setup.now;
    }
    if (entrance->IsSalesOn()) {
        const std::string shown = entrance->timertext.Get()->text();
        if (shown.empty())
            std::abort();  // a sale on shows its countdown
    }
    Engine::Node::Destroy(node);
    setup.driver.Step();
    return 0;
}
