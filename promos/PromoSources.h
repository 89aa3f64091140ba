#pragma once
// What the promo model, services and controllers read of the rest of the
// game: the game clock, the store, the player's current content mode and
// progress record, the design data's dialogs and art folders, and the
// crash-report breadcrumbs. The boot fills the table; a hook left empty
// answers the safe default written beside it.
//
// Threading: main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/records/UserDataContent.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Wiring.h"

class GlobalPromoCampaignStatus;
class PromoStatusRepository;

namespace Features::Promos {

struct PromoSources {
    // TimerService::utcNow; empty: the engine's UTC clock.
    std::function<Engine::DateTime()> utcNow;

    // The store: initialised; whether the app store knows a product id; whether
    // the store's purchase settings hold product data for it; whether the app
    // store's product of that id carries a receipt. Empty: false.
    std::function<bool()> isStoreInitialized;
    std::function<bool(const std::string& productId)> storeKnowsProduct;
    std::function<bool(const std::string& productId)> storeHasPurchaseData;
    std::function<bool(const std::string& productId)> storeHasReceipt;

    // The player. Empty content mode: Permanent; empty repositories: none.
    std::function<UserDataContent()> contentMode;
    // The current progress record's "globalPromoStatus" (global) or "userPromoStatus".
    std::function<std::shared_ptr<PromoStatusRepository>(bool global)> statusRepository;
    std::function<std::shared_ptr<GlobalPromoCampaignStatus>()> campaignStatus;
    // UserDataService::onContentChanged (new mode, old mode), which the controllers follow.
    Engine::Subscribable<UserDataContent, UserDataContent>* contentChanged = nullptr;
    // UserService::SaveData (local and remote); empty: nothing is saved.
    std::function<void()> saveData;

    // The design data: whether a dialog of that name exists (empty: none does);
    // the core configuration's art folders.
    std::function<bool(const std::string& dialogName)> dialogExists;
    std::function<std::string()> heroImageFolderPath;
    std::function<std::string()> headerImageFolderPath;

    // A crash-report breadcrumb with its metadata; empty: none is left.
    std::function<void(const std::string&, const std::map<std::string, std::string>&)> breadcrumb;

    static PromoSources& Get() { return Engine::Wired<PromoSources>("promos"); }

    // The readers with their defaults.
    Engine::DateTime Now() const { return utcNow ? utcNow() : Engine::DateTime::UtcNow(); }
    bool StoreInitialized() const { return isStoreInitialized && isStoreInitialized(); }
    bool KnowsProduct(const std::string& id) const { return storeKnowsProduct && storeKnowsProduct(id); }
    bool HasPurchaseData(const std::string& id) const {
        return storeHasPurchaseData && storeHasPurchaseData(id);
    }
    UserDataContent CurrentContentMode() const {
        return contentMode ? contentMode() : UserDataContent::Permanent;
    }
    std::shared_ptr<PromoStatusRepository> Repository(bool global) const {
        return statusRepository ? statusRepository(global) : nullptr;
    }
    void Breadcrumb(const std::string& message, const std::map<std::string, std::string>& metadata) const {
        if (breadcrumb)
            breadcrumb(message, metadata);
    }
};

}  // namespace Features::Promos
