#pragma once
// What the renovation screen, its panels and its dialogs work with: the
// player's balances, cards, content and season, the cost tables, the
// player's businesses, the dialog manager and the design data's core
// configuration and UI texts. The boot installs the source that reads the
// running services; tests install their doubles. Without a source every
// member is null and the screen shows and buys nothing.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"

class AbstractBusinessData;
class ContentMode;
class CoreConfigurationData;
class CostTables;
class DataManager;
class GameScreenManager;
class PlayerBusinesses;
class PlayerCards;
class PlayerContent;
class ScreenManager;
class SeasonProgress;
class UILocalizationSettings;
class Wallet;

struct RenovationServices {
    Wallet* wallet = nullptr;
    PlayerCards* cards = nullptr;
    ContentMode* content = nullptr;
    // The player's season index.
    PlayerContent* player = nullptr;
    // The start of an ascension.
    SeasonProgress* seasons = nullptr;
    CostTables* costs = nullptr;
    PlayerBusinesses* businesses = nullptr;
    ScreenManager* screens = nullptr;
    // The screens themselves (switching, the HUD); null in tests without them.
    GameScreenManager* gameScreens = nullptr;
    const DataManager* data = nullptr;
    const CoreConfigurationData* core = nullptr;
    const UILocalizationSettings* texts = nullptr;

    // The stored balance; 0 without a wallet.
    double Held(UserDataCurrency currency) const;
    // The current content; Permanent without a player.
    UserDataContent Content() const;
    int32_t SeasonIndex() const;
    // The business's cards held in the current content.
    int32_t OwnedCards(const AbstractBusinessData* business) const;

    using Source = std::function<RenovationServices()>;
    // Installs the source (an empty one removes it).
    static void Install(Source source);
    // What the source gives now; all null without one.
    static RenovationServices Current();
};
