/*
 * Turns a store receipt into a purchase backed by the store's signature, and finds what a bought
 * product grants. Read unwraps three JSON texts, each held as a string in the one around it, and
 * has StoreKey check the signature before it parses the innermost; a refusal comes back as a
 * reason in the Reading. PromoOf looks a product up among the offers of Promos first, then in the
 * store_promos table that SetPromo fills. VerifiedReply checks no receipt itself and always says
 * verified, so it belongs after a Read that succeeded.
 */
#include "apps/backend/Receipts.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <set>
#include <stdexcept>

#include "apps/backend/Promos.h"
#include "apps/backend/Server.h"

namespace Backend::Receipts {

using json = nlohmann::ordered_json;

namespace {

// An Ed25519 signature is 64 bytes.
constexpr std::size_t kSignatureBytes = 64;
// The longest contents list a promo may hold, and the nesting of one item.
constexpr std::size_t kMaxPromoItems = 100;
// Applied to the text of the whole contents list, both when it is stored and when it is read back.
constexpr int kMaxPromoDepth = 8;

// Parses one level of the receipt: a flat JSON object, or none.
std::optional<json> ParseFlatObject(const std::string& text) {
    // The depth is checked on the raw text, before the parser builds anything. One level means
    // {"a":1} passes and {"a":{"b":1}} does not, so inner objects have to arrive as strings.
    if (!JsonDepthWithin(text, 1))
        return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // turns into none.
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

// The member as a text that is not empty; none when it is missing or of another type.
std::optional<std::string> TextMember(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return std::nullopt;
    return it->get<std::string>();
}

Reading Refused(std::string why) {
    return Reading{std::nullopt, std::move(why)};
}

// Maps the standard alphabet to 0 to 63, for example 'A' to 0, 'a' to 26 and '/' to 63. Everything
// else gives -1, '=' included, so the caller has to deal with padding first.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

// Owns the OpenSSL key. A handle whose key was never set can be destroyed too, as EVP_PKEY_free
// accepts null.
struct StoreKey::Handle {
    EVP_PKEY* key = nullptr;
    ~Handle() { EVP_PKEY_free(key); }
};

StoreKey::StoreKey(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
// Defaulted here, below the definition of Handle, because the unique_ptr needs the complete type
// to delete it.
StoreKey::~StoreKey() = default;

// Returns null with the reason in problem when the key is refused; on success problem is left as
// it was. The size check comes first and also bounds the length that is cast to int below.
std::shared_ptr<const StoreKey> StoreKey::FromPem(const std::string& pem, std::string& problem) {
    if (pem.size() > kMaxKeyFileBytes) {
        problem = "the store key is over " + std::to_string(kMaxKeyFileBytes) + " bytes";
        return nullptr;
    }
    // The BIO reads the bytes of pem in place without copying them, so pem must outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  &BIO_free);
    auto handle = std::make_unique<Handle>();
    if (bio)
        handle->key = PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    if (!handle->key) {
        problem = "the store key is not a PEM public key";
        return nullptr;
    }
    // A well-formed PEM key of another kind, such as RSA, gets this far. It is refused because
    // Verifies relies on the Ed25519 signature length and on verifying without a separate digest.
    if (EVP_PKEY_is_a(handle->key, "ED25519") != 1) {
        problem = "the store key is not an Ed25519 public key";
        return nullptr;
    }
    return std::shared_ptr<const StoreKey>(new StoreKey(std::move(handle)));
}

bool StoreKey::Verifies(const std::string& message, const std::string& signature) const {
    if (signature.size() != kSignatureBytes)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest argument stays null because Ed25519 does its own hashing; OpenSSL refuses a named
    // digest for it.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, handle_->key) != 1)
        return false;
    // Ed25519 needs this one-shot call over the whole message. It returns 0 or a negative number
    // on failure, so the result is compared with 1 and not used as a truth value.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

// Strict decoding: whitespace, a missing '=' or a character outside the alphabet gives none, while
// an empty text gives an empty string.
std::optional<std::string> DecodeBase64(const std::string& text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // Padding counts only in the last two places of the last group. It adds zero bits,
            // which the check on leftover bits below relies on.
            if (c == '=' && last && j >= 2) {
                values[j] = 0;
                ++padding;
                continue;
            }
            // A digit after padding, or padding anywhere but the end.
            if (padding > 0)
                return std::nullopt;
            values[j] = Base64Value(c);
            if (values[j] < 0)
                return std::nullopt;
        }
        // Four values of 6 bits make 24 bits, or three bytes. "TWE=" has the values 19, 22, 4 and
        // 0, giving 0x4D6100: the low byte is zero, so it decodes to the two bytes "Ma". "TWF="
        // would leave 0x40 in the low byte and is refused.
        const unsigned bits = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        // Bits under the padding must be zero: one text per byte string.
        if ((padding == 1 && (bits & 0xFF) != 0) || (padding == 2 && (bits & 0xFFFF) != 0))
            return std::nullopt;
        out += static_cast<char>((bits >> 16) & 0xFF);
        if (padding < 2)
            out += static_cast<char>((bits >> 8) & 0xFF);
        if (padding < 1)
            out += static_cast<char>(bits & 0xFF);
    }
    return out;
}

std::string EncodeBase64(const std::string& bytes) {
    // Four characters for each started group of three bytes: 4 bytes give 4 * ((4 + 2) / 3) = 8.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator and
    // is not part of the returned length.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

// Stops at the first problem and returns its reason. The order matters: size, outer object,
// payload, signature, and only then the signed fields.
Reading Read(const std::string& receipt, const StoreKey& key) {
    if (receipt.size() > kMaxReceiptBytes)
        return Refused("the receipt is over " + std::to_string(kMaxReceiptBytes) + " bytes");
    const auto outer = ParseFlatObject(receipt);
    if (!outer)
        return Refused("the receipt is not a flat JSON object");
    Purchase purchase;
    const auto store = TextMember(*outer, "Store");
    const auto storeTransactionId = TextMember(*outer, "TransactionID");
    const auto payloadText = TextMember(*outer, "Payload");
    if (!store || !storeTransactionId || !payloadText)
        return Refused("the receipt lacks \"Store\", \"TransactionID\" or \"Payload\" as a text");
    const auto payload = ParseFlatObject(*payloadText);
    if (!payload)
        return Refused("the receipt's \"Payload\" is not a flat JSON object");
    // Kept as the exact text received, because the signature covers these bytes; parsing and
    // dumping them again could change spacing or escapes and make the check fail.
    const auto signedText = TextMember(*payload, "json");
    const auto signatureText = TextMember(*payload, "signature");
    if (!signedText || !signatureText)
        return Refused("the receipt's \"Payload\" lacks \"json\" or \"signature\" as a text");
    const auto signature = DecodeBase64(*signatureText);
    if (!signature)
        return Refused("the receipt's signature is not base64");
    // Nothing inside the signed text is believed before the signature is checked.
    if (!key.Verifies(*signedText, *signature))
        return Refused("the receipt's signature is not the store's");
    const auto inner = ParseFlatObject(*signedText);
    if (!inner)
        return Refused("the receipt's \"json\" is not a flat JSON object");
    const auto orderId = TextMember(*inner, "orderId");
    const auto productId = TextMember(*inner, "productId");
    const auto purchaseToken = TextMember(*inner, "purchaseToken");
    const auto time = inner->find("purchaseTime");
    if (!orderId || !productId || !purchaseToken)
        return Refused(
            "the receipt's \"json\" lacks \"orderId\", \"productId\" or \"purchaseToken\" as a text");
    // The missing case is tested first, since the later tests read through the iterator. The
    // parser holds non-negative numbers as unsigned, so 9223372036854775808 has to be caught
    // before the conversion to a signed value. Zero passes; a number written with a fraction or
    // exponent does not.
    if (time == inner->end() || !time->is_number_integer() ||
        (time->is_number_unsigned() && time->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) ||
        time->get<std::int64_t>() < 0)
        return Refused("the receipt's \"purchaseTime\" is not a whole number of milliseconds");
    // The product type is optional. When it is missing or another text, the purchase simply
    // carries no subscription state.
    if (const auto type = inner->find("productType"); type != inner->end()) {
        if (!type->is_string())
            return Refused("the receipt's \"productType\" is not a text");
        if (type->get_ref<const std::string&>() == kSubscriptionProductType) {
            const auto expiry = inner->find("expiryTime");
            const auto renewing = inner->find("autoRenewing");
            const auto trial = inner->find("freeTrial");
            // The same range rule as for the purchase time. The expiry is not compared with the
            // clock, so a subscription that has run out is still read.
            if (expiry == inner->end() || !expiry->is_number_integer() ||
                (expiry->is_number_unsigned() &&
                 expiry->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) ||
                expiry->get<std::int64_t>() < 0)
                return Refused("the subscription's \"expiryTime\" is not a whole number of milliseconds");
            if (renewing == inner->end() || !renewing->is_boolean() || trial == inner->end() ||
                !trial->is_boolean())
                return Refused("the subscription's \"autoRenewing\" or \"freeTrial\" is not true or false");
            purchase.subscription =
                SubscriptionState{expiry->get<std::int64_t>(), renewing->get<bool>(), trial->get<bool>()};
        }
    }
    // The first two values come from the outer receipt, the others from the signed text.
    purchase.store = *store;
    purchase.storeTransactionId = *storeTransactionId;
    purchase.orderId = *orderId;
    purchase.productId = *productId;
    purchase.purchaseTimeMilliseconds = time->get<std::int64_t>();
    purchase.purchaseToken = *purchaseToken;
    return Reading{std::move(purchase), {}};
}

// Gives none for an unknown product and also for a stored row with unexpected column types or
// contents that do not parse as a list.
std::optional<Promo> PromoOf(Database& db, const std::string& productId) {
    // A product of an offer answers from the promo table the offers come from.
    if (auto offer = Promos::PurchaseOf(db, productId))
        return Promo{std::move(offer->gameType), std::move(offer->contentsList), std::move(offer->promoType),
                     offer->mainItemCount};
    const auto rows =
        db.Query("SELECT game_type, contents FROM store_promos WHERE product_id = ?", {productId});
    if (rows.empty())
        return std::nullopt;
    const auto* gameType = std::get_if<std::string>(&rows[0][0]);
    const auto* contents = std::get_if<std::string>(&rows[0][1]);
    if (!gameType || !contents || !JsonDepthWithin(*contents, kMaxPromoDepth))
        return std::nullopt;
    json list = json::parse(*contents, nullptr, false);
    if (list.is_discarded() || !list.is_array())
        return std::nullopt;
    // The empty promo type and the missing count make VerifiedReply leave out both of those
    // members for a promo from this table.
    return Promo{*gameType, std::move(list), {}, std::nullopt};
}

// A product without a promo gets only the verified flag, which makes "productType" the sign that
// contents follow.
nlohmann::ordered_json VerifiedReply(Database& db, const std::string& productId) {
    nlohmann::ordered_json reply = {{"verified", true}};
    if (const auto promo = PromoOf(db, productId)) {
        reply["productType"] = "promo";
        reply["gameType"] = promo->gameType;
        reply["contentsList"] = promo->contentsList;
        if (!promo->promoType.empty())
            reply["promoType"] = promo->promoType;
        if (promo->mainItemCount)
            reply["promoMainItemCount"] = *promo->mainItemCount;
    }
    return reply;
}

// The set merges both sources: a product found in each is listed once, and the result is sorted by
// id.
std::vector<std::string> PromoProductIds(Database& db) {
    std::set<std::string> ids;
    for (const auto& row : db.Query("SELECT product_id FROM store_promos ORDER BY product_id", {}))
        if (const auto* id = std::get_if<std::string>(&row[0]))
            ids.insert(*id);
    for (auto& id : Promos::ProductIds(db))
        ids.insert(std::move(id));
    return {ids.begin(), ids.end()};
}

// Every check runs before the one write, so a refused promo leaves the stored one as it was. Extra
// members of an item are allowed and kept.
void SetPromo(Database& writer, const std::string& productId, const std::string& gameType,
              const json& contentsList) {
    if (productId.empty())
        throw std::invalid_argument("a promo needs a product id");
    if (gameType.empty())
        throw std::invalid_argument("a promo needs a game type (\"main\" or an event's)");
    if (!contentsList.is_array() || contentsList.size() > kMaxPromoItems)
        throw std::invalid_argument("a promo's contents must be a list of at most " +
                                    std::to_string(kMaxPromoItems) + " items");
    for (const auto& item : contentsList) {
        if (!item.is_object() || !item.contains("rewardType") || !item["rewardType"].is_string() ||
            !item.contains("count") || !item["count"].is_number_integer())
            throw std::invalid_argument(
                "each promo item must be an object with a \"rewardType\" and a \"count\"");
    }
    // The depth check works on text, so it runs on the very string that gets stored. PromoOf
    // applies the same limit when reading, so a list accepted here is not turned away there for
    // its nesting.
    const std::string text = contentsList.dump();
    if (!JsonDepthWithin(text, kMaxPromoDepth))
        throw std::invalid_argument("a promo item nests too deep");
    // Setting a product again replaces its game type and contents. If Promos also has an offer for
    // that product, PromoOf answers with the offer and this row is not used.
    writer.Execute(
        "INSERT INTO store_promos (product_id, game_type, contents) VALUES (?, ?, ?) "
        "ON CONFLICT(product_id) DO UPDATE SET game_type = excluded.game_type, contents = excluded.contents",
        {productId, gameType, text});
}

}  // namespace Backend::Receipts
