#pragma once
// The widgets a character card adds to its frame, driven by its
// CardWidgetController: the rarity section (backing, rarity word, the icon of
// what the item acts on), the repeater's reward bubble and the locked-card
// hint. Each widget is used when its flag is on; a widget or part that is not
// assigned is logged once and not drawn.
//
// Greying is kept per widget as a value 0 (in colour) or 1 (grey) and applied
// through a GrayScaleUI on the widget's image.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"

class IProgressData;
class IUpgradeable;

class RaritySectionWidget : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::Image> rarityBackingField;
    Engine::ComponentReference<Engine::Image> upgradeTypeIcon;
    Engine::ComponentReference<Engine::RichText> rarityText;

    void Setup(UserDataContent contentMode, const IProgressData& progressData, bool ignoreGraying);
    void GrayOutIcon(float grayValue);
    void ToggleContainer(bool visible);
    float grayValue() const { return _grayValue; }

    static void RegisterType();

private:
    float _grayValue = 0;
};

class RepeaterRewardBubbleWidget : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::Image> upgradeTypeIcon;

    void Setup(const IProgressData& progressData, const IUpgradeable* upgradeable, bool ignoreGraying);
    void GrayOutIcon(float grayValue);
    float grayValue() const { return _grayValue; }

    static void RegisterType();

private:
    float _grayValue = 0;
};

class LockedCardInfoWidget : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::RichText> unlocksEpisodeText;

    // The UI text lockedCharacterCardInfo.
    void SetText();
    void ToggleContainer(bool visible);

    static void RegisterType();
};

class CardWidgetController : public Engine::SerializableComponent {
public:
    bool useRarityWidget = true;
    Engine::ComponentReference<RaritySectionWidget> raritySectionWidget;
    bool useRepeaterWidget = true;
    Engine::ComponentReference<RepeaterRewardBubbleWidget> repeaterRewardBubbleWidget;
    bool useLockedCardInfoWidget = true;
    Engine::ComponentReference<LockedCardInfoWidget> lockedCardInfoWidget;

    // `shardsHeld`: a repeater's hint stays hidden while shards of its kind are held.
    void Setup(UserDataContent contentMode, UpgradeableType upgradeableType,
               std::shared_ptr<IProgressData> progressData, std::shared_ptr<IUpgradeable> upgradeable,
               bool ignoreGraying, bool shardsHeld = false);

    static void RegisterType();

protected:
    void Awake() override;

private:
    bool _ignoreGraying = false;
    std::shared_ptr<IProgressData> _progressData;
    std::shared_ptr<IUpgradeable> _upgradeable;
};

// Registers the widgets and the controller (idempotent).
void RegisterCardWidgetTypes();
