/*
 * Runs the store's timed crate card: it counts down to the next crate, then lets the player claim
 * it. Readiness is derived from the last collect time, the interval and the current time, and
 * Refresh turns them into the visible state and starts or stops CountDown. A tap goes from
 * OnCardPressed through TryOpenTrunk, which checks the clock, to AttemptOpenTrunk, which checks
 * the cooldown, and ForceOpenTrunk, whose dialog leads back to Refresh on closing. Functions set
 * in services() take the place of the game's own clock, player times, sync check, analytics and
 * crate dialog.
 */
#include "store/screens/TimerTrunkCard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "app/TimerService.h"
#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/ServerSyncSettings.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/EventBalanceData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Wiring.h"
#include "player/UserDataService.h"
#include "player/records/CratesOpened.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/crates/dialogs/CrateOpening.h"
#include "rewards/records/CrateData.h"
#include "store/screens/StoreCrateSources.h"
#include "store/screens/StoreCrateTexts.h"
#include "store/screens/TrunkCards.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace {

std::shared_ptr<UserData> TimerCardPlayer() {
    UserDataService* service = ScreenServices::Current().userData;
    return service != nullptr ? service->userData() : nullptr;
}

void TimerCardSetSprite(const Engine::ComponentReference<Engine::Image>& image,
                        std::shared_ptr<const Engine::Sprite> sprite) {
    if (Engine::Image* target = image.Get())
        target->SetSprite(std::move(sprite));
}

void TimerCardShow(const Engine::ComponentReference<Engine::Image>& image, bool shown) {
    if (Engine::Image* target = image.Get())
        target->node()->SetActive(shown);
}

}  // namespace

TimerTrunkCard::Services& TimerTrunkCard::services() {
    return Engine::Wired<Services>("store");
}

Engine::Event<TimerTrunkCard*, TimerTrunkCard::OpenResult>& TimerTrunkCard::OnTimerTrunkCardPressed() {
    return Engine::Wired<Engine::Event<TimerTrunkCard*, OpenResult>, struct TimerTrunkCardPressedTable>(
        "store");
}

bool& TimerTrunkCard::showErrorDialogs() {
    struct ShowErrorDialogs {
        bool value = true;
    };
    return Engine::Wired<ShowErrorDialogs>("store").value;
}

Engine::DateTime TimerTrunkCard::Now() const {
    if (services().now)
        return services().now();
    // The system's UTC time is the last resort, used only when no clock is installed or the
    // installed one returns no timer.
    if (const auto& clock = StoreCrateSources::Installed().clock)
        if (const TimerService* game = clock())
            return game->now();
    return Engine::DateTime::UtcNow();
}

Engine::DateTime TimerTrunkCard::LastCollect() const {
    if (services().lastCrateCollectTime)
        return services().lastCrateCollectTime();
    const std::shared_ptr<UserData> player = TimerCardPlayer();
    // Without a player the last collect lies at the earliest date, so with any ordinary interval
    // the crate counts as ready.
    return player != nullptr ? player->lastCrateCollectTime() : Engine::DateTime::MinValue();
}

// With neither a hook nor store configuration the result stays 0, which makes the crate ready once
// the last collect time is reached. The value returned is finite and never below 0, which the
// arithmetic in Refresh and CountDown relies on.
double TimerTrunkCard::Interval() const {
    double seconds = 0;
    if (services().intervalSeconds) {
        seconds = services().intervalSeconds();
    } else if (const DataManager* data = ScreenServices::Current().data;
               data != nullptr && data->storeConfigurationData != nullptr) {
        const std::optional<float> eventValue =
            data->eventBalance ? std::optional<float>(data->eventBalance->timerTrunkIntervalSeconds())
                               : std::nullopt;
        seconds = data->storeConfigurationData->timerTrunkIntervalSeconds(ScreenServices::Current().Content(),
                                                                          eventValue);
    }
    // An interval that is no number above 0 leaves the crate always ready (logged).
    if (!std::isfinite(seconds) || seconds < 0) {
        Debug::LogError("[TimerTrunkCard] the timer crate's interval " + std::to_string(seconds) +
                        " is no number of seconds; the crate counts as ready");
        return 0;
    }
    return seconds;
}

