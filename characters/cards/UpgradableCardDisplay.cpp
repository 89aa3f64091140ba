/*
 * Draws a collectible's name, backing and card count, and animates the count after a reveal. Setup
 * stores the data and display mode, and UpdateCardCountWidget then draws the count in that mode
 * from the concrete card's numbers. SetCardTimer starts a clock trigger, and while it is held,
 * Update redraws each frame with values interpolated from the elapsed share. When the trigger
 * fires, or the clean-up ends it, the pointer is cleared and the same getters return the final
 * count. The stack count and offset must therefore be set before the timer starts.
 */
#include "characters/cards/UpgradableCardDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/TimerService.h"
#include "characters/cards/CardText.h"
#include "core/Debug.h"
#include "data/records/IProgressData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Object.h"
#include "player/TimerServiceTriggers.h"
#include "player/ports/ContentMode.h"
#include "ui/CardsProgressBar.h"

using Moorfield::Core::Debug;

namespace {
// Shared by all cards and not owned: an installed clock must stay alive until it is replaced or
// set back to null.
GameClockTriggers* g_gameClock = nullptr;

// The installed clock, else the running game clock; null without either.
template <class F>
void WithClock(F&& use) {
    if (g_gameClock != nullptr) {
        use(*g_gameClock);
        return;
    }
    if (TimerService* timer = TimerService::instance()) {
        // The adapter lives only for this call, so the callable must not keep the reference. With
        // neither clock the callable is not run at all.
        TimerServiceTriggers adapter(*timer);
        use(static_cast<GameClockTriggers&>(adapter));
    }
}

// Callers subtract in 64 bits and narrow here, so an extreme offset ends at the nearest 32-bit
// limit instead of wrapping round to the other sign.
int32_t Saturate(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}
}  // namespace

UpgradableCardDisplay::UpgradableCardDisplay() = default;
UpgradableCardDisplay::~UpgradableCardDisplay() {
    // Cancels directly instead of through StopCountupTimer, which would also switch updates on a
    // component that is being destroyed.
    if (_cardCountupTimer != nullptr)
        WithClock([&](GameClockTriggers& clock) { clock.CancelTrigger(_cardCountupTimer); });
}

void UpgradableCardDisplay::SetGameClock(GameClockTriggers* clock) {
    g_gameClock = clock;
}
GameClockTriggers* UpgradableCardDisplay::gameClock() {
    return g_gameClock;
}

void UpgradableCardDisplay::SetStackCount(double quantity) {
    _stackCount = CardText::ToCardCount(quantity, "stack count");
}

void UpgradableCardDisplay::Awake() {
    // Idle until a count-up runs.
    SetUpdateEnabled(false);
    SetInfoIconVisibility(false);
}

void UpgradableCardDisplay::SetInfoIconVisibility(bool visible) {
    if (Engine::Node* icon = _infoIcon.Get())
        icon->SetActive(visible);
}

void UpgradableCardDisplay::Setup(std::shared_ptr<IProgressData> progressData,
                                  CardProgressDisplayMode displayMode) {
    const ContentMode* modes = ContentMode::instance();
    Setup(std::move(progressData), displayMode,
          modes != nullptr ? modes->contentMode() : UserDataContent::Permanent);
}

void UpgradableCardDisplay::Setup(std::shared_ptr<IProgressData> progressData,
                                  CardProgressDisplayMode displayMode, UserDataContent contentMode) {
    // Nothing here calls UpdateCardCountWidget, so the count has to be drawn by a separate call
    // once the concrete card has its numbers ready.
    CardDisplayBase::Setup(contentMode);
    _progressData = std::move(progressData);
    _progressDisplayMode = displayMode;
    if (Engine::RichText* name = _nameText.Get())
        name->SetText(GetNameText());
    if (Engine::Image* backing = _cardBackingImage.Get())
        backing->SetSprite(GetBackingImage(contentMode));
    // Must precede the bar's Setup below: it may find the bar on the card's own node and fill in
    // the reference. For a mandatory bar that is nowhere to be found it throws, after name and
    // backing are already set.
    if (!progressBarMightBeNull)
        CheckForNullProgressBar();
    if (CardsProgressBar* bar = _progressBar.Get())
        bar->Setup();
}

std::string UpgradableCardDisplay::GetNameText() const {
    return _progressData != nullptr ? CardText::Upper(_progressData->GetDisplayName()) : std::string();
}

void UpgradableCardDisplay::CheckForNullProgressBar() {
    if (_progressBar.Get() == nullptr && node() != nullptr)
        _progressBar.Set(node()->GetComponent<CardsProgressBar>());
    if (_progressBar.Get() == nullptr)
        throw std::runtime_error("please assign CardsProgressBar");
    _progressBar->EverythingIsAssignedCheck(node() != nullptr ? node()->name() : std::string());
}

