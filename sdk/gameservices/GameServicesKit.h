#pragma once
// The phone platform's game services, as the game uses them: the sign-in
// state, the achievements of the signed-in player and reporting an
// achievement's progress. This build has no platform kit; RecordingGameServices
// stands in for it: it records every call and answers from the replies a test
// or the program scripted (an unscripted call stays pending until answered).
//
// Threading: main thread; callbacks run on the main thread.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Sdk::GameServices {

struct Achievement {
    std::string id;
    double percentCompleted = 0;
};

class GameServicesKit {
public:
    using LoadCallback =
        std::function<void(const std::vector<Achievement>&, const std::optional<std::string>& error)>;
    using ReportCallback = std::function<void(bool success, const std::optional<std::string>& error)>;

    virtual ~GameServicesKit() = default;

    using AuthCallback = std::function<void(bool success, const std::optional<std::string>& error)>;

    virtual bool IsSignedIn() const = 0;
    virtual bool IsAvailable() const { return true; }
    // Interactive sign-in; the callback hears the outcome.
    virtual void Authenticate(AuthCallback callback) = 0;
    virtual void SignOut() = 0;
    virtual std::string LocalPlayerId() const = 0;
    virtual std::string LegacyPlayerId() const = 0;
    virtual void LoadAchievements(LoadCallback callback) = 0;
    virtual void ReportAchievementProgress(const std::string& id, double percent,
                                           ReportCallback callback) = 0;
};

class RecordingGameServices final : public GameServicesKit {
public:
    struct LoadReply {
        std::vector<Achievement> achievements;
        std::optional<std::string> error;
    };
    struct ReportReply {
        bool success = true;
        std::optional<std::string> error;
    };

    bool signedIn = false;
    bool authenticateSucceeds = true;
    std::string playerId, legacyId;
    int authentications = 0, signOuts = 0;
    std::deque<LoadReply> loadReplies;
    std::deque<ReportReply> reportReplies;
    // Every report made, in order.
    std::vector<std::pair<std::string, double>> reports;
    int loads = 0;
    std::vector<LoadCallback> pendingLoads;
    std::vector<ReportCallback> pendingReports;

    bool IsSignedIn() const override { return signedIn; }
    void Authenticate(AuthCallback callback) override {
        ++authentications;
        signedIn = authenticateSucceeds;
        if (callback)
            callback(authenticateSucceeds,
                     authenticateSucceeds ? std::nullopt : std::optional<std::string>("failed"));
    }
    void SignOut() override {
        ++signOuts;
        signedIn = false;
    }
    std::string LocalPlayerId() const override { return playerId; }
    std::string LegacyPlayerId() const override { return legacyId; }
    void LoadAchievements(LoadCallback callback) override {
        ++loads;
        if (loadReplies.empty()) {
            pendingLoads.push_back(std::move(callback));
            return;
        }
        LoadReply reply = std::move(loadReplies.front());
        loadReplies.pop_front();
        callback(reply.achievements, reply.error);
    }
    void ReportAchievementProgress(const std::string& id, double percent, ReportCallback callback) override {
        reports.emplace_back(id, percent);
        if (reportReplies.empty()) {
            pendingReports.push_back(std::move(callback));
            return;
        }
        ReportReply reply = reportReplies.front();
        reportReplies.pop_front();
        callback(reply.success, reply.error);
    }
};

}  // namespace Sdk::GameServices
