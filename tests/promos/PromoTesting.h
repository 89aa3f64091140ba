/*
 * Puts promo code on top of a world the test controls: PromoWorld points the process-wide source
 * table at its own fields, so assigning to a field changes what the code sees at its next
 * question. The offer helpers build on that: OfferFields gathers values, Fill copies them into a
 * record, and MakeGlobal or MakeSeason wraps the record in a promo bound to one of the world's
 * repositories. A world must exist before such promos are made and must outlive the code that asks
 * the tables. PromoObject stands apart and builds an offer in its JSON form.
 */
#pragma once
// What the promo tests share: a clock they move, sources of their own, and
// promo records and objects made in a line.

#include <memory>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Json.h"
#include "player/records/GlobalPromoCampaignStatus.h"
#include "player/records/PromoStatusRepository.h"
#include "promos/FallBackPromoPurchasable.h"
#include "promos/Promo.h"
#include "promos/PromoData.h"
#include "promos/PromoSources.h"

namespace PromoTesting {

// A fixed noon, so dates derived from it are the same on each run.
inline const Engine::DateTime kStart(2026, 3, 10, 12, 0, 0, Engine::DateTimeKind::Utc);

// Installs sources over a moved clock, a store, and the player's records; puts the tables back at the end.
struct PromoWorld {
    Engine::DateTime now = kStart;
    bool storeInitialized = true;
    std::vector<std::string> knownProducts;
    UserDataContent mode = UserDataContent::Permanent;
    std::shared_ptr<PromoStatusRepository> global = std::make_shared<PromoStatusRepository>();
    std::shared_ptr<PromoStatusRepository> season = std::make_shared<PromoStatusRepository>();
    std::shared_ptr<GlobalPromoCampaignStatus> campaign = std::make_shared<GlobalPromoCampaignStatus>();
    int saves = 0;

    // The table is emptied first, so an entry left by an earlier world cannot leak in, and a test
    // adds further entries after this constructor, not before. The lambdas capture this and read
    // the field when called.
    PromoWorld() {
        auto& sources = Features::Promos::PromoSources::Get();
        sources = {};
        sources.utcNow = [this] { return now; };
        sources.isStoreInitialized = [this] { return storeInitialized; };
        sources.storeKnowsProduct = [this](const std::string& id) { return Knows(id); };
        sources.storeHasPurchaseData = [this](const std::string& id) { return Knows(id); };
        sources.contentMode = [this] { return mode; };
        // MakeGlobal and MakeSeason hand out the same two objects, so a lookup through the sources
        // and the promo itself reach one repository.
        sources.statusRepository = [this](bool isGlobal) { return isGlobal ? global : season; };
        sources.campaignStatus = [this] { return campaign; };
        sources.saveData = [this] { ++saves; };
        Features::Promos::FallbackPurchaseHooks::Get() = {};
        Features::Promos::PromoDataHooks::Get() = {};
    }
    // The lambdas point into this object, so they are dropped here, before the members are
    // destroyed.
    ~PromoWorld() {
        Features::Promos::PromoSources::Get() = {};
        Features::Promos::FallbackPurchaseHooks::Get() = {};
        Features::Promos::PromoDataHooks::Get() = {};
    }
    // A copy's destructor would empty the tables while the first world is still in use.
    PromoWorld(const PromoWorld&) = delete;
    PromoWorld& operator=(const PromoWorld&) = delete;

    // Answers both store questions. The list starts empty, so a test adds an id before the store
    // recognises the product.
    bool Knows(const std::string& id) const {
        for (const auto& known : knownProducts)
            if (known == id)
                return true;
        return false;
    }
    // Moves the promo clock without running a frame; code that works in frames needs its driver
    // advanced too.
    void AdvanceSeconds(double seconds) { now = now.AddSeconds(seconds); }
};

inline ItemResponseData Item(const std::string& dataId, double count = 1) {
    return ItemResponseData("Currency", "", "main", dataId, dataId, count);
}

// An offer costs 100 hard currency for 50 ZoltCoins unless told otherwise. Setters return the
// object, so OfferFields().Product("G") can be passed on directly.
struct OfferFields {
    int32_t uniqueId = 1;
    std::string productId;
    std::string sku;
    std::string purchaseType = "hardCurrency";
    double cost = 100;
    std::vector<ItemResponseData> items{Item("ZoltCoins", 50)};

    OfferFields& Unique(int32_t value) {
        uniqueId = value;
        return *this;
    }
    OfferFields& Product(std::string value) {
        productId = std::move(value);
        return *this;
    }
    OfferFields& Sku(std::string value) {
        sku = std::move(value);
        return *this;
    }
    OfferFields& Type(std::string value) {
        purchaseType = std::move(value);
        return *this;
    }
    OfferFields& Cost(double value) {
        cost = value;
        return *this;
    }
    OfferFields& Items(std::vector<ItemResponseData> value) {
        items = std::move(value);
        return *this;
    }
};

// Copies what both kinds of record share; dates, duration and triggers are left to the caller.
inline void Fill(Features::Promos::PromoResponse& record, const OfferFields& offer) {
    record.title = "Offer";
    record.promoUniqueId = offer.uniqueId;
    record.productId = offer.productId;
    record.sku = offer.sku;
    record.purchaseType = offer.purchaseType;
    record.purchaseCost = offer.cost;
    record.contentsList = offer.items;
}

// The start lies a day before kStart, so the offer has begun under an unmoved clock.
inline std::shared_ptr<Features::Promos::GlobalPromo> MakeGlobal(PromoWorld& world, const OfferFields& offer,
                                                                 Engine::DateTime end = kStart.AddDays(7)) {
    auto record = std::make_shared<Features::Promos::GlobalPromoResponse>();
    Fill(*record, offer);
    record->startDate = kStart.AddDays(-1);
    record->endDate = end;
    return std::make_shared<Features::Promos::GlobalPromo>(record, world.global);
}

inline std::shared_ptr<SeasonPromo> MakeSeason(PromoWorld& world, const OfferFields& offer,
                                               int32_t durationSeconds = 3600,
                                               std::vector<Features::Promos::Trigger> triggers = {}) {
    auto record = std::make_shared<Features::Promos::SeasonPromoResponse>();
    Fill(*record, offer);
    record->durationSeconds = durationSeconds;
    record->triggers = std::move(triggers);
    return std::make_shared<SeasonPromo>(record, world.season);
}

// One promo object of a reply.
inline Engine::Json PromoObject(int32_t uniqueId, const std::string& purchaseType = "hardCurrency",
                                double cost = 100) {
    Engine::Json promo = Engine::Json::object();
    promo["title"] = "Offer " + std::to_string(uniqueId);
    promo["promoUniqueId"] = uniqueId;
    // Both ids get the same number; a test that depends on which one is read must overwrite one.
    promo["promoId"] = uniqueId;
    // Day first, as the 20 below shows; the span encloses kStart.
    promo["dateStart"] = "09/03/2026 00:00:00";
    promo["dateEnd"] = "20/03/2026 00:00:00";
    promo["purchaseType"] = purchaseType;
    promo["purchaseCost"] = cost;
    promo["duration"] = 3600;
    promo["contentsList"] = Engine::Json::array({Engine::Json{{"rewardType", "Currency"},
                                                              {"cardType", ""},
                                                              {"gameType", "main"},
                                                              {"dataId", "ZoltCoins"},
                                                              {"displayName", "Zolt"},
                                                              {"count", 50}}});
    return promo;
}

}  // namespace PromoTesting
