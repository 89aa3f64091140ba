/*
 * Loads the economy's lists into the DataManager and answers skin and card type look-ups over
 * them. RegisterEconomyContentSteps hands the load functions to DataContentSteps under three
 * moments: start, data and event. Each list step empties its list, yields the load and counts the
 * file afterwards; some pass a hook that files an entry's costumes, skins or associations. GetSkin
 * reads the skins those hooks entered and enters more on demand, so the DataManager is the state
 * that loading and look-up share.
 */
#include "economy/EconomyContent.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "data/DataKinds.h"
#include "data/DataListLoading.h"
#include "data/DataManager.h"
#include "data/records/DataLists.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/Economy.h"
#include "economy/records/EventBalanceData.h"
#include "economy/records/RepeaterData.h"

using Moorfield::Core::Debug;
using Moorfield::Services::AssetManagement::AssetError;
using Moorfield::Services::AssetManagement::AssetManager;

namespace {

using Self = DataListLoading::Self;
using Moment = DataContentStep::Moment;

// Load hook for one permanent character. Its non-null costumes join the costume list shared by all
// permanent characters, then they and the character are entered as their own skins, so SkinOf
// finds them without a cast. All costumes are added before the first skin or lookup is entered.
void PermanentCharacter(DataManager& self, const std::shared_ptr<AbstractCharacterData>& character) {
    DataManager::ManagedDataList<CostumeData>& costumesList = self.costumeList(UserDataContent::Permanent);
    std::vector<std::shared_ptr<CostumeData>> costumes;
    for (const auto& costume : character->allCostumeData())
        if (costume != nullptr)
            costumes.push_back(costume);
    for (const auto& costume : costumes)
        costumesList.Add(costume);
    for (const auto& costume : costumes) {
        self.EnterSkin(costume.get(), costume);
        costumesList.AddLookup(costume, "the permanent costumes");
    }
    self.EnterSkin(character.get(), character);
}

// Event costumes are added and indexed in a single pass, and no skin is entered for them or the
// character; SkinOf does that when one is first asked for.
void EventCharacter(DataManager& self, const std::shared_ptr<AbstractCharacterData>& character) {
    DataManager::ManagedDataList<CostumeData>& costumesList =
        self.costumeList(UserDataContent::TimeLimitedEvent);
    for (const auto& costume : character->allCostumeData())
        if (costume != nullptr) {
            costumesList.Add(costume);
            costumesList.AddLookup(costume, "the event costumes");
        }
}

// The business starts out as its own skin. Asking for associatedCharacters() here means its
// character references are resolved during the load.
void PermanentBusiness(DataManager& self, const std::shared_ptr<BusinessData>& business) {
    self.EnterSkin(business.get(), business);
    self.AssociateCharacters(business.get(), business->associatedCharacters());
}

void MarkCollectionMode(DataManager::ManagedDataList<BusinessData>& list, UserDataContent mode) {
    for (const auto& business : list.allData)
        if (business != nullptr)
            business->CollectionMode = mode;
}

// The costume list is emptied together with the character list because PermanentCharacter fills
// it; clearing only the characters would leave a second load adding to the costumes of the first.
// The pointer to the list is kept across the yield, so the list must stay at its address.
Engine::Routine LoadPermanentCharacterDataListAsync(Self self) {
    auto* characters = &self->characterList(UserDataContent::Permanent);
    *characters = {};
    self->costumeList(UserDataContent::Permanent) = {};
    Engine::Routine load =
        DataListLoading::LoadListByName<CharacterAssetReferenceDataList, AbstractCharacterData>(
            self, "CharacterDataList", characters, PermanentCharacter);
    co_yield std::move(load);
    self->CountFileLoaded();
}

Engine::Routine LoadPermanentBusinessDataListAsync(Self self) {
    auto* businesses = &self->businessList(UserDataContent::Permanent);
    *businesses = {};
    Engine::Routine load = DataListLoading::LoadListByName<BusinessAssetReferenceDataList, BusinessData>(
        self, "BusinessDataList", businesses, PermanentBusiness);
    co_yield std::move(load);
    // Has to follow the yield: the marking walks allData, and before the load that is just the
    // empty list assigned above.
    MarkCollectionMode(*businesses, UserDataContent::Permanent);
    self->CountFileLoaded();
}

Engine::Routine LoadShardDataListAsync(Self self) {
    auto* shards = &self->shardList();
    *shards = {};
    Engine::Routine load = DataListLoading::LoadListByName<ShardsAssetReferenceDataList, ShardData>(
        self, "ShardDataList", shards, {});
    co_yield std::move(load);
    self->CountFileLoaded();
}

Engine::Routine LoadEventCharacterDataListAsync(Self self) {
    auto* characters = &self->characterList(UserDataContent::TimeLimitedEvent);
    *characters = {};
    self->costumeList(UserDataContent::TimeLimitedEvent) = {};
    // Without an event balance the list is null. The step still clears the old event data, yields
    // the load and counts its file, so the count does not depend on an event being present.
    std::shared_ptr<CharacterAssetReferenceDataList> list =
        self->eventBalance != nullptr ? self->eventBalance->characters() : nullptr;
    Engine::Routine load =
        DataListLoading::LoadListContent<CharacterAssetReferenceDataList, AbstractCharacterData>(
            self, list, characters, EventCharacter, "the event's character list");
    co_yield std::move(load);
    self->CountFileLoaded();
}

Engine::Routine LoadEventBusinessDataListAsync(Self self) {
    auto* businesses = &self->businessList(UserDataContent::TimeLimitedEvent);
    *businesses = {};
    std::shared_ptr<BusinessAssetReferenceDataList> list =
        self->eventBalance != nullptr ? self->eventBalance->businesses() : nullptr;
    // Event businesses get no hook: no skin is entered and no characters are associated for them
    // here.
    Engine::Routine load = DataListLoading::LoadListContent<BusinessAssetReferenceDataList, BusinessData>(
        self, list, businesses, {}, "the event's business list");
    co_yield std::move(load);
    MarkCollectionMode(*businesses, UserDataContent::TimeLimitedEvent);
    self->CountFileLoaded();
}

void LoadPermanentEconomy(DataManager& self) {
    // The callback only logs, so a failed load is reported without this function throwing for it.
    self.permanentEconomy = AssetManager::Instance().GetAsset<Economy>("Main.asset", [](const AssetError& e) {
        Debug::LogError("DataManager.LoadDataAndServicesAsync: Failed to load permanent economy. Exception=" +
                        e.message);
    });
}

// Resolves an asset to the skin it shows. An event business has no skin entered by its load, so
// its first request falls through to the cast, which enters it; the second request is answered by
// EnteredSkin.
template <class Skin, class Data>
std::shared_ptr<Skin> SkinOf(DataManager& data, const std::shared_ptr<Data>& asset) {
    if (asset == nullptr)
        return nullptr;
    // Asked before the cast so that a different skin entered for this asset wins over the asset
    // itself.
    if (auto entered = data.EnteredSkin(asset.get()))
        return entered;
    if (auto self = std::dynamic_pointer_cast<Skin>(asset)) {
        data.EnterSkin(asset.get(), self);
        return self;
    }
    return nullptr;
}

}  // namespace