void UpgradableCardDisplay::UpdateCardCountWidget() {
    switch (_progressDisplayMode) {
        case CardProgressDisplayMode::NONE:
            HideCardCountDisplay();
            break;
        case CardProgressDisplayMode::PROGRESS_BAR:
            UpdateCardCountProgressBar();
            break;
        case CardProgressDisplayMode::STACK:
            UpdateCardCountStack();
            break;
    }
}

void UpgradableCardDisplay::UpdateCardCountProgressBar() {
    HideCardCountStackCountDisplay();
    CardsProgressBar* bar = _progressBar.Get();
    if (bar == nullptr)
        return;
    // Toggled before the early return, so a bar left visible by an earlier draw is hidden when
    // this card should show none.
    bar->ToggleProgressBar(shouldDisplayProgressBar);
    if (!shouldDisplayProgressBar)
        return;
    // A count below zero (an offset beyond what is held, a corrupt record) reads as none.
    const int32_t owned = std::max<int32_t>(0, Saturate(int64_t(GetNumberOfOwnedCards()) - _ownedCardOffset));
    // Two counts go to the bar: owned is the final one, GetProgressBarCardCount the one that moves
    // during a count-up. The latter is also held at 0 or above.
    bar->UpdateCardCountProgressBar(CardsProgressBar::BarMode::LevelNumber, GetCardLevel(), owned,
                                    std::max<int32_t>(0, GetProgressBarCardCount()), GetTotalRequiredCards(),
                                    GetProgressValue(), ShouldShowProgressBarCompleteLocalization(), nullptr);
}

void UpgradableCardDisplay::UpdateCardCountStack() {
    const std::string nodeName = node() != nullptr ? node()->name() : std::string();
    // A missing bar does not stop the stack label from being drawn, and is logged only where the
    // bar is mandatory. A missing container ends the drawing.
    if (CardsProgressBar* bar = _progressBar.Get())
        bar->ToggleProgressBar(false);
    else if (!progressBarMightBeNull)
        Debug::LogError("$_progressBar is null for object: " + nodeName + ". Please assign it");
    Engine::Node* container = _stackCountContainer.Get();
    if (container == nullptr) {
        Debug::LogError("_stackCountContainer is null for object: " + nodeName + ". Please assign it");
        return;
    }
    container->SetActive(true);
    if (Engine::RichText* label = _stackCountTxt.Get())
        label->SetText(Engine::Format("x{0}", _stackCount));
}

void UpgradableCardDisplay::HideCardCountDisplay() {
    HideCardCountProgressBarDisplay();
    HideCardCountStackCountDisplay();
}

void UpgradableCardDisplay::HideCardCountStackCountDisplay() {
    if (Engine::Node* container = _stackCountContainer.Get())
        container->SetActive(false);
}

void UpgradableCardDisplay::HideCardCountProgressBarDisplay() {
    if (progressBarMightBeNull)
        return;
    if (CardsProgressBar* bar = _progressBar.Get())
        bar->ToggleProgressBar(false);
}

// Redraws at once, so the cards still to be revealed vanish from the count immediately. With 12
// owned and an offset of 3, the card shows 9.
void UpgradableCardDisplay::DisplayCardCountOffset(int32_t offset) {
    _ownedCardOffset = offset;
    UpdateCardCountWidget();
}

// With 12 owned, an offset of 3 and a stack of 4, the count starts at 5 and ends at 9. The result
// can be negative when the records hold fewer cards than that.
int32_t UpgradableCardDisplay::GetStartingCardCount() {
    return Saturate(int64_t(GetNumberOfOwnedCards()) - _ownedCardOffset - _stackCount);
}

int32_t UpgradableCardDisplay::GetNumberOfOwnedCardsWithOffset() {
    return Saturate(int64_t(GetNumberOfOwnedCards()) - _ownedCardOffset);
}

void UpgradableCardDisplay::SetCardTimer() {
    const int64_t owned = GetNumberOfOwnedCards();
    // No count-up starts from below zero or with nothing owned. With 5 owned, an offset of 2 and a
    // stack of 4, the start would be -1, so the call returns and the plain count stays.
    if (owned - (int64_t(_ownedCardOffset) + _stackCount) < 0 || owned < 1)
        return;
    // Ends a count-up already running, so the card never holds two triggers.
    StopCountupTimer();
    int32_t seconds = cardCountSeconds;
    if (!progressBarMightBeNull && _progressBar.Get() != nullptr)
        seconds = _progressBar->CardCountSeconds();
    // The callback captures this reference instead of the raw pointer, so it does nothing once the
    // card is gone.
    Engine::Ref<UpgradableCardDisplay> self(this);
    WithClock([&](GameClockTriggers& clock) {
        const Engine::DateTime now = clock.now();
        _cardCountupTimer = clock.CreateTrigger(
            now, now + Engine::TimeSpan::FromSeconds(double(seconds < 0 ? 0 : seconds)),
            [self] {
                if (UpgradableCardDisplay* card = self.Get())
                    card->CountupTimerDone();
            },
            "CardCountup");
    });
    // Without a clock no trigger was made; updates stay off and the getters give the final count.
    if (_cardCountupTimer != nullptr)
        SetUpdateEnabled(true);
}

