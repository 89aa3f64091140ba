// Reply header lines as a server (or anything between it and the device)
// sends them, one per input line: the status lines, the kept headers and the
// announced body length must come out of any bytes without a crash, and a
// length is announced only for a value of digits alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/WebHandlers.h"
#include "engine/WebTransfer.h"

namespace {

class LengthRecorder final : public Engine::DownloadHandler {
public:
    bool ReceiveData(const uint8_t*, size_t) override { return true; }
    void ReceiveContentLength(uint64_t length) override { announced = length; }
    std::vector<uint8_t> data() const override { return {}; }
    std::optional<uint64_t> announced;
};

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    Engine::WebTransfer transfer;
    auto recorder = std::make_shared<LengthRecorder>();
    transfer.download = recorder;
    while (!input.empty()) {
        const size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end == std::string_view::npos ? input.size() : end + 1);
        input.remove_prefix(line.size());
        recorder->announced.reset();
        Engine::ReadHeaderLine(transfer, line);
        if (recorder->announced) {
            const auto found = transfer.receivedHeaders.find("Content-Length");
            if (found == transfer.receivedHeaders.end() || !AllDigits(found->second))
                std::abort();  // a length announced from a value that is no number
        }
    }
    return 0;
}
