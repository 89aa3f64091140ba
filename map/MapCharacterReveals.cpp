/*
 * Plays the presentation of a newly given character, repeater or costume as routines that open
 * dialogs and yield until a flag or a callback says they are over. Install puts one reveal object
 * and a set of callbacks into ShardUtilities::services(), which the rest of the code here reads
 * back. A request either starts its routine at once or goes into the SequenceService queue, and
 * then the routine's end also ends the queue's turn. The routines share hideHudOnMap and the
 * presentation flags with GameScreenManager, and ask their Engine::Ref for the screens again after
 * a yield, since they may be gone by then.
 */
#include "map/MapCharacterReveals.h"

#include <utility>

#include "analytics/ports/Telvar.h"
#include "app/SequenceService.h"
#include "characters/ShardUtilities.h"
#include "characters/screens/ConversionDialog.h"
#include "characters/screens/CostumeMiniPreviewer.h"
#include "characters/screens/NewCharacterDialog.h"
#include "characters/screens/NewCostumeDialog.h"
#include "characters/screens/UnlockReadyDialog.h"
#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "data/DataManager.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/EconomyTexts.h"
#include "economy/business/Business.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Wiring.h"
#include "map/GameMapScreen.h"
#include "map/HudManager.h"
#include "map/MapPanelItem.h"
#include "map/MapTexts.h"
#include "player/ports/ContentMode.h"
#include "player/records/UserData.h"
#include "story/ports/PlotPointScenes.h"
#include "ui/GameScreenManager.h"

using Moorfield::Core::Debug;

