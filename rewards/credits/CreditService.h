#pragma once
// The credits the backend grants, as any successful reply carries them under
// its "credits" key:
//
//   "credits": { "<entry id>": { "message": "...", "source": "...",
//                                "creditItems": { "<kind key>": item or [items] } } }
//
// Each entry becomes typed credits through the kind table (kind key -> kind),
// sorted by priority, and waits in the queue. When its dialog opens the entry
// is given: its id is claimed in the player's save first, then each credit
// that is valid at its turn is given, so an entry is never given twice, also
// across restarts. Outside input is untrusted: an entry that is not an object,
// has no "creditItems", or holds an item of the wrong form is logged and
// skipped (the later entries are still read); an entry whose credits are none
// is neither queued nor claimed; a credit that fails while it is given is
// logged and the next one is still given.
//
// Threading: main thread.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "rewards/credits/Credit.h"

class CreditService {
public:
    struct CreditEntry {
        std::string id;
        std::vector<std::shared_ptr<Credit>> credits;
        // The credits actually given, in the order of giving.
        std::vector<std::shared_ptr<Credit>> given;
        std::string message;
        std::string source;
    };

    // Where the claimed ids live (the player's save); without them nothing is
    // queued, as nothing could be given exactly once.
    struct Claims {
        std::function<bool(const std::string& id)> isClaimed;
        std::function<void(const std::string& id)> claim;
    };

    CreditService();

    // The kind table: a key of "creditItems" and the kind it builds. A key
    // given twice keeps the first kind (logged).
    void AddCreditType(const std::string& key, Credit::Factory factory);
    // The table of the game's own kinds.
    void AddStandardCreditTypes();

    // Reads the "credits" value of a reply.
    void QueueCreditsFromJSON(const Engine::Json& credits);
    // The credits of one "creditItems" value; empty (logged) when any item is of the wrong form.
    std::vector<std::shared_ptr<Credit>> MakeCreditsFromJSON(const Engine::Json& creditItems,
                                                             const std::string& source) const;

    // The next entry to show, moved to the processing list; null when none waits.
    std::shared_ptr<CreditEntry> TakeNextEntry();
    // Gives an entry as its dialog opens: claims its id, gives each credit
    // valid at its turn, and leaves the processing list. An id already
    // claimed gives nothing.
    void GiveEntry(CreditEntry& entry);

    // Drops the queued entries and those waiting for their dialog (nothing is
    // given or claimed; the backend sends them again while unclaimed).
    void ForgetEntries() {
        _creditQueue.clear();
        _processingCredits.clear();
    }

    const std::deque<std::shared_ptr<CreditEntry>>& queue() const { return _creditQueue; }
    size_t processingCount() const { return _processingCredits.size(); }

    // A web-shop source ("xsolla_" and a SKU, anywhere in the text): "xsolla"
    // and the SKU; any other source comes back as it is, with an empty SKU.
    static std::string ParseXsollaCreditSource(const std::string& source, std::string& sku);

    Claims claims;
    // Shared by every credit made; set its services and event rule at set-up.
    CreditContext& context() { return *_context; }

private:
    std::vector<std::pair<std::string, Credit::Factory>> _creditTypes;
    std::deque<std::shared_ptr<CreditEntry>> _creditQueue;
    std::vector<std::shared_ptr<CreditEntry>> _processingCredits;
    std::shared_ptr<CreditContext> _context;
};
