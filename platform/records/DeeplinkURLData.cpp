/*
 * Checks a link's text and splits it into content type and parameters. ParseURL runs Problem
 * first, so the splitting works only on bounded, printable text, and it gives up at the first
 * broken rule. It leaves ActionsQueue empty; ActionateArgs fills that from the parsed keys as a
 * separate step.
 */
#include "platform/records/DeeplinkURLData.h"

#include <algorithm>
#include <cctype>

namespace Features::Deeplink {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Gives one piece more than there are separators, empty ones included: "a&&b" gives "a", "" and
// "b", and an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> pieces;
    size_t from = 0;
    while (true) {
        const size_t next = text.find(at, from);
        pieces.push_back(text.substr(from, next == std::string::npos ? std::string::npos : next - from));
        if (next == std::string::npos)
            return pieces;
        from = next + 1;
    }
}

bool Refuse(std::string* why, std::string reason) {
    if (why)
        *why = std::move(reason);
    return false;
}

}  // namespace

const char* DeeplinkActionTypeName(DeeplinkActionType type) {
    switch (type) {
        case DeeplinkActionType::SCREEN:
            return "SCREEN";
        case DeeplinkActionType::ACTION:
            return "ACTION";
        case DeeplinkActionType::OFFER:
            return "OFFER";
        // NONE shares the final return with values outside the enumeration.
        case DeeplinkActionType::NONE:
            break;
    }
    return "NONE";
}

DeeplinkActionType DeeplinkActionTypeOfKey(const std::string& key) {
    const std::string lower = Lower(key);
    if (lower == "screen")
        return DeeplinkActionType::SCREEN;
    if (lower == "action")
        return DeeplinkActionType::ACTION;
    if (lower == "offer")
        return DeeplinkActionType::OFFER;
    return DeeplinkActionType::NONE;
}

// Appends without clearing, so call it once per link. "offer=abc&x=1&screen=Store" queues OFFER,
// then SCREEN.
void DeeplinkURLData::ActionateArgs() {
    for (const auto& [key, value] : argsKeyValue) {
        (void)value;
        const DeeplinkActionType type = DeeplinkActionTypeOfKey(key);
        if (type != DeeplinkActionType::NONE)
            ActionsQueue.push_back(type);
    }
}

// An empty result can also mean a key written with an empty value; HasKey tells the two apart.
std::string DeeplinkURLData::GetValue(const std::string& key) const {
    for (const auto& [k, v] : argsKeyValue)
        if (k == key)
            return v;
    return {};
}

bool DeeplinkURLData::HasKey(const std::string& key) const {
    return std::any_of(argsKeyValue.begin(), argsKeyValue.end(),
                       [&key](const auto& pair) { return pair.first == key; });
}

std::string DeeplinkParserUtility::SchemeOf(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 32)
        return {};
    if (!std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return Lower(url.substr(0, colon));
}

std::string DeeplinkParserUtility::Problem(const std::string& url) {
    if (url.empty())
        return "the link is empty";
    if (url.size() > kMaxLinkBytes)
        return "the link is longer than " + std::to_string(kMaxLinkBytes) + " bytes";
    for (size_t i = 0; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        // The range leaves out the space (0x20) and the delete character (0x7f) as well as all
        // bytes above ASCII.
        if (c < 0x21 || c > 0x7e)
            return "the link holds a byte that is no printable character at " + std::to_string(i);
        // The length test comes first so that the hex checks stay inside the text: in "a:%2" the
        // "%" is at 2, and 2 + 2 >= 4 refuses it.
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
            return "the link holds a malformed escape at " + std::to_string(i);
    }
    if (SchemeOf(url).empty())
        return "the link has no scheme";
    return {};
}

std::optional<DeeplinkURLData> DeeplinkParserUtility::ParseURL(const std::string& url, std::string* why) {
    if (std::string problem = Problem(url); !problem.empty()) {
        Refuse(why, std::move(problem));
        return std::nullopt;
    }
    const std::vector<std::string> parts = Split(url, '?');
    if (parts.size() < 2) {
        Refuse(why, "the link has no query");
        return std::nullopt;
    }
    DeeplinkURLData data;
    data.URL = url;
    // The keyword is matched with case, and only before the "?"; a parameter cannot change the
    // content type.
    data.type = parts[0].find(EVENT_KEYWORD) != std::string::npos ? UserDataContent::TimeLimitedEvent
                                                                  : UserDataContent::Permanent;
    const std::vector<std::string> pairs = Split(parts[1], '&');
    // Repeated keys count too, as they are dropped only later; 16 "&" make 17 pairs and refuse the
    // link.
    if (pairs.size() > kMaxPairs) {
        Refuse(why, "the link has more than " + std::to_string(kMaxPairs) + " parameters");
        return std::nullopt;
    }
    for (const std::string& pair : pairs) {
        const std::vector<std::string> keyValue = Split(pair, '=');
        // "a=" passes with an empty value, while "a" and "=b" are refused.
        if (keyValue.size() < 2 || keyValue[0].empty()) {
            Refuse(why, "the parameter \"" + pair + "\" is no key=value pair");
            return std::nullopt;
        }
        // Sizes are taken as written, so an escape such as "%20" counts as three bytes.
        if (keyValue[0].size() > kMaxPartBytes || keyValue[1].size() > kMaxPartBytes) {
            Refuse(why, "a parameter is longer than " + std::to_string(kMaxPartBytes) + " bytes");
            return std::nullopt;
        }
        // "a=1&a=2" keeps 1; the second pair must still have passed the checks above.
        if (!data.HasKey(keyValue[0]))
            data.argsKeyValue.emplace_back(keyValue[0], keyValue[1]);
    }
    return data;
}

}  // namespace Features::Deeplink
