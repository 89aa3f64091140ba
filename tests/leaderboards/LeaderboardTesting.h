/*
 * Points the global sources table at members of World, so leaderboard code under test gets its
 * clock, user, flags and backend from the test. A request lands in ScriptedBackend as a pair of
 * callbacks, and Reply or Fail later runs one of them for the chosen route on the caller's stack.
 * Routes listed in autoReply are answered before the request method returns. The Json helpers
 * build the bodies for those replies. The table holds pointers into World, so code that uses it
 * must not outlive the World.
 */
#pragma once
// The leaderboards' test world: a scripted backend that holds each request
// until the test answers it, the sources table filled with a user, the game
// clock and the feature flags, and a frame loop.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "leaderboards/LeaderboardSources.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"

namespace LeaderboardTesting {

using Engine::Json;

// One unanswered request. The event id is filled for the "final" route and the friend ids for
// "friends"; elsewhere they stay empty.
struct HeldCall {
    std::string route;
    std::string eventId;
    std::vector<std::string> friendIds;
    Leaderboards::LeaderboardBackendCalls::ReplyAction onReply;
    Leaderboards::LeaderboardBackendCalls::ErrorAction onError;
};

class ScriptedBackend final : public Leaderboards::LeaderboardBackendCalls {
public:
    void GetGlobalLeaderboard(ReplyAction onReply, ErrorAction onError) override {
        Hold({"bucket", "", {}, std::move(onReply), std::move(onError)});
    }
    void GetEndOfEventLeaderboard(const std::string& eventId, ReplyAction onReply,
                                  ErrorAction onError) override {
        Hold({"final", eventId, {}, std::move(onReply), std::move(onError)});
    }
    void GetUsername(ReplyAction onReply, ErrorAction onError) override {
        Hold({"username", "", {}, std::move(onReply), std::move(onError)});
    }
    // The first string is not recorded, so a test can check the friend ids but not that argument.
    void GetFriendsList(const std::string&, const std::vector<std::string>& friendIds, ReplyAction onReply,
                        ErrorAction onError) override {
        Hold({"friends", "", friendIds, std::move(onReply), std::move(onError)});
    }

    // Answers every held call of the route, in order, with the reply.
    int Reply(const std::string& route, const Json& reply) {
        // Returns how many calls were answered; 0 means no request was waiting on that route.
        return Take(route, [&reply](HeldCall& call) { call.onReply(reply); });
    }
    int Fail(const std::string& route, BackendError::BackendErrorTypeKey type) {
        return Take(route, [type](HeldCall& call) {
            BackendError error;
            error.errorType = type;
            error.errorDescription = "scripted";
            call.onError(error);
        });
    }
    // Counts requests still waiting, whereas Asked counts those ever made, answered ones included.
    // After two "bucket" requests and one Reply, Held gives 0 and Asked gives 2.
    int Held(const std::string& route) const {
        int count = 0;
        for (const auto& call : held)
            count += call.route == route ? 1 : 0;
        return count;
    }
    int Asked(const std::string& route) const {
        // find instead of the index operator, which would insert an entry and cannot be used in a
        // const method.
        const auto found = asked.find(route);
        return found == asked.end() ? 0 : found->second;
    }

