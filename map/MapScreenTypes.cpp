/*
 * Runs the registration of the map screen's and the HUD's component types as one block, on the
 * first call only. Some entries are a type's own RegisterType, others are free functions that do
 * the registering for their part of the screen. The guard covers this function alone, so a type
 * that another set-up may also register needs a check of its own, as the season pass button has.
 * The block must have run before a document that uses these components is built.
 */
#include "map/MapScreenTypes.h"

#include "events/ui/EventButtonContainer.h"
#include "map/GameNewBusinessDialog.h"
#include "map/GameOffSeasonUpgradeDialog.h"
#include "map/SwagScreen.h"

#include "data/records/MapPanelData.h"
#include "engine/Fields.h"
#include "map/BubbleStoreNotification.h"
#include "map/BusinessUpgradeScreen.h"
#include "map/BuyAutoCollectDialog.h"
#include "map/CharacterScreen.h"
#include "map/CurrencyBars.h"
#include "map/GameMapScreen.h"
#include "map/HudButtons.h"
#include "map/HudManager.h"
#include "map/ItemPresentation.h"
#include "map/MapBottomCap.h"
#include "map/MapScreenPanelBGList.h"
#include "map/MapScreenPanelList.h"
#include "map/MapScreenTopCap.h"
#include "map/MapScroll.h"
#include "map/MapTypes.h"
#include "map/MultiBuyButton.h"
#include "map/OfferWallMapScreen.h"
#include "map/OfferwallRewardButton.h"
#include "map/ScreenButton.h"
#include "map/ScrollLink.h"
#include "map/Sparkle.h"
#include "map/TimerTrunkAttract.h"
#include "map/UpgradeFloatingText.h"
#include "map/VideoAdButton.h"
#include "promos/GlobalPromoButton.h"
#include "promos/PromoAttract.h"
#include "promos/PromoSlot.h"
#include "seasonpass/ui/SeasonPassButton.h"
#include "ui/ScreenTypes.h"

void RegisterMapScreenTypes() {
    // The local static is initialised by the first call, which runs the whole lambda; later calls
    // find it done and do nothing. Nothing called from the lambda may call RegisterMapScreenTypes
    // again, since re-entering the initialisation of a local static is undefined behaviour. If a
    // registration throws, the static stays uninitialised and the next call starts again from the
    // first entry.
    static const bool once = [] {
        RegisterMapPanelTypes();
        RegisterMapTypes();
        GameMapScreen::RegisterType();
        // The event's slot on the map's HUD.
        EventButtonContainer::RegisterType();
        // The promos' slot bar, its slots and the global promo's button on the map's HUD.
        Features::Promos::PromoAttract::RegisterType();
        Features::Promos::PromoSlot::RegisterType();
        Features::Promos::GlobalPromoButton::RegisterType();
        // The season pass's button on the HUD; the season pass's set-up may have registered it first.
        if (Engine::Fields::Find("SeasonPassButton") == nullptr)
            Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassButton::
                RegisterType();
        // These types register the scene references that their Setup or scrolling code reads, such
        // as the containers that the panel and background lists fill.
        MapScreenPanelList::RegisterType();
        MapScreenPanelBGList::RegisterType();
        MapScreenTopCap::RegisterType();
        MapScroll::RegisterType();
        MapBottomCap::RegisterType();
        PiecesBackgroundItemsBottomCap::RegisterType();
        MultiBuyButton::RegisterType();
        ScrollLink::RegisterType();
        Sparkle::RegisterType();
        GameNewBusinessDialog::RegisterType();
        GameOffSeasonUpgradeDialog::RegisterType();
        SparkleBehaviour::RegisterType();
        UpgradeFloatingText::RegisterType();
        VideoAdButton::RegisterType();
        PermanentBonus::RegisterType();
        CashBar::RegisterType();
        ZoltCoinBar::RegisterType();
        LiquorsBar::RegisterType();
        ScreenButton::RegisterType();
        HudManager::RegisterType();
        StoreButton::RegisterType();
        HelpButton::RegisterType();
        LeaderboardButton::RegisterType();
        ItemPresentation::RegisterType();
        OfferWallMapScreen::RegisterType();
        OfferwallRewardButton::RegisterType();
        TimerTrunkAttract::RegisterType();
        BubbleStoreNotification::RegisterType();
        BuyAutoCollectDialog::RegisterType();
        GameItemPresentationController::RegisterType();
        RegisterBusinessUpgradeScreenTypes();
        RegisterCharacterScreenViewTypes();
        RegisterSwagScreenTypes();
        // The HUD's blueprint uses the screens' own components (its buttons' overlap marks).
        RegisterScreenTypes();
        // The value has no meaning. It only gives the static something to hold, and the cast to
        // void below keeps the compiler from reporting an unused variable.
        return true;
    }();
    (void)once;
}
