/*
 * Lists what a character's perks give now and next, followed by the same for its costumes.
 * CostumeBonusesDialog::Setup fills the influence icon and the character's own rows, sorts the
 * costumes and clones one CostumeBonusPreviewer for each. A previewer draws its costume's name and
 * figure, picks the level to show, and passes its bonuses one by one to
 * TryCreatePerkItemForCostumeBonusData, which clones a row per perk type. Rows and previewers are
 * only ever added here, so a repeated Setup would extend the existing lists.
 */
#include "characters/screens/CostumeBonusesDialog.h"

#include <string>
#include <utility>
#include <vector>

#include "characters/Character.h"
#include "characters/cards/CardPorts.h"
#include "characters/records/CharacterInfluenceArt.h"
#include "characters/screens/UpgradePerkItem.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/SystemExceptions.h"
#include "player/ports/PlayerCollection.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen {

namespace {
// Null when any link of the chain is absent. Callers then leave out the silhouette tint or the
// influence icon and carry on.
std::shared_ptr<ArtConfigurationData> ArtCostumeBonusesDialog() {
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    return core != nullptr ? core->artConfigurationData() : nullptr;
}

// Colours the node's own image and those of its direct children; deeper descendants keep theirs.
// The colour is assigned, not multiplied, so the previous alpha is lost too.
void TintChildren(Engine::Node* node, const Engine::Color& color) {
    if (node == nullptr)
        return;
    if (auto* image = node->GetComponent<Engine::Image>())
        image->color = color;
    for (Engine::Node* child : node->children())
        if (auto* image = child->GetComponent<Engine::Image>())
            image->color = color;
}
}  // namespace

// Returns false when a row can't be cloned or lacks its component; rows finished before that stay
// in the container. A bonus without perk types makes no rows and still counts as success.
bool CostumeBonusPreviewer::TryCreatePerkItemForCostumeBonusData(const CostumeBonusData& bonus, int32_t level,
                                                                 const Engine::Node& rowTemplate,
                                                                 Engine::Node& container,
                                                                 bool showCurrentOnly) {
    const Utilities::BonusPerks perks = Utilities::GetCurrentAndNextPerksWithTypes(bonus, level);
    // Every row gets the same current and next perks; the type tells it which of their values to
    // present.
    for (UpgradePerkType type : perks.types) {
        Engine::Node* row = Engine::Documents::Clone(rowTemplate, &container);
        if (row == nullptr)
            return false;
        auto* item = row->GetComponent<UpgradePerkItemWithBusinessIcon>();
        if (item == nullptr) {
            Debug::LogError(
                "Object with name: [" + row->name() +
                "] will be destroyed as result of PerkItemUpgradePerkItemWithBusinessIcon have not "
                "been found on the object. Please add the component.");
            // The copy is already in the container, so it has to be removed or an unfilled row
            // would remain there.
            Engine::Node::Destroy(row);
            return false;
        }
        // A clone takes over the template's active state, so it is switched on in case the
        // template is hidden.
        row->SetActive(true);
        item->Setup(type, perks.current, perks.next, showCurrentOnly);
        item->SetBonusIcon(bonus);
        item->AvoidDoubleBongoTapIcons(type);
    }
    return true;
}

// A null costume is ignored quietly here, unlike in the dialog's Setup, which throws.
void CostumeBonusPreviewer::Setup(const std::shared_ptr<CostumeData>& costume) {
    if (!costume)
        return;
    if (Engine::RichText* name = costumeName.Get())
        name->SetText(costume->displayName());
    const bool unlocked = costume->IsUnlocked();
    if (Engine::Node* figure = costumeContainer.Get()) {
        if (auto* image = figure->GetComponent<Engine::Image>()) {
            const auto sprite = costume->GetDisplayIcon();
            image->SetSprite(sprite);
            image->color = Engine::Color{1, 1, 1, sprite ? 1.0f : 0.0f};
        }
        if (!unlocked)
            if (const auto art = ArtCostumeBonusesDialog()) {
                // TintChildren overwrites the alpha as well, so for a figure without a sprite the
                // silhouette's alpha is set to 0 first. Otherwise the tint would undo the
                // transparency given to the empty image above.
                Engine::Color silhouette = art->lockedColorCharacterSilhouetteInfoDialog();
                if (auto* image = figure->GetComponent<Engine::Image>(); image != nullptr && !image->sprite())
                    silhouette.a = 0;
                TintChildren(figure, silhouette);
            }
    }
    const auto bonuses = costume->bonuses();
    if (bonuses.empty())
        return;
    // Starts again from 1 on each call, so no level is carried over from a costume shown before. A
    // locked costume, or one the collection doesn't return, stays at 1; an owned one at level 3 is
    // shown at 3.
    _shownLevel = 1;
    if (unlocked)
        if (const PlayerCollection* collection = CardPorts::Get().collection)
            if (const auto owned = collection->GetUpgradeableFromData(UpgradeableType::Costume, *costume))
                _shownLevel = owned->GetUpgradeLevel();
    Engine::Node* rows = perksContainer.Get();
    const Engine::Node* rowTemplate = perkBlueprint.Get();
    if (rows == nullptr || rowTemplate == nullptr)
        return;
    for (const auto& bonus : bonuses) {
        if (!bonus) {
            Debug::LogError("Assign costume bonus data for CostumeData: " + costume->displayName());
            continue;
        }
        // Skipped without a log entry only when both parts are empty. A bonus with no influence
        // but with perks still goes on to get its rows.
        if (bonus->businessInfluence == BusinessInfluence::None && bonus->perksPerLevel().empty())
            continue;
        // All bonuses share one row template, so a template without the needed component would
        // fail for the rest too, and the loop ends. The last argument, false, asks for the next
        // level's values beside the current ones.
        if (!TryCreatePerkItemForCostumeBonusData(*bonus, _shownLevel, *rowTemplate, *rows, false))
            return;
    }
}

