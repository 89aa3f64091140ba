/*
 * Runs the finale's sequence without any dialogs: the season service and the goals are small
 * fakes, and the other collaborators are callbacks that record what they were asked. Where the
 * sequence shows something, the fixture keeps the completion callback, and the test calls it later
 * to play the part of the closing dialog. Control thus goes from EndSeason through an optional
 * scene to the fight, the crate, the ascension, the new season and its optional intro, one kept
 * callback at a time. The tests read the outcome from the sequence's flags, the recorded calls and
 * the snapshots taken at each save.
 */
#include "goals/finale/FinaleSequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/testing/LogCapture.h"
#include "goals/ports/GoalProgress.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/SeasonData.h"
#include "player/records/FinaleBossState.h"
#include "player/records/UserProgressData.h"
#include "rewards/records/CrateData.h"
#include "support/LoadedReference.h"

namespace finale_sequence_test {

namespace {

using Testing::LoadedReference;

// Seasons in order; an ascension moves to the next, past the last to none.
class Seasons final : public SeasonService {
public:
    // Null stands for having no season left: after an ascension from the last season the index
    // equals the size of the list.
    std::shared_ptr<SeasonData> currentSeasonData() override {
        return index < seasons.size() ? seasons[index] : nullptr;
    }
    void RequestAscension() override {
        ++ascensions;
        ++index;
        // Notes the flag as it was during the call. The sequence clears it later, at the
        // hand-over, so a test reading `pending` at the end could not tell whether it was set when
        // it mattered.
        pendingAtAscension = pending;
    }
    bool endSeasonSequencePending() const override { return pending; }
    void SetEndSeasonSequencePending(bool now) override { pending = now; }
    std::vector<std::shared_ptr<SeasonData>> seasons;
    bool pending = false, pendingAtAscension = false;
    size_t index = 0;
    int ascensions = 0;
};

// Tests set `done` directly and do not raise the event, so the sequence has to read the number of
// completed goals when it is asked to end the season.
class Goals final : public GoalProgress {
public:
    int32_t completedGoals() const override { return done; }
    bool goalPlotPointPending() const override { return false; }
    Engine::Subscribable<>& onGoalCompleted() override { return completed; }
    int32_t done = 0;
    Engine::Event<> completed;
};

// What the progress held at a save.
struct Saved {
    // Plain copies, because the progress object itself goes on changing after the save.
    bool pendingAscension = false;
    int cratesGiven = 0;
    float secondsRemaining = 0;
};

// Builds two seasons of three bars each and a sequence wired to recording callbacks. `crates` is
// one flat list, season by season, so the crate of bar b in season s is at 3 * s + b: crates[1] is
// "S0Bar1" and crates[3] is "S1Bar0". The callbacks capture `this`, so a fixture must stay where
// it was built.
struct Finale {
    Finale() {
        for (int s = 0; s < 2; ++s) {
            auto boss = std::make_shared<FinaleBossData>();
            boss->_duration = 30;
            for (int b = 0; b < 3; ++b) {
                auto crate = std::make_shared<CrateData>();
                crate->name = "S" + std::to_string(s) + "Bar" + std::to_string(b);
                crates.push_back(crate);
                FinaleBossData::RewardBar bar;
                bar._barHealth = 10.0 * (b + 1);
                bar._rewardCrateAssetReference =
                    LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceCrateData>(crate);
                boss->_rewardBars.push_back(bar);
            }
            auto season = std::make_shared<SeasonData>();
            season->_goalsUntilComplete = 6;
            season->_finaleBossDataAssetReference =
                LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceFinaleBossData>(boss);
            seasons.seasons.push_back(season);
        }
        // Comes after the seasons are filled, so the sequence finds complete data from the start.
        // A test may still change a season or replace onFinished before it calls EndSeason.
        sequence = std::make_unique<FinaleSequence>(Collaborators());
        sequence->onFinished = [this] { ++finished; };
    }

