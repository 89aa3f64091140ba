// Our server's "pushMessages" reply value reaches the messaging stand-in as
// outside input: whatever JSON it holds, reading must never crash, hang or
// leak, and every message read keeps within the bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Json.h"
#include "fuzz/FuzzInput.h"
#include "sdk/messaging/MessagingClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = Engine::TryParseJson(text);
    if (!value)
        return 0;
    const auto messages = Sdk::Messaging::ParsePushMessages(*value);
    if (messages.size() > Sdk::Messaging::kMaxMessagesPerReply)
        std::abort();
    for (const auto& message : messages) {
        if (message.data.size() > Sdk::Messaging::kMaxDataEntries)
            std::abort();
        for (const auto& [key, entry] : message.data)
            if (key.empty() || key.size() > Sdk::Messaging::kMaxKeyBytes ||
                entry.size() > Sdk::Messaging::kMaxValueBytes)
                std::abort();
    }
    return 0;
}
