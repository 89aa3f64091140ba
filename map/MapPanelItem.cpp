#include "map/MapPanelItem.h"

#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "map/BusinessTimer.h"
#include "map/MapPanelBusinessUpgradeController.h"
#include "map/MapPanelCharacters.h"
#include "ui/ProgressBar.h"
#include "ui/PulseUI.h"

MapPanelItem::MapPanelItem() = default;
MapPanelItem::~MapPanelItem() = default;

void MapPanelItem::Setup(std::shared_ptr<BusinessData> data, BusinessOrientation orientation,
                         MapPanelHost* mapScreen) {
    businessData_ = std::move(data);
    businessOrientation_ = orientation;
    mapScreen_ = mapScreen;
}
void MapPanelItem::UpdateDisplay(bool showCustomerEffect) {
    if (business_ == nullptr)
        return;
    updateDisplayAtEndOfFrame_ = true;
    showCustomerEffectOnUpdateDisplay_ = showCustomerEffectOnUpdateDisplay_ || showCustomerEffect;
}
void MapPanelItem::ForceUpdateDisplay(bool) {}
void MapPanelItem::StartBusinessProduction() {}
void MapPanelItem::HideHudElements(bool) {}
void MapPanelItem::StartBusinessSparkle() {}
void MapPanelItem::UpdateAfterBusinessSparkle() {}
void MapPanelItem::UpdateAfterEventTransition() {}
void MapPanelItem::UpdateAfterGoalComplete() {}
void MapPanelItem::BuildBusiness(int32_t) {}
void MapPanelItem::RevealCharacter(const CharacterData&) {}
bool MapPanelItem::ContainsCharacter(const CharacterData&) const {
    return false;
}
std::vector<Engine::Node*> MapPanelItem::GetCharacterObjects() const {
    return {};
}
void MapPanelItem::AllowUpgradeAnimation(bool) {}
void MapPanelItem::BuyButtonTapped() {}
void MapPanelItem::UpgradeButtonTapped() {}
void MapPanelItem::CollectPayoutTapped() {}
void MapPanelItem::BuyAutoCollectTapped() {}
std::string MapPanelItem::GetSourceForTelvarEvent() {
    return "Business";
}
std::string MapPanelItem::GetSubSourceForTelvarEvent() {
    return {};
}
std::string MapPanelItem::GetItemTypeForTelvarEvent() {
    return "business";
}
std::string MapPanelItem::GetItemNameForTelvarCurrencyEvent() {
    return {};
}
std::string MapPanelItem::GetItemNameForTelvarCardEvent() {
    return {};
}
void MapPanelItem::PlayLootSequence(std::shared_ptr<BreakpointSequenceData>) {}
Engine::Node* MapPanelItem::GetLootRewardParent() {
    return breakpointRewardParent ? breakpointRewardParent->node() : nullptr;
}
void MapPanelItem::InterruptBreakpointSequence() {}
void MapPanelItem::RegisterType() {}
void MapPanelItem::OnEnable() {}
void MapPanelItem::Update() {}
void MapPanelItem::LateUpdate() {}
void MapPanelItem::OnDestroy() {}
void MapPanelItem::SetCustomersVisible(int32_t, bool) {}
void MapPanelItem::RefreshNotifications() {}
void MapPanelItem::CheckForStall() {}
void MapPanelItem::UpdateSpeechBubble() {}
void MapPanelItem::Unsubscribe() {}
