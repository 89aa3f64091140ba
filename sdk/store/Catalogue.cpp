/*
 * Turns the text of a catalogue into a list of products, or into one sentence saying why it was
 * refused. ReadCatalogueFile fetches the bytes and hands them to ReadCatalogue, which checks the
 * document as a whole and then each entry in list order. The first broken rule ends the reading,
 * so a caller gets the full list or no products, not a part. The helpers above them check single
 * members and write a fragment of the refusal, which ReadCatalogue completes with the product's
 * place. LocalizedPriceText stands apart and only formats a price.
 */
#include "sdk/store/Catalogue.h"

#include <algorithm>
#include <set>

#include "engine/Json.h"
#include "sdk/store/StoreFiles.h"

namespace Sdk::Store {

namespace {

// The members an entry may have. A new one must be added here as well as read in ReadCatalogue, or
// each entry that uses it is refused as having an unknown member.
constexpr const char* kCatalogueMembers[] = {"id",          "storeId",       "kind",
                                             "price",       "currency",      "title",
                                             "description", "periodSeconds", "freeTrialSeconds"};

// The ranges are spelt out in ASCII, so the locale has no say and each byte of a UTF-8 letter such
// as "é" fails. The length counts bytes.
bool CatalogueIdIsValid(std::string_view id) {
    return !id.empty() && id.size() <= kMaxCatalogueIdLength && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.' || c == '-';
    });
}

// Checks the shape only: "USD" and "XYZ" pass, "usd" and "US" do not.
bool CatalogueCurrencyIsValid(std::string_view code) {
    return code.size() == 3 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The empty products mark the refusal; an empty list of products is a successful reading.
CatalogueReading CatalogueRefused(std::string why) {
    return CatalogueReading{std::nullopt, std::move(why)};
}

// A required or optional text member of an entry, bounded.
bool CatalogueText(const Engine::Json& entry, const char* name, bool required, std::string& out,
                   std::string& problem) {
    const Engine::Json* member = Engine::JsonMember(entry, name);
    if (!member) {
        // An absent optional member is a success that leaves `out` as it was. The problem starts
        // with its verb, because the caller puts "product 3" or the like before it.
        if (required)
            problem = std::string("has no \"") + name + "\"";
        return !required;
    }
    const auto text = Engine::JsonString(member);
    if (!text) {
        problem = std::string("has a \"") + name + "\" that is not a text";
        return false;
    }
    if (text->size() > kMaxCatalogueTextLength) {
        problem =
            std::string("has a \"") + name + "\" over " + std::to_string(kMaxCatalogueTextLength) + " bytes";
        return false;
    }
    // An empty text passes, so a member that must not be empty needs its own check in
    // ReadCatalogue, as the title has.
    out = *text;
    return true;
}

// A subscription's length member: none when absent; refuses anything but a
// whole number of seconds from `least` to kMaxSubscriptionSeconds.
bool CatalogueSeconds(const Engine::Json& entry, const char* name, int64_t least, int64_t& out,
                      std::string& problem) {
    const Engine::Json* member = Engine::JsonMember(entry, name);
    if (!member)
        return true;
    const auto seconds = Engine::JsonNatural(member);
    // Both ends are included: with `least` 1 a value of 0 is refused, with `least` 0 it passes,
    // and 34560000 (400 * 86400) is the highest accepted.
    if (!seconds || *seconds < least || *seconds > kMaxSubscriptionSeconds) {
        problem = std::string("has a \"") + name + "\" that is not a whole number of seconds from " +
                  std::to_string(least) + " to " + std::to_string(kMaxSubscriptionSeconds) + " (400 days)";
        return false;
    }
    out = *seconds;
    return true;
}

}  // namespace

