/*
 * Fills the reveal dialogs for a newly unlocked character or repeater. The base Setup stores the
 * character, draws its name and picture, starts the presentation and colors the backing by rarity;
 * both derived Setups call it first and then write their own labels. The end of an animated reveal
 * arrives from the animator, whose state behaviour climbs the node tree to the dialog and reports
 * completion.
 */
#include "characters/screens/NewCharacterDialog.h"

#include <cctype>
#include <utility>

#include "characters/CharacterTexts.h"
#include "characters/ShardUtilities.h"
#include "characters/cards/CardText.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"

namespace {

// Looks the texts up anew at each call and gives null when there is no game data, so callers must
// test the result before use.
const UILocalizationSettings* Texts() {
    const DataManager* data = ShardUtilities::services().Data();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

using CardText::Upper;

}  // namespace

// A null character is accepted: the name becomes empty, the picture is hidden and the backing
// keeps its color. The callback is moved on to BeginPresentation and is empty afterwards.
void NewAbstractCharacterDialog::Setup(std::shared_ptr<AbstractCharacterData> character,
                                       std::function<void()> onAnimationComplete) {
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    // The parameter is empty after this move, so everything below reads the member.
    _abstractCharacter = std::move(character);

    DialogParts::SetLabel(
        _characterName,
        Upper(_abstractCharacter != nullptr ? _abstractCharacter->displayName() : std::string()));
    // The worn costume's picture; none hides the frame rather than a blank square.
    const std::shared_ptr<Engine::Sprite> sprite =
        _abstractCharacter != nullptr ? _abstractCharacter->GetDisplayIcon() : nullptr;
    if (Engine::Image* picture = _characterPicture.Get()) {
        picture->SetSprite(sprite);
        // Set both ways, so a later Setup with a picture shows the node again after one without.
        picture->node()->SetActive(sprite != nullptr);
    }
    if (const UILocalizationSettings* texts = Texts())
        DialogParts::SetLabel(_continueText,
                              texts->Get(CharacterTexts::newBusinessDialogContinue).GetLocalized());

    AllowBackButtonDuringPlotPoints(DEFAULT_BACKBUTTON_DELAY);
    // The blueprint's share slot makes the share button, which tells this
    // dialog of its screenshots. The timed reveal starts once the backing is
    // set, below.
    BeginPresentation(std::move(onAnimationComplete), true);

    // Comes after BeginPresentation and before the derived Setups go on, so a derived class can
    // still replace the color chosen here. A Rare character, for example, gets _rareBacking, which
    // is {0.3, 0.5, 0.85, 1} unless the blueprint sets another.
    if (_abstractCharacter != nullptr)
        switch (_abstractCharacter->GetRarity()) {
            case ItemRarity::Common:
                SetBacking(_commonBacking);
                break;
            case ItemRarity::Rare:
                SetBacking(_rareBacking);
                break;
            case ItemRarity::Epic:
                SetBacking(_epicBacking);
                break;
            case ItemRarity::Legendary:
                SetBacking(_legendaryBacking);
                break;
            default:
                break;  // the blueprint's own backing
        }
}

// Overwrites the background's color, so the last call wins. Without a background image it does
// nothing.
void NewAbstractCharacterDialog::SetBacking(const Engine::Color& color) {
    if (Engine::Image* background = _background.Get())
        background->color = color;
}

void NewCharacterDialog::Setup(std::shared_ptr<AbstractCharacterData> character,
                               std::function<void()> onAnimationComplete) {
    // The character is passed as a copy, not moved, because it is still examined below.
    NewAbstractCharacterDialog::Setup(character, std::move(onAnimationComplete));
    DialogParts::SetLabel(_titleText, "NEW CHARACTER!");
    std::string influence;
    // A null character, or one that is not a CharacterData, leaves the text empty; the label is
    // still written, which clears a line from an earlier Setup.
    if (const auto* data = dynamic_cast<const CharacterData*>(character.get())) {
        // The boost to every business takes precedence, and the single business is then not asked
        // for. Otherwise a business displayed as "Bakery" gives "Boosts Bakery", and no business
        // gives an empty line.
        if (data->affectAllBusinesses())
            influence = "Boosts every business";
        else if (const BusinessData* business = data->upgradeBusinessData())
            influence = "Boosts " + business->displayName();
    }
    DialogParts::SetLabel(_characterBusinessInfluence, influence);
}

void NewRepeaterCharacterDialog::Setup(std::shared_ptr<AbstractCharacterData> character,
                                       std::function<void()> onAnimationComplete) {
    NewAbstractCharacterDialog::Setup(character, std::move(onAnimationComplete));
    // Null when the character is missing or is not a repeater: the type name is then empty and the
    // subscription color is skipped, but the title is still shown.
    const auto repeater = std::dynamic_pointer_cast<RepeaterData>(character);
    // The fallback title, kept when there are no texts or the localized format is empty.
    std::string title = "NEW REPEATER!";
    if (const UILocalizationSettings* texts = Texts()) {
        const std::string format = texts->Get(CharacterTexts::newRepeatersTitleFormat).GetLocalized();
        if (!format.empty())
            title = Engine::Format(format, texts->Get(DataTexts::itemRepeater).GetLocalized());
    }
    DialogParts::SetLabel(_titleText, title);
    DialogParts::SetLabel(_repeaterTitleName, title);
    DialogParts::SetLabel(_repeaterTypeName, repeater != nullptr
                                                 ? RepeaterUtilities::GetRepeaterTypeName(
                                                       *repeater, ShardUtilities::services().ContentMode())
                                                 : std::string());
    // Must follow the base Setup, which has already applied the rarity's color: a Legendary
    // subscription repeater goes from _legendaryBacking to _subscriptionBacking here.
    if (repeater != nullptr && repeater->IsSubscriptionProduct())
        SetBacking(_subscriptionBacking);
}

void NewCharacterPresentationBehaviour::OnStateExit(Engine::Animator& animator,
                                                    const Engine::AnimatorStateInfo&) {
    // The search starts at the animator's own node and climbs parent by parent, so the animator
    // may sit at any depth below the dialog. The nearest dialog gets the call and the search
    // stops; with none found, nothing happens. Asking for the base type lets one behaviour serve
    // both dialogs.
    for (Engine::Node* node = animator.node(); node != nullptr; node = node->parent())
        if (auto* dialog = node->GetComponent<NewAbstractCharacterDialog>()) {
            dialog->HandleAnimationComplete();
            return;
        }
}

void NewAbstractCharacterDialog::RegisterTypes() {
    static const bool once = [] {
        using Engine::Fields;
        using D = NewAbstractCharacterDialog;
        // Bases are registered before the types that name them: PresentationDialog, then the
        // shared dialog, then its two forms.
        PresentationDialog::RegisterType();
        // The colors pass a third argument read from a temporary D, so their defaults come from
        // the member initializers in the header and are not repeated here. Changing a color there
        // changes the registered default too.
        const std::vector<Engine::FieldDescription> common = {
            Fields::Field("_characterName", &D::_characterName),
            Fields::Field("_titleText", &D::_titleText),
            Fields::Field("_continueText", &D::_continueText),
            Fields::Field("_background", &D::_background),
            Fields::Field("_characterPicture", &D::_characterPicture),
            Fields::Field("_characterContainer", &D::_characterContainer),
            Fields::Field("_commonBacking", &D::_commonBacking, D()._commonBacking),
            Fields::Field("_rareBacking", &D::_rareBacking, D()._rareBacking),
            Fields::Field("_epicBacking", &D::_epicBacking, D()._epicBacking),
            Fields::Field("_legendaryBacking", &D::_legendaryBacking, D()._legendaryBacking),
            Fields::Field("_subscriptionBacking", &D::_subscriptionBacking, D()._subscriptionBacking)};
        Fields::Register<D, PresentationDialog>("NewAbstractCharacterDialog", common);
        // A derived type lists its own fields alone; the shared ones are given once, with the base
        // it names.
        Fields::Register<NewCharacterDialog, D>(
            "NewCharacterDialog",
            {Fields::Field("_characterBusinessInfluence", &NewCharacterDialog::_characterBusinessInfluence)});
        Fields::Register<NewRepeaterCharacterDialog, D>(
            "NewRepeaterCharacterDialog",
            {Fields::Field("_repeaterTitleName", &NewRepeaterCharacterDialog::_repeaterTitleName),
             Fields::Field("_repeaterTypeName", &NewRepeaterCharacterDialog::_repeaterTypeName)});
        Engine::StateMachineBehaviours::Register<NewCharacterPresentationBehaviour>(
            "NewCharacterPresentationBehaviour");
        return true;
    }();
    (void)once;
}
