/*
 * Collects the character slots below a container, binds each one to the character its key maps to,
 * and switches off the slots left without one. Setup has to run before SetupCharacters, which
 * walks the list that Setup fills. The slots are held as references that can go null, so the other
 * methods read them through GetCharacterList, which leaves out those that have gone. One slot,
 * picked by its key, belongs to the automation traveller and is shown or hidden through its
 * animator instead of by its node.
 */
#include "map/MainCharacterPanel.h"

#include <string>

#include "data/DataManager.h"
#include "data/records/MapPanelData.h"
#include "economy/records/CharacterData.h"
#include "engine/Animator.h"
#include "map/MapCharacterSlot.h"
#include "map/ports/AutomatedBusinessTraveller.h"
#include "player/ports/PlayerCollection.h"

namespace {

// The asset's own name: its file name without folder and extension.
std::string AssetName(const Engine::Asset& asset) {
    // The folder is cut first, so a dot in a folder name cannot shorten the result:
    // "a.b/Cook.asset" gives "Cook". Only the last extension goes: "Cook.v2.asset" gives
    // "Cook.v2".
    std::string name = asset.name;
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

}  // namespace

// Starts over on each call: the old slots are dropped first, and without a container the list
// stays empty. The map screen is stored before the walk because AddCharacter hands it to each
// slot.
void MainCharacterPanel::Setup(MapPanelHost* mapScreen) {
    mapScreen_ = mapScreen;
    characterSlotList_.clear();
    Engine::Node* container = characterContainer.Get();
    if (container == nullptr)
        return;
    std::vector<Engine::Node*> pending{container};
    // Depth first, children in order: the hierarchy order of the slots.
    while (!pending.empty()) {
        Engine::Node* next = pending.back();
        pending.pop_back();
        for (MapCharacterSlot* slot : next->GetComponents<MapCharacterSlot>())
            AddCharacter(slot);
        // Pushed in reverse because the stack gives back the last entry first: for children A and
        // B, A and everything below it are visited before B.
        const std::vector<Engine::Node*> children = next->children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back(*child);
    }
}

void MainCharacterPanel::AddCharacter(MapCharacterSlot* slot) {
    if (slot == nullptr)
        return;
    slot->SetMapScreen(mapScreen_);
    characterSlotList_.emplace_back(slot);
}

std::vector<MapCharacterSlot*> MainCharacterPanel::GetCharacterList() const {
    std::vector<MapCharacterSlot*> slots;
    for (const auto& slot : characterSlotList_)
        if (MapCharacterSlot* alive = slot.Get())
            slots.push_back(alive);
    return slots;
}

void MainCharacterPanel::SetupCharacters() {
    const DataManager* data = DataManager::instance();
    const MapPanelMappings* mappings = data ? data->GetMapPanelMappings() : nullptr;
    for (MapCharacterSlot* slot : GetCharacterList()) {
        const std::string key = slot->GetSlotKey();
        // Without mappings the name is empty, and an empty name or the empty mapping skips the
        // search, so the slot ends up switched off below.
        const std::string name = mappings ? mappings->GetValue(key) : std::string();
        std::shared_ptr<AbstractCharacterData> found;
        if (data != nullptr && !name.empty() && name != MapPanelMappings::EMPTY_DATA_MAPPING)
            for (const auto& character : data->allCharacterDatas())
                if (character != nullptr && AssetName(*character) == name) {
                    // The first character with a matching asset name wins; later ones with the
                    // same name are not looked at.
                    found = character;
                    break;
                }
        if (found)
            slot->Setup(found, mappings != nullptr && key == mappings->automatedBusinessTravelerKey);
        else
            slot->node()->SetActive(false);
    }
    // Comes last because it reads the character bound above, and because it may set the
    // traveller's node active again after the loop has switched it off.
    UpdateAutomatedBusinessTraveller(false);
}

void MainCharacterPanel::CleanupCharacters() {
    for (MapCharacterSlot* slot : GetCharacterList())
        slot->Cleanup();
}

// Matches by address, not by content, so a copy of a character's data finds no slot. A slot with
// no character holds null and cannot match.
MapCharacterSlot* MainCharacterPanel::GetCharacterSlot(const AbstractCharacterData& data) const {
    for (MapCharacterSlot* slot : GetCharacterList())
        if (slot->abstractCharacterData().get() == &data)
            return slot;
    return nullptr;
}

// Looks the slot up by key on every call, so a change of mappings takes effect at once. Null
// stands for no data manager, no mappings, an empty key or no slot with that key; the callers here
// treat them all as no traveller.
MapCharacterSlot* MainCharacterPanel::GetAutomatedBusinessTraveller() const {
    const DataManager* data = DataManager::instance();
    const MapPanelMappings* mappings = data ? data->GetMapPanelMappings() : nullptr;
    if (mappings == nullptr || mappings->automatedBusinessTravelerKey == MapPanelMappings::EMPTY_DATA_MAPPING)
        return nullptr;
    for (MapCharacterSlot* slot : GetCharacterList())
        if (slot->GetSlotKey() == mappings->automatedBusinessTravelerKey)
            return slot;
    return nullptr;
}

bool MainCharacterPanel::IsAutomatedBusinessTravellerData(const AbstractCharacterData& data) const {
    const MapCharacterSlot* slot = GetAutomatedBusinessTraveller();
    return slot != nullptr && slot->abstractCharacterData().get() == &data;
}

void MainCharacterPanel::UpdateAutomatedBusinessTraveller(bool useFade) {
    const AutomatedBusinessTraveller* traveller = AutomatedBusinessTraveller::instance();
    const MapCharacterSlot* slot = GetAutomatedBusinessTraveller();
    const PlayerCollection* collection = PlayerCollection::instance();
    // The conditional yields a temporary pointer, which the reference keeps alive to the end of
    // the function.
    const auto& character = slot ? slot->abstractCharacterData() : nullptr;
    // The traveller is at home only while its character is unlocked and no business is automated:
    // a count of 0 shows it, a count of 1 hides it. If any of the three services is missing it is
    // hidden too.
    const bool show = traveller != nullptr && character != nullptr && collection != nullptr &&
                      collection->IsUnlocked(character->GetAssociatedUpgradeableType(), *character) &&
                      traveller->NumberOfAutomatedBusinesses() < 1;
    ShowAutomatedBusinessTraveller(show, useFade);
}

void MainCharacterPanel::ShowAutomatedBusinessTraveller(bool show, bool useFade) {
    MapCharacterSlot* slot = GetAutomatedBusinessTraveller();
    Engine::Node* container = slot ? slot->characterContainer.Get() : nullptr;
    Engine::Animator* animator = container ? container->GetComponent<Engine::Animator>() : nullptr;
    if (animator == nullptr)
        return;
    // The node is made active for hiding as well, since the hiding is done by an animator trigger.
    // Without an animator the method has returned by now and leaves the node as it was.
    slot->node()->SetActive(true);
    // blockAutomatedBusinessTravellerHide holds back only the hiding; a call that shows the
    // traveller goes through regardless.
    if (show)
        animator->SetTrigger("Idle");
    else if (!blockAutomatedBusinessTravellerHide)
        animator->SetTrigger(useFade ? "Fade" : "Hidden");
}

// Does not stop at the first match as GetCharacterSlot does, so a character bound to several slots
// sparkles in each.
void MainCharacterPanel::RevealCharacter(const AbstractCharacterData& data) {
    for (MapCharacterSlot* slot : GetCharacterList())
        if (slot->abstractCharacterData().get() == &data)
            slot->ShowSparkle();
}

void MainCharacterPanel::ShowHudUI(bool show) {
    for (MapCharacterSlot* slot : GetCharacterList())
        slot->ShowHudUI(show);
}

void MainCharacterPanel::RegisterType() {
    // The static local runs the registration on the first call only; later calls do nothing.
    // blockAutomatedBusinessTravellerHide is not among the registered fields and starts out false.
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<MainCharacterPanel, Engine::SerializableComponent>(
            "MainCharacterPanel",
            {F::Field("characterContainer", &MainCharacterPanel::characterContainer),
             F::Field("tapPowerUpgradeTransform", &MainCharacterPanel::tapPowerUpgradeTransform)});
        return true;
    }();
    (void)once;
}
