/*
 * Pairs an item with its draw weight, and a weighted item with its chance. Code that only reads
 * can go through the interface, while the concrete templates hold the values and convert them to
 * JSON. The chance wrapper keeps the whole weighted item and forwards weight and item to it.
 */
#pragma once
// Weighted items of crate contents and their computed drop odds. The stored
// forms are {"_weight", "_item"} and {"_chance", "weightedDropItem"}.
//
// Threading: value types; any thread.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/Json.h"

template <class TItem>
class IWeightedDropItem {
public:
    virtual ~IWeightedDropItem() = default;
    virtual float weight() const = 0;
    // A reference into the object, valid only as long as the object lives.
    virtual const TItem& item() const = 0;
};

template <class TItem>
class WeightedDropItem : public IWeightedDropItem<TItem> {
public:
    WeightedDropItem() = default;
    WeightedDropItem(float weight, TItem item) : _weight(weight), _item(std::move(item)) {}

    float weight() const override { return _weight; }
    const TItem& item() const override { return _item; }

    // Template members are compiled only when used, so an item type without a JSON conversion
    // works until ToJson or ReadJson is called on it.
    Engine::Json ToJson() const { return Engine::Json{{"_weight", _weight}, {"_item", _item}}; }
    // Throws Engine::JsonException for members of the wrong kind.
    void ReadJson(const Engine::Json& json) {
        try {
            // A missing member keeps the present value: reading {"_item": 3} into an item of
            // weight 2 leaves the weight at 2.
            if (const Engine::Json* weight = Engine::JsonMember(json, "_weight"))
                _weight = weight->get<float>();
            if (const Engine::Json* item = Engine::JsonMember(json, "_item"))
                _item = item->get<TItem>();
        } catch (const Engine::Json::exception& e) {
            throw Engine::JsonException(e.what());
        }
    }

private:
    float _weight = 0;
    TItem _item{};
};

class IntWeightedDropItem : public WeightedDropItem<int32_t> {
public:
    IntWeightedDropItem() = default;
    IntWeightedDropItem(float weight, int32_t item) : WeightedDropItem<int32_t>(weight, item) {}
};

class StringWeightedDropOdd : public WeightedDropItem<std::string> {
public:
    StringWeightedDropOdd(float weight, std::string item)
        : WeightedDropItem<std::string>(weight, std::move(item)) {}
};

// TItem must be the item type of TWeightedItem, since item() passes on its reference.
template <class TItem, class TWeightedItem>
class WeightedItemDropRate {
public:
    // The chance is stored as given; nothing here derives it from the weight.
    WeightedItemDropRate(float chance, TWeightedItem weightedDropItem)
        : _chance(chance), _weightedDropItem(std::move(weightedDropItem)) {}

    // Percent, 0 to 100.
    float chance() const { return _chance; }
    const TWeightedItem& weightedDropItem() const { return _weightedDropItem; }
    float weight() const { return _weightedDropItem.weight(); }
    const TItem& item() const { return _weightedDropItem.item(); }

    Engine::Json ToJson() const {
        // The second key has no leading underscore, unlike the others, and stored data relies on
        // that spelling.
        return Engine::Json{{"_chance", _chance}, {"weightedDropItem", _weightedDropItem.ToJson()}};
    }

private:
    float _chance;
    TWeightedItem _weightedDropItem;
};

class IntWeightedItemDropRate : public WeightedItemDropRate<int32_t, IntWeightedDropItem> {
public:
    IntWeightedItemDropRate(float chance, IntWeightedDropItem weightedDropItem)
        : WeightedItemDropRate<int32_t, IntWeightedDropItem>(chance, std::move(weightedDropItem)) {}
};
