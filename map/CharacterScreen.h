#pragma once
// The character screen (ScreenID Character): every character and repeater of
// the current content as a card, in the design data's order, with the count
// of those the player owns. Owned characters (and repeaters whose shards the
// player holds) show the character card of the art configuration, the others
// its locked card. A tap on an owned character's card unlocks it from shards
// when the shards allow it (through the installed hook), else opens its
// upgrade dialog ("UpgradeCardDialog"); closing the dialog refreshes the
// cards' badges.
//
// The cards are rebuilt on the first entry, when the owned characters or
// costumes changed or a repeater was upgraded since the last build, and on a
// content change; otherwise an entry only refreshes them.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/ports/ICardDisplay.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "ui/ScreenBase.h"

class AbstractCharacterData;
class HudManager;

class CharacterScreenList : public Engine::SerializableComponent {
public:
    using PressListener = std::function<void(const std::shared_ptr<AbstractCharacterData>&)>;

    // --- set in the blueprint ---
    Engine::NodeReference _characterContainer;

    void Initialize();
    void Clear();
    void Setup(const PressListener& onPressed,
               const std::vector<std::shared_ptr<AbstractCharacterData>>& list);
    void UpdateNotifications();
    void OnScreenEnter();
    ICardDisplay* GetCardDisplayFromAbstractCharacter(const AbstractCharacterData* data) const;
    // A card's node name: the character's display name without spaces,
    // then "Card" ("TheBakerCard"), one word as a script of input taps it.
    static std::string CardName(const AbstractCharacterData& data);
    // The cards' nodes, in list order.
    std::vector<Engine::Node*> cardNodes() const;

    static void RegisterType();

private:
    void SetupCard(const std::shared_ptr<AbstractCharacterData>& data, bool isUnlocked, bool hasShards,
                   const PressListener& onPressed);

    std::vector<Engine::Ref<Engine::Component>> _cardDisplays;
    bool _areCardsInitialized = false;
};

class CharacterScreen : public ScreenBase {
public:
    struct Hooks {
        // The player holds shards of the character's kind (a repeater with
        // them shows its full card); none: the player's shard holdings.
        std::function<bool(const AbstractCharacterData&)> holdsShards;
        // Unlocks the character from its shards, or offers the unlock, when
        // the shards allow it; true when it did (the tap goes no further);
        // none: the shard rules (its own kind at once, generic ones offered).
        std::function<bool(const std::shared_ptr<AbstractCharacterData>&)> unlockFromShards;
        // A character's reveal is playing: taps wait for it; none: the screen
        // manager's reveal flag.
        std::function<bool()> revealRunning;
        // The blueprint of a full (true) or locked card; none: the art
        // configuration's.
        std::function<std::shared_ptr<Engine::Blueprint>(bool full)> cardBlueprint;
    };
    static Hooks& hooks();

    // --- set in the blueprint ---
    Engine::ComponentReference<CharacterScreenList> _list;
    Engine::ComponentReference<Engine::ScrollRect> _screenScroller;
    Engine::ComponentReference<Engine::RichText> _characterCount;
    Engine::ComponentReference<Engine::Button> _closeButton;
    // Opens the gallery; hidden when the game has no gallery screen.
    Engine::ComponentReference<Engine::Button> _galleryButton;

    Engine::Button* closeButton() const { return _closeButton.Get(); }

    void OnScreenEnter() override;
    void OnScreenExit() override;
    void UpdateHud();
    void RefreshContent();
    void RefreshNotifications();
    void HandleCharacterCardPressed(const std::shared_ptr<AbstractCharacterData>& data);
    void HandleCloseButtonPressed();
    void HandleGalleryPressed();
    ICardDisplay* GetCardDisplayFromAbstractCharacter(const AbstractCharacterData* data) const;
    static constexpr double kScrollToFrameSeconds = 0.4;
    // Scrolls the list until the node stands in the middle of its view (as
    // far as the list goes); a running scroll stops and its `done` runs
    // first. `done` runs once the list is there.
    void ScrollToFrame(Engine::Node* target, std::function<void()> done);

    static void RegisterType();

protected:
    void Initialize() override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnContentChangedHandler();
    void ListenToRepeaters();
    HudManager* Hud() const;

    int32_t _cachedUnlockedCharacterCount = -1;
    int32_t _cachedUnlockedRepeaterCount = -1;
    bool _collectionChanged = false;
    bool _hasUpgradedRepeater = false;
    std::vector<Engine::Subscription> _subscriptions, _repeaterSubscriptions;
    Engine::Subscription _badgeSubscription, _dialogClosed, _closeClick, _galleryClick;
    Engine::RoutineHandle _scrollToFrame;
    std::function<void()> _scrollDone;
};

// Registers the character screen and its list cards. Idempotent.
void RegisterCharacterScreenViewTypes();
