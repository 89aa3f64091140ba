#pragma once
// ChallengeGoalRewardDisplay: one reward card of a milestone row, for the Free
// or the Paid track: the reward's icon and amount (or its character's or
// costume's card), the new-item badge, and one of three looks the row's state
// gives it: earned (claimable, claimed, or locked behind the premium pass),
// next or future. Its claim button claims through the running pass's
// controller, which grants once; the card itself opens the item's info dialog
// where the item has one.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "data/records/CrateItemDataBase.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class ChallengeGoalRewardDisplay : public Engine::SerializableComponent {
public:
    enum class Look : int32_t { None = 0, Earned = 1, Next = 2, Future = 3 };

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _rewardImage;
    Engine::ComponentReference<Engine::RichText> _rewardAmountText;
    Engine::ComponentReference<Engine::Button> _claimButton;
    Engine::ComponentReference<Engine::RichText> _claimButtonText;
    Engine::NodeReference _lockIcon;
    Engine::NodeReference _checkmarkIcon;
    Engine::NodeReference _newDisplay;
    Engine::ComponentReference<Engine::Button> _mainButton;
    Engine::NodeReference _costumeTransform;
    bool useCurrencyIconFromCrateData = false;
    Engine::ComponentReference<Engine::RectTransform> _rewardInfoLayoutRect;
    // Insets (top, bottom) of the image-and-amount area: the normal look and
    // the look while the claim button shows.
    Engine::Vector2 _defaultTopBottomPosition{0, 0};
    Engine::Vector2 _readyToClaimTopBottomPosition{0, 0};

    // Binds the reward (none: the card stays as designed).
    void Setup(MilestoneRewardPtr reward);
    void SetAsEarned();
    void SetAsNextReward();
    void SetAsFutureReward();
    void HandleClaimPressed();
    void HandleMainButtonPressed();

    // The claim button's node (the tutorial points at it); null without one.
    Engine::Node* ClaimButton() const;
    const MilestoneRewardPtr& ProgressBarReward() const { return _progressBarReward; }
    const std::shared_ptr<CrateItemDataBase>& crateItem() const { return _crateItemData; }
    Look look() const { return _look; }
    bool IsBlockedByPaywall() const;

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetupRewardPicture(RewardSettingType track);
    void SetupAmountText();
    bool IsNewReward() const;
    void SetInsets(Engine::Vector2 topBottom);
    void ShowParts(bool lock, bool claim, bool checkmark);
    bool IsClaimed() const;

    MilestoneRewardPtr _progressBarReward;
    std::shared_ptr<CrateItemDataBase> _crateItemData;
    double _quantity = 0;
    int32_t _tier = 0;
    Look _look = Look::None;
    Engine::Subscription _claimClick, _mainClick;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
