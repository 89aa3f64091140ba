#pragma once
// The base of every persisted record. A record keeps everything it saves in one
// property bag (string key -> PropertyValue, in insertion order); member fields
// are never saved. Subclasses read and write the bag through typed accessors:
//
//   bool musicOn() { return GetProperty<bool>(true, "musicOn"); }
//   void SetMusicOn(bool on) { SetProperty(on, "musicOn"); }
//
// Every SetProperty that changes something, the first write of a key included
// (so the first read of a missing key too), raises the save store's dirty flag.
// So does every list operation that changes a stored list.
//
// Records are held by std::shared_ptr; a property or list item that is a record
// is a shared reference, and the graph may hold cycles. A cycle would keep its
// records alive for ever, so whoever drops a whole graph breaks its cycles
// (BreakCycles): a loaded graph does so when its last outside holder lets go,
// the store on Reset.
//
// Reads do not catch errors: conversion errors (Core::InvalidCastException,
// Engine::OverflowException, Engine::FormatException) and the argument errors
// reach the caller, and a failed call leaves the bag as it was. A write over a
// stored value that no longer converts to the written type replaces it (and
// logs), so such a key never becomes unwritable.
//
// Threading: not locked. The main thread owns the records; the store's load
// thread may fill fresh records before it hands them over.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/SystemExceptions.h"
#include "core/collections/OrderedDictionary.h"
#include "engine/Format.h"
#include "save/records/GSObjectStoreLink.h"
#include "save/records/GSObjectTypes.h"
#include "save/records/PropertyValue.h"

namespace Moorfield::GenericStore {

template <class T>
class ListPropertySequence;

class GSObject : public std::enable_shared_from_this<GSObject> {
public:
    using Bag = Core::OrderedDictionary<std::string, PropertyValue>;
    using ItemSet = std::unordered_set<PropertyValue, PropertyValueHash, PropertyValueEqual>;
    template <class T>
    using Bound = std::optional<std::type_identity_t<T>>;

    GSObject() = default;
    virtual ~GSObject() = default;
    GSObject(const GSObject&) = delete;
    GSObject& operator=(const GSObject&) = delete;

    static const Core::Type& StaticType();
    // The record's actual class, whose name a save holds.
    virtual const Core::Type& GetType() const { return StaticType(); }

    virtual Bag& data() { return _data; }
    virtual const Bag& data() const { return _data; }
    // Replaces the bag; the membership indexes of list properties stay as they were.
    virtual void SetData(Bag bag) { _data = std::move(bag); }

    // Hooks the save store calls: AfterLoad on every record once a load is in
    // place, BeforeSave on every record before the graph is written, Clean on a
    // category root right after it was read.
    virtual void AfterLoad() {}
    virtual void BeforeSave() {}
    virtual void Clean() {}

    // --- typed properties ------------------------------------------------------

    // The stored value as T; a missing key stores and returns T's zero value.
    template <class T>
    T GetProperty(const std::string& key) {
        return GetProperty<T>(T(), key);
    }

    // The stored value as T; a missing key stores and returns the default. A key
    // holding an absent value reads as absent (null, nullopt, ""), not as the default.
    template <class T>
    T GetProperty(const T& defaultValue, const std::string& key) {
        if (const PropertyValue* stored = _data.TryGetValue(key))
            return ConvertProperty<T>(*stored);
        SetProperty<T>(defaultValue, key);
        return defaultValue;
    }

    // Where a record's bag held a key when it was last read, for a key read
    // every frame: its reader keeps one per record and key. It is a guess
    // checked at every read, so a bag replaced (a load) or shifted (a key
    // removed) costs one look-up, never a wrong value.
    class KeyPlace {
        friend class GSObject;
        size_t at_ = size_t(-1);
    };

