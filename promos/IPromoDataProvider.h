#pragma once
// What a promo controller reads of its fetch service: the promos the service
// holds as available, their update event and whether a fetch has answered.
//
// Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "promos/Promo.h"

namespace Features::Promos {

using PromoPtr = std::shared_ptr<Promo>;
using PromoList = std::vector<PromoPtr>;

class IPromoDataProvider {
public:
    virtual ~IPromoDataProvider() = default;

    // Raised with a copy of the available list whenever it may have changed.
    virtual Engine::Subscribable<const PromoList&>& onActivePromosUpdated() = 0;
    virtual bool HasAvailablePromos() const = 0;
    // None, the only one, the first NEW, else the latest activated (earlier on a tie).
    virtual PromoPtr GetActivePromo() const = 0;
    // The list when under two; all NEW ones when any is; else all by activation date.
    virtual PromoList GetActivePromos() const = 0;
    // By Promo::ComparePromoByProductId.
    virtual PromoPtr GetPromoById(const std::string& id) const = 0;
    virtual bool HasPromo(const std::string& id) const = 0;
    virtual bool HasFetchedOnce() const = 0;
    virtual bool HasFetchedOnceSuccessfully() const = 0;
    // Every available promo, in list order.
    virtual const PromoList& AvailablePromos() const = 0;
};

}  // namespace Features::Promos