void CostumeBonusesDialog::Awake() {
    _closeClick = DialogParts::OnClick(closeButton, [this] { HandleCloseButtonPress(); });
    // Both templates are live nodes of the blueprint; hidden here, they serve only as sources for
    // the clones made in Setup.
    for (Engine::NodeReference* templ : {&perkBlueprint, &costumeBonusPreviewerBlueprint})
        if (Engine::Node* node = templ->Get())
            node->SetActive(false);
}

void CostumeBonusesDialog::Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData) {
    if (!abstractCharacterData)
        throw Engine::ArgumentNullException("abstractCharacterData");
    // The parameter is empty after the move, so everything below has to read the member.
    _currentAbstractCharacterData = std::move(abstractCharacterData);
    if (Engine::Image* icon = businessIcon.Get()) {
        std::shared_ptr<Engine::Sprite> sprite;
        if (const auto art = ArtCostumeBonusesDialog()) {
            // A failed icon lookup must not cost the player the whole dialog: the error is logged,
            // the sprite stays null, the icon's node is hidden and the rows are still built.
            try {
                sprite = GetCharacterInfluenceIcon(*art, _currentAbstractCharacterData.get(), nullptr, {});
            } catch (const std::exception& error) {
                Debug::LogError(std::string("[CostumeBonusesDialog] no influence icon: ") + error.what());
            }
        }
        icon->SetSprite(sprite);
        icon->node()->SetActive(sprite != nullptr);
    }
    // The character's own rows.
    if (Engine::Node* rows = perksContainer.Get(); rows != nullptr && perkBlueprint.Get() != nullptr)
        if (const PlayerCollection* collection = CardPorts::Get().collection) {
            // The cast gives null both when nothing is owned and when the entry is not a
            // Character; either way a display-only state made from the data takes its place. An
            // owned character brings its real level.
            auto owned = std::dynamic_pointer_cast<Character>(collection->GetUpgradeableFromData(
                UpgradeableType::Character, *_currentAbstractCharacterData));
            if (!owned)
                owned = Character::MakeDisplayOnly(_currentAbstractCharacterData);
            if (owned)
                UpgradePerkItem::TryToCreateAllAvailableCharacterPerks(*owned, *perkBlueprint.Get(), *rows,
                                                                       false);
        }
    // The costumes other than the default one, unlocked first.
    const auto& costumes = _currentAbstractCharacterData->allCostumeData();
    // The first entry counts as the default costume. It is compared by pointer, so it is left out
    // wherever it appears in the list.
    const auto defaultCostume = costumes.empty() ? nullptr : costumes.front();
    std::vector<std::shared_ptr<CostumeData>> ordered;
    // Two passes keep the data's order within each group. With a default D, then A locked, B
    // unlocked and C locked, the result is B, A, C.
    for (bool unlockedPass : {true, false})
        for (const auto& costume : costumes)
            if (costume && costume != defaultCostume && costume->IsUnlocked() == unlockedPass)
                ordered.push_back(costume);
    Engine::Node* container = costumeBonusesContainer.Get();
    const Engine::Node* previewerTemplate = costumeBonusPreviewerBlueprint.Get();
    if (container == nullptr || previewerTemplate == nullptr)
        return;
    for (const auto& costume : ordered) {
        Engine::Node* made = Engine::Documents::Clone(*previewerTemplate, container);
        auto* previewer = made != nullptr ? made->GetComponent<CostumeBonusPreviewer>() : nullptr;
        // A copy without the previewer component is destroyed so that no empty panel is left
        // behind. The loop stops there, since later copies would come from the same template.
        if (previewer == nullptr) {
            if (made != nullptr)
                Engine::Node::Destroy(made);
            return;
        }
        // The template was hidden in Awake, so its copy starts out inactive and needs switching
        // on.
        made->SetActive(true);
        previewer->Setup(costume);
    }
}

void CostumeBonusPreviewer::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = CostumeBonusPreviewer;
        // `_shownLevel` is not listed because Setup works it out from the player's collection; the
        // fields here are the ones a blueprint fills.
        F::Register<D, Engine::SerializableComponent>(
            "CostumeBonusPreviewer",
            {F::Field("perkBlueprint", &D::perkBlueprint), F::Field("costumeName", &D::costumeName),
             F::Field("costumeContainer", &D::costumeContainer),
             F::Field("perksContainer", &D::perksContainer)});
        return true;
    }();
    (void)once;
}

void CostumeBonusesDialog::RegisterType() {
    static const bool once = [] {
        // The dialog finds these two components on its clones through GetComponent, so registering
        // the dialog registers them along with it.
        UpgradePerkItemWithBusinessIcon::RegisterType();
        CostumeBonusPreviewer::RegisterType();
        using F = Engine::Fields;
        using D = CostumeBonusesDialog;
        F::Register<D, Engine::SerializableComponent>(
            "CostumeBonusesDialog",
            {F::Field("businessIcon", &D::businessIcon), F::Field("perksContainer", &D::perksContainer),
             F::Field("perkBlueprint", &D::perkBlueprint),
             F::Field("costumeBonusPreviewerBlueprint", &D::costumeBonusPreviewerBlueprint),
             F::Field("costumeBonusesContainer", &D::costumeBonusesContainer),
             F::Field("closeButton", &D::closeButton)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
