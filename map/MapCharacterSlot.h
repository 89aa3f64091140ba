#pragma once
// MapCharacterSlot: one slot of the map's character panels, standing for the
// character a key mapping of the content mode names (the slot's key is its
// node's name). It shows the character once the player owns it; the
// automation traveller's slot shows it while no business is automated yet.
// Notifiers (a repeater, a trade bubble) may ask for the slot's entry in the
// map's notification arrows.
//
// Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"

class AbstractCharacterData;
class IMapCharacterNotifier;
class MapPanelHost;

class MapCharacterSlot : public Engine::SerializableComponent {
public:
    Engine::NodeReference characterContainer;
    Engine::ComponentReference<Engine::Image> characterImage;

    Engine::Event<> OnSetup;
    Engine::Event<bool> OnShowHudUI;

    ~MapCharacterSlot() override;

    // The map screen whose arrows and sparkles the slot uses.
    void SetMapScreen(MapPanelHost* mapScreen) { mapScreen_ = mapScreen; }
    virtual void Setup(std::shared_ptr<AbstractCharacterData> characterData,
                       bool isAutomatedBusinessTraveler);
    void SetLocalData(std::shared_ptr<AbstractCharacterData> characterData, bool isAutomatedBusinessTraveler);
    virtual void Cleanup();
    virtual void UpdateCharacterDisplay();
    void RegisterMapNotifier(IMapCharacterNotifier* notifier);
    void UnregisterMapNotifier(IMapCharacterNotifier* notifier);
    void RefreshNotifications();
    void ShowSparkle();
    void ShowHudUI(bool show) { OnShowHudUI.Invoke(show); }
    std::string GetSlotKey() const { return node()->name(); }

    const std::shared_ptr<AbstractCharacterData>& abstractCharacterData() const {
        return abstractCharacterData_;
    }
    bool isAutomatedBusinessTraveler() const { return isAutomatedBusinessTraveler_; }
    bool isUnlocked() const { return isUnlocked_; }
    bool shouldDisplay() const { return shouldDisplay_; }

    static void RegisterType();
    // Whether the content ships the dialog of that name (its blueprint is in
    // the loaded dialog list; assumed when no data is loaded). A slot's
    // buttons that open a dialog the content lacks stay hidden.
    static bool ContentShipsDialog(const std::string& name);

protected:
    void Start() override { shouldDisplay_ = false; }
    void OnDestroy() override;

private:
    struct Notifier {
        IMapCharacterNotifier* notifier;
        Engine::Subscription refresh;
    };

    MapPanelHost* mapScreen_ = nullptr;
    std::shared_ptr<AbstractCharacterData> abstractCharacterData_;
    bool isAutomatedBusinessTraveler_ = false;
    bool isUnlocked_ = false;
    bool shouldDisplay_ = false;
    std::vector<Notifier> mapNotifiers_;
    Engine::Subscription characterAdded_;
};
