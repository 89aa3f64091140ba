/*
 * Builds the signature that events and batches carry. QueryWriter turns a map into one sorted,
 * URL-encoded query string, and HMACAuthenticator hashes that string with the secret and stores
 * the result in the map. The text has to be the same for equal maps, so key order, value forms and
 * escaping are all fixed here.
 */
#include "analytics/telvar/TelvarSigning.h"

#include <algorithm>
#include <vector>

#include "core/crypto/Base64.h"
#include "core/crypto/Crypto.h"
#include "core/crypto/TextEncoding.h"

namespace Moorfield::Services::Telvar {

namespace {

// Ordinal order of UTF-16 code units: UTF-8 byte order, except that characters
// above the Basic Multilingual Plane (surrogates, 0xD800-0xDFFF) sort before
// U+E000-U+FFFF. Keys are compared through their UTF-16 form.
std::u16string Utf16(const std::string& utf8) {
    std::u16string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // A byte that starts no complete sequence becomes U+FFFD and is skipped alone, so the loop
        // moves on even over malformed text. For a valid pair, C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < utf8.size()) {
            cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < utf8.size()) {
            cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < utf8.size()) {
            cp = ((c & 0x07) << 18) | ((utf8[i + 1] & 0x3F) << 12) | ((utf8[i + 2] & 0x3F) << 6) |
                 (utf8[i + 3] & 0x3F);
            len = 4;
        }
        // Splits a character into a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

}  // namespace

std::string TelvarJsonText(const Engine::Json& value) {
    // Compact output with non-ASCII characters left unescaped. The replace handler substitutes
    // invalid UTF-8, where the default handler would throw.
    return value.dump(-1, ' ', false, Engine::Json::error_handler_t::replace);
}

std::string TelvarValueText(const Engine::Json& value) {
    if (value.is_object() || value.is_array())
        return TelvarJsonText(value);
    if (value.is_boolean())
        return value.get<bool>() ? "1" : "0";
    // Strings are returned bare, since a JSON dump would add quotes and escapes. Null becomes
    // empty text and numbers take their JSON form.
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return std::string();
    return TelvarJsonText(value);
}

// Works byte by byte, so a multi-byte character gives several escapes: "a b~" becomes "a+b%7E" and
// é becomes "%C3%A9". The reserve covers the worst case of three characters per byte.
std::string QueryWriter::EncodeForPHP(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_') {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

// Only values are encoded; keys go in as they are. A map with b = true and a = "x y" gives
// "a=x+y&b=1", and an empty map or a non-object gives an empty string.
std::string QueryWriter::WriteData(const Engine::Json& map) {
    std::vector<std::pair<std::u16string, std::string>> pairs;
    if (map.is_object())
        for (const auto& [key, value] : map.items()) {
            std::string text =
                value.is_boolean() ? (value.get<bool>() ? "1" : "0") : EncodeForPHP(TelvarValueText(value));
            pairs.emplace_back(Utf16(key), key + "=" + text);
        }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string query;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0)
            query.push_back('&');
        query += pairs[i].second;
    }
    return query;
}

// The secret is used twice, as the HMAC key and as the end of the message. The 20-byte SHA-1
// digest becomes 28 Base64 characters.
std::string HMACAuthenticator::CreateSignature(const Engine::Json& map, const std::string& secret) {
    using Moorfield::Core::Crypto;
    const std::string key = Moorfield::Core::TextEncoding::ToAscii(secret);
    const std::string message = Moorfield::Core::TextEncoding::ToAscii(QueryWriter::WriteData(map) + secret);
    return Moorfield::Core::Base64::Encode(Crypto::HmacSha1(Crypto::AsBytes(key), Crypto::AsBytes(message)));
}

void HMACAuthenticator::SignData(Engine::Json& map, const std::string& secret) {
    // The right side is evaluated first, so the new key is not yet in the map when the query is
    // written. A signature already present would be covered, so callers pass maps without one.
    map["signature"] = CreateSignature(map, secret);
}

}  // namespace Moorfield::Services::Telvar
