#pragma once
// The store's time-skip section: one card per time skip of the store
// configuration (TimeSkipDisplay), each showing its name, icon and price and,
// when the blueprint has one, a mark lit while the player can afford it. A
// tap opens the small card dialog in its time-skip mode. Time skips pay only
// what automated businesses earn: until the player has one, the section shows
// its four locked placeholders instead of the cards.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "data/records/StorePurchaseData.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"

class TimeSkipDisplay : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _nameText;
    Engine::Color _nameTextColor{0, 0, 0, 1};
    Engine::ComponentReference<Engine::Image> _iconImage;
    Engine::ComponentReference<Engine::RichText> _priceText;
    Engine::ComponentReference<Engine::Image> _notificationIconImage;
    Engine::ComponentReference<Engine::Button> _cardButton;

    void Setup(std::shared_ptr<TimeSkipCardData> cardData);
    // Lights the mark exactly when the balance holds the exact price.
    void Refresh();
    void OnCardPressed();

    const std::shared_ptr<TimeSkipCardData>& cardData() const { return _cardData; }
    static void RegisterType();

protected:
    void Awake() override;

private:
    std::shared_ptr<TimeSkipCardData> _cardData;
    Engine::Subscription _pressed;
};

class TimeSkipList : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _smallCardBlueprint;
    Engine::NodeReference _timeSkipCardContainer;
    Engine::NodeReference _timeSkipLockedDisplay, _timeSkipLocked1Display, _timeSkipLocked2Display,
        _timeSkipLocked3Display;

    void Setup();
    // Everything in the container but the four placeholders goes.
    void Clear();
    // The placeholders without an automated business, else the cards.
    void RefreshTimeSkipList();
    void OnScreenEnter() { RefreshTimeSkipList(); }
    void RefreshNotifications();

    const std::vector<Engine::Ref<TimeSkipDisplay>>& cards() const { return _cards; }
    static void RegisterType();

private:
    bool IsPlaceholder(const Engine::Node* node) const;

    std::vector<Engine::Ref<TimeSkipDisplay>> _cards;
};
