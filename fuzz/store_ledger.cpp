// The stand-in store's ledger from anywhere (a torn or hostile file): reading
// must never crash, and a ledger that reads writes back to a text that reads
// as the same ledger.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sdk/store/Ledger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Sdk::Store;
    const LedgerReading reading = ReadLedger(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reading.ledger) {
        if (reading.problem.empty())
            std::abort();
        return 0;
    }
    const LedgerReading again = ReadLedger(WriteLedger(*reading.ledger));
    if (!again.ledger || again.ledger->sequence != reading.ledger->sequence ||
        again.ledger->open != reading.ledger->open || again.ledger->confirmed != reading.ledger->confirmed ||
        again.ledger->subscriptions != reading.ledger->subscriptions ||
        again.ledger->trialsUsed != reading.ledger->trialsUsed)
        std::abort();
    return 0;
}