void TimerTrunkCard::Setup(const SeasonalStoreCrateData& data, CrateCallback callback) {
    _seasonalStoreCrateData = data;
    _hasEntry = true;
    _callback = std::move(callback);
    const std::shared_ptr<CrateData> crate = _seasonalStoreCrateData.crateData();
    const DataManager* design = ScreenServices::Current().data;
    const CoreConfigurationData* core = design != nullptr ? design->coreConfigurationData() : nullptr;
    const UserDataContent mode = ScreenServices::Current().Content();
    // Each source of art or text may be missing; the images and labels that depend on it then keep
    // their present content.
    if (core != nullptr) {
        TimerCardSetSprite(_liquorIcon,
                           core->GetCurrencySpriteFromCurrency(UserDataCurrency::Liquor, mode, nullptr));
        if (const auto* chest = core->timedTrunkIcon())
            TimerCardSetSprite(_trunkImage, Moorfield::Services::AssetManagement::LoadedAsset(*chest));
    }
    if (crate != nullptr) {
        if (design != nullptr && design->storeConfigurationData != nullptr)
            TimerCardSetSprite(_background, design->storeConfigurationData->GetTrunkPanelBackingFromTrunkType(
                                                crate->crateType()));
        if (core != nullptr)
            TimerCardSetSprite(_frameBackground,
                               core->GetCharacterCardBackingMiniForCrateType(crate->crateType()));
        DialogParts::SetLabel(_trunkNameText, crate->displayName());
        DialogParts::SetLabel(_cardQuantityText, StoreTrunkCards::UpToRewards(crate->GetMaxCards()));
    }
    if (const UILocalizationSettings* texts =
            design != nullptr ? design->uiLocalizationSettings() : nullptr) {
        DialogParts::SetLabel(_oddsButtonText, texts->Get(StoreCrateTexts::storeTrunkOdds).GetLocalized());
        DialogParts::SetLabel(_nextText, texts->Get(StoreCrateTexts::storeTimerTrunkNext).GetLocalized());
        DialogParts::SetLabel(_claimText, texts->Get(StoreCrateTexts::storeTimerTrunkClaim).GetLocalized());
    }
    UpdateLiquorText();
    Refresh();
    _buttonClick = DialogParts::OnClick(_trunkButton, [this] { OnCardPressed(); });
    _oddsClick =
        DialogParts::OnClick(_oddsButton, [this] { StoreTrunkCards::OpenCrateContents(GetCrateData()); });
}

void TimerTrunkCard::Refresh() {
    // Stopping the old countdown first keeps at most one running for the card, however often
    // Refresh is called.
    if (_updateRoutine) {
        StopRoutine(_updateRoutine);
        _updateRoutine = {};
    }
    // The boundary counts as ready: collected at 12:00:00 with an interval of 3600, the crate is
    // ready at 13:00:00 exactly. The parts below show either the claim state or the waiting state.
    _ready = Now() >= LastCollect().AddSeconds(Interval());
    if (Engine::Slider* bar = _progressBar.Get())
        bar->node()->SetActive(!_ready);
    if (Engine::Node* claim = _claimButton.Get())
        claim->SetActive(_ready);
    TimerCardShow(_notificationImage, _ready);
    DialogParts::SetShown(_timerText, !_ready);
    DialogParts::SetShown(_nextText, !_ready);
    // A card that is not active in the hierarchy starts no countdown, so it needs another Refresh
    // once it is active.
    if (!_ready && node()->activeInHierarchy())
        _updateRoutine = StartRoutine(CountDown());
    UpdateLiquorText();
}

Engine::Routine TimerTrunkCard::CountDown() {
    // The interval is read once per countdown, while the collect time and clock are read on each
    // pass, so a change to either shows within about a second.
    const double interval = Interval();
    const Engine::WaitForSeconds second{1};
    for (;;) {
        double remaining = (LastCollect().AddSeconds(interval) - Now()).TotalSeconds();
        // More time left than a whole interval means the last collect lies ahead of the clock.
        // With 3600 seconds, a collect at 10:00 and a clock at 09:50, remaining is 4200; the reset
        // can bring it back to 3600.
        if (remaining > interval) {
            ResetCreateTimer();
            remaining = (LastCollect().AddSeconds(interval) - Now()).TotalSeconds();
        }
        if (remaining <= 0) {
            // This routine ends here: the refresh must not stop it from inside.
            _updateRoutine = {};
            Refresh();
            co_return;
        }
        // The bar empties as time runs out. At the default threshold of 0.015 and an interval of
        // 14400, anything under 216 seconds shows as 0. The check on interval avoids dividing by
        // zero.
        float fraction = interval > 0 ? float(remaining / interval) : 0.0f;
        if (fraction < _minPercentToShowProgress)
            fraction = 0;
        if (Engine::Slider* bar = _progressBar.Get())
            bar->SetValue(fraction);
        DialogParts::SetLabel(_timerText, FormattingUtilities::GetFormattedFriendlyTime(
                                              Engine::TimeSpan::FromSeconds(remaining)));
        co_yield second;
    }
}

