/*
 * Drives the entrance from three inputs: the rules decide whether it shows, the backend's reply
 * sets the sale window, and the clock ends the sale. Setup stores and applies the visibility, then
 * asks for the sale; the reply reaches HandleSaleReply, which turns the sale look on or off, and
 * Update keeps the countdown running until RefreshCountdown finds the end passed. The sale flag is
 * shared state: it selects the look, gates Update and picks what a tap opens.
 */
#include "map/OfferWallMapScreen.h"

#include <exception>

#include "analytics/ports/Telvar.h"
#include "app/TimerService.h"
#include "app/ports/BackendServiceCallManager.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "ui/GameScreenManager.h"

using Moorfield::Core::Debug;
using Moorfield::Services::Telvar::GameActionEvent;
using Moorfield::Services::Telvar::Telvar;

namespace {

// The clock from the rules wins over the timer service. With neither, the time is the minimum
// date, so no readable start date lies in the past and a reply cannot open a sale.
Engine::DateTime UtcNow() {
    if (OfferWallMapScreen::rules().utcNow)
        return OfferWallMapScreen::rules().utcNow();
    const TimerService* timers = TimerService::instance();
    return timers != nullptr ? timers->utcNow() : Engine::DateTime::MinValue();
}

// The member as text; throws for a missing key or a value that is not text.
std::string Member(const Engine::Json& reply, const char* key) {
    const auto found = reply.find(key);
    if (found == reply.end() || !found->is_string())
        throw std::runtime_error(std::string("the sale reply has no ") + key);
    return found->get<std::string>();
}

}  // namespace

OfferWallMapScreen::Rules& OfferWallMapScreen::rules() {
    return Engine::Wired<Rules>("map");
}

void OfferWallMapScreen::RegisterType() {
    Engine::Fields::Register<OfferWallMapScreen, Engine::SerializableComponent>(
        "OfferWallMapScreen", {Engine::Fields::Field("freeStateObj", &OfferWallMapScreen::freeStateObj),
                               Engine::Fields::Field("SaleStateObj", &OfferWallMapScreen::SaleStateObj),
                               Engine::Fields::Field("container", &OfferWallMapScreen::container),
                               Engine::Fields::Field("timertext", &OfferWallMapScreen::timertext),
                               Engine::Fields::Field("msgtext", &OfferWallMapScreen::msgtext),
                               Engine::Fields::Field("button", &OfferWallMapScreen::button)});
}

// The two nodes are switched in opposition so that one look shows at a time. The flag changes even
// when a node is not wired, because Update and ShowOfferWall go by the flag.
void OfferWallMapScreen::SetIsSalesOn(bool on) {
    _isSalesOn = on;
    if (Engine::Node* free = freeStateObj.Get())
        free->SetActive(!on);
    if (Engine::Node* sale = SaleStateObj.Get())
        sale->SetActive(on);
}

void OfferWallMapScreen::Start() {
    if (Engine::Button* tap = button.Get())
        _click = tap->onClick.Subscribe([this] { ShowOfferWall(); });
    SetUpdateEnabled(true);
    // Set by hand because the resume check in OnApplicationPause reads it, possibly before any
    // transition has been reported.
    _currentScreenID = ScreenID::Map;
    if (GameScreenManager* screens = GameScreenManager::instance())
        _transition = screens->onScreenTransitionFinished.Subscribe(
            [this](ScreenID, ScreenID current) { OnScreenTransitionFinished(current); });
    Setup(false);
}

void OfferWallMapScreen::OnDestroy() {
    // Both handlers capture a bare this, so they must not outlive the component.
    _transition = {};
    _click = {};
}

// An absent rule never hides the entrance: it counts as allowed, season 0 or minimum 0. With
// permanent season 2 and minimum 3, Setup(false) hides the entrance, while Setup(true) compares 3
// with 3 and shows it.
void OfferWallMapScreen::Setup(bool endOfSeason) {
    const Rules& r = rules();
    const bool allowed = !r.entranceVisibleOnMapScreen || r.entranceVisibleOnMapScreen();
    const int32_t season = (r.permanentSeasonIndex ? r.permanentSeasonIndex() : 0) + (endOfSeason ? 1 : 0);
    const int32_t minimum = r.minimumRequiredSeason ? r.minimumRequiredSeason() : 0;
    // Kept as a member because a return to the map applies this result again without working it
    // out anew.
    _visibilityInSetting = allowed && season >= minimum;
    if (Engine::Node* box = container.Get())
        box->SetActive(_visibilityInSetting);
    if (_visibilityInSetting)
        UpdateSaleDataFromServer();
}

