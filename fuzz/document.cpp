// Scene and blueprint documents from anywhere (bundles, the resources folder):
// the check, the build, the references, writing the built tree back and
// building its copy must never crash, hang or leak, and a refused document
// must build nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"

namespace {

class Part : public Engine::SerializableComponent {
public:
    std::string label;
    int32_t count = 0;
    double weight = 0;
    bool on = false;
    std::vector<std::string> tags;
    Engine::NodeReference other;
    std::vector<Engine::NodeReference> others;
    Engine::ComponentReference<Part> peer;
};

class Leaf : public Part {};

struct Setup {
    Setup() {
        Engine::Logger::instance().SetSink([](const Engine::LogEntry&) {});
        Engine::RegisterDocumentTypes();
        Engine::Fields::Register<Part, Engine::SerializableComponent>(
            "Part",
            {Engine::Fields::Field("label", &Part::label), Engine::Fields::Field("count", &Part::count),
             Engine::Fields::Field("weight", &Part::weight), Engine::Fields::Field("on", &Part::on),
             Engine::Fields::Field("tags", &Part::tags), Engine::Fields::Field("other", &Part::other),
             Engine::Fields::Field("others", &Part::others), Engine::Fields::Field("peer", &Part::peer)});
        Engine::Fields::Register<Leaf, Part>("Leaf", {});
        Engine::SceneManager::Register("fuzz", [] {});
        driver.LoadScene("fuzz");
    }
    Engine::Testing::FrameDriver driver;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    const auto json = Engine::TryParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    Engine::Node* holder = Engine::Node::Create("holder");
    const bool valid = Engine::Documents::Validate(*json).empty();
    Engine::Node* built = Engine::Documents::Instantiate(*json, holder);
    if ((built != nullptr) != valid || (built == nullptr && holder->childCount() != 0))
        std::abort();  // a refused document built something, or the check and the build disagree
    if (built != nullptr) {
        const Engine::Json written = Engine::Documents::ToDocument(*built);
        if (Engine::Documents::Clone(*built, holder) == nullptr)
            std::abort();  // what the engine wrote it must read back
        (void)written;
    }
    Engine::Node::Destroy(holder);
    setup.driver.Step();
    return 0;
}
