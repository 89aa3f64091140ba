#pragma once
// BuyAutoCollectDialog: the offer to automate one business, opened from its
// map panel. It shows the season's cash price of automatic collection and the
// requirement (a character at a level, or the business itself at a level),
// and its one action button does what the player can do next: buy when the
// requirement is met and the cash is there; with the requirement not met, go
// to the required character's upgrade dialog when the player owns the
// character, else to the store's Legendary trunks. It follows the player's
// cash while it is open.
//
// The button keeps its last action while the requirement is met but the cash
// is short (the tutorial's action survives that state), so the purchase
// itself checks the requirement and the cash again and does nothing without
// them: the price is never taken from a balance that does not cover it.
//
// Threading: main thread.

#include <memory>

#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "map/ports/AutoCollectOffer.h"
#include "ui/ports/DialogBase.h"

class ActiveBusinessData;
class BusinessData;
class ICharacter;
class PlayerCollection;

class BuyAutoCollectDialog : public DialogBase, public AutoCollectOffer {
public:
    BuyAutoCollectDialog();
    ~BuyAutoCollectDialog() override;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _businessIcon;
    Engine::ComponentReference<Engine::RichText> _requirementText, _buyButtonText;
    Engine::ComponentReference<Engine::Button> _buyButton;
    // Closes the dialog (optional: the back key closes it too).
    Engine::ComponentReference<Engine::Button> _closeButton;
    Engine::NodeReference _checkBox, _lockIcon;
    // The state panels: buy, buy cards (never shown), upgrade, unlock, locked (the price).
    Engine::NodeReference _buyAutoCollectObject, _buyCardsObject, _upgradeObject, _unlockObject,
        _lockedObject;
    Engine::ComponentReference<Engine::RichText> _buyCardsText, _upgradeText, _unlockText, _lockedText;
    // How long the store waits before it scrolls to a list, in seconds.
    float _storeScrollDelay = 0.5f;
    // The material the icon is greyed with; none: the core configuration's grey-scale material.
    std::shared_ptr<Engine::Material> _grayscaleMaterial;

    // Fills the dialog for the business and follows the player's cash.
    void Show(std::shared_ptr<Business> business) override;
    // Recomputes the panels, the icon and the button's action.
    void UpdateState();
    void HandleActionButtonPressed();

    // The button's actions.
    void PurchaseAutoCollect();
    void GoToCharacterUpgradeScreen();
    void GoToStoreTrunkSection();
    void GoToStoreCardsSection();
    void GoToCharacterScreen();
    // The tutorial form: the button goes to the character screen.
    void SetupForFTUE();

    void HandleBackButtonPressed() override;
    // True once the dialog's opening animation has run (at once without an animator).
    bool IsReadyToDuplicate() const;
    // A copy of the buy button's node under the same parent; null without a button.
    Engine::Node* CreateVisualDuplicate();
    // The business's definition; null without a business.
    const BusinessData* data() const;
    bool CompareData(const Engine::Asset* object) const;
    Engine::Button* buyButton() const { return _buyButton.Get(); }
    Engine::Node* buyButtonObject() const;
    Engine::Node* upgradeObject() const { return _upgradeObject.Get(); }
    const std::shared_ptr<Business>& business() const { return _business; }

    // The state last shown, for the program's console and tests.
    enum class State { None, Affordable, Upgrade, Unlock, NotEnoughCash };
    State state() const { return _state; }

    static void RegisterType();

    // The offer's rules, for whoever offers the automation (the dialog, the
    // program's console). The level the requirement reads: the required
    // character's when the season's entry names one (0 when it is not owned),
    // else the business's.
    static int32_t RequirementLevel(const ActiveBusinessData& entry, Business& business,
                                    const PlayerCollection* collection);
    // The automation's price; -1, logged, when none is set or it is no cash amount.
    static double AutomationCost(const ActiveBusinessData& entry);

protected:
    void Awake() override;
    void OnClosed() override;

private:
    using Action = void (BuyAutoCollectDialog::*)();

    // The price now, or a negative value when none can be read.
    double Cost() const;
    bool MeetsRequirement() const;
    std::shared_ptr<ICharacter> OwnedRequiredCharacter() const;
    void SetRequirementColour(const char* tag);
    void SetIconGrey(bool grey);

    std::shared_ptr<Engine::Material> _grayscaleInstance;
    std::shared_ptr<Business> _business;
    std::shared_ptr<ActiveBusinessData> _activeBusinessData;
    Action _onClickAction = nullptr;
    State _state = State::None;
    // The requirement line as Show made it, before any colour.
    std::string _plainRequirement;
    Engine::Subscription _buyClick, _closeClick, _cashChanged;
};