void TimerTrunkCard::ResetCreateTimer() {
    const Services& hooks = services();
    // The clock is updated before anything is compared, because a stale clock alone can make the
    // collect time look ahead. If the hook reports false, or there is neither hook nor clock,
    // nothing is changed or reported.
    if (hooks.forceUpdateNow) {
        if (!hooks.forceUpdateNow())
            return;
    } else if (TimerService* game =
                   StoreCrateSources::Installed().clock ? StoreCrateSources::Installed().clock() : nullptr) {
        game->ForceUpdateNow();
    } else {
        return;
    }
    const double interval = Interval();
    const Engine::DateTime now = Now();
    // The interval cancels out, leaving a test for a collect time later than now. With 10:05
    // against 10:00 it is set to 10:00, so the wait is one full interval; at 10:00 or earlier it
    // stays.
    if (LastCollect().AddSeconds(interval) > now.AddSeconds(interval)) {
        if (hooks.setLastCrateCollectTime)
            hooks.setLastCrateCollectTime(now);
        else if (const std::shared_ptr<UserData> player = TimerCardPlayer())
            player->SetLastCrateCollectTime(now);
    }
    // The reset is reported even when the collect time was left alone. The source is the event's
    // content name in a time-limited event with progress data, otherwise main.
    std::string source = "main";
    if (ScreenServices::Current().Content() == UserDataContent::TimeLimitedEvent)
        if (const std::shared_ptr<UserData> player = TimerCardPlayer())
            if (const std::shared_ptr<UserProgressData> progress = player->eventUserDataProgress())
                source = progress->contentName();
    if (hooks.sendReset)
        hooks.sendReset(source);
    else
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent("TimerCrateReset", source));
}

void TimerTrunkCard::UpdateNotifications() {
    // Hides the mark whatever _ready says; the next Refresh sets it from _ready again.
    TimerCardShow(_notificationImage, false);
}

bool TimerTrunkCard::CompareCrateData(const CrateData* crate) const {
    // Compares the pointer, not the contents: an equal crate held in another object does not
    // match.
    return _hasEntry && crate != nullptr && _seasonalStoreCrateData.crateData().get() == crate;
}

std::shared_ptr<CrateData> TimerTrunkCard::GetCrateData() const {
    return _hasEntry ? _seasonalStoreCrateData.crateData() : nullptr;
}

void TimerTrunkCard::OnCardPressed(std::function<void()> onComplete) {
    // Taps are dropped until the result arrives. Only the callback clears the flag, so each path
    // of TryOpenTrunk has to report a result while the card exists.
    if (_waitingForServerResponse)
        return;
    _waitingForServerResponse = true;
    Engine::Ref<TimerTrunkCard> self(this);
    TryOpenTrunk([self, onComplete = std::move(onComplete)](OpenResult result) {
        // The answer can come after the card is destroyed; then neither the event nor onComplete
        // runs.
        TimerTrunkCard* card = self.Get();
        if (card == nullptr)
            return;
        card->_waitingForServerResponse = false;
        // A listener may end the card: the completion is held here.
        const std::function<void()> complete = onComplete;
        OnTimerTrunkCardPressed().Invoke(card, result);
        if (complete)
            complete();
    });
}

void TimerTrunkCard::TryOpenTrunk(std::function<void(OpenResult)> onResult) {
    Engine::Ref<TimerTrunkCard> self(this);
    auto synced = [self, onResult] {
        if (TimerTrunkCard* card = self.Get())
            card->AttemptOpenTrunk(onResult);
    };
    // Only a clock error is told apart; every other failed sync is reported as ConnectionError.
    auto failed = [onResult](ServerSyncResult result) {
        if (onResult)
            onResult(result == ServerSyncResult::ClockError ? OpenResult::ClockError
                                                            : OpenResult::ConnectionError);
    };
    if (services().checkClock) {
        services().checkClock(std::move(synced), std::move(failed), showErrorDialogs());
        return;
    }
    const DataManager* data = ScreenServices::Current().data;
    ServerSyncChecker::DoCallbackIfSynced(
        std::move(synced), std::move(failed), showErrorDialogs(),
        ServerSyncSettingsFrom(data != nullptr ? data->coreConfigurationData() : nullptr,
                               data != nullptr ? data->uiLocalizationSettings() : nullptr));
}

