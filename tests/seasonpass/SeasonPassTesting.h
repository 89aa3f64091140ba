/*
 * Builds season-pass fixtures in two independent halves. Document assembles JSON text from Goal
 * snippets, and Settings runs that text through the real SeasonPassParser. FakeGoal takes parsed
 * goal data plus a shared Repo. InitializeGoal loads a FakeProgress mirror from that Repo, state
 * changes go to the mirror first and reach the Repo on Save, and completion is then announced
 * through SeasonPassEvents. A goal must therefore be initialized before its progress is read or
 * changed.
 */
#pragma once
// What the season pass's tests share: a goal without a watcher that the test
// completes (its progress and state kept in the status record, as a real
// goal's are), and a settings document with every lane the pass needs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Json.h"
#include "player/records/SeasonPassStatusRepo.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/goals/ChallengeGoalInterfaces.h"
#include "seasonpass/records/SeasonPassParser.h"

namespace SeasonPassTesting {

using namespace Moorfield::SeasonPass::Scripts::Challenges;
using namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass;
using namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features;
using ChallengeGoals::ChallengeGoalState;
using ChallengeGoals::IChallengeGoal;
using ChallengeGoals::IChallengeGoalProgress;
using ChallengeGoals::IChallengeGoalWatcher;
using Repo = Data::Persistence::SeasonPassStatusRepo;

// The mirror of a goal's saved progress and state.
class FakeProgress final : public IChallengeGoalProgress {
public:
    // The initializers read _id and _repo, not the parameters, which have been moved from by then.
    // This works because _id and _repo are declared before _progress and _state; keep that order.
    FakeProgress(std::string id, std::shared_ptr<Repo> repo)
        : _id(std::move(id)),
          _repo(std::move(repo)),
          _progress(_repo->GetGoalProgress(_id)),
          _state(_repo->GetGoalState(_id)) {}
    const std::string& Id() const override { return _id; }
    // Changes only the key that the next Save writes under; progress and state are not reloaded
    // for the new id.
    void SetId(std::string id) override { _id = std::move(id); }
    double Progress() const override { return _progress; }
    void SetProgress(double progress) override { _progress = progress; }
    ChallengeGoalState State() const override { return _state; }
    void SetState(ChallengeGoalState state) override { _state = state; }
    // The setters touch memory only, so a change that is not followed by Save is lost when the
    // mirror is rebuilt from the record.
    void Save() override {
        _repo->SetGoalProgress(_id, _progress);
        _repo->SetGoalState(_id, _state);
    }

private:
    std::string _id;
    std::shared_ptr<Repo> _repo;
    double _progress;
    ChallengeGoalState _state;
};

// A goal without a watcher: the test completes it. Its progress and state
// live in the status record, as a real goal's do.
class FakeGoal final : public IChallengeGoal, public std::enable_shared_from_this<FakeGoal> {
public:
    FakeGoal(GoalDataPtr data, std::shared_ptr<Repo> repo) : _data(std::move(data)), _repo(std::move(repo)) {}

    const GoalDataPtr& GoalData() const override { return _data; }
    IChallengeGoalWatcher* GoalWatcher() const override { return nullptr; }
    IChallengeGoalProgress* GoalProgress() const override { return _mirror.get(); }
    // Repeated calls do nothing, so initializations counts real set-ups and a reloaded mirror
    // cannot overwrite unsaved progress.
    void InitializeGoal() override {
        if (_initialized)
            return;
        FetchGoalProgress();
        _initialized = true;
        initializations++;
    }
    // Saves before raising the event, so a listener that reads the record already finds Completed.
    // shared_from_this needs the goal to be owned by a shared_ptr; a goal on the stack would throw
    // here.
    void OnGoalComplete() override {
        _mirror->SetState(ChallengeGoalState::Completed);
        _mirror->Save();
        SeasonPassEvents::RaiseGoalCompleted(shared_from_this());
    }
    void OnGoalClaimed() override {
        _mirror->SetState(ChallengeGoalState::Claimed);
        _mirror->Save();
    }
    // May run before InitializeGoal, when there is no mirror yet; Dispose relies on that check.
    void SaveGoalProgress() override {
        if (_mirror)
            _mirror->Save();
    }
    // Replaces the mirror, so pointers handed out earlier by GoalProgress or GetGoalProgress
    // dangle afterwards. The goal data must carry an id.
    void FetchGoalProgress() override { _mirror = std::make_unique<FakeProgress>(*_data->Id(), _repo); }
    IChallengeGoalProgress* GetGoalProgress() override { return _mirror.get(); }
    Engine::Subscription SubscribeToGoalProgressUpdated(
        std::function<void(IChallengeGoal&)> listener) override {
        return _listeners.Subscribe(std::move(listener));
    }
    void UnsubscribeFromGoalProgressUpdated(Engine::EventHandle listener) override {
        _listeners.Unsubscribe(listener);
    }
    void Reset(Engine::EventHandle listener) override { _listeners.Unsubscribe(listener); }
    // Zero also reopens a completed or claimed goal. Other values leave the state alone: setting 3
    // on a goal with target 3 does not complete it, Complete does.
    void SetProgress(double progress) override {
        if (progress == 0)
            _mirror->SetState(ChallengeGoalState::InProgress);
        _mirror->SetProgress(progress);
        _mirror->Save();
    }
    double GetTargetQuantity() override { return _data->TargetQuantity(); }
    std::string GetDescription() override { return _data->Description().value_or(""); }
    // The mirror is kept, so Progress and State can still be read after disposal.
    void Dispose() override {
        SaveGoalProgress();
        disposals++;
    }

