#include "save/records/GSObject.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "core/Debug.h"

namespace Moorfield::GenericStore {

const Core::Type& GSObject::StaticType() {
    static const Core::Type& type =
        GSObjectTypes::Register<GSObject>("Moorfield.GenericStore.GSObject", nullptr);
    return type;
}

namespace {
[[maybe_unused]] const Core::Type& gsObjectType = GSObject::StaticType();
}  // namespace

namespace {

// The records a visit goes on to, in the walk's order: first every property
// that is a record, in bag order, then the record items of every list, in bag
// and list order.
void CandidatesOf(const GSObject::Bag& bag, std::vector<GSObject*>& out) {
    for (const auto& [key, value] : bag)
        if (const auto* record = std::get_if<GSObjectPtr>(&value))
            out.push_back(record->get());
    for (const auto& [key, value] : bag) {
        const auto* list = std::get_if<PropertyListPtr>(&value);
        if (list == nullptr || !*list)
            continue;
        for (const PropertyValue& item : **list)
            if (const auto* record = std::get_if<GSObjectPtr>(&item))
                out.push_back(record->get());
    }
}

}  // namespace

std::vector<GSObject*> GSObject::GetAllGSObjects() {
    // Depth-first pre-order on an explicit stack: the depth of a graph is the
    // save's to choose, the depth of the call stack is not.
    struct Frame {
        std::vector<GSObject*> candidates;
        size_t next = 0;
    };
    std::vector<GSObject*> found;
    std::vector<Frame> stack;
    const auto visit = [&](GSObject* record) {
        record->_evaluatedForSearch = true;
        found.push_back(record);
        Frame frame;
        CandidatesOf(record->_data, frame.candidates);
        stack.push_back(std::move(frame));
    };
    visit(this);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.candidates.size()) {
            stack.pop_back();
            continue;
        }
        GSObject* candidate = top.candidates[top.next++];
        if (candidate != nullptr && !candidate->_evaluatedForSearch)
            visit(candidate);
    }
    for (GSObject* record : found)
        record->_evaluatedForSearch = false;
    return found;
}

namespace {

// Records of dropped graphs that were still held from outside, kept here until
// the next collection looks at them again.
struct HeldBack {
    std::mutex mutex;
    std::vector<GSObjectPtr> records;
    ~HeldBack() {
        // At exit, whatever nobody holds any more is freed, cycles included.
        std::vector<GSObjectPtr> last;
        {
            std::lock_guard lock(mutex);
            last.swap(records);
        }
        std::unordered_map<GSObject*, long> holds;
        for (const GSObjectPtr& record : last)
            ++holds[record.get()];
        GSObject::BreakCycles(std::vector<std::pair<GSObject*, long>>(holds.begin(), holds.end()));
        std::lock_guard lock(mutex);
        records.clear();  // what is still held elsewhere
    }
};

HeldBack& HeldBackRecords() {
    static HeldBack held;
    return held;
}

// Whether a holder shares the record's own ownership (an aliasing holder, such
// as the handle of a loaded graph, owns something else).
bool OwnsRecord(const GSObjectPtr& holder, const std::weak_ptr<GSObject>& own) {
    return !holder.owner_before(own) && !own.owner_before(holder);
}

}  // namespace

void GSObject::BreakCycles(GSObject* start, long heldByCaller) {
    if (start == nullptr)
        return;
    BreakCycles(std::vector<std::pair<GSObject*, long>>{{start, heldByCaller}});
}