    // GetProperty(defaultValue, key), found through the key's place.
    template <class T>
    T GetProperty(const T& defaultValue, const std::string& key, KeyPlace& place) {
        if (const PropertyValue* stored = _data.TryGetValue(key, place.at_))
            return ConvertProperty<T>(*stored);
        SetProperty<T>(defaultValue, key);
        return defaultValue;
    }

    // The stored value as T; when the key is missing or holds an absent value,
    // `make` is called once and its result stored and returned.
    template <class T, class Make>
    requires std::is_invocable_r_v<T, Make&> T GetProperty(Make&& make, const std::string& key) {
        if (const PropertyValue* stored = _data.TryGetValue(key); stored != nullptr && !stored->IsAbsent()) {
            T value = ConvertProperty<T>(*stored);
            if (IsPresent(value))
                return value;
        }
        T made = make();
        SetProperty<T>(made, key);
        return made;
    }

    // Bounded read: a number is clamped to [minimum, maximum] (an absent bound is
    // the extreme of the value's kind). A missing key stores the default
    // unclamped; nothing else is written.
    template <class T, class TN = T>
    T GetProperty(const T& defaultValue, const std::string& key, Bound<TN> minimum, Bound<TN> maximum) {
        const PropertyValue* stored = _data.TryGetValue(key);
        if (stored == nullptr) {
            SetProperty<T, TN>(defaultValue, key, std::nullopt, std::nullopt);
            return defaultValue;
        }
        T value = ConvertProperty<T>(*stored);
        if constexpr (IsConvertibleKind<T>) {
            if (!IsPresent(value))
                return value;
            return ClampNumericValue<T, TN>(value, minimum, maximum);
        } else {
            return value;
        }
    }

    // Bounded read with a constructor: a present number is clamped and the
    // clamped value written back (a change only when it differs).
    template <class T, class TN = T, class Make>
    requires std::is_invocable_r_v<T, Make&> T GetProperty(Make&& make, const std::string& key,
                                                           Bound<TN> minimum, Bound<TN> maximum) {
        if (const PropertyValue* stored = _data.TryGetValue(key); stored != nullptr && !stored->IsAbsent()) {
            T value = ConvertProperty<T>(*stored);
            if (IsPresent(value)) {
                if constexpr (IsConvertibleKind<T>) {
                    T clamped = ClampNumericValue<T, TN>(value, minimum, maximum);
                    SetProperty<T, TN>(clamped, key, std::nullopt, std::nullopt);
                    return clamped;
                } else {
                    return value;
                }
            }
        }
        T made = make();
        SetProperty<T, TN>(made, key, std::nullopt, std::nullopt);
        return made;
    }

    // Stores the value; true when it changed (and then the store is marked
    // dirty). A value equal to the stored one, read as T, is stored again with
    // the kind of T and reports no change.
    template <class T>
    bool SetProperty(const T& value, const std::string& key) {
        PropertyValue stored = ToPropertyValue(value);
        if (const PropertyValue* old = _data.TryGetValue(key)) {
            // A plain string reads an absent value as "", yet "" over absent is a change.
            const bool absentToPresent = old->IsAbsent() && !stored.IsAbsent();
            if (!absentToPresent && StoredEquals<T>(*old, value, key)) {
                _data.Set(key, std::move(stored));
                return false;
            }
        }
        IGSObjectStore::Current().SetDirty(this);
        _data.Set(key, std::move(stored));
        return true;
    }
    bool SetProperty(const char* value, const std::string& key) {
        return SetProperty(std::string(value), key);
    }

    // Bounded write: a number is clamped first. A record, list or absent value is
    // stored as is; it is a change (and marks the store) unless the very same
    // record or list, or absent over absent, is under the key already.
    template <class T, class TN = T>
    bool SetProperty(const T& value, const std::string& key, Bound<TN> minimum, Bound<TN> maximum) {
        if (IsConvertibleValue(value))
            return SetProperty<T>(ClampNumericValue<T, TN>(value, minimum, maximum), key);
        PropertyValue stored = ToPropertyValue(value);
        const PropertyValue* old = _data.TryGetValue(key);
        const bool changed = old == nullptr || !SameValue(*old, stored);
        if (changed)
            IGSObjectStore::Current().SetDirty(this);
        _data.Set(key, std::move(stored));
        return changed;
    }

