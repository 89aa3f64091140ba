/*
 * Shows a price and a requirement for automating one business, and decides from the current state
 * what its action button does. Show looks up the season's entry for the business, fills the labels
 * and the icon, and ends in UpdateState, which picks the state, the visible panels and a member
 * function pointer for the button. A cash subscription runs UpdateState again on each change until
 * OnClosed drops it. The click handler calls whatever the pointer holds, so the actions that need
 * particular data check it themselves. Show has to run before the other steps, because they read
 * the business and the entry it stores.
 */
#include "map/BuyAutoCollectDialog.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "assets/AssetManager.h"
#include "characters/CharacterTexts.h"
#include "characters/ports/CharacterUpgradeSetup.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/business/Business.h"
#include "economy/ports/ICharacter.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "goals/ports/GoalProgress.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/ActiveBusinessData.h"
#include "goals/records/SeasonData.h"
#include "map/MapTexts.h"
#include "player/ports/PlayerCollection.h"
#include "store/ports/StoreSections.h"
#include "ui/DialogParts.h"
#include "ui/GameScreenManager.h"
#include "ui/GrayScaleUI.h"
#include "ui/ports/AudioController.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace {

// Put in front of the requirement line by SetRequirementColour, one for a met requirement and one
// for an unmet one.
constexpr const char* kMetColour = "<#000000FF>";
constexpr const char* kNotMetColour = "<#900000FF>";

// Fallback used by Show when the dialog has no material of its own. Without a data manager or a
// core configuration the result is null, and the icon then keeps its normal look even when grey is
// asked for.
std::shared_ptr<Engine::Material> CoreGrayScaleMaterial() {
    const DataManager* data = DataManager::instance();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    return core != nullptr ? Moorfield::Services::AssetManagement::LoadedAsset(core->grayScale.get())
                           : nullptr;
}

// An unset reference is skipped, so a blueprint may leave out a panel without breaking
// UpdateState.
void SetShownBuyAutoCollectDialog(const Engine::NodeReference& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

// A missing screen manager is logged and nothing is thrown, so the calling action still goes on to
// its remaining steps.
void ShowScreen(ScreenID id) {
    if (GameScreenManager* screens = GameScreenManager::instance())
        screens->ShowScreen(id);
    else
        Debug::LogWarning("[BuyAutoCollectDialog] no screen manager: the screen is not shown");
}

}  // namespace

BuyAutoCollectDialog::BuyAutoCollectDialog() {
    unloadAssetAfterClose = true;
    dialogLayer = UNDEFINED_DIALOG_LAYER;
}

BuyAutoCollectDialog::~BuyAutoCollectDialog() = default;

// Both handlers capture this, so their subscriptions are kept as members of the dialog.
void BuyAutoCollectDialog::Awake() {
    _buyClick = DialogParts::OnClick(_buyButton, [this] { HandleActionButtonPressed(); });
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPress(); });
}

