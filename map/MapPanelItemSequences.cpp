// The presentations the business panel runs as routines on its own node: the
// crate of a reached breakpoint, the reveal of a business just bought and the
// delayed return of the HUD after it.

#include <charconv>
#include <cmath>
#include <memory>

#include "analytics/ports/Telvar.h"
#include "analytics/telvar/GameTelvarEvents.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/DataLists.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/ports/LootService.h"
#include "economy/records/BusinessData.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "goals/records/ActiveBusinessData.h"
#include "map/HudManager.h"
#include "map/MapPanelItem.h"
#include "map/ports/MapPanelHost.h"
#include "map/ports/NewBusinessDialog.h"
#include "player/UserDataService.h"
#include "player/records/CratesOpened.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/ports/CrateContents.h"
#include "story/ports/PlotPointScenes.h"
#include "story/records/PlotPointData.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/AudioController.h"
#include "ui/ports/ScreenManager.h"

namespace {
constexpr double kHudReturnDelaySeconds = 0.3;
// Real seconds a reveal dialog may take to load before the reveal gives up on it.
constexpr double kRevealOpenTimeoutSeconds = 10;

bool BusinessSparkleRunning(const MapServices& services) {
    const GameScreenManager* screens = services.screens.Get();
    return screens != nullptr && screens->inBusinessSparkleSequence;
}

// What a breakpoint's crate gave, for the log, an item a quantity, a kind and
// what it is of: "[Map] breakpoint 10 of Bakery: BakeryBreakpoint gives 2
// cards baker, 3 shards brewer_shard, 37 cash".
std::string CrateItemLine(const DrawnCrateItem& drawn) {
    const CrateItemDataBase& item = *drawn.item;
    // Cash as given, to the last digit; everything else is given whole.
    const double quantity = drawn.quantity;
    const CrateContentType type = item.GetCrateContentType();
    char text[32] = "0";
    if (std::isfinite(quantity)) {
        const double shown = type == CrateContentType::Cash ? quantity : std::trunc(quantity);
        const auto written = std::to_chars(text, text + sizeof text - 1, shown);
        *written.ptr = '\0';
    }
    std::string line = text;
    switch (type) {
        case CrateContentType::Cash:
            return line + " cash";
        case CrateContentType::Liquors:
            return line + " liquor";
        case CrateContentType::ZoltCoins:
            return line + " zoltcoins";
        case CrateContentType::Card: {
            const IProgressData* target = item.GetProgressData();
            return line + " cards " + (target ? target->GetLegacyCardType() : std::string("?"));
        }
        case CrateContentType::Shard: {
            const auto* shards = dynamic_cast<const GameShardCrateItem*>(&item);
            return line + " shards " +
                   (shards && shards->shardData() ? shards->shardData()->shardType() : "?");
        }
        default:
            return line + " " + item.GetRewardName();
    }
}

void NoteBreakpointCrateLine(const std::string& business, int32_t level, const CrateData& crate,
                             const DrawnCrateItems& rewards) {
    std::string line = "[Map] breakpoint " + std::to_string(level) + " of " + business + ": " +
                       std::string(DataListDetail::FileStem(crate.name)) + " gives";
    const char* separator = " ";
    for (const DrawnCrateItem& drawn : rewards)
        if (drawn.item != nullptr) {
            line += separator + CrateItemLine(drawn);
            separator = ", ";
        }
    Engine::Log(Engine::LogType::Log, line);
}

bool BreakpointPresentationsQueued() {
    const LootService* loot = LootService::instance();
    return loot != nullptr && loot->GetBreakpointSequenceCount() > 0;
}
}  // namespace

