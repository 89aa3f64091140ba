#pragma once
// One deep link read from its text, and the rules its text is held to.
//
// A link is a scheme, a path and a query: "moorfield://store?screen=Store",
// "moorfield://event?action=Promo", "moorfield://x?screen=Store&offer=abc". The
// part before "?" says the content (it holds "event": the time-limited event,
// else the main game); the query's pairs are its parameters, the first value of
// a key winning. Keys that name an action type ("screen", "action", "offer",
// in any case) queue that action, in the order the keys first appear; any
// other key is only a parameter. Keys and values stay as written: no
// unescaping, no trimming.
//
// What comes from outside is bounded before it is read: a link is at most
// kMaxLinkBytes of printable ASCII, its percent-escapes well formed, its query
// at most kMaxPairs pairs, each key and value at most kMaxPartBytes. A link
// that breaks a rule is refused as a whole with the reason, which the caller
// logs.
//
// Threading: any thread (pure functions of their arguments).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/records/UserDataContent.h"

namespace Features::Deeplink {

enum class DeeplinkActionType : int32_t { NONE = 0, SCREEN = 1, ACTION = 2, OFFER = 3 };

const char* DeeplinkActionTypeName(DeeplinkActionType type);
// The action type a query key names, matched without regard to case; NONE for any other key.
DeeplinkActionType DeeplinkActionTypeOfKey(const std::string& key);

struct DeeplinkURLData {
    std::string URL;
    UserDataContent type = UserDataContent::Permanent;
    // The query's pairs in the order of their first appearance, each key once.
    std::vector<std::pair<std::string, std::string>> argsKeyValue;
    // The actions to run, first in first out.
    std::deque<DeeplinkActionType> ActionsQueue;

    // Fills ActionsQueue from the keys, in their order.
    void ActionateArgs();
    // The value of the key (matched exactly); empty when absent.
    std::string GetValue(const std::string& key) const;
    bool HasKey(const std::string& key) const;
};

class DeeplinkParserUtility {
public:
    static constexpr const char* EVENT_KEYWORD = "event";
    static constexpr size_t kMaxLinkBytes = 2048;
    static constexpr size_t kMaxPairs = 16;
    static constexpr size_t kMaxPartBytes = 256;

    // The link's scheme in lower case (the letters, digits, "+", "-" and "."
    // before the first ":", starting with a letter); empty when it has none.
    static std::string SchemeOf(const std::string& url);
    // Why the text is no acceptable link (empty, too long, a byte that is no
    // printable ASCII, a "%" not followed by two hex digits, no scheme);
    // empty when it is one.
    static std::string Problem(const std::string& url);
    // The link read (Problem first), or none with the reason in `why`: no
    // "?", a pair without "=" or with an empty key (a doubled or trailing "&"
    // too), too many pairs, a key or value too long.
    static std::optional<DeeplinkURLData> ParseURL(const std::string& url, std::string* why = nullptr);
};

}  // namespace Features::Deeplink
