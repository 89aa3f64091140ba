/*
 * Keeps offer-wall completions as rows of one table and takes them along one path: credited,
 * listed, consumed. ReadProviderCredit checks a provider's call and yields a player and a body for
 * Complete, which stores at most one row per player and offer id. Rewards lists the rows not yet
 * consumed; ParseConsumedIds and Consume turn the game's report into a flag on them. Consuming
 * leaves the row in place, so a late retry still finds its id taken. Apart from the table,
 * SaleSettingFrom writes the text that SaleReply later reads.
 */
#include "apps/backend/Offerwall.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <charconv>
#include <stdexcept>

#include "apps/backend/Server.h"

namespace Backend::Offerwall {

using json = nlohmann::ordered_json;

namespace {

// A required whole number from `least` to `most`; booleans, fractions, texts
// and numbers beyond 64 bits are refused before any conversion.
std::int64_t WholeMember(const json& body, const char* name, std::int64_t least, std::int64_t most) {
    const auto it = body.find(name);
    const std::string range = std::to_string(least) + " to " + std::to_string(most);
    if (it == body.end() || !it->is_number_integer())
        throw std::invalid_argument(std::string("\"") + name + "\" must be a whole number from " + range);
    // An unsigned value above the signed range must be caught before the signed reads:
    // 18446744073709551615 would come out as -1. The cast of `most` relies on callers passing an
    // upper bound that is not negative.
    const bool tooLarge =
        it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(most);
    if (tooLarge || it->get<std::int64_t>() < least || it->get<std::int64_t>() > most)
        throw std::invalid_argument(std::string("\"") + name + "\" is out of range: from " + range);
    return it->get<std::int64_t>();
}

// Unix seconds the game's dates can hold: from 2000 to 2100.
constexpr std::int64_t kEarliestDate = 946684800;
constexpr std::int64_t kLatestDate = 4102444800;

}  // namespace

bool IsValidId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength)
        return false;
    for (const char c : id) {
        // Where char is signed, a byte from 0x80 up is negative; the cast makes the range test
        // below see 128 to 255 and refuse it.
        const auto byte = static_cast<unsigned char>(c);
        // 0x21 is the first character after the space, so blanks are refused along with control
        // characters.
        if (byte < 0x21 || byte > 0x7E || c == ',')
            return false;
    }
    return true;
}

std::optional<std::vector<std::string>> ParseConsumedIds(const std::string& text) {
    if (text.size() > kMaxConsumedText)
        return std::nullopt;
    std::vector<std::string> ids;
    std::size_t start = 0;
    // The bound is `<=` because `start` equals the size after a trailing comma, and moves to size
    // + 1 once the last piece is taken. "a,,b" gives "a", an empty piece and "b", with `start`
    // going 0, 2, 3, 5.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string id = text.substr(start, end - start);
        start = end + 1;
        if (id.empty())
            continue;
        // One bad id or a 101st one refuses the whole report, so nothing is consumed by halves.
        // Repeated ids are kept and count towards the limit.
        if (!IsValidId(id) || ids.size() == kMaxConsumedIds)
            return std::nullopt;
        ids.push_back(std::move(id));
    }
    return ids;
}

// Completions of the same second are told apart by rowid, which keeps the order steady between
// calls. Rows past the limit appear once earlier ones are consumed.
json Rewards(Database& db, std::int64_t uid) {
    json rewards = json::array();
    for (const auto& row : db.Query("SELECT offer_id, amount, completed_at FROM offerwall_completions "
                                    "WHERE uid = ? AND consumed = 0 ORDER BY completed_at, rowid LIMIT ?",
                                    {uid, kMaxRewardsPerReply})) {
        rewards.push_back(
            json{{"id", ToText(row[0])}, {"currencyAmount", ToInt(row[1])}, {"timestamp", ToInt(row[2])}});
    }
    return rewards;
}

int Consume(Database& writer, std::int64_t uid, const std::vector<std::string>& ids) {
    int changed = 0;
    for (const std::string& id : ids) {
        // The test for consumed = 0 makes a repeated id match no row the second time, so it adds
        // nothing to the count.
        writer.Execute(
            "UPDATE offerwall_completions SET consumed = 1 WHERE uid = ? AND offer_id = ? AND "
            "consumed = 0",
            {uid, id});
        // Read right after its own statement, since the next UPDATE replaces the count.
        changed += writer.Changes();
    }
    return changed;
}

json Complete(Database& writer, std::int64_t uid, const json& body, std::int64_t now) {
    for (const auto& [key, value] : body.items())
        if (key != "platformId" && key != "id" && key != "amount")
            throw std::invalid_argument("\"" + key + "\" is not a member of an offer completion");
    const auto id = body.find("id");
    if (id == body.end() || !id->is_string() || !IsValidId(id->get<std::string>()))
        throw std::invalid_argument("\"id\" must be 1 to 64 printable characters without a comma");
    const std::int64_t amount = WholeMember(body, "amount", 1, kMaxAmount);
    // The conflict clause lets the database decide whether the id is new, with no separate look
    // beforehand. It needs a unique key on (uid, offer_id), and a row already consumed blocks the
    // id just the same.
    writer.Execute(
        "INSERT INTO offerwall_completions (uid, offer_id, amount, completed_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT(uid, offer_id) DO NOTHING",
        {uid, id->get<std::string>(), amount, now});
    const bool replayed = writer.Changes() == 0;
    // The stored row is read back, so a replay reports the first credit: after 15 was stored, a
    // retry with 40 returns 15, the first timestamp and "replayed" true.
    const auto rows =
        writer.Query("SELECT amount, completed_at FROM offerwall_completions WHERE uid = ? AND offer_id = ?",
                     {uid, id->get<std::string>()});
    if (rows.empty())
        throw std::runtime_error("the completion was not stored");
    return json{{"id", id->get<std::string>()},
                {"currencyAmount", ToInt(rows[0][0])},
                {"timestamp", ToInt(rows[0][1])},
                {"replayed", replayed}};
}