    // --- the graph -------------------------------------------------------------

    // Every record reachable from this one through property values and list
    // items (lists inside lists are not followed), each once, depth first with
    // this record first. Not for two overlapping walks at once. The walk keeps
    // its own stack, so a graph of any depth is walked.
    std::vector<GSObject*> GetAllGSObjects();

    // Frees the cycles of a graph that is being dropped: every record reachable
    // from `start` that nothing outside the graph holds (no holder but the
    // graph's own properties, lists and membership indexes, and `heldByCaller`
    // holders of `start` itself) has its bag and indexes emptied, so the
    // records free each other. Records held from outside, and everything they
    // reach, are left as they are. Main thread (or the only thread that holds
    // the graph).
    static void BreakCycles(GSObject* start, long heldByCaller);
    // The same for several graphs at once, each start with its caller's holds.
    static void BreakCycles(const std::vector<std::pair<GSObject*, long>>& starts);
    // Looks again at the records that BreakCycles kept because something held
    // them: those nobody holds any more now are freed with their cycles. The
    // store runs it on Reset and after every save; it also runs at exit.
    static void CollectHeldBack();

    // --- list properties ---------------------------------------------------------

    // Every list operation that changes a stored list marks the store dirty;
    // making an empty list for a missing key does not.
    template <class T>
    void AddItemToListProperty(const T& item, const std::string& key) {
        PropertyValue stored = ToPropertyValue(item);
        ListCreated(key).push_back(stored);
        if (ItemSet* index = GetHashSetForProperty(key, false))
            index->insert(std::move(stored));
        MarkDirty();
    }

    // Removes the first equal item; throws KeyNotFoundException for a missing key.
    template <class T>
    bool RemoveItemFromListProperty(const T& item, const std::string& key) {
        return RemoveItem(ToPropertyValue(item), key);
    }

    // Throws KeyNotFoundException for a missing key, ArgumentOutOfRangeException
    // for an index outside the list.
    void RemoveItemAtIndexFromListProperty(int32_t index, const std::string& key);
    void ClearListProperty(const std::string& key);

    // Answered by the key's membership index, built on first use.
    template <class T>
    bool ListPropertyContains(const T& item, const std::string& key) {
        return GetHashSetForProperty(key, true)->count(ToPropertyValue(item)) != 0;
    }

    // A lazy sequence over the live list: value kinds are converted to T, other
    // items are yielded when they are a T and skipped otherwise; an absent item
    // is yielded as absent where T can be absent and skipped otherwise. Changing the
    // list's length while walking it throws InvalidOperationException.
    template <class T>
    ListPropertySequence<T> GetEnumerableForListProperty(const std::string& key);

    // A new list of what the sequence yields; changing it leaves the bag alone.
    template <class T>
    std::vector<T> GetListProperty(const std::string& key);

    // Stores a new list with the items in order.
    template <class T>
    void SetListProperty(const std::string& key, const std::vector<T>& list) {
        auto stored = std::make_shared<PropertyList>();
        stored->reserve(list.size());
        for (const T& item : list)
            stored->push_back(ToPropertyValue(item));
        SetListProperty(std::move(stored), key);
    }
    // Stores this very list under the key.
    void SetListProperty(PropertyListPtr list, const std::string& key);

    // Replaces one item; an index outside the list throws
    // ArgumentOutOfRangeException and changes nothing. Items that are not a T leave the list.
    template <class T>
    void SetListPropertyItem(const std::string& key, int32_t index, const T& value) {
        std::vector<T> list = GetListProperty<T>(key);
        if (index < 0 || size_t(index) >= list.size())
            ThrowIndexOutOfRange();
        list[size_t(index)] = value;
        SetListProperty<T>(key, list);
    }