void BuyAutoCollectDialog::Show(std::shared_ptr<Business> business) {
    const std::shared_ptr<Engine::Material> grey =
        _grayscaleMaterial ? _grayscaleMaterial : CoreGrayScaleMaterial();
    // A private copy, because SetIconGrey writes a property on it; writing to the shared material
    // would change everything else drawn with it.
    _grayscaleInstance = grey ? std::make_shared<Engine::Material>(*grey) : nullptr;
    // The amounts passed by the event are ignored, since UpdateState reads the wallet itself.
    // Assigning to the member replaces the subscription of an earlier Show.
    if (Wallet* wallet = Wallet::instance())
        _cashChanged = wallet->onCashChanged().Subscribe([this](double, double) { UpdateState(); });

    _business = std::move(business);
    // Cleared first, so that a failed lookup can't leave the entry of a previously shown business
    // behind. Without an entry the dialog still opens: the cost is -1 and the requirement counts
    // as unmet, which leads to the Unlock state.
    _activeBusinessData = nullptr;
    const BusinessData* definition = _business ? _business->businessData() : nullptr;
    if (SeasonService* seasons = SeasonService::instance())
        if (const std::shared_ptr<SeasonData> season = seasons->currentSeasonData(); season && definition)
            _activeBusinessData = season->GetActiveBusinessData(*definition);
    if (!_activeBusinessData)
        Debug::LogError("[BuyAutoCollectDialog] the season offers no automation for " +
                        (definition != nullptr ? definition->assetName() : std::string("no business")));

    const double cost = Cost();
    std::string price;
    if (cost >= 0) {
        // Formatting may throw. Catching it here leaves the price labels empty and lets the rest
        // of the dialog be filled in.
        try {
            price = FormattingUtilities::FormatDoubles(cost, true, true, 3, true, false);
        } catch (const std::exception& error) {
            Debug::LogError(std::string("[BuyAutoCollectDialog] the price cannot be written: ") +
                            error.what());
        }
    }
    DialogParts::SetLabel(_buyButtonText, price);
    DialogParts::SetLabel(_lockedText, price);

    Engine::Image* icon = _businessIcon.Get();
    if (_activeBusinessData && _activeBusinessData->requiredCharacter) {
        // The character's costume picture comes with the costume displays; until
        // then the icon stays empty and the line names the character.
        if (icon != nullptr)
            icon->SetSprite(nullptr);
        // For a character whose display name is Ann and a required level of 5 this gives "Req: Ann
        // lvl 5". The text is kept without a colour, because the colour can change with each
        // update.
        _plainRequirement = "Req: " + _activeBusinessData->requiredCharacter->GetDisplayName() + " lvl " +
                            std::to_string(_activeBusinessData->requiredCharacterLevel);
    } else {
        if (icon != nullptr && _business)
            icon->SetSprite(_business->GetCardSprite());
        _plainRequirement =
            "Req: " + (_business ? _business->GetDisplayName() : std::string()) + " lvl " +
            std::to_string(_activeBusinessData ? _activeBusinessData->requiredBusinessLevel : 0);
    }

    // Without the data manager or the text settings these labels keep what they already show.
    if (const DataManager* data = DataManager::instance())
        if (const UILocalizationSettings* texts = data->uiLocalizationSettings()) {
            DialogParts::SetLabel(_buyCardsText, texts->Get(MapTexts::buyCards).GetLocalized());
            DialogParts::SetLabel(_upgradeText, texts->Get(CharacterTexts::upgrade).GetLocalized());
            DialogParts::SetLabel(_unlockText, texts->Get(MapTexts::buyTrunks).GetLocalized());
        }
    // Has to come last: it colours the requirement line built above and may use the grey material
    // copy.
    UpdateState();
}

// A negative result means there is no usable price; zero is a valid price, so callers test for
// cost >= 0 and not for cost > 0.
double BuyAutoCollectDialog::Cost() const {
    return _activeBusinessData ? AutomationCost(*_activeBusinessData) : -1;
}

// An entry with no price set gives -1 without a log line; a price that evaluates to something
// unusable gives -1 and an error.
double BuyAutoCollectDialog::AutomationCost(const ActiveBusinessData& entry) {
    if (!entry.autoCollectCost.isSet())
        return -1;
    const double cost = entry.autoCollectCost.Evaluate({}, false);
    // The finite test is needed beside the sign test, because NaN < 0 is false and NaN would
    // otherwise pass as a price.
    if (!std::isfinite(cost) || cost < 0) {
        Debug::LogError("[BuyAutoCollectDialog] the automation price is not a cash amount: " +
                        std::to_string(cost));
        return -1;
    }
    return cost;
}

