// The costume operations of the character data: the costume list's default
// and worn costume, equipping, and the icons that come from the costumes.

#include <algorithm>

#include "core/Debug.h"
#include "economy/records/CharacterData.h"

namespace {

// The skin that stands for a costume now (the installed source's, else the costume).
std::shared_ptr<ICostumeSkin> SkinOf(const std::shared_ptr<CostumeData>& costume) {
    if (costume == nullptr)
        return nullptr;
    if (const auto& skin = CostumeSources::Get().skin)
        if (std::shared_ptr<ICostumeSkin> found = skin(costume))
            return found;
    return costume;
}

std::shared_ptr<Engine::Sprite> HeadSpriteOf(const std::shared_ptr<ICostumeSkin>& skin) {
    const auto& headSprite = CostumeSources::Get().headSprite;
    if (skin && headSprite)
        if (std::shared_ptr<Engine::Sprite> sprite = headSprite(*skin))
            return sprite;
    // A costume's own picture where its display gives none.
    if (const auto* costume = dynamic_cast<const CostumeData*>(skin.get()))
        return costume->GetDisplayIcon();
    return nullptr;
}

}  // namespace

std::shared_ptr<CostumeData> AbstractCharacterData::defaultCostume() {
    const std::vector<std::shared_ptr<CostumeData>>& costumes = allCostumeData();
    std::shared_ptr<CostumeData> first = costumes.empty() ? nullptr : costumes.front();
    if (first == nullptr)
        Moorfield::Core::Debug::LogErrorFormat("Character '{0}' does not have a default costume.", OwnName());
    return first;
}

std::shared_ptr<CostumeData> AbstractCharacterData::currentCostumeData() {
    return _currentCostumeData ? _currentCostumeData : defaultCostume();
}

std::shared_ptr<ICostumeSkin> AbstractCharacterData::currentCostume() {
    return _currentCostumeSkin ? _currentCostumeSkin : SkinOf(defaultCostume());
}

std::shared_ptr<Engine::Sprite> AbstractCharacterData::defaultHeadSprite() {
    const std::shared_ptr<CostumeData> costume = defaultCostume();
    return costume ? costume->GetDisplayIcon() : nullptr;
}

std::shared_ptr<Engine::Sprite> AbstractCharacterData::GetDisplayIcon() const {
    // The costume list is read on first use; the answer depends on nothing else.
    auto& self = const_cast<AbstractCharacterData&>(*this);
    self.ReportCostumeIfNull();
    return HeadSpriteOf(self.currentCostume());
}

void AbstractCharacterData::ReportCostumeIfNull() {
    if (currentCostume() == nullptr)
        Moorfield::Core::Debug::LogWarningFormat(
            "{0} has a null currentCostume. This can be ignored during a context switch. Treat as error "
            "otherwise.",
            GetDisplayName());
}

void AbstractCharacterData::EquipCostume(const std::string& costumeDataName) {
    // Saves name the worn costume by its asset name, while older ones and the
    // design data name it by legacy card type: either finds it.
    for (const std::shared_ptr<CostumeData>& costume : allCostumeData())
        if (costume != nullptr &&
            (costume->GetLegacyCardType() == costumeDataName || costume->assetName() == costumeDataName)) {
            EquipCostume(costume);
            return;
        }
}

void AbstractCharacterData::EquipCostume(const std::shared_ptr<CostumeData>& newCostumeData) {
    if (newCostumeData == nullptr || newCostumeData == currentCostumeData())
        return;
    const std::shared_ptr<CostumeData> previous = currentCostumeData();
    _currentCostumeData = newCostumeData;
    _currentCostumeSkin = SkinOf(newCostumeData);
    onCostumeEquip.Invoke();
    if (previous != nullptr)
        previous->UnloadDisplay();
}

void AbstractCharacterData::UnloadUnequippedCostumes() {
    // A copy: an unload may not change the list, but nothing here relies on it.
    const std::vector<std::shared_ptr<CostumeData>> costumes = allCostumeData();
    for (const std::shared_ptr<CostumeData>& costume : costumes)
        if (costume != nullptr && costume != _currentCostumeData)
            costume->UnloadDisplay();
}

bool AbstractCharacterData::SupportsCostume(const CostumeData& costume) {
    const std::vector<std::shared_ptr<CostumeData>>& costumes = allCostumeData();
    return std::any_of(costumes.begin(), costumes.end(),
                       [&](const std::shared_ptr<CostumeData>& own) { return own.get() == &costume; });
}

std::vector<std::shared_ptr<CostumeData>> AbstractCharacterData::GetAllUnlockedNonDefaultCostumeData() {
    const std::shared_ptr<CostumeData> first = defaultCostume();
    std::vector<std::shared_ptr<CostumeData>> unlocked;
    for (const std::shared_ptr<CostumeData>& costume : allCostumeData())
        if (costume != nullptr && costume != first && costume->IsUnlocked())
            unlocked.push_back(costume);
    return unlocked;
}

void AbstractCharacterData::SetAllCostumeData(std::vector<std::shared_ptr<CostumeData>> costumes) {
    _allCostumeData = std::move(costumes);
    _costumesRead = true;
}
