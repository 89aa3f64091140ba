/*
 * Checks promos, stores them as rows of one table, and builds the game's replies and the purchase
 * lookup from those rows. Default promos, an admin's single change and a promo file all go through
 * Store, which calls Checked first and needs a surrounding transaction, as it may retire, write
 * and delete rows in turn. A row's list name ("main", "event", "season:3", "event:some-id")
 * decides which reply carries it. Removal sets a flag instead of deleting, so PurchaseOf can still
 * find what a product contained. A refusal travels as std::invalid_argument and rolls the
 * transaction back.
 */
#include "apps/backend/Promos.h"

#include "apps/backend/DocumentChecks.h"

#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include "apps/backend/Events.h"
#include "apps/backend/Server.h"

namespace Backend::Promos {

using json = nlohmann::ordered_json;

namespace {

using DocumentChecks::OnlyMembers;
using DocumentChecks::Quoted;
using DocumentChecks::Refuse;

// A stored promo is a flat object with lists of flat objects.
constexpr int kMaxStoredDepth = 8;

// A text member within its length; none when absent.
std::optional<std::string> TextMember(const json& object, const std::string& name, std::size_t most,
                                      bool required = false) {
    // Callers that pass `required` dereference the result without a test. That holds because
    // Refuse leaves by an exception, so an empty result is possible for optional members alone.
    const auto it = object.find(name);
    if (it == object.end()) {
        if (required)
            Refuse(Quoted(name) + " is missing");
        return std::nullopt;
    }
    if (!it->is_string())
        Refuse(Quoted(name) + " must be a text");
    const std::string text = it->get<std::string>();
    // The bound is on bytes, not letters: in UTF-8 an accented letter already takes two.
    if (text.size() > most)
        Refuse(Quoted(name) + " is longer than " + std::to_string(most) + " bytes");
    return text;
}

// A whole number within bounds; a real number, even one without a fraction, is refused.
std::optional<std::int64_t> WholeMember(const json& object, const std::string& name, std::int64_t least,
                                        std::int64_t most, bool required = false) {
    const auto it = object.find(name);
    if (it == object.end()) {
        if (required)
            Refuse(Quoted(name) + " is missing");
        return std::nullopt;
    }
    if (!it->is_number_integer())
        Refuse(Quoted(name) + " must be a whole number");
    // An unsigned number above the signed range would wrap when read signed.
    const bool tooLarge =
        it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(most);
    // `tooLarge` has to come first in the chain, as the signed reads after it are meaningful for
    // values that fit 64 signed bits.
    if (tooLarge || it->get<std::int64_t>() < least || it->get<std::int64_t>() > most)
        Refuse(Quoted(name) + " must be from " + std::to_string(least) + " to " + std::to_string(most));
    return it->get<std::int64_t>();
}

// A finite number within bounds (NaN and the infinities are refused).
std::optional<double> NumberMember(const json& object, const std::string& name, double least, double most,
                                   bool required = false) {
    const auto it = object.find(name);
    if (it == object.end()) {
        if (required)
            Refuse(Quoted(name) + " is missing");
        return std::nullopt;
    }
    if (!it->is_number())
        Refuse(Quoted(name) + " must be a number");
    const double value = it->get<double>();
    // NaN compares false with both bounds, so the range test below would let it through.
    if (!std::isfinite(value))
        Refuse(Quoted(name) + " must be a finite number");
    // dump() writes a bound in short form, such as 0.0, where std::to_string would give 0.000000.
    if (value < least || value > most)
        Refuse(Quoted(name) + " must be from " + json(least).dump() + " to " + json(most).dump());
    return value;
}

// Takes "#" and then 3, 4, 6 or 8 hexadecimal digits in either case: "#3A7D44" has 6 and passes,
// "#12345" has 5 and does not. Colour names are refused.
bool IsColour(const std::string& text) {
    if (text.empty() || text[0] != '#')
        return false;
    const std::size_t digits = text.size() - 1;
    if (digits != 3 && digits != 4 && digits != 6 && digits != 8)
        return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// Nine digits at most keep the value under 1000000000, which fits a signed 32-bit number. Signs,
// blanks and fractions are refused, while leading zeros pass.
bool IsDecimal(const std::string& text) {
    if (text.empty() || text.size() > 9)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// An id of an event or a list: letters, digits, "_" and "-".
bool IsPlainId(const std::string& text) {
    if (text.empty() || text.size() > 64)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// Copies the known members into a new object in a fixed order, so the stored item does not depend
// on the order the admin typed. `index` counts from 0 and serves the error text.
json CheckedItem(const json& item, std::size_t index) {
    const std::string where = "item " + std::to_string(index) + " of \"contentsList\"";
    if (!item.is_object())
        Refuse(where + " must be an object");
    OnlyMembers(item, {"rewardType", "cardType", "gameType", "dataId", "displayName", "count"}, where);
    // The member checks know nothing of the list around them, so their message is caught here and
    // thrown again with the item's place in front.
    try {
        json out = json::object();
        for (const char* name : {"rewardType", "cardType", "gameType", "dataId", "displayName"}) {
            const std::string text = *TextMember(item, name, kMaxNameBytes, true);
            // "displayName" must be present but may be empty; the other four must hold some text.
            if (text.empty() && std::string(name) != "displayName")
                Refuse(Quoted(name) + " is empty");
            out[name] = text;
        }
        out["count"] = *WholeMember(item, "count", 1, kMaxCount, true);
        return out;
    } catch (const std::invalid_argument& e) {
        Refuse(where + ": " + e.what());
    }
}

// Same pattern as CheckedItem: check, rebuild, and put the trigger's position in front of a
// refusal.
json CheckedTrigger(const json& trigger, std::size_t index) {
    const std::string where = "trigger " + std::to_string(index);
    if (!trigger.is_object())
        Refuse(where + " must be an object");
    OnlyMembers(trigger, {"triggerType", "triggerValue"}, where);
    try {
        const std::string type = *TextMember(trigger, "triggerType", kMaxNameBytes, true);
        const std::string value = *TextMember(trigger, "triggerValue", kMaxNameBytes, true);
        if (type != kBuildBusiness && type != kGoalReached && type != kMilestoneIndex)
            Refuse("\"triggerType\" must be \"Build Business\", \"Goal Reached\" or \"Milestone Index\"");
        if (value.empty())
            Refuse("\"triggerValue\" is empty");
        // Just this type demands a number, and still as a text: "12" passes, "-1" and "1.5" do
        // not. For the other two types a non-empty value is enough.
        if (type == kMilestoneIndex && !IsDecimal(value))
            Refuse("the \"triggerValue\" of a \"Milestone Index\" must be a decimal milestone number");
        return json{{"triggerType", type}, {"triggerValue", value}};
    } catch (const std::invalid_argument& e) {
        Refuse(where + ": " + e.what());
    }
}

// "fallbackAssociations": item positions (keys, decimal texts) to the position they stand in for.
json CheckedFallbacks(const json& value, std::size_t items) {
    if (!value.is_object())
        Refuse("\"fallbackAssociations\" must be an object");
    if (value.size() > kMaxItems)
        Refuse("\"fallbackAssociations\" holds more than " + std::to_string(kMaxItems) + " entries");
    json out = json::object();
    for (const auto& [key, target] : value.items()) {
        // `position` is the key as a number, to be compared with the item count and with the
        // target. With three items, {"2": 0} is accepted, while {"3": 0} is refused because
        // positions run from 0 to 2.
        std::size_t position = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), position);
        // The key comes from the admin and may be long, so the message quotes at most its first 20
        // bytes.
        if (!IsDecimal(key) || error != std::errc() || end != key.data() + key.size() || position >= items)
            Refuse("the key \"" + key.substr(0, 20) +
                   "\" of \"fallbackAssociations\" is not an item position");
        // The unsigned comparison runs before the signed ones, so a huge target is refused by its
        // true value and not by what it would wrap to.
        if (!target.is_number_integer() ||
            (target.is_number_unsigned() && target.get<std::uint64_t>() >= items) ||
            target.get<std::int64_t>() < 0 || target.get<std::int64_t>() >= static_cast<std::int64_t>(items))
            Refuse("the value of \"" + key + "\" in \"fallbackAssociations\" is not an item position");
        if (target.get<std::int64_t>() == static_cast<std::int64_t>(position))
            Refuse("item " + key + " cannot stand in for itself");
        // The key is stored as it was written; just the target is written anew as a signed number.
        out[key] = target.get<std::int64_t>();
    }
    return out;
}

// Required in both uses, hence the dereference without a test. It returns seconds, which Checked
// compares and then formats again, so the stored date is in the server's own form whatever was
// typed.
std::int64_t DateMember(const json& promo, const char* name) {
    const auto text = TextMember(promo, name, 32, true);
    const auto date = Events::ParseServerDate(*text);
    if (!date)
        Refuse(Quoted(name) + " must be a UTC date \"dd/MM/yyyy HH:mm:ss\" from 1970 to 9999");
    return *date;
}

std::string TextOf(const SqlValue& value) {
    return ToText(value);
}

// Returns null for a text that is too deep, not JSON or not an object, so one damaged row does not
// fail a whole reply. The depth is tested before parsing, and the parser is told to return a
// discarded value instead of throwing.
json Stored(const SqlValue& value) {
    const std::string text = TextOf(value);
    if (!JsonDepthWithin(text, kMaxStoredDepth))
        return nullptr;
    json parsed = json::parse(text, nullptr, false);
    return parsed.is_discarded() || !parsed.is_object() ? json(nullptr) : parsed;
}

// Turns a list name into the game type stored beside the promo: "main" and "season:3" give "main",
// "event:abc" gives "abc" (6 is the length of "event:"), and the global list "event" gives
// "event".
std::string GameTypeOf(const std::string& list) {
    // The permanent game's lists; the event's promos belong to its content.
    if (list == "main" || list.rfind("season:", 0) == 0)
        return "main";
    if (list.rfind("event:", 0) == 0)
        return list.substr(6);
    return "event";
}

// Where a promo belongs. `global` chooses the rules Checked applies and the row's kind; `list` is
// the name the replies select by.
struct Slot {
    bool global = false;
    std::string list;
};

// Tries the three ways to name a list and counts those given. The count lets one test refuse both
// none and several, so a slot with an empty list name is never returned.
Slot SlotOf(const json& body) {
    int given = 0;
    Slot slot;
    if (const auto content = TextMember(body, "global", 16)) {
        ++given;
        if (*content != "main" && *content != "event")
            Refuse("\"global\" must be \"main\" (the permanent game) or \"event\"");
        slot = {true, *content};
    }
    if (const auto season = WholeMember(body, "seasonIndex", 0, kMaxSeasonIndex)) {
        ++given;
        // The number is written without leading zeros or a plus sign, the same form SeasonReply
        // builds for its lookup. The two must stay alike or the promos are not found.
        slot = {false, "season:" + std::to_string(*season)};
    }
    if (const auto event = TextMember(body, "eventId", 64)) {
        ++given;
        // The id becomes part of the list name, and GameTypeOf later cuts it out again.
        if (!IsPlainId(*event))
            Refuse("\"eventId\" must be letters, digits, \"_\" or \"-\"");
        slot = {false, "event:" + *event};
    }
    if (given != 1)
        Refuse("name exactly one list: \"global\", \"seasonIndex\" or \"eventId\"");
    return slot;
}

// Stores a checked promo in its list; the caller holds the writer and a transaction.
json Store(Database& writer, const Slot& slot, const json& promo) {
    // Checking comes before the first statement, and from here on the checked copy is used, not
    // the admin's object. The copy is also what the caller gets back.
    const json checked = Checked(promo, slot.global);
    const std::int64_t id = checked["promoUniqueId"].get<std::int64_t>();
    const std::string productId = checked.value("productId", "");
    const std::string sku = checked.value("sku", "");
    // The promo's own id is left out of the count, so it can be stored again with its product
    // unchanged. A removed promo does not block its product from being used by a new one.
    if (!sku.empty() &&
        writer.QueryInt("SELECT COUNT(*) FROM promos WHERE sku = ? AND removed = 0 AND promo_unique_id != ?",
                        {sku, id})
                .value_or(0) != 0)
        Refuse("another promo on offer is sold as the product \"" + sku + "\"");
    // The same rule for the promo's reference, which Checked leaves out for promos bought with
    // game currency. Their empty text skips the test, else they would collide with each other.
    if (!productId.empty() &&
        writer.QueryInt(
                  "SELECT COUNT(*) FROM promos WHERE product_id = ? AND removed = 0 AND promo_unique_id != ?",
                  {productId, id})
                .value_or(0) != 0)
        Refuse("another promo on offer has the \"productId\" \"" + productId + "\"");
    // The lookup includes removed rows, so an id that comes back is recognised, but it counts as
    // the same list just when it is still on offer there.
    const auto held = writer.Query("SELECT list, removed FROM promos WHERE promo_unique_id = ?", {id});
    const bool sameList = !held.empty() && TextOf(held[0][0]) == slot.list && ToInt(held[0][1]) == 0;
    // Editing a promo in place adds nothing to either count, so it works while the list is full. A
    // new id, a move from another list and a return after removal all have to pass the limits.
    if (!sameList) {
        if (writer.QueryInt("SELECT COUNT(*) FROM promos WHERE removed = 0").value_or(0) >= kMaxLivePromos)
            Refuse("the server offers " + std::to_string(kMaxLivePromos) + " promos already");
        // A global list needs no limit of its own, since the step below leaves a single promo in
        // it.
        if (!slot.global &&
            writer.QueryInt("SELECT COUNT(*) FROM promos WHERE list = ? AND removed = 0", {slot.list})
                    .value_or(0) >= kMaxListPromos)
            Refuse("the list holds " + std::to_string(kMaxListPromos) + " promos already");
    }
    if (slot.global)
        // One global promo per content: the one there before is no longer offered.
        writer.Execute(
            "UPDATE promos SET removed = 1 WHERE list = ? AND kind = 'global' AND promo_unique_id != ?",
            {slot.list, id});
    // An edited promo keeps its place in the reply, while a new, moved or returning one goes
    // behind the highest position in the table. With 7 as the highest, it gets 8; in an empty
    // table, 1.
    const std::int64_t position =
        sameList ? writer.QueryInt("SELECT position FROM promos WHERE promo_unique_id = ?", {id}).value_or(0)
                 : writer.QueryInt("SELECT COALESCE(MAX(position), 0) + 1 FROM promos").value_or(1);
    // The window is copied from the document into columns as seconds, so GlobalReply can select by
    // time in SQL. Season promos have no dates, store 0 for both, and are read without a time
    // test.
    const std::int64_t start =
        slot.global ? Events::ParseServerDate(checked["dateStart"].get<std::string>()).value_or(0) : 0;
    const std::int64_t end =
        slot.global ? Events::ParseServerDate(checked["dateEnd"].get<std::string>()).value_or(0) : 0;
    // One statement serves both new and known ids. On a known id all columns but the key are
    // replaced and `removed` goes back to 0, which is how a removed promo returns to the offer.
    writer.Execute(
        "INSERT INTO promos (promo_unique_id, kind, list, product_id, sku, game_type, start_at, end_at, "
        "position, removed, document) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?) "
        "ON CONFLICT(promo_unique_id) DO UPDATE SET kind = excluded.kind, list = excluded.list, "
        "product_id = excluded.product_id, sku = excluded.sku, game_type = excluded.game_type, "
        "start_at = excluded.start_at, end_at = excluded.end_at, position = excluded.position, removed = 0, "
        "document = excluded.document",
        {id, std::string(slot.global ? "global" : "season"), slot.list, productId, sku, GameTypeOf(slot.list),
         start, end, position, checked.dump()});
    // The oldest removed promos go once the table is full; their purchases were long verified.
    const std::int64_t rows = writer.QueryInt("SELECT COUNT(*) FROM promos").value_or(0);
    // At most the surplus is deleted: 3 rows over the limit delete up to 3, taking removed rows
    // with the lowest positions first. Live promos are never chosen, so fewer may go when there
    // are not enough removed ones.
    if (rows > kMaxRows)
        writer.Execute(
            "DELETE FROM promos WHERE promo_unique_id IN (SELECT promo_unique_id FROM promos WHERE removed = "
            "1 "
            "ORDER BY position LIMIT ?)",
            {rows - kMaxRows});
    return checked;
}

// Runs `change` between BEGIN and COMMIT and hands its result on. The change must return a value,
// because the result is kept in a variable until the commit is done.
template <typename Change>
auto InTransaction(Database& writer, Change change) {
    // IMMEDIATE takes SQLite's write lock at the start, so the counts Store reads cannot be
    // outdated by another connection before it writes.
    writer.Execute("BEGIN IMMEDIATE");
    try {
        auto result = change();
        writer.Execute("COMMIT");
        return result;
    } catch (...) {
        // Also reached when COMMIT itself throws. The exception goes on unchanged after the
        // rollback, so the caller still sees the reason for a refusal.
        writer.Rollback();
        throw;
    }
}

// Builds one reward item with the six members CheckedItem accepts; the game type is fixed to
// "main".
json Item(const char* rewardType, const char* cardType, const char* dataId, const char* displayName,
          std::int64_t count) {
    return json{{"rewardType", rewardType}, {"cardType", cardType},       {"gameType", "main"},
                {"dataId", dataId},         {"displayName", displayName}, {"count", count}};
}

// The promo sold through the app store: it has a "productId" and a "sku" and no "purchaseCost", as
// Checked demands for its type. Its window opens at `now`, so it is on offer at once and ends
// kDefaultGlobalDays later.
json DefaultGlobal(std::int64_t now) {
    return json{{"title", "Spring Market Pack"},
                {"subtitle", "The market's best, in one basket"},
                {"promoUniqueId", kDefaultGlobalId},
                {"productId", kDefaultGlobalProductId},
                {"sku", kDefaultGlobalSku},
                {"purchaseType", kAppStore},
                {"priceMultiplier", 3},
                {"mainItemCount", 3},
                {"contentsList", json::array({Item("HardCurrency", "None", "zoltCoins", "ZoltCoins", 500),
                                              Item("SoftCurrency", "None", "liquor", "Liquor", 2500),
                                              Item("Card", "Character", "baker", "Baker Bell", 10)})},
                {"colour", "#3A7D44"},
                {"description2", "500 ZoltCoins"},
                {"description3", "2500 Liquor"},
                {"description4", "10 Baker Bell cards"},
                {"valueTag", "3x VALUE"},
                {"valueTagColor", "#F2C14E"},
                {"promoTemplate", "SeasonalPromoDialog"},
                {"timerColor", "#000000"},
                {"internalTitle", "spring_market_pack"},
                {"dateStart", FormatServerDate(now)},
                {"dateEnd", FormatServerDate(now + kDefaultGlobalDays * 24 * 60 * 60)}};
}

// Bought with hard currency, so it names a cost and neither "productId" nor "sku". The duration is
// in seconds: 48 hours are 172800.
json DefaultSeason() {
    return json{{"title", "Miller's Bargain"},
                {"subtitle", "Your new mill deserves a miller"},
                {"promoUniqueId", kDefaultSeasonId},
                {"purchaseCost", kDefaultSeasonCost},
                {"purchaseType", kHardCurrency},
                {"priceMultiplier", 2},
                {"mainItemCount", 2},
                {"contentsList", json::array({Item("Card", "Character", "miller", "Miller Rusk", 15),
                                              Item("SoftCurrency", "None", "liquor", "Liquor", 1000)})},
                {"colour", "#7A4E2D"},
                {"description2", "15 Miller Rusk cards"},
                {"description3", "1000 Liquor"},
                {"valueTag", "2x VALUE"},
                {"valueTagColor", "#F2C14E"},
                {"promoTemplate", "CustomPromoDialog"},
                {"timerColor", "#3B2A1A"},
                {"internalTitle", "millers_bargain"},
                {"duration", 48 * 60 * 60},
                {"triggers",
                 json::array({{{"triggerType", kBuildBusiness}, {"triggerValue", kDefaultSeasonTrigger}}})}};
}

// Free by a cost of 0 under a game currency, which Checked allows as the lower bound. It has a
// trigger like any season promo, and its duration is 86400 seconds.
json DefaultFree() {
    return json{{"title", "Welcome Basket"},
                {"subtitle", "A gift from the bakers' guild"},
                {"promoUniqueId", kDefaultFreeId},
                {"purchaseCost", 0},
                {"purchaseType", kHardCurrency},
                {"mainItemCount", 2},
                {"contentsList", json::array({Item("SoftCurrency", "None", "liquor", "Liquor", 500),
                                              Item("HardCurrency", "None", "zoltCoins", "ZoltCoins", 10)})},
                {"colour", "#C9823B"},
                {"description2", "500 Liquor"},
                {"description3", "10 ZoltCoins"},
                {"valueTag", "FREE"},
                {"valueTagColor", "#3A7D44"},
                {"promoTemplate", "CustomPromoDialog"},
                {"timerColor", "#000000"},
                {"internalTitle", "welcome_basket"},
                {"duration", 24 * 60 * 60},
                {"triggers",
                 json::array({{{"triggerType", kBuildBusiness}, {"triggerValue", kDefaultFreeTrigger}}})}};
}

}  // namespace

// Builds the stored form member by member from an empty object. What is not copied by name is not
// stored, and the order is the one of the code below. It touches no database and throws at the
// first wrong member.
json Checked(const json& promo, bool global) {
    if (!promo.is_object())
        Refuse("\"promo\" must be an object");
    std::set<std::string> allowed = {"title",         "subtitle",        "promoUniqueId",
                                     "productId",     "purchaseCost",    "sku",
                                     "purchaseType",  "priceMultiplier", "mainItemCount",
                                     "contentsList",  "colour",          "description2",
                                     "description3",  "description4",    "valueTag",
                                     "valueTagColor", "heroImage",       "headerImage",
                                     "promoTemplate", "timerColor",      "fallbackAssociations",
                                     "internalTitle", "promoName"};
    // The two kinds differ in three members each. A date in a season promo or a trigger in a
    // global one is thus refused as unknown, not dropped in silence.
    for (const char* name : global ? std::vector<const char*>{"dateStart", "dateEnd", "promoId"}
                                   : std::vector<const char*>{"duration", "triggers", "promoPlotPointIntro"})
        allowed.insert(name);
    OnlyMembers(promo, allowed, global ? "a global promo" : "a season promo");

    json out = json::object();
    const std::string title = *TextMember(promo, "title", kMaxTextBytes, true);
    if (title.empty())
        Refuse("\"title\" is empty");
    out["title"] = title;
    if (const auto subtitle = TextMember(promo, "subtitle", kMaxTextBytes))
        out["subtitle"] = *subtitle;
    // The game reads a missing id as the lowest int32: a real id is above it.
    const std::int64_t id = *WholeMember(promo, "promoUniqueId", 1, 2147483647, true);
    out["promoUniqueId"] = id;

    const std::string type = *TextMember(promo, "purchaseType", 32, true);
    if (type != kAppStore && type != kHardCurrency && type != kSoftCurrency && type != kCash)
        Refuse("\"purchaseType\" must be \"iap\", \"hardCurrency\", \"softCurrency\" or \"cash\"");
    const auto productId = TextMember(promo, "productId", kMaxNameBytes);
    const auto sku = TextMember(promo, "sku", kMaxNameBytes);
    if (type == kAppStore) {
        // The game prices an app-store promo from the store; "productId" is its reference.
        if (!productId || productId->empty())
            Refuse("an \"iap\" promo needs its \"productId\" (the promo's reference)");
        // IsPlainId also refuses an empty text and one of more than 64 characters, which can be
        // tighter than the bound used when the member was read.
        if (!sku || !IsPlainId(*sku))
            Refuse(
                "an \"iap\" promo needs its \"sku\": the app-store product id (letters, digits, \"_\", "
                "\"-\")");
        if (promo.contains("purchaseCost"))
            Refuse("an \"iap\" promo has no \"purchaseCost\": the app store names its price");
        out["productId"] = *productId;
    } else {
        // The game reads any promo that has a "productId" as costing nothing.
        if (productId)
            Refuse("a promo bought with game currency has no \"productId\": the game would read it as free");
        // An empty "sku" is let through here, unlike "productId", whose mere presence is refused.
        // ProductIds and PurchaseOf both pass over an empty one.
        if (sku && !sku->empty())
            Refuse("a promo bought with game currency has no \"sku\"");
        // Required for each game currency, even when the promo is free: 0 has to be written out.
        out["purchaseCost"] = *NumberMember(promo, "purchaseCost", 0, kMaxCost, true);
    }
    if (sku)
        out["sku"] = *sku;
    out["purchaseType"] = type;
    if (const auto multiplier = NumberMember(promo, "priceMultiplier", 0, kMaxPriceMultiplier))
        out["priceMultiplier"] = *multiplier;

    const auto contents = promo.find("contentsList");
    if (contents == promo.end() || !contents->is_array() || contents->empty() || contents->size() > kMaxItems)
        Refuse("\"contentsList\" must be a list of 1 to " + std::to_string(kMaxItems) + " reward items");
    json items = json::array();
    for (std::size_t i = 0; i < contents->size(); ++i)
        items.push_back(CheckedItem((*contents)[i], i));
    // The upper bound is the number of items just checked, so with 3 items the value may be 0 to
    // 3. It must run before `items` is moved away on the next step.
    if (const auto main = WholeMember(promo, "mainItemCount", 0, static_cast<std::int64_t>(items.size())))
        out["mainItemCount"] = *main;
    out["contentsList"] = std::move(items);

    // Copies an optional text when it is there and leaves the member out otherwise; no empty
    // placeholder is stored.
    const auto text = [&](const char* name, std::size_t most) {
        if (const auto value = TextMember(promo, name, most))
            out[name] = *value;
    };
    const auto colour = [&](const char* name) {
        if (const auto value = TextMember(promo, name, 16)) {
            if (!IsColour(*value))
                Refuse(Quoted(name) + " must be a colour \"#RGB\", \"#RGBA\", \"#RRGGBB\" or \"#RRGGBBAA\"");
            out[name] = *value;
        }
    };
    colour("colour");
    text("description2", kMaxTextBytes);
    text("description3", kMaxTextBytes);
    text("description4", kMaxTextBytes);
    text("valueTag", kMaxNameBytes);
    colour("valueTagColor");
    text("heroImage", kMaxNameBytes);
    text("headerImage", kMaxNameBytes);
    text("promoTemplate", kMaxNameBytes);
    colour("timerColor");
    // The size is taken from `out`, as `items` was moved into it above.
    if (const auto fallbacks = promo.find("fallbackAssociations"); fallbacks != promo.end())
        out["fallbackAssociations"] = CheckedFallbacks(*fallbacks, out["contentsList"].size());
    // The game takes the first of the two names; one is enough.
    if (promo.contains("internalTitle") && promo.contains("promoName"))
        Refuse("give \"internalTitle\" or \"promoName\", not both");
    text("internalTitle", kMaxNameBytes);
    text("promoName", kMaxNameBytes);

    if (global) {
        const std::int64_t start = DateMember(promo, "dateStart");
        const std::int64_t end = DateMember(promo, "dateEnd");
        // Equal dates are refused too: GlobalReply counts the end as outside the window, so such a
        // promo would never be on offer.
        if (end <= start)
            Refuse("\"dateEnd\" must be after \"dateStart\"");
        // The integer test is needed beside the comparison, because JSON numbers compare by value
        // and 5.0 would pass for 5.
        if (promo.contains("promoId") && (!promo["promoId"].is_number_integer() || promo["promoId"] != id))
            Refuse("\"promoId\" must be the \"promoUniqueId\" (or left out)");
        out["dateStart"] = FormatServerDate(start);
        out["dateEnd"] = FormatServerDate(end);
        // Written whether or not the admin gave it, so a stored global promo has both ids and they
        // are equal.
        out["promoId"] = id;
    } else {
        out["duration"] = *WholeMember(promo, "duration", 1, kMaxDurationSeconds, true);
        const auto triggers = promo.find("triggers");
        // A missing "triggers" and an empty list both leave `list` empty and meet the same refusal
        // below.
        json list = json::array();
        if (triggers != promo.end()) {
            if (!triggers->is_array() || triggers->size() > kMaxTriggers)
                Refuse("\"triggers\" must be a list of at most " + std::to_string(kMaxTriggers) +
                       " triggers");
            for (std::size_t i = 0; i < triggers->size(); ++i)
                list.push_back(CheckedTrigger((*triggers)[i], i));
        }
        // The game holds back a season promo until one of its triggers is met: without one it is never
        // offered.
        if (list.empty())
            Refuse("a season promo needs at least one trigger: the game never offers one without");
        out["triggers"] = std::move(list);
        text("promoPlotPointIntro", kMaxNameBytes);
    }
    return out;
}

void EnsureDefaults(Database& writer, std::int64_t now) {
    // Once: an admin's later change or removal is kept at every start.
    if (writer.Setting("promosSeeded"))
        return;
    // The two kinds of promo and the "promosSeeded" mark are written in one transaction. If a step
    // fails, none of it stays, and the next start tries again.
    InTransaction(writer, [&] {
        Store(writer, {true, "main"}, DefaultGlobal(now));
        const Slot season{false, "season:" + std::to_string(kDefaultSeasonIndex)};
        Store(writer, season, DefaultSeason());
        Store(writer, season, DefaultFree());
        writer.SetSetting("promosSeeded", "1");
        // The value is unused; InTransaction needs the change to return something.
        return 0;
    });
}

// Both members are in the reply from the start and stay null when no promo is current. The window
// includes its start and excludes its end: a promo ending at 1000 is sent at 999 and no longer at
// 1000.
json GlobalReply(Database& db, std::int64_t now) {
    json reply = {{"main", nullptr}, {"event", nullptr}};
    for (const auto& row : db.Query("SELECT list, document FROM promos WHERE kind = 'global' AND removed = 0 "
                                    "AND start_at <= ? AND ? < end_at ORDER BY position",
                                    {now, now})) {
        const std::string list = TextOf(row[0]);
        json promo = Stored(row[1]);
        // The first readable promo by position takes the place. A row that is unreadable is passed
        // over and leaves room for a later one.
        if ((list == "main" || list == "event") && promo.is_object() && reply[list].is_null())
            reply[list] = std::move(promo);
    }
    return reply;
}

// The season index counts just for the permanent game; for other content it is ignored and the
// content id names the list.
json SeasonReply(Database& db, const std::string& contentId, const std::string& seasonIndex) {
    json promos = json::array();
    std::string list;
    if (contentId == kMainGameContentId) {
        std::int64_t index = -1;
        const auto [end, error] =
            std::from_chars(seasonIndex.data(), seasonIndex.data() + seasonIndex.size(), index);
        // An empty, negative or partly numeric index gives an empty list of promos, not an error.
        // "07" is read as 7 and finds "season:7", because the name is built from the number.
        if (error != std::errc() || end != seasonIndex.data() + seasonIndex.size() || index < 0)
            return json{{"promos", std::move(promos)}};
        list = "season:" + std::to_string(index);
    } else {
        list = "event:" + contentId;
    }
    for (const auto& row : db.Query("SELECT document FROM promos WHERE list = ? AND kind = 'season' AND "
                                    "removed = 0 ORDER BY position",
                                    {list})) {
        // An unreadable row is left out, so the game receives objects and no nulls in this list.
        if (json promo = Stored(row[0]); promo.is_object())
            promos.push_back(std::move(promo));
    }
    return json{{"promos", std::move(promos)}};
}

// Finds what a product contains, whether or not its promo is still on offer, so a purchase can be
// looked up after the promo was removed.
std::optional<Purchase> PurchaseOf(Database& db, const std::string& sku) {
    if (sku.empty())
        return std::nullopt;
    // Sorting by `removed` puts a live promo (0) before removed ones (1). Among removed promos
    // with the same product the highest position wins, as it was placed last.
    const auto rows = db.Query(
        "SELECT kind, game_type, document FROM promos WHERE sku = ? ORDER BY removed, position DESC LIMIT 1",
        {sku});
    if (rows.empty())
        return std::nullopt;
    const json promo = Stored(rows[0][2]);
    if (!promo.is_object() || !promo.contains("contentsList") || !promo["contentsList"].is_array())
        return std::nullopt;
    Purchase purchase;
    purchase.promoType = TextOf(rows[0][0]);
    purchase.gameType = TextOf(rows[0][1]);
    const auto main = promo.find("mainItemCount");
    // The member is optional in a stored promo, so an absent count becomes 0.
    purchase.mainItemCount = main != promo.end() && main->is_number_integer() ? main->get<std::int64_t>() : 0;
    purchase.contentsList = promo["contentsList"];
    return purchase;
}

std::vector<std::string> ProductIds(Database& db) {
    std::vector<std::string> ids;
    // Promos bought with game currency store an empty product and are left out, as are removed
    // ones, though PurchaseOf still answers for those.
    for (const auto& row : db.Query("SELECT sku FROM promos WHERE sku != '' AND removed = 0 ORDER BY sku"))
        ids.push_back(TextOf(row[0]));
    return ids;
}

// The body and its list are checked before the transaction begins, so a malformed request takes no
// write lock. Checks of the promo itself run inside, as part of Store.
json SetPromo(Database& writer, const json& body) {
    OnlyMembers(body, {"global", "seasonIndex", "eventId", "promo"}, "the body");
    const Slot slot = SlotOf(body);
    const auto promo = body.find("promo");
    if (promo == body.end())
        Refuse("\"promo\" is missing");
    return InTransaction(writer, [&] { return Store(writer, slot, *promo); });
}

std::size_t ApplyFile(Database& writer, const std::string& text) {
    const json list =
        DocumentChecks::FileEntries(text, "the promo file", "promos", kMaxFileBytes, kMaxStoredDepth + 2,
                                    static_cast<std::size_t>(kMaxLivePromos), "promos");
    const json* entries = &list;
    // The whole file is one transaction: if entry 4 is refused, entries 0 to 3 are undone as well.
    // Entries are stored in file order, and later ones are checked against the rows of earlier
    // ones.
    return InTransaction(writer, [&] {
        std::set<std::int64_t> seen;
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const json& entry = (*entries)[i];
            try {
                if (!entry.is_object())
                    Refuse("it must be an object");
                OnlyMembers(entry, {"global", "seasonIndex", "eventId", "promo"}, "it");
                const Slot slot = SlotOf(entry);
                const auto promo = entry.find("promo");
                if (promo == entry.end())
                    Refuse("\"promo\" is missing");
                const json stored = Store(writer, slot, *promo);
                // Two entries of one id would leave the later one alone, silently.
                if (!seen.insert(stored["promoUniqueId"].get<std::int64_t>()).second)
                    Refuse("an earlier entry has the same \"promoUniqueId\"");
            } catch (const std::invalid_argument& e) {
                // Adds the entry's number, from 0, to a refusal. Other exceptions, such as a
                // database error, pass without it, and either kind ends the transaction.
                Refuse("promo file entry " + std::to_string(i) + ": " + e.what());
            }
        }
        return entries->size();
    });
}

void RemovePromo(Database& writer, const json& body) {
    OnlyMembers(body, {"promoUniqueId"}, "the body");
    const std::int64_t id = *WholeMember(body, "promoUniqueId", 1, 2147483647, true);
    // Sets the flag and leaves the document in the row. The test for removed = 0 makes a second
    // removal change nothing, which is then reported like an unknown id.
    writer.Execute("UPDATE promos SET removed = 1 WHERE promo_unique_id = ? AND removed = 0", {id});
    if (writer.Changes() == 0)
        Refuse("no promo " + std::to_string(id) + " is on offer");
}

// Shows promos on offer whatever their dates, so a global one that has not begun or is over still
// appears. An unreadable document is listed with a null "promo", where the game's replies would
// skip it, so the admin can still see its id.
json List(Database& db) {
    json list = json::array();
    for (const auto& row : db.Query("SELECT promo_unique_id, kind, list, document FROM promos WHERE removed "
                                    "= 0 ORDER BY position")) {
        list.push_back(json{{"promoUniqueId", ToInt(row[0])},
                            {"kind", TextOf(row[1])},
                            {"list", TextOf(row[2])},
                            {"promo", Stored(row[3])}});
    }
    return list;
}

}  // namespace Backend::Promos
