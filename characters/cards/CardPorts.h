#pragma once
// What the character, costume and business cards read of the player: the
// balances, the cards, the collection, the content mode and the seasons. The
// boot installs the player service's ports once (BootHooks); tests install
// their doubles. Without them a card shows nothing of the player.
//
// Threading: main thread.

class ContentMode;
class DataManager;
class PlayerCards;
class PlayerCollection;
class SeasonProgress;
class Wallet;

struct CardPorts {
    Wallet* wallet = nullptr;
    PlayerCards* cards = nullptr;
    PlayerCollection* collection = nullptr;
    ContentMode* modes = nullptr;
    SeasonProgress* seasons = nullptr;

    static const CardPorts& Get();
    // Replaces every port at once; a default-constructed value clears them.
    static void Install(const CardPorts& ports);
    // The loaded game data the cards draw from; null before it exists.
    static const DataManager* data();
};
