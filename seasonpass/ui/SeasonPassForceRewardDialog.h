#pragma once
// SeasonPassForceRewardDialog ("SeasonPassForceRewardDialog"): once a season
// pass has ended, gives every milestone reward the player earned and did not
// claim. It shows one card per kind of item (equal items merged, their
// quantities summed); Collect gives each listed reward, saves and closes.
// With an empty list it shows the alternate section (the milestones reached)
// and Collect only saves and closes.
//
// The back key collects too, and so does any other closing that comes before
// Collect: a forced reward is never lost, and none is given twice (a reward
// the record already holds as claimed is skipped).
//
// SeasonPassRewardCard is one card of the dialog: the item's picture, its
// name and its quantity.
//
// Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Async.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "seasonpass/SeasonPassRewards.h"
#include "seasonpass/records/ChallengeSettings.h"
#include "ui/ports/DialogBase.h"

namespace Engine {
class Button;
class Image;
class RichText;
}  // namespace Engine

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

class SeasonPassRewardCard : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::Image> _icon;
    Engine::ComponentReference<Engine::RichText> _nameText, _amountText;

    void Setup(const CrateItemDataBase& item, double quantity);
    static void RegisterType();
};

class SeasonPassForceRewardDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "SeasonPassForceRewardDialog";

    // --- set in the blueprint ---
    Engine::NodeReference _backgroundGradient;
    Engine::ComponentReference<Engine::RichText> _descriptionText;
    Engine::ComponentReference<Engine::Button> _collectButton;
    Engine::ComponentReference<Engine::RichText> _collectButtonText;
    Engine::NodeReference _rewardsArea;
    Engine::NodeReference _rewardsContainer;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _rewardCardBlueprint;
    Engine::NodeReference _alternateSection;
    Engine::ComponentReference<Engine::RichText> _alternateMessageText;
    Engine::ComponentReference<Engine::RichText> _alternateMilestoneCounterText;

    static void RegisterType();

    // The ended pass's settings and the ids of its unclaimed rewards; the rewards show at once, the
    // background once its pattern has come.
    void Setup(std::shared_ptr<const SeasonPassChallengeSettings> settings,
               std::vector<std::string> rewardIds);
    // Collect: gives every listed reward once, saves, closes.
    void RewardPlayer();
    void HandleBackButtonPressed() override;

    const std::vector<MilestoneRewardPtr>& unclaimedRewards() const { return _unclaimedRewards; }
    // The merged display items with their quantities.
    const std::vector<Features::SeasonPassRewarder::Generated>& shownItems() const {
        return _unclaimedRewardsItemsCombined;
    }
    bool rewarded() const { return _rewarded; }

protected:
    void Awake() override;
    void OnClosed() override;
    void OnDestroy() override;

private:
    Engine::Async<> SetupBackground(std::string patternUrl, float patternScale, Engine::Color colorA,
                                    Engine::Color colorB);
    void SetupRewards(const std::vector<std::string>& rewardIds);
    void GiveRewards();

    std::shared_ptr<const SeasonPassChallengeSettings> _seasonPassChallengeSettings;
    Features::SeasonPassRewarder _seasonPassRewarder;
    std::vector<MilestoneRewardPtr> _unclaimedRewards;
    std::vector<Features::SeasonPassRewarder::Generated> _unclaimedRewardsItems;
    std::vector<Features::SeasonPassRewarder::Generated> _unclaimedRewardsItemsCombined;
    bool _rewarded = false;
    std::vector<Engine::Subscription> _clicks;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