    FinaleSequence::Collaborators Collaborators() {
        FinaleSequence::Collaborators c;
        c.seasons = &seasons;
        c.goals = &goals;
        c.progress = [this] { return progress; };
        // Each save adds a snapshot with the number of crates given so far. That makes the order
        // visible: a crate given before the save is counted in it, one given afterwards is not.
        c.save = [this] {
            saves.push_back({progress->pendingSeasonAscension(), int(given.size()),
                             progress->finaleBossState()->secondsRemaining()});
        };
        c.saveRemote = [this] { ++remoteSaves; };
        c.deactivateBusinesses = [this] { ++deactivations; };
        // Keeps `done` without calling it, so the fight lasts until the test calls Fight. The
        // pending flag is read within the call, as it is cleared by the time EndSeason returns.
        c.showFight = [this](const std::shared_ptr<FinaleBossData>& boss,
                             std::function<void(const BossFight::Result&)> done) {
            fightsShown.push_back(boss);
            fightDone = std::move(done);
            pendingWhileShowing = sequence ? sequence->bossFightPending() : false;
        };
        // Records the giving apart from the showing in showCrate, so a test can tell a crate that
        // was given twice from one that was shown again.
        c.rewardCrate = [this](const CrateData& crate) {
            given.push_back(crate.name);
            return FinaleSequence::CrateItems{};
        };
        c.showCrate = [this](const std::shared_ptr<CrateData>& crate, const FinaleSequence::CrateItems&,
                             std::function<void()> closed) {
            shownCrate = crate;
            // Copies the saves made up to this moment. A save that came only after the crate
            // dialog was asked for would be missing here, and the test for the order would fail.
            savesBeforeCrate = saves;
            crateClosed = std::move(closed);
        };
        c.blackOverlay = [this](bool shown) { overlay = shown; };
        c.hideMapPanelHud = [this](bool hide) { hudHidden = hide; };
        c.canAdvanceToAscension = [this] { return revealsDone; };
        c.showNewSeason = [this](const std::shared_ptr<SeasonData>& season, std::function<void()> closed) {
            newSeasonShown = season;
            newSeasonClosed = std::move(closed);
        };
        // The callback is kept even when the answer is false, so a refused intro still counts in
        // introsQueued; tests look at the overlay and introPending to see that it was not waited
        // for.
        c.queueIntro = [this](const std::shared_ptr<SeasonData>& season, std::function<void()> ended) {
            introsQueued.push_back(season);
            introEnded = std::move(ended);
            return queueIntros;
        };
        c.playEndSeasonScene = [this](const SeasonData& season, std::function<void()> done) {
            // Counted before the season is looked at, so a season without a scene also counts as
            // one question, answered with false.
            ++endScenesAsked;
            if (!season.hasEndSeasonPlotPoint())
                return false;
            endSceneDone = std::move(done);
            return true;
        };
        return c;
    }

    // Ends the shown fight with `barIndex` filled bars. A failed ASSERT_TRUE leaves only this
    // helper, not the calling test. `fightDone` stays set afterwards, so a later call does not
    // prove that a new fight was shown.
    void Fight(int32_t barIndex, bool won = false) {
        ASSERT_TRUE(fightDone);
        BossFight::Result result;
        result.barIndex = barIndex;
        result.won = won;
        fightDone(result);
    }

    // The sequence holds plain pointers to `seasons` and `goals`. Members are destroyed in reverse
    // order, so these two stand before `sequence` and outlive it.
    Seasons seasons;
    Goals goals;
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::vector<std::shared_ptr<CrateData>> crates;
    std::unique_ptr<FinaleSequence> sequence;