namespace {

const PlayerCollection* RunningCollection() {
    return PlayerCollection::instance();
}

// Finds the player's own instance of the required character by comparing definition pointers, so a
// different definition object with equal contents does not match. Null when the entry names no
// character, there is no collection, or the character is not owned.
std::shared_ptr<ICharacter> OwnedCharacter(const ActiveBusinessData& entry,
                                           const PlayerCollection* collection) {
    if (!entry.requiredCharacter || collection == nullptr)
        return nullptr;
    const AbstractCharacterData* required = entry.requiredCharacter.get();
    for (const std::shared_ptr<ICharacter>& owned : collection->characters())
        if (owned && owned->characterData() == required)
            return owned;
    return nullptr;
}

}  // namespace

std::shared_ptr<ICharacter> BuyAutoCollectDialog::OwnedRequiredCharacter() const {
    return _activeBusinessData ? OwnedCharacter(*_activeBusinessData, RunningCollection()) : nullptr;
}

// Example: the entry names a character the player owns at upgrade level 3, so the result is 3
// whatever the business's level is. With no character named and the business at level 12, the
// result is 12.
int32_t BuyAutoCollectDialog::RequirementLevel(const ActiveBusinessData& entry, Business& business,
                                               const PlayerCollection* collection) {
    if (!entry.requiredCharacter)
        return business.level();
    const std::shared_ptr<ICharacter> owned = OwnedCharacter(entry, collection);
    return owned ? owned->GetUpgradeLevel() : 0;
}

bool BuyAutoCollectDialog::MeetsRequirement() const {
    if (!_activeBusinessData || !_business)
        return false;
    // Without goal progress the count is taken as 0, so a requirement on completed goals is judged
    // as if none were done.
    const GoalProgress* goals = GoalProgress::instance();
    const int32_t completed = goals != nullptr ? goals->completedGoals() : 0;
    return _activeBusinessData->DoesMeetAutoCollectRequirements(
        completed, RequirementLevel(*_activeBusinessData, *_business, RunningCollection()));
}

// Builds the label from the plain line each time, so tags do not pile up over repeated updates.
void BuyAutoCollectDialog::SetRequirementColour(const char* tag) {
    DialogParts::SetLabel(_requirementText, tag + _plainRequirement);
}

void BuyAutoCollectDialog::SetIconGrey(bool grey) {
    Engine::Image* icon = _businessIcon.Get();
    if (icon == nullptr)
        return;
    // Grey needs the copy made in Show; if there is none, the request falls through to the branch
    // that clears the material.
    if (grey && _grayscaleInstance) {
        _grayscaleInstance->SetFloat(GrayScaleUI::kAmountProperty, 1);
        icon->material = _grayscaleInstance;
    } else {
        icon->material = nullptr;
    }
}

// The requirement is weighed before the cash. With a price of 500 and the requirement met, cash of
// 500 gives Affordable and 499 gives NotEnoughCash; with the requirement unmet, even 10000 gives
// Upgrade or Unlock. Safe to repeat, as each call sets every panel again.
void BuyAutoCollectDialog::UpdateState() {
    SetShownBuyAutoCollectDialog(_buyCardsObject, false);
    const Wallet* wallet = Wallet::instance();
    const double cash = wallet != nullptr ? wallet->cash() : 0;
    const double cost = Cost();
    const bool meets = MeetsRequirement();

    bool upgrade = false, unlock = false;
    if (meets && cost >= 0 && cash >= cost) {
        _state = State::Affordable;
        _onClickAction = &BuyAutoCollectDialog::PurchaseAutoCollect;
        SetIconGrey(false);
        SetRequirementColour(kMetColour);
    } else if (!meets) {
        // A requirement on the business's own level names no character, so owned is false and the
        // button leads to the store, as it does for a character not yet unlocked.
        const bool owned = _activeBusinessData && _activeBusinessData->requiredCharacter &&
                           PlayerCollection::instance() != nullptr &&
                           PlayerCollection::instance()->IsUnlocked(UpgradeableType::Character,
                                                                    *_activeBusinessData->requiredCharacter);
        upgrade = owned;
        unlock = !owned;
        _state = owned ? State::Upgrade : State::Unlock;
        _onClickAction = owned ? &BuyAutoCollectDialog::GoToCharacterUpgradeScreen
                               : &BuyAutoCollectDialog::GoToStoreTrunkSection;
        SetIconGrey(true);
        SetRequirementColour(kNotMetColour);
    } else {
        // Met, but the cash (or a readable price) is not there: the button keeps its action.
        _state = State::NotEnoughCash;
        SetIconGrey(false);
        SetRequirementColour(kMetColour);
    }
    // Taken from the state and not from the cash, so NotEnoughCash still shows the check mark
    // together with the locked price.
    const bool met = _state != State::Upgrade && _state != State::Unlock;
    SetShownBuyAutoCollectDialog(_checkBox, met);
    SetShownBuyAutoCollectDialog(_lockIcon, !met);
    SetShownBuyAutoCollectDialog(_buyAutoCollectObject, _state == State::Affordable);
    SetShownBuyAutoCollectDialog(_upgradeObject, upgrade);
    SetShownBuyAutoCollectDialog(_unlockObject, unlock);
    SetShownBuyAutoCollectDialog(_lockedObject, _state == State::NotEnoughCash);
}