    double Progress() const { return _mirror->Progress(); }
    ChallengeGoalState State() const { return _mirror->State(); }
    // What a watcher does on reaching the target.
    void Complete() {
        _mirror->SetProgress(_data->TargetQuantity());
        OnGoalComplete();
    }

    int initializations = 0;
    int disposals = 0;

private:
    GoalDataPtr _data;
    std::shared_ptr<Repo> _repo;
    std::unique_ptr<FakeProgress> _mirror;
    bool _initialized = false;
    Engine::Event<IChallengeGoal&> _listeners;
};

// Both arguments are pasted in unescaped: id must need no JSON escaping, and rewards must itself
// be a JSON array. The target is 3, so Complete leaves such a goal at progress 3.
inline std::string Goal(const std::string& id, const std::string& rewards = "[]") {
    return R"({"goalTargetType": "OpenCrates", "contentMode": "Permanent", "id": ")" + id +
           R"(", "dataId": "", "description": "Open", "targetQuantity": 3, "rewards": )" + rewards + "}";
}

// One default goal, three daily lanes of two goals, one quest chain of three.
inline std::string Document(const std::string& extra = "",
                            const std::string& tracks = R"({"Free": [], "Paid": []})") {
    // tracks is inserted as a JSON object. extra lands after the last member, just before the
    // closing brace, so it has to start with a comma, as in , "key": 1. The starting quest id "q"
    // must match the quest lane's key.
    return R"({"challengeId": "sp", "isChallengeActive": true, "startDate": 0, "endDate": 4102444800000,
      "dailyResetTimeInMinutes": 1440, "challengeProgressBarRewards": )" +
           tracks + R"(,
      "goalSettings": {
        "Default": {"type": "Default", "goalsLane": {"Default": [)" +
           Goal("def") + R"(]}},
        "Daily": {"type": "Daily", "goalsLane": {"1": [)" +
           Goal("d1a") + "," + Goal("d1b") + R"(], "2": [)" + Goal("d2a") + "," + Goal("d2b") +
           R"(], "3": [)" + Goal("d3a") + "," + Goal("d3b") + R"(]}},
        "Quest": {"type": "Quest", "goalsLane": {"q": [)" +
           Goal("q1") + "," + Goal("q2") + "," + Goal("q3") + R"(]}}},
      "startingQuestIds": ["q"], "purchaseScreenData": {"productId": "pass", "backgroundImageUrl": "",
      "exclusiveRewardImageUrl": "", "description": "", "purchaseReminderDescription": ""},
      "ftuePlotpoint": "intro", "gradientColor1": "", "gradientColor2": "", "gradientOverlayAlpha": "1",
      "gradientOverlayColor": "", "backgroundImagePatternScale": "1", "backgroundImagePatternUrl": "",
      "dailyColor": "", "defaultColor": "", "questColor": "", "featuredReward": "", "longName": "",
      "shortName": "", "mainBGImage": "", "featuredRewardTier": 1, "assetBundleVersion": "",
      "ftueDialogDescriptionText": "", "purchaseReminderPlotpoint": "")" +
           extra + "}";
}

// The expectation is not fatal: when parsing fails the test is marked failed but runs on with a
// null pointer.
inline std::shared_ptr<const SeasonPassChallengeSettings> Settings(const std::string& text = Document()) {
    SeasonPassParser parser;
    auto settings = parser.Parse(Engine::ParseJson(text));
    EXPECT_NE(settings, nullptr);
    return settings;
}

}  // namespace SeasonPassTesting
