/*
 * Carries credit replies through two waiting stages, raw JSON in _pending and parsed entries in
 * the service, and then into sequences that outlive the call that queued them. A queued sequence
 * captures shared pointers and a copy of the hooks, never this object. The shared generation
 * counter is how Restart reaches sequences that are already queued. The stale, no-hook, no-dialog
 * and closed paths each finish by calling the sequence's end callback.
 */
#include "rewards/credits/CreditRewards.h"

#include <exception>
#include <utility>

#include "core/Debug.h"
#include "rewards/credits/CreditDialog.h"

namespace {
using Moorfield::Core::Debug;
}  // namespace

// A null service is replaced by a fresh one, so _service can be dereferenced without a check; the
// fresh one has an empty kind table until kinds are added.
CreditRewards::CreditRewards(std::shared_ptr<CreditService> service)
    : _service(service ? std::move(service) : std::make_shared<CreditService>()) {}

void CreditRewards::Receive(const Engine::Json& credits) {
    if (!credits.is_object() || credits.empty())
        return;
    // Checked before the push, so the limit holds: with 16 waiting, the front one goes and the new
    // one becomes the 16th.
    if (_pending.size() >= kMaxPending) {
        Debug::LogError("[Credits] more credit replies wait than " + std::to_string(kMaxPending) +
                        "; the oldest is dropped (its entries come again while unclaimed)");
        _pending.pop_front();
    }
    _pending.push_back(credits);
}

void CreditRewards::Step() {
    const CreditService::Claims& claims = _service->claims;
    // Stepped every frame: nothing is made while no reply waits.
    if (!_pending.empty() && claims.isClaimed && claims.claim) {
        // Moved out first: a handler reached from here may add to the list.
        std::deque<Engine::Json> arrived;
        arrived.swap(_pending);
        for (const Engine::Json& credits : arrived)
            _service->QueueCreditsFromJSON(credits);
    }
    // Without a sequence queue the parsed entries stay in the service and are taken on a later
    // turn, once the hook is set.
    if (!hooks.queueSequence)
        return;
    while (std::shared_ptr<CreditService::CreditEntry> entry = _service->TakeNextEntry()) {
        std::shared_ptr<CreditService> service = _service;
        Hooks held = hooks;
        hooks.queueSequence(
            [service, entry, held, generation = _generation,
             queuedAt = *_generation](std::function<void()> onEnd) {
                // An entry queued at generation 0 is stale once Restart has made it 1; it ends
                // here without being given or claimed.
                if (*generation != queuedAt) {
                    Debug::LogWarning("[Credits] the entry " + entry->id +
                                      " was read for an earlier player; not shown");
                    if (onEnd)
                        onEnd();
                    return;
                }
                ShowEntry(service, entry, held, std::move(onEnd));
            },
            kSequenceTimeoutSeconds);
    }
}

void CreditRewards::Restart() {
    // The shared number is changed, not the pointer, so sequences that hold the pointer see the
    // new value.
    ++*_generation;
    _service->ForgetEntries();
}

void CreditRewards::ShowEntry(std::shared_ptr<CreditService> service,
                              std::shared_ptr<CreditService::CreditEntry> entry, const Hooks& hooks,
                              std::function<void()> onEnd) {
    const auto end = [onEnd] {
        if (onEnd)
            onEnd();
    };
    if (!hooks.showDialog) {
        Debug::LogError("[Credits] no credit dialog can open; the entry " + entry->id +
                        " waits for the next start");
        end();
        return;
    }
    hooks.showDialog(entry->source, [service, entry, end](BaseCreditDialog* dialog) {
        if (dialog == nullptr) {
            Debug::LogError("[Credits] the credit dialog did not open; the entry " + entry->id +
                            " is not given and waits for the next start");
            end();
            return;
        }
        // Must come before Show, because giving fills entry->given, the list that Show displays.
        service->GiveEntry(*entry);
        Debug::Log("[Credits] the entry " + entry->id + " is given: " + std::to_string(entry->given.size()) +
                   " credit(s)");
        (void)dialog->onClosed
            .Subscribe([entry, end](DialogBase*) {
                // Held here: an effect may end the dialog that raised this.
                const std::shared_ptr<CreditService::CreditEntry> held = entry;
                const auto finish = end;
                for (const std::shared_ptr<Credit>& credit : held->given) {
                    // Caught per credit, so one failing effect stops neither the later effects nor
                    // the finish call below.
                    try {
                        credit->CreateRewardEffect();
                    } catch (const std::exception& error) {
                        Debug::LogError("[Credits] a reward effect of " + held->id +
                                        " failed: " + error.what());
                    }
                }
                finish();
            })
            .Release();
        dialog->Show(entry->given, entry->message);
    });
}
