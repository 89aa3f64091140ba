#pragma once
// Puts the crates in the running game: what the crate items use of it (the
// wallet, the player's cards and collection, the design data), the random
// cards' sources and weighting, the generator of reward records, the crates'
// cash and the crates port the map's breakpoints open their crates through.
// Install is idempotent; Uninstall takes back only what Install put in.
//
// Threading: main thread.

#include <functional>

#include "data/records/UserDataContent.h"

class DataManager;
class OwnedItems;
class PlayerCards;
class Wallet;

namespace GameCrates {

// What the running game hands the crates; each one empty means "none".
struct Collaborators {
    std::function<Wallet*()> wallet;
    std::function<PlayerCards*()> cards;
    std::function<const OwnedItems*()> owned;
    std::function<const DataManager*()> data;
    std::function<UserDataContent()> contentMode;
};

void Install(Collaborators collaborators);
void Uninstall();

}  // namespace GameCrates
