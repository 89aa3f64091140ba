#pragma once
// The checks the server's stored documents (promos, season passes) share on
// their way in: a refusal with its reason, the members an object may have,
// and the envelope of a file read at start. A refusal is an
// std::invalid_argument whose text says what is wrong; the caller answers it.
//
// Threading: any thread (no state).

#include <cstddef>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/backend/Server.h"

namespace Backend::DocumentChecks {

inline std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

[[noreturn]] inline void Refuse(const std::string& why) {
    throw std::invalid_argument(why);
}

// Refuses a member of `object` that `allowed` does not name (its name cut to 64 characters).
inline void OnlyMembers(const nlohmann::ordered_json& object, const std::set<std::string>& allowed,
                        const std::string& what) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (allowed.count(it.key()) == 0)
            Refuse(what + " has an unknown member " + Quoted(it.key().substr(0, 64)));
}

// The list of a start file: the text at most `maxBytes`, nesting at most
// `depth` levels, one object with the single member `listKey`, a list of at
// most `maxEntries` entries. `what` names the file in the refusals.
inline nlohmann::ordered_json FileEntries(const std::string& text, const std::string& what,
                                          const std::string& listKey, std::size_t maxBytes, int depth,
                                          std::size_t maxEntries, const std::string& entriesName) {
    if (text.size() > maxBytes)
        Refuse(what + " is larger than " + std::to_string(maxBytes) + " bytes");
    const auto file = ParseBoundedJson(text, depth);
    if (!file || !file->is_object())
        Refuse(what + " is not a JSON object (or nests too deep)");
    OnlyMembers(*file, {listKey}, what);
    const auto entries = file->find(listKey);
    if (entries == file->end() || !entries->is_array())
        Refuse(what + " needs " + Quoted(listKey) + ": a list of " + entriesName);
    if (entries->size() > maxEntries)
        Refuse(what + " holds more than " + std::to_string(maxEntries) + " " + entriesName);
    return *entries;
}

}  // namespace Backend::DocumentChecks
