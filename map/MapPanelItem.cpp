/*
 * Runs one business's panel on the map: it turns the state of the business, wallet, season and
 * trades into buttons, texts and bars, and turns taps into purchases, level-ups and collects.
 * Setup binds the panel to its business and subscribes to the events that can change it. Those
 * events call UpdateDisplay, which just marks the panel, and LateUpdate does the refresh once at
 * the end of the frame through ForceUpdateDisplay. Update and LateUpdate also keep the collect
 * button, the stall check and the map notification current between refreshes. Setup must have
 * found a business, since without one the refresh and the taps do nothing.
 */
#include "map/MapPanelItem.h"

#include <cmath>
#include <string>

#include "app/UnixTimerService.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/ports/LootService.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/PlayerTrades.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "economy/repeaters/MultiBuyService.h"
#include "economy/trades/TradeService.h"
#include "engine/Image.h"
#include "engine/Transform.h"
#include "goals/ports/GoalProgress.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/ActiveBusinessData.h"
#include "goals/records/SeasonData.h"
#include "map/BusinessTimer.h"
#include "map/GameMapScreen.h"
#include "map/LiquorAdCameraCrew.h"
#include "map/MapNotificationsPanel.h"
#include "map/MapPanelBusinessUpgradeController.h"
#include "map/MapPanelCharacters.h"
#include "map/ports/AutoCollectOffer.h"
#include "map/ports/MapPanelHost.h"
#include "player/UserDataService.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"
#include "rewards/ports/LootExplosion.h"
#include "story/ports/PlotPointScenes.h"
#include "ui/GameScreenManager.h"
#include "ui/ProgressBar.h"
#include "ui/PulseUI.h"

namespace {

// Cycles this short are collected automatically and never refresh the panel.
constexpr double kFastCycleSeconds = Business::MIN_COLLECTION_TIME;

std::string CostText(double cost) {
    return FormattingUtilities::FormatDoubles(cost, false, true, 2, true, false);
}

void SetActive(Engine::Node* node, bool active) {
    if (node != nullptr && node->activeSelf() != active)
        node->SetActive(active);
}

// Takes a component reference that may be unset and passes its node to the overload above.
template <class T>
void SetActive(const Engine::ComponentReference<T>& component, bool active) {
    if (component)
        SetActive(component->node(), active);
}

// Null when there is no season service, no current season or no entry for this business; the
// automation button is then not offered.
std::shared_ptr<ActiveBusinessData> SeasonEntry(const BusinessData& data) {
    SeasonService* seasons = SeasonService::instance();
    const std::shared_ptr<SeasonData> season = seasons ? seasons->currentSeasonData() : nullptr;
    return season ? season->GetActiveBusinessData(data) : nullptr;
}

// The balance including pending offsets, which decides whether building and levelling up are
// affordable. Without a wallet it is 0.
double CashWithOffset() {
    const Wallet* wallet = Wallet::instance();
    return wallet ? wallet->GetCurrencyQuantityWithOffset(UserDataCurrency::Cash) : 0.0;
}

// The balance without pending offsets, used for the automation price and the map notification.
double StoredCash() {
    const Wallet* wallet = Wallet::instance();
    return wallet ? wallet->cash() : 0.0;
}

// A story scene on its stage holds the collect bubbles back (but the ones it
// points at); a tutorial over the map leaves them to the player, who earns
// what its next purchase costs with them.
bool StorySceneActive() {
    const PlotPointScenes* scenes = PlotPointScenes::instance();
    return scenes != nullptr && scenes->activeStorySceneCount() >= 1;
}

GameScreenManager* Screens() {
    // Null when there is no screen manager or it is of another class; TapsAllowed then leaves its
    // checks out.
    return dynamic_cast<GameScreenManager*>(ScreenManager::instance());
}

}  // namespace

MapPanelItem::MapPanelItem() {
    // Update looks after the collect button, LateUpdate does the deferred refresh, so both are
    // needed.
    SetLateUpdateEnabled(true);
    SetUpdateEnabled(true);
}

MapPanelItem::~MapPanelItem() = default;

// --- setup -----------------------------------------------------------------------

void MapPanelItem::ShowAffordable(Engine::Button* button, bool affordable) {
    if (button == nullptr)
        return;
    auto* image = button->node()->GetComponent<Engine::Image>();
    if (image == nullptr)
        return;
    // Starts from the colour remembered in Setup and not from the one on the image, so repeated
    // calls do not darken the button further. A button other than the buy button takes the upgrade
    // button's colour.
    const Engine::Color normal = button == buyButton.Get() ? buyButtonColor_ : upgradeButtonColor_;
    Engine::Color shown = normal;
    if (!affordable) {
        // Halfway to its own grey, and darker: the colour still tells the
        // button apart, the dullness says it cannot be used yet.
        const float grey = 0.3f * normal.r + 0.59f * normal.g + 0.11f * normal.b;
        const auto dull = [grey](float channel) { return (channel + grey) * 0.5f * 0.7f; };
        // For the colour (1, 0.5, 0) the grey is 0.3 + 0.295 = 0.595, and the channels become
        // about 0.56, 0.38 and 0.21. Alpha is kept.
        shown = {dull(normal.r), dull(normal.g), dull(normal.b), normal.a};
    }
    // The refresh runs often, so the image is written to only when its colour really changes.
    if (!(image->color == shown))
        image->color = shown;
}

