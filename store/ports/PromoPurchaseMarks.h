#pragma once
// What the store's promo fulfilment needs of the promotions: marking a bought
// promo as purchased on the controller that owns it, and (in development
// builds inside the editor only) the contents of a promo the client knows. The
// promotions install it; until they do, a bought promo is still granted and
// the missing mark is logged.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Wiring.h"
#include "rewards/records/ItemResponseData.h"

class PromoPurchaseMarks {
public:
    // The controller that owns a promo.
    enum class PromoType : int32_t { Season = 0, Global = 1 };

    virtual ~PromoPurchaseMarks() = default;

    // The installed implementation; null when none is.
    static PromoPurchaseMarks* Installed() { return Slot(); }
    static void Install(PromoPurchaseMarks* marks) { Slot() = marks; }

    // Once the controller's promo data is there, marks the promo of that id
    // purchased; not waited for.
    virtual void TrySetAsPurchasedAsync(PromoType type, const std::string& promoId,
                                        UserDataContent contentMode) = 0;
    // Marks it purchased now.
    virtual void TrySetAsPurchased(PromoType type, const std::string& promoId) = 0;
    // The reward items of the controller's promo of that id when it is a promo
    // of that controller's own kind; none otherwise.
    virtual std::optional<std::vector<ItemResponseData>> GetPromoContents(PromoType type,
                                                                          const std::string& promoId) = 0;

private:
    static PromoPurchaseMarks*& Slot() { return Engine::Wired<PromoPurchaseMarks*>("store"); }
};
