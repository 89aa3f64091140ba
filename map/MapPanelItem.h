#pragma once
// MapPanelItem: the panel of one business on the home map. The player builds
// the business here, buys its customers (in the multi-buy mode), collects its
// finished cycles and opens the offer to automate it. The map screen makes one
// panel per active business of the season and calls Setup; the map sequences
// drive its build, upgrade and sparkle presentations through the operations
// below; the goal routines press its build and level-up buttons directly.
//
// Refreshes are deferred: every event and tap only asks for one, and the
// late-frame step refreshes once, so a burst of events in one frame costs one
// refresh (the new-customer effect plays when any of them asked for it).
//
// Collecting pays only a cycle that was waiting: a repeated or scripted press
// after the collection does nothing.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/records/RecordFields.h"
#include "economy/ports/ILootSequenceOwner.h"
#include "economy/records/BusinessData.h"
#include "engine/Animator.h"
#include "engine/DateTime.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"

class AbstractBusiness;
class ActiveBusinessData;
class Business;
class BusinessProgressBar;
class BusinessTimer;
class CharacterData;
class MapCameraCrewParent;
class MapPanelBusinessUpgradeController;
class MapPanelCharacters;
class MapPanelHost;
struct MapServices;
class ProgressBar;
class PulseUI;

class MapPanelItem : public Engine::SerializableComponent, public ILootSequenceOwner {
public:
    enum class BusinessOrientation : int32_t { Left = 1, Right = 2 };

    MapPanelItem();
    ~MapPanelItem() override;

    // --- views, set in the blueprint (those said optional may be missing) ---
    Engine::NodeReference businessContainer;
    Engine::ComponentReference<Engine::Button> buyButton;
    Engine::ComponentReference<Engine::RichText> buyingCostText;
    Engine::ComponentReference<Engine::Image> buyButtonNotification;  // optional
    Engine::ComponentReference<Engine::RichText> buyButtonBuildText;
    Engine::NodeReference levelSpeechBubble;
    Engine::ComponentReference<Engine::Animator> sparkUpgradeAnimator;  // optional
    Engine::NodeReference businessSignContainer;
    Engine::ComponentReference<Engine::RichText> updgradeCostText;
    Engine::ComponentReference<Engine::RichText> updgradeMultiplierText;
    Engine::ComponentReference<BusinessTimer> timer;
    Engine::NodeReference levelObject;  // optional
    Engine::ComponentReference<Engine::RichText> levelText;
    Engine::ComponentReference<BusinessProgressBar> levelProgressBar;
    Engine::ComponentReference<ProgressBar> levelAddedCustomerProgressBar;
    Engine::ComponentReference<PulseUI> levelPulse;  // optional
    Engine::ComponentReference<PulseUI> timerPulse;  // optional
    Engine::NodeReference collectButton;
    Engine::ComponentReference<Engine::Button> autoCollectBuyButton;
    Engine::ComponentReference<MapPanelCharacters> characters;
    Engine::ComponentReference<Engine::RectTransform> customerContainer;  // optional
    Engine::NodeReference bossContainer;
    Engine::NodeReference businessSparkleLoc;
    Engine::NodeReference upgradeFloatingTextLoc;
    Engine::ComponentReference<Engine::RectTransform> breakpointRewardParent;
    Engine::ComponentReference<Engine::Animator> progressBarAnimator;
    Engine::ComponentReference<Engine::Animator> progressBarSparkleAnimator;
    std::shared_ptr<const Engine::Sprite> automationAvailable;
    std::shared_ptr<const Engine::Sprite> automationNotAvailable;
    Engine::ComponentReference<Engine::Image> automationIcon;  // optional
    Engine::ComponentReference<Engine::RichText> debugText;
    // The business's name on its sign; optional.
    Engine::ComponentReference<Engine::RichText> businessNameText;
    // Where the liquor ad's camera crew may stand; optional.
    Engine::ComponentReference<MapCameraCrewParent> mapCameraCrewParent;

    // --- called by the map screen and its sequences ---
    void Setup(std::shared_ptr<BusinessData> data, BusinessOrientation orientation, MapPanelHost* mapScreen);
    // Asks for a refresh at the end of the frame; the effect flag ORs in.
    void UpdateDisplay(bool showCustomerEffect);
    void ForceUpdateDisplay(bool showCustomerEffect);
    void StartBusinessProduction();
    void HideHudElements(bool hideTimer);
    void StartBusinessSparkle();
    void UpdateAfterBusinessSparkle();
    void UpdateAfterEventTransition();
    void UpdateAfterGoalComplete();
    void BuildBusiness(int32_t newBusinessLevel);
    void RevealCharacter(const CharacterData& character);
    bool ContainsCharacter(const CharacterData& character) const;
    std::vector<Engine::Node*> GetCharacterObjects() const;
    void AllowUpgradeAnimation(bool allow);
    void OnScreenEnter(bool /*upgradedBusiness*/) {}