    // The key's membership index; null when it has none and `create` is false.
    ItemSet* GetHashSetForProperty(const std::string& key, bool create);

protected:
    // Every item of the key's list as T, position for position: an item that is
    // not a T reads as T's zero value instead of leaving the line, so two lists
    // kept side by side stay aligned.
    template <class T>
    std::vector<T> GetListPropertyInLine(const std::string& key) {
        const PropertyListPtr list = ListPtrCreated(key);
        std::vector<T> items;
        items.reserve(list->size());
        for (const PropertyValue& item : *list) {
            std::optional<T> value = ListItemAs<T>(item);
            items.push_back(value ? std::move(*value) : T());
        }
        return items;
    }

    template <class T, class TN>
    static T ClampNumericValue(const T& value, Bound<TN> minimum, Bound<TN> maximum) {
        const PropertyValue clamped = GenericStore::ClampNumericValue(
            ToPropertyValue(value), minimum ? ToPropertyValue(*minimum) : PropertyValue(),
            maximum ? ToPropertyValue(*maximum) : PropertyValue());
        return ConvertProperty<T>(clamped);
    }

    // Keeps the first of each group of items the test calls duplicates (test of
    // an earlier and a later item); `invalid` (may be empty) sees each removed
    // item, from the back of the list towards the front.
    template <class T>
    void RemoveDuplicatesFrom(const std::string& key,
                              const std::function<bool(const T&, const T&)>& isDuplicate,
                              const std::function<void(const T&)>& invalid) {
        std::vector<T> list = GetListProperty<T>(key);
        for (size_t i = 0; i < list.size(); ++i) {
            for (size_t j = list.size() - 1; j > i; --j) {
                if (!isDuplicate(list[i], list[j]))
                    continue;
                if (invalid)
                    invalid(list[j]);
                list.erase(list.begin() + std::ptrdiff_t(j));
            }
        }
        auto stored = std::make_shared<PropertyList>();
        for (const T& item : list)
            stored->push_back(ToPropertyValue(item));
        const bool changed = stored->size() != ListCreated(key).size();
        StoreList(std::move(stored), key);
        if (changed)
            MarkDirty();
    }

private:
    template <class T>
    friend class ListPropertySequence;

    template <class T>
    static bool IsPresent(const T& value) {
        return IsPresentValue(value);
    }

    // Whether the stored value, read as T, equals the value. A stored value that
    // no longer converts to T counts as different, so the write replaces it.
    template <class T>
    bool StoredEquals(const PropertyValue& stored, const T& value, const std::string& key) const {
        try {
            return PropertyEquals(ConvertProperty<T>(stored), value);
        } catch (const Core::InvalidCastException& e) {
            LogReplacedValue(key, stored, e);
        } catch (const Engine::OverflowException& e) {
            LogReplacedValue(key, stored, e);
        } catch (const Engine::FormatException& e) {
            LogReplacedValue(key, stored, e);
        }
        return false;
    }
    void LogReplacedValue(const std::string& key, const PropertyValue& stored,
                          const std::exception& error) const;
    void MarkDirty();
    void StoreList(PropertyListPtr list, const std::string& key);

    // The bag's list under the key; a missing key gets a new empty list (the
    // store is not marked). A value that is not a list throws InvalidCastException.
    PropertyList& ListCreated(const std::string& key);
    PropertyListPtr ListPtrCreated(const std::string& key);
    PropertyList& ExistingList(const std::string& key);
    bool RemoveItem(const PropertyValue& item, const std::string& key);
    void RebuildIndex(const std::string& key);
    [[noreturn]] static void ThrowIndexOutOfRange();

