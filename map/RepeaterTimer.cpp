/*
 * Ties a repeater's saved times to the map timer in two ways. Setup, and later every repeater
 * event, leads to UpdateRepeaterTimer, which creates or moves the clock trigger, or reports
 * completion at once when the end has passed. The getters answer the base class from the player's
 * repeater and its data; Update opens a short-lived cache around StepTimer, and the private
 * look-ups fill it on first use.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "map/RepeaterTimer.h"

#include <exception>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/UpgradePerkType.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/SystemExceptions.h"
#include "player/ports/ContentMode.h"

namespace {

// Without a content mode the permanent content is used, for the trigger and the getters alike.
UserDataContent Content() {
    const ContentMode* mode = ContentMode::instance();
    return mode ? mode->contentMode() : UserDataContent::Permanent;
}

const CoreConfigurationData* Configuration() {
    const DataManager* data = DataManager::instance();
    return data ? data->coreConfigurationData() : nullptr;
}

// A level without a reward counts as quantity 0.
double RewardQuantity(const RepeaterData& data, int32_t level) {
    const std::shared_ptr<CrateItemDataBase> reward = RepeaterUtilities::GetRepeaterReward(data, level);
    return reward ? reward->GetRewardItemQuantity() : 0.0;
}

}  // namespace

RepeaterTimer::RepeaterTimer() {
    SetUpdateEnabled(true);
}

RepeaterTimer::~RepeaterTimer() {
    StopRepeaterTimer();
}

void RepeaterTimer::Setup(std::shared_ptr<RepeaterData> repeaterData) {
    if (repeaterData == nullptr)
        return;
    _repeaterData = std::move(repeaterData);
    // Setup can be reached from inside a step. The cache is emptied rather than closed, so the
    // rest of that step caches answers for the new repeater.
    if (step_)
        *step_ = StepAnswers{};  // another repeater's answers
    // Dropping the old subscriptions first keeps a repeated Setup from rescheduling twice per
    // event.
    _subscriptions.clear();
    // Any repeater's start or time move reschedules: each timer re-reads its own.
    _subscriptions.push_back(RepeaterUtilities::onRepeaterStarted.Subscribe(
        [this](const RepeaterData&) { UpdateRepeaterTimer(); }));
    _subscriptions.push_back(RepeaterUtilities::onRepeaterTimeUpdated.Subscribe(
        [this](const RepeaterData&) { UpdateRepeaterTimer(); }));
    UpdateDisplay();
    // For a cooldown that is already over this reports completion immediately, so a listener must
    // be attached before Setup to hear it.
    UpdateRepeaterTimer();
    MapItemTimer::Setup();
}

void RepeaterTimer::Cleanup() {
    MapItemTimer::Cleanup();
    _subscriptions.clear();
    StopRepeaterTimer();
    // Without data the getters fall back to neutral answers: no time left, level 1, multiplier
    // 1.0, and neither complete nor in progress.
    _repeaterData.reset();
    if (step_)
        *step_ = StepAnswers{};
}

void RepeaterTimer::Update() {
    if (_repeaterData == nullptr)
        return;
    // Closes the cache on every way out of Update, including an exception from StepTimer. Answers
    // left behind would freeze the remaining time for later callers.
    struct EndStep {
        std::optional<StepAnswers>& step;
        ~EndStep() { step.reset(); }
    } end{step_};
    step_ = StepAnswers{};
    StepTimer();
}

void RepeaterTimer::UpdateRepeaterTimer() {
    if (_repeaterData == nullptr || !RepeaterUtilities::IsRepeaterStarted(*_repeaterData, Content()))
        return;
    TimerService* clock = TimerService::instance();
    if (clock == nullptr)
        return;
    const Engine::DateTime start = RepeaterUtilities::GetRepeaterStartTimeUtc(*_repeaterData, Content());
    const Engine::DateTime end = RepeaterUtilities::GetRepeaterCompleteTimeUtc(*_repeaterData, Content());
    // An end equal to the present counts as over. No trigger is made for a past end; a pending one
    // is cancelled first so that it cannot report the same completion again.
    if (end <= clock->utcNow()) {
        StopRepeaterTimer();
        InvokeOnTimerComplete();
        return;
    }
    // The clock keeps the callback, which may outlive this component, so it goes through a
    // reference that is tested when the trigger fires.
    Engine::Ref<RepeaterTimer> self(this);
    const auto complete = [self] {
        if (RepeaterTimer* alive = self.Get())
            alive->InvokeOnTimerComplete();
    };
    // A trigger already held is amended in place, so trigger() goes on returning the same request.
    // The times are read as UTC, compared with the UTC clock above, and turned into local time for
    // the trigger.
    if (_repeaterTimer) {
        clock->AmendTrigger(_repeaterTimer, start.ToLocalTime(), end.ToLocalTime(), complete, false, true,
                            false);
    } else {
        _repeaterTimer = clock->CreateTrigger(start.ToLocalTime(), end.ToLocalTime(), complete, false, {},
                                              false, false, -1);
        // The clock may hand back no trigger, in which case there is nothing to name.
        if (_repeaterTimer)
            _repeaterTimer->id = "REPEATER COMPLETE:" + _repeaterData->GetDataName();
    }
}

void RepeaterTimer::StopRepeaterTimer() {
    if (!_repeaterTimer)
        return;
    if (TimerService* clock = TimerService::instance()) {
        try {
            clock->CancelTrigger(_repeaterTimer);
        } catch (const std::exception&) {
            // A trigger the clock no longer knows needs no cancelling.
        }
    }
    // Forgotten even when there is no clock or the cancel failed, so the next schedule creates a
    // fresh trigger. A second stop returns at the top.
    _repeaterTimer = nullptr;
}

Repeater* RepeaterTimer::PlayerRepeater(std::shared_ptr<Repeater>& hold) const {
    // On a cached answer `hold` stays empty and the step owns the repeater, so the pointer must
    // not be kept beyond the step. Outside a step `hold` is the owner and must live as long as the
    // pointer is used.
    if (step_ && step_->repeaterFound)
        return step_->repeater.get();
    hold = _repeaterData ? RepeaterUtilities::GetRepeater(*_repeaterData, Content()) : nullptr;
    if (step_) {
        // The flag records that the look-up was done, since a null repeater is a valid answer and
        // would otherwise be looked up again.
        step_->repeaterFound = true;
        step_->repeater = hold;
    }
    return hold.get();
}

// Caching also fixes the time for the step: if the first question finds 0.3 s left, every later
// one in that step gets 0.3, so complete and in progress cannot both hold or both fail.
double RepeaterTimer::RemainingSeconds() const {
    if (step_ && step_->remainingSeconds)
        return *step_->remainingSeconds;
    std::shared_ptr<Repeater> hold;
    const double seconds = _repeaterData ? RepeaterUtilities::GetRepeaterRemainingTime(
                                               *_repeaterData, PlayerRepeater(hold), Content())
                                               .TotalSeconds()
                                         : 0.0;
    if (step_)
        step_->remainingSeconds = seconds;
    return seconds;
}

int32_t RepeaterTimer::DataLevel() const {
    if (step_ && step_->level)
        return *step_->level;
    std::shared_ptr<Repeater> hold;
    Repeater* owned = PlayerRepeater(hold);
    // A repeater the player does not own is shown with the values of level 1.
    const int32_t level = owned ? owned->level() : 1;
    if (step_)
        step_->level = level;
    return level;
}

// Shows the gain of an upgrade already applied: a repeater now at level 5 shows the level 5 value
// against that of level 4. The level comes from the repeater passed in, not from DataLevel.
void RepeaterTimer::PlayPermanentBonus(Repeater& repeater, UpgradePerkType upgradePerkType) {
    if (_repeaterData == nullptr)
        return;
    const int32_t level = repeater.level();
    switch (upgradePerkType) {
        case UpgradePerkType::Reward: {
            const double now = RewardQuantity(*_repeaterData, level);
            const double before = RewardQuantity(*_repeaterData, level - 1);
            PlayPermanentBonusDisplay(RepeaterUtilities::GetRepeaterRewardIcon(*_repeaterData, level),
                                      "x" + FormattingUtilities::GetFormattedMultiplier(now, true),
                                      "x" + FormattingUtilities::GetFormattedMultiplier(before, true), false);
            break;
        }
        // Compares total cycle times rather than multipliers; without a configuration the times
        // still show, with no icon.
        case UpgradePerkType::TimerReduction: {
            const CoreConfigurationData* configuration = Configuration();
            PlayPermanentBonusDisplay(
                configuration ? configuration->GetIconBasedOnUpgradePerkType(
                                    upgradePerkType, UserDataCurrency::Cash, UserDataContent::None, nullptr)
                              : nullptr,
                FormattingUtilities::GetShortFormattedFriendlyTime(
                    RepeaterUtilities::GetRepeaterTotalTime(*_repeaterData, level)),
                FormattingUtilities::GetShortFormattedFriendlyTime(
                    RepeaterUtilities::GetRepeaterTotalTime(*_repeaterData, level - 1)),
                false);
            break;
        }
        default:
            break;
    }
}

std::shared_ptr<const Engine::Sprite> RepeaterTimer::GetMapItemIcon() {
    return _repeaterData ? RepeaterUtilities::GetRepeaterRewardIcon(*_repeaterData, DataLevel()) : nullptr;
}

double RepeaterTimer::GetMapItemPayout() {
    return _repeaterData ? RewardQuantity(*_repeaterData, DataLevel()) : 0.0;
}

int32_t RepeaterTimer::GetMapItemLevel() {
    return DataLevel();
}

double RepeaterTimer::GetTimerReductionMultiplier() {
    return _repeaterData ? _repeaterData->GetTimerReductionMultiplier(DataLevel()) : 1.0;
}

double RepeaterTimer::GetTimerDuration() {
    return RemainingSeconds();
}

// Only the repeater look-up is shared within a step; the percentage itself is computed at every
// call.
float RepeaterTimer::GetTimerCompletePercent() {
    std::shared_ptr<Repeater> hold;
    return _repeaterData ? float(RepeaterUtilities::GetRepeaterCompletePercent(
                               *_repeaterData, PlayerRepeater(hold), Content()))
                         : 0.0f;
}

bool RepeaterTimer::IsMapItemBuilt() {
    if (step_ && step_->started)
        return *step_->started;
    std::shared_ptr<Repeater> hold;
    const bool started =
        _repeaterData != nullptr && RepeaterUtilities::IsRepeaterStarted(PlayerRepeater(hold));
    if (step_)
        step_->started = started;
    return started;
}

// Without data both this and IsTimerInProgress are false, so a missing repeater is not taken for a
// finished one.
bool RepeaterTimer::IsTimerComplete() {
    return _repeaterData != nullptr && RemainingSeconds() <= 0;
}

bool RepeaterTimer::IsTimerInProgress() {
    return _repeaterData != nullptr && RemainingSeconds() > 0;
}

std::shared_ptr<const Engine::Sprite> RepeaterTimer::GetLootRewardIcon() {
    const CoreConfigurationData* configuration = Configuration();
    const std::shared_ptr<ArtConfigurationData> art =
        configuration ? configuration->artConfigurationData() : nullptr;
    if (art == nullptr || _repeaterData == nullptr)
        return nullptr;
    const std::shared_ptr<CrateItemDataBase> reward =
        RepeaterUtilities::GetRepeaterReward(*_repeaterData, DataLevel());
    // A reward type without an icon is logged and shown with none, so the exception does not break
    // off the ring's step.
    try {
        return art->GetRepeaterRewardIcon(reward.get());
    } catch (const Engine::NotImplementedException& error) {
        Moorfield::Core::Debug::LogWarning(std::string("The repeater's reward has no icon: ") + error.what());
        return nullptr;
    }
}

void RepeaterTimer::RegisterType() {
    // The static's initializer runs once, so repeated calls register nothing more.
    static const bool once = [] {
        Engine::Fields::Register<RepeaterTimer, Engine::SerializableComponent>("RepeaterTimer",
                                                                               TimerFields());
        return true;
    }();
    (void)once;
}