void UpgradableCardDisplay::Update() {
    if (_cardCountupTimer != nullptr)
        UpdateCardCountWidget();
}

double UpgradableCardDisplay::CountupFraction() const {
    if (_cardCountupTimer == nullptr)
        return 1;
    const double total = _cardCountupTimer->initialTimeToEvent().TotalSeconds();
    // Written as a negation so that a NaN total also counts as finished, and the division below
    // never sees zero.
    if (!(total > 0))
        return 1;
    // With 2 seconds in total and 0.5 left, the share is 0.75. The clamp below covers a remaining
    // time outside the trigger's span.
    const double f = (total - _cardCountupTimer->remainingTime().TotalSeconds()) / total;
    return f < 0 ? 0 : (f > 1 ? 1 : f);
}

int32_t UpgradableCardDisplay::GetProgressBarCardCount() {
    const int64_t end = GetNumberOfOwnedCardsWithOffset();
    if (_cardCountupTimer == nullptr)
        return int32_t(end);
    const int64_t start = GetStartingCardCount();
    // The cast drops the fraction, so the number moves in whole cards: from 5 to 8 at half time is
    // 6.5, shown as 6.
    return Saturate(int64_t(double(start) + CountupFraction() * double(end - start)));
}

// Keeps the fraction that GetProgressBarCardCount drops, so the bar glides while the number steps.
// From 5 to 9 with 10 required, half time gives 7 / 10 = 0.7.
float UpgradableCardDisplay::GetProgressValue() {
    const int32_t required = GetTotalRequiredCards();
    const double end = GetNumberOfOwnedCardsWithOffset();
    if (required > 0 && _cardCountupTimer != nullptr) {
        const double start = GetStartingCardCount();
        if (start < 0 || end < 1)
            return 0;
        return float((start + CountupFraction() * (end - start)) / required);
    }
    // Nothing is required, so the bar is full; this also keeps zero out of the division. The
    // quotient is not capped here: 15 cards of 10 give 1.5.
    if (required < 1)
        return 1;
    return float(end / required);
}

void UpgradableCardDisplay::CountupTimerDone() {
    // The trigger goes first, so the redraw takes the exact final count instead of an interpolated
    // one.
    StopCountupTimer();
    UpdateCardCountWidget();
}

void UpgradableCardDisplay::StopCountupTimer() {
    if (_cardCountupTimer == nullptr)
        return;
    // The member is emptied before the cancel, so a call that comes back here during it returns at
    // the null test.
    const GameClockTriggers::TriggerPtr timer = std::move(_cardCountupTimer);
    _cardCountupTimer.reset();
    WithClock([&](GameClockTriggers& clock) { clock.CancelTrigger(timer); });
    SetUpdateEnabled(false);
}

void UpgradableCardDisplay::ResetCardCount() {
    // Cleared before the count-up ends, because CountupTimerDone redraws and should then show
    // everything owned. Without a running count-up nothing is redrawn.
    _ownedCardOffset = 0;
    if (_cardCountupTimer != nullptr)
        CountupTimerDone();
}

void UpgradableCardDisplay::OnDestroy() {
    StopCountupTimer();
}

std::vector<Engine::FieldDescription> UpgradableCardDisplay::BaseFields() {
    using F = Engine::Fields;
    using D = UpgradableCardDisplay;
    // The defaults given here repeat the member initialisers in the header (true and 2), so change
    // both together. shouldDisplayProgressBar is left out because the concrete card sets it in
    // code.
    return {F::Field("_infoIcon", &D::_infoIcon),
            F::Field("_cardBackingImage", &D::_cardBackingImage),
            F::Field("_nameText", &D::_nameText),
            F::Field("_stackCountContainer", &D::_stackCountContainer),
            F::Field("_stackCountTxt", &D::_stackCountTxt),
            F::Field("progressBarMightBeNull", &D::progressBarMightBeNull, true),
            F::Field("_progressBar", &D::_progressBar),
            F::Field("cardCountSeconds", &D::cardCountSeconds, int32_t(2))};
}
