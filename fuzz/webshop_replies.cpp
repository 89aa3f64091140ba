// The web shop's replies as the client reads them: the first byte picks the
// reader (an item list, a payment-token reply, a parity table), the rest is the
// reply body. Each reader either gives a value or refuses with its own error
// (XsollaReplyError, or the parity table emptying itself); nothing else may
// escape, and what is read must keep the reader's promises: every item of a
// list read whole, no negative quantity, a bounded token, parity prices from 0
// to the cap with SKUs the item map holds.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Json.h"
#include "fuzz/FuzzInput.h"
#include "webshop/XsollaApis.h"
#include "webshop/XsollaParityTable.h"
#include "webshop/records/XsollaStoreItems.h"

namespace {

using namespace Moorfield::Services::ExternalPayment;

void ItemList(const std::string& body) {
    try {
        const Engine::Json json = ParseXsollaReply(body);
        const XsollaStoreItems list(&json);
        if (!list.Items || !json["items"].is_array() || list.Items->size() != json["items"].size())
            std::abort();
        for (const XsollaStoreItem& item : *list.Items) {
            for (const XsollaStoreContent& content : item.Content)
                if (content.Quantity < 0)
                    std::abort();
            if (item.Limits.PerUser && (item.Limits.PerUser->Available < 0 || item.Limits.PerUser->Total < 0))
                std::abort();
            try {
                const float amount = item.Price.GetAmount();
                if (!std::isfinite(amount))
                    std::abort();
            } catch (const std::invalid_argument&) {
            }
        }
    } catch (const XsollaReplyError&) {
    }
}

void TokenReply(const std::string& body) {
    try {
        const std::string token = Extensions::XsollaApis::ReadPaymentTokenReply(body);
        if (token.size() > Extensions::XsollaApis::kMaxTokenBytes)
            std::abort();
    } catch (const XsollaReplyError&) {
    }
}

void ParityReply(const std::string& body) {
    std::optional<Engine::Json> reply;
    try {
        reply = ParseXsollaReply(body);
    } catch (const XsollaReplyError&) {
        return;
    }
    const XsollaParityTable::ItemIdToSku items = {{1, "a"}, {42, "b"}, {1001, "c"}};
    XsollaParityTable table;
    table.ApplyReply(*reply, items);
    for (const auto& [product, entry] : table.entries()) {
        if (!(entry.usdPrice >= 0 && entry.usdPrice <= XsollaParityTable::kMaxUsdPrice))
            std::abort();
        if (entry.sku != "a" && entry.sku != "b" && entry.sku != "c")
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    if (size == 0)
        return 0;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            ItemList(body);
            break;
        case 1:
            TokenReply(body);
            break;
        default:
            ParityReply(body);
            break;
    }
    return 0;
}
