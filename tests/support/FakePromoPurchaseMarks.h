/*
 * Sends both ways of marking a promo as purchased into one ordered list and looks promo contents
 * up in a map the test fills. The two sides are not linked: marking a promo leaves its contents as
 * they were.
 */
#pragma once
// The double of the port PromoPurchaseMarks: installs itself while it lives,
// records every mark and answers the client's promo contents from a field.
//
// Threading: main thread.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/ports/PromoPurchaseMarks.h"

namespace Testing {

class FakePromoPurchaseMarks final : public PromoPurchaseMarks {
public:
    struct Mark {
        PromoType type;
        std::string promoId;
        UserDataContent contentMode;
        // Tells the two calls apart, since an async mark may also carry UserDataContent::None.
        bool async;
    };

    FakePromoPurchaseMarks() { Install(this); }
    ~FakePromoPurchaseMarks() override { Install(nullptr); }
    FakePromoPurchaseMarks(const FakePromoPurchaseMarks&) = delete;
    FakePromoPurchaseMarks& operator=(const FakePromoPurchaseMarks&) = delete;

    void TrySetAsPurchasedAsync(PromoType type, const std::string& promoId,
                                UserDataContent contentMode) override {
        marks.push_back({type, promoId, contentMode, true});
    }
    void TrySetAsPurchased(PromoType type, const std::string& promoId) override {
        // This call takes no content mode, so None is filled in.
        marks.push_back({type, promoId, UserDataContent::None, false});
    }
    std::optional<std::vector<ItemResponseData>> GetPromoContents(PromoType type,
                                                                  const std::string& promoId) override {
        // The type is part of the key, so one id can have different contents under two types. An
        // unlisted pair gives nullopt, while a pair listed with no items gives an empty vector.
        const auto found = clientPromos.find({type, promoId});
        if (found == clientPromos.end())
            return std::nullopt;
        return found->second;
    }

    std::vector<Mark> marks;
    std::map<std::pair<PromoType, std::string>, std::vector<ItemResponseData>> clientPromos;
};

}  // namespace Testing
