// The social network's replies: the player's profile (/me) and the friends
// list, page by page, each page naming the next one ("paging" "next"). The
// input's first line is the profile reply, every later line the next page
// asked for (a line that is no JSON answers as an error; with no line left the
// query fails). Any replies must end the friends request in exactly one of
// its callbacks; what it gives holds each friend once, and a failure keeps
// nothing of what was loaded.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backend/FacebookConnectService.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"
#include "sdk/social/SocialSdk.h"

namespace {

// Answers every query at once with the next reply of the input.
class Pages final : public Sdk::Social::SocialSdk {
public:
    std::vector<std::string> replies;
    size_t next = 0;

    bool IsInitialized() const override { return true; }
    bool IsLoggedIn() const override { return true; }
    void LogInWithReadPermissions(const std::vector<std::string>&, LoginCallback callback) override {
        callback(Sdk::Social::LoginResult{});
    }
    void LogOut() override {}
    void ActivateApp() override {}
    void GraphGet(const std::string&, const std::map<std::string, std::string>&,
                  GraphCallback callback) override {
        if (next >= replies.size()) {
            callback(Sdk::Social::GraphResult{"no more pages", Engine::Json::object()});
            return;
        }
        const auto json = Engine::TryParseJson(replies[next++]);
        callback(json ? Sdk::Social::GraphResult{"", *json}
                      : Sdk::Social::GraphResult{"not JSON", Engine::Json::object()});
    }
    std::vector<std::string> Permissions() const override {
        return {"public_profile", "email", "user_friends"};
    }
    std::string apiRoot() const override { return "https://graph.social.test/v1.0/"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    Pages sdk;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty() && sdk.replies.size() < 64) {
        const size_t end = input.find('\n');
        sdk.replies.emplace_back(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    if (const auto profile = sdk.replies.empty() ? std::nullopt : Engine::TryParseJson(sdk.replies[0]))
        (void)FacebookConnectService::GetProfileData(*profile).ToString();

    FacebookConnectService service(sdk, {});
    int completions = 0, errors = 0;
    std::vector<FacebookProfileData> friends;
    service.RequestFacebookFriends(
        [&](const std::vector<FacebookProfileData>& given) {
            ++completions;
            friends = given;
        },
        [&](const FacebookConnectServiceError& error) {
            ++errors;
            (void)error.GetErrorString();
        });
    if (completions + errors != 1 || sdk.next > sdk.replies.size())
        std::abort();
    if (errors == 1 && service.friendsHeld())
        std::abort();  // a failed load kept what it had
    std::set<std::string> ids;
    for (const FacebookProfileData& profile : friends)
        if (!ids.insert(profile.appId).second)
            std::abort();  // a friend listed twice
    return 0;
}
