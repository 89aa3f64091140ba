#pragma once
// The info sections of the upgrade and info dialogs, one per kind of item:
// a character's, a repeater's and a costume's. Each shows the item's figure
// (the display picture of the costume it wears, or of the costume itself)
// in its container, as a silhouette while the item is locked, and shows its
// locked or unlocked details container (the details panels fill them). The
// costume section follows the costume's upgrades and plays its burst and
// sparkle on each.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "data/records/UpgradeableType.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"

class AbstractCharacterData;
class CostumeData;
class IProgressData;
class IUpgradeable;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

class IInfoComponent {
public:
    virtual ~IInfoComponent() = default;
    virtual void Setup(std::shared_ptr<IProgressData> data, bool unlocked) = 0;
    virtual void Setup(std::shared_ptr<IUpgradeable> item, bool unlocked) = 0;
    virtual void UpdateCharacterImageInTheContainer(const CostumeData& costume) = 0;
};

// What the character and repeater sections share; `kind` says which items
// the section takes.
class BaseCharacterInfoComponent : public Engine::SerializableComponent, public IInfoComponent {
public:
    // --- set in the blueprint ---
    Engine::NodeReference lockedDetailsContainer, unlockedDetailsContainer, figureContainer;
    Engine::ComponentReference<Engine::Image> figureImage;

    void Setup(std::shared_ptr<IProgressData> data, bool unlocked) override;
    void Setup(std::shared_ptr<IUpgradeable> item, bool unlocked) override;
    void UpdateCharacterImageInTheContainer(const CostumeData& costume) override;

    bool shownUnlocked() const { return _unlocked; }
    const std::shared_ptr<AbstractCharacterData>& data() const { return _data; }

protected:
    virtual UpgradeableType kind() const = 0;
    void Awake() override;

private:
    void Initialize(std::shared_ptr<AbstractCharacterData> data, bool unlocked,
                    std::shared_ptr<IUpgradeable> item);

    std::shared_ptr<AbstractCharacterData> _data;
    std::shared_ptr<IUpgradeable> _item;
    bool _unlocked = false;
};

class CharacterInfoComponent : public BaseCharacterInfoComponent {
public:
    static void RegisterType();

protected:
    UpgradeableType kind() const override { return UpgradeableType::Character; }
};

class RepeaterInfoComponent : public BaseCharacterInfoComponent {
public:
    static void RegisterType();

protected:
    UpgradeableType kind() const override { return UpgradeableType::Repeater; }
};

class CostumeInfoComponent : public Engine::SerializableComponent, public IInfoComponent {
public:
    // --- set in the blueprint ---
    Engine::NodeReference lockedCostumeDetailsContainer, unlockedCostumeDetailsContainer, costumeContainer;
    Engine::ComponentReference<Engine::Image> costumeImage;
    // Shown for a moment on each upgrade of the costume.
    Engine::NodeReference particleBurstSystem;
    float burstSeconds = 1;

    void Setup(std::shared_ptr<IProgressData> data, bool unlocked) override;
    void Setup(std::shared_ptr<IUpgradeable> item, bool unlocked) override;
    void UpdateCharacterImageInTheContainer(const CostumeData& costume) override;

    const std::shared_ptr<IUpgradeable>& costume() const { return _costume; }
    int bursts() const { return _bursts; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Initialize(const std::shared_ptr<CostumeData>& data);
    void HandleCostumeUpgraded();
    Engine::Routine HideBurstAfter(float seconds);

    std::shared_ptr<IUpgradeable> _costume;
    std::shared_ptr<CostumeData> _costumeData;
    Engine::Subscription _upgraded;
    int _bursts = 0;
};

// Registers the three sections (called by RegisterCharacterScreenTypes).
void RegisterInfoComponentTypes();

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