void GSObject::BreakCycles(const std::vector<std::pair<GSObject*, long>>& starts) {
    // Everything reachable, through properties, list items (lists inside lists
    // too) and membership indexes, with the holds the graph has on itself.
    // The walk's own counts live in the records (_cycleHolds, _cycleState) and
    // are cleared again before anything is freed.
    std::vector<GSObject*> records;
    std::unordered_map<const PropertyList*, long> listHolds;
    std::unordered_map<const PropertyList*, PropertyListPtr> lists;
    std::vector<const PropertyValue*> pending;
    const auto see = [&](GSObject* record) {
        if (record->_cycleState != CycleState::Unseen)
            return;
        record->_cycleState = CycleState::Seen;
        records.push_back(record);
    };
    for (const auto& [start, held] : starts)
        if (start != nullptr)
            see(start);

    const auto reach = [&](const PropertyValue& value) { pending.push_back(&value); };
    for (size_t r = 0; r < records.size(); ++r) {
        GSObject* record = records[r];
        for (const auto& [key, value] : record->_data)
            reach(value);
        for (const auto& [key, set] : record->_listPropertyLookup)
            for (const PropertyValue& item : set)
                reach(item);
        while (!pending.empty()) {
            const PropertyValue* value = pending.back();
            pending.pop_back();
            if (const auto* held = std::get_if<GSObjectPtr>(value)) {
                GSObject* target = held->get();
                if (target == nullptr)
                    continue;
                if (OwnsRecord(*held, target->weak_from_this()))
                    ++target->_cycleHolds;
                see(target);
            } else if (const auto* list = std::get_if<PropertyListPtr>(value)) {
                if (!*list)
                    continue;
                if (++listHolds[list->get()] == 1) {
                    lists.emplace(list->get(), *list);
                    for (const PropertyValue& item : **list)
                        reach(item);
                }
            }
        }
    }
    for (const auto& [start, held] : starts)
        if (start != nullptr)
            start->_cycleHolds += held;

    // What is held from outside stays, with everything it reaches.
    std::vector<const PropertyValue*> alive;
    std::unordered_set<const PropertyList*> keptLists;
    std::vector<GSObject*> keptRecords;
    const auto keep = [&](GSObject* record) {
        if (record->_cycleState == CycleState::Kept)
            return;
        record->_cycleState = CycleState::Kept;
        keptRecords.push_back(record);
    };
    std::vector<GSObjectPtr> heldOutside;
    for (GSObject* record : records) {
        const long owners = record->weak_from_this().use_count();
        // A record no shared holder owns (on the stack, say) is held from outside.
        if (owners == 0 || owners > record->_cycleHolds) {
            keep(record);
            if (owners > 0)
                heldOutside.push_back(record->shared_from_this());
        }
    }
    for (const auto& [raw, list] : lists) {
        // Minus the one hold `lists` itself takes.
        if (list.use_count() - 1 > listHolds[raw]) {
            keptLists.insert(raw);
            for (const PropertyValue& item : *list)
                alive.push_back(&item);
        }
    }
    for (size_t k = 0;;) {
        while (!alive.empty()) {
            const PropertyValue* value = alive.back();
            alive.pop_back();
            if (const auto* held = std::get_if<GSObjectPtr>(value)) {
                if (*held)
                    keep(held->get());
            } else if (const auto* list = std::get_if<PropertyListPtr>(value)) {
                if (*list && keptLists.insert(list->get()).second)
                    for (const PropertyValue& item : **list)
                        alive.push_back(&item);
            }
        }
        if (k == keptRecords.size())
            break;
        GSObject* record = keptRecords[k++];
        for (const auto& [key, value] : record->_data)
            alive.push_back(&value);
        for (const auto& [key, set] : record->_listPropertyLookup)
            for (const PropertyValue& item : set)
                alive.push_back(&item);
    }

    // The rest is garbage: take its contents out first and free them only once
    // nothing here looks at the records any more.
    std::vector<Bag> bags;
    std::vector<std::unordered_map<std::string, ItemSet>> indexes;
    std::vector<PropertyList> listContents;
    for (GSObject* record : records) {
        const bool kept = record->_cycleState == CycleState::Kept;
        record->_cycleState = CycleState::Unseen;
        record->_cycleHolds = 0;
        if (kept)
            continue;
        bags.push_back(std::move(record->_data));
        record->_data = Bag();
        indexes.push_back(std::move(record->_listPropertyLookup));
        record->_listPropertyLookup.clear();
    }
    for (const auto& [raw, list] : lists)
        if (!keptLists.count(raw))
            listContents.push_back(std::move(*list));
    lists.clear();
    bags.clear();
    indexes.clear();
    listContents.clear();
    // A record held from outside may still close a cycle with the rest once its
    // holder lets go; it is looked at again by the next CollectHeldBack.
    if (!heldOutside.empty()) {
        HeldBack& held = HeldBackRecords();
        std::lock_guard lock(held.mutex);
        for (GSObjectPtr& record : heldOutside)
            held.records.push_back(std::move(record));
    }
}

void GSObject::CollectHeldBack() {
    std::vector<GSObjectPtr> records;
    {
        HeldBack& held = HeldBackRecords();
        std::lock_guard lock(held.mutex);
        records.swap(held.records);
    }
    // One pass over all of them together, so the cost is that of one walk.
    std::unordered_map<GSObject*, long> holds;
    for (const GSObjectPtr& record : records)
        ++holds[record.get()];
    const std::vector<std::pair<GSObject*, long>> starts(holds.begin(), holds.end());
    BreakCycles(starts);
}

void GSObject::MarkDirty() {
    IGSObjectStore::Current().SetDirty(this);
}

void GSObject::LogReplacedValue(const std::string& key, const PropertyValue& stored,
                                const std::exception& error) const {
    Core::Debug::LogErrorFormat(
        "[GSObject] {0}: the stored {1} under \"{2}\" no longer converts ({3}); the write replaces it",
        GetType().FullName(), KindName(stored), key, error.what());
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
        const bool stillHeld =
            std::any_of(list.begin(), list.end(), [&](const PropertyValue& v) { return SameValue(v, item); });
        if (!stillHeld)
            index->erase(item);
    }
    if (removed)
        MarkDirty();
    return removed;
}

void GSObject::RemoveItemAtIndexFromListProperty(int32_t index, const std::string& key) {
    PropertyList& list = ExistingList(key);
    if (index < 0 || size_t(index) >= list.size())
        ThrowIndexOutOfRange();
    const PropertyValue removed = list[size_t(index)];
    list.erase(list.begin() + index);
    if (ItemSet* set = GetHashSetForProperty(key, false)) {
        const bool stillHeld = std::any_of(list.begin(), list.end(),
                                           [&](const PropertyValue& v) { return SameValue(v, removed); });
        if (!stillHeld)
            set->erase(removed);
    }
    MarkDirty();
}

void GSObject::ClearListProperty(const std::string& key) {
    PropertyList& list = ListCreated(key);
    const bool wasEmpty = list.empty();
    list.clear();
    if (ItemSet* index = GetHashSetForProperty(key, false))
        index->clear();
    if (!wasEmpty)
        MarkDirty();
}

void GSObject::SetListProperty(PropertyListPtr list, const std::string& key) {
    StoreList(std::move(list), key);
    MarkDirty();
}

void GSObject::StoreList(PropertyListPtr list, const std::string& key) {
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
