#pragma once
// A dictionary that is itself a persisted record: its entries live in two list
// properties of its own bag, "keys" and "values" (position i of one belongs to
// position i of the other), so a save stores it like any other record. Lookups
// scan the keys: meant for a handful of entries.
//
// Every change marks the save store dirty (through the list operations).
//
// A dictionary type must be registered before a save that holds one is read: put
// MOORFIELD_GSOBJECT_DICTIONARY_TYPE(K, V) in the .cpp of the record that keeps it.
//
// Threading: as GSObject (not locked; main thread).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/SystemExceptions.h"
#include "save/records/GSObject.h"

namespace Moorfield::GenericStore {

// The runtime-style qualified name of a key or value type, for the name of a
// dictionary type ("System.String, mscorlib, ..." for text; a record's or an
// enumeration's registered name).
template <class T>
std::string DictionaryArgumentName() {
    const auto base = [](const char* name) {
        return std::string(name) + ", " + Core::CodeModule::BaseLibrary().Qualification();
    };
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>)
        return base("System.String");
    else if constexpr (std::is_same_v<T, bool>)
        return base("System.Boolean");
    else if constexpr (std::is_same_v<T, int32_t>)
        return base("System.Int32");
    else if constexpr (std::is_same_v<T, int64_t>)
        return base("System.Int64");
    else if constexpr (std::is_same_v<T, float>)
        return base("System.Single");
    else if constexpr (std::is_same_v<T, double>)
        return base("System.Double");
    else if constexpr (std::is_same_v<T, Engine::DateTime>)
        return base("System.DateTime");
    else if constexpr (std::is_enum_v<T>)
        return Detail::EnumTypeOf(typeid(T)).AssemblyQualifiedName();
    else if constexpr (Detail::IsSharedPtr<T>::value)
        return Detail::IsSharedPtr<T>::Element::StaticType().AssemblyQualifiedName();
    else
        static_assert(sizeof(T) == 0, "no name for this dictionary argument");
}

}  // namespace Moorfield::GenericStore

template <class TKey, class TValue>
class GSObjectDictionary : public Moorfield::GenericStore::GSObject {
public:
    using Pair = std::pair<TKey, TValue>;

    static constexpr const char* KEYS = "keys";
    static constexpr const char* VALUES = "values";

    static const Moorfield::Core::Type& StaticType() {
        static const Moorfield::Core::Type& type =
            Moorfield::GenericStore::GSObjectTypes::Register<GSObjectDictionary>(
                "GSObjectDictionary`2[[" + Moorfield::GenericStore::DictionaryArgumentName<TKey>() + "],[" +
                    Moorfield::GenericStore::DictionaryArgumentName<TValue>() + "]]",
                &GSObject::StaticType());
        return type;
    }
    const Moorfield::Core::Type& GetType() const override { return StaticType(); }

    // The value of a key held; throws ArgumentNullException for an absent key and
    // KeyNotFoundException for a key not held.
    virtual TValue Item(const TKey& key) {
        const size_t i = IndexOf(RequireKey(key));
        return ValueAt(Values(), i);
    }
    // Replaces the value of a key held; a key not held is not added (KeyNotFoundException).
    virtual void SetItem(const TKey& key, const TValue& value) {
        const size_t i = IndexOf(RequireKey(key));
        // Replaced in place, whatever the other values hold, so no value moves.
        std::vector<Moorfield::GenericStore::PropertyValue> values =
            GetListProperty<Moorfield::GenericStore::PropertyValue>(VALUES);
        if (i >= values.size())
            throw Moorfield::Core::ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection.");
        values[i] = Moorfield::GenericStore::ToPropertyValue(value);
        SetListProperty<Moorfield::GenericStore::PropertyValue>(VALUES, values);
    }

    // Position i of the keys belongs to position i of the values, so both are
    // read in line: a stored item that does not read as the type keeps its place.
    virtual std::vector<TKey> Keys() { return GetListPropertyInLine<TKey>(KEYS); }
    virtual std::vector<TValue> Values() { return GetListPropertyInLine<TValue>(VALUES); }
    virtual bool ContainsKey(const TKey& key) { return Find(key) != npos; }

