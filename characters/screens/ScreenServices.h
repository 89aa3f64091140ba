#pragma once
// What the renovation and character screens, their panels, cards and
// dialogs work with: the player's balances, cards, content, season and
// collection, the cost tables, the player's businesses, the dialog manager,
// the design data and its core configuration and UI texts. The boot installs
// the source that reads the running services; tests install their doubles.
// Without a source every member is null and the screens show and buy nothing.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"

class AbstractBusinessData;
class BadgeNotificationService;
class ContentMode;
class CoreConfigurationData;
class CostTables;
class DataManager;
class GameScreenManager;
class PlayerBusinesses;
class PlayerCards;
class PlayerCollection;
class PlayerRepeaters;
class PlayerContent;
class ScreenManager;
class SeasonProgress;
class UILocalizationSettings;
class Wallet;
class UserDataService;

struct ScreenServices {
    Wallet* wallet = nullptr;
    PlayerCards* cards = nullptr;
    ContentMode* content = nullptr;
    // The player's season index.
    PlayerContent* player = nullptr;
    // The start of an ascension.
    SeasonProgress* seasons = nullptr;
    CostTables* costs = nullptr;
    // The owned characters and costumes, and the repeaters.
    PlayerCollection* collection = nullptr;
    PlayerRepeaters* repeaters = nullptr;
    PlayerBusinesses* businesses = nullptr;
    ScreenManager* screens = nullptr;
    // The badge flags (affordable items).
    BadgeNotificationService* badges = nullptr;
    // The screens themselves (switching, the HUD); null in tests without them.
    GameScreenManager* gameScreens = nullptr;
    const DataManager* data = nullptr;
    const CoreConfigurationData* core = nullptr;
    const UILocalizationSettings* texts = nullptr;
    // The player service itself (the crates opened and closed).
    UserDataService* userData = nullptr;

    // The stored balance; 0 without a wallet.
    double Held(UserDataCurrency currency) const;
    // The current content; Permanent without a player.
    UserDataContent Content() const;
    int32_t SeasonIndex() const;
    // The business's cards held in the current content.
    int32_t OwnedCards(const AbstractBusinessData* business) const;

    using Source = std::function<ScreenServices()>;
    // Installs the source (an empty one removes it).
    static void Install(Source source);
    // What the source gives now; all null without one.
    static ScreenServices Current();
};
