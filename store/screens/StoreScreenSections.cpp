// The store screen's calls on its sections, and its registration.
#include "engine/Fields.h"
#include "store/screens/FirstTimeBuyerPackCardDisplay.h"
#include "store/screens/StoreCrateTypes.h"
#include "store/screens/StoreScreen.h"
#include "store/screens/StoreTrunkList.h"

void StoreScreen::ClearAndSetUpZoltCoins() {}
void StoreScreen::SetUpOfferwallBanner() {}
void StoreScreen::UpdateOfferWallBanner() {}
void StoreScreen::UpdateTimeSkips() {}
void StoreScreen::UpdateLiquor() {}
void StoreScreen::UpdateTrunkList() {
    for (const auto& reference : _storeTrunkLists)
        if (StoreTrunkList* list = reference.Get()) {
            list->Clear();
            list->Setup(nullptr);
            list->UpdateNotifications();
        }
}
void StoreScreen::UpdateCards() {}
void StoreScreen::SectionsOnScreenEnter() {}
void StoreScreen::UpdateCrateNotifications() {
    for (const auto& reference : _storeTrunkLists)
        if (StoreTrunkList* list = reference.Get())
            list->UpdateNotifications();
}
Engine::Node* StoreScreen::LiquorCardNode(int32_t) const {
    return nullptr;
}
Engine::Node* StoreScreen::ZoltCoinsCardNode(int32_t) const {
    return nullptr;
}
Engine::Node* StoreScreen::TimeSkipCardNode(int32_t) const {
    return nullptr;
}
Engine::Node* StoreScreen::TrunkObjectForType(CrateType crateType) const {
    if (_storeTrunkLists.empty())
        return nullptr;
    StoreTrunkList* last = _storeTrunkLists.back().Get();
    return last != nullptr ? last->GetTrunkObjectForType(crateType, true) : nullptr;
}
Engine::Node* StoreScreen::TrunkCardFor(const CrateData* crate) const {
    for (const auto& reference : _storeTrunkLists)
        if (const StoreTrunkList* list = reference.Get())
            if (IStoreTrunkCardDisplay* card = list->GetTrunkCard(crate))
                return card->cardNode();
    return nullptr;
}
bool StoreScreen::OfferwallBannerShown() const {
    return false;
}
Engine::Node* StoreScreen::OfferwallBannerNode() const {
    return nullptr;
}
Engine::Node* StoreScreen::CardListNode() const {
    return nullptr;
}
void StoreScreen::PressOfferwallBanner() {}

void StoreScreen::RegisterType() {
    using F = Engine::Fields;
    using D = StoreScreen;
    F::Register<D, Engine::SerializableComponent>(
        "StoreScreen",
        {F::Field("_storeTrunkLists", &D::_storeTrunkLists),
         F::Field("_firstTimeBuyerPackParent", &D::_firstTimeBuyerPackParent),
         F::Field("_screenScroller", &D::_screenScroller), F::Field("_scrollCurve", &D::_scrollCurve),
         F::Field("_cardTimerText", &D::_cardTimerText), F::Field("_closeButton", &D::_closeButton),
         F::Field("_refreshCardsNotification", &D::_refreshCardsNotification)});
}

void RegisterStoreScreenTypes() {
    StoreScreen::RegisterType();
    FirstTimeBuyerPackCardDisplay::RegisterType();
    RegisterStoreCrateTypes();
}
