#pragma once
// UpgradableCardDisplay: the card of something the player collects cards of
// (a character, repeater, costume, business or shard): its name, backing and
// card count, shown as a progress bar, a stack label ("x3") or not at all.
//
// After a reveal the card counts up: the revealing screen sets stackCount to
// the item's quantity and gives the card, through DisplayCardCountOffset, the
// cards that later items of the same opening add. The player's records
// already hold them all, so the card counts from (owned - offset - stackCount)
// to (owned - offset) over a few seconds of the game clock, redrawing every
// frame while it runs.
//
// The count-up trigger holds only a weak reference to the card, and the card
// cancels it in its clean-up and when destroyed: a trigger never reaches a
// card that is gone. The concrete cards answer the count queries.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/cards/CardDisplayBase.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "player/records/GameClockTriggers.h"

class CardsProgressBar;
class IProgressData;

class UpgradableCardDisplay : public CardDisplayBase {
public:
    UpgradableCardDisplay();
    ~UpgradableCardDisplay() override;

    // --- set in the blueprint ---
    Engine::NodeReference _infoIcon;
    Engine::ComponentReference<Engine::Image> _cardBackingImage;
    Engine::ComponentReference<Engine::RichText> _nameText;
    Engine::NodeReference _stackCountContainer;
    Engine::ComponentReference<Engine::RichText> _stackCountTxt;
    // False marks a card that must have a progress bar.
    bool progressBarMightBeNull = true;
    Engine::ComponentReference<CardsProgressBar> _progressBar;
    // Count-up length in seconds of a card that may lack a bar (one with a
    // mandatory bar takes the bar's own length).
    int32_t cardCountSeconds = 2;

    // The concrete card decides it at setup.
    bool shouldDisplayProgressBar = false;

    // The clock the count-up runs on; none: the running game clock
    // (TimerService), and without one the count is shown at once.
    static void SetGameClock(GameClockTriggers* clock);
    static GameClockTriggers* gameClock();

    CardsProgressBar* progressBar() const { return _progressBar.Get(); }
    const std::shared_ptr<IProgressData>& progressData() const { return _progressData; }
    CardProgressDisplayMode progressDisplayMode() const { return _progressDisplayMode; }

    int32_t stackCount() const { return _stackCount; }
    void SetStackCount(int32_t count) { _stackCount = count; }
    // A reward quantity as a stack count: truncated; a value that is no
    // number, negative or beyond the integer range is logged and clamped.
    void SetStackCount(double quantity);
    int32_t ownedCardOffset() const { return _ownedCardOffset; }
    bool isCountingUp() const { return _cardCountupTimer != nullptr; }

    void SetInfoIconVisibility(bool visible);

    using CardDisplayBase::Setup;
    // For the player's current content mode.
    virtual void Setup(std::shared_ptr<IProgressData> progressData, CardProgressDisplayMode displayMode);
    virtual void Setup(std::shared_ptr<IProgressData> progressData, CardProgressDisplayMode displayMode,
                       UserDataContent contentMode);
    // The data's display name in upper case.
    virtual std::string GetNameText() const;
    virtual void SetCardTimer();
    virtual void DisplayCardCountOffset(int32_t offset);
    virtual void UpdateCardCountWidget();
    virtual float GetProgressValue();

    int32_t GetProgressBarCardCount();
    int32_t GetStartingCardCount();
    int32_t GetNumberOfOwnedCardsWithOffset();
    void CountupTimerDone();

    // Throws std::runtime_error("please assign CardsProgressBar") when the
    // card has no bar and none on its node.
    void CheckForNullProgressBar();

    void HideCardCountDisplay();
    void HideCardCountStackCountDisplay();
    void HideCardCountProgressBarDisplay();

    // The blueprint fields of this class, for the concrete cards' registrations.
    static std::vector<Engine::FieldDescription> BaseFields();

protected:
    virtual std::shared_ptr<Engine::Sprite> GetBackingImage(UserDataContent contentMode) = 0;
    virtual int32_t GetCardLevel() = 0;
    virtual int32_t GetNumberOfOwnedCards() = 0;
    // Cards needed for the next upgrade; 0 when none.
    virtual int32_t GetTotalRequiredCards() = 0;
    // True when the bar should read as complete (the maximum look).
    virtual bool ShouldShowProgressBarCompleteLocalization() = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The concrete cards' clean-up: offset 0 and the count-up ended.
    void ResetCardCount();

    void UpdateCardCountProgressBar();
    void UpdateCardCountStack();

    std::shared_ptr<IProgressData> _progressData;
    CardProgressDisplayMode _progressDisplayMode = CardProgressDisplayMode::NONE;
    int32_t _ownedCardOffset = 0;
    GameClockTriggers::TriggerPtr _cardCountupTimer;
    int32_t _stackCount = 0;

private:
    // The elapsed share of the running count-up, 0..1.
    double CountupFraction() const;
    void StopCountupTimer();
};
