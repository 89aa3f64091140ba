/*
 * Walks the graph of records reachable from one record and edits the lists a record keeps as
 * properties. A list lives in _data behind a shared pointer, and _listPropertyLookup may hold a
 * set of the same items, built when GetHashSetForProperty is first asked to create it. Removing,
 * clearing and replacing change the list first and then bring the set in line if there is one. A
 * change made directly through the pointer from ListPtrCreated does not reach the set.
 */
#include "save/GSObject.h"

#include <algorithm>

namespace Moorfield::GenericStore {

const Core::Type& GSObject::StaticType() {
    static const Core::Type& type =
        GSObjectTypes::Register<GSObject>("Moorfield.GenericStore.GSObject", nullptr);
    return type;
}

namespace {
// Runs the registration while the program starts, so the type is registered even if no other code
// has asked for it.
[[maybe_unused]] const Core::Type& gsObjectType = GSObject::StaticType();
}  // namespace

// Gives this record first, then the records reachable from it, depth first and once each even when
// records hold each other. The pointers own nothing and last only as long as the records do.
std::vector<GSObject*> GSObject::GetAllGSObjects() {
    std::vector<GSObject*> found;
    Visit(found);
    // A mark left up would make the next walk skip that record and whatever is reachable only
    // through it.
    for (GSObject* record : found)
        record->_evaluatedForSearch = false;
    return found;
}

void GSObject::Visit(std::vector<GSObject*>& found) {
    _evaluatedForSearch = true;
    found.push_back(this);
    std::vector<GSObject*> candidates;
    for (const auto& [key, value] : _data)
        if (const auto* record = std::get_if<GSObjectPtr>(&value))
            candidates.push_back(record->get());
    for (const auto& [key, value] : _data) {
        const auto* list = std::get_if<PropertyListPtr>(&value);
        if (list == nullptr)
            continue;
        for (const PropertyValue& item : **list)
            if (const auto* record = std::get_if<GSObjectPtr>(&item))
                candidates.push_back(record->get());
    }
    // The mark is read just before each descent, as an earlier candidate may have got there first:
    // if A holds B and C, and B holds C, then C is listed through B and skipped here.
    for (GSObject* candidate : candidates)
        if (!candidate->_evaluatedForSearch)
            candidate->Visit(found);
}

PropertyListPtr GSObject::ListPtrCreated(const std::string& key) {
    if (const PropertyValue* stored = _data.TryGetValue(key)) {
        if (const auto* list = std::get_if<PropertyListPtr>(stored))
            return *list;
        Detail::ThrowInvalidCast(*stored, "a list");
    }
    auto list = std::make_shared<PropertyList>();
    _data.Set(key, PropertyValue(list));
    return list;
}

PropertyList& GSObject::ListCreated(const std::string& key) {
    return *ListPtrCreated(key);
}

PropertyList& GSObject::ExistingList(const std::string& key) {
    const PropertyValue& stored = _data.at(key);
    if (const auto* list = std::get_if<PropertyListPtr>(&stored))
        return **list;
    Detail::ThrowInvalidCast(stored, "a list");
}

GSObject::ItemSet* GSObject::GetHashSetForProperty(const std::string& key, bool create) {
    if (const auto found = _listPropertyLookup.find(key); found != _listPropertyLookup.end())
        return &found->second;
    if (!create)
        return nullptr;
    // Duplicates collapse in the set: a list of A, B, A gives a set of A and B.
    const PropertyList& list = ListCreated(key);
    return &_listPropertyLookup.emplace(key, ItemSet(list.begin(), list.end())).first->second;
}

bool GSObject::RemoveItem(const PropertyValue& item, const std::string& key) {
    PropertyList& list = ExistingList(key);
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const PropertyValue& v) { return SameValue(v, item); });
    const bool removed = found != list.end();
    if (removed)
        list.erase(found);
    if (ItemSet* index = GetHashSetForProperty(key, false)) {
        // The set drops the item only with its last copy: removing A from A, B, A leaves B, A and
        // keeps A in the set; removing it again takes it out.
        const bool stillHeld =
            std::any_of(list.begin(), list.end(), [&](const PropertyValue& v) { return SameValue(v, item); });
        if (!stillHeld)
            index->erase(item);
    }
    return removed;
}

void GSObject::RemoveItemAtIndexFromListProperty(int32_t index, const std::string& key) {
    PropertyList& list = ExistingList(key);
    if (index < 0 || size_t(index) >= list.size())
        ThrowIndexOutOfRange();
    // Copied before the erase, which destroys or overwrites the element in the list.
    const PropertyValue removed = list[size_t(index)];
    list.erase(list.begin() + index);
    if (ItemSet* set = GetHashSetForProperty(key, false)) {
        const bool stillHeld = std::any_of(list.begin(), list.end(),
                                           [&](const PropertyValue& v) { return SameValue(v, removed); });
        if (!stillHeld)
            set->erase(removed);
    }
}

// Empties the list in place, so whoever shares the pointer sees it empty too; a missing list is
// created.
void GSObject::ClearListProperty(const std::string& key) {
    ListCreated(key).clear();
    if (ItemSet* index = GetHashSetForProperty(key, false))
        index->clear();
}

// A null list stores an empty value under the key, and an existing set is then left empty by
// RebuildIndex.
void GSObject::SetListProperty(PropertyListPtr list, const std::string& key) {
    _data.Set(key, list ? PropertyValue(list) : PropertyValue());
    RebuildIndex(key);
}

void GSObject::RebuildIndex(const std::string& key) {
    ItemSet* index = GetHashSetForProperty(key, false);
    if (index == nullptr)
        return;
    index->clear();
    if (const auto* list = std::get_if<PropertyListPtr>(&_data.at(key)))
        index->insert((*list)->begin(), (*list)->end());
}

void GSObject::ThrowIndexOutOfRange() {
    throw Core::ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the collection.");
}

}  // namespace Moorfield::GenericStore