void BuyAutoCollectDialog::HandleActionButtonPressed() {
    // Ignores a click that arrives once the dialog is closed, or before any state has set an
    // action.
    if (isClosed() || _onClickAction == nullptr)
        return;
    (this->*_onClickAction)();
}

void BuyAutoCollectDialog::PurchaseAutoCollect() {
    const Wallet* wallet = Wallet::instance();
    const double cost = Cost();
    if (!_business || !MeetsRequirement() || cost < 0 || wallet == nullptr || wallet->cash() < cost) {
        Debug::LogWarning(
            "[BuyAutoCollectDialog] automation is not bought: the requirement or the cash is missing");
        return;
    }
    // The sound is optional: a missing data manager, audio controller, configuration or clip skips
    // it and the purchase goes ahead.
    if (const DataManager* data = DataManager::instance())
        if (AudioController* audio = AudioController::instance(); audio && data->audioConfigurationData)
            if (auto clip = data->audioConfigurationData->purchase.asset())
                audio->PlayOneShot(clip, 1);
    _business->PurchaseAutoCollect();
    Close();
}

void BuyAutoCollectDialog::GoToCharacterUpgradeScreen() {
    // Fetched before Close, because OnClosed clears the entry this lookup depends on. If nothing
    // is found, the dialog stays open and no screen changes.
    std::shared_ptr<ICharacter> character = OwnedRequiredCharacter();
    if (!character) {
        Debug::LogError("[BuyAutoCollectDialog] the required character is not owned: no upgrade to open");
        return;
    }
    ShowScreen(ScreenID::Character);
    if (ScreenManager* screens = ScreenManager::instance())
        screens->ShowDialogAsync(
            CharacterUpgradeSetup::kLookupKey, true, false,
            [character](Engine::Component* dialog) {
                if (auto* upgrade = dynamic_cast<CharacterUpgradeSetup*>(dialog))
                    upgrade->SetupDialog(character);
                else
                    Debug::LogError("[BuyAutoCollectDialog] the upgrade dialog cannot take a character");
            },
            -1);
    Close();
}

void BuyAutoCollectDialog::GoToStoreTrunkSection() {
    ShowScreen(ScreenID::Store);
    // The screen is requested first and the scroll is given a delay in seconds, 0.5 by default.
    // Without a store the player still reaches the screen, just not the list.
    if (StoreSections* store = StoreSections::instance())
        store->ScrollToTrunkList(CrateType::StoreLegendary, _storeScrollDelay);
    else
        Debug::LogWarning("[BuyAutoCollectDialog] no store: the trunk list is not scrolled to");
    Close();
}

void BuyAutoCollectDialog::GoToStoreCardsSection() {
    ShowScreen(ScreenID::Store);
    if (StoreSections* store = StoreSections::instance())
        store->ScrollToCharacterCardList(_storeScrollDelay);
    else
        Debug::LogWarning("[BuyAutoCollectDialog] no store: the card list is not scrolled to");
    Close();
}