const MapServices& MapPanelItem::services() const {
    // One shared default set stands in when there is no map, so callers can ask for a service and
    // need to test only that service for null.
    static const MapServices none;
    return mapScreen_ != nullptr ? mapScreen_->services() : none;
}

void MapPanelItem::Setup(std::shared_ptr<BusinessData> data, BusinessOrientation orientation,
                         MapPanelHost* mapScreen) {
    mapScreen_ = mapScreen;
    if (MapCameraCrewParent* host = mapCameraCrewParent.Get())
        if (auto* map = dynamic_cast<GameMapScreen*>(mapScreen))
            host->Setup(map->liquorAdController.Get());
    // The panel stays without a business after this return, and the methods that test for one do
    // nothing.
    if (data == nullptr) {
        Moorfield::Core::Debug::LogError("[MapPanelItem] set up without business data");
        return;
    }
    const PlayerBusinesses* players = PlayerBusinesses::instance();
    // The record is read here before the next step moves the pointer away; in the other order this
    // would dereference null.
    business_ = players ? std::dynamic_pointer_cast<Business>(players->GetBusinessFromData(*data)) : nullptr;
    businessData_ = std::move(data);
    businessOrientation_ = orientation;
    if (debugText)
        debugText->SetText("");
    if (businessNameText)
        businessNameText->SetText(businessData_->displayName());

    // The upgrade controller reads the business, its data and the orientation back from this
    // panel, so those must be stored before Init is called.
    displayController_ = node()->GetComponent<MapPanelBusinessUpgradeController>();
    if (auto* controller = displayController_.Get()) {
        controller->Init(services());
        controller->SetSignOrientation();
    }

    if (buyButton)
        subscriptions_.push_back(buyButton->onClick.Subscribe([this] { BuyButtonTapped(); }));
    // The upgrade button sits on the speech bubble's own node, so showing or hiding the bubble
    // does the same to the button.
    upgradeButton_ = levelSpeechBubble ? levelSpeechBubble->GetComponent<Engine::Button>() : nullptr;
    // The colours are taken before the first refresh, which may dull the buttons; taken later, a
    // dulled colour would pass for the normal one.
    if (buyButton)
        if (const auto* image = buyButton->node()->GetComponent<Engine::Image>())
            buyButtonColor_ = image->color;
    if (upgradeButton_.Get())
        if (const auto* image = upgradeButton_->node()->GetComponent<Engine::Image>())
            upgradeButtonColor_ = image->color;
    if (auto* upgrade = upgradeButton_.Get())
        subscriptions_.push_back(upgrade->onClick.Subscribe([this] { UpgradeButtonTapped(); }));
    if (timer)
        timer->Setup(business_);
    if (collectButton)
        if (auto* collect = collectButton->GetComponent<Engine::Button>())
            subscriptions_.push_back(collect->onClick.Subscribe([this] { CollectPayoutTapped(); }));
    if (autoCollectBuyButton)
        subscriptions_.push_back(autoCollectBuyButton->onClick.Subscribe([this] { BuyAutoCollectTapped(); }));

    // The button listeners above stay subscribed, but their handlers return at once without a
    // business.
    if (business_ == nullptr) {
        Moorfield::Core::Debug::LogError("[MapPanelItem] no player business for " +
                                         businessData_->assetName());
        return;
    }
    Business& owned = *business_;
    subscriptions_.push_back(owned.onProductionCompleted.Subscribe([this](Business& completed) {
        if (completed.GetTimerDuration() > kFastCycleSeconds)
            UpdateDisplay(true);
    }));
    // The customers appear at once, with their effect, while the reward sequence runs as a routine
    // beside it.
    subscriptions_.push_back(owned.onBreakpointReached.Subscribe([this](const Business::Breakpoint& reached) {
        if (business_)
            SetCustomersVisible(business_->level(), true);
        if (businessData_)
            StartRoutine(BreakpointSequence(reached, SeasonEntry(*businessData_)));
    }));
    // Purchase and build are separate steps, so the level-up bubble appears only if the business
    // already counts as built.
    subscriptions_.push_back(owned.onPurchased.Subscribe([this](AbstractBusiness&) {
        StartRoutine(NewBusinessSequence());
        showLevelUpButton_ = business_ && business_->isBuilt();
        UpdateSpeechBubble();
    }));
    subscriptions_.push_back(owned.onBusinessBuilt.Subscribe([this](Business& built) {
        if (mapScreen_)
            mapScreen_->ShowBusinessBuild(built);
    }));
    subscriptions_.push_back(owned.onUpgraded.Subscribe([this](IUpgradeable&) {
        if (timerPulse)
            timerPulse->Play();
        if (levelPulse)
            levelPulse->Play();
    }));
    subscriptions_.push_back(owned.onUpgradeMultiplierUpdated.Subscribe(
        [this](Business& changed) { changed.RecalculateProductionStartTime(); }));

    // Production starts after the subscriptions are in place, so an event raised by it reaches the
    // panel.
    owned.StartProduction();
    // The characters need their business before the refresh below asks them to update.
    if (characters)
        characters->Setup(business_, services().trades.Get());
    if (progressBarAnimator)
        progressBarAnimator->SetTrigger("Idle");
    // Done at once, so that the panel is right before its first frame, and without the effect, as
    // the customers shown now are not new.
    ForceUpdateDisplay(false);

    // Cash can change many times in a frame; UpdateDisplay just sets flags, so that still costs
    // one refresh.
    if (Wallet* wallet = Wallet::instance())
        subscriptions_.push_back(
            wallet->onCashChanged().Subscribe([this](double, double) { UpdateDisplay(true); }));
    if (UserDataService* players = UserDataService::instance()) {
        subscriptions_.push_back(players->onCurrencyOffsetChanged().Subscribe(
            [this](UserDataCurrency currency, UserDataContent content) {
                const ContentMode* mode = ContentMode::instance();
                // Offsets of other currencies or of a content mode that is not being played do not
                // change what this panel can afford.
                if (currency == UserDataCurrency::Cash && mode != nullptr && content == mode->contentMode())
                    UpdateDisplay(true);
            }));
        subscriptions_.push_back(players->onAscensionStarted().Subscribe([this] {
            UpdateDisplay(true);
            UpdateSpeechBubble();
        }));
    }
    if (PlayerCollection* collection = PlayerCollection::instance())
        subscriptions_.push_back(collection->onCharacterAdded().Subscribe([this] {
            showLevelUpButton_ = business_ && business_->isBuilt();
            UpdateDisplay(true);
        }));
    if (TradeService* trades = services().trades.Get())
        subscriptions_.push_back(
            trades->onTradeAvailable.Subscribe([this](const std::shared_ptr<AbstractCharacterData>&) {
                // The event's character is ignored: HasTrade checks the player's current trade
                // against this business, so panels without the wanted character stay untouched.
                if (HasTrade()) {
                    if (characters)
                        characters->ShowTrade();
                    UpdateDisplay(true);
                }
            }));
    if (GoalProgress* goals = GoalProgress::instance())
        subscriptions_.push_back(goals->onGoalCompleted().Subscribe([this] { UpdateDisplay(true); }));
    if (MultiBuyService* multiBuy = services().multiBuy.Get())
        subscriptions_.push_back(multiBuy->OnMultiBuyStateChanged.Subscribe([this] {
            // The buying mode changes both the number of levels and the price shown on the button.
            UpdateDisplay(true);
            UpdateSpeechBubble();
        }));

    showLevelUpButton_ = owned.isBuilt();
    UpdateSpeechBubble();
    RefreshNotifications();
    // The first image found under the boss container is hidden from the start.
    if (bossContainer)
        if (auto* marker = bossContainer->GetComponentInChildren<Engine::Image>())
            SetActive(marker->node(), false);
    // Both flags prepare CheckForStall. An already automated business is recorded as seen, and the
    // second flag, which holds "built at set-up" despite its name, makes the first check pass
    // without acting.
    wasAutoCollecting_ = owned.hasAutoCollect();
    wasBusinessLocked_ = owned.isBuilt();
}

