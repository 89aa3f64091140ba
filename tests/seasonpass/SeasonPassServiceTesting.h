#pragma once
// What the season-pass service's tests share: a backend that answers from the
// test's script, a running pass that records what the service asks of it, and
// a settings reply built from the shared document with the test's id, dates,
// activity and content version.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/BackendError.h"
#include "engine/Async.h"
#include "engine/Json.h"
#include "seasonpass/SeasonPassRun.h"
#include "seasonpass/ports/SeasonPassBackendCalls.h"
#include "tests/seasonpass/SeasonPassTesting.h"

namespace SeasonPassServiceTesting {

using namespace Moorfield::SeasonPass::Scripts::Challenges;
using namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassFtueStatus;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassRun;

struct PassDates {
    int64_t startMs = 0;
    int64_t endMs = 0;
};

// The backend's reply for one pass: the shared document under "seasonPass".
inline Engine::Json PassReply(const std::string& id, PassDates dates, bool active = true,
                              const std::string& assetBundleVersion = "") {
    Engine::Json document = Engine::ParseJson(SeasonPassTesting::Document());
    document["challengeId"] = id;
    document["startDate"] = dates.startMs;
    document["endDate"] = dates.endMs;
    document["isChallengeActive"] = active;
    document["assetBundleVersion"] = assetBundleVersion;
    Engine::Json reply = Engine::Json::object();
    reply["seasonPass"] = document;
    return reply;
}

// Answers at once from its script; an id it has no reply for fails as the
// server's unknown id does.
class FakeSeasonPassBackend final : public SeasonPassBackendCalls {
public:
    void GetSeasonPass(ReplyAction onReply, ErrorAction onError) override {
        ++currentCalls;
        if (down || !current)
            onError(BackendError(BackendError::BackendErrorTypeKey::WWW, "no connection"));
        else
            onReply(*current);
    }
    void GetSeasonPassById(const std::string& id, ReplyAction onReply, ErrorAction onError) override {
        byIdCalls.push_back(id);
        const auto found = byId.find(id);
        if (down || found == byId.end())
            onError(BackendError(BackendError::BackendErrorTypeKey::PATH_NOT_FOUND, "no pass " + id));
        else
            onReply(found->second);
    }
    void GetAssetVersion(const std::string&, ReplyAction onReply, ErrorAction onError) override {
        ++assetVersionCalls;
        if (down || !assetVersion)
            onError(BackendError(BackendError::BackendErrorTypeKey::WWW, "no connection"));
        else
            onReply(Engine::Json{{"assetVersion", *assetVersion}});
    }

    bool down = false;
    std::optional<Engine::Json> current;
    std::map<std::string, Engine::Json> byId;
    std::optional<std::string> assetVersion;
    int currentCalls = 0;
    std::vector<std::string> byIdCalls;
    int assetVersionCalls = 0;
};

// The running pass as the service sees it.
class FakeRun final : public SeasonPassRun {
public:
    Engine::Async<> Initialize(std::shared_ptr<const SeasonPassChallengeSettings> settings) override {
        initializedWith.push_back(settings != nullptr ? settings->ChallengeID() : std::string("none"));
        initialized = true;
        return Engine::CompletedTask();
    }
    bool IsInitialized() const override { return initialized; }
    void Dispose() override {
        ++disposals;
        initialized = false;
    }
    void ClaimFinishedTasks() override { ++claims; }
    SeasonPassFtueStatus FtueStatus() const override { return ftue; }
    bool ForcedRewardsClaimedFromTheDialog() const override { return forcedClaimed; }

    std::vector<std::string> initializedWith;
    bool initialized = false;
    int disposals = 0;
    int claims = 0;
    SeasonPassFtueStatus ftue = SeasonPassFtueStatus::SHOWN;
    bool forcedClaimed = false;
};

}  // namespace SeasonPassServiceTesting
