#pragma once
// MainCharacterPanel: a panel of character slots on the map (the main
// character panel and the main repeater panel). It binds its slots to the
// characters the content mode's key mappings name and shows or hides the
// automation traveller at home.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "engine/Documents.h"
#include "engine/RectTransform.h"

class AbstractCharacterData;
class MapCharacterSlot;
class MapPanelHost;

class MainCharacterPanel : public Engine::SerializableComponent {
public:
    Engine::NodeReference characterContainer;
    Engine::ComponentReference<Engine::RectTransform> tapPowerUpgradeTransform;
    bool blockAutomatedBusinessTravellerHide = false;

    // Collects every slot under the container, in hierarchy order.
    void Setup(MapPanelHost* mapScreen);
    void AddCharacter(MapCharacterSlot* slot);
    void SetupCharacters();
    void CleanupCharacters();
    MapCharacterSlot* GetCharacterSlot(const AbstractCharacterData& data) const;
    bool ContainsCharacter(const AbstractCharacterData& data) const {
        return GetCharacterSlot(data) != nullptr;
    }
    MapCharacterSlot* GetAutomatedBusinessTraveller() const;
    bool IsAutomatedBusinessTravellerData(const AbstractCharacterData& data) const;
    void UpdateAutomatedBusinessTraveller(bool useFade);
    void ShowAutomatedBusinessTraveller(bool show, bool useFade);
    void RevealCharacter(const AbstractCharacterData& data);
    void ShowHudUI(bool show);
    std::vector<MapCharacterSlot*> GetCharacterList() const;

    static void RegisterType();

private:
    MapPanelHost* mapScreen_ = nullptr;
    std::vector<Engine::Ref<MapCharacterSlot>> characterSlotList_;
};
