/*
 * Turns backend JSON into typed credits and moves each entry from the queue to the processing list
 * and then to given. QueueCreditsFromJSON parses and filters, TakeNextEntry hands out the front
 * entry, and GiveEntry claims its id and runs its credits. An id is looked up in both lists and in
 * the claimed list, so an entry that is repeated in later replies is not queued a second time at
 * any of these stages. All credits made here share one context.
 */
#include "rewards/credits/CreditService.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/Debug.h"
#include "rewards/credits/CollectibleCredits.h"
#include "rewards/credits/GoalCredits.h"

namespace {

using Moorfield::Core::Debug;

// A missing key or a value that is not a string reads as empty text, so a malformed message or
// source does not cost the player the entry.
std::string TextOr(const Engine::Json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

CreditService::CreditService() : _context(std::make_shared<CreditContext>()) {}

void CreditService::AddCreditType(const std::string& key, Credit::Factory factory) {
    for (const auto& [known, kind] : _creditTypes)
        if (known == key) {
            Debug::LogError("[Credits] the credit kind " + key +
                            " is in the kind table twice; the first is kept");
            return;
        }
    _creditTypes.emplace_back(key, std::move(factory));
}

// These keys are matched exactly against the members of "creditItems"; "Cash" would find no kind.
void CreditService::AddStandardCreditTypes() {
    AddCreditType("cash", MakeCashCredit);
    AddCreditType("eventCash", MakeEventCashCredit);
    AddCreditType("liquor", MakeLiquorCredit);
    AddCreditType("eventLiquor", MakeEventLiquorCredit);
    AddCreditType("zoltCoins", MakeZoltCoinsCredit);
    AddCreditType("goal", MakeGoalCredit);
    AddCreditType("eventGoal", MakeEventGoalCredit);
    AddCreditType("character", MakeCharacterCredit);
    AddCreditType("repeater", MakeRepeaterCredit);
    AddCreditType("costume", MakeCostumeCredit);
    AddCreditType("card", MakeCardCredit);
    AddCreditType("shard", MakeShardCredit);
    AddCreditType("eventCharacter", MakeEventCharacterCredit);
    AddCreditType("eventCard", MakeEventCardCredit);
}

std::vector<std::shared_ptr<Credit>> CreditService::MakeCreditsFromJSON(const Engine::Json& creditItems,
                                                                        const std::string& source) const {
    std::vector<std::shared_ptr<Credit>> credits;
    // Null counts as having no credits and is not logged, unlike any other value that is not an
    // object.
    if (creditItems.is_null())
        return credits;
    try {
        if (!creditItems.is_object())
            throw Engine::JsonException("\"creditItems\" is not an object");
        // A member may hold one item or an array: one "cash" object and a "card" array of two make
        // up to three credits.
        for (auto member = creditItems.begin(); member != creditItems.end(); ++member) {
            const auto kind = std::find_if(_creditTypes.begin(), _creditTypes.end(),
                                           [&](const auto& entry) { return entry.first == member.key(); });
            // An unknown kind is passed over silently, so it does not spoil the known kinds beside
            // it.
            if (kind == _creditTypes.end())
                continue;
            const auto add = [&](const Engine::Json& item) {
                if (auto credit = Credit::Create(kind->first, kind->second, item, source, _context))
                    credits.push_back(std::move(credit));
            };
            if (member.value().is_array())
                for (const Engine::Json& item : member.value())
                    add(item);
            else
                add(member.value());
        }
    } catch (const std::exception& error) {
        Debug::LogError(std::string("Caught exception parsing credit JSON:\n") + error.what());
        // All or nothing: credits already built are discarded too. A partial list would be claimed
        // under the entry's id, and the rest could then never be given.
        return {};
    }
    return credits;
}

void CreditService::QueueCreditsFromJSON(const Engine::Json& credits) {
    if (!credits.is_object() || credits.empty())
        return;
    // Both functions are needed: isClaimed filters here, and claim is what GiveEntry calls later.
    if (!claims.isClaimed || !claims.claim) {
        Debug::LogError("[Credits] credits arrived with no claimed list to keep them to once; none queued");
        return;
    }
    for (auto member = credits.begin(); member != credits.end(); ++member) {
        const std::string id = member.key();
        const auto same = [&id](const std::shared_ptr<CreditEntry>& entry) { return entry->id == id; };
        if (std::any_of(_creditQueue.begin(), _creditQueue.end(), same) ||
            std::any_of(_processingCredits.begin(), _processingCredits.end(), same) || claims.isClaimed(id))
            continue;
        const Engine::Json& value = member.value();
        if (!value.is_object() || !value.contains("creditItems")) {
            Debug::LogError("[Credits] the credit entry " + id + " has no \"creditItems\"; skipped");
            continue;
        }
        auto entry = std::make_shared<CreditEntry>();
        entry->id = id;
        entry->message = TextOr(value, "message");
        entry->source = TextOr(value, "source");
        entry->credits = MakeCreditsFromJSON(value["creditItems"], entry->source);
        if (entry->credits.empty())
            continue;
        // Lower priority values come first; the stable sort keeps credits of equal priority in the
        // order they were read.
        std::stable_sort(entry->credits.begin(), entry->credits.end(),
                         [](const std::shared_ptr<Credit>& a, const std::shared_ptr<Credit>& b) {
                             return a->priority() < b->priority();
                         });
        _creditQueue.push_back(std::move(entry));
    }
}

std::shared_ptr<CreditService::CreditEntry> CreditService::TakeNextEntry() {
    if (_creditQueue.empty())
        return nullptr;
    std::shared_ptr<CreditEntry> entry = std::move(_creditQueue.front());
    _creditQueue.pop_front();
    _processingCredits.push_back(entry);
    return entry;
}

void CreditService::GiveEntry(CreditEntry& entry) {
    // Matched by address, not by id, so the caller must pass the very object that TakeNextEntry
    // returned for it to leave the list.
    const auto processing = std::find_if(_processingCredits.begin(), _processingCredits.end(),
                                         [&entry](const auto& held) { return held.get() == &entry; });
    // Hold the entry while its credits run: a credit may end what raised it.
    const std::shared_ptr<CreditEntry> hold = processing != _processingCredits.end() ? *processing : nullptr;
    if (processing != _processingCredits.end())
        _processingCredits.erase(processing);
    // Asked again although queueing checked it, since the id may have been claimed while the entry
    // waited for its dialog.
    if (!claims.isClaimed || !claims.claim || claims.isClaimed(entry.id)) {
        Debug::LogError("[Credits] the credit entry " + entry.id + " is claimed already; nothing given");
        return;
    }
    // Claimed before anything is given, so a credit that throws below is not retried by a later
    // reply.
    claims.claim(entry.id);
    for (const std::shared_ptr<Credit>& credit : entry.credits) {
        try {
            // Asked just before each Give, so the answer can reflect what earlier credits of the
            // same entry changed.
            if (!credit->isValid())
                continue;
            credit->Give();
            // Reached only when Give returned, so a credit that failed gets no dialog line and no
            // reward effect.
            entry.given.push_back(credit);
        } catch (const std::exception& error) {
            Debug::LogError("[Credits] a " + credit->kindKey() + " credit of " + entry.id +
                            " failed while it was given: " + error.what());
        }
    }
}

std::string CreditService::ParseXsollaCreditSource(const std::string& source, std::string& sku) {
    sku.clear();
    std::string lower = source;
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // This test ignores case but the search below does not: "XSOLLA_gold" passes here and still
    // comes back unchanged with an empty SKU.
    if (lower.find("xsolla") == std::string::npos)
        return source;
    // "xsolla_" (as written) followed by word characters and hyphens, anywhere in the text.
    const auto isSkuChar = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; };
    for (size_t at = source.find("xsolla_"); at != std::string::npos; at = source.find("xsolla_", at + 1)) {
        size_t end = at + 7;
        while (end < source.size() && isSkuChar(static_cast<unsigned char>(source[end])))
            ++end;
        // The prefix is 7 characters long. With nothing usable after it the search goes on:
        // "xsolla_ xsolla_ab" skips the match at 0, finds the one at 8 and gives the SKU "ab".
        if (end > at + 7) {
            sku = source.substr(at + 7, end - at - 7);
            return "xsolla";
        }
    }
    return source;
}
