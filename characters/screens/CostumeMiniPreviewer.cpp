/*
 * Drives one costume tile from a character and costume pair. Setup takes a snapshot of who is
 * unlocked and what is worn, paints the picture, then lets ShowSelection and RefreshButtons derive
 * the rest from that state. Clicks and the card-upgraded event come back through subscriptions
 * made at the end of Setup and dropped in OnDestroy. Wearing goes through the character and then
 * the caller's callback, while the main button opens the upgrade dialog asynchronously. Either
 * path can outlive the tile, so both watch it through an Engine::Ref.
 */
#include "characters/screens/CostumeMiniPreviewer.h"

#include <utility>

#include "characters/CharacterTexts.h"
#include "characters/cards/CardPorts.h"
#include "characters/ports/CharacterUpgradeSetup.h"
#include "characters/screens/ScreenServices.h"
#include "characters/screens/UpgradeCardDialogController.h"
#include "characters/screens/UpgradeCardDialogEvents.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CostRecords.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/IProgressData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "player/ports/PlayerCollection.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

namespace {

constexpr const char* kLog = "[CostumeMiniPreviewer] ";

// An unset reference is skipped, so a blueprint may leave out any of the parts switched through
// here.
void Show(const Engine::NodeReference& part, bool shown) {
    if (Engine::Node* node = part.Get())
        node->SetActive(shown);
}

// The reporter is tested first because calling an empty std::function throws.
void Report(const std::string& action, const std::string& source) {
    if (const auto& report = CostumeMiniPreviewer::actionReporter())
        report(action, source);
}

}  // namespace

// Returns a reference to the stored function, so assigning to the result installs a reporter for
// all previewers. The local ActionReporterTable type serves only as a tag for the entry.
std::function<void(const std::string&, const std::string&)>& CostumeMiniPreviewer::actionReporter() {
    return Engine::Wired<std::function<void(const std::string&, const std::string&)>,
                         struct ActionReporterTable>("characters");
}

void CostumeMiniPreviewer::Awake() {
    // Only logs the gap with the node's name; nothing is disabled, and setup can still run
    // afterwards.
    const auto missing = [this](bool present, const char* field) {
        if (!present)
            Debug::LogError(std::string(kLog) + node()->name() + " has no " + field);
    };
    missing(wearCostumeButton.Get() != nullptr, "wearCostumeButton");
    missing(mainButton.Get() != nullptr, "mainButton");
    missing(costumeContainer.Get() != nullptr, "costumeContainer");
    missing(infoTitle.Get() != nullptr, "infoTitle");
}

// Order matters here: the three flags are read before the picture, selection and buttons are drawn
// from them, and the handlers are connected last, once the tile's state is complete.
void CostumeMiniPreviewer::Setup(std::shared_ptr<AbstractCharacterData> character,
                                 std::shared_ptr<CostumeData> costume, CostumeChosen onNewCostumeSelected) {
    _abstractCharacterData = std::move(character);
    _costumeData = std::move(costume);
    if (_abstractCharacterData == nullptr || _costumeData == nullptr) {
        Debug::LogError(std::string(kLog) + "no character or costume to show");
        return;
    }
    const PlayerCollection* collection = CardPorts::Get().collection;
    // _costume is the upgradeable side of the same costume. It stays null without a collection,
    // and then IsReadyForUpgrade answers false and the main button does nothing.
    _costume = collection != nullptr
                   ? collection->GetUpgradeableFromData(UpgradeableType::Costume, *_costumeData)
                   : nullptr;
    _isCharacterUnlocked = _abstractCharacterData->IsUnlocked();
    // Worn means the very same CostumeData object, as the shared pointers are compared by address.
    // A locked character never shows a costume as worn, even if it has a current one.
    _selected = _isCharacterUnlocked && _abstractCharacterData->currentCostumeData() == _costumeData;
    _isCostumeUnlocked = _costumeData->IsUnlocked();

    // The costume's picture; a silhouette while it is not owned.
    if (Engine::Image* image = costumeImage.Get()) {
        const std::shared_ptr<Engine::Sprite> sprite = _costumeData->GetDisplayIcon();
        image->SetSprite(sprite);
        // Without a sprite the image node is hidden, so no empty rectangle is drawn.
        image->node()->SetActive(sprite != nullptr);
        Engine::Color color{1, 1, 1, 1};
        // An owned costume keeps the white set above. A locked one takes the art configuration's
        // silhouette colour, or opaque black when any link in the chain from data manager to art
        // configuration is absent.
        if (!_isCostumeUnlocked) {
            const DataManager* data = CardPorts::data();
            const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
            const auto art = core != nullptr ? core->artConfigurationData() : nullptr;
            color =
                art != nullptr ? art->lockedColorCharacterSilhouetteInfoDialog() : Engine::Color{0, 0, 0, 1};
        }
        image->color = color;
    }
    ShowSelection();
    RefreshButtons();

    _onNewCostumeSelected = std::move(onNewCostumeSelected);
    // The three handlers capture a bare this, so they must not outlive the previewer; holding the
    // subscriptions as members lets OnDestroy end them.
    _cardUpgraded = UpgradeCardDialogEvents::OnCardUpgraded().Subscribe([this] { RefreshButtons(); });
    _wearClick = DialogParts::OnClick(wearCostumeButton, [this] { HandleCostumePressed(); });
    _mainClick = DialogParts::OnClick(mainButton, [this] { HandleMainPressed(); });
}

