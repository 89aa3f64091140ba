/*
 * Stands in for the two outer sides of the promo code, so tests need no server. The fake backend
 * stores each request with its callbacks and stays silent until the test replies or fails it,
 * which lets a test act while a request is under way. The fake provider answers its queries from a
 * list the test edits directly, and listeners hear of a change when the test reports it.
 */
#pragma once
// Doubles of the promo tests: a backend whose calls the test answers, and a
// provider whose list the test sets.

#include <functional>
#include <string>
#include <vector>

#include "promos/IPromoDataProvider.h"
#include "promos/ports/PromoBackendCalls.h"

namespace PromoTesting {

class FakePromoBackend final : public Features::Promos::PromoBackendCalls {
public:
    struct Call {
        // Tells the two kinds of request apart; a global one leaves the content id empty and the
        // index at 0.
        bool season = false;
        std::string contentId;
        int32_t seasonIndex = 0;
        ReplyAction onReply;
        ErrorAction onError;
    };
    std::vector<Call> calls;

    void GetGlobalPromo(ReplyAction onReply, ErrorAction onError) override {
        calls.push_back({false, "", 0, std::move(onReply), std::move(onError)});
    }
    void GetSeasonPromo(const std::string& contentId, int32_t seasonIndex, ReplyAction onReply,
                        ErrorAction onError) override {
        calls.push_back({true, contentId, seasonIndex, std::move(onReply), std::move(onError)});
    }
    // Answers the newest call, so one must have been made before. The call stays in the list; to
    // answer an older one, use its stored callbacks.
    void Reply(const Engine::Json& reply) { calls.back().onReply(reply); }
    void Fail() { calls.back().onError(BackendError()); }
};

class FakePromoProvider final : public Features::Promos::IPromoDataProvider {
public:
    Features::Promos::PromoList promos;
    // One flag answers both fetch questions, so this double cannot show a fetch that ended in
    // failure.
    bool fetched = true;
    Engine::Event<const Features::Promos::PromoList&> updated;

    Engine::Subscribable<const Features::Promos::PromoList&>& onActivePromosUpdated() override {
        return updated;
    }
    bool HasAvailablePromos() const override { return !promos.empty(); }
    // The first promo in state NEW wins wherever it stands: of an activated one followed by a new
    // one, the second is returned. With none new it is the first of the list, and null for an
    // empty list.
    Features::Promos::PromoPtr GetActivePromo() const override {
        for (const auto& promo : promos)
            if (promo->state() == PromoRepoState::NEW)
                return promo;
        return promos.empty() ? nullptr : promos.front();
    }
    Features::Promos::PromoList GetActivePromos() const override { return promos; }
    Features::Promos::PromoPtr GetPromoById(const std::string& id) const override {
        for (const auto& promo : promos)
            if (promo->ComparePromoByProductId(id))
                return promo;
        return nullptr;
    }
    bool HasPromo(const std::string& id) const override { return GetPromoById(id) != nullptr; }
    bool HasFetchedOnce() const override { return fetched; }
    bool HasFetchedOnceSuccessfully() const override { return fetched; }
    // Refers to the live list, so later edits by the test show through, while GetActivePromos
    // gives a copy.
    const Features::Promos::PromoList& AvailablePromos() const override { return promos; }

    // Reports the list, as a fetch service does.
    void Report() {
        // Listeners get a copy, so one that changes the list while being told does not alter what
        // the others receive.
        const Features::Promos::PromoList copy = promos;
        updated.Invoke(copy);
    }
};

}  // namespace PromoTesting
