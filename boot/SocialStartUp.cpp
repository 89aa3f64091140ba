/*
 * Builds the connect service, its reward and the boards' social adapter around one SDK, and takes
 * them down again. The reward fills in the service's hooks and the adapter refers to the service,
 * so they are made in the order reward, service, boards and released in reverse. The adapter keeps
 * a queue for profile requests and one for friends requests; the first request in a queue leads to
 * the service call, and its outcome answers everyone waiting there.
 */
#include "boot/SocialStartUp.h"

#include <memory>
#include <utility>
#include <vector>

#include "backend/FacebookConnectReward.h"
#include "backend/FacebookConnectService.h"
#include "backend/FacebookSocialButtons.h"
#include "core/Debug.h"
#include "engine/Event.h"
#include "engine/Wiring.h"
#include "leaderboards/LeaderboardController.h"
#include "leaderboards/LeaderboardSources.h"
#include "leaderboards/ports/LeaderboardSocial.h"
#include "rewards/GameRewardGrants.h"

namespace {

using Features::Events::Leaderboard::LeaderboardControllerHooks;

// The friends' boards' social network over the connect service. The service
// drops a profile or friends request while one of its kind runs (and a friends
// load asks for the profile first); the boards are promised an answer to each,
// so the requests made meanwhile wait for the running one's outcome, and a
// friends load starts only once a profile load of the boards has ended (and
// fails with it).
class ServiceBoardsSocial final : public Leaderboards::LeaderboardSocial {
public:
    explicit ServiceBoardsSocial(FacebookConnectService& service) : service_(service) {
        // The service's callback is passed on as an event that the boards can subscribe to. The
        // lambda holds this, which is why the destructor has to empty the slot.
        service_.onLoggedIn = [this] { loggedIn_.Invoke(); };
    }
    ~ServiceBoardsSocial() override {
        service_.onLoggedIn = nullptr;
        // Replies still on their way hold a watch on this lifetime; once it has ended they return
        // before touching any member.
        lifetime_.End();
    }

    bool IsLoggedIn() const override { return service_.isLoggedIn(); }

    void RequestUsersFacebookProfile(ProfileAction onComplete, ErrorAction onError) override {
        profileWaiting_.push_back({std::move(onComplete), std::move(onError)});
        // The request joins the queue before the size is tested, so only a request that finds
        // itself alone calls the service. A second caller sees a size of 2, returns, and gets the
        // first call's answer.
        if (profileWaiting_.size() > 1)
            return;
        const auto alive = lifetime_.Watch();
        service_.RequestUsersFacebookProfile(
            [this, alive](const FacebookProfileData& profile) {
                if (!alive)
                    return;
                // The queue is emptied before any callback runs. A callback that asks for the
                // profile again then finds an empty queue and starts a new call, instead of
                // growing the list being walked.
                const auto answered = std::exchange(profileWaiting_, {});
                // The held friends load starts before the profile callbacks, so a callback that
                // asks for friends meanwhile joins that load if it is still running.
                StartHeldFriends();
                for (auto& waiting : answered)
                    if (waiting.first)
                        waiting.first(profile);
            },
            [this, alive](const FacebookConnectServiceError& error) {
                if (!alive)
                    return;
                // A friends load held behind this one would ask for the profile again: it fails with it.
                auto answered = std::exchange(profileWaiting_, {});
                std::vector<std::pair<FriendsAction, ErrorAction>> friends;
                // The flag tells a held friends load from one already passed to the service. The
                // latter gets its own answer from the service, so its waiting callers are left in
                // the queue.
                if (std::exchange(friendsHeld_, false))
                    friends = std::exchange(friendsWaiting_, {});
                for (auto& waiting : answered)
                    if (waiting.second)
                        waiting.second(error);
                for (auto& waiting : friends)
                    if (waiting.second)
                        waiting.second(error);
            });
    }

    void RequestFacebookFriends(FriendsAction onComplete, ErrorAction onError) override {
        friendsWaiting_.push_back({std::move(onComplete), std::move(onError)});
        if (friendsWaiting_.size() > 1)
            return;
        // Only the first friends request gets this far. It is held until the profile outcome,
        // which either starts it through StartHeldFriends or fails it.
        if (!profileWaiting_.empty()) {
            friendsHeld_ = true;
            return;
        }
        StartFriends();
    }