namespace {

// A reveal held the HUD off the map; at its end the map shows it again (a
// reveal that ends on the map without the map's own reveal, such as one of a
// character whose business is not built, would leave it hidden).
void ReleaseHud(GameScreenManager& screens) {
    // The flag is cleared on whatever screen the reveal ends. The HUD itself is touched only when
    // the map is current and has a node to search.
    screens.hideHudOnMap = false;
    if (screens.currentScreenID() != ScreenID::Map || screens.node() == nullptr)
        return;
    if (HudManager* hud = screens.node()->GetComponentInChildren<HudManager>()) {
        hud->ShowTopHud(true);
        hud->ShowBottomHud(true);
    }
}

// A bare pointer that owns nothing: the scenes set here must still be alive when a reveal reaches
// its story step. Null means that step is passed over.
PlotPointScenes*& StoryScenes() {
    return Engine::Wired<PlotPointScenes*>("map");
}

// An unset lookup function counts like a key without a reference: both log and answer false.
// Callers ask before they open a dialog, so they do not start waiting for one the content lacks.
bool Ships(const GameScreenManager& screens, const std::string& key) {
    if (screens.dialogReferences && screens.dialogReferences(key) != nullptr)
        return true;
    Debug::LogWarning("[MapCharacterReveals] the content ships no " + key + "; it is skipped");
    return false;
}

// The conversion dialog with the UI texts' title and description.
void SetupConversion(ConversionDialog& dialog, const ConversionResult& result) {
    // Both texts stay empty when there is no game data or no UI texts. The dialog is still set up,
    // so the conversion result is shown either way.
    std::string title, description;
    if (const DataManager* data = ShardUtilities::services().Data())
        if (const UILocalizationSettings* texts = data->uiLocalizationSettings()) {
            title = texts->Get(MapTexts::shardConversionDialogTitle).GetLocalized();
            description = texts->Get(MapTexts::shardConversionDialogDescription).GetLocalized();
        }
    dialog.Setup(title, description, result);
}

// The level of the player's own copy of the character. Without a user, without an owned copy, or
// when the lookup throws, the answer is 0, which the reveal does not take for a first unlock.
int32_t LevelOf(const AbstractCharacterData& data) {
    const std::shared_ptr<UserData> user = UserData::current();
    if (user == nullptr)
        return 0;
    try {
        const std::shared_ptr<IUpgradeable> owned =
            user->GetUpgradeableFromData(data.GetAssociatedUpgradeableType(), &data);
        return owned != nullptr ? owned->GetUpgradeLevel() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

namespace {
// Returned by reference, so Install assigns and Uninstall resets the same owning slot.
std::unique_ptr<MapCharacterReveals>& Installed() {
    return Engine::Wired<std::unique_ptr<MapCharacterReveals>, struct InstalledTable>("map");
}
}  // namespace

// Can run again for new screens: the old reveal object is replaced and the services set below are
// overwritten. The sequence service is read once here, so it has to exist before this call for
// reveals to be queued; without it they play at once.
void MapCharacterReveals::Install(GameScreenManager& screens) {
    SequenceService* sequences = SequenceService::instance();
    Installed() = std::make_unique<MapCharacterReveals>(screens, sequences);
    ShardUtilities::Services& services = ShardUtilities::services();
    services.data = [] { return DataManager::instance(); };
    // The callbacks hold a Ref and resolve it at each call, so they answer null once the service
    // or the screens are gone.
    services.sequences = [queue = Engine::Ref<SequenceService>(sequences)] { return queue.Get(); };
    services.screens = [shown = Engine::Ref<GameScreenManager>(&screens)]() -> ScreenManager* {
        return shown.Get();
    };
    services.contentMode = [] {
        const ContentMode* mode = ContentMode::instance();
        // Without a content mode the unlock code is told it is in the permanent content.
        return mode != nullptr ? mode->contentMode() : UserDataContent::Permanent;
    };
    services.safeForInterruption = [shown = Engine::Ref<GameScreenManager>(&screens)] {
        const GameScreenManager* manager = shown.Get();
        // With no screens left the answer is false, so nothing is told it may interrupt.
        return manager != nullptr && manager->IsSafeForInterruption();
    };
    // A bare pointer into the slot filled above, so the slot has to be assigned first. It stays
    // good until the next Install or Uninstall, and both of them rewrite the services.
    services.reveals = Installed().get();
    // Captures its own copy of the data callback, not the services struct. The label is looked up
    // at each call, so it follows the current texts, and is empty while there are none.
    ShardData::SetShardsLabelSource([data = services.data] {
        const DataManager* manager = data();
        const UILocalizationSettings* texts =
            manager != nullptr ? manager->uiLocalizationSettings() : nullptr;
        return texts != nullptr ? texts->Get(EconomyTexts::currencyShards).GetLocalized() : std::string();
    });
    UnlockReadyDialog::actionReporter() = [](const std::string& action, const std::string& source) {
        using namespace Moorfield::Services::Telvar;
        Telvar::Instance().SendEvent(GameActionEvent(action, source));
    };
    // Copies the reporter assigned just above, so this line has to stay after it.
    Features::Screens::CharacterScreen::UpgradeCardDialog::CostumeMiniPreviewer::actionReporter() =
        UnlockReadyDialog::actionReporter();
}

// Null before the first Install and after Uninstall.
MapCharacterReveals* MapCharacterReveals::installed() {
    return Installed().get();
}

// Call after Install: without an installed reveal or a sequence service it returns and queues
// nothing. Three kinds of shards to convert give three sequences, each with its own dialog.
void MapCharacterReveals::QueueStartUpConversions() {
    SequenceService* sequences = ShardUtilities::services().Sequences();
    if (sequences == nullptr || Installed() == nullptr)
        return;
    for (const std::shared_ptr<ShardData>& shards : ShardUtilities::GetShardsRequiringConversion()) {
        sequences->QueueSequence(
            [screens = Installed()->_screens, shards](std::function<void()> onSequenceEnd) {
                // The conversion happens when the sequence gets its turn, not when it is queued.
                // It also comes before the checks on screens and dialog, so the shards become
                // cards even if nothing can be shown.
                std::optional<ConversionResult> result =
                    ShardUtilities::ConvertRemainingShardsToCards(shards);
                GameScreenManager* manager = screens.Get();
                if (!result.has_value() || manager == nullptr ||
                    !Ships(*manager, ConversionDialog::DIALOG_NAME)) {
                    // Each path out of this sequence has to call onSequenceEnd: here at once,
                    // below when the dialog has the wrong type or when it closes. A path without
                    // it would leave the queue's turn open.
                    onSequenceEnd();
                    return;
                }
                manager->ShowDialogAsync(ConversionDialog::DIALOG_NAME, true, false,
                                         [result, onSequenceEnd](Engine::Component* component) {
                                             auto* dialog = dynamic_cast<ConversionDialog*>(component);
                                             if (dialog == nullptr) {
                                                 onSequenceEnd();
                                                 return;
                                             }
                                             SetupConversion(*dialog, *result);
                                             (void)dialog->onClosed
                                                 .Subscribe([onSequenceEnd](DialogBase*) { onSequenceEnd(); })
                                                 .Release();
                                         });
            },
            kTimeoutSeconds);
    }
}

// The services go first, so that none of them still points at the reveal object when the last line
// destroys it.
void MapCharacterReveals::Uninstall() {
    ShardUtilities::services() = {};
    ShardData::SetShardsLabelSource(nullptr);
    UnlockReadyDialog::actionReporter() = nullptr;
    Features::Screens::CharacterScreen::UpgradeCardDialog::CostumeMiniPreviewer::actionReporter() = nullptr;
    Installed().reset();
}

void MapCharacterReveals::SetStoryScenes(PlotPointScenes* scenes) {
    StoryScenes() = scenes;
}

MapCharacterReveals::MapCharacterReveals(GameScreenManager& screens, SequenceService* sequences)
    : _screens(&screens), _sequences(sequences) {}

// Without a sequence service, or while sequences are delayed, the routine starts directly and
// onDone is its only end callback. Otherwise it starts when the queue calls the lambda, which
// carries its own copies of the arguments.
void MapCharacterReveals::StartAbstractCharacterRevealSequence(std::shared_ptr<AbstractCharacterData> data,
                                                               std::function<void()> onDone,
                                                               std::optional<ConversionResult> conversion) {
    SequenceService* sequences = _sequences.Get();
    if (sequences == nullptr || sequences->delaySequence) {
        Moorfield::Core::TaskManager::CreateTask(
            PlayAbstractCharacterRevealSequence(_screens, std::move(data), std::move(onDone),
                                                std::move(conversion)))
            ->Start();
        return;
    }
    sequences->QueueSequence(
        [screens = _screens, data = std::move(data), onDone = std::move(onDone),
         conversion = std::move(conversion)](std::function<void()> onSequenceEnd) {
            auto both = [onSequenceEnd = std::move(onSequenceEnd), onDone] {
                // The queue's turn is ended before the caller is told, so a caller that asks for
                // another reveal from onDone does so after this one has left its turn.
                onSequenceEnd();
                if (onDone)
                    onDone();
            };
            Moorfield::Core::TaskManager::CreateTask(
                PlayAbstractCharacterRevealSequence(screens, data, std::move(both), conversion))
                ->Start();
        },
        kTimeoutSeconds);
}

// Static, with its arguments taken by value: the routine lives on across yields, after the
// caller's variables and perhaps the reveal object itself are gone.
Engine::Routine MapCharacterReveals::PlayAbstractCharacterRevealSequence(
    Engine::Ref<GameScreenManager> screens, std::shared_ptr<AbstractCharacterData> data,
    std::function<void()> onDone, std::optional<ConversionResult> conversion) {
    // Done exactly once, whatever path the reveal takes.
    auto finish = [&onDone, screens] {
        if (GameScreenManager* shown = screens.Get())
            ReleaseHud(*shown);
        // The callback is moved out and onDone emptied before the call, so a call that leads back
        // here finds nothing to run twice.
        const std::function<void()> done = std::move(onDone);
        onDone = nullptr;
        if (done)
            done();
    };
    GameScreenManager* manager = screens.Get();
    if (manager == nullptr || data == nullptr) {
        // Even with nothing to show the caller is told; a queued reveal would otherwise not end
        // its turn.
        finish();
        co_return;
    }
    // Set before the map is shown, so the HUD is already held back when the map becomes current.
    manager->hideHudOnMap = true;
    if (manager->currentScreenID() != ScreenID::Map) {
        manager->ShowScreen(ScreenID::Map);
        // The manager is fetched anew at each pass. If it goes away the loop ends, the later steps
        // skip themselves, and finish still runs.
        while (screens.Get() != nullptr && screens.Get()->currentScreenID() != ScreenID::Map)
            co_yield nullptr;
    }

    const bool repeater = std::dynamic_pointer_cast<RepeaterData>(data) != nullptr;
    const std::string key =
        repeater ? NewRepeaterCharacterDialog::DIALOG_NAME : NewCharacterDialog::DIALOG_NAME;
    // Level 1 means just unlocked. A character at level 3, or at 0 because none was found, skips
    // both the dialog and the unlock story and goes straight to the map step.
    if (LevelOf(*data) == 1 && screens.Get() != nullptr && Ships(*screens.Get(), key)) {
        // Raised before the dialog is requested: were the callback to run at once, raising it
        // afterwards would undo the reset and the wait below would not end.
        screens.Get()->inNewCharacterPresentation = true;
        screens.Get()->ShowDialogAsync(key, true, false, [screens, data](Engine::Component* component) {
            auto* dialog = dynamic_cast<NewAbstractCharacterDialog*>(component);
            if (dialog == nullptr) {
                // No usable dialog came, so nobody can close it; the presentation is ended here to
                // let the wait finish.
                if (GameScreenManager* shown = screens.Get())
                    shown->NewCharacterSequenceDone();
                return;
            }
            dialog->Setup(data, [screens] {
                if (GameScreenManager* shown = screens.Get())
                    shown->NewCharacterSequenceDone();
            });
        });
        while (screens.Get() != nullptr && screens.Get()->inNewCharacterPresentation)
            co_yield nullptr;
        // Then the character's unlock story, when its data names one.
        PlotPointScenes* story = StoryScenes();
        if (story != nullptr && screens.Get() != nullptr &&
            data->unlockCharacterPlotPoint().IsAssetPathAssigned()) {
            // Raised before the story starts, for the same reason as the presentation flag above.
            screens.Get()->inCharacterPlotPoint = true;
            story->ShowAbstractCharacterUnlockIntroSequence(*data, [screens] {
                if (GameScreenManager* shown = screens.Get())
                    shown->FinishedCharacterPlotPoint();
            });
            while (screens.Get() != nullptr && screens.Get()->inCharacterPlotPoint)
                co_yield nullptr;
        }
    }

    if (GameScreenManager* shown = screens.Get()) {
        auto* map = dynamic_cast<GameMapScreen*>(shown->mapScreen());
        // Null for a repeater, which therefore gets no panel and no map reveal.
        const auto* character = dynamic_cast<const CharacterData*>(data.get());
        // Shown on the map: the character's business is built, so it stands there.
        const MapPanelItem* panel =
            map != nullptr && character != nullptr ? map->GetMapPanelForCharacter(character) : nullptr;
        if (panel != nullptr && panel->business() != nullptr && panel->business()->isBuilt())
            map->ShowCharacterReveal(data);
    }
    // Waits on all three flags even if no map reveal was started here, so the conversion dialog
    // does not open over another presentation.
    while (screens.Get() != nullptr &&
           (screens.Get()->inCharacterRevealSequence || screens.Get()->inCharacterPlotPoint ||
            screens.Get()->inOffSeasonDialog))
        co_yield nullptr;

    if (conversion.has_value() && screens.Get() != nullptr &&
        Ships(*screens.Get(), ConversionDialog::DIALOG_NAME)) {
        // Shared between this routine and the dialog's callbacks, since either may outlive the
        // other.
        auto closed = std::make_shared<bool>(false);
        screens.Get()->ShowDialogAsync(
            ConversionDialog::DIALOG_NAME, true, false, [closed, conversion](Engine::Component* component) {
                auto* dialog = dynamic_cast<ConversionDialog*>(component);
                if (dialog == nullptr) {
                    *closed = true;
                    return;
                }
                SetupConversion(*dialog, *conversion);
                (void)dialog->onClosed.Subscribe([closed](DialogBase*) { *closed = true; }).Release();
            });
        // Ends when the dialog closes, when it could not be made, or when the screens go.
        while (!*closed && screens.Get() != nullptr)
            co_yield nullptr;
    }
    finish();
}

// Chooses between playing at once and queueing by the same test as the character reveal.
void MapCharacterReveals::StartCostumeReveal(std::shared_ptr<CostumeData> costume,
                                             std::function<void()> onDone) {
    SequenceService* sequences = _sequences.Get();
    if (sequences == nullptr || sequences->delaySequence) {
        Moorfield::Core::TaskManager::CreateTask(
            PlayCostumeRevealSequence(_screens, std::move(costume), std::move(onDone)))
            ->Start();
        return;
    }
    sequences->QueueSequence(
        [screens = _screens, costume = std::move(costume),
         onDone = std::move(onDone)](std::function<void()> onSequenceEnd) {
            auto both = [onSequenceEnd = std::move(onSequenceEnd), onDone] {
                onSequenceEnd();
                if (onDone)
                    onDone();
            };
            Moorfield::Core::TaskManager::CreateTask(
                PlayCostumeRevealSequence(screens, costume, std::move(both)))
                ->Start();
        },
        kTimeoutSeconds);
}

// Opens its dialog over whatever screen is current; unlike the character reveal it does not switch
// to the map.
Engine::Routine MapCharacterReveals::PlayCostumeRevealSequence(Engine::Ref<GameScreenManager> screens,
                                                               std::shared_ptr<CostumeData> costume,
                                                               std::function<void()> onDone) {
    // Told once, whether the dialog closes, is never made, or the screens go.
    auto done = std::make_shared<std::function<void()>>(std::move(onDone));
    auto finish = [done, screens] {
        if (GameScreenManager* shown = screens.Get())
            ReleaseHud(*shown);
        const std::function<void()> call = std::move(*done);
        *done = nullptr;
        if (call)
            call();
    };
    GameScreenManager* manager = screens.Get();
    if (manager == nullptr || costume == nullptr || !Ships(*manager, NewCostumeDialog::DIALOG_NAME)) {
        // Reached before the HUD is held back, yet the caller is still told, so a queued costume
        // does not block its turn.
        finish();
        co_return;
    }
    manager->hideHudOnMap = true;
    auto closed = std::make_shared<bool>(false);
    manager->ShowDialogAsync(
        NewCostumeDialog::DIALOG_NAME, true, false, [closed, costume](Engine::Component* component) {
            auto* dialog = dynamic_cast<NewCostumeDialog*>(component);
            if (dialog == nullptr) {
                *closed = true;
                return;
            }
            dialog->Show(costume);
            (void)dialog->onClosed.Subscribe([closed](DialogBase*) { *closed = true; }).Release();
        });
    // Yields at least once, even if the dialog has already reported itself closed.
    co_yield nullptr;
    while (!*closed && screens.Get() != nullptr)
        co_yield nullptr;
    finish();
}
