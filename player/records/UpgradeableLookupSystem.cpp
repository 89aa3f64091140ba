/*
 * Indexes owned upgradeables by design data and by card type, with a separate index for each kind.
 * The system picks the index from the kind of the item's data, refuses duplicates and unknown
 * items, and leaves the bookkeeping to UpgradeableLookup. Searches without a kind go through the
 * indexes in kTypeOrder. Within one index the list and both maps share the same items, so an
 * addition or removal has to touch all three.
 */
#include "player/records/UpgradeableLookupSystem.h"

#include <algorithm>

#include "core/Debug.h"

namespace {

std::string DisplayNameOf(const IUpgradeable& upgradeable) {
    const IProgressData* data = upgradeable.GetDataAsset();
    return data != nullptr ? data->GetDisplayName() : std::string("(no data)");
}

}  // namespace

// Does not look for an existing entry: a second item with the same asset would replace the first
// in the map yet stand beside it in the list. UpgradeableLookupSystem::Add therefore checks
// Contains first. If two assets share a card type, the later item takes the card type entry.
void UpgradeableLookup::Add(const Item& upgradeable) {
    const IProgressData* data = upgradeable ? upgradeable->GetDataAsset() : nullptr;
    if (data == nullptr)
        return;
    _values.push_back(upgradeable);
    _byData[data] = upgradeable;
    _byCardType[data->GetLegacyCardType()] = upgradeable;
}

// Matches by the address of the asset, not by its content.
UpgradeableLookup::Item UpgradeableLookup::Get(const IProgressData* dataAsset) const {
    if (dataAsset == nullptr)
        return nullptr;
    const auto found = _byData.find(dataAsset);
    return found == _byData.end() ? nullptr : found->second;
}

UpgradeableLookup::Item UpgradeableLookup::Get(const std::string& cardType) const {
    const auto found = _byCardType.find(cardType);
    return found == _byCardType.end() ? nullptr : found->second;
}

void UpgradeableLookup::Remove(const IUpgradeable& upgradeable) {
    const IProgressData* data = upgradeable.GetDataAsset();
    if (data == nullptr)
        return;
    const auto found = _byData.find(data);
    if (found == _byData.end())
        return;
    // A copy is needed because erasing invalidates the iterator, while the item is still compared
    // below. It also keeps the item alive until the end, even if the index held the last reference
    // to it.
    const Item held = found->second;
    _byData.erase(found);
    // The card type may by now belong to another item. If A and B share one and B was added later,
    // removing A must leave B's entry in place.
    if (const auto card = _byCardType.find(data->GetLegacyCardType());
        card != _byCardType.end() && card->second == held)
        _byCardType.erase(card);
    std::erase(_values, held);
}

// Kinds 1 to 4 map to positions 0 to 3. Any other value, such as 0 or 5, gives null, which callers
// treat as a kind that is not indexed.
const UpgradeableLookup* UpgradeableLookupSystem::Lookup(UpgradeableType type) const {
    const int index = int(type) - 1;
    return index >= 0 && index < 4 ? &_lookups[index] : nullptr;
}

UpgradeableLookup* UpgradeableLookupSystem::Lookup(UpgradeableType type) {
    const int index = int(type) - 1;
    return index >= 0 && index < 4 ? &_lookups[index] : nullptr;
}

// Items without data or of a kind that is not indexed are passed over silently; only a duplicate
// asset is logged.
void UpgradeableLookupSystem::Add(const Item& upgradeable) {
    const IProgressData* data = upgradeable ? upgradeable->GetDataAsset() : nullptr;
    if (data == nullptr)
        return;
    UpgradeableLookup* lookup = Lookup(data->GetAssociatedUpgradeableType());
    if (lookup == nullptr)
        return;
    if (lookup->Contains(data)) {
        Moorfield::Core::Debug::LogErrorFormat("Tried to add an existing key {0} to the upgradeable lookup.",
                                               DisplayNameOf(*upgradeable));
        return;
    }
    lookup->Add(upgradeable);
}

UpgradeableLookupSystem::Item UpgradeableLookupSystem::Get(UpgradeableType type,
                                                           const IProgressData* dataAsset) const {
    const UpgradeableLookup* lookup = Lookup(type);
    return lookup ? lookup->Get(dataAsset) : nullptr;
}

UpgradeableLookupSystem::Item UpgradeableLookupSystem::Get(const IProgressData* dataAsset) const {
    for (UpgradeableType type : kTypeOrder)
        if (Item found = Get(type, dataAsset))
            return found;
    return nullptr;
}

UpgradeableLookupSystem::Item UpgradeableLookupSystem::Get(UpgradeableType type,
                                                           const std::string& cardType) const {
    const UpgradeableLookup* lookup = Lookup(type);
    return lookup ? lookup->Get(cardType) : nullptr;
}

// The same card type may occur under two kinds; the one earlier in kTypeOrder then wins.
UpgradeableLookupSystem::Item UpgradeableLookupSystem::Get(const std::string& cardType) const {
    for (UpgradeableType type : kTypeOrder)
        if (Item found = Get(type, cardType))
            return found;
    return nullptr;
}

// An empty predicate accepts every item. The result is a copy that shares ownership, so a caller
// may add or remove items while walking it.
std::vector<UpgradeableLookupSystem::Item> UpgradeableLookupSystem::Get(UpgradeableType type,
                                                                        const Predicate& predicate) const {
    std::vector<Item> passed;
    if (const UpgradeableLookup* lookup = Lookup(type))
        for (const Item& item : lookup->Values())
            if (!predicate || predicate(*item))
                passed.push_back(item);
    return passed;
}

std::vector<UpgradeableLookupSystem::Item> UpgradeableLookupSystem::Get(const Predicate& predicate) const {
    std::vector<Item> passed;
    for (UpgradeableType type : kTypeOrder)
        for (Item& item : Get(type, predicate))
            passed.push_back(std::move(item));
    return passed;
}

void UpgradeableLookupSystem::Remove(const IUpgradeable& upgradeable) {
    const IProgressData* data = upgradeable.GetDataAsset();
    UpgradeableLookup* lookup = data ? Lookup(data->GetAssociatedUpgradeableType()) : nullptr;
    // Covers an item without data, a kind that is not indexed and an asset that was never added;
    // the index stays unchanged in each case.
    if (lookup == nullptr || !lookup->Contains(data)) {
        Moorfield::Core::Debug::LogErrorFormat(
            "#UpgradeableLookup# {0} cannot be removed because dataAsset is null",
            DisplayNameOf(upgradeable));
        return;
    }
    lookup->Remove(upgradeable);
}

std::vector<UpgradeableLookupSystem::Item> UpgradeableLookupSystem::Values() const {
    return Get(Predicate());
}