void MapPanelItem::OnEnable() {
    // The component may be enabled before Setup, when there is nothing to show yet.
    if (business_)
        UpdateDisplay(true);
}

void MapPanelItem::OnDestroy() {
    // The notification is keyed by the collect button's address, so it is taken off while that
    // button can still be named; otherwise the map would keep an entry for a panel that is gone.
    if (mapScreen_ != nullptr && collectButton)
        if (MapNotificationsPanel* notifications = mapScreen_->notificationsPanel())
            if (notifications->IsNotificationRegistered(collectButton.Get()))
                notifications->RemoveNotification(collectButton.Get());
    // The listeners capture this panel, so they are dropped before its state is released.
    Unsubscribe();
    if (characters)
        characters->Cleanup();
    business_.reset();
}

void MapPanelItem::Unsubscribe() {
    subscriptions_.clear();
}

// --- display -----------------------------------------------------------------------

void MapPanelItem::UpdateDisplay(bool showCustomerEffect) {
    if (business_ == nullptr)
        return;
    // Marks the panel for LateUpdate, so several changes in one frame lead to one refresh.
    updateDisplayAtEndOfFrame_ = true;
    // The effect is combined with "or": a request with true followed by one with false in the same
    // frame still shows the glow.
    showCustomerEffectOnUpdateDisplay_ = showCustomerEffectOnUpdateDisplay_ || showCustomerEffect;
}