CatalogueReading ReadCatalogue(std::string_view text) {
    // Measured before parsing, so an oversized text costs no parse. ReadCatalogueFile applies the
    // same limit, but this function can also be called with a text from elsewhere.
    if (text.size() > kMaxCatalogueBytes)
        return CatalogueRefused("the catalogue is over " + std::to_string(kMaxCatalogueBytes) + " bytes");
    std::string error;
    const auto document = Engine::TryParseJson(text, &error);
    if (!document)
        return CatalogueRefused("the catalogue is not JSON: " + error);
    if (!document->is_object())
        return CatalogueRefused("the catalogue is not a JSON object");
    for (const auto& [key, value] : document->items())
        if (key != "products")
            return CatalogueRefused("the catalogue has an unknown member \"" + key + "\"");
    const Engine::Json* list = Engine::JsonArray(*document, "products");
    if (!list)
        return CatalogueRefused("the catalogue has no \"products\" list");
    if (list->size() > kMaxCatalogueProducts)
        return CatalogueRefused("the catalogue lists over " + std::to_string(kMaxCatalogueProducts) +
                                " products");

    std::vector<CatalogueProduct> products;
    // Ids and store ids are compared in separate sets, so one product's id may equal another's
    // store id as long as neither set sees a repeat.
    std::set<std::string> ids;
    std::set<std::string> storeIds;
    for (size_t index = 0; index < list->size(); ++index) {
        const Engine::Json& entry = (*list)[index];
        std::string where = "product " + std::to_string(index);
        if (!entry.is_object())
            return CatalogueRefused(where + " is not an object");
        for (const auto& [key, value] : entry.items())
            if (std::find(std::begin(kCatalogueMembers), std::end(kCatalogueMembers), key) ==
                std::end(kCatalogueMembers))
                return CatalogueRefused(where + " has an unknown member \"" + key + "\"");
        CatalogueProduct product;
        std::string problem;
        std::string kindName;
        std::string priceText;
        // The id is read before the other members so that later refusals can name the product. It
        // joins `where` only once its characters and length have been checked.
        if (!CatalogueText(entry, "id", true, product.definition.id, problem))
            return CatalogueRefused(where + " " + problem);
        if (!CatalogueIdIsValid(product.definition.id))
            return CatalogueRefused(where + " has an id that is not 1 to " +
                                    std::to_string(kMaxCatalogueIdLength) +
                                    " letters, digits, '_', '.' or '-'");
        where += " (\"" + product.definition.id + "\")";
        // The || stops at the first member that fails, so `problem` holds the fragment for that
        // one alone.
        if (!CatalogueText(entry, "storeId", false, product.definition.storeSpecificId, problem) ||
            !CatalogueText(entry, "kind", true, kindName, problem) ||
            !CatalogueText(entry, "currency", true, product.currency, problem) ||
            !CatalogueText(entry, "title", true, product.title, problem) ||
            !CatalogueText(entry, "description", false, product.description, problem))
            return CatalogueRefused(where + " " + problem);
        // An empty "storeId" counts as absent. The id that takes its place has already passed the
        // check, so only a store id of its own is checked here.
        if (product.definition.storeSpecificId.empty())
            product.definition.storeSpecificId = product.definition.id;
        else if (!CatalogueIdIsValid(product.definition.storeSpecificId))
            return CatalogueRefused(where + " has a store id that is not 1 to " +
                                    std::to_string(kMaxCatalogueIdLength) +
                                    " letters, digits, '_', '.' or '-'");
        const auto kind = ProductKindFromName(kindName);
        if (!kind)
            return CatalogueRefused(where + " has the unknown kind \"" + kindName + "\"");
        product.definition.kind = *kind;
        const bool subscription = *kind == ProductKind::Subscription;
        // Presence is what counts, not the value: a consumable with "periodSeconds": 0 is refused
        // too.
        if (!subscription &&
            (Engine::JsonMember(entry, "periodSeconds") || Engine::JsonMember(entry, "freeTrialSeconds")))
            return CatalogueRefused(where + " is not a subscription but has a period or a free trial");
        // CatalogueSeconds accepts an absent member, so the required period has to be tested here;
        // otherwise the subscription would go through with a period of 0.
        if (subscription && !Engine::JsonMember(entry, "periodSeconds"))
            return CatalogueRefused(where + " is a subscription without a \"periodSeconds\"");
        if (!CatalogueSeconds(entry, "periodSeconds", 1, product.periodSeconds, problem) ||
            !CatalogueSeconds(entry, "freeTrialSeconds", 0, product.freeTrialSeconds, problem))
            return CatalogueRefused(where + " " + problem);
        const Engine::Json* price = Engine::JsonMember(entry, "price");
        if (!price)
            return CatalogueRefused(where + " has no \"price\"");
        // A JSON number 4.99 would be held as a binary fraction that is not exactly 4.99; a text
        // keeps the digits as written. get_ref below also needs the value to be a string.
        if (!price->is_string())
            return CatalogueRefused(where +
                                    " has a price that is not a decimal text (write \"4.99\", not 4.99)");
        const auto parsed = ParsePrice(price->get_ref<const std::string&>());
        if (!parsed)
            return CatalogueRefused(where + " has a bad price: not a decimal from 0 to " +
                                    std::to_string(kMaxPriceUnits) + " with at most six fraction digits");
        product.price = *parsed;
        if (!CatalogueCurrencyIsValid(product.currency))
            return CatalogueRefused(where + " has a currency that is not three capital letters");
        if (product.title.empty())
            return CatalogueRefused(where + " has an empty title");
        // Compared byte by byte, so "Coin" and "coin" are two ids.
        if (!ids.insert(product.definition.id).second)
            return CatalogueRefused(where + " repeats an id");
        // The set also holds the ids used as a fallback: a product "a" without a store id clashes
        // with another whose "storeId" is "a".
        if (!storeIds.insert(product.definition.storeSpecificId).second)
            return CatalogueRefused(where + " repeats a store id");
        products.push_back(std::move(product));
    }
    return CatalogueReading{std::move(products), {}};
}

CatalogueReading ReadCatalogueFile(const std::string& path) {
    std::string text;
    // Each outcome but Read returns; one without a case here would go on to parse `text`.
    switch (ReadStoreFile(path, kMaxCatalogueBytes, text)) {
        case StoreFileRead::Read:
            break;
        case StoreFileRead::Missing:
            return CatalogueRefused("the catalogue " + path + " does not exist");
        case StoreFileRead::TooLarge:
            return CatalogueRefused("the catalogue " + path + " is over " +
                                    std::to_string(kMaxCatalogueBytes) + " bytes");
        case StoreFileRead::Unreadable:
            return CatalogueRefused("the catalogue " + path + " cannot be read");
    }
    CatalogueReading reading = ReadCatalogue(text);
    // ReadCatalogue knows only the text, so the path is put before its reason here, as in "<path>:
    // product 0 is not an object".
    if (!reading.products)
        reading.problem = path + ": " + reading.problem;
    return reading;
}

// The code is matched exactly, and a code without a symbol here follows the amount after a space.
// The amount is used just as ToDecimalText gives it, with no rounding or grouping.
std::string LocalizedPriceText(const Price& price, const std::string& currency) {
    const std::string amount = price.ToDecimalText();
    if (currency == "USD")
        return "$" + amount;
    if (currency == "EUR")
        return "\u20ac" + amount;
    if (currency == "GBP")
        return "\u00a3" + amount;
    return amount + " " + currency;
}

}  // namespace Sdk::Store
