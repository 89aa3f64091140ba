#pragma once
// FreeOfferService: the free offers — premium currency once for following
// each of the game's social pages, the e-mail sign-up page (its credit comes
// later from the backend), and the way to the offerwall.
//
// A social page opened from the free-offers dialog is remembered; when the
// player comes back to the game, the credit of that page is granted once (the
// player's saved flag), shown in the purchase-success dialog and held back
// from the HUD until that dialog is done. The sign-up page is opened with an
// enciphered payload naming the player. Only web (http, https) and mail
// addresses are opened.
//
// What it needs of the game comes in its Sources, which the boot fills.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Event.h"

class FreeOfferService {
public:
    enum class InstantCreditLinkType : int32_t { None = 0, facebook = 1, twitter = 2, instagram = 3 };

    struct Sources {
        // The player's saved flags (false, and nothing set, without a player).
        std::function<bool(InstantCreditLinkType)> creditReceived;
        std::function<void(InstantCreditLinkType)> markCreditReceived;
        std::function<bool()> emailSignupCreditReceived;
        // The configured page and amount of a network; the sign-up address of
        // this build's environment and its key.
        std::function<std::string(InstantCreditLinkType)> pageUrl;
        std::function<int32_t(InstantCreditLinkType)> amount;
        std::function<std::string()> emailSignupUrl;
        std::function<std::string()> emailSignupKey;
        // The message of a granted credit (its amount and the currency's name).
        std::function<std::string(int32_t amount)> creditMessage;
        // Grants the premium currency (source "Incent", the network as
        // sub-source), holds it back from the HUD and shows the
        // purchase-success dialog, which lets go of it when done.
        std::function<void(int32_t amount, const std::string& network, const std::string& message)>
            grantCredit;
        std::function<void(const std::string& url)> openUrl;
        // The player's backend account id (empty: none yet); whether the backend is in maintenance.
        std::function<std::string()> accountId;
        std::function<bool()> inMaintenance;
        // The analytics action (action, source).
        std::function<void(const std::string& action, const std::string& source)> sendAction;
        // The offerwall: whether it has offers, and showing them (empty until it is built).
        std::function<bool()> offerwallHasOffers;
        std::function<void()> showOfferwall;
    };

    // The payload's game name.
    static constexpr const char* kGame = "idlegame";

    explicit FreeOfferService(Sources sources) : _sources(std::move(sources)) {}

    void FetchFacebookCredit() { FetchCredit(InstantCreditLinkType::facebook); }
    void FetchTwitterCredit() { FetchCredit(InstantCreditLinkType::twitter); }
    void FetchInstagramCredit() { FetchCredit(InstantCreditLinkType::instagram); }
    void EmailSignup();
    void ShowOfferWall();
    void Setup() { _pending = InstantCreditLinkType::None; }

    // The application came back from the background: a pending social credit is
    // granted, and the dialog is told to redraw.
    void OnApplicationResumed();

    Engine::Subscribable<>& onRefresh() { return _onRefresh; }
    InstantCreditLinkType pending() const { return _pending; }

    struct EmailSignupPayloadData {
        std::string game;
        std::string uid;
        // {"game":"…","uid":"…"} enciphered with the key, as hexadecimal.
        static std::string GetPayload(const std::string& game, const std::string& uid,
                                      const std::string& key);
    };

    static const char* NetworkName(InstantCreditLinkType link);
    // http, https or mailto only.
    static bool MayOpen(const std::string& url);

private:
    void FetchCredit(InstantCreditLinkType link);

    Sources _sources;
    InstantCreditLinkType _pending = InstantCreditLinkType::None;
    Engine::Event<> _onRefresh;
};
