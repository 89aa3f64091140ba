/*
 * Fills the character, repeater and costume sections of the card dialogs, from either an item or
 * its bare data. Both Setup overloads narrow the argument to the section's data class and, on a
 * mismatch, return with the earlier display untouched; a match goes on to Initialize, which stores
 * it, switches the details containers and draws the figure through ShowFigure. Character and
 * repeater share one base class and differ in kind() and their registered field names. The costume
 * section also subscribes to its item's upgrade event, which shows a burst node until a routine
 * hides it.
 */
#include "characters/screens/InfoComponents.h"

#include <utility>

#include "characters/AbstractCharacter.h"
#include "characters/Costume.h"
#include "characters/cards/CardPorts.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/IProgressData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/repeaters/Repeater.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "player/ports/PlayerCollection.h"
#include "ui/ConfiguredSounds.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

namespace {

// The figure: the picture on the section's image, white when unlocked, the
// silhouette colour of the art configuration when locked.
void ShowFigure(Engine::Image* image, const std::shared_ptr<Engine::Sprite>& sprite, bool silhouette) {
    if (image == nullptr)
        return;
    image->SetSprite(sprite);
    // Without a sprite the node is hidden rather than left showing an empty image; a later call
    // with a picture brings it back.
    image->node()->SetActive(sprite != nullptr);
    Engine::Color color{1, 1, 1, 1};
    // The locked colour sits behind three lookups (data manager, core configuration, art
    // configuration). If one of them is missing, opaque black stands in, so a locked figure is
    // never shown in plain white for want of configuration.
    if (silhouette) {
        const DataManager* data = CardPorts::data();
        const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
        if (const auto art = core != nullptr ? core->artConfigurationData() : nullptr)
            color = art->lockedColorCharacterSilhouetteInfoDialog();
        else
            color = Engine::Color{0, 0, 0, 1};
    }
    image->color = color;
}

// The costume's own icon wins and the character's is the fallback. The result can still be null,
// which ShowFigure turns into a hidden image.
std::shared_ptr<Engine::Sprite> PictureOf(const std::shared_ptr<CostumeData>& costume,
                                          const AbstractCharacterData* character) {
    std::shared_ptr<Engine::Sprite> sprite = costume != nullptr ? costume->GetDisplayIcon() : nullptr;
    if (sprite == nullptr && character != nullptr)
        sprite = character->GetDisplayIcon();
    return sprite;
}

void Show(const Engine::NodeReference& part, bool shown) {
    if (Engine::Node* node = part.Get())
        node->SetActive(shown);
}

void ReportMissing(const Engine::Component& view, bool present, const char* field) {
    if (!present)
        Debug::LogError(std::string("[") + view.node()->name() + "] the layout has no " + field);
}

}  // namespace

// --- character and repeater sections ---

void BaseCharacterInfoComponent::Awake() {
    ReportMissing(*this, lockedDetailsContainer.Get() != nullptr, "lockedDetailsContainer");
    ReportMissing(*this, unlockedDetailsContainer.Get() != nullptr, "unlockedDetailsContainer");
    ReportMissing(*this, figureContainer.Get() != nullptr, "figureContainer");
}

// An item of another kind is ignored without a log, so the same item can be offered to several
// sections and the one whose kind() matches takes it.
void BaseCharacterInfoComponent::Setup(std::shared_ptr<IUpgradeable> item, bool unlocked) {
    if (item == nullptr || item->GetUpgradeableType() != kind())
        return;
    std::shared_ptr<AbstractCharacterData> data;
    // Characters and repeaters reach their AbstractCharacterData through different classes, so
    // each cast is tried in turn. If neither fits, data stays null and the error below is logged.
    if (const auto character = std::dynamic_pointer_cast<AbstractCharacter>(item))
        data = character->abstractCharacterData();
    else if (const auto repeater = std::dynamic_pointer_cast<Repeater>(item))
        data = repeater->abstractCharacterData();
    if (data == nullptr) {
        Debug::LogError("AbstractCharacterData is null for " + item->GetDisplayName() +
                        " while trying to display info.");
        return;
    }
    Initialize(std::move(data), unlocked, std::move(item));
}

