// The "credits" value any backend reply may carry: every entry id with its
// message, source and "creditItems" of the game's own kinds. Any JSON value
// must be read without a throw; each entry is queued at most once, given once
// when its turn comes (its id claimed first), and never again when the
// backend sends it again, as it does until a save reports the claim.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "core/text/FormattingUtilities.h"
#include "core/text/IDenominations.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "rewards/credits/CreditService.h"

namespace {

// The thousands' names the content gives the game ("??" past the last).
class Denominations final : public IDenominations {
public:
    std::string GetDenomination(int32_t index, bool shortForm) const override {
        static const char* const names[] = {"", "Thousand", "Million", "Billion", "Trillion"};
        if (index < 0 || index >= int32_t(std::size(names)))
            return "??";
        return shortForm ? std::string(names[index]).substr(0, 1) : names[index];
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Engine::Logger::instance().SetSink([](const Engine::LogEntry&) {});
        FormattingUtilities::SetDenominations(std::make_shared<Denominations>());
        return true;
    }();
    (void)quiet;
    const auto credits = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!credits)
        return 0;
    std::set<std::string> claimed;
    int claims = 0;
    CreditService service;
    service.AddStandardCreditTypes();
    service.claims.isClaimed = [&claimed](const std::string& id) { return claimed.count(id) != 0; };
    service.claims.claim = [&claimed, &claims](const std::string& id) {
        if (!claimed.insert(id).second)
            std::abort();  // an id claimed twice: an entry given twice
        ++claims;
    };

    service.QueueCreditsFromJSON(*credits);
    const size_t queued = service.queue().size();
    if (queued > (credits->is_object() ? credits->size() : 0))
        std::abort();
    service.QueueCreditsFromJSON(*credits);
    if (service.queue().size() != queued)
        std::abort();  // the same reply again queued an entry twice
    while (auto entry = service.TakeNextEntry()) {
        for (const auto& credit : entry->credits) {
            (void)credit->GetCreditText();
            (void)credit->GetDeeplinkCreditText();
            (void)credit->isValid();
        }
        service.GiveEntry(*entry);
        if (entry->given.size() > entry->credits.size())
            std::abort();
    }
    if (claims != int(queued) || service.processingCount() != 0)
        std::abort();
    // The backend sends the entries again until the claim is saved: nothing more is queued.
    service.QueueCreditsFromJSON(*credits);
    if (!service.queue().empty())
        std::abort();
    return 0;
}