std::string ProviderVerifier(const std::string& id, const std::string& snuid, const std::string& currency,
                             const std::string& secret) {
    const std::string text = id + ":" + snuid + ":" + currency + ":" + secret;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty text, which ReadProviderCredit must treat as a refusal and
    // not as a verifier to compare with.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return std::string();
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0x3A becomes "3a". The 16 bytes of an MD5 make 32
        // characters.
        hex += "0123456789abcdef"[digest[i] >> 4];
        hex += "0123456789abcdef"[digest[i] & 0xF];
    }
    return hex;
}

std::optional<ProviderCredit> ReadProviderCredit(const std::string& id, const std::string& snuid,
                                                 const std::string& currency, const std::string& verifier,
                                                 const std::string& secret, std::string& why) {
    // Without a secret the digest would depend on the call's own values alone, so each call is
    // refused until one is set.
    if (secret.empty()) {
        why = "no provider secret";
        return std::nullopt;
    }
    if (!IsValidId(id)) {
        why = "the id is no usable id";
        return std::nullopt;
    }
    std::int64_t uid = 0, amount = 0;
    // from_chars takes no leading blank or "+", and the test of `end` refuses leftovers: "15"
    // passes, "15x" and "15.5" do not. A number beyond 64 bits comes back as an error.
    const auto whole = [](const std::string& text, std::int64_t& out) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        return error == std::errc() && end == text.data() + text.size() && !text.empty();
    };
    if (!whole(snuid, uid) || uid <= 0) {
        why = "snuid is no player";
        return std::nullopt;
    }
    if (!whole(currency, amount) || amount < 1 || amount > kMaxAmount) {
        why = "currency is no whole amount from 1 to " + std::to_string(kMaxAmount);
        return std::nullopt;
    }
    // The digest is taken over the texts as received, not over the parsed numbers: "015" parses as
    // 15 but is hashed as "015".
    const std::string expected = ProviderVerifier(id, snuid, currency, secret);
    // The sizes must be equal before CRYPTO_memcmp, which reads expected.size() bytes from both
    // sides.
    if (expected.empty() || verifier.size() != expected.size() ||
        CRYPTO_memcmp(verifier.data(), expected.data(), expected.size()) != 0) {
        why = "the verifier differs";
        return std::nullopt;
    }
    return ProviderCredit{uid, json{{"id", id}, {"amount", amount}}};
}

json DemoOffers() {
    return json::array({
        json{{"id", "offer-survey-01"}, {"title", "Answer a short survey"}, {"currencyAmount", 15}},
        json{{"id", "offer-puzzle-02"}, {"title", "Reach level 10 in a puzzle game"}, {"currencyAmount", 40}},
        json{{"id", "offer-newsletter-03"}, {"title", "Sign up for a newsletter"}, {"currencyAmount", 8}},
    });
}

std::string SaleSettingFrom(const json& body) {
    // Clearing is tried first and must stand alone: {"on": false} gives the empty text, while
    // {"on": true} or "on" beside a "msg" is refused.
    if (const auto on = body.find("on"); on != body.end()) {
        if (!on->is_boolean() || on->get<bool>() || body.size() != 1)
            throw std::invalid_argument("\"on\" may only be false, alone, to clear the sale");
        return std::string();
    }
    for (const auto& [key, value] : body.items())
        if (key != "msg" && key != "startSeconds" && key != "endSeconds")
            throw std::invalid_argument("\"" + key + "\" is not a member of an offer-wall sale");
    const auto msg = body.find("msg");
    if (msg == body.end() || !msg->is_string() || msg->get<std::string>().size() > 200)
        throw std::invalid_argument("\"msg\" must be a text of at most 200 bytes");
    const std::int64_t start = WholeMember(body, "startSeconds", kEarliestDate, kLatestDate);
    const std::int64_t end = WholeMember(body, "endSeconds", kEarliestDate, kLatestDate);
    if (end <= start)
        throw std::invalid_argument("\"endSeconds\" must come after \"startSeconds\"");
    return json{{"msg", msg->get<std::string>()}, {"startAt", start}, {"endAt", end}}.dump();
}

// No clock is consulted here: a stored window is sent before it begins and after it ends, with its
// two dates. The empty text that SaleSettingFrom returns for clearing reads the same as no
// setting.
json SaleReply(const std::optional<std::string>& stored) {
    if (!stored || stored->empty())
        return json::object();
    const auto sale = ParseBoundedJson(*stored, 2);
    if (!sale || !sale->is_object() || !sale->contains("msg") || !(*sale)["msg"].is_string() ||
        !(*sale)["startAt"].is_number_integer() || !(*sale)["endAt"].is_number_integer())
        return json::object();
    return json{{"msg", (*sale)["msg"]},
                {"dateStart", FormatServerDate((*sale)["startAt"].get<std::int64_t>())},
                {"dateEnd", FormatServerDate((*sale)["endAt"].get<std::int64_t>())}};
}

}  // namespace Backend::Offerwall