void MapPanelItem::ForceUpdateDisplay(bool showCustomerEffect) {
    if (business_ == nullptr)
        return;
    Business& owned = *business_;
    // Read once, so the price checks of this refresh use the same balance.
    const double cash = CashWithOffset();
    const std::shared_ptr<ActiveBusinessData> entry = SeasonEntry(*businessData_);
    if (characters)
        characters->UpdateCharacterDisplay();

    if (owned.isBuilt()) {
        SetActive(buyButton, false);
        SetActive(upgradeButton_.Get() ? upgradeButton_->node() : nullptr, true);
        // GetCost fills in the quantity. Without the service it stays 0, and the button is
        // switched off with no price.
        int32_t quantity = 0;
        double cost = 0;
        int32_t available = 0;
        if (MultiBuyService* multiBuy = services().multiBuy.Get()) {
            cost = multiBuy->GetCost(owned, true, quantity);
            available = multiBuy->GetNumberAvailableLevelUps(multiBuy->multiBuyState(), owned, true);
        }
        if (quantity < 1) {
            if (upgradeButton_.Get())
                upgradeButton_->SetInteractable(false);
            ShowAffordable(upgradeButton_.Get(), false);
            if (updgradeCostText)
                updgradeCostText->SetText("");
        } else {
            // Cash equal to the price is enough: 100 against a cost of 100 enables the button.
            if (upgradeButton_.Get())
                upgradeButton_->SetInteractable(cash >= cost);
            ShowAffordable(upgradeButton_.Get(), cash >= cost);
            if (updgradeCostText)
                updgradeCostText->SetText(CostText(cost));
        }
        if (updgradeMultiplierText)
            updgradeMultiplierText->SetText(quantity > 0 ? std::to_string(quantity) : std::string());
        if (levelProgressBar)
            levelProgressBar->SetProgress(owned.NextBreakpointProgressRatio());
        // The second bar previews where the level progress would stand after the level-ups now
        // available.
        if (levelAddedCustomerProgressBar)
            levelAddedCustomerProgressBar->SetProgress(
                owned.NextBreakpointProgressRatioWithAddedCustomers(available));
        SetActive(levelObject.Get(), true);
        if (timer) {
            // The timer stays hidden during the sparkle sequence but is still updated, so it is
            // current when it returns.
            SetActive(timer->node(), !inSparkleSequence_);
            timer->UpdateDisplay();
            if (timer->permanentDisplayDone)
                timer->ShowPayoutCapsule(true);
        }
        SetCustomersVisible(owned.level(), showCustomerEffect);
        if (levelText)
            levelText->SetText(std::to_string(owned.level()));
    } else {
        // An unbuilt business shows the buy button with its price; the level display, automation
        // button, payout capsule and customers are put away.
        SetActive(levelSpeechBubble.Get(), false);
        SetActive(buyButton, true);
        const double buyingCost = businessData_->buyingCost();
        if (buyingCostText)
            buyingCostText->SetText(CostText(buyingCost));
        if (buyButtonBuildText)
            buyButtonBuildText->SetText("BUILD!");
        if (buyButton)
            buyButton->SetInteractable(cash >= buyingCost);
        ShowAffordable(buyButton.Get(), cash >= buyingCost);
        SetActive(buyButtonNotification, cash >= buyingCost);
        SetActive(levelObject.Get(), false);
        SetActive(autoCollectBuyButton, false);
        if (timer) {
            timer->UpdateDisplay();
            SetActive(timer->node(), true);
            timer->ShowPayoutCapsule(false);
        }
        SetCustomersVisible(0, false);
    }

    if (collectButton) {
        // The button is touched only when its state differs from whether cash is waiting. During a
        // story scene waiting cash does not bring it up unless the scene points at it; a button
        // already up is taken down by Update.
        if (inSparkleSequence_)
            SetActive(collectButton.Get(), false);
        else if (collectButton->activeSelf() != owned.IsCashWaiting()) {
            const bool lifted =
                mapScreen_ != nullptr && mapScreen_->IsActivePlotPointButton(collectButton.Get());
            SetActive(collectButton.Get(), owned.IsCashWaiting() && (!StorySceneActive() || lifted));
        }
    }

    // Without a season entry the automation button is left as it is here; for an unbuilt business
    // it was already hidden above.
    if (autoCollectBuyButton && entry) {
        const GoalProgress* goals = GoalProgress::instance();
        const int32_t completed = goals ? goals->completedGoals() : 0;
        // The offer needs a built business without automation and enough completed goals: a
        // minimum of 3 with 2 completed hides it, while a minimum below 1 asks for none. It also
        // waits for the sparkle sequence and a pending goal story to pass.
        const bool show = !owned.hasAutoCollect() && owned.isBuilt() && entry->canAutoCollect &&
                          (entry->autoCollectMinimumGoal < 1 || completed >= entry->autoCollectMinimumGoal) &&
                          !inSparkleSequence_ && !(goals != nullptr && goals->goalPlotPointPending());
        SetActive(autoCollectBuyButton, show);
        // A look left unset keeps the picture the button's blueprint gives it.
        const auto& look = entry->canAutoCollect && StoredCash() >= AutoCollectCost(*entry)
                               ? automationAvailable
                               : automationNotAvailable;
        if (show && automationIcon && look)
            automationIcon->SetSprite(look);
    }
}

