/*
 * Reads one account's id and secret from a small JSON file, or gives nothing. The checks run from
 * cheap to costly: existence, size, parsing, then the form of the two members, and the first that
 * fails ends the read. A file that does not exist ends it silently, while the later failures log
 * the file's name but none of its content.
 */
#include "backend/AccountCredentials.h"

#include <filesystem>
#include <system_error>

#include "core/Debug.h"
#include "engine/Files.h"
#include "engine/Json.h"

namespace account_credentials {

// Accepts null, so a member lookup's result can be passed in unchecked. The limit counts bytes,
// not characters: with maxBytes 4, "abcd" passes, while "abcde" and an empty string fail.
bool IsBoundedText(const Engine::Json* value, std::size_t maxBytes) {
    return value && value->is_string() && !value->get<std::string>().empty() &&
           value->get<std::string>().size() <= maxBytes;
}

}  // namespace account_credentials

std::optional<AccountCredentials> ReadAccountCredentials(const std::string& folder,
                                                         const AccountCredentialsFile& file) {
    const std::filesystem::path path = std::filesystem::path(folder) / file.name;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    // A failed size query is reported through error, so it is tested before size is compared. A
    // file of exactly maxBytes is still accepted.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > file.maxBytes) {
        Moorfield::Core::Debug::LogError(std::string(file.logTag) + file.name +
                                         " is unreadable or too large.");
        return std::nullopt;
    }
    const auto text = Engine::Files::ReadAll(path.string());
    // Each stage hands on an empty result or null, so unread text, unparsed JSON and an unusable
    // member all end in the single error below.
    const auto parsed = text ? Engine::TryParseJson(*text) : std::nullopt;
    const Engine::Json* id = parsed ? Engine::JsonMember(*parsed, file.idKey) : nullptr;
    const Engine::Json* secret = parsed ? Engine::JsonMember(*parsed, "secret") : nullptr;
    if (!account_credentials::IsBoundedText(id, file.maxIdBytes) ||
        !account_credentials::IsBoundedText(secret, file.maxBytes)) {
        Moorfield::Core::Debug::LogError(std::string(file.logTag) + file.name + " must be {\"" + file.idKey +
                                         "\": text, \"secret\": text}.");
        return std::nullopt;
    }
    return AccountCredentials{id->get<std::string>(), secret->get<std::string>()};
}