// Bare data is not checked against kind(): whatever casts to AbstractCharacterData is accepted, so
// the caller chooses the section. The stored item becomes null, as there is none to keep.
void BaseCharacterInfoComponent::Setup(std::shared_ptr<IProgressData> data, bool unlocked) {
    if (auto character = std::dynamic_pointer_cast<AbstractCharacterData>(data))
        Initialize(std::move(character), unlocked, nullptr);
}

// Needs non-null data, since _data is dereferenced for the figure; both Setup overloads check this
// first. The two details containers are set to opposite states on each call, so a reused section
// never shows both.
void BaseCharacterInfoComponent::Initialize(std::shared_ptr<AbstractCharacterData> data, bool unlocked,
                                            std::shared_ptr<IUpgradeable> item) {
    _data = std::move(data);
    _item = std::move(item);
    _unlocked = unlocked;
    Show(lockedDetailsContainer, !unlocked);
    Show(unlockedDetailsContainer, unlocked);
    ShowFigure(figureImage.Get(), PictureOf(_data->currentCostumeData(), _data.get()), !unlocked);
}

// Swaps the picture and leaves _data and _unlocked alone, so a costume tried on a locked character
// still appears as a silhouette. A costume without an icon falls back to the character's.
void BaseCharacterInfoComponent::UpdateCharacterImageInTheContainer(const CostumeData& costume) {
    std::shared_ptr<Engine::Sprite> sprite = costume.GetDisplayIcon();
    if (sprite == nullptr && _data != nullptr)
        sprite = _data->GetDisplayIcon();
    ShowFigure(figureImage.Get(), sprite, !_unlocked);
}

// --- costume section ---

void CostumeInfoComponent::Awake() {
    ReportMissing(*this, lockedCostumeDetailsContainer.Get() != nullptr, "lockedCostumeDetailsContainer");
    ReportMissing(*this, unlockedCostumeDetailsContainer.Get() != nullptr, "unlockedCostumeDetailsContainer");
    ReportMissing(*this, costumeContainer.Get() != nullptr, "costumeContainer");
    // The burst starts hidden whatever state the layout saved it in; HandleCostumeUpgraded turns
    // it on.
    if (Engine::Node* burst = particleBurstSystem.Get())
        burst->SetActive(false);
}

void CostumeInfoComponent::Setup(std::shared_ptr<IUpgradeable> item, bool) {
    if (item == nullptr || item->GetUpgradeableType() != UpgradeableType::Costume)
        return;
    const auto owned = std::dynamic_pointer_cast<Costume>(item);
    const std::shared_ptr<CostumeData> data = owned != nullptr ? owned->costumeData() : nullptr;
    if (data == nullptr) {
        Debug::LogError("CostumeData is null for " + item->GetDisplayName() +
                        " while trying to display info.");
        return;
    }
    // _costume has to be set before Initialize, which subscribes to its upgrade event. Moving item
    // here is harmless to data, which was already taken from the cast copy.
    _costume = std::move(item);
    Initialize(data);
}

void CostumeInfoComponent::Setup(std::shared_ptr<IProgressData> data, bool) {
    auto costume = std::dynamic_pointer_cast<CostumeData>(data);
    if (costume == nullptr)
        return;
    const PlayerCollection* collection = CardPorts::Get().collection;
    // Bare data carries no upgrade event, so the player's own costume is looked up to get one.
    // When there is none, the section still shows the picture but has nothing to subscribe to.
    _costume = collection != nullptr ? collection->GetUpgradeableFromData(UpgradeableType::Costume, *costume)
                                     : nullptr;
    Initialize(costume);
}

// A costume's info is always shown as unlocked.
void CostumeInfoComponent::Initialize(const std::shared_ptr<CostumeData>& data) {
    _costumeData = data;
    // The old subscription is dropped before the checks below. Otherwise, switching to a costume
    // with no item or no event would leave the previous costume's upgrades setting off bursts
    // here.
    _upgraded = {};
    if (_costume != nullptr)
        if (Engine::Subscribable<IUpgradeable&>* upgraded = _costume->upgradedEvent())
            _upgraded = upgraded->Subscribe([this](IUpgradeable&) { HandleCostumeUpgraded(); });
    Show(lockedCostumeDetailsContainer, false);
    Show(unlockedCostumeDetailsContainer, true);
    ShowFigure(costumeImage.Get(), PictureOf(_costumeData, nullptr), false);
}

