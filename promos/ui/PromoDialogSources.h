#pragma once
// What the promo dialogs read of the game around them: the store, the
// player's balances, the dialog manager, the design data's texts and core
// configuration, the player's level, the running event, and the card stacks
// of the promo's items. The boot fills the table; a hook left empty answers
// the default written beside it.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "data/records/CrateItemDataBase.h"
#include "engine/Wiring.h"

class CardStack;
class CoreConfigurationData;
class ScreenManager;
class StorePurchasing;
class UILocalizationSettings;
class Wallet;

namespace Features::Promos {

struct PromoDialogSources {
    // The store service; empty: none (an app-store promo shows no price and cannot be bought).
    std::function<StorePurchasing*()> store;
    // The player's balances; empty: none (nothing priced in a game currency can be bought).
    std::function<Wallet*()> wallet;
    // The dialog manager; empty: none (no dialog opens).
    std::function<ScreenManager*()> screens;
    // The design data's UI texts and core configuration; empty: none.
    std::function<const UILocalizationSettings*()> texts;
    std::function<const CoreConfigurationData*()> core;
    // UserData::permanentSeasonNumber; empty: 1.
    std::function<int32_t()> permanentSeasonNumber;
    // The running event's id while the player is in the event's content; empty otherwise.
    std::function<std::string()> currentEventId;
    // A card stack for one item and its drawn quantity, made by the core
    // configuration's crate card stack factory; empty or null: no card.
    std::function<CardStack*(const DrawnCrateItem& item)> makeCardStack;

    static PromoDialogSources& Get() { return Engine::Wired<PromoDialogSources>("promos"); }

    // The readers with their defaults.
    StorePurchasing* Store() const { return store ? store() : nullptr; }
    Wallet* Balances() const { return wallet ? wallet() : nullptr; }
    ScreenManager* Screens() const { return screens ? screens() : nullptr; }
    const UILocalizationSettings* Texts() const { return texts ? texts() : nullptr; }
    const CoreConfigurationData* Core() const { return core ? core() : nullptr; }
    int32_t PermanentSeasonNumber() const { return permanentSeasonNumber ? permanentSeasonNumber() : 1; }
    std::string CurrentEventId() const { return currentEventId ? currentEventId() : std::string(); }
};

}  // namespace Features::Promos