// Draws _selected and nothing else. The costume icon is the inverse of the cover and check mark,
// so the three must change together; call this after every change of _selected.
void CostumeMiniPreviewer::ShowSelection() {
    Show(dimSelectedCover, _selected);
    Show(checkmarkIcon, _selected);
    Show(costumeIcon, !_selected);
}

// Runs from Setup and again after any card upgrade. Readiness is worked out afresh each time, but
// ownership is the value Setup read, so a newly unlocked costume needs another Setup to show as
// owned.
void CostumeMiniPreviewer::RefreshButtons() {
    if (_costumeData == nullptr)
        return;
    const ScreenServices services = ScreenServices::Current();
    const UILocalizationSettings* texts = services.texts;
    Engine::Button* button = mainButton.Get();
    if (_costumeData->IsDefault()) {
        DialogParts::SetShown(infoTitle, true);
        DialogParts::SetLabel(infoTitle, texts != nullptr
                                             ? texts->Get(CharacterTexts::defaultTitle).value_or("")
                                             : std::string());
        if (button != nullptr)
            button->node()->SetActive(false);
        // Cleared explicitly, because the badge at the end of the method is drawn from this flag
        // in both branches.
        _isReadyForUpgrade = false;
    } else {
        if (button != nullptr)
            button->node()->SetActive(_isCostumeUnlocked);
        // Ownership is tested first: a locked costume is never ready, however many cards and
        // however much currency the player holds.
        _isReadyForUpgrade = _isCostumeUnlocked && IsReadyForUpgrade(_costume.get());
        if (texts != nullptr)
            DialogParts::SetLabel(mainButtonText, _isReadyForUpgrade
                                                      ? texts->Get(CharacterTexts::upgrade).GetLocalized()
                                                      : texts->Get(CharacterTexts::view).GetLocalized());
        if (Engine::Image* background = mainButtonImage.Get())
            background->color = _isReadyForUpgrade ? yellowButtonBackground : greenButtonBackground;
        // The title and the main button exclude each other here: an owned costume has the button,
        // a locked one the title.
        DialogParts::SetShown(infoTitle, !_isCostumeUnlocked);
        if (!_isCostumeUnlocked)
            DialogParts::SetLabel(infoTitle, texts != nullptr
                                                 ? texts->Get(CharacterTexts::unlocksFromEvents).value_or("")
                                                 : std::string());
    }
    Show(affordableBadge, _isReadyForUpgrade);
}

// All three amounts must be covered, and an exact match is enough. With a cost of 10 cards, 50
// liquor and 200 cash, holding 10, 50 and 200 gives true, while 10, 49 and 200 gives false.
bool CostumeMiniPreviewer::IsReadyForUpgrade(IUpgradeable* costume) {
    if (costume == nullptr)
        return false;
    const std::shared_ptr<const IUpgradeCost> next = costume->GetUpgradeCosts();
    // The cast gives null both when there is no next cost and when the cost is of another kind, so
    // either case counts as not ready.
    const auto* costs = dynamic_cast<const UpgradeCosts*>(next.get());
    if (costs == nullptr)
        return false;
    const Wallet* wallet = CardPorts::Get().wallet;
    // Without a wallet both balances count as 0, so only an upgrade that costs no liquor and no
    // cash can still pass.
    const double liquor = wallet != nullptr ? wallet->GetCurrencyQuantity(UserDataCurrency::Liquor) : 0;
    const double cash = wallet != nullptr ? wallet->GetCurrencyQuantity(UserDataCurrency::Cash) : 0;
    return costume->GetNumberOfOwnedCards() >= costs->cards() && liquor >= costs->liquor() &&
           cash >= costs->cash();
}

// Presses are ignored for a locked character, a locked costume or the costume already worn. The
// last test asks the character rather than _selected, which ToggleCostumeContainerAppearance can
// flip on its own.
void CostumeMiniPreviewer::HandleCostumePressed() {
    if (_costumeData == nullptr || _abstractCharacterData == nullptr || !_isCharacterUnlocked ||
        !_isCostumeUnlocked || _abstractCharacterData->currentCostumeData() == _costumeData)
        return;
    // Marked before the equip, while this previewer is certain to be alive; after EquipCostume its
    // members may no longer be touched.
    _selected = true;
    ShowSelection();
    // Held: the listeners of the equip and of the choice may take this previewer down.
    const std::shared_ptr<CostumeData> costume = _costumeData;
    const std::shared_ptr<AbstractCharacterData> character = _abstractCharacterData;
    const CostumeChosen chosen = _onNewCostumeSelected;
    Engine::Ref<CostumeMiniPreviewer> self(this);
    character->EquipCostume(costume);
    // If the equip destroyed the previewer, the choice callback is skipped. The sound and the
    // report below still happen, as they use only the local copies.
    if (chosen && self.Get() != nullptr)
        chosen(costume);
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    Report(kChangeCostume, costume->GetDataName());
}

