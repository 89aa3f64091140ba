// The map's repeater presentation: a repeater's upgrade shown on its timer.

#include <stdexcept>
#include <string>

#include "data/records/UpgradePerkType.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/RepeaterUpgradePerk.h"
#include "economy/repeaters/Repeater.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "map/GameMapScreen.h"
#include "map/MainCharacterPanel.h"
#include "map/MapCharacterSlot.h"
#include "map/RepeaterTimer.h"
#include "map/ports/IRepeaterSlot.h"
#include "player/ports/ContentMode.h"

// Plays a repeater's upgrade on its ring timer in up to two displays, one after the other: the
// reward bonus when the repeater's present level brings a new one, then the timer reduction when
// that level's perk includes it. The reveal passes the repeater panel as the first argument. A
// slot that cannot be found ends the routine with an exception; a missing timer or repeater ends
// it quietly.
Engine::Routine GameMapScreen::UpgradeRepeaterSequence(Engine::Ref<MainCharacterPanel> mainCharacterPanel,
                                                       std::shared_ptr<RepeaterData> repeaterData) {
    MainCharacterPanel* panel = mainCharacterPanel.Get();
    MapCharacterSlot* found = panel && repeaterData ? panel->GetCharacterSlot(*repeaterData) : nullptr;
    // The cast of a null pointer is null, so a missing panel, missing data, an unknown slot and a
    // slot that is no repeater slot all end in the one throw below.
    auto* slot = dynamic_cast<Features::Map::IRepeaterSlot*>(found);
    if (slot == nullptr)
        throw std::runtime_error("#MapScreen# character slot for repeaterData: " +
                                 (repeaterData ? repeaterData->GetDisplayName() : std::string("(none)")) +
                                 " is not found");
    Engine::Ref<RepeaterTimer> timer(slot->RepeaterTimer());
    if (timer.Get() == nullptr)
        co_return;
    // The timer may have been hidden with the slot's controls.
    if (auto* canvas = timer->node()->GetComponent<Engine::CanvasGroup>()) {
        canvas->alpha = 1;
        canvas->interactable = true;
        canvas->blocksRaycasts = true;
    }
    const ContentMode* mode = ContentMode::instance();
    const std::shared_ptr<Repeater> repeater = RepeaterUtilities::GetRepeater(
        *repeaterData, mode ? mode->contentMode() : UserDataContent::Permanent);
    if (repeater == nullptr)
        co_return;
    const int32_t level = repeater->level();
    if (RepeaterUtilities::HasNewRewardUpgradePerkAtLevel(*repeaterData, level)) {
        timer->PlayPermanentBonus(*repeater, UpgradePerkType::Reward);
        // The yield comes before the test, so at least one frame passes before the flag is read.
        // The timer is tested again after each yield, since it may be destroyed meanwhile.
        do
            co_yield nullptr;
        while (timer.Get() != nullptr && !timer->permanentDisplayDone);
    }
    const std::shared_ptr<RepeaterUpgradePerk> perk =
        RepeaterUtilities::GetUpgradePerkAtLevel(*repeaterData, level);
    if (timer.Get() == nullptr || perk == nullptr || !perk->HasUpgradePerk(UpgradePerkType::TimerReduction))
        co_return;
    timer->PlayPermanentBonus(*repeater, UpgradePerkType::TimerReduction);
    do
        co_yield nullptr;
    while (timer.Get() != nullptr && !timer->permanentDisplayDone);
}
