#pragma once
// UpgradeComponent: the upgrade section of the upgrade card dialog. It shows
// the cards (or shards) and liquor the next level asks for, the owned amounts
// in the not-enough colour where they fall short, and the upgrade button,
// whose press runs the action its handler chose.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"

class IUpgradeCost;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

// What the section shows of the next upgrade.
struct UpgradeInfo {
    std::shared_ptr<const IUpgradeCost> UpgradeCosts;
    int32_t NumberOfOwnedCardsByUser = 0;
    bool EnoughCards = false;
    bool EnoughLiquors = false;
    std::string UpdateTitleText;
};

class UpgradeComponent : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> upgradeTitle;
    Engine::NodeReference requiredResourceContainer;
    Engine::Color notEnoughResourceTextColor{1, 0, 0, 1};
    Engine::ComponentReference<Engine::RichText> numberOfRequiredCardsText, numberOfRequiredBudsText;
    Engine::ComponentReference<Engine::Image> budsIcon;
    Engine::ComponentReference<Engine::Button> button;
    Engine::ComponentReference<Engine::RichText> buttonText;
    Engine::NodeReference greenButtonBackground, yellowButtonBackground;

    void Setup(const UpgradeInfo& info, std::function<void()> onPressed);
    // Colours and labels the button and keeps the action; makes it interactable.
    void UpdateButton(bool isFree, std::function<void()> onPressed);
    void ToggleRequiredResourceContainer(bool isFree);
    void OnPressed();

    Engine::Button* Button() const { return button.Get(); }
    const UpgradeInfo& info() const { return _upgradeInfo; }

    // The owned-of-required line: the owned count in the colour when short.
    static std::string CardsText(int32_t owned, int32_t required, bool enough, const Engine::Color& colour);
    // The colour as six upper-case hex digits, each channel rounded and clamped.
    static std::string HexRGB(const Engine::Color& colour);

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FillRequiredResources();

    UpgradeInfo _upgradeInfo;
    std::function<void()> _onButtonPressed;
    Engine::Subscription _click;
};

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