void OfferWallMapScreen::UpdateSaleDataFromServer() {
    if (!rules().requestSaleData)
        return;
    // The reply may come after the component has gone, so the callback holds a reference it can
    // test instead of a bare this.
    const Engine::Ref<OfferWallMapScreen> self = this;
    rules().requestSaleData(
        [self](const Engine::Json& reply) {
            if (self)
                self->HandleSaleReply(reply);
        },
        [](const std::string& error) { Debug::LogWarning("getOfferwallSale error: " + error); });
}

void OfferWallMapScreen::HandleSaleReply(const Engine::Json& reply) {
    try {
        // The message is written before the dates are parsed, so it changes even when a bad date
        // then turns the sale off.
        if (Engine::RichText* message = msgtext.Get())
            message->SetText(Member(reply, "msg"));
        _startDate = BackendServiceCallManager::ParseServerDateLocal(Member(reply, "dateStart"));
        _endDate = BackendServiceCallManager::ParseServerDateLocal(Member(reply, "dateEnd"));
    } catch (const std::exception& e) {
        Debug::Log(e.what());
        SetIsSalesOn(false);
        return;
    }
    // A date that could not be read is the minimum date: no sale rests on it.
    const Engine::DateTime unread = Engine::DateTime::MinValue();
    // The start itself is still outside the window: at exactly the start second the difference is
    // 0 and the sale stays off.
    if (_startDate == unread || _endDate == unread || !((UtcNow() - _startDate).TotalSeconds() > 0)) {
        SetIsSalesOn(false);
        return;
    }
    SetIsSalesOn(true);
    // The end of the window is tested here, so this must follow SetIsSalesOn(true): for a sale
    // already over it switches the look off again.
    RefreshCountdown();
}

void OfferWallMapScreen::Update() {
    if (!_isSalesOn)
        return;
    _timer += Engine::Time::deltaTime();
    if (_timer < 1)
        return;
    // The overshoot is dropped: frames of 0.4 s refresh at 1.2 s and count from 0 again. The text
    // does not drift, as it is computed from the end date and not from this sum.
    _timer = 0;
    RefreshCountdown();
}

void OfferWallMapScreen::RefreshCountdown() {
    const Engine::TimeSpan remaining = _endDate - UtcNow();
    if (!(remaining.TotalSeconds() > 0)) {
        SetIsSalesOn(false);
        return;
    }
    if (Engine::RichText* text = timertext.Get())
        text->SetText(FormattingUtilities::GetFormattedFriendlyTimeWithSpaces(remaining));
}

void OfferWallMapScreen::OnScreenTransitionFinished(ScreenID current) {
    _currentScreenID = current;
    Engine::Node* box = container.Get();
    // Leaving the map hides the container but keeps the sale state, so Update goes on counting
    // down an open sale.
    if (current != ScreenID::Map) {
        if (box != nullptr)
            box->SetActive(false);
        return;
    }
    if (box != nullptr)
        box->SetActive(_visibilityInSetting);
    UpdateSaleDataFromServer();
}

void OfferWallMapScreen::OnApplicationPause(bool paused) {
    // Setup may activate the container, so a resume on another screen must not run it.
    if (!paused && _currentScreenID == ScreenID::Map)
        Setup(false);
}

void OfferWallMapScreen::ShowOfferWall() {
    if (_isSalesOn) {
        ShowOfferWallDirectly();
        return;
    }
    const Rules& r = rules();
    // A missing rule counts as credits still open, which leads to the free-offers dialog. A
    // running sale has returned above, before either event is sent.
    if (!r.allFreeOfferCreditsReceived || !r.allFreeOfferCreditsReceived()) {
        Telvar::Instance().SendEvent(GameActionEvent("freeOffers", "park"));
        if (r.openFreeOffers)
            r.openFreeOffers();
        return;
    }
    Telvar::Instance().SendEvent(GameActionEvent("offerWall", "park"));
    ShowOfferWallDirectly();
}

void OfferWallMapScreen::ShowOfferWallDirectly() {
    if (rules().showOfferwall)
        rules().showOfferwall();
}
