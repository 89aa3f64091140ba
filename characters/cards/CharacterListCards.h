#pragma once
// The light cards of the character screen's list (plain components, driven
// as ICardDisplay):
//
// LockedCharacterCardDisplay: a character the player has not unlocked, with
// the season that unlocks it ("Season" and its number, or the unknown-season
// text for a repeater or a character without one).
//
// UnlockedCostumeCardDisplay: a character drawn in its current costume, grey
// while locked, with its name in capitals, the number of its unlocked
// costumes beside the default and a new-costume badge; its button hands the
// card's character data to the press listener. The card's own character
// state is made for display only and never stands in for the player's.
//
// The cards hold no subscriptions; their list refreshes them and cleans them
// up.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "characters/ports/ICardDisplay.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"

class Character;
class AbstractCharacterData;
class CostumeData;

class LockedCharacterCardDisplay : public Engine::SerializableComponent, public ICardDisplay {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _seasonText, _unlockSeasonText, _nameText;

    const std::shared_ptr<AbstractCharacterData>& abstractCharacterData() const {
        return _abstractCharacterData;
    }
    void SetAbstractCharacterData(std::shared_ptr<AbstractCharacterData> data) {
        _abstractCharacterData = std::move(data);
    }

    void Setup(std::shared_ptr<IProgressData> data) override;
    void Cleanup() override {}
    void Refresh() override {}
    void OnScreenEnter() override {}
    void SetAffordableNotificationState(bool) override {}
    void SetNewNotificationState(bool) override {}
    bool IsReadyToDuplicate() const { return true; }

    static void RegisterType();

private:
    std::shared_ptr<AbstractCharacterData> _abstractCharacterData;
};

class UnlockedCostumeCardDisplay : public Engine::SerializableComponent, public ICardDisplay {
public:
    enum class State : int32_t { Locked = 0, Unlocked = 1 };
    struct Config {
        Config(State state, bool isInteractable) : state(state), isInteractable(isInteractable) {}
        State state;
        bool isInteractable;
    };
    // Handed the card's character data: the listener finds the player's own
    // item for it.
    using PressListener = std::function<void(const std::shared_ptr<AbstractCharacterData>&)>;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _characterContainer;
    Engine::NodeReference _costumeCountContainer;
    Engine::ComponentReference<Engine::RichText> _costumeCountText, _nameText;
    Engine::NodeReference _newCostumeBadge;
    Engine::ComponentReference<Engine::Button> _button;
    // The tint of a locked character's picture.
    Engine::Color _lockedTint{0.1f, 0.1f, 0.15f, 1};

    const std::shared_ptr<AbstractCharacterData>& abstractCharacterData() const {
        return _abstractCharacterData;
    }
    // The display-only state of a character's data (none for a repeater's).
    const std::shared_ptr<Character>& abstractCharacter() const { return _abstractCharacter; }

    // Locked and interactable.
    void Setup(std::shared_ptr<IProgressData> data) override;
    virtual void Setup(std::shared_ptr<IProgressData> data, Config config);
    void Cleanup() override;
    void Refresh() override;
    void OnScreenEnter() override { Refresh(); }
    void SetAffordableNotificationState(bool) override {}
    void SetNewNotificationState(bool state) override;
    void SetNewCostumeNotificationState(bool state) { SetNewNotificationState(state); }
    virtual void UpdateNewNotificationState();
    void SetCardPressedListener(PressListener listener) { _onCardPressed = std::move(listener); }
    void HandleCardPressed();
    void UpdateCostumeCount();
    State state() const { return _state; }

    // Whether a costume counts as new for the badge; none installed: never.
    using NewCostumeQuery = std::function<bool(const CostumeData&)>;
    static NewCostumeQuery& isNewCostume();

    static void RegisterType();

protected:
    void Awake() override;
    const std::vector<std::shared_ptr<CostumeData>>& UnlockedCostumes();

private:
    std::shared_ptr<AbstractCharacterData> _abstractCharacterData;
    std::shared_ptr<Character> _abstractCharacter;
    PressListener _onCardPressed;
    std::vector<std::shared_ptr<CostumeData>> _cachedUnlockedCostumes;
    bool _costumesCached = false;
    State _state = State::Locked;
    Engine::Subscription _click;
};

// Registers the list cards. Idempotent.
void RegisterCharacterListCardTypes();
