/*
 * Holds the store's record of purchases and subscriptions and carries it to and from JSON.
 * ReadLedgerFile passes the file's text to ReadLedger, which checks the purchases and leaves the
 * subscriptions to ReadLedgerSubscriptions; one broken rule refuses the whole ledger. The lists
 * are kept in order of adding, which the lookups and the trimming rely on. Changes such as Confirm
 * and AddSubscription stay in memory until SaveLedgerFile writes them. Renewals are not stored as
 * they fall due: SubscriptionAt works them out for a given time.
 */
#include "sdk/store/Ledger.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/Files.h"
#include "engine/Json.h"
#include "sdk/store/Catalogue.h"
#include "sdk/store/StoreFiles.h"

namespace Sdk::Store {

namespace {

LedgerReading LedgerRefused(std::string why) {
    return LedgerReading{std::nullopt, "the store ledger is refused: " + std::move(why)};
}

// Printable ASCII without spaces, 1 to kMaxLedgerIdLength bytes.
bool LedgerIdIsValid(const std::string& id) {
    // Bytes from 0x80 up fail whether char is signed or not: signed they are negative and below
    // the space, unsigned they are above 0x7f.
    return !id.empty() && id.size() <= kMaxLedgerIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// Finds members that are unknown, not ones that are missing; the caller notices those when it
// reads them.
bool LedgerHasOnlyMembers(const Engine::Json& object, std::initializer_list<std::string_view> names) {
    for (const auto& [key, value] : object.items())
        if (std::find(names.begin(), names.end(), key) == names.end())
            return false;
    return true;
}

// Missing, not a text and malformed all give none, which is why the refusals name these cases
// together.
std::optional<std::string> LedgerId(const Engine::Json& object, std::string_view name) {
    auto text = Engine::JsonString(object, name);
    if (!text || !LedgerIdIsValid(*text))
        return std::nullopt;
    return text;
}

// A time of the ledger: whole milliseconds from 0 to the year 9999.
std::optional<int64_t> LedgerTime(const Engine::Json& object, std::string_view name) {
    // The upper bound matters to SubscriptionAt, which subtracts a period end from the same limit
    // and counts on a result that is not negative.
    const auto time = Engine::JsonNatural(object, name);
    if (!time || *time < 0 || *time > kMaxLedgerTimeMilliseconds)
        return std::nullopt;
    return time;
}

// The members that came later ("subscriptions", "trialsUsed"): absent in older
// files, which then hold none. Why they do not read, or none.
std::optional<std::string> ReadLedgerSubscriptions(const Engine::Json& document, Ledger& ledger);

}  // namespace

// The pointer goes into `open`, so it holds only until an entry is added to or removed from that
// list, as Confirm does.
LedgerEntry* Ledger::FindOpen(const std::string& transactionId) {
    const auto it = std::find_if(open.begin(), open.end(), [&](const LedgerEntry& entry) {
        return entry.transactionId == transactionId;
    });
    return it == open.end() ? nullptr : &*it;
}

// Looks for the id as a transaction id and as an order id in all three lists, since one text must
// not serve as both. A confirmed purchase that Confirm has trimmed away is no longer known.
bool Ledger::KnowsId(const std::string& id) const {
    return std::any_of(open.begin(), open.end(),
                       [&](const LedgerEntry& e) { return e.transactionId == id || e.orderId == id; }) ||
           std::any_of(
               confirmed.begin(), confirmed.end(),
               [&](const ConfirmedPurchase& c) { return c.transactionId == id || c.orderId == id; }) ||
           std::any_of(subscriptions.begin(), subscriptions.end(),
                       [&](const LedgerSubscription& s) { return s.transactionId == id || s.orderId == id; });
}

// AddSubscription appends, so the search from the back finds the newest subscription to the
// product first. It comes as stored, without the renewals that SubscriptionAt would add.
const LedgerSubscription* Ledger::LatestSubscription(const std::string& productId) const {
    const auto it = std::find_if(subscriptions.rbegin(), subscriptions.rend(),
                                 [&](const LedgerSubscription& s) { return s.productId == productId; });
    return it == subscriptions.rend() ? nullptr : &*it;
}

LedgerSubscription* Ledger::LatestSubscription(const std::string& productId) {
    // as_const picks the const overload; without it this method would call itself without end.
    // Casting the const away is allowed because this object is not const here.
    return const_cast<LedgerSubscription*>(std::as_const(*this).LatestSubscription(productId));
}

const LedgerSubscription* Ledger::FindSubscription(const std::string& transactionId) const {
    const auto it =
        std::find_if(subscriptions.begin(), subscriptions.end(),
                     [&](const LedgerSubscription& s) { return s.transactionId == transactionId; });
    return it == subscriptions.end() ? nullptr : &*it;
}

// The list of used trials outlives the subscriptions: when AddSubscription removes an ended one,
// its product stays listed here.
bool Ledger::TrialUsed(const std::string& productId) const {
    return std::find(trialsUsed.begin(), trialsUsed.end(), productId) != trialsUsed.end();
}

// Returns false, with the ledger unchanged, when the list is full and each subscription in it is
// still active.
bool Ledger::AddSubscription(const LedgerSubscription& subscription, int64_t nowMilliseconds) {
    if (subscriptions.size() >= kMaxLedgerSubscriptions) {
        const auto ended =
            std::find_if(subscriptions.begin(), subscriptions.end(), [&](const LedgerSubscription& s) {
                // The stored period end may have passed while renewals are due, so the
                // subscription is first brought up to now. The search runs from the front and so
                // gives up the ended one that was added earliest.
                return !SubscriptionAt(s, nowMilliseconds).activeAt(nowMilliseconds);
            });
        if (ended == subscriptions.end())
            return false;
        subscriptions.erase(ended);
    }
    subscriptions.push_back(subscription);
    // A product is listed once however often it is bought. The list stops at the limit because
    // ReadLedgerSubscriptions refuses a longer one, and with it the whole file.
    if (subscription.freeTrialFirst && !TrialUsed(subscription.productId) &&
        trialsUsed.size() < kMaxLedgerSubscriptions)
        trialsUsed.push_back(subscription.productId);
    return true;
}

// Works on a copy, so the stored subscription keeps its old end and renewal count unless the
// caller writes the result back.
LedgerSubscription SubscriptionAt(const LedgerSubscription& subscription, int64_t nowMilliseconds) {
    LedgerSubscription at = subscription;
    // A period has ended when now equals its end, so that moment already renews. The test of
    // periodSeconds keeps the division below from dividing by zero.
    if (!at.autoRenewing || nowMilliseconds < at.periodEndMilliseconds || at.periodSeconds <= 0)
        return at;
    // Worked out, not looped: a clock moved a year on renews fifty-two weeks at once.
    const int64_t periodMs = at.periodSeconds * 1000;
    // The whole periods since the end, plus the one that now falls in. With an end of 1000, a
    // period of 10000 and now at 25000 this is 24000 / 10000 + 1 = 3, and the new end is 31000. At
    // exactly 1000 it is 1.
    const int64_t due = (nowMilliseconds - at.periodEndMilliseconds) / periodMs + 1;
    // How many whole periods still fit before the latest time a ledger may hold, so that the new
    // end is one the reader accepts.
    const int64_t room = (kMaxLedgerTimeMilliseconds - at.periodEndMilliseconds) / periodMs;
    // The smallest of the three wins. When the room or the renewal limit cuts the number short,
    // the new end may still lie before now. The max keeps a count already over the limit from
    // giving negative renewals, which would move the end back.
    const int64_t renewed =
        std::min({due, room, std::max<int64_t>(0, kMaxSubscriptionRenewals - at.renewals)});
    at.periodEndMilliseconds += renewed * periodMs;
    at.renewals += renewed;
    return at;
}

// An id that is not open changes nothing, so confirming the same purchase twice has no further
// effect. The entry's state is not looked at here; that is left to the caller.
void Ledger::Confirm(const std::string& transactionId) {
    const auto it = std::find_if(open.begin(), open.end(), [&](const LedgerEntry& entry) {
        return entry.transactionId == transactionId;
    });
    if (it == open.end())
        return;
    // Copied before the erase, which invalidates `it`. Only the two ids are kept, enough for
    // KnowsId to recognise the purchase.
    confirmed.push_back(ConfirmedPurchase{it->transactionId, it->orderId});
    open.erase(it);
    // Drops the oldest from the front. A list over the limit would make ReadLedger refuse the file
    // once it was saved.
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
    if (!LedgerHasOnlyMembers(*document,
                              {"version", "sequence", "open", "confirmed", "subscriptions", "trialsUsed"}))
        return LedgerRefused("it has an unknown member");
    // A missing version gives an empty optional, which also differs from 1, so it is refused as
    // well.
    if (Engine::JsonNatural(*document, "version") != 1)
        return LedgerRefused("its version is not 1");
    Ledger ledger;
    const auto sequence = Engine::JsonNatural(*document, "sequence");
    if (!sequence || *sequence < 0 || *sequence > kMaxLedgerSequence)
        return LedgerRefused("its sequence is not a whole number from 0 to 2^52");
    ledger.sequence = *sequence;
    // These two lists must be present, though they may be empty; "subscriptions" and "trialsUsed"
    // may be left out.
    const Engine::Json* open = Engine::JsonArray(*document, "open");
    const Engine::Json* confirmed = Engine::JsonArray(*document, "confirmed");
    if (!open || !confirmed)
        return LedgerRefused("it lacks the \"open\" or the \"confirmed\" list");
    if (open->size() > kMaxLedgerOpen)
        return LedgerRefused("it holds over " + std::to_string(kMaxLedgerOpen) + " open purchases");
    if (confirmed->size() > kMaxLedgerConfirmed)
        return LedgerRefused("it holds over " + std::to_string(kMaxLedgerConfirmed) + " confirmed purchases");
    std::set<std::string> ids;
    // One set takes both kinds of id over the open and the confirmed purchases, so an order id may
    // not repeat another purchase's transaction id either. A failed call may leave `a` in the set,
    // which does not matter because the reading ends there.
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
        // A missing state is an empty optional, unequal to both texts, so past this line `state`
        // holds one of the two and can be dereferenced.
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
    // Goes on with the same set of ids, so a purchase listed both as open and as confirmed is
    // refused.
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
    // Fills the same ledger in place. If it reports a problem, the half-filled ledger is dropped
    // with this function's locals.
    if (auto problem = ReadLedgerSubscriptions(*document, ledger))
        return LedgerRefused(std::move(*problem));
    return LedgerReading{std::move(ledger), {}};
}

namespace {

// Returns the reason for a refusal, or none on success, the reverse of the other readers here.
// ReadLedger adds the common opening words.
std::optional<std::string> ReadLedgerSubscriptions(const Engine::Json& document, Ledger& ledger) {
    // Looked up whatever their type, so that an absent list, which is allowed, can be told from a
    // member that is not a list, which is refused.
    const Engine::Json* subscriptions = Engine::JsonMember(document, "subscriptions");
    const Engine::Json* trials = Engine::JsonMember(document, "trialsUsed");
    if (subscriptions && !subscriptions->is_array())
        return std::string("its \"subscriptions\" is not a list");
    if (trials && !trials->is_array())
        return std::string("its \"trialsUsed\" is not a list");
    if (subscriptions && subscriptions->size() > kMaxLedgerSubscriptions)
        return "it holds over " + std::to_string(kMaxLedgerSubscriptions) + " subscriptions";
    if (trials && trials->size() > kMaxLedgerSubscriptions)
        return "it lists over " + std::to_string(kMaxLedgerSubscriptions) + " used trials";
    // Separate from the set in ReadLedger: ids must differ among the subscriptions, but a
    // subscription may share them with an open or a confirmed purchase.
    std::set<std::string> ids;
    // The pointer is tested in the condition, so an absent list runs the loop no times.
    for (size_t i = 0; subscriptions && i < subscriptions->size(); ++i) {
        const Engine::Json& item = (*subscriptions)[i];
        const std::string where = "subscription " + std::to_string(i);
        if (!item.is_object() ||
            !LedgerHasOnlyMembers(item, {"transactionId", "orderId", "productId", "purchaseToken",
                                         "startTime", "periodEnd", "cancelTime", "periodSeconds",
                                         "freeTrialSeconds", "renewals", "freeTrialFirst", "autoRenewing"}))
            return where + " is not an object of the ledger's members";
        const auto transactionId = LedgerId(item, "transactionId");
        const auto orderId = LedgerId(item, "orderId");
        const auto productId = LedgerId(item, "productId");
        const auto token = LedgerId(item, "purchaseToken");
        if (!transactionId || !orderId || !productId || !token)
            return where + " lacks an id, or has one that is not 1 to " + std::to_string(kMaxLedgerIdLength) +
                   " printable characters";
        const auto start = LedgerTime(item, "startTime");
        const auto end = LedgerTime(item, "periodEnd");
        const auto cancel = LedgerTime(item, "cancelTime");
        // The cancel time must be present as well. An end equal to the start passes; only an
        // earlier one is refused.
        if (!start || !end || !cancel || *end < *start)
            return where +
                   " has a time that is not 0 to the year 9999 in milliseconds, or ends before it starts";
        const auto period = Engine::JsonNatural(item, "periodSeconds");
        const auto trial = Engine::JsonNatural(item, "freeTrialSeconds");
        const auto renewals = Engine::JsonNatural(item, "renewals");
        // The period starts at 1 because SubscriptionAt divides by it; a free trial of 0 is
        // allowed. The upper limit is the one the catalogue uses.
        if (!period || *period < 1 || *period > kMaxSubscriptionSeconds || !trial || *trial < 0 ||
            *trial > kMaxSubscriptionSeconds)
            return where +
                   " has a period or a free trial that is not a whole number of seconds within 400 days";
        if (!renewals || *renewals < 0 || *renewals > kMaxSubscriptionRenewals)
            return where + " has a renewal count that is not 0 to " +
                   std::to_string(kMaxSubscriptionRenewals);
        const auto trialFirst = Engine::JsonBool(item, "freeTrialFirst");
        const auto autoRenewing = Engine::JsonBool(item, "autoRenewing");
        // Tests whether the members were read, not what they say: a stored false passes.
        if (!trialFirst || !autoRenewing)
            return where + " lacks \"freeTrialFirst\" or \"autoRenewing\" as true or false";
        if (*transactionId == *orderId || !ids.insert(*transactionId).second || !ids.insert(*orderId).second)
            return where + " repeats a transaction id or an order id";
        // Filled by position, so the values must follow the order of LedgerSubscription's fields.
        // Several neighbours are plain whole numbers, and two of them swapped would still compile.
        ledger.subscriptions.push_back(LedgerSubscription{*transactionId, *orderId, *productId, *token,
                                                          *start, *end, *cancel, *period, *trial, *renewals,
                                                          *trialFirst, *autoRenewing});
    }
    for (size_t i = 0; trials && i < trials->size(); ++i) {
        const auto id = Engine::JsonString(&(*trials)[i]);
        if (!id || !LedgerIdIsValid(*id))
            return "used trial " + std::to_string(i) + " is not a product id";
        // A product listed twice is kept once rather than refused, unlike a repeated transaction
        // or order id.
        if (!ledger.TrialUsed(*id))
            ledger.trialsUsed.push_back(*id);
    }
    return std::nullopt;
}

}  // namespace

LedgerReading ReadLedgerFile(const std::string& path) {
    std::string text;
    switch (ReadStoreFile(path, kMaxLedgerBytes, text)) {
        case StoreFileRead::Read:
            break;
        case StoreFileRead::Missing:
            // No file yet is an empty ledger and a success, unlike a missing catalogue. A file
            // that exists but is too large or unreadable is refused instead, so that it is not
            // taken for an empty ledger and later saved over.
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

// Writes the member names that ReadLedger and ReadLedgerSubscriptions accept, so a new field has
// to be added on both sides; the readers refuse a name they do not know. The size limits are not
// checked here.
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
    Engine::Json subscriptions = Engine::Json::array();
    // The order of the list is kept, because LatestSubscription takes the last match for the
    // newest after the file is read back.
    for (const auto& entry : ledger.subscriptions) {
        Engine::Json item = Engine::Json::object();
        item["transactionId"] = entry.transactionId;
        item["orderId"] = entry.orderId;
        item["productId"] = entry.productId;
        item["purchaseToken"] = entry.purchaseToken;
        item["startTime"] = entry.startTimeMilliseconds;
        item["periodEnd"] = entry.periodEndMilliseconds;
        // Written even when zero, as are the other numbers and flags, because the reader refuses a
        // subscription that lacks one of them.
        item["cancelTime"] = entry.cancelTimeMilliseconds;
        item["periodSeconds"] = entry.periodSeconds;
        item["freeTrialSeconds"] = entry.freeTrialSeconds;
        item["renewals"] = entry.renewals;
        item["freeTrialFirst"] = entry.freeTrialFirst;
        item["autoRenewing"] = entry.autoRenewing;
        subscriptions.push_back(std::move(item));
    }
    document["open"] = std::move(open);
    document["confirmed"] = std::move(confirmed);
    document["subscriptions"] = std::move(subscriptions);
    // A list of texts becomes a JSON array directly; an empty one is written as [], which the
    // reader accepts.
    document["trialsUsed"] = ledger.trialsUsed;
    return Engine::WriteJson(document, Engine::JsonStyle::Indented);
}

// The ledger is written whole each time, not appended to, so the one passed in must hold
// everything that is to be kept.
void SaveLedgerFile(const std::string& path, const Ledger& ledger) {
    Engine::Files::WriteAtomic(path, WriteLedger(ledger), true);
}

}  // namespace Sdk::Store
