#pragma once
// MapPanelCharacters: the (at most two) characters of a business shown on its
// panel in their current costumes, once the business is built and the player
// owns them, each with a trade bubble when the current trade asks for that
// character; a tap on one opens its costumes ("CostumeSelectorDialog").
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/ui/Selectable.h"

class Business;
class CharacterData;
class CostumeData;
class TradeService;

class MapPanelCharacters : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::Image> character1Image;
    Engine::ComponentReference<Engine::Image> character2Image;
    Engine::ComponentReference<Engine::Button> character1TradeBubble;
    Engine::ComponentReference<Engine::Button> character2TradeBubble;

    ~MapPanelCharacters() override;

    // The business the panel shows, and the trades whose end hides the bubbles (null: none).
    void Setup(std::shared_ptr<Business> business, TradeService* trades);
    void UpdateCharacterDisplay();
    void ShowTrade();
    void HideTrade();
    // The image nodes that exist, image 1 first.
    std::vector<Engine::Node*> GetCharacterImages() const;
    void Cleanup();

    Engine::Image* GetNthCharacterImage(int32_t n) const;
    std::shared_ptr<CharacterData> GetCurrentCharacterData(int32_t slot) const;
    void SetCurrentCharacterData(int32_t slot, std::shared_ptr<CharacterData> data);
    std::shared_ptr<CostumeData> GetCurrentCostumeData(int32_t slot) const;
    void SetCurrentCostumeData(int32_t slot, std::shared_ptr<CostumeData> data);

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    const std::vector<std::shared_ptr<CharacterData>>* Associated() const;
    Engine::Button* Bubble(int32_t n) const;

    std::shared_ptr<Business> business_;
    std::shared_ptr<CharacterData> assignedCharacterData_[2];
    std::shared_ptr<CostumeData> assignedCostumeData_[2];
    Engine::Subscription bubbleTaps_[2];
    // A tap on an owned character opens its costumes.
    Engine::Subscription characterTaps_[2];
    std::vector<Engine::Subscription> trades_;
};