bool MapPanelItem::automationAffordable() const {
    const std::shared_ptr<ActiveBusinessData> entry = businessData_ ? SeasonEntry(*businessData_) : nullptr;
    // Answers for the price and the season's permission alone; the goal minimum and existing
    // automation are checked in ForceUpdateDisplay.
    return entry != nullptr && entry->canAutoCollect && StoredCash() >= AutoCollectCost(*entry);
}

double MapPanelItem::AutoCollectCost(const ActiveBusinessData& entry) {
    // A cost that is not set counts as free, so the automation is affordable even with an empty
    // wallet.
    if (!entry.autoCollectCost.isSet())
        return 0;
    const double cost = entry.autoCollectCost.Evaluate({}, false);
    // A cost that is not a number becomes infinite, so no finite balance reaches it.
    return std::isnan(cost) ? HUGE_VAL : cost;
}

void MapPanelItem::SetCustomersVisible(int32_t businessLevel, bool allowNewEffect) {
    if (!customerContainer)
        return;
    const DataManager* data = DataManager::instance();
    const CoreConfigurationData* configuration = data ? data->coreConfigurationData() : nullptr;
    // Level 0 or missing configuration gives 0, which hides the customers.
    const int32_t shown =
        businessLevel > 0 && configuration ? configuration->GetCustomerLevel(businessLevel) : 0;
    int32_t index = 0;
    for (Engine::Node* child : customerContainer->node()->children()) {
        // The first children are the visible ones: with 3 to show out of 5, indexes 0 to 2 are
        // active. The count goes up before the early continue, so unchanged children are counted
        // too.
        const bool active = index++ < shown;
        if (child->activeSelf() == active)
            continue;
        child->SetActive(active);
        // Reached only by a child that has just been switched on, so customers already standing
        // there do not glow again.
        if (active && allowNewEffect)
            if (auto* animator = child->GetComponent<Engine::Animator>())
                animator->SetTrigger("Glow");
    }
}

void MapPanelItem::UpdateSpeechBubble() {
    SetActive(levelSpeechBubble.Get(), business_ != nullptr && business_->isBuilt());
}

// --- operations of the map and its sequences ------------------------------------------

void MapPanelItem::StartBusinessProduction() {
    if (business_)
        business_->StartProduction();
}

void MapPanelItem::HideHudElements(bool hideTimer) {
    // Nothing is remembered here: a later refresh, or Update for the collect button, can bring
    // these back unless the sparkle sequence has been started.
    SetActive(collectButton.Get(), false);
    if (hideTimer && timer)
        SetActive(timer->node(), false);
    SetActive(autoCollectBuyButton, false);
}

void MapPanelItem::StartBusinessSparkle() {
    // While this is set, refreshes keep the timer, collect button and automation button hidden.
    // UpdateAfterBusinessSparkle has to follow, or they stay away.
    inSparkleSequence_ = true;
}

void MapPanelItem::UpdateAfterBusinessSparkle() {
    inSparkleSequence_ = false;
    UpdateDisplay(true);
}

void MapPanelItem::UpdateAfterEventTransition() {
    // The breakpoints are renewed before the refresh is requested, because the level bars are
    // drawn from the progress towards them.
    if (business_)
        business_->UpdateBreakpoints();
    UpdateDisplay(true);
}

void MapPanelItem::UpdateAfterGoalComplete() {
    UpdateDisplay(true);
}

void MapPanelItem::BuildBusiness(int32_t /*newBusinessLevel*/) {
    // Does not build anything itself: it plays the smoke and shows the level-up bubble if the
    // business counts as built. The level argument is not used.
    showLevelUpButton_ = business_ != nullptr && business_->isBuilt();
    if (mapScreen_)
        mapScreen_->PlayBusinessSmoke(*this);
    SetActive(levelSpeechBubble.Get(), showLevelUpButton_);
}

const std::vector<std::shared_ptr<CharacterData>>* MapPanelItem::AssociatedCharacters() const {
    const DataManager* data = DataManager::instance();
    // The list belongs to the data manager and is null when that or the business data is missing.
    return data && businessData_ ? data->GetAssociatedCharacters(businessData_.get()) : nullptr;
}

// Shows a character directly in its slot without asking whether the player owns it; the next
// character update decides by ownership again.
void MapPanelItem::RevealCharacter(const CharacterData& character) {
    const auto* associated = AssociatedCharacters();
    if (associated == nullptr || !characters)
        return;
    for (size_t i = 0; i < associated->size() && i < 2; ++i) {
        if ((*associated)[i].get() != &character)
            continue;
        Engine::Image* image = characters->GetNthCharacterImage(int32_t(i));
        if (image == nullptr)
            continue;
        image->preserveAspect = true;
        // Without an icon the image keeps the picture it has and is still shown.
        if (std::shared_ptr<Engine::Sprite> sprite = character.GetDisplayIcon())
            image->SetSprite(std::move(sprite));
        Engine::Node* view = image->node();
        view->SetActive(true);
        Engine::Transform* transform = Engine::GetTransform(view);
        // A panel with the right orientation mirrors the character with an x scale of -1.
        transform->localScale.x = businessOrientation_ == BusinessOrientation::Right ? -1.0f : 1.0f;
        if (mapScreen_)
            mapScreen_->ShowCharacterSparkle(transform->position(),
                                             view->GetComponent<Engine::RectTransform>());
    }
}

