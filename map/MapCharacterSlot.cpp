/*
 * Shows or hides one character's place on the map and keeps its notification arrow in step with
 * the notifiers registered for it. Setup stores the character, decides visibility, subscribes to
 * newly added characters and then refreshes the arrow. Later, a character added to the collection
 * reruns the visibility test, and a notifier's event reruns the arrow test. The arrow is
 * registered with the map's panel under the address of characterImage, so Cleanup has to remove it
 * while that image is still there.
 */
#include "map/MapCharacterSlot.h"

#include <algorithm>
#include <exception>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "economy/records/CharacterData.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "map/MapNotificationsPanel.h"
#include "map/ports/AutomatedBusinessTraveller.h"
#include "map/ports/IMapCharacterNotifier.h"
#include "map/ports/MapPanelHost.h"
#include "player/ports/PlayerCollection.h"

namespace {

// Tolerates a null node and leaves one alone that is already in the wanted state.
void SetActive(Engine::Node* node, bool active) {
    if (node != nullptr && node->activeSelf() != active)
        node->SetActive(active);
}

}  // namespace

MapCharacterSlot::~MapCharacterSlot() = default;

void MapCharacterSlot::SetLocalData(std::shared_ptr<AbstractCharacterData> characterData,
                                    bool isAutomatedBusinessTraveler) {
    abstractCharacterData_ = std::move(characterData);
    isAutomatedBusinessTraveler_ = isAutomatedBusinessTraveler;
}

void MapCharacterSlot::Setup(std::shared_ptr<AbstractCharacterData> characterData,
                             bool isAutomatedBusinessTraveler) {
    SetLocalData(std::move(characterData), isAutomatedBusinessTraveler);
    if (characterImage && !RepeaterUtilities::IsCharacterRepeater(abstractCharacterData_.get()))
        characterImage->SetEnabled(false);
    UpdateCharacterDisplay();
    // Only the subscription is guarded. If it throws, the slot is still set up and shown, but does
    // not follow characters added later.
    try {
        if (PlayerCollection* collection = PlayerCollection::instance())
            characterAdded_ = collection->onCharacterAdded().Subscribe([this] { UpdateCharacterDisplay(); });
    } catch (const std::exception& error) {
        Moorfield::Core::Debug::LogWarning(std::string("There was an error displaying character: ") +
                                           error.what());
    }
    // Listeners run once the character and visibility are settled and before the arrow is
    // refreshed, so a notifier they register here is already asked.
    OnSetup.Invoke();
    RefreshNotifications();
}

void MapCharacterSlot::UpdateCharacterDisplay() {
    if (abstractCharacterData_ == nullptr) {
        SetActive(node(), false);
        return;
    }
    const PlayerCollection* collection = PlayerCollection::instance();
    isUnlocked_ = collection != nullptr &&
                  collection->IsUnlocked(abstractCharacterData_->GetAssociatedUpgradeableType(),
                                         *abstractCharacterData_);
    const AutomatedBusinessTraveller* traveller = AutomatedBusinessTraveller::instance();
    // No traveller, or one with 0 automated businesses, counts as at home; from 1 business on it
    // is away.
    const bool travellerAtHome = traveller == nullptr || traveller->NumberOfAutomatedBusinesses() < 1;
    // An ordinary slot shows when its character is unlocked. The traveller's slot ignores the
    // unlock and shows only while the traveller is at home.
    shouldDisplay_ =
        (isUnlocked_ && !isAutomatedBusinessTraveler_) || (isAutomatedBusinessTraveler_ && travellerAtHome);
    SetActive(node(), shouldDisplay_);
}

// Null and already registered notifiers are ignored, so each is held and subscribed to once.
// Registering does not itself refresh the arrow; the notifier's event or another refresh does.
void MapCharacterSlot::RegisterMapNotifier(IMapCharacterNotifier* notifier) {
    if (notifier == nullptr || std::any_of(mapNotifiers_.begin(), mapNotifiers_.end(),
                                           [&](const Notifier& held) { return held.notifier == notifier; }))
        return;
    mapNotifiers_.push_back(
        {notifier, notifier->RefreshNotification().Subscribe([this] { RefreshNotifications(); })});
}

void MapCharacterSlot::UnregisterMapNotifier(IMapCharacterNotifier* notifier) {
    std::erase_if(mapNotifiers_, [&](const Notifier& held) { return held.notifier == notifier; });
}

// One notifier that wants the arrow is enough, and the rest are then not asked. Without a panel or
// an image nothing happens.
void MapCharacterSlot::RefreshNotifications() {
    MapNotificationsPanel* arrows = mapScreen_ ? mapScreen_->notificationsPanel() : nullptr;
    if (arrows == nullptr || !characterImage)
        return;
    bool wanted = false;
    // A notifier may unregister another while it answers: ask a copy of the list.
    std::vector<IMapCharacterNotifier*> asked;
    for (const Notifier& held : mapNotifiers_)
        asked.push_back(held.notifier);
    for (IMapCharacterNotifier* notifier : asked)
        if (notifier->ShouldShowNotification()) {
            wanted = true;
            break;
        }
    const void* key = characterImage.Get();
    // Acts only on a change: wanted and not registered adds the arrow, registered and not wanted
    // removes it, and when both agree the panel is left alone.
    if (wanted == arrows->IsNotificationRegistered(key))
        return;
    if (wanted)
        arrows->AddNotification(key, node(), characterImage->node()->GetComponent<Engine::RectTransform>());
    else
        arrows->RemoveNotification(key);
}

// The image is shown even without a map screen; only the sparkle needs one.
void MapCharacterSlot::ShowSparkle() {
    if (!characterImage)
        return;
    characterImage->preserveAspect = true;
    SetActive(characterImage->node(), true);
    auto* rect = characterImage->node()->GetComponent<Engine::RectTransform>();
    if (rect != nullptr && mapScreen_ != nullptr)
        mapScreen_->ShowCharacterSparkle(Engine::GetTransform(characterImage->node())->position(), rect);
}

// Leaves the notifiers registered, so the slot can be given another character by Setup. OnDestroy
// drops them too, as their subscriptions call back into this slot.
void MapCharacterSlot::Cleanup() {
    if (MapNotificationsPanel* arrows = mapScreen_ ? mapScreen_->notificationsPanel() : nullptr)
        if (characterImage && arrows->IsNotificationRegistered(characterImage.Get()))
            arrows->RemoveNotification(characterImage.Get());
    characterAdded_ = Engine::Subscription();
    abstractCharacterData_.reset();
}

void MapCharacterSlot::OnDestroy() {
    Cleanup();
    mapNotifiers_.clear();
}

// Without game data there is nothing to check against, and the dialog counts as shipped.
bool MapCharacterSlot::ContentShipsDialog(const std::string& name) {
    const DataManager* data = DataManager::instance();
    return data == nullptr || data->GetDialogAssetReference(name) != nullptr;
}

void MapCharacterSlot::RegisterType() {
    // A function-local static, so calling this again registers nothing twice.
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<MapCharacterSlot, Engine::SerializableComponent>(
            "MapCharacterSlot", {F::Field("characterContainer", &MapCharacterSlot::characterContainer),
                                 F::Field("characterImage", &MapCharacterSlot::characterImage)});
        return true;
    }();
    (void)once;
}