// A layout without a burst node skips the whole effect: no count and no sound either.
void CostumeInfoComponent::HandleCostumeUpgraded() {
    Engine::Node* burst = particleBurstSystem.Get();
    if (burst == nullptr)
        return;
    ++_bursts;
    PlayConfiguredSound(&AudioConfigurationData::sparkleEffect);
    burst->SetActive(true);
    StartRoutine(HideBurstAfter(burstSeconds));
}

// Runs as a coroutine: it waits, then hides the burst. A duration of zero or less skips the wait
// and goes straight to hiding.
Engine::Routine CostumeInfoComponent::HideBurstAfter(float seconds) {
    if (seconds > 0)
        co_yield Engine::WaitForSeconds{double(seconds)};
    // The node is looked up again after the wait rather than carried across it, because it may be
    // gone by then.
    if (Engine::Node* burst = particleBurstSystem.Get())
        burst->SetActive(false);
}

// There is no character to fall back on here, so a costume without an icon hides the image.
void CostumeInfoComponent::UpdateCharacterImageInTheContainer(const CostumeData& costume) {
    ShowFigure(costumeImage.Get(), costume.GetDisplayIcon(), false);
}

void CostumeInfoComponent::OnDestroy() {
    // The event handler captures this, so the subscription must end before the component does.
    _upgraded = {};
    Engine::SerializableComponent::OnDestroy();
}

// --- registration ---

void CharacterInfoComponent::RegisterType() {
    using F = Engine::Fields;
    using D = BaseCharacterInfoComponent;
    // The registered base is SerializableComponent, not BaseCharacterInfoComponent, so the shared
    // members are listed here under the character section's own blueprint names. A new blueprint
    // field in the base class needs an entry here and in the repeater's list.
    F::Register<CharacterInfoComponent, Engine::SerializableComponent>(
        "CharacterInfoComponent",
        {F::Field("lockedCharacterDetailsContainer", &D::lockedDetailsContainer),
         F::Field("unlockedCharacterDetailsContainer", &D::unlockedDetailsContainer),
         F::Field("characterContainer", &D::figureContainer), F::Field("characterImage", &D::figureImage)});
}

void RepeaterInfoComponent::RegisterType() {
    using F = Engine::Fields;
    using D = BaseCharacterInfoComponent;
    F::Register<RepeaterInfoComponent, Engine::SerializableComponent>(
        "RepeaterInfoComponent",
        {F::Field("lockedRepeaterDetailsContainer", &D::lockedDetailsContainer),
         F::Field("unlockedRepeaterDetailsContainer", &D::unlockedDetailsContainer),
         F::Field("repeaterContainer", &D::figureContainer), F::Field("repeaterImage", &D::figureImage)});
}

void CostumeInfoComponent::RegisterType() {
    using F = Engine::Fields;
    using D = CostumeInfoComponent;
    // The 1.0f for burstSeconds repeats the member's initial value in the header; change the two
    // together.
    F::Register<D, Engine::SerializableComponent>(
        "CostumeInfoComponent",
        {F::Field("lockedCostumeDetailsContainer", &D::lockedCostumeDetailsContainer),
         F::Field("unlockedCostumeDetailsContainer", &D::unlockedCostumeDetailsContainer),
         F::Field("costumeContainer", &D::costumeContainer), F::Field("costumeImage", &D::costumeImage),
         F::Field("particleBurstSystem", &D::particleBurstSystem),
         F::Field("burstSeconds", &D::burstSeconds, 1.0f)});
}

void RegisterInfoComponentTypes() {
    // Guards the three registrations together, so repeated calls run them once. The RegisterType
    // methods of these sections have no such guard of their own.
    static const bool once = [] {
        CharacterInfoComponent::RegisterType();
        RepeaterInfoComponent::RegisterType();
        CostumeInfoComponent::RegisterType();
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