bool MapPanelItem::ContainsCharacter(const CharacterData& character) const {
    const auto* associated = AssociatedCharacters();
    if (associated == nullptr)
        return false;
    // Compares addresses, so a copy of the same character's record is not recognised.
    for (const auto& candidate : *associated)
        if (candidate.get() == &character)
            return true;
    return false;
}

std::vector<Engine::Node*> MapPanelItem::GetCharacterObjects() const {
    return characters ? characters->GetCharacterImages() : std::vector<Engine::Node*>{};
}

void MapPanelItem::AllowUpgradeAnimation(bool allow) {
    // Does nothing without an animator, which is the case after an upgrade has been cleared away
    // in two-building mode.
    if (auto* controller = displayController_.Get())
        if (Engine::Animator* animator = controller->BusinessUpgradeAnimator())
            animator->SetBool(MapPanelBusinessUpgradeController::CanShowUpgradeAnimHash, allow);
}

bool MapPanelItem::HasTrade() const {
    if (business_ == nullptr)
        return false;
    const PlayerTrades* trades = PlayerTrades::instance();
    const ContentMode* mode = ContentMode::instance();
    if (trades == nullptr || mode == nullptr)
        return false;
    // The trade is looked up for the content mode being played, so a trade in another mode does
    // not count.
    const std::shared_ptr<TradeState> state = trades->GetTradeState(mode->contentMode());
    const std::shared_ptr<TradeData> trade = state ? state->currentTradeData() : nullptr;
    const auto* associated = AssociatedCharacters();
    if (trade == nullptr || associated == nullptr)
        return false;
    const std::shared_ptr<AbstractCharacterData> wanted = trade->tradeCharacter();
    // The whole list is searched, not just the first two, so this can be true for a character that
    // has no bubble on the panel.
    for (const auto& candidate : *associated)
        if (wanted != nullptr && candidate.get() == wanted.get())
            return true;
    return false;
}

// --- taps ----------------------------------------------------------------------------

bool MapPanelItem::TapsAllowed() const {
    // Taps are refused while the map has its buttons off or a sparkle or reveal sequence runs. A
    // missing map or screen manager refuses nothing.
    if (mapScreen_ != nullptr &&
        (!mapScreen_->canUseScreenButtons() || mapScreen_->businessSparkleSequenceActive()))
        return false;
    if (const GameScreenManager* screens = Screens())
        if (screens->inCharacterRevealSequence || screens->inBusinessSparkleSequence)
            return false;
    return true;
}

void MapPanelItem::BuyButtonTapped() {
    if (business_ == nullptr || !TapsAllowed())
        return;
    // Buying takes two steps: the first tap purchases, and a tap on a purchased but unbuilt
    // business builds it. The buy button stays up until the business is built.
    if (business_->purchased())
        business_->Build(true, false);
    else
        business_->Purchase();
    // Reward sequences that are still playing are cut short, so they do not run on over the new
    // building.
    if (LootService* loot = LootService::instance())
        loot->InterruptBreakpointSequences();
    showLevelUpButton_ = business_->isBuilt();
    UpdateDisplay(true);
}

void MapPanelItem::UpgradeButtonTapped() {
    if (business_ == nullptr || !TapsAllowed())
        return;
    MultiBuyService* multiBuy = services().multiBuy.Get();
    if (multiBuy == nullptr)
        return;
    int32_t quantity = 0;
    // The price is asked for again at the tap, since the one on the button dates from the last
    // refresh.
    const double cost = multiBuy->GetCost(*business_, true, quantity);
    // The business pays; a purchase the cash (with pending offsets) cannot
    // cover is refused here, so a coin flight never buys on credit.
    if (quantity >= 1 && cost <= CashWithOffset())
        business_->AddCustomers(quantity, cost);
    UpdateDisplay(true);
    if (sparkUpgradeAnimator)
        sparkUpgradeAnimator->SetTrigger("Sparkle");
    if (progressBarAnimator)
        progressBarAnimator->SetTrigger("GlowShort");
}

// Books the waiting cash, sends the coins, starts the next cycle and hides the button, in that
// order.
void MapPanelItem::CollectPayoutTapped() {
    // Only a waiting cycle pays: a second press, or a scripted one, finds none.
    if (business_ == nullptr || !business_->IsCashWaiting())
        return;
    Business& owned = *business_;
    // The business books the cash with its checks; the panel only shows what it booked.
    const double amount = owned.CollectProduction(true);
    // The coins fly to the HUD without holding the cash back from it. Held
    // until the last coin landed (about a second), the HUD, the prices and the
    // level-up buttons trailed the balance by every collect of that second, so
    // in fast play the HUD showed a fraction of what the goal panel counted.
    if (amount > 0)
        if (LootExplosion* explosion = LootExplosion::instance()) {
            // Read while the collect button is still up, so the coins leave from where the player
            // tapped; without a button they leave from the panel.
            const Engine::Vector3 from =
                Engine::GetTransform(collectButton.Get() ? collectButton.Get() : node())->position();
            explosion->Explode(LootExplosion::LootType::cash, amount, from, "Products", -1, nullptr);
        }
    owned.StartProduction();
    // Hidden right away and not at the end of the frame, so the button does not linger after its
    // cash is gone.
    SetActive(collectButton.Get(), false);
}