void TimerTrunkCard::AttemptOpenTrunk(const std::function<void(OpenResult)>& onResult) {
    // The time is worked out anew, as the sync check may have taken a while or moved the clock
    // since _ready was set. The interval loses its fraction: with 90.7 seconds, a tap 90.2 after
    // collecting gives -0.2 and opens.
    const double remaining = (LastCollect().AddSeconds(std::trunc(Interval())) - Now()).TotalSeconds();
    if (remaining <= 0) {
        ForceOpenTrunk();
        if (onResult)
            onResult(OpenResult::Success);
    } else if (onResult) {
        onResult(OpenResult::Cooldown);
    }
}

// Does no cooldown check of its own; AttemptOpenTrunk makes it beforehand.
void TimerTrunkCard::ForceOpenTrunk() {
    const std::shared_ptr<CrateData> crate = GetCrateData();
    if (crate == nullptr) {
        Debug::LogError("[TimerTrunkCard] the card has no crate to open");
        return;
    }
    Engine::Ref<TimerTrunkCard> self(this);
    // The dialog may outlive the card, hence the Ref. Refresh on closing reads the collect time
    // again and starts the next countdown if the crate is not ready.
    auto onClosed = [self] {
        if (TimerTrunkCard* card = self.Get())
            card->Refresh();
    };
    if (services().openCrate) {
        services().openCrate(crate, std::move(onClosed));
        return;
    }
    Features::Crates::Dialog::CrateOpening opening;
    opening.source = "Store";
    opening.itemName = CratesOpened::CrateTypeName(crate->crateType());
    opening.rewardSource = "Crate Reward";
    opening.onClosed = std::move(onClosed);
    Features::Crates::Dialog::RewardAndShowCrateDialog(crate, std::move(opening));
}

// Takes the largest single row, not the sum: liquor rows of 50, 200 and 120 give 200. Amounts that
// are not finite are passed over, and without a liquor row the result is 0.
double TimerTrunkCard::GetLiquorReward() const {
    const std::shared_ptr<CrateData> crate = GetCrateData();
    double most = 0;
    if (crate != nullptr)
        for (const WeightedCrateContents& row : crate->contents())
            if (row.item != nullptr && row.item->GetCrateContentType() == CrateContentType::Liquors) {
                const double amount = row.item->GetMaxRewardQuantity();
                if (std::isfinite(amount))
                    most = std::max(most, amount);
            }
    return most;
}

void TimerTrunkCard::UpdateLiquorText() {
    const std::shared_ptr<CrateData> crate = GetCrateData();
    DialogParts::SetLabel(_liquorQuantityText,
                          StoreTrunkCards::UpToRewards(crate ? crate->GetMaxLiquor() : 0));
}

Engine::RectTransform* TimerTrunkCard::cardTransform() {
    return node()->GetComponent<Engine::RectTransform>();
}

// The click handlers and the countdown use this, so they are let go before the card goes.
void TimerTrunkCard::OnDestroy() {
    _buttonClick = {};
    _oddsClick = {};
    if (_updateRoutine)
        StopRoutine(_updateRoutine);
    _updateRoutine = {};
}

void TimerTrunkCard::RegisterType() {
    using F = Engine::Fields;
    using T = TimerTrunkCard;
    // Only fields set in the blueprint are listed; running state such as _ready and _hasEntry
    // comes from Setup and Refresh.
    F::Register<T, Engine::SerializableComponent>(
        "TimerTrunkCard",
        {F::Field("_background", &T::_background), F::Field("_cardQuantityText", &T::_cardQuantityText),
         F::Field("_liquorQuantityText", &T::_liquorQuantityText), F::Field("_liquorIcon", &T::_liquorIcon),
         F::Field("_trunkNameText", &T::_trunkNameText), F::Field("_frameBackground", &T::_frameBackground),
         F::Field("_trunkImage", &T::_trunkImage), F::Field("_progressBar", &T::_progressBar),
         F::Field("_timerText", &T::_timerText),
         F::Field("_minPercentToShowProgress", &T::_minPercentToShowProgress, 0.015f),
         F::Field("_claimButton", &T::_claimButton), F::Field("_notificationImage", &T::_notificationImage),
         F::Field("_trunkButton", &T::_trunkButton), F::Field("_oddsButton", &T::_oddsButton),
         F::Field("_oddsButtonText", &T::_oddsButtonText), F::Field("_nextText", &T::_nextText),
         F::Field("_claimText", &T::_claimText)});
}
