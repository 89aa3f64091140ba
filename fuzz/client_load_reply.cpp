// The cloud save's load reply: any JSON value must read either as a root of
// the categories it holds, with no error, or as a LoadFailed error with no root;
// never a throw, never both.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "backend/BackendServiceCallStoreWrapper.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/testing/FrameDriver.h"
#include "save/GenericStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine::Testing::FrameDriver* driver = [] {
        Engine::Logger::instance().SetSink([](const Engine::LogEntry&) {});
        return new Engine::Testing::FrameDriver();
    }();
    (void)driver;
    static Moorfield::GenericStore::GenericStore store;
    const auto value = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    const auto result = BackendServiceCallStoreWrapper::ReadLoadReply(*value, {});
    if (static_cast<bool>(result.root) == result.error.has_value())
        std::abort();
    if (result.error && result.error->type != Moorfield::GenericStore::GSErrorType::LoadFailed)
        std::abort();
    return 0;
}
