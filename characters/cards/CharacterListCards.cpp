/*
 * Fills in the two light list cards from a character's or repeater's data and registers the list
 * card types with the engine. Setup() narrows the progress data to character data, writes the
 * labels and, on the costume card, the picture and its tint. The costume count and the new-costume
 * badge read one cached list of unlocked costumes, built on first use and kept until Cleanup(). A
 * card given another character therefore needs Cleanup() before the next Setup(), or it goes on
 * counting the earlier one's costumes. A press goes from the button through HandleCardPressed() to
 * the listener.
 */
#include "characters/cards/CharacterListCards.h"

#include <cctype>
#include <string>
#include <utility>

#include "characters/Character.h"
#include "characters/CharacterTexts.h"
#include "characters/cards/CardText.h"
#include "characters/cards/ShardListCard.h"
#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace {

// Without localization settings each label gets an empty string, so a card can still be set up.
std::string UiText(UiTextKey text) {
    const UILocalizationSettings* texts = ScreenServices::Current().texts;
    return texts != nullptr ? texts->Get(text).GetLocalized() : std::string();
}

using CardText::Upper;

// Null both for null data and for progress data of another kind, so callers need a single test.
std::shared_ptr<AbstractCharacterData> CharacterDataOf(const std::shared_ptr<IProgressData>& data) {
    return std::dynamic_pointer_cast<AbstractCharacterData>(data);
}

}  // namespace

// --- LockedCharacterCardDisplay ---

void LockedCharacterCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    DialogParts::SetShown(_seasonText, false);
    _abstractCharacterData = CharacterDataOf(data);
    DialogParts::SetLabel(_seasonText, UiText(CharacterTexts::season));
    const std::string unknown = UiText(CharacterTexts::unknownSeason);
    // Written before the repeater check below, which returns early and relies on this text already
    // being there.
    DialogParts::SetLabel(_unlockSeasonText, unknown);
    DialogParts::SetShown(_seasonText, _abstractCharacterData != nullptr);
    if (_abstractCharacterData)
        DialogParts::SetLabel(_nameText, Upper(_abstractCharacterData->GetDisplayName()));
    if (std::dynamic_pointer_cast<RepeaterData>(_abstractCharacterData))
        return;
    // Season 0 means none is set: 3 shows as "3", while 0 or missing data shows the unknown-season
    // text.
    const int32_t season = _abstractCharacterData ? _abstractCharacterData->unlockSeason() : 0;
    DialogParts::SetLabel(_unlockSeasonText, season != 0 ? Engine::Format("{0}", season) : unknown);
}

void LockedCharacterCardDisplay::RegisterType() {
    using F = Engine::Fields;
    using D = LockedCharacterCardDisplay;
    F::Register<D, Engine::SerializableComponent>(
        "LockedCharacterCardDisplay",
        {F::Field("_seasonText", &D::_seasonText), F::Field("_unlockSeasonText", &D::_unlockSeasonText),
         F::Field("_nameText", &D::_nameText)});
}

// --- UnlockedCostumeCardDisplay ---

UnlockedCostumeCardDisplay::NewCostumeQuery& UnlockedCostumeCardDisplay::isNewCostume() {
    return Engine::Wired<NewCostumeQuery, struct NewCostumeQueryTable>("characters");
}

void UnlockedCostumeCardDisplay::Awake() {
    // The handler captures this, so its subscription is kept in a member of the card.
    _click = DialogParts::OnClick(_button, [this] { HandleCardPressed(); });
}

void UnlockedCostumeCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    Setup(std::move(data), Config(State::Locked, true));
}

void UnlockedCostumeCardDisplay::Setup(std::shared_ptr<IProgressData> data, Config config) {
    // Stored before the check, so data of the wrong kind leaves null here. The labels and picture
    // then stay as they were, and a press reaches no listener.
    _abstractCharacterData = CharacterDataOf(data);
    if (!_abstractCharacterData) {
        Debug::LogError("[CharacterCard] the card shows characters and repeaters only");
        return;
    }
    _state = config.state;
    // A repeater's state lives in the economy; its card shows the data alone.
    _abstractCharacter = std::dynamic_pointer_cast<RepeaterData>(_abstractCharacterData)
                             ? nullptr
                             : Character::MakeDisplayOnly(_abstractCharacterData);
    DialogParts::SetLabel(_nameText, Upper(_abstractCharacterData->GetDisplayName()));
    UpdateCostumeCount();
    if (Engine::Image* picture = _characterContainer.Get()) {
        std::shared_ptr<Engine::Sprite> icon = _abstractCharacterData->GetDisplayIcon();
        // A character without a picture yet shows its name alone.
        picture->node()->SetActive(icon != nullptr);
        // The null test above has to come before this move, which leaves icon empty. White in the
        // line below takes the locked tint off a card that is reused for an unlocked character.
        picture->SetSprite(std::move(icon));
        // A locked character shows as its silhouette.
        picture->color = config.state == State::Locked ? _lockedTint : Engine::Color{1, 1, 1, 1};
    }
    if (Engine::Button* button = _button.Get())
        button->SetInteractable(config.isInteractable);
}