    // --- buttons (the goal routines press the first two) ---
    void BuyButtonTapped();
    void UpgradeButtonTapped();
    void CollectPayoutTapped();
    void BuyAutoCollectTapped();
    // Whether the stored cash pays the season's automation of this business
    // (false where the season offers none).
    bool automationAffordable() const;

    // --- read by the sequences ---
    Engine::Node* mainBusinessSign() const { return levelSpeechBubble.Get(); }
    Engine::Button* upgradeButton() const { return upgradeButton_.Get(); }
    const std::shared_ptr<Business>& business() const { return business_; }
    const std::shared_ptr<BusinessData>& businessData() const { return businessData_; }
    BusinessOrientation businessOrientation() const { return businessOrientation_; }
    MapPanelHost* mapScreen() const { return mapScreen_; }
    MapPanelBusinessUpgradeController* displayController() const { return displayController_.Get(); }
    bool inSparkleSequence() const { return inSparkleSequence_; }
    bool inNewBusinessPresentation() const { return inNewBusinessPresentation_; }
    bool inNewBusinessPlotPoint() const { return inNewBusinessPlotPoint_; }
    bool updateDisplayAtEndOfFrame() const { return updateDisplayAtEndOfFrame_; }
    bool showLevelUpButton() const { return showLevelUpButton_; }

    // --- the crate of a reached breakpoint (its routine runs on this node) ---
    // Counts the season entry's breakpoint crate as opened, plays its
    // presentation through the loot queue and reports the opening once every
    // queued breakpoint presentation has finished.
    Engine::Routine BreakpointSequence(BusinessData::Breakpoint breakpoint,
                                       std::shared_ptr<ActiveBusinessData> data);

    // --- the reveal of a business just bought (its routine runs on this node) ---
    // Hides the map and HUD, shows the reveal dialog, then the unlock scene;
    // the HUD comes back shortly after the dialog is dismissed.
    Engine::Routine NewBusinessSequence();
    void NewBusinessSequenceDone();
    void NewBusinessPlotPointDone();
    void ShowHudAfterNewBusinessDialogCloses();
    Engine::Routine ShowHudDelayed();

    // --- reward presentations of this panel ---
    std::string GetSourceForTelvarEvent() override;
    std::string GetSubSourceForTelvarEvent() override;
    std::string GetItemTypeForTelvarEvent() override;
    std::string GetItemNameForTelvarCurrencyEvent() override;
    std::string GetItemNameForTelvarCardEvent() override;
    void PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence) override;
    Engine::Node* GetLootRewardParent() override;
    void InterruptBreakpointSequence() override;

    // Registers the component with the field registry. Idempotent.
    static void RegisterType();

protected:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SetCustomersVisible(int32_t businessLevel, bool allowNewEffect);
    // Whether the current trade asks for one of the business's characters.
    bool HasTrade() const;
    // The rules that drop build and level-up taps (sequences, HUD gates).
    bool TapsAllowed() const;
    const std::vector<std::shared_ptr<CharacterData>>* AssociatedCharacters() const;
    static double AutoCollectCost(const ActiveBusinessData& entry);
    void RefreshNotifications();
    void CheckForStall();
    void UpdateSpeechBubble();
    void Unsubscribe();
    // A build or level-up button the player cannot pay for yet is drawn
    // greyed, so that a tap on it reads as refused.
    void ShowAffordable(Engine::Button* button, bool affordable);
    // The running services of the map screen the panel was set up with (none before Setup).
    const MapServices& services() const;

    std::shared_ptr<Business> business_;
    std::shared_ptr<BusinessData> businessData_;
    BusinessOrientation businessOrientation_ = BusinessOrientation::Left;
    MapPanelHost* mapScreen_ = nullptr;
    Engine::Ref<MapPanelBusinessUpgradeController> displayController_;
    Engine::Ref<Engine::Button> upgradeButton_;
    // The buttons' own colours, taken at setup, that the greyed look is made from.
    Engine::Color buyButtonColor_;
    Engine::Color upgradeButtonColor_;
    bool inSparkleSequence_ = false;
    bool updateDisplayAtEndOfFrame_ = false;
    bool showCustomerEffectOnUpdateDisplay_ = false;
    bool inNewBusinessPresentation_ = false;
    bool inNewBusinessPlotPoint_ = false;
    Engine::DateTime cachedNowTime_;
    bool wasAutoCollecting_ = false;
    bool wasBusinessLocked_ = true;
    bool showLevelUpButton_ = false;
    std::vector<Engine::Subscription> subscriptions_;
};
MOORFIELD_ENUM_FIELD(MapPanelItem::BusinessOrientation);
