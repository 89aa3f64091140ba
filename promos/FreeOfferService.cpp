/*
 * Social credits take two steps: FetchCredit opens a page and remembers its network in `_pending`,
 * and OnApplicationResumed pays for it when the player returns. EmailSignup and ShowOfferWall only
 * open something and grant nothing here. The sources are tested before they are called: an unset
 * query reads as false, zero or empty text, and an unset action is skipped.
 */
#include "promos/FreeOfferService.h"

#include <nlohmann/json.hpp>

#include "core/Debug.h"
#include "core/text/WebAddress.h"
#include "promos/records/Rc4.h"

namespace {

using Moorfield::Core::Debug;

}  // namespace

// The name goes into log lines and to grantCredit as the network. None and values outside the enum
// both end at the final return.
const char* FreeOfferService::NetworkName(InstantCreditLinkType link) {
    switch (link) {
        case InstantCreditLinkType::facebook:
            return "facebook";
        case InstantCreditLinkType::twitter:
            return "twitter";
        case InstantCreditLinkType::instagram:
            return "instagram";
        case InstantCreditLinkType::None:
            break;
    }
    return "None";
}

bool FreeOfferService::MayOpen(const std::string& url) {
    return WebAddress::IsWebPageOrMail(url);
}

void FreeOfferService::FetchCredit(InstantCreditLinkType link) {
    if (_sources.creditReceived && _sources.creditReceived(link))
        return;
    const std::string url = _sources.pageUrl ? _sources.pageUrl(link) : std::string();
    if (!MayOpen(url)) {
        // At most the first 100 characters of the address reach the log.
        Debug::LogError(std::string("#FreeOffers# the ") + NetworkName(link) +
                        " page is no web address; nothing is opened: " + url.substr(0, 100));
        return;
    }
    // Set before the page opens, because opening it may send the game to the background and the
    // resume relies on this value. There is one slot: opening twitter while facebook is pending
    // leaves only twitter.
    _pending = link;
    if (_sources.openUrl)
        _sources.openUrl(url);
}

void FreeOfferService::OnApplicationResumed() {
    const InstantCreditLinkType link = _pending;
    // The saved flag is asked again, as it may have been set since the page was opened.
    if (link != InstantCreditLinkType::None && !(_sources.creditReceived && _sources.creditReceived(link))) {
        const int32_t amount = _sources.amount ? _sources.amount(link) : 0;
        // The flag first: a crash after it grants nothing twice.
        if (_sources.markCreditReceived)
            _sources.markCreditReceived(link);
        if (amount > 0 && _sources.grantCredit) {
            const std::string message =
                _sources.creditMessage ? _sources.creditMessage(amount) : std::string();
            _sources.grantCredit(amount, NetworkName(link), message);
        } else if (amount <= 0) {
            Debug::LogError(std::string("#FreeOffers# the ") + NetworkName(link) + " credit has no amount");
        }
    }
    // Cleared on each resume, so a second resume pays nothing. The refresh is raised even when no
    // credit was pending.
    _pending = InstantCreditLinkType::None;
    _onRefresh.Invoke();
}

std::string FreeOfferService::EmailSignupPayloadData::GetPayload(const std::string& game,
                                                                 const std::string& uid,
                                                                 const std::string& key) {
    // ordered_json keeps the keys in the order written, and dump() without an indent gives compact
    // text: uid 42 becomes {"game":"idlegame","uid":"42"} before it is enciphered.
    nlohmann::ordered_json payload = {{"game", game}, {"uid", uid}};
    return RC4::Encrypt(key, payload.dump());
}

void FreeOfferService::EmailSignup() {
    if (_sources.emailSignupCreditReceived && _sources.emailSignupCreditReceived())
        return;
    const std::string uid = _sources.accountId ? _sources.accountId() : std::string();
    // Without an account id the payload could name no player, so this stops before the analytics
    // action, as it does during maintenance.
    if (uid.empty() || (_sources.inMaintenance && _sources.inMaintenance()))
        return;
    const std::string url = _sources.emailSignupUrl ? _sources.emailSignupUrl() : std::string();
    const std::string key = _sources.emailSignupKey ? _sources.emailSignupKey() : std::string();
    if (!MayOpen(url) || key.empty()) {
        Debug::LogError("#FreeOffers# no sign-up page (or no key for it); nothing is opened");
        return;
    }
    if (_sources.sendAction)
        _sources.sendAction("EmailSignup", "");
    // The query is appended with its own question mark, so the configured address must not carry a
    // query already. Hexadecimal text needs no escaping there.
    if (_sources.openUrl)
        _sources.openUrl(url + "?uh=" + EmailSignupPayloadData::GetPayload(kGame, uid, key));
}

void FreeOfferService::ShowOfferWall() {
    // The analytics action is sent only when there are offers to show.
    if (!_sources.offerwallHasOffers || !_sources.offerwallHasOffers())
        return;
    if (_sources.sendAction)
        _sources.sendAction("offerWall", "freeOfferButton");
    if (_sources.showOfferwall)
        _sources.showOfferwall();
}