// The flag is separate from the list because an empty list is a valid result: a character with no
// extra costumes is asked once, not on every call. The returned reference is to the cached member,
// so Cleanup() empties what a caller still holds.
const std::vector<std::shared_ptr<CostumeData>>& UnlockedCostumeCardDisplay::UnlockedCostumes() {
    if (!_costumesCached) {
        _cachedUnlockedCostumes.clear();
        // A repeater wears no costumes.
        if (_abstractCharacterData && !std::dynamic_pointer_cast<RepeaterData>(_abstractCharacterData))
            _cachedUnlockedCostumes = _abstractCharacterData->GetAllUnlockedNonDefaultCostumeData();
        _costumesCached = true;
    }
    return _cachedUnlockedCostumes;
}

// Three unlocked costumes beside the default show "3"; with none the label becomes "0" and its
// container is hidden.
void UnlockedCostumeCardDisplay::UpdateCostumeCount() {
    const size_t count = UnlockedCostumes().size();
    DialogParts::SetLabel(_costumeCountText, std::to_string(count));
    if (Engine::Node* container = _costumeCountContainer.Get())
        container->SetActive(count > 0);
}

// Drops only the costume cache. The character data, the press listener and the button subscription
// stay.
void UnlockedCostumeCardDisplay::Cleanup() {
    _cachedUnlockedCostumes.clear();
    _costumesCached = false;
}

// Re-reads the badge alone, from the cached costumes. A costume unlocked since the cache was
// filled shows up only after Cleanup(), and in the count only after UpdateCostumeCount() as well.
void UnlockedCostumeCardDisplay::Refresh() {
    UpdateNewNotificationState();
}

// The badge lights if at least one unlocked costume counts as new. Once one is found the query is
// not called again, null entries are skipped, and with no query installed the badge is switched
// off.
void UnlockedCostumeCardDisplay::UpdateNewNotificationState() {
    bool anyNew = false;
    if (const NewCostumeQuery& query = isNewCostume())
        for (const std::shared_ptr<CostumeData>& costume : UnlockedCostumes())
            anyNew = anyNew || (costume && query(*costume));
    SetNewNotificationState(anyNew);
}

void UnlockedCostumeCardDisplay::SetNewNotificationState(bool state) {
    if (Engine::Node* badge = _newCostumeBadge.Get())
        badge->SetActive(state);
}

void UnlockedCostumeCardDisplay::HandleCardPressed() {
    // The sound plays on every handled press, even when no listener or data is set.
    PlayConfiguredSound(&AudioConfigurationData::openMenu, 1);
    // Copies: the listener may take the card down.
    const PressListener listener = _onCardPressed;
    const std::shared_ptr<AbstractCharacterData> data = _abstractCharacterData;
    if (listener && data)
        listener(data);
}

void UnlockedCostumeCardDisplay::RegisterType() {
    using F = Engine::Fields;
    using D = UnlockedCostumeCardDisplay;
    // The colour given for _lockedTint repeats the member's initializer in the header, so change
    // the two together.
    F::Register<D, Engine::SerializableComponent>(
        "UnlockedCostumeCardDisplay",
        {F::Field("_characterContainer", &D::_characterContainer),
         F::Field("_costumeCountContainer", &D::_costumeCountContainer),
         F::Field("_costumeCountText", &D::_costumeCountText), F::Field("_nameText", &D::_nameText),
         F::Field("_newCostumeBadge", &D::_newCostumeBadge), F::Field("_button", &D::_button),
         F::Field("_lockedTint", &D::_lockedTint, Engine::Color{0.1f, 0.1f, 0.15f, 1})});
}

void RegisterCharacterListCardTypes() {
    // The static's initializer runs once, so later calls do nothing. The two RegisterType()
    // functions above have no such guard of their own.
    static const bool once = [] {
        LockedCharacterCardDisplay::RegisterType();
        UnlockedCostumeCardDisplay::RegisterType();
        LockedCharacterUnlockedShardsCardDisplay::RegisterType();
        return true;
    }();
    (void)once;
}
