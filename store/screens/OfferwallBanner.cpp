/*
 * Keeps the banner's look in step with the offer wall and limits how often store entry asks for
 * content. Initialize has to run before OnScreenEnter, since it collects the grey-scale parts,
 * stores the title's colour and dates the last request. Store entry and the periodic refresh in
 * Update then run the same three steps: grey-out, sale pill, button. The grey-out comes first
 * because it sets _shouldGrayOut, which the pill reads. The offer wall is looked up afresh in each
 * method and may be null.
 */
#include "store/screens/OfferwallBanner.h"

#include "analytics/ports/Telvar.h"
#include "assets/ABResources.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/StoreCurrencyCards.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "rewards/offers/OfferDialogs.h"
#include "store/ports/StoreOfferwall.h"
#include "store/screens/CurrencySectionTexts.h"
#include "store/screens/StoreSectionServices.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/GrayScaleUI.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace {

// Walks the tree depth first, a node's own parts before those of its children. Initialize calls it
// once, so parts added later are not in the list.
void BannerCollectGrayScale(Engine::Node* node, std::vector<GrayScaleUI*>& into) {
    for (GrayScaleUI* found : node->GetComponents<GrayScaleUI>())
        into.push_back(found);
    for (Engine::Node* child : node->children())
        BannerCollectGrayScale(child, into);
}

Engine::DateTime BannerNow(const StoreSectionServices& services) {
    return services.now ? services.now() : Engine::DateTime::UtcNow();
}

}  // namespace

// Without an offer wall an error is logged, but the button is wired all the same; OnCardPressed
// deals with the null.
void OfferwallBanner::Awake() {
    if (StoreSectionServices::Current().offerwall == nullptr)
        Debug::LogError("offerwallTapjoy is null. Could not get reference to OfferwallTapjoy.instance");
    _goClick = DialogParts::OnClick(_goButton, [this] { OnCardPressed(); });
}

// Null data leaves show at true, so the offer wall's existence alone decides. The A/B value is
// written to the data even when the offer wall is null.
bool OfferwallBanner::ShouldShowBanner(OfferwallBannerData* data, const StoreOfferwall* offerwall) {
    bool show = true;
    if (data != nullptr) {
        const Moorfield::Services::FreeZoltcoinBundleABResourceData definition(data->name, true);
        show = definition.GetResource().showFreeZoltcoinBundle;
        data->_showFreeZoltcoinBundle = show;
    }
    return show && offerwall != nullptr;
}

void OfferwallBanner::Initialize() {
    if (_isInitialized)
        return;
    const StoreSectionServices services = StoreSectionServices::Current();
    // Dated one interval back so that the first store entry may request at once: with 20 seconds,
    // 20 < 20 is false and OnScreenEnter goes on.
    _lastRequest = BannerNow(services) - Engine::TimeSpan::FromSeconds(updateCardInterval);
    // Read before UpdateGoButtonState paints the title. The _isInitialized guard keeps a later
    // call from storing the grey as the default colour.
    if (Engine::RichText* title = _titleText.Get())
        _defaultTitleColor = title->color;
    const UILocalizationSettings* texts =
        services.data != nullptr ? services.data->uiLocalizationSettings() : nullptr;
    if (texts != nullptr) {
        const std::string title = texts->Get(CurrencySectionTexts::offerwallBannerMainTitle).GetLocalized();
        DialogParts::SetLabel(_titleText, title);
        DialogParts::SetLabel(_titleShadowText, title);
        DialogParts::SetLabel(_goBtnText,
                              texts->Get(CurrencySectionTexts::offerwallBannerButtonText).GetLocalized());
    }
    grayScaleObjects.clear();
    BannerCollectGrayScale(node(), grayScaleObjects);
    _isInitialized = true;
}

void OfferwallBanner::OnScreenEnter() {
    GrayOutBanner();
    UpdateSalePillStatus();
    UpdateGoButtonState();
    const StoreSectionServices services = StoreSectionServices::Current();
    const Engine::DateTime now = BannerNow(services);
    // The look is already redrawn by now; only the request is held back. After a request at
    // 12:00:00, an entry at 12:00:15 stops here and one at 12:00:20 asks again. Requests sent from
    // Update do not move _lastRequest.
    if ((now - _lastRequest).TotalSeconds() < updateCardInterval) {
        PrintDebugLog("request was made less then " + std::to_string(updateCardInterval) +
                      ". Last request: " + _lastRequest.ToString());
        return;
    }
    _lastRequest = now;
    if (services.offerwall != nullptr)
        services.offerwall->RequestContent();
}

void OfferwallBanner::GrayOutBanner() {
    const StoreOfferwall* offerwall = StoreSectionServices::Current().offerwall;
    // The flag reads the other way round: true means content is available and gives grey scale 0;
    // false, also the result without an offer wall, gives 1.
    _shouldGrayOut = offerwall != nullptr && offerwall->CheckOfferwallAvailability();
    for (GrayScaleUI* gray : grayScaleObjects)
        if (gray != nullptr)
            gray->SetGrayScale(_shouldGrayOut ? 0.0f : 1.0f);
}

