#pragma once
// CostumeBonusesDialog (lookup key "CostumeBonusesDialog"): what a
// character's upgrades and costumes give: the character's own perk rows
// (now and at its next level), then one previewer per costume other than the
// default one, unlocked costumes first, each with its bonus rows at the
// costume's level (level 1 for a costume not owned, whose figure is a
// silhouette).
//
// Rows and previewers are copies of the blueprint's own template nodes.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class AbstractCharacterData;
class CostumeBonusData;
class CostumeData;

namespace Features::Screens::CharacterScreen {

class CostumeBonusPreviewer : public Engine::SerializableComponent {
public:
    Engine::NodeReference perkBlueprint;
    Engine::ComponentReference<Engine::RichText> costumeName;
    Engine::NodeReference costumeContainer;
    Engine::NodeReference perksContainer;

    void Setup(const std::shared_ptr<CostumeData>& costume);
    // The rows of one bonus at that level; false when a row template lacks
    // its component (logged, the row destroyed, no more rows).
    static bool TryCreatePerkItemForCostumeBonusData(const CostumeBonusData& bonus, int32_t level,
                                                     const Engine::Node& rowTemplate, Engine::Node& container,
                                                     bool showCurrentOnly);
    int32_t shownLevel() const { return _shownLevel; }

    static void RegisterType();

private:
    int32_t _shownLevel = 1;
};

class CostumeBonusesDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "CostumeBonusesDialog";

    Engine::ComponentReference<Engine::Image> businessIcon;
    Engine::NodeReference perksContainer;
    Engine::NodeReference perkBlueprint;
    Engine::NodeReference costumeBonusPreviewerBlueprint;
    Engine::NodeReference costumeBonusesContainer;
    Engine::ComponentReference<Engine::Button> closeButton;

    // Throws Engine::ArgumentNullException ("abstractCharacterData") without one.
    void Setup(std::shared_ptr<AbstractCharacterData> abstractCharacterData);

    const std::shared_ptr<AbstractCharacterData>& currentAbstractCharacterData() const {
        return _currentAbstractCharacterData;
    }

    static void RegisterType();

protected:
    void Awake() override;

private:
    std::shared_ptr<AbstractCharacterData> _currentAbstractCharacterData;
    Engine::Subscription _closeClick;
};

}  // namespace Features::Screens::CharacterScreen
