#pragma once
// A game-data repository for tests: installs itself while it lives, and holds a
// core configuration whose denominations default to "", K/Thousand,
// M/Million, B/Billion, T/Trillion; the number formatting reads them while it
// lives, as it reads a loaded configuration.

#include <functional>
#include <memory>

#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/Denomination.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"

namespace Testing {

class FakeDataManager final : public DataManager {
public:
    FakeDataManager();
    ~FakeDataManager() override;
    FakeDataManager(const FakeDataManager&) = delete;
    FakeDataManager& operator=(const FakeDataManager&) = delete;

    const CoreConfigurationData* coreConfigurationData() const override {
        return hasConfiguration ? &configuration : nullptr;
    }

    const UILocalizationSettings* uiLocalizationSettings() const override {
        return hasTexts ? &texts : nullptr;
    }

    // The boot's data load: the texts are ready as soon as it starts; all data
    // counts as loaded once dataReady holds (at once without it), and the
    // boot's services start goes on from there.
    Engine::Routine LoadDataAsync(DataLoadConditions conditions = {}) override;
    std::function<bool()> dataReady;
    int dataLoads = 0;

    CoreConfigurationData configuration;
    // Hides the configuration from coreConfigurationData(); the formatting keeps reading it.
    bool hasConfiguration = true;
    UILocalizationSettings texts;
    bool hasTexts = true;

    // Files a character's design data in the permanent world's list.
    void AddCharacter(const std::shared_ptr<AbstractCharacterData>& data) {
        characterList(UserDataContent::Permanent).Add(data);
    }
    // Files a costume's design data in the permanent world's list: found by
    // card type and data name.
    void AddCostume(const std::shared_ptr<CostumeData>& data) {
        ManagedDataList<CostumeData>& list = costumeList(UserDataContent::Permanent);
        list.Add(data);
        list.AddLookup(data, "the permanent costumes");
    }
    // Files a business's design data in a world's list, as the data load does:
    // found by card type and data name, collected into that world.
    void AddBusiness(const std::shared_ptr<BusinessData>& data,
                     UserDataContent world = UserDataContent::Permanent) {
        const bool event = world == UserDataContent::TimeLimitedEvent;
        ManagedDataList<BusinessData>& list = businessList(world);
        list.Add(data);
        list.AddLookup(data, event ? "the event's business list" : "BusinessDataList");
        data->CollectionMode = event ? UserDataContent::TimeLimitedEvent : UserDataContent::Permanent;
    }

    // Lists the business's associated characters, as the data load does.
    void Associate(const AbstractBusinessData& business,
                   std::vector<std::shared_ptr<CharacterData>> characters) {
        SetAssociatedCharacters(&business, std::move(characters));
    }

    // Ships a dialog's blueprint under its name, as the content's dialog list does.
    void ShipDialog(const std::string& name) {
        SetDialogAssetReference(
            name, std::make_shared<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>());
    }

    void UnshipDialog(const std::string& name) { SetDialogAssetReference(name, nullptr); }

    // Sets isInitialized, as the end of the services start does.
    void MarkInitialized() { _isInitialized = true; }
    void MarkLocalizationInitialized() { _isLocalizationInitialized = true; }

private:
    DataManager* previous_;
    std::shared_ptr<const IDenominations> previousFormatting_;
};

}  // namespace Testing
