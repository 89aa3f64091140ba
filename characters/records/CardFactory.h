#pragma once
// CardFactory<T>: a design-data asset that makes the card view of one item of
// type T (a crate item, say) from the card blueprints it names. Screens hold
// factories by reference and ask them for cards; every call makes a new node,
// owned by the caller (a root of the running scene until the caller places it).
//
// The typed forms return the card's component of type U: the crate reveal asks
// for a CardDisplayBase, the promotion views for a CardStack.
//
// Threading: main thread (it creates nodes).

#include <memory>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Node.h"

template <class T>
class CardFactory : public Engine::Asset {
public:
    // The card node for one item; null when the item has no card.
    virtual Engine::Node* GenerateCard(T* item) = 0;

    // The component of type U of the item's card; null when no card was made
    // (or the card has no such component).
    template <class U>
    U* GenerateCard(T* item) {
        Engine::Node* node = GenerateCard(item);
        return node != nullptr ? node->GetComponent<U>() : nullptr;
    }

    // One entry per item that got a card, in item order: its component of
    // type U (null when the card has none). Items without a card are skipped.
    template <class U>
    std::vector<U*> GenerateCard(const std::vector<std::shared_ptr<T>>& items) {
        std::vector<U*> cards;
        cards.reserve(items.size());
        for (const auto& item : items) {
            if (Engine::Node* node = GenerateCard(item.get()))
                cards.push_back(node->GetComponent<U>());
        }
        return cards;
    }

    // One node per item, in item order; null for an item without a card.
    std::vector<Engine::Node*> GenerateCard(const std::vector<std::shared_ptr<T>>& items) {
        std::vector<Engine::Node*> nodes;
        nodes.reserve(items.size());
        for (const auto& item : items)
            nodes.push_back(GenerateCard(item.get()));
        return nodes;
    }
};