Engine::Routine MapPanelItem::BreakpointSequence(BusinessData::Breakpoint breakpoint,
                                                 std::shared_ptr<ActiveBusinessData> data) {
    if (data == nullptr || data->breakpointCrateData == nullptr)
        co_return;
    const std::shared_ptr<CrateData> crate = data->breakpointCrateData;
    CrateContents* contents = CrateContents::instance();
    // Without the crates service the crate is still one of the breakpoint kind.
    const CrateType crateType = contents ? contents->GetCrateType(*crate) : CrateType::Breakpoint;
    if (UserDataService* players = UserDataService::instance())
        players->AddCrate(crateType, 1);

    // The crate is drawn and handed to the loot (which gives it as it queues
    // it) in the frame the breakpoint is reached, which the level's save
    // records too: a save between the two, then a kill, would lose the crate
    // for good, since a reached breakpoint never comes again.
    // Each item's quantity is drawn once, here: the loot grants and shows it,
    // and the log and the analytics report it.
    DrawnCrateItems rewards;
    if (contents != nullptr)
        for (const std::shared_ptr<CrateItemDataBase>& item :
             contents->GetCrateWeightedContents(*crate, false))
            if (item != nullptr) {
                // An item that resolves to nothing more concrete is its own reward.
                std::shared_ptr<CrateItemDataBase> generated = item->GenerateReward();
                rewards.push_back(DrawCrateItem(generated ? std::move(generated) : item));
            }
    const std::string businessName = businessData_ ? businessData_->displayName() : std::string();
    if (LootService* loot = LootService::instance())
        loot->PlayBreakpointSequence(this, rewards, breakpoint.level,
                                     business_ ? business_->breakpointModifier() : 0.0);
    // The quantities as drawn and given.
    NoteBreakpointCrateLine(businessName, breakpoint.level, *crate, rewards);
    while (BusinessSparkleRunning(services()))
        co_yield nullptr;

    if (progressBarSparkleAnimator)
        progressBarSparkleAnimator->SetTrigger("Sparkle");
    if (progressBarAnimator)
        progressBarAnimator->SetTrigger("Glow");
    PlayConfiguredSound(&AudioConfigurationData::sparkleEffect);
    co_yield Engine::WaitForSeconds{0.5};
    co_yield Engine::WaitForSeconds{0.6};

    PlayConfiguredSound(&AudioConfigurationData::breakpointMultiplier);
    co_yield Engine::WaitForSeconds{0.8};

    PlayConfiguredSound(&AudioConfigurationData::breakpointReward);
    while (BreakpointPresentationsQueued())
        co_yield nullptr;
    co_yield Engine::WaitForSeconds{0.5};

    if (UserDataService* players = UserDataService::instance())
        players->CloseCrate(crateType);
    const std::string typeName = CratesOpened::CrateTypeName(crateType);
    const std::string crateName(DataListDetail::FileStem(crate->name));
    std::vector<Moorfield::Services::Telvar::RewardedItem> rewarded;
    for (const DrawnCrateItem& drawn : rewards)
        if (drawn.item != nullptr)
            rewarded.push_back({drawn.item->GetRewardName(), drawn.quantity});
    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(Moorfield::Services::Telvar::TrunkOpenedEvent(
        businessData_ ? businessData_->displayName() : std::string(),
        Engine::Format("Breakpoint: {0}", breakpoint.level), typeName, crateName, 0.0, rewarded));
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("[CrateOpened] Crate Opened",
                                                     {{"crateType", typeName}, {"crateName", crateName}});
}