void MapPanelItem::BuyAutoCollectTapped() {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr || business_ == nullptr)
        return;
    // The dialog opens later, when the panel may already be gone, so the callbacks hold a
    // reference they can test and not the raw pointer.
    Engine::Ref<MapPanelItem> self(this);
    screens->ShowDialogAsync(
        AutoCollectOffer::kLookupKey, true, false,
        [self](Engine::Component* dialog) {
            MapPanelItem* panel = self.Get();
            // The dialog must be both: DialogBase provides the closing event and AutoCollectOffer
            // takes the business. If either cast fails nothing is shown, and the error is logged
            // only while the panel still exists.
            auto* closing = dynamic_cast<DialogBase*>(dialog);
            auto* offer = dynamic_cast<AutoCollectOffer*>(dialog);
            if (panel == nullptr || closing == nullptr || offer == nullptr) {
                if (panel != nullptr)
                    Moorfield::Core::Debug::LogError("[MapPanelItem] the automation dialog is not an offer");
                return;
            }
            // Closing the dialog refreshes the panel, as the automation may have been bought in
            // it. The subscription is kept with the others, so Unsubscribe ends it.
            panel->subscriptions_.push_back(closing->onClosed.Subscribe([self](DialogBase*) {
                if (MapPanelItem* alive = self.Get())
                    alive->UpdateDisplay(true);
            }));
            offer->Show(panel->business_);
        },
        -1);
}

// --- frame -----------------------------------------------------------------------------

void MapPanelItem::Update() {
    // Keeps the debug text hidden even if something has switched it on.
    SetActive(debugText, false);
    if (business_ == nullptr || !collectButton)
        return;
    Engine::Node* collect = collectButton.Get();
    // Runs in each frame, so a button that was already up when the scene began is hidden too. The
    // one the scene points at is let through to the check below.
    if (StorySceneActive() && !(mapScreen_ != nullptr && mapScreen_->IsActivePlotPointButton(collect))) {
        SetActive(collect, false);
        return;
    }
    // The button's own flags first: the business is asked only while the button is down.
    if (!collect->activeSelf() && !inSparkleSequence_ && !business_->IsProducing() &&
        business_->IsCashWaiting())
        collect->SetActive(true);
}

void MapPanelItem::LateUpdate() {
    if (updateDisplayAtEndOfFrame_) {
        // The flags are copied and cleared before the refresh, so a request made during it is kept
        // for the next frame and not lost.
        const bool effect = showCustomerEffectOnUpdateDisplay_;
        updateDisplayAtEndOfFrame_ = false;
        showCustomerEffectOnUpdateDisplay_ = false;
        ForceUpdateDisplay(effect);
    }
    // Runs before the clock is read below, so it compares the business with the time of the
    // previous frame.
    CheckForStall();
    // The time is for the next frame's stall check, which reads it only once
    // it has seen the business automated (a set-up that sees it so skips its
    // next check): the clock is read only then.
    if (wasAutoCollecting_)
        cachedNowTime_ = UnixTimerService::SafeNow();
    // Checked in each frame because stored cash and trades can change the answer without a
    // refresh; the map's panel is called only when the answer changes.
    RefreshNotifications();
}

void MapPanelItem::CheckForStall() {
    if (business_ == nullptr || !business_->isBuilt())
        return;
    // Uses up the flag from Setup, so a business that was already built gets one frame before its
    // first stall check.
    if (wasBusinessLocked_) {
        wasBusinessLocked_ = false;
        return;
    }
    Business& owned = *business_;
    if (owned.hasAutoCollect()) {
        // When automation is first seen, no time has been cached yet. Setting the flag makes
        // LateUpdate read the clock in this same frame, and the check proper begins with the next
        // one.
        if (!wasAutoCollecting_) {
            wasAutoCollecting_ = true;
            return;
        }
        // Either a stall or a mismatch with the cached time sets an automated business going
        // again.
        if (owned.HasAutomatedBusinessStall() || owned.HasAutomatedBusinessTimeTravelled(cachedNowTime_))
            owned.UnStallAutomatedBusiness();
    } else if (owned.HasNonAutomatedBusinessStall()) {
        owned.UnStallNonAutomatedBusiness();
    }
}