    Bag _data;
    std::unordered_map<std::string, ItemSet> _listPropertyLookup;
    bool _evaluatedForSearch = false;
    // Scratch of BreakCycles, at rest outside it.
    enum class CycleState : uint8_t { Unseen, Seen, Kept };
    CycleState _cycleState = CycleState::Unseen;
    long _cycleHolds = 0;
};

// How one list item reads as T, the rule of every typed list read: value kinds
// convert (a failed conversion throws); a real that is not finite is kept in a
// list as its text (JSON has no number for it), so for a real T the texts
// "NaN", "Infinity" and "-Infinity" read as those values (and a decimal T reads
// a decimal's text, which is how a save keeps one); an absent item stays
// in line for types that can be absent; any other item is taken when it is a T.
// Nullopt: the item is not a T and is skipped.
template <class T>
std::optional<T> ListItemAs(const PropertyValue& item) {
    if (item.IsValueKind())
        return ConvertProperty<T>(item);
    if (item.IsAbsent()) {
        if constexpr (std::is_same_v<T, std::optional<std::string>> || Detail::IsSharedPtr<T>::value ||
                      std::is_same_v<T, PropertyValue>)
            return std::optional<T>(std::in_place);
        return std::nullopt;
    }
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
        if (const auto* text = std::get_if<std::string>(&item))
            return std::optional<T>(std::in_place, *text);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (const auto* text = std::get_if<std::string>(&item))
            if (const std::optional<double> real = Detail::NonFiniteFromText(*text))
                return T(*real);
    } else if constexpr (std::is_same_v<T, Decimal>) {
        // A save keeps decimals as their digits.
        if (const auto* text = std::get_if<std::string>(&item)) {
            try {
                return Decimal::Parse(*text);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
    } else if constexpr (std::is_same_v<T, PropertyListPtr>) {
        if (item.IsList())
            return std::get<PropertyListPtr>(item);
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        if (item.IsRecord())
            if (auto record = std::dynamic_pointer_cast<typename Detail::IsSharedPtr<T>::Element>(
                    std::get<GSObjectPtr>(item)))
                return record;
    } else if constexpr (std::is_same_v<T, PropertyValue>) {
        return item;
    }
    return std::nullopt;
}

// The lazy sequence of GetEnumerableForListProperty. Each begin() starts a new,
// independent walk of the key's list as it is then.
template <class T>
class ListPropertySequence {
public:
    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        const T& operator*() const { return current_; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        bool operator==(const iterator& other) const {
            return list_ == other.list_ && position_ == other.position_;
        }

    private:
        friend class ListPropertySequence;
        iterator(PropertyListPtr list) : list_(std::move(list)), size_(list_->size()) { Advance(); }

        // Moves to the next item that is yielded; past the end becomes the end iterator.
        void Advance() {
            while (list_) {
                if (list_->size() != size_)
                    throw Core::InvalidOperationException(
                        "Collection was modified; enumeration operation may not execute.");
                if (next_ >= size_) {
                    list_.reset();
                    position_ = 0;
                    return;
                }
                position_ = next_++;
                if (std::optional<T> item = ListItemAs<T>((*list_)[position_])) {
                    current_ = std::move(*item);
                    return;
                }
            }
        }

        PropertyListPtr list_;
        size_t size_ = 0;
        size_t next_ = 0;
        size_t position_ = 0;
        T current_{};
    };

    iterator begin() const { return iterator(owner_->ListPtrCreated(key_)); }
    iterator end() const { return iterator(); }

private:
    friend class GSObject;
    ListPropertySequence(GSObject* owner, std::string key) : owner_(owner), key_(std::move(key)) {}

    GSObject* owner_;
    std::string key_;
};

template <class T>
ListPropertySequence<T> GSObject::GetEnumerableForListProperty(const std::string& key) {
    return ListPropertySequence<T>(this, key);
}

template <class T>
std::vector<T> GSObject::GetListProperty(const std::string& key) {
    std::vector<T> list;
    for (const T& item : GetEnumerableForListProperty<T>(key))
        list.push_back(item);
    return list;
}

}  // namespace Moorfield::GenericStore