Engine::Routine MapPanelItem::NewBusinessSequence() {
    inNewBusinessPresentation_ = true;
    if (GameScreenManager* screens = services().screens.Get())
        screens->inNewBusinessPresentationSequence = true;
    if (mapScreen_ != nullptr)
        mapScreen_->ToggleMapHudElements(false);
    if (HudManager* hud = services().hud.Get()) {
        hud->HideTopHud();
        hud->HideBottomHud();
    }
    inNewBusinessPlotPoint_ = true;

    // The dialog holds the reveal until the player dismisses it. Without one
    // (no manager, a dialog of another kind, or one closed without calling
    // back) nothing would ever clear the flag and the map's build sequence,
    // which waits for it, would hang: the reveal ends instead.
    struct Opening {
        Engine::Ref<Engine::Component> dialog;
        bool requested = false;
    };
    const auto opening = std::make_shared<Opening>();
    Engine::Ref<MapPanelItem> self(this);
    GameScreenManager* game = services().screens.Get();
    ScreenManager* manager = ScreenManager::instance();
    if (manager != nullptr && manager == game &&
        (!game->dialogReferences || game->dialogReferences("NewBusinessDialog") == nullptr)) {
        // The scene's dialog list has no reveal: play the rest without it.
        Moorfield::Core::Debug::LogWarning("[MapPanelItem] no \"NewBusinessDialog\" in the dialog list");
        NewBusinessSequenceDone();
    } else if (manager != nullptr) {
        opening->requested = true;
        manager->ShowDialogAsync(
            "NewBusinessDialog", true, false,
            [self, opening](Engine::Component* opened) {
                if (!self)
                    return;
                auto* reveal = dynamic_cast<NewBusinessDialog*>(opened);
                if (reveal == nullptr) {
                    Moorfield::Core::Debug::LogError(
                        "[MapPanelItem] \"NewBusinessDialog\" is not a reveal dialog");
                    opening->requested = false;
                    self->NewBusinessSequenceDone();
                    return;
                }
                opening->dialog = opened;
                reveal->Setup(self->business_, [self] {
                    if (self)
                        self->NewBusinessSequenceDone();
                });
            },
            -1);
    } else {
        Moorfield::Core::Debug::LogError("[MapPanelItem] no screen manager for the new-business reveal");
        NewBusinessSequenceDone();
    }

    const std::shared_ptr<PlotPointSequenceData> scene =
        businessData_
            ? std::dynamic_pointer_cast<PlotPointSequenceData>(businessData_->unlockBusinessPlotPoint())
            : nullptr;
    if (scene == nullptr)
        inNewBusinessPlotPoint_ = false;

    bool dialogSeen = false;
    const double requestedAt = Engine::Time::unscaledTime();
    while (inNewBusinessPresentation_) {
        if (opening->dialog)
            dialogSeen = true;
        else if (dialogSeen || !opening->requested) {
            Moorfield::Core::Debug::LogWarning(
                "[MapPanelItem] the new-business reveal closed without calling back");
            NewBusinessSequenceDone();
            break;
        } else if (Engine::Time::unscaledTime() - requestedAt >= kRevealOpenTimeoutSeconds) {
            // A request the manager fails (an unknown key, a layer in use)
            // never calls back either.
            Moorfield::Core::Debug::LogError("[MapPanelItem] the new-business reveal did not open");
            NewBusinessSequenceDone();
            break;
        }
        co_yield nullptr;
    }

    if (scene != nullptr) {
        if (PlotPointScenes* story = PlotPointScenes::instance())
            story->ShowBusinessUnlockIntroSequence(businessData_, [self] {
                if (self)
                    self->NewBusinessPlotPointDone();
            });
        else
            NewBusinessPlotPointDone();
    }
    ShowHudAfterNewBusinessDialogCloses();
    if (GameScreenManager* screens = services().screens.Get())
        screens->inNewBusinessPresentationSequence = false;
}

void MapPanelItem::NewBusinessSequenceDone() {
    inNewBusinessPresentation_ = false;
}

void MapPanelItem::NewBusinessPlotPointDone() {
    inNewBusinessPlotPoint_ = false;
}

void MapPanelItem::ShowHudAfterNewBusinessDialogCloses() {
    StartRoutine(ShowHudDelayed());
}

Engine::Routine MapPanelItem::ShowHudDelayed() {
    co_yield Engine::WaitForSeconds{kHudReturnDelaySeconds};
    if (mapScreen_ != nullptr)
        mapScreen_->ToggleMapHudElements(true);
    if (HudManager* hud = services().hud.Get()) {
        hud->ShowTopHud(true);
        hud->ShowBottomHud(true);
    }
}