void OfferwallBanner::UpdateSalePillStatus() {
    StoreOfferwall* offerwall = StoreSectionServices::Current().offerwall;
    // Asked for before isSaleActive is read, so whatever the call changes at once already counts
    // for the pill.
    if (offerwall != nullptr)
        offerwall->UpdateSaleDataFromServer();
    const bool pill =
        offerwall != nullptr && offerwall->IsConnected() && offerwall->isSaleActive() && _shouldGrayOut;
    if (Engine::Node* salePill = _salePill.Get())
        salePill->SetActive(pill);
    // pill can only be true with an offer wall, so the pointer needs no second check.
    if (pill)
        DialogParts::SetLabel(_timerText, offerwall->remainingTimeText());
}

void OfferwallBanner::UpdateGoButtonState() {
    const StoreOfferwall* offerwall = StoreSectionServices::Current().offerwall;
    const bool ready =
        offerwall != nullptr && offerwall->IsConnected() && offerwall->CheckOfferwallAvailability();
    if (Engine::Button* go = _goButton.Get())
        go->SetInteractable(ready);
    if (Engine::RichText* title = _titleText.Get())
        title->color = ready ? _defaultTitleColor : _grayColor;
}

// Only sets the flag and the clock; Update does the counting. The early return keeps a repeated
// call from restarting an interval under way.
void OfferwallBanner::UpdateBannerCheck() {
    if (_refreshRunning)
        return;
    PrintDebugLog("starting the banner's periodic refresh");
    _refreshRunning = true;
    _refreshElapsed = 0;
}

void OfferwallBanner::OnEnable() {
    SetUpdateEnabled(true);
    UpdateBannerCheck();
    // An enabled banner checks the sale in its own refresh, so the offer wall's routine is stopped
    // meanwhile; OnDisable starts it again.
    StoreOfferwall* offerwall = StoreSectionServices::Current().offerwall;
    if (offerwall != nullptr && offerwall->IsInitialized())
        offerwall->StopSaleAvailabilityRoutine();
}

void OfferwallBanner::OnDisable() {
    PrintDebugLog("stopping the banner's periodic refresh");
    StopPeriodicRefresh();
    if (StoreOfferwall* offerwall = StoreSectionServices::Current().offerwall)
        offerwall->StartSaleAvailabilityRoutine();
}

void OfferwallBanner::Update() {
    StoreOfferwall* offerwall = StoreSectionServices::Current().offerwall;
    if (offerwall == nullptr)
        return;
    const double delta = Engine::Time::deltaTime();
    // The count-down has its own one-second clock and runs even while the periodic refresh is
    // stopped. An empty text ends it: the pill is hidden and fresh content is requested.
    if (offerwall->isSaleActive()) {
        _timer += static_cast<float>(delta);
        if (_timer >= 1) {
            _timer = 0;
            const std::string left = offerwall->UpdateTimerText();
            DialogParts::SetLabel(_timerText, left);
            if (left.empty()) {
                if (Engine::Node* salePill = _salePill.Get())
                    salePill->SetActive(false);
                offerwall->RequestContent();
            }
        }
    }
    if (!_refreshRunning)
        return;
    _refreshElapsed += delta;
    if (_refreshElapsed < updateCardInterval)
        return;
    _refreshElapsed = 0;
    // Taken before UpdateSalePillStatus, whose server update may change it. A sale that began or
    // ended in between leads to a request.
    const bool saleBefore = offerwall->isSaleActive();
    GrayOutBanner();
    UpdateSalePillStatus();
    UpdateGoButtonState();
    if (offerwall->isSaleActive() != saleBefore)
        offerwall->RequestContent();
}

void OfferwallBanner::OnCardPressed() {
    PlayConfiguredSound(&AudioConfigurationData::popupOpen);
    const StoreSectionServices services = StoreSectionServices::Current();
    StoreOfferwall* offerwall = services.offerwall;
    // Checked again because the button's state dates from the last refresh, which may be almost an
    // interval old.
    if (offerwall != nullptr && offerwall->IsConnected() && offerwall->CheckOfferwallAvailability()) {
        // The refresh stays off until UpdateBannerCheck runs again, as it does from OnEnable.
        StopPeriodicRefresh();
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent("offerWall", "store"));
        offerwall->ShowOfferwall();
        return;
    }
    if (services.screens != nullptr)
        services.screens->ShowDialogAsync(OfferwallInfoDialog::DIALOG_NAME, true, false,
                                          [](Engine::Component* dialog) {
                                              // The cast gives null for a null dialog or one of
                                              // another type, and then nothing is set up.
                                              if (auto* info = dynamic_cast<OfferwallInfoDialog*>(dialog))
                                                  info->Setup(OfferwallInfoDialog::ContentType::NotConnected);
                                          });
}

void OfferwallBanner::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = OfferwallBanner;
        // The defaults given here, 20 and the mid grey, repeat the initialisers in the class;
        // change both together.
        Fields::Register<D, Engine::SerializableComponent>(
            "OfferwallBanner",
            {Fields::Field("_titleText", &D::_titleText),
             Fields::Field("_titleShadowText", &D::_titleShadowText),
             Fields::Field("_saleTitleText", &D::_saleTitleText), Fields::Field("_timerText", &D::_timerText),
             Fields::Field("_goBtnText", &D::_goBtnText),
             Fields::Field("updateCardInterval", &D::updateCardInterval, 20),
             Fields::Field("_salePill", &D::_salePill), Fields::Field("_goButton", &D::_goButton),
             Fields::Field("_grayColor", &D::_grayColor, Engine::Color{0.5f, 0.5f, 0.5f, 1})});
        return true;
    }();
    (void)once;
}
