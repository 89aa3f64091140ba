// The social stand-in's outside input: the credentials a device keeps in its
// data folder ("SocialAccount.json") and the server's friends reply. The first
// half of the bytes is the credentials file: it reads as a bounded id and a
// secret, or is refused (logged). The second half, read as JSON, is a friends
// reply: it becomes a page of at most the cap of friends, each with a bounded
// id and name, or is refused whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backend/AccountSocialSdk.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = bytes.substr(0, size / 2), reply = bytes.substr(size / 2);

    const std::string& folder = FuzzScratch::Folder();
    Engine::Files::WriteAtomic((std::filesystem::path(folder) / AccountSocialSdk::kCredentialsFile).string(),
                               file);
    if (const auto credentials = AccountSocialSdk::ReadCredentials(folder)) {
        if (file.size() > AccountSocialSdk::kMaxCredentialsBytes || credentials->id.empty() ||
            credentials->id.size() > AccountSocialSdk::kMaxIdLength || credentials->secret.empty())
            std::abort();
    }

    const auto parsed = Engine::TryParseJson(reply);
    if (!parsed)
        return 0;
    const auto page = AccountSocialSdk::FriendsPage(*parsed);
    if (!page.error.empty())
        return 0;
    const Engine::Json* friends = Engine::JsonMember(page.result, "data");
    if (!friends || !friends->is_array() || friends->size() > AccountSocialSdk::kMaxFriends)
        std::abort();
    for (const auto& entry : *friends) {
        const Engine::Json* id = Engine::JsonMember(entry, "id");
        const Engine::Json* name = Engine::JsonMember(entry, "name");
        if (!id || !name || !id->is_string() || !name->is_string() || id->get<std::string>().empty() ||
            id->get<std::string>().size() > AccountSocialSdk::kMaxIdLength ||
            name->get<std::string>().empty() ||
            name->get<std::string>().size() > AccountSocialSdk::kMaxNameLength)
            std::abort();
    }
    return 0;
}