void RegisterEconomyContentSteps() {
    static const bool once = [] {
        // A step carries either a plain function, in the last place, or a routine, in the place
        // before it. The economy is the one plain function here; the lists are routines because
        // they yield while loading.
        DataContentSteps::Register({"economy", Moment::Start, 10, {}, LoadPermanentEconomy});
        DataContentSteps::Register({"characters", Moment::Data, 30, LoadPermanentCharacterDataListAsync, {}});
        DataContentSteps::Register({"businesses", Moment::Data, 40, LoadPermanentBusinessDataListAsync, {}});
        DataContentSteps::Register({"shards", Moment::Data, 210, LoadShardDataListAsync, {}});
        DataContentSteps::Register(
            {"event characters", Moment::Event, 10, LoadEventCharacterDataListAsync, {}});
        DataContentSteps::Register(
            {"event businesses", Moment::Event, 20, LoadEventBusinessDataListAsync, {}});
        return true;
    }();
    (void)once;
}

namespace EconomyContent {

std::shared_ptr<ICharacterSkin> GetSkin(DataManager& data,
                                        const std::shared_ptr<AbstractCharacterData>& asset) {
    return SkinOf<ICharacterSkin>(data, asset);
}
std::shared_ptr<ICostumeSkin> GetSkin(DataManager& data, const std::shared_ptr<CostumeData>& asset) {
    return SkinOf<ICostumeSkin>(data, asset);
}
std::shared_ptr<IBusinessSkin> GetSkin(DataManager& data,
                                       const std::shared_ptr<AbstractBusinessData>& asset) {
    return SkinOf<IBusinessSkin>(data, asset);
}

// The first kind that knows the card type wins, so one shared by a business and a costume gives
// the business. A costume is found only after three searches have failed.
std::shared_ptr<IProgressData> GetDataFromCardType(const DataManager& data, const std::string& cardType) {
    if (auto business = data.GetDataFromCardType<BusinessData>(UpgradeableType::Business, cardType))
        return business;
    if (auto character = data.GetDataFromCardType<CharacterData>(UpgradeableType::Character, cardType))
        return character;
    if (auto repeater = data.GetDataFromCardType<RepeaterData>(UpgradeableType::Repeater, cardType))
        return repeater;
    if (auto costume = data.GetDataFromCardType<CostumeData>(UpgradeableType::Costume, cardType))
        return costume;
    throw std::runtime_error("Could not find Upgradeable for cardType: " + cardType);
}

// Keeps the same search order as GetDataFromCardType. If the two differed, a card type present in
// two kinds could give the type of one and the data of the other.
UpgradeableType GetUpgradeableTypeFromCardType(const DataManager& data, const std::string& cardType) {
    if (data.GetDataFromCardType<BusinessData>(UpgradeableType::Business, cardType))
        return UpgradeableType::Business;
    if (data.GetDataFromCardType<CharacterData>(UpgradeableType::Character, cardType))
        return UpgradeableType::Character;
    if (data.GetDataFromCardType<RepeaterData>(UpgradeableType::Repeater, cardType))
        return UpgradeableType::Repeater;
    if (data.GetDataFromCardType<CostumeData>(UpgradeableType::Costume, cardType))
        return UpgradeableType::Costume;
    throw std::runtime_error("Could not find Upgradeable for cardType: " + cardType);
}

}  // namespace EconomyContent