void CostumeMiniPreviewer::HandleMainPressed() {
    if (_costume == nullptr || _costumeData == nullptr)
        return;
    ScreenManager* screens = ScreenServices::Current().screens;
    if (screens == nullptr) {
        Debug::LogError(std::string(kLog) + "no screen manager: the upgrade dialog is not opened");
        return;
    }
    // Blocked until the dialog callback runs, so that repeated presses while it loads do not
    // request a second dialog.
    if (Engine::Button* button = mainButton.Get())
        button->SetInteractable(false);
    PlayConfiguredSound(&AudioConfigurationData::popupOpen);
    // The callback may come after this previewer is gone. It therefore holds the upgradeable by
    // shared pointer and the previewer only through a Ref, which it checks before touching the
    // button.
    screens->ShowDialogAsync(
        CharacterUpgradeSetup::kLookupKey, false, false,
        [self = Engine::Ref<CostumeMiniPreviewer>(this), costume = _costume](Engine::Component* dialog) {
            // A null or differently typed dialog fails the cast and is not set up, but the button
            // is still released below.
            if (auto* upgrade = dynamic_cast<UpgradeCardDialogController*>(dialog))
                upgrade->SetupDialog(costume);
            if (CostumeMiniPreviewer* alive = self.Get())
                if (Engine::Button* button = alive->mainButton.Get())
                    button->SetInteractable(true);
        });
    Report(kViewCostume, _costumeData->GetDataName());
}

// Flips the mark rather than clearing it, so a second call restores it. Only the look changes; the
// character's costume is untouched.
void CostumeMiniPreviewer::ToggleCostumeContainerAppearance() {
    _selected = !_selected;
    ShowSelection();
}

void CostumeMiniPreviewer::StartHighlightCostumeContainer() {
    if (Engine::Animator* glow = costumeContainerGlowAnimator.Get()) {
        // The node is switched on before the trigger, so the animator is active when it receives
        // it; stopping goes the other way round, trigger first and node off last.
        glow->node()->SetActive(true);
        glow->SetTrigger("Glow");
    }
}

void CostumeMiniPreviewer::StopHighlightCostumeContainer() {
    if (Engine::Animator* glow = costumeContainerGlowAnimator.Get()) {
        glow->SetTrigger("StopGlow");
        glow->node()->SetActive(false);
    }
}

void CostumeMiniPreviewer::StartHighlightMainButton() {
    if (Engine::Animator* glow = mainButtonContainerGlowAnimator.Get()) {
        glow->node()->SetActive(true);
        glow->SetTrigger("Glow");
    }
}

void CostumeMiniPreviewer::StopHighlightMainButton() {
    if (Engine::Animator* glow = mainButtonContainerGlowAnimator.Get()) {
        glow->SetTrigger("StopGlow");
        glow->node()->SetActive(false);
    }
}

// Ends the subscriptions before the base class tears down, so no event or click can reach a
// half-destroyed previewer through its captured this.
void CostumeMiniPreviewer::OnDestroy() {
    _onNewCostumeSelected = nullptr;
    _cardUpgraded = {};
    _wearClick = {};
    _mainClick = {};
    Engine::SerializableComponent::OnDestroy();
}

void CostumeMiniPreviewer::RegisterType() {
    // The static initialiser runs once however often RegisterType is called, so repeated calls do
    // not register the type again.
    static const bool once = [] {
        using F = Engine::Fields;
        using D = CostumeMiniPreviewer;
        // The strings are the names the fields are registered under, so renaming one breaks
        // blueprints that use it. The two button colours take their defaults from a temporary
        // instance, which keeps the header as the one place to change them.
        F::Register<D, Engine::SerializableComponent>(
            "CostumeMiniPreviewer",
            {F::Field("wearCostumeButton", &D::wearCostumeButton), F::Field("mainButton", &D::mainButton),
             F::Field("costumeContainer", &D::costumeContainer),
             F::Field("dimSelectedCover", &D::dimSelectedCover), F::Field("checkmarkIcon", &D::checkmarkIcon),
             F::Field("costumeIcon", &D::costumeIcon), F::Field("affordableBadge", &D::affordableBadge),
             F::Field("costumeImage", &D::costumeImage), F::Field("mainButtonImage", &D::mainButtonImage),
             F::Field("costumeBackgroundImage", &D::costumeBackgroundImage),
             F::Field("infoTitle", &D::infoTitle), F::Field("mainButtonText", &D::mainButtonText),
             F::Field("costumeContainerGlowAnimator", &D::costumeContainerGlowAnimator),
             F::Field("mainButtonContainerGlowAnimator", &D::mainButtonContainerGlowAnimator),
             F::Field("greenButtonBackground", &D::greenButtonBackground, D().greenButtonBackground),
             F::Field("yellowButtonBackground", &D::yellowButtonBackground, D().yellowButtonBackground)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