void MapPanelItem::RefreshNotifications() {
    if (business_ == nullptr || mapScreen_ == nullptr || !collectButton)
        return;
    MapNotificationsPanel* notifications = mapScreen_->notificationsPanel();
    if (notifications == nullptr)
        return;
    Business& owned = *business_;
    // A trade for one of its characters comes first. Otherwise a built business is marked only
    // while cash waits, and an unbuilt one without waiting cash when the stored balance covers its
    // price: 100 stored against a price of 100 is enough.
    bool wanted = false;
    if (HasTrade())
        wanted = true;
    else if (const bool waiting = owned.IsCashWaiting(); waiting || owned.isBuilt())
        wanted = waiting;
    else
        wanted = StoredCash() >= businessData_->buyingCost();
    // The address of the collect button serves as the key, here and in OnDestroy, so both must use
    // the same node.
    const void* key = collectButton.Get();
    // Adding or removing happens only on a change, so calling this in each frame does not register
    // the panel twice.
    if (wanted == notifications->IsNotificationRegistered(key))
        return;
    if (wanted)
        notifications->AddNotification(key, node(), collectButton->GetComponent<Engine::RectTransform>());
    else
        notifications->RemoveNotification(key);
}

// --- reward presentations ---------------------------------------------------------------

std::string MapPanelItem::GetSourceForTelvarEvent() {
    return "Breakpoint";
}
std::string MapPanelItem::GetSubSourceForTelvarEvent() {
    // Without business data the name is an empty string, as in the other name methods below.
    return businessData_ ? businessData_->assetName() : std::string();
}
std::string MapPanelItem::GetItemTypeForTelvarEvent() {
    return "business";
}
std::string MapPanelItem::GetItemNameForTelvarCurrencyEvent() {
    // The currency event carries the display name, while the card event uses the asset name.
    return businessData_ ? businessData_->displayName() : std::string();
}
std::string MapPanelItem::GetItemNameForTelvarCardEvent() {
    return businessData_ ? businessData_->assetName() : std::string();
}
void MapPanelItem::PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence) {
    // The timer plays the sequence and gets the orientation as a number. Without a timer the
    // sequence is dropped.
    if (timer)
        timer->PlayLootSequence(std::move(sequence), static_cast<int32_t>(businessOrientation_));
}
Engine::Node* MapPanelItem::GetLootRewardParent() {
    // Null when no reward parent is set, so the caller has to be ready for that.
    return breakpointRewardParent ? breakpointRewardParent->node() : nullptr;
}
void MapPanelItem::InterruptBreakpointSequence() {
    if (timer)
        timer->InterruptBreakpointSequence();
}

void MapPanelItem::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        // Each string is the name its field is registered under and repeats the member's spelling,
        // including "updgrade"; correcting one side alone would leave the two apart.
        F::Register<MapPanelItem, Engine::SerializableComponent>(
            "MapPanelItem",
            {F::Field("businessContainer", &MapPanelItem::businessContainer),
             F::Field("buyButton", &MapPanelItem::buyButton),
             F::Field("buyingCostText", &MapPanelItem::buyingCostText),
             F::Field("buyButtonNotification", &MapPanelItem::buyButtonNotification),
             F::Field("buyButtonBuildText", &MapPanelItem::buyButtonBuildText),
             F::Field("levelSpeechBubble", &MapPanelItem::levelSpeechBubble),
             F::Field("sparkUpgradeAnimator", &MapPanelItem::sparkUpgradeAnimator),
             F::Field("businessSignContainer", &MapPanelItem::businessSignContainer),
             F::Field("updgradeCostText", &MapPanelItem::updgradeCostText),
             F::Field("updgradeMultiplierText", &MapPanelItem::updgradeMultiplierText),
             F::Field("timer", &MapPanelItem::timer),
             F::Field("levelObject", &MapPanelItem::levelObject),
             F::Field("levelText", &MapPanelItem::levelText),
             F::Field("levelProgressBar", &MapPanelItem::levelProgressBar),
             F::Field("levelAddedCustomerProgressBar", &MapPanelItem::levelAddedCustomerProgressBar),
             F::Field("levelPulse", &MapPanelItem::levelPulse),
             F::Field("timerPulse", &MapPanelItem::timerPulse),
             F::Field("collectButton", &MapPanelItem::collectButton),
             F::Field("autoCollectBuyButton", &MapPanelItem::autoCollectBuyButton),
             F::Field("characters", &MapPanelItem::characters),
             F::Field("customerContainer", &MapPanelItem::customerContainer),
             F::Field("bossContainer", &MapPanelItem::bossContainer),
             F::Field("businessSparkleLoc", &MapPanelItem::businessSparkleLoc),
             F::Field("upgradeFloatingTextLoc", &MapPanelItem::upgradeFloatingTextLoc),
             F::Field("breakpointRewardParent", &MapPanelItem::breakpointRewardParent),
             F::Field("progressBarAnimator", &MapPanelItem::progressBarAnimator),
             F::Field("progressBarSparkleAnimator", &MapPanelItem::progressBarSparkleAnimator),
             F::Field("automationIcon", &MapPanelItem::automationIcon),
             F::Field("debugText", &MapPanelItem::debugText),
             F::Field("businessNameText", &MapPanelItem::businessNameText),
             F::Field("mapCameraCrewParent", &MapPanelItem::mapCameraCrewParent)});
        return true;
    }();
    (void)once;
}