    // Answer at once instead of holding (route → reply).
    std::map<std::string, Json> autoReply;
    std::vector<HeldCall> held;
    std::map<std::string, int> asked;
    std::vector<std::string> eventIds;

private:
    void Hold(HeldCall call) {
        // Counted before any answer, so a callback that runs at once already sees its own request
        // in the count.
        ++asked[call.route];
        if (!call.eventId.empty())
            eventIds.push_back(call.eventId);
        if (const auto found = autoReply.find(call.route); found != autoReply.end()) {
            // The caller's reply handler runs inside its own request here, so code that expects
            // the answer later meets the immediate case.
            call.onReply(found->second);
            return;
        }
        held.push_back(std::move(call));
    }
    int Take(const std::string& route, const std::function<void(HeldCall&)>& answer) {
        // Matching calls leave the held list before the first one is answered. A callback may send
        // a new request, which appends to held and would invalidate an iterator still in use. Such
        // a request also stays held until the next Reply or Fail, even on the same route.
        std::vector<HeldCall> taken;
        for (auto it = held.begin(); it != held.end();) {
            if (it->route == route) {
                taken.push_back(std::move(*it));
                it = held.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& call : taken)
            answer(call);
        return static_cast<int>(taken.size());
    }
};

// A tick is 100 nanoseconds, so one minute is 600,000,000 ticks.
constexpr int64_t kTicksPerSecond = 10'000'000;

inline Json Ticks(Engine::DateTime date) {
    return Json{{"~dateTicks", date.Ticks()}};
}

// Builds one player's entry for Bucket. The ad bonus fields are fixed, with an end time of 0 ticks
// and a null value.
inline Json Row(const std::string& name, double cash, double perSecond, Engine::DateTime updated) {
    return Json{{"name", name},
                {"cashPerSecond", perSecond},
                {"lifeTimeCashEarned", cash},
                {"updatedAt", Ticks(updated)},
                {"adBonusEndTime", Json{{"~dateTicks", 0}}},
                {"adBonusValue", nullptr}};
}

// size is only reported as maxBucketSize and does not limit the rows: 60 rows with the default 50
// are all sent. bucketData starts as an array, so an empty bucket is sent as an empty list and not
// as null.
inline Json Bucket(int bucketId, const std::string& eventId, Engine::DateTime start, Engine::DateTime end,
                   std::vector<Json> rows, int size = 50) {
    Json reply = {{"success", true},
                  {"bucketId", bucketId},
                  {"maxBucketSize", size},
                  {"eventId", eventId},
                  {"eventStartDate", Ticks(start)},
                  {"eventEndDate", Ticks(end)},
                  {"bucketData", Json::array()}};
    for (auto& row : rows)
        reply["bucketData"].push_back(std::move(row));
    return reply;
}

// The sources table filled for a test, put back as it was afterwards.
struct World {
    // The old table is copied out first, then replaced by a default one, so entries left from
    // elsewhere do not leak into the test. Worlds that overlap must end in reverse order, or the
    // wrong table is put back.
    World() {
        saved = Leaderboards::LeaderboardSources::Get();
        auto& sources = Leaderboards::LeaderboardSources::Get();
        sources = Leaderboards::LeaderboardSources();
        sources.backend = &backend;
        // Both clocks read the same member, so assigning now moves them together. A test that
        // needs them to differ has to replace one of the two sources.
        sources.utcNow = [this] { return now; };
        sources.deviceUtcNow = [this] { return now; };
        sources.userData = [this] { return user; };
        // A feature that was never set reads as false, because the lookup inserts it so.
        sources.getFeature = [this](FeatureSettings::Feature feature) { return features[feature]; };
        sources.setFeature = [this](FeatureSettings::Feature feature, bool value) {
            features[feature] = value;
        };
        // Calls done before returning, with whatever saveError holds at that moment. A test sets
        // saveError before the save to choose the outcome.
        sources.remoteSave = [this](std::function<void(const std::string&)> done) {
            ++remoteSaves;
            done(saveError);
        };
        // Handlers join the World's own event, so a test announces a finished save by raising
        // saveCompleted; remoteSave does not raise it.
        sources.subscribeSaveCompleted = [this](std::function<void(const std::string&, bool)> handler) {
            return saveCompleted.Subscribe(std::move(handler));
        };
        sources.inEventContent = [this] { return inEvent; };
        sources.accountUid = [this] { return uid; };
        sources.playerId = [] { return std::string("device-player"); };
        sources.fileSecret = [] { return std::string("file-secret"); };
        sources.dataFolder = [this] { return driver.dataFolder(); };
        features[FeatureSettings::Feature::NonFriendLeaderboardEnabled] = true;
        features[FeatureSettings::Feature::NonFriendLeaderboardShow] = true;
        user->currentUserDataProgress = std::make_shared<UserProgressData>();
        user->SetSeasonIndex(2);
        user->SetHasSeenRewardedLeaderboardFTUE(true);
        auto summary = user->eventSummaryState();
        summary->SetEventID("fair");
        summary->SetEventEndTime(end);
        summary->SetUpdatedAt(now);
    }
    // Runs before the members are destroyed, so the table stops pointing at the backend while it
    // still exists.
    ~World() { Leaderboards::LeaderboardSources::Get() = saved; }

    Leaderboards::LeaderboardSources saved;
    Engine::Testing::FrameDriver driver;
    ScriptedBackend backend;
    std::shared_ptr<UserData> user = std::make_shared<UserData>();
    Engine::DateTime start{2027, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc};
    // One day after the start and two before the end, so the event is running by default. Tests
    // move now to pass the end.
    Engine::DateTime now{2027, 1, 2, 0, 0, 0, Engine::DateTimeKind::Utc};
    Engine::DateTime end{2027, 1, 4, 0, 0, 0, Engine::DateTimeKind::Utc};
    std::map<FeatureSettings::Feature, bool> features;
    std::string saveError;
    int remoteSaves = 0;
    Engine::Event<const std::string&, bool> saveCompleted;
    bool inEvent = true;
    std::string uid = "account-1";
};

}  // namespace LeaderboardTesting