    std::vector<Saved> saves, savesBeforeCrate;
    std::vector<std::shared_ptr<FinaleBossData>> fightsShown;
    std::function<void(const BossFight::Result&)> fightDone;
    std::vector<std::string> given;
    std::shared_ptr<CrateData> shownCrate;
    std::function<void()> crateClosed;
    std::shared_ptr<SeasonData> newSeasonShown;
    std::function<void()> newSeasonClosed;
    std::function<void()> endSceneDone;
    std::vector<std::shared_ptr<SeasonData>> introsQueued;
    std::function<void()> introEnded;
    // By default an intro is accepted and the crate's reveals are done, so closing the crate leads
    // straight to the ascension with no Tick needed.
    bool queueIntros = true;
    int endScenesAsked = 0;
    int remoteSaves = 0, deactivations = 0, finished = 0;
    bool pendingWhileShowing = false, overlay = false, hudHidden = false, revealsDone = true;
};

TEST(FinaleSequenceTest, TheSeasonEndsOnlyOnceItsGoalsAreDone) {
    Finale f;
    // One goal short of the 6 the season asks for. The refusal must leave no trace: no fight, no
    // deactivated businesses, no pending flag.
    f.goals.done = 5;
    EXPECT_FALSE(f.sequence->EndSeason());
    EXPECT_TRUE(f.fightsShown.empty());
    EXPECT_EQ(f.deactivations, 0);
    EXPECT_FALSE(f.sequence->endSeasonSequencePending());

    f.goals.done = 6;
    EXPECT_TRUE(f.sequence->EndSeason());
    EXPECT_FALSE(f.sequence->EndSeason()) << "a second end while the finale runs does nothing";
    EXPECT_EQ(f.fightsShown.size(), 1u);
    EXPECT_EQ(f.deactivations, 1);
}

TEST(FinaleSequenceTest, TheFinalePlaysFightCrateAscensionAndTheNewSeasonInOrder) {
    Finale f;
    f.goals.done = 6;
    // A leftover from an earlier fight, set so that the index of 0 after the start proves a reset
    // and not just a fresh state.
    f.progress->finaleBossState()->SetBarIndex(2);
    ASSERT_TRUE(f.sequence->EndSeason());
    EXPECT_TRUE(f.pendingWhileShowing) << "the fight is pending until its dialog is set up";
    EXPECT_FALSE(f.sequence->bossFightPending());
    EXPECT_TRUE(f.sequence->endSeasonSequencePending());
    EXPECT_TRUE(f.hudHidden);
    EXPECT_EQ(f.progress->finaleBossState()->secondsRemaining(), 30);
    EXPECT_EQ(f.progress->finaleBossState()->barIndex(), 0) << "a new fight starts clean";

    // Two filled bars earn the crate of the second one, at index 1: "S0Bar1".
    f.Fight(2);
    EXPECT_EQ(f.given, (std::vector<std::string>{"S0Bar1"}));
    ASSERT_EQ(f.shownCrate, f.crates[1]);
    ASSERT_FALSE(f.savesBeforeCrate.empty());
    EXPECT_TRUE(f.savesBeforeCrate.back().pendingAscension) << "saved before the crate shows";
    EXPECT_EQ(f.savesBeforeCrate.back().cratesGiven, 1);
    EXPECT_TRUE(f.overlay);

    // With the reveals still running, neither closing the crate nor a Tick may ascend. The
    // sequence keeps waiting and asks again on the next Tick, which is what moves it on once they
    // are done.
    f.revealsDone = false;
    f.crateClosed();
    f.sequence->Tick();
    EXPECT_EQ(f.seasons.ascensions, 0) << "the crate's reveals finish first";
    f.revealsDone = true;
    f.sequence->Tick();
    EXPECT_EQ(f.seasons.ascensions, 1);
    EXPECT_EQ(f.remoteSaves, 1);
    EXPECT_EQ(f.newSeasonShown, f.seasons.seasons[1]);
    EXPECT_TRUE(f.sequence->endSeasonSequencePending());
    EXPECT_EQ(f.finished, 0);

    f.newSeasonClosed();
    EXPECT_FALSE(f.sequence->endSeasonSequencePending());
    EXPECT_FALSE(f.overlay);
    EXPECT_FALSE(f.hudHidden);
    EXPECT_TRUE(f.introsQueued.empty()) << "a season without an intro queues none";
    EXPECT_EQ(f.finished, 1);
    // A Tick after the finish must not ascend a second time, which would skip a season.
    f.sequence->Tick();
    EXPECT_EQ(f.seasons.ascensions, 1);
}

// The new season's intro is queued once its presentation has closed; the
// black overlay and the hidden panel HUD stay until the intro has ended. The
// season service knows of the finale from its start to the hand-over, so the
// ascension does not present the season itself.
TEST(FinaleSequenceTest, ANewSeasonWithAnIntroQueuesItOverTheBlackAfterItsPresentation) {
    Finale f;
    f.goals.done = 6;
    // The intro belongs to the season being entered, so it is set on the second season and not on
    // the one that ends.
    f.seasons.seasons[1]->_introPlotPointSequenceDataAssetReference =
        Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData("Story/Intro.asset");
    ASSERT_TRUE(f.sequence->EndSeason());
    EXPECT_TRUE(f.seasons.pending);
    f.Fight(1);
    f.crateClosed();
    EXPECT_TRUE(f.seasons.pendingAtAscension) << "the service knows the finale presents the season";
    EXPECT_TRUE(f.introsQueued.empty()) << "the intro waits for the presentation";
    ASSERT_TRUE(f.newSeasonClosed);
    f.newSeasonClosed();
    ASSERT_EQ(f.introsQueued.size(), 1u);
    EXPECT_EQ(f.introsQueued[0], f.seasons.seasons[1]);
    EXPECT_TRUE(f.overlay) << "the intro plays over the black";
    EXPECT_TRUE(f.hudHidden);
    EXPECT_TRUE(f.sequence->introPending());
    // The finale counts as over at the hand-over, before the intro has ended. From here
    // introPending is the flag that tells why the screen is still black.
    EXPECT_FALSE(f.sequence->endSeasonSequencePending());
    EXPECT_FALSE(f.seasons.pending);
    EXPECT_EQ(f.finished, 1);
    ASSERT_TRUE(f.introEnded);
    f.introEnded();
    EXPECT_FALSE(f.overlay);
    EXPECT_FALSE(f.hudHidden);
    EXPECT_FALSE(f.sequence->introPending());
    // Raised by hand, as if something else had put up the overlay since. A second end that lowered
    // it again would be caught here.
    f.overlay = true;
    f.introEnded();
    EXPECT_TRUE(f.overlay) << "a second end changes nothing";

    // An intro that cannot be queued leaves the map as a season without one does.
    Finale refused;
    refused.queueIntros = false;
    refused.goals.done = 6;
    refused.seasons.seasons[1]->_introPlotPointSequenceDataAssetReference =
        Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData("Story/Intro.asset");
    ASSERT_TRUE(refused.sequence->EndSeason());
    refused.Fight(1);
    refused.crateClosed();
    refused.newSeasonClosed();
    // The intro was asked for once and turned down, and the sequence then clears the overlay and
    // the HUD itself, since no end of an intro will do it.
    EXPECT_EQ(refused.introsQueued.size(), 1u);
    EXPECT_FALSE(refused.overlay);
    EXPECT_FALSE(refused.hudHidden);
    EXPECT_FALSE(refused.sequence->introPending());
}

// A season that names an end-of-season scene plays it first: the fight waits
// for its end, and a second end asked for meanwhile does nothing.
TEST(FinaleSequenceTest, TheEndOfSeasonScenePlaysBeforeTheFight) {
    Finale f;
    f.goals.done = 6;
    f.seasons.seasons[0]->_endSeasonPlotPointSequenceDataAssetReference =
        Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData("Story/SeasonEnd.asset");
    ASSERT_TRUE(f.sequence->EndSeason());
    EXPECT_EQ(f.endScenesAsked, 1);
    EXPECT_TRUE(f.fightsShown.empty()) << "the fight waits for the scene";
    EXPECT_TRUE(f.sequence->endSeasonSequencePending());
    // The sequence already counts as running during the scene, which is why the second EndSeason
    // below is refused although no fight has been shown yet.
    EXPECT_EQ(f.sequence->step(), FinaleSequence::Step::EndSeasonScene);
    EXPECT_FALSE(f.sequence->EndSeason());
    ASSERT_TRUE(f.endSceneDone);
    f.endSceneDone();
    EXPECT_EQ(f.fightsShown.size(), 1u);
    EXPECT_EQ(f.sequence->step(), FinaleSequence::Step::Fight);

    // Without a scene the fight starts at once.
    Finale plain;
    plain.goals.done = 6;
    ASSERT_TRUE(plain.sequence->EndSeason());
    // The sequence asks for the scene either way; the false answer is what sends it on to the
    // fight within the same call.
    EXPECT_EQ(plain.endScenesAsked, 1);
    EXPECT_EQ(plain.fightsShown.size(), 1u);
}

TEST(FinaleSequenceTest, TheCrateIsTheLastBarFilledOrTheFirstAndIsGivenOnce) {
    // The crate's index is the number of filled bars minus one, kept within 0 to 2: 2 gives 1, 99
    // gives 2, and both 0 and -4 give 0, so even a fight without a filled bar earns a crate.
    const std::pair<int32_t, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {99, 2}, {-4, 0}};
    for (const auto& [barIndex, crate] : cases) {
        SCOPED_TRACE(barIndex);
        Finale f;
        f.goals.done = 6;
        ASSERT_TRUE(f.sequence->EndSeason());
        // A copy of the callback, used to report the same fight again after it has ended. The
        // second report names three filled bars; if it were taken, a second entry would appear in
        // `given`.
        auto done = f.fightDone;
        f.Fight(barIndex);
        BossFight::Result again;
        again.barIndex = 3;
        done(again);
        EXPECT_EQ(f.given, (std::vector<std::string>{f.crates[size_t(crate)]->name}));
        EXPECT_EQ(f.shownCrate, f.crates[size_t(crate)]);
    }
}

TEST(FinaleSequenceTest, AfterTheLastSeasonNoOverlayIsLeftAndTheMapHasItsHud) {
    Finale f;
    // With a single season the ascension moves the index to 1, the size of the list, and the
    // current season becomes null. The sequence then has nothing to present and finishes as soon
    // as the crate closes.
    f.seasons.seasons.resize(1);
    f.goals.done = 6;
    ASSERT_TRUE(f.sequence->EndSeason());
    f.Fight(0);
    f.crateClosed();
    EXPECT_EQ(f.seasons.ascensions, 1);
    EXPECT_EQ(f.remoteSaves, 1) << "the remote save is still asked for";
    EXPECT_EQ(f.newSeasonShown, nullptr);
    EXPECT_FALSE(f.overlay);
    EXPECT_FALSE(f.hudHidden);
    EXPECT_FALSE(f.sequence->endSeasonSequencePending());
    EXPECT_EQ(f.finished, 1);
    EXPECT_FALSE(f.sequence->EndSeason()) << "no season is left to end";
}

TEST(FinaleSequenceTest, AFightLeftByAQuitRestartsWithTheFullDurationAndHoldsTheFinaleFlags) {
    Finale f;
    const auto fight = f.progress->finaleBossState();
    // The state a quit leaves behind: 12.5 of the 30 seconds remaining, one bar filled and some
    // damage dealt. The resume discards all three and starts the fight anew. The goals stay at 0
    // here, so it does not depend on them.
    fight->SetSecondsRemaining(12.5f);
    fight->SetBarIndex(1);
    fight->SetDamageInflicted(5);
    ASSERT_TRUE(f.sequence->ResumeIfFightWasLeft());
    EXPECT_EQ(f.fightsShown.size(), 1u);
    EXPECT_EQ(fight->secondsRemaining(), 30);
    EXPECT_EQ(fight->barIndex(), 0);
    EXPECT_EQ(fight->damageInflicted(), 0);
    EXPECT_TRUE(f.pendingWhileShowing);
    EXPECT_TRUE(f.sequence->endSeasonSequencePending());
    // Unlike EndSeason, a resume does not deactivate the businesses.
    EXPECT_EQ(f.deactivations, 0);
    f.Fight(1);
    f.crateClosed();
    EXPECT_TRUE(f.sequence->endSeasonSequencePending());
    f.newSeasonClosed();
    EXPECT_FALSE(f.sequence->endSeasonSequencePending());
}

TEST(FinaleSequenceTest, NoFightIsResumedWithoutSecondsLeftOrWithTheAscensionPending) {
    Finale f;
    // Fresh progress has no seconds remaining, which means that no fight was left.
    EXPECT_FALSE(f.sequence->ResumeIfFightWasLeft());
    f.progress->finaleBossState()->SetSecondsRemaining(12.5f);
    // Seconds alone are not enough: a pending ascension means that the fight is over and its crate
    // was given, so resuming would allow a second reward.
    f.progress->SetPendingSeasonAscension(true);
    EXPECT_FALSE(f.sequence->ResumeIfFightWasLeft());
    EXPECT_TRUE(f.fightsShown.empty());
}

// The game is killed while the crate dialog shows: what was saved last is
// what the next start finds.
TEST(FinaleSequenceTest, AQuitWhileTheCrateShowsNeitherGivesItAgainNorFightsAgain) {
    Finale f;
    f.goals.done = 6;
    ASSERT_TRUE(f.sequence->EndSeason());
    f.Fight(3, true);
    ASSERT_FALSE(f.saves.empty());
    // A copy of the last snapshot, standing for what is on disk when the program dies.
    const Saved atKill = f.saves.back();
    EXPECT_TRUE(atKill.pendingAscension);
    EXPECT_EQ(atKill.cratesGiven, 1);
    // Destroys the sequence while the crate's callback is still held. Calling it afterwards must
    // neither reach the destroyed object nor ascend.
    f.sequence.reset();
    f.crateClosed();  // the dialog goes with the program
    EXPECT_EQ(f.seasons.ascensions, 0);

    Finale restart;
    // Only the saved values reach the new fixture. The pending ascension is what blocks the
    // resume, whatever number of seconds was saved with it.
    restart.progress->SetPendingSeasonAscension(atKill.pendingAscension);
    restart.progress->finaleBossState()->SetSecondsRemaining(atKill.secondsRemaining);
    EXPECT_FALSE(restart.sequence->ResumeIfFightWasLeft());
    EXPECT_TRUE(restart.fightsShown.empty());
    EXPECT_TRUE(restart.given.empty());
}

TEST(FinaleSequenceTest, ASeasonWithoutABossGoesStraightToTheAscension) {
    Engine::Testing::LogCapture log;
    Finale f;
    f.seasons.seasons[0]->_finaleBossDataAssetReference = {};
    f.goals.done = 6;
    ASSERT_TRUE(f.sequence->EndSeason());
    EXPECT_TRUE(f.fightsShown.empty());
    EXPECT_TRUE(f.given.empty());
    // The crate step still runs, with a null crate and nothing given, and its closing is what
    // leads on to the ascension. A showCrate that ignored a null crate without calling `closed`
    // would leave the finale stuck.
    ASSERT_TRUE(f.crateClosed);
    EXPECT_EQ(f.shownCrate, nullptr);
    f.crateClosed();
    EXPECT_EQ(f.seasons.ascensions, 1);
}

TEST(FinaleSequenceTest, AFinishedHandlerMayDestroyTheSequence) {
    Finale f;
    f.seasons.seasons.resize(1);
    // Destroys the sequence from within its own call, so nothing may touch its members after the
    // handler returns. With only one season left, the handler runs while the crate's callback is
    // still on the stack.
    f.sequence->onFinished = [&f] { f.sequence.reset(); };
    f.goals.done = 6;
    ASSERT_TRUE(f.sequence->EndSeason());
    f.Fight(1);
    f.crateClosed();
    EXPECT_EQ(f.sequence, nullptr);
    EXPECT_FALSE(f.overlay);
}

}  // namespace

}  // namespace finale_sequence_test