void BuyAutoCollectDialog::GoToCharacterScreen() {
    ShowScreen(ScreenID::Character);
    Close();
}

// Call it after Show, whose closing UpdateState could replace the action. Later cash changes keep
// this action while the state is NotEnoughCash; reaching Affordable, Upgrade or Unlock overwrites
// it.
void BuyAutoCollectDialog::SetupForFTUE() {
    _onClickAction = &BuyAutoCollectDialog::GoToCharacterScreen;
}

// A normalized time of 1 is one full pass of the current animation state, so 0.5 is still halfway
// through and counts as not ready.
bool BuyAutoCollectDialog::IsReadyToDuplicate() const {
    const Engine::Animator* animator = node()->GetComponent<Engine::Animator>();
    return animator == nullptr || animator->GetCurrentAnimatorStateInfo().normalizedTime >= 1;
}

// The back key is ignored while the opening animation runs; the close button has no such wait.
void BuyAutoCollectDialog::HandleBackButtonPressed() {
    if (IsReadyToDuplicate())
        HandleCloseButtonPress();
}

Engine::Node* BuyAutoCollectDialog::buyButtonObject() const {
    const Engine::Button* button = _buyButton.Get();
    return button != nullptr ? button->node() : nullptr;
}

Engine::Node* BuyAutoCollectDialog::CreateVisualDuplicate() {
    Engine::Node* original = buyButtonObject();
    return original != nullptr ? Engine::Documents::Clone(*original, original->parent()) : nullptr;
}

const BusinessData* BuyAutoCollectDialog::data() const {
    return _business ? _business->businessData() : nullptr;
}

// The null test matters when no business is set: data() is then null too, and an object of another
// type would otherwise compare as equal.
bool BuyAutoCollectDialog::CompareData(const Engine::Asset* object) const {
    const auto* definition = dynamic_cast<const BusinessData*>(object);
    return definition != nullptr && definition == data();
}

void BuyAutoCollectDialog::OnClosed() {
    DialogBase::OnClosed();
    // The icon's material is cleared together with the copy, so that the icon does not go on
    // holding a material the dialog has given up.
    if (_grayscaleInstance) {
        _grayscaleInstance = nullptr;
        if (Engine::Image* icon = _businessIcon.Get())
            icon->material = nullptr;
    }
    _business = nullptr;
    _activeBusinessData = nullptr;
    // Ends the cash subscription, so a later cash change does not run UpdateState on a closed
    // dialog.
    _cashChanged = {};
}

void BuyAutoCollectDialog::RegisterType() {
    // The initializer of a function-local static runs once, so repeated calls do not register the
    // type again.
    static const bool once = [] {
        using F = Engine::Fields;
        using D = BuyAutoCollectDialog;
        F::Register<D, Engine::SerializableComponent>(
            "BuyAutoCollectDialog",
            {F::Field("_businessIcon", &D::_businessIcon), F::Field("_requirementText", &D::_requirementText),
             F::Field("_buyButton", &D::_buyButton), F::Field("_buyButtonText", &D::_buyButtonText),
             F::Field("_closeButton", &D::_closeButton), F::Field("_checkBox", &D::_checkBox),
             F::Field("_lockIcon", &D::_lockIcon),
             F::Field("_buyAutoCollectObject", &D::_buyAutoCollectObject),
             F::Field("_buyCardsObject", &D::_buyCardsObject), F::Field("_buyCardsText", &D::_buyCardsText),
             F::Field("_upgradeObject", &D::_upgradeObject), F::Field("_upgradeText", &D::_upgradeText),
             F::Field("_unlockObject", &D::_unlockObject), F::Field("_unlockText", &D::_unlockText),
             F::Field("_lockedObject", &D::_lockedObject), F::Field("_lockedText", &D::_lockedText),
             F::Field("_storeScrollDelay", &D::_storeScrollDelay, 0.5f)});
        return true;
    }();
    (void)once;
}
