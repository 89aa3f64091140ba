#pragma once
// The in-memory index of one progress record's owned upgradeables (businesses,
// characters, costumes, repeaters): the player's item of a data asset or of a
// card type, without walking the saved lists. Nothing of it is saved; the
// record rebuilds it whenever its content is initialised.
//
// An item's kind is the kind of its design data (IProgressData::
// GetAssociatedUpgradeableType), so an item without data is never indexed.
// The index shares ownership of what it holds, so an item it still lists stays
// valid after its record dropped it.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/records/IProgressData.h"
#include "data/records/UpgradeableType.h"

// One kind's index: by data asset and by card type, both over the same items.
class UpgradeableLookup {
public:
    using Item = std::shared_ptr<IUpgradeable>;

    // Enters an item with a data asset under its asset and its card type.
    void Add(const Item& upgradeable);
    Item Get(const IProgressData* dataAsset) const;
    Item Get(const std::string& cardType) const;
    // Drops the entries of the item's data asset and card type.
    void Remove(const IUpgradeable& upgradeable);
    bool Contains(const IProgressData* dataAsset) const { return _byData.contains(dataAsset); }
    // The items in the order they were added.
    const std::vector<Item>& Values() const { return _values; }

private:
    std::vector<Item> _values;
    std::unordered_map<const IProgressData*, Item> _byData;
    std::unordered_map<std::string, Item> _byCardType;
};

class UpgradeableLookupSystem {
public:
    using Item = UpgradeableLookup::Item;
    using Predicate = std::function<bool(const IUpgradeable&)>;

    // The kinds in the order every look-up over all kinds walks them.
    static constexpr UpgradeableType kTypeOrder[] = {UpgradeableType::Business, UpgradeableType::Character,
                                                     UpgradeableType::Costume, UpgradeableType::Repeater};

    // A second item of a kind's data asset is refused (logged); the first stays.
    void Add(const Item& upgradeable);
    Item Get(UpgradeableType type, const IProgressData* dataAsset) const;
    // The first hit over the kinds in kTypeOrder.
    Item Get(const IProgressData* dataAsset) const;
    Item Get(UpgradeableType type, const std::string& cardType) const;
    Item Get(const std::string& cardType) const;
    std::vector<Item> Get(UpgradeableType type, const Predicate& predicate) const;
    std::vector<Item> Get(const Predicate& predicate) const;
    // Refused (logged) when the index does not hold the item's data asset.
    void Remove(const IUpgradeable& upgradeable);
    // Every item, kind by kind in kTypeOrder.
    std::vector<Item> Values() const;

private:
    const UpgradeableLookup* Lookup(UpgradeableType type) const;
    UpgradeableLookup* Lookup(UpgradeableType type);

    // One per kind, at position kind - 1.
    UpgradeableLookup _lookups[4];
};
