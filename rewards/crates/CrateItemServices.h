#pragma once
// What the crate items use of the running game, handed in once at set-up:
// the wallet, the player's cards, what the player owns and the design data.
// Each one left empty means "none": an item then gives nothing of that kind,
// cards count as not owned and the generator finds no design data.
//
// Threading: main thread.

#include <functional>

class DataManager;
class OwnedItems;
class PlayerCards;
class Wallet;

struct CrateItemServices {
    std::function<Wallet*()> wallet;
    std::function<PlayerCards*()> cards;
    std::function<const OwnedItems*()> owned;
    std::function<const DataManager*()> data;

    ::Wallet* Payments() const { return wallet ? wallet() : nullptr; }
    ::PlayerCards* Cards() const { return cards ? cards() : nullptr; }
    const ::OwnedItems* Owned() const { return owned ? owned() : nullptr; }
    const ::DataManager* Data() const { return data ? data() : nullptr; }

    static CrateItemServices& services();
};
