#include "sdk/store/Ledger.h"

#include <algorithm>
#include <set>

#include "engine/Files.h"
#include "engine/Json.h"
#include "sdk/store/StoreFiles.h"

namespace Sdk::Store {

namespace {

LedgerReading LedgerRefused(std::string why) {
    return LedgerReading{std::nullopt, "the store ledger is refused: " + std::move(why)};
}

// Printable ASCII without spaces, 1 to kMaxLedgerIdLength bytes.
bool LedgerIdIsValid(const std::string& id) {
    return !id.empty() && id.size() <= kMaxLedgerIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

bool LedgerHasOnlyMembers(const Engine::Json& object, std::initializer_list<std::string_view> names) {
    for (const auto& [key, value] : object.items())
        if (std::find(names.begin(), names.end(), key) == names.end())
            return false;
    return true;
}

std::optional<std::string> LedgerId(const Engine::Json& object, std::string_view name) {
    auto text = Engine::JsonString(object, name);
    if (!text || !LedgerIdIsValid(*text))
        return std::nullopt;
    return text;
}

}  // namespace

LedgerEntry* Ledger::FindOpen(const std::string& transactionId) {
    const auto it = std::find_if(open.begin(), open.end(), [&](const LedgerEntry& entry) {
        return entry.transactionId == transactionId;
    });
    return it == open.end() ? nullptr : &*it;
}

bool Ledger::KnowsId(const std::string& id) const {
    return std::any_of(open.begin(), open.end(),
                       [&](const LedgerEntry& e) { return e.transactionId == id || e.orderId == id; }) ||
           std::any_of(confirmed.begin(), confirmed.end(),
                       [&](const ConfirmedPurchase& c) { return c.transactionId == id || c.orderId == id; });
}

void Ledger::Confirm(const std::string& transactionId) {
    const auto it = std::find_if(open.begin(), open.end(), [&](const LedgerEntry& entry) {
        return entry.transactionId == transactionId;
    });
    if (it == open.end())
        return;
    confirmed.push_back(ConfirmedPurchase{it->transactionId, it->orderId});
    open.erase(it);
    if (confirmed.size() > kMaxLedgerConfirmed)
        confirmed.erase(confirmed.begin(),
                        confirmed.begin() + static_cast<long>(confirmed.size() - kMaxLedgerConfirmed));
}

LedgerReading ReadLedger(std::string_view text) {
    if (text.size() > kMaxLedgerBytes)
        return LedgerRefused("it is over " + std::to_string(kMaxLedgerBytes) + " bytes");
    std::string error;
    const auto document = Engine::TryParseJson(text, &error);
    if (!document)
        return LedgerRefused("it is not JSON (" + error + ")");
    if (!document->is_object())
        return LedgerRefused("it is not a JSON object");
    if (!LedgerHasOnlyMembers(*document, {"version", "sequence", "open", "confirmed"}))
        return LedgerRefused("it has an unknown member");
    if (Engine::JsonNatural(*document, "version") != 1)
        return LedgerRefused("its version is not 1");
    Ledger ledger;
    const auto sequence = Engine::JsonNatural(*document, "sequence");
    if (!sequence || *sequence < 0 || *sequence > kMaxLedgerSequence)
        return LedgerRefused("its sequence is not a whole number from 0 to 2^52");
    ledger.sequence = *sequence;
    const Engine::Json* open = Engine::JsonArray(*document, "open");
    const Engine::Json* confirmed = Engine::JsonArray(*document, "confirmed");
    if (!open || !confirmed)
        return LedgerRefused("it lacks the \"open\" or the \"confirmed\" list");
    if (open->size() > kMaxLedgerOpen)
        return LedgerRefused("it holds over " + std::to_string(kMaxLedgerOpen) + " open purchases");
    if (confirmed->size() > kMaxLedgerConfirmed)
        return LedgerRefused("it holds over " + std::to_string(kMaxLedgerConfirmed) + " confirmed purchases");
    std::set<std::string> ids;
    const auto unique = [&ids](const std::string& a, const std::string& b) {
        return a != b && ids.insert(a).second && ids.insert(b).second;
    };
    for (size_t i = 0; i < open->size(); ++i) {
        const Engine::Json& item = (*open)[i];
        const std::string where = "open purchase " + std::to_string(i);
        if (!item.is_object() || !LedgerHasOnlyMembers(item, {"transactionId", "orderId", "productId",
                                                              "purchaseTime", "purchaseToken", "state"}))
            return LedgerRefused(where + " is not an object of the ledger's members");
        LedgerEntry entry;
        const auto transactionId = LedgerId(item, "transactionId");
        const auto orderId = LedgerId(item, "orderId");
        const auto productId = LedgerId(item, "productId");
        const auto token = LedgerId(item, "purchaseToken");
        const auto time = Engine::JsonNatural(item, "purchaseTime");
        const auto state = Engine::JsonString(item, "state");
        if (!transactionId || !orderId || !productId || !token)
            return LedgerRefused(where + " lacks an id, or has one that is not 1 to " +
                                 std::to_string(kMaxLedgerIdLength) + " printable characters");
        if (!time || *time < 0)
            return LedgerRefused(where + " has no purchase time of zero or more milliseconds");
        if (state != "paid" && state != "deferred")
            return LedgerRefused(where + " has a state that is neither \"paid\" nor \"deferred\"");
        if (!unique(*transactionId, *orderId))
            return LedgerRefused(where + " repeats a transaction id or an order id");
        entry.transactionId = *transactionId;
        entry.orderId = *orderId;
        entry.productId = *productId;
        entry.purchaseToken = *token;
        entry.purchaseTimeMilliseconds = *time;
        entry.state = *state == "paid" ? LedgerState::Paid : LedgerState::Deferred;
        ledger.open.push_back(std::move(entry));
    }
    for (size_t i = 0; i < confirmed->size(); ++i) {
        const Engine::Json& item = (*confirmed)[i];
        const std::string where = "confirmed purchase " + std::to_string(i);
        if (!item.is_object() || !LedgerHasOnlyMembers(item, {"transactionId", "orderId"}))
            return LedgerRefused(where + " is not an object of a transaction id and an order id");
        const auto transactionId = LedgerId(item, "transactionId");
        const auto orderId = LedgerId(item, "orderId");
        if (!transactionId || !orderId)
            return LedgerRefused(where + " lacks an id, or has one that is not 1 to " +
                                 std::to_string(kMaxLedgerIdLength) + " printable characters");
        if (!unique(*transactionId, *orderId))
            return LedgerRefused(where + " repeats a transaction id or an order id");
        ledger.confirmed.push_back(ConfirmedPurchase{*transactionId, *orderId});
    }
    return LedgerReading{std::move(ledger), {}};
}

LedgerReading ReadLedgerFile(const std::string& path) {
    std::string text;
    switch (ReadStoreFile(path, kMaxLedgerBytes, text)) {
        case StoreFileRead::Read:
            break;
        case StoreFileRead::Missing:
            return LedgerReading{Ledger{}, {}};
        case StoreFileRead::TooLarge:
            return LedgerRefused(path + " is over " + std::to_string(kMaxLedgerBytes) + " bytes");
        case StoreFileRead::Unreadable:
            return LedgerRefused(path + " cannot be read");
    }
    LedgerReading reading = ReadLedger(text);
    if (!reading.ledger)
        reading.problem += " (" + path + ")";
    return reading;
}

std::string WriteLedger(const Ledger& ledger) {
    Engine::Json document = Engine::Json::object();
    document["version"] = 1;
    document["sequence"] = ledger.sequence;
    Engine::Json open = Engine::Json::array();
    for (const auto& entry : ledger.open) {
        Engine::Json item = Engine::Json::object();
        item["transactionId"] = entry.transactionId;
        item["orderId"] = entry.orderId;
        item["productId"] = entry.productId;
        item["purchaseTime"] = entry.purchaseTimeMilliseconds;
        item["purchaseToken"] = entry.purchaseToken;
        item["state"] = entry.state == LedgerState::Paid ? "paid" : "deferred";
        open.push_back(std::move(item));
    }
    Engine::Json confirmed = Engine::Json::array();
    for (const auto& entry : ledger.confirmed) {
        Engine::Json item = Engine::Json::object();
        item["transactionId"] = entry.transactionId;
        item["orderId"] = entry.orderId;
        confirmed.push_back(std::move(item));
    }
    document["open"] = std::move(open);
    document["confirmed"] = std::move(confirmed);
    return Engine::WriteJson(document, Engine::JsonStyle::Indented);
}

void SaveLedgerFile(const std::string& path, const Ledger& ledger) {
    Engine::Files::WriteAtomic(path, WriteLedger(ledger), true);
}

}  // namespace Sdk::Store