    Engine::Subscribable<>& onLoggedIn() override { return loggedIn_; }
    Engine::Subscribable<>& onLoggedOut() override { return service_.onLoggedOut; }

private:
    void StartHeldFriends() {
        if (std::exchange(friendsHeld_, false))
            StartFriends();
    }
    void StartFriends() {
        const auto alive = lifetime_.Watch();
        service_.RequestFacebookFriends(
            [this, alive](const std::vector<FacebookProfileData>& friends) {
                if (!alive)
                    return;
                // The exchanged list is a temporary that lives until the loop ends, while
                // friendsWaiting_ is already empty for requests made from inside a callback.
                for (auto& waiting : std::exchange(friendsWaiting_, {}))
                    if (waiting.first)
                        waiting.first(friends);
            },
            [this, alive](const FacebookConnectServiceError& error) {
                if (!alive)
                    return;
                for (auto& waiting : std::exchange(friendsWaiting_, {}))
                    if (waiting.second)
                        waiting.second(error);
            });
    }

    FacebookConnectService& service_;
    Engine::Event<> loggedIn_;
    std::vector<std::pair<ProfileAction, ErrorAction>> profileWaiting_;
    std::vector<std::pair<FriendsAction, ErrorAction>> friendsWaiting_;
    // True while the queued friends requests wait for a profile call and have not yet been passed
    // to the service.
    bool friendsHeld_ = false;
    Engine::Lifetime lifetime_;
};

// The field order matters: destruction runs from the last field to the first, so boards goes
// before the service it refers to, as in Clear.
struct Installed {
    std::unique_ptr<FacebookConnectReward> reward;
    std::unique_ptr<FacebookConnectService> service;
    std::unique_ptr<ServiceBoardsSocial> boards;
};

Installed& Program() {
    return Engine::Wired<Installed>("boot");
}

}  // namespace

namespace SocialStartUp {

void Install(Parts parts) {
    Engine::Wiring::Installer installing("boot: SocialStartUp::Install (SocialStartUp)");
    // A repeated install replaces the earlier one, and an install with a null SDK leaves nothing
    // in place.
    Clear();
    if (parts.sdk == nullptr)
        return;
    Installed& program = Program();
    FacebookConnectReward::Hooks rewardHooks;
    rewardHooks.grants = []() -> RewardGrants* { return &GameRewardGrants::Game(); };
    program.reward = std::make_unique<FacebookConnectReward>(std::move(rewardHooks));
    FacebookConnectService::Hooks hooks;
    // The reward must add its hooks before the next line moves them into the service.
    program.reward->Install(hooks);
    program.service = std::make_unique<FacebookConnectService>(*parts.sdk, std::move(hooks));
    program.boards = std::make_unique<ServiceBoardsSocial>(*program.service);
    Leaderboards::LeaderboardSources::Get().social = program.boards.get();
    // The leaderboard's dialog hook is read when a button is pressed, so it may be set after this
    // install.
    FacebookFriendsDialogOpener::open() = [] {
        if (const auto& open = LeaderboardControllerHooks::Get().openFacebookFriendsDialog)
            open(LeaderboardRewardResponseData{}, nullptr);
        else
            Moorfield::Core::Debug::Log("[Social] The friends dialog is not available.");
    };
}

void Clear() {
    Engine::Wiring::Installer installing("boot: SocialStartUp::Clear (SocialStartUp)");
    Installed& program = Program();
    FacebookFriendsDialogOpener::open() = nullptr;
    // Only the port installed here is withdrawn; one that other code has put in its place stays.
    if (Leaderboards::LeaderboardSources::Get().social == program.boards.get())
        Leaderboards::LeaderboardSources::Get().social = nullptr;
    program.boards.reset();
    program.service.reset();
    program.reward.reset();
}

// The pointer belongs to the installed record, so it must not be kept across Clear or another
// Install.
FacebookConnectService* Service() {
    return Program().service.get();
}

}  // namespace SocialStartUp