    // Throws ArgumentNullException for an absent key, ArgumentException for a key held already.
    virtual void Add(const TKey& key, const TValue& value) {
        RequireKey(key);
        if (Find(key) != npos)
            throw Moorfield::Core::ArgumentException(
                "An element with the same key already exists in the Dictionary<TKey,TValue>.");
        AddItemToListProperty(key, KEYS);
        AddItemToListProperty(value, VALUES);
    }

    virtual bool Remove(const TKey& key) {
        if (!Moorfield::GenericStore::IsPresentValue(key))
            return false;
        const size_t i = Find(key);
        if (i == npos)
            return false;
        RemoveItemAtIndexFromListProperty(int32_t(i), KEYS);
        RemoveItemAtIndexFromListProperty(int32_t(i), VALUES);
        return true;
    }

    // The value of the key; false with the zero value when the key is absent or not held.
    virtual bool TryGetValue(const TKey& key, TValue& value) {
        value = TValue();
        if (!Moorfield::GenericStore::IsPresentValue(key))
            return false;
        const size_t i = Find(key);
        if (i == npos)
            return false;
        value = ValueAt(Values(), i);
        return true;
    }

    virtual int32_t Count() { return int32_t(Keys().size()); }
    virtual bool IsReadOnly() const { return false; }
    virtual void Add(const Pair& pair) { Add(pair.first, pair.second); }
    virtual void Clear() {
        ClearListProperty(KEYS);
        ClearListProperty(VALUES);
    }
    virtual bool Contains(const Pair& pair) {
        const std::vector<TKey> keys = Keys();
        const std::vector<TValue> values = Values();
        for (size_t i = 0; i < keys.size(); ++i)
            if (Same(keys[i], pair.first) && Same(ValueAt(values, i), pair.second))
                return true;
        return false;
    }
    // Writes the pairs, in key order, from position `index` on; an array without
    // room for all of them throws ArgumentException and is left untouched.
    virtual void CopyTo(std::vector<Pair>& array, int32_t index) {
        const std::vector<Pair> pairs = GetEnumerator();
        if (index < 0 || size_t(index) + pairs.size() > array.size())
            throw Moorfield::Core::ArgumentException(
                "Destination array is not long enough to copy all the items in the collection.");
        std::copy(pairs.begin(), pairs.end(), array.begin() + index);
    }
    virtual bool Remove(const Pair& pair) {
        TValue value;
        if (!TryGetValue(pair.first, value) || !Same(value, pair.second))
            return false;
        return Remove(pair.first);
    }
    // The pairs as they are now; later changes are not seen.
    virtual std::vector<Pair> GetEnumerator() {
        const std::vector<TKey> keys = Keys();
        const std::vector<TValue> values = Values();
        std::vector<Pair> pairs;
        pairs.reserve(keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            pairs.emplace_back(keys[i], ValueAt(values, i));
        return pairs;
    }

private:
    static constexpr size_t npos = size_t(-1);

    template <class T>
    static bool Same(const T& a, const T& b) {
        return Moorfield::GenericStore::PropertyEquals(a, b);
    }

    static const TKey& RequireKey(const TKey& key) {
        if (!Moorfield::GenericStore::IsPresentValue(key))
            throw Moorfield::Core::ArgumentNullException("Given key value was null.");
        return key;
    }

    size_t Find(const TKey& key) {
        const std::vector<TKey> keys = Keys();
        for (size_t i = 0; i < keys.size(); ++i)
            if (Same(keys[i], key))
                return i;
        return npos;
    }

    size_t IndexOf(const TKey& key) {
        const size_t i = Find(key);
        if (i == npos)
            throw Moorfield::Core::KeyNotFoundException("Key not found in dictionary");
        return i;
    }

    static const TValue& ValueAt(const std::vector<TValue>& values, size_t i) {
        if (i >= values.size())
            throw Moorfield::Core::ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection.");
        return values[i];
    }
};

// Registers a dictionary type at start-up so that saves holding one can be read.
#define MOORFIELD_GSOBJECT_DICTIONARY_TYPE(Key, Value)                                                    \
    static const ::Moorfield::Core::Type& MOORFIELD_GSOBJECT_CAT(moorfieldDictionaryType_, __COUNTER__) = \
        ::GSObjectDictionary<Key, Value>::StaticType()
