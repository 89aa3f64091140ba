#pragma once
// Puts the crates in the running game: what the crate items use of it (the
// wallet, the player's cards and collection, the design data), the random
// cards' sources and weighting, the generator of reward records, the crates'
// cash and the crates port the map's breakpoints open their crates through.
// Install is idempotent; Uninstall takes back only what Install put in.
//
// Threading: main thread.

namespace GameCrates {

void Install();
void Uninstall();

}  // namespace GameCrates
