/*
 * Connects the season pass UI to the running game by filling hook tables with lambdas that reach
 * the game through the getters in Parts. Install stores a copy of Parts for the local helpers,
 * resets and fills the screen's sources, then has InstallUiHooks fill the tables of the map
 * button, its dialogs and the UI controller. The lambdas ask for managers and services when they
 * are called, so a missing one gives null, false or no action. FillIntroduction fills a table its
 * caller owns, and those lambdas also go through the stored Parts. Clear drops the stored Parts
 * and puts the shared tables back to their defaults.
 */
#include "boot/SeasonPassUiStartUp.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/SequenceService.h"
#include "app/UnixTimerService.h"
#include "boot/SeasonPassRunStartUp.h"
#include "boot/StorySetUp.h"
#include "characters/cards/CharacterListCards.h"
#include "characters/screens/InfoDialogs.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/IProgressData.h"
#include "economy/business/Business.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/ShardData.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "goals/ports/GoalProgress.h"
#include "map/CurrencyBars.h"
#include "map/GameMapScreen.h"
#include "map/HudManager.h"
#include "player/UserDataService.h"
#include "rewards/presenters/RewardEffects.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassPurchase.h"
#include "seasonpass/SeasonPassService.h"
#include "seasonpass/ui/GoalCard.h"
#include "seasonpass/ui/GradientWithPatternController.h"
#include "seasonpass/ui/SeasonPassButton.h"
#include "seasonpass/ui/SeasonPassPurchaseDialog.h"
#include "seasonpass/ui/SeasonPassQuestClaimDialog.h"
#include "seasonpass/ui/SeasonPassScreen.h"
#include "seasonpass/ui/SeasonPassScreenSources.h"
#include "seasonpass/ui/SeasonPassUIController.h"
#include "seasonpass/ui/SeasonPassUiHooks.h"
#include "store/ports/StorePurchasing.h"
#include "story/PlotPointDialog.h"
#include "story/scenes/StoryScenes.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/FloatingFinger.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"
#include "ui/ScreenBase.h"
#include "ui/ports/DialogBase.h"

namespace {

using Features::Screens::CharacterScreen::InfoDialogs;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassProduct;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassService;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassQuestClaimDialog;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassQuestClaimHooks;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassScreenSources;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassUIController;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassUiHooks;

// Where the HUD's bars were before the screen borrowed them.
struct BorrowedBars {
    // Null means this bar is not borrowed, and the return step then leaves it under whatever
    // parent it has.
    Engine::Node* zoltCoinsParent = nullptr;
    Engine::Node* liquorParent = nullptr;
};

// The borrow and return hooks and Clear all work on this one record through the reference, so a
// parent noted by one call is there for the next.
BorrowedBars& Borrowed() {
    return Engine::Wired<BorrowedBars>("boot");
}

using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassPurchaseDialog;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassButton;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassController;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassFTUEDialog;

using GradientWithPattern = Moorfield::SeasonPass::Scripts::Utility::GradientWithPatternController;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassGradientLook;

// A UI sequence the introduction or a reminder waits in may be held this long.
constexpr float kStorySequenceTimeoutSeconds = 240;

// The pointer is null until Install and again after Clear, so each helper below tests it before
// reading a getter. Callers get the owning pointer by reference, which lets Install replace it and
// Clear reset it.
std::unique_ptr<SeasonPassUiStartUp::Parts>& InstalledParts() {
    return Engine::Wired<std::unique_ptr<SeasonPassUiStartUp::Parts>, struct InstalledSeasonPassUi>("boot");
}

// Null covers three cases: nothing installed, no getter supplied, or a getter that has no manager
// at the moment. Ask again for each use instead of keeping the pointer, because the answer can
// change between calls.
GameScreenManager* Screens() {
    const auto* parts = InstalledParts().get();
    return parts && parts->screens ? parts->screens() : nullptr;
}

// Follows the chain from the stored Parts to the HUD to its button and gives null at the first
// missing link.
SeasonPassButton* MapButton() {
    const auto* parts = InstalledParts().get();
    HudManager* hud = parts && parts->hud ? parts->hud() : nullptr;
    return hud ? hud->seasonPassButton.Get() : nullptr;
}

// Serves both as lookup and as existence test: the hasPlotPoint hooks only compare the result with
// null. An empty name gives null without asking the configuration.
std::shared_ptr<PlotPointSequenceData> StorySequence(const std::string& name) {
    const auto* parts = InstalledParts().get();
    const DataManager* data = parts && parts->data ? parts->data() : nullptr;
    const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
    return core && !name.empty() ? core->GetSeasonPassPlotPointByName(name) : nullptr;
}

// False means there was no queue and `start` was neither queued nor run, so the caller decides
// what happens next. The introduction relies on the default of 240 seconds, while the reminders
// pass a timeout of their own.
bool QueueUiSequence(std::function<void(std::function<void()>)> start,
                     float timeoutSeconds = kStorySequenceTimeoutSeconds) {
    const auto* parts = InstalledParts().get();
    SequenceService* queue = parts && parts->sequences ? parts->sequences() : nullptr;
    if (queue == nullptr)
        return false;
    queue->QueueSequence(std::move(start), timeoutSeconds);
    return true;
}

// The game may start an introduction now and nothing on the screens stands in its way.
bool ReadyForIntroductions() {
    const auto* parts = InstalledParts().get();
    const GameScreenManager* manager = Screens();
    // An empty readyForIntroductions getter counts as not ready. The null test on the manager has
    // to stay ahead of the call through it, and canShowFtue relies on a true result meaning that a
    // manager exists.
    return parts && parts->readyForIntroductions && parts->readyForIntroductions() && manager &&
           manager->IsSafeForInterruption();
}

// Plays a story sequence over the live game; `done` once at its end (at once when it cannot play).
void PlayStorySequence(const std::string& name, std::function<void()> done) {
    // Both the sequence and the scenes must be there before anything starts. If either is missing,
    // `done` runs inside this call, so callers must be ready for it to fire before
    // PlayStorySequence returns.
    const std::shared_ptr<PlotPointSequenceData> sequence = StorySequence(name);
    StoryScenes* scenes = BootStory::Scenes();
    if (sequence == nullptr || scenes == nullptr) {
        Moorfield::Core::Debug::LogError("#SeasonPass# the story sequence \"" + name + "\" cannot play");
        if (done)
            done();
        return;
    }
    scenes->PlaySequence(sequence, std::move(done));
}

// Calls `ready` once the routine has ended. The wait reads the handle through
// a plain pointer into this frame: a capture by value would be a second owner
// of the routine's state inside the yielded wait.
Engine::Routine CallWhenDone(Engine::RoutineHandle running, std::function<void()> ready) {
    // A coroutine's parameters live in its frame, so `running` keeps its address while the routine
    // is suspended and the pointer stays good for as long as the wait can be polled.
    const Engine::RoutineHandle* handle = &running;
    co_yield Engine::WaitForCondition{[handle] { return handle->IsDone(); }};
    // Called without a test for an empty function, so callers must pass a real one. liftAboveDim
    // returns early when it has no onReady and so never starts this routine without one.
    ready();
}

// Design data outlives the cards and dialogs that show it: an asset owned
// elsewhere is shared, anything else is handed on without ownership.
std::shared_ptr<IProgressData> SharedProgress(const IProgressData* data) {
    // Null in gives null out, which lets callers pass on an item's progress data without testing
    // it first.
    if (data == nullptr)
        return nullptr;
    // The cards and info dialogs take pointers to non-const data, so the const is removed here.
    // The object itself is not changed in this function.
    auto* mutableData = const_cast<IProgressData*>(data);
    // For an asset that a shared_ptr already owns, the result shares that owner's count but points
    // at the IProgressData part of the object. Making a fresh shared_ptr from the raw pointer
    // would create a second owner and delete the object twice.
    if (const auto* asset = dynamic_cast<const Engine::Asset*>(data))
        if (std::shared_ptr<const Engine::Asset> owner = asset->weak_from_this().lock())
            return std::shared_ptr<IProgressData>(std::const_pointer_cast<Engine::Asset>(owner), mutableData);
    // Aliasing an empty shared_ptr gives a pointer that is not null yet owns nothing: its use
    // count is 0 and dropping it deletes nothing. It does not keep the data alive, so it must not
    // outlast the real owner.
    return std::shared_ptr<IProgressData>(std::shared_ptr<void>(), mutableData);
}

// The raw pointer carries no ownership. The callers here use it within the same call, and new ones
// should not store it.
const ArtConfigurationData* Art(const std::function<const DataManager*()>& data) {
    const DataManager* game = data ? data() : nullptr;
    const CoreConfigurationData* core = game ? game->coreConfigurationData() : nullptr;
    return core ? core->artConfigurationData().get() : nullptr;
}

// The character whose card shows the item: a character or repeater itself, the
// wearer of a costume.
std::shared_ptr<AbstractCharacterData> CardCharacter(const DataManager* game, const IProgressData* data) {
    // Wrapped first because the result is returned as a shared_ptr; the cast below keeps whatever
    // ownership SharedProgress found.
    std::shared_ptr<IProgressData> shared = SharedProgress(data);
    if (auto character = std::dynamic_pointer_cast<AbstractCharacterData>(shared))
        return character;
    const auto* costume = dynamic_cast<const CostumeData*>(data);
    // The game data is needed only to search for a costume's wearer, so a character resolves even
    // when `game` is null. Data that is neither a character nor a costume also ends here with
    // null.
    if (costume == nullptr || game == nullptr)
        return nullptr;
    // The first character in list order that supports the costume wins, so the order of the data
    // decides if several could wear it.
    for (const auto& character : game->allCharacterDatas())
        if (character && character->SupportsCostume(*costume))
            return character;
    return nullptr;
}

// The reward's card as the character list draws a character (the art
// configuration's character card), sized into the container; false when the
// item shows no character or the content has no card.
bool PlaceCharacterCard(const DataManager* game, const ArtConfigurationData* art,
                        const CrateItemDataBase& item, Engine::Node* container) {
    // These early exits leave the container untouched, so after a false result the caller can
    // still fill it some other way.
    if (container == nullptr)
        return false;
    const std::shared_ptr<AbstractCharacterData> character = CardCharacter(game, item.GetProgressData());
    if (character == nullptr)
        return false;
    const std::shared_ptr<Engine::Blueprint> blueprint = art ? art->characterCardBlueprint() : nullptr;
    // An item without a character is an ordinary case and returns false silently above. A missing
    // blueprint for an item that does have one is a content problem, so it is logged with the
    // reward's name.
    if (blueprint == nullptr) {
        Moorfield::Core::Debug::LogError("#SeasonPass# the art configuration has no character card for " +
                                         item.GetRewardName());
        return false;
    }
    std::string error;
    Engine::Node* made = Engine::Documents::Instantiate(*blueprint, container, &error);
    auto* card = made != nullptr ? made->GetComponent<UnlockedCostumeCardDisplay>() : nullptr;
    // Two failures meet here: the blueprint made no node, or it made one without an
    // UnlockedCostumeCardDisplay. In the second case the node already sits in the container and
    // has to be destroyed, or a stray child would stay behind a false result.
    if (card == nullptr) {
        Moorfield::Core::Debug::LogError("#SeasonPass# the character card blueprint makes no card " + error);
        if (made != nullptr)
            Engine::Node::Destroy(made);
        return false;
    }
    // Shown, not pressed: the reward's own button takes the taps.
    card->Setup(character,
                UnlockedCostumeCardDisplay::Config(UnlockedCostumeCardDisplay::State::Unlocked, false));
    const auto* area = container->GetComponent<Engine::RectTransform>();
    auto* own = made->GetComponent<Engine::RectTransform>();
    if (area != nullptr && own != nullptr) {
        // Clears any offset the blueprint carries, so the card sits on its anchor in the container
        // before it is scaled.
        own->SetAnchoredPosition({0, 0});
        const Engine::Vector2 size = own->sizeDelta();
        const Engine::Rect room = area->rect();
        // Sizes of zero would divide by zero or scale the card away to nothing. In that case the
        // card keeps the blueprint's scale and the function still returns true, because the card
        // has been made and set up.
        if (size.x > 0 && size.y > 0 && room.width > 0 && room.height > 0)
            if (Engine::Transform* transform = own->transform()) {
                // The smaller ratio fits the whole card in without distorting it. A 200 by 300
                // card in a 100 by 120 room gets min(0.5, 0.4) = 0.4 and is drawn 80 by 120. The
                // ratio may exceed 1, so a small card is enlarged: 100 by 100 in 200 by 300 gets
                // 2.
                const float scale = std::min(room.width / size.x, room.height / size.y);
                transform->localScale = {scale, scale, 1};
            }
    }
    return true;
}

// The art configuration's generic season-pass icon of a reward kind.
std::shared_ptr<const Engine::Sprite> GenericRewardIcon(const ArtConfigurationData* art,
                                                        const std::string& kind) {
    if (art == nullptr)
        return nullptr;
    // The kinds are matched exactly, including upper and lower case, so these strings must stay
    // the same as the ones the callers of genericRewardIcon pass.
    if (kind == "Character")
        return art->seasonPassGenericCharacterIcon();
    if (kind == "Repeater")
        return art->seasonPassGenericRepeaterIcon();
    if (kind == "Costume")
        return art->seasonPassGenericCostumeIcon();
    if (kind == "Business")
        return art->seasonPassGenericBusinessIcon();
    if (kind == "Shard")
        return art->seasonPassGenericShardIcon();
    if (kind == "SoftCurrency")
        return art->seasonPassGenericSCIcon();
    if (kind == "HardCurrency")
        return art->seasonPassGenericHCIcon();
    // The kind is called IdleCurrency while the art configuration calls its icon cash; the two
    // names meet only here.
    if (kind == "IdleCurrency")
        return art->seasonPassGenericCashIcon();
    if (kind == "TimeSkip")
        return art->seasonPassGenericTimeSkipIcon();
    // An unknown kind gives null, the same answer as a missing art configuration, so callers have
    // one case to handle.
    return nullptr;
}

// The steps of the pass's introduction and reminders: the tutorial's dim and
// finger, the map's button, the introduction and purchase dialogs.
void InstallTutorialSources(SeasonPassScreenSources& sources) {
    // Null nodes are dropped first, so callers may pass buttons that might not exist. A given
    // onReady is called at once when there is nothing to wait for and otherwise after the lift
    // routine has ended.
    sources.liftAboveDim = [](const std::vector<Engine::Node*>& nodes, std::function<void()> onReady) {
        std::vector<Engine::Node*> present;
        for (Engine::Node* node : nodes)
            if (node != nullptr)
                present.push_back(node);
        DimScreen* dim = DimScreen::GetOrCreateDimScreen();
        // With no dim or nothing to lift, the step still reports ready, since the introduction
        // would otherwise wait for a lift that never starts.
        if (dim == nullptr || present.empty()) {
            if (onReady)
                onReady();
            return;
        }
        // The map's button is lifted as it is anchored in the HUD's corner; the
        // screen's premium and claim buttons with their anchors centred.
        const SeasonPassButton* button = MapButton();
        // Only the map's own button turns centring off; if there is no map button, the node cannot
        // be it and is centred. The flag matters only for a single node, because the call for
        // several nodes does not take it.
        const bool centre = button == nullptr || present.front() != button->node();
        Engine::RoutineHandle lift = present.size() == 1
                                         ? dim->createDuplicateAndSetDim(present.front(), centre)
                                         : dim->createDuplicatesAndSetDim(present);
        if (!onReady)
            return;
        // An empty handle or a routine that has already finished leaves nothing to wait for, so
        // onReady runs inside this call.
        if (!lift || lift.IsDone()) {
            onReady();
            return;
        }
        // The handle moves into the waiting routine, which becomes its holder; `lift` must not be
        // used after this line.
        dim->StartRoutine(CallWhenDone(std::move(lift), std::move(onReady)));
    };
    // Looks for an existing dim and does not ask for one to be created, so calling this when
    // nothing is dimmed does nothing.
    sources.removeDim = [] {
        if (DimScreen* dim = DimScreen::GetDimScreen())
            dim->removeDim();
    };
    sources.mapSeasonPassButton = []() -> Engine::Node* {
        SeasonPassButton* button = MapButton();
        return button ? button->node() : nullptr;
    };
    sources.mapSeasonPassButtonShown = [] {
        const SeasonPassButton* button = MapButton();
        return button != nullptr && button->isDisplayedOnScreen;
    };
    sources.mapBusinessSparkleActive = [] {
        const GameScreenManager* manager = Screens();
        // The cast gives null both for no map screen and for a screen of another type, and each
        // reads as no sparkle running.
        const auto* map = manager ? dynamic_cast<const GameMapScreen*>(manager->mapScreen()) : nullptr;
        return map != nullptr && map->businessSparkleSequenceActive();
    };
    // The target is tested before the finger is fetched, so a null target does not bring a finger
    // into being. `state` must already hold a FloatingFingerState value, because the cast takes
    // the number as it is.
    sources.showFinger = [](Engine::Node* target, float x, float y, int32_t state, bool flip) {
        if (target == nullptr)
            return;
        if (FloatingFinger* finger = FloatingFinger::GetOrCreateFloatingFinger())
            finger->Setup(target, x, y, 0, static_cast<FloatingFingerState>(state), flip, "");
    };
    sources.fingerShown = [] { return FloatingFinger::GetFloatingFinger() != nullptr; };
    sources.hideFinger = [] { FloatingFinger::Hide(); };
    sources.movePlotPointDialogUp = [] {
        if (GameScreenManager* manager = Screens())
            manager->MovePlotPointDialogUp();
    };
    sources.showFtueDialog = [](std::function<void()> closed) {
        GameScreenManager* manager = Screens();
        if (manager == nullptr) {
            if (closed)
                closed();
            return;
        }
        // The shared_ptr makes all copies of `finish` work on the same callback. Copies go to the
        // close event and to the failure callback, and whichever fires first uses it up.
        auto once = std::make_shared<std::function<void()>>(std::move(closed));
        const auto finish = [once] {
            // The callback is emptied before it is called, so a second `finish`, even one
            // triggered from inside the callback, finds nothing to run. An empty `closed` is
            // handled by the same test.
            if (auto call = std::exchange(*once, nullptr))
                call();
        };
        manager->ShowDialogSync(
            "SeasonPassFTUEDialog", false, false,
            [finish](Engine::Component* component) {
                auto* dialog = dynamic_cast<SeasonPassFTUEDialog*>(component);
                // A component of the wrong type counts as closed, so the introduction goes on
                // without waiting for a close event that cannot come.
                if (dialog == nullptr) {
                    finish();
                    return;
                }
                // Set up before the close event is subscribed and the button is marked. The
                // subscription handle is given up on the next line, so nothing here can
                // unsubscribe later; `finish` tolerates repeated calls instead.
                dialog->Setup();
                (void)dialog->onClosed.Subscribe([finish](DialogBase*) { finish(); }).Release();
                // The mark is set only once the dialog is really there. Closing the dialog does
                // not clear it; the ftueFinished hook in FillIntroduction does.
                if (SeasonPassButton* button = MapButton())
                    button->SetSeasonPassFtueActive(true);
            },
            DialogBase::UNDEFINED_DIALOG_LAYER, finish);
    };
    // Nothing is reported back if the dialog cannot be shown: a missing manager is skipped and the
    // failure callback is empty. Its key must match the one isPurchaseDialogOpen looks for.
    sources.showPurchaseScreenDialog = [](bool isPurchaseReminder) {
        if (GameScreenManager* manager = Screens())
            manager->ShowDialogSync(
                "SeasonPassPurchaseDialog", false, false,
                [isPurchaseReminder](Engine::Component* component) {
                    if (auto* dialog = dynamic_cast<SeasonPassPurchaseDialog*>(component))
                        dialog->Setup(isPurchaseReminder, false);
                },
                DialogBase::UNDEFINED_DIALOG_LAYER, [] {});
    };
}

}  // namespace

namespace SeasonPassUiStartUp {

// Declared ahead of its definition because Install calls it.
void InstallUiHooks(const Parts& parts);

void Install(Parts parts) {
    // Stored before any hook is filled, because the helpers and the capture-free lambdas read the
    // getters from here. The lambdas written in Install hold their own copies of single getters
    // and do not depend on this object.
    InstalledParts() = std::make_unique<Parts>(parts);
    SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    // Starting from a default table removes whatever an earlier Install left, so a source that is
    // not set below has its default. This has to come before anything is filled in.
    sources = SeasonPassScreenSources();
    InstallTutorialSources(sources);
    sources.controller = [] { return SeasonPassRunStartUp::Controller(); };
    const auto screens = parts.screens;
    sources.currentScreen = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager ? manager->currentScreenID() : ScreenID::None;
    };
    sources.showScreen = [screens](ScreenID id) {
        if (GameScreenManager* manager = screens ? screens() : nullptr)
            manager->ShowScreen(id);
    };
    sources.existingScreen = [screens](ScreenID id) -> Engine::Component* {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager ? manager->ExistingScreen(id) : nullptr;
    };
    sources.destroySeasonPassScreen = [screens] {
        if (GameScreenManager* manager = screens ? screens() : nullptr)
            manager->DestroySeasonPassScreen();
    };
    const auto data = parts.data;
    sources.hasDialog = [data](const std::string& key) {
        const DataManager* game = data ? data() : nullptr;
        // Tells whether the design data has an asset for the key, not whether the dialog is open.
        // An empty key counts as no dialog.
        return game && !key.empty() && game->GetDialogAssetReference(key) != nullptr;
    };
    sources.showDialog = [screens](const std::string& key, std::function<void(Engine::Component*)> onReady,
                                   std::function<void()> onFailed) {
        // Without a manager, onFailed runs inside this call and onReady never does. With one, both
        // callbacks are handed over and must not be used here afterwards.
        GameScreenManager* manager = screens ? screens() : nullptr;
        if (!manager) {
            if (onFailed)
                onFailed();
            return;
        }
        manager->ShowDialogSync(key, false, false, std::move(onReady), DialogBase::UNDEFINED_DIALOG_LAYER,
                                std::move(onFailed));
    };
    sources.isPlotPointDialogOpen = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->isPlotpointDialogOpen();
    };
    sources.isPurchaseDialogOpen = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        // The name has to stay the same as the key showPurchaseScreenDialog opens, or an open
        // purchase dialog would go unnoticed.
        return manager && manager->GetDialog("SeasonPassPurchaseDialog") != nullptr;
    };
    sources.isLoadingAsyncDialog = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->isLoadingAsyncDialog();
    };
    sources.waitForDialog = [screens](const std::string& name, std::function<void(Engine::Node*)> onFound) {
        // If there is no manager, onFound is dropped without being called. Otherwise it receives
        // the dialog's node, or null when the wait ends without a dialog, and it must not be empty
        // because it is called untested.
        if (GameScreenManager* manager = screens ? screens() : nullptr)
            manager->WaitForDialog(name, [found = std::move(onFound)](DialogBase* dialog) {
                found(dialog ? dialog->node() : nullptr);
            });
    };
    sources.inCharacterRevealSequence = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->inCharacterRevealSequence;
    };
    sources.inBusinessSparkleSequence = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->inBusinessSparkleSequence;
    };

    const auto hud = parts.hud;
    const auto service = parts.service;
    // Moves the HUD's two currency bars under the screen's anchor and makes their taps open the
    // matching store. Each borrow must be followed by a return before the next one: a second
    // borrow in a row would note the anchor itself as the bars' home.
    sources.borrowCurrencyBars = [hud, service](Engine::Node* anchor) {
        HudManager* manager = hud ? hud() : nullptr;
        if (!manager || !anchor)
            return;
        // Builds a tap handler for one currency. The service is looked up when the bar is tapped,
        // so a service that has gone by then makes the tap do nothing.
        const auto toStore = [service](RewardType type) {
            return [service, type] {
                if (SeasonPassService* running = service ? service() : nullptr)
                    running->ToggleStoreScreenFromSeasonPass(type);
            };
        };
        BorrowedBars& borrowed = Borrowed();
        if (ZoltCoinBar* bar = manager->zoltCoinBar.Get()) {
            // The parent must be read before SetParent, which replaces it. Without this note the
            // bar could not go back to its place in the HUD.
            borrowed.zoltCoinsParent = bar->node()->parent();
            bar->node()->SetParent(anchor);
            bar->SetInteractionOverride(toStore(RewardType::HardCurrency));
        }
        if (LiquorsBar* bar = manager->liquorBar.Get()) {
            borrowed.liquorParent = bar->node()->parent();
            bar->node()->SetParent(anchor);
            bar->SetInteractionOverride(toStore(RewardType::SoftCurrency));
        }
    };
    // Undoes the borrow for each bar separately. A bar with no noted parent stays where it is, but
    // its tap override is removed all the same, so calling this without a borrow moves nothing.
    sources.returnCurrencyBars = [hud] {
        HudManager* manager = hud ? hud() : nullptr;
        BorrowedBars& borrowed = Borrowed();
        if (manager) {
            if (ZoltCoinBar* bar = manager->zoltCoinBar.Get()) {
                if (borrowed.zoltCoinsParent)
                    bar->node()->SetParent(borrowed.zoltCoinsParent);
                bar->RemoveInteractionOverride();
            }
            if (LiquorsBar* bar = manager->liquorBar.Get()) {
                if (borrowed.liquorParent)
                    bar->node()->SetParent(borrowed.liquorParent);
                bar->RemoveInteractionOverride();
            }
        }
        // Cleared even when the HUD is gone, so that a later return cannot attach a bar to a
        // parent from an earlier HUD.
        borrowed = BorrowedBars();
    };
    sources.hideHud = [hud] {
        if (HudManager* manager = hud ? hud() : nullptr) {
            manager->HideTopHud();
            manager->HideBottomHud();
        }
    };
    sources.texts = [data]() -> const UILocalizationSettings* {
        const DataManager* game = data ? data() : nullptr;
        return game ? game->uiLocalizationSettings() : nullptr;
    };
    sources.art = [data]() -> const ArtConfigurationData* {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game ? game->coreConfigurationData() : nullptr;
        return core ? core->artConfigurationData().get() : nullptr;
    };
    sources.rewardIcon = [data](const CrateItemDataBase& item) -> std::shared_ptr<const Engine::Sprite> {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game ? game->coreConfigurationData() : nullptr;
        // The pass's own points show the art configuration's points icon.
        if (item.GetCrateContentType() == CrateContentType::SeasonPassPoints) {
            const auto art = core ? core->artConfigurationData() : nullptr;
            return art ? art->seasonPassPointsIcon() : nullptr;
        }
        return RewardEffects::GetRewardIcon(item, core);
    };
    sources.infoDialogSupported = [](const CrateItemDataBase& item) {
        return InfoDialogs::IsInfoDialogSupportedForType(item.GetProgressData());
    };
    sources.showInfoDialog = [](const CrateItemDataBase& item) {
        const std::shared_ptr<IProgressData> data = SharedProgress(item.GetProgressData());
        // A shard has no upgradable preview: its own info dialog shows it.
        if (auto shard = std::dynamic_pointer_cast<ShardData>(data)) {
            InfoDialogs::ShowShardInfoDialog(std::move(shard), UserDataContent::Permanent);
            return;
        }
        // A false result means that no dialog opened. Only a warning is logged, and the caller is
        // not told.
        if (!InfoDialogs::TryShowInfoDialogForSupportedTypes(data, UserDataContent::Permanent))
            Moorfield::Core::Debug::LogWarning("#SeasonPass# no info dialog shows " + item.GetRewardName());
    };
    // The game data and art are looked up for each card, so a card placed later uses the
    // configuration that is current then. The result tells the screen whether a card now fills the
    // container.
    sources.placeCard = [data](const CrateItemDataBase& item, Engine::Node* container) {
        return PlaceCharacterCard(data ? data() : nullptr, Art(data), item, container);
    };
    // Must come after the reset above, because it also writes two entries of the screen's sources,
    // which a later reset would wipe.
    InstallUiHooks(parts);
}

// What the map button, its dialogs and the UI controller read of the game.
void InstallUiHooks(const Parts& parts) {
    SeasonPassUiHooks& hooks = SeasonPassUiHooks::Get();
    // Resets the table as Install does for the screen's sources, so entries from an earlier run do
    // not survive.
    hooks = SeasonPassUiHooks();
    hooks.controller = [] { return SeasonPassRunStartUp::Controller(); };
    const auto service = parts.service;
    hooks.serviceExists = [service] { return service && service() != nullptr; };
    hooks.isSettingsValid = [service] {
        const SeasonPassService* running = service ? service() : nullptr;
        return running && running->IsSeasonPassSettingsValid();
    };
    hooks.runningDelayBeforeNewSeasonPass = [service] {
        const SeasonPassService* running = service ? service() : nullptr;
        return running && running->RunningDelayBeforeStartingNewSeasonPass;
    };
    hooks.premiumAbResource =
        [service]() -> Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::PremiumSettingPtr {
        const SeasonPassService* running = service ? service() : nullptr;
        auto* products = SeasonPassRunStartUp::Products();
        // Needs both halves: the settings come from the running service and the products from the
        // run's start-up. If either is missing, the result is null.
        return running && products ? products->GetPremiumAbResource(running->GetSettings().get()) : nullptr;
    };
    const auto screens = parts.screens;
    hooks.currentScreen = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager ? manager->currentScreenID() : ScreenID::None;
    };
    // Hands out the address of an event that lives inside the manager, so the pointer is good only
    // as long as that manager is. Null means there is nothing to subscribe to at the moment.
    hooks.screenTransitions = [screens]() -> Engine::Subscribable<ScreenID, ScreenID>* {
        GameScreenManager* manager = screens ? screens() : nullptr;
        return manager ? &manager->onScreenTransitionFinished : nullptr;
    };
    hooks.showScreen = [screens](ScreenID id) {
        if (GameScreenManager* manager = screens ? screens() : nullptr)
            manager->ShowScreen(id);
    };
    // Unlike the screen's showDialog, this has no failure callback: without a manager `ready` is
    // never called, and the caller must not depend on it.
    hooks.showDialogSync = [screens](const std::string& key, bool overlay, bool fullScreen,
                                     std::function<void(Engine::Component*)> ready) {
        if (GameScreenManager* manager = screens ? screens() : nullptr)
            manager->ShowDialogSync(key, overlay, fullScreen, std::move(ready));
    };
    // With no manager, both safety questions answer false, so interruptions and plot points are
    // held back.
    hooks.isSafeForInterruption = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->IsSafeForInterruption();
    };
    hooks.isSafeForPlotPoint = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->IsSafeForPlotPoint();
    };
    const auto data = parts.data;
    hooks.texts = [data]() -> const UILocalizationSettings* {
        const DataManager* game = data ? data() : nullptr;
        return game ? game->uiLocalizationSettings() : nullptr;
    };
    hooks.itemIcon = [](const CrateItemDataBase& item) -> std::shared_ptr<const Engine::Sprite> {
        // Reads the screen's own rewardIcon at call time, so the map button's side and the screen
        // show the same icon for an item. After Clear the entry is back at its default, which is
        // why it is tested before the call.
        const auto& icon = SeasonPassScreenSources::Get().rewardIcon;
        return icon ? icon(item) : nullptr;
    };
    hooks.setUpGoalCard =
        [](Engine::Node* card, Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoalType lane,
           const Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::ChallengeGoalPtr& goal)
        -> Engine::Async<> {
        if (auto* shown = card ? card->GetComponent<Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::
                                                        Features::SeasonPassScreen::GoalCard>()
                               : nullptr) {
            // The card is given its lane and goal first and is then switched to the completed
            // state, which applies to the goal it now holds.
            shown->Initialize(lane, goal);
            shown->SetProgressComplete();
        }
        // This makes the lambda a coroutine, as its Async return type requires. Nothing in it is
        // awaited.
        co_return;
    };
    hooks.saveData = parts.save;
    hooks.playOpenMenu = [] { PlayConfiguredSound(&AudioConfigurationData::openMenu, 1); };
    hooks.playCloseMenu = [] { PlayConfiguredSound(&AudioConfigurationData::closeMenu, 1); };
    const auto goals = parts.goals;
    hooks.goalPlotPointPending = [goals] {
        const GoalProgress* service = goals ? goals() : nullptr;
        return service != nullptr && service->goalPlotPointPending();
    };
    // Empty reads as connected (the header's default); a getter answers for itself.
    if (parts.connected)
        hooks.isConnected = parts.connected;
    hooks.genericRewardIcon = [data](const std::string& kind) { return GenericRewardIcon(Art(data), kind); };
    hooks.applyGradient = [](Engine::Node* background, const SeasonPassGradientLook& look) {
        if (background == nullptr)
            return;
        // The gradient component takes precedence and receives the full look, with a null texture
        // when there is no pattern. The return keeps the plain image's colour from being changed
        // as well.
        if (auto* gradient = background->GetComponent<GradientWithPattern>()) {
            gradient->Initialize(look.colorA, look.colorB, look.pattern ? look.pattern->texture() : nullptr,
                                 look.patternScale, look.overlay, look.offset);
            return;
        }
        // Without a gradient component, a plain image is tinted with the first colour only; the
        // second colour, pattern and overlay have no effect.
        if (auto* image = background->GetComponent<Engine::Image>())
            image->color = look.colorA;
    };
    hooks.defaultSku = [service]() -> std::string {
        const SeasonPassService* running = service ? service() : nullptr;
        // A missing service and a service without a default SKU both come out as an empty string.
        return running ? running->GetDefaultSKU().value_or("") : std::string();
    };
    hooks.originalReferenceName = [](const std::string& productId) -> std::optional<std::string> {
        const auto& store =
            Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassPurchaseSources::Get().store;
        const StorePurchasing* purchasing = store ? store() : nullptr;
        // An empty product id is turned away before the store is asked, and an empty name from the
        // store becomes nullopt too, so callers need only one test for an unknown product.
        if (purchasing == nullptr || productId.empty())
            return std::nullopt;
        std::string name = purchasing->GetProductDataReferenceName(productId);
        if (name.empty())
            return std::nullopt;
        return name;
    };
    // The clock's resume, as the welcome back's: the auto-collecting businesses
    // keep their production start across the pause, and the server clock
    // measures the time away.
    const auto player = parts.player;
    hooks.cacheProductionStartingTimes = [player] {
        const UserDataService* user = player ? player() : nullptr;
        if (user == nullptr)
            return;
        // Goes only through the businesses of the user's current content mode, and null entries
        // are skipped.
        for (const std::shared_ptr<Business>& business : user->GetBusinesses(user->contentMode()))
            if (business != nullptr && business->hasAutoCollect())
                business->CacheProductionStartingTime();
    };
    const auto serverClock = parts.serverClock;
    hooks.isUsingUtc = [serverClock] {
        const UnixTimerService* clock = serverClock ? serverClock() : nullptr;
        return clock != nullptr && clock->isUsingUtc();
    };
    // The measured time is not passed on; the caller learns only that the answer has arrived.
    // Without a clock it is told at once, so the resume does not stall.
    hooks.timeAway = [serverClock](std::function<void()> answered) {
        UnixTimerService* clock = serverClock ? serverClock() : nullptr;
        if (clock == nullptr) {
            if (answered)
                answered();
            return;
        }
        clock->TimeAway([answered = std::move(answered)](Engine::TimeSpan) {
            if (answered)
                answered();
        });
    };
    // The purchase reminders: story sequences of the design data, queued as UI sequences.
    const auto sequences = parts.sequences;
    hooks.isSequenceActive = [sequences] {
        const SequenceService* queue = sequences ? sequences() : nullptr;
        return queue != nullptr && queue->isSequenceActive();
    };
    hooks.hasPlotPoint = [](const std::string& name) { return StorySequence(name) != nullptr; };
    hooks.queueSequence = [](const std::string& name, double timeoutSeconds,
                             std::function<void(std::function<void()> end)> start) {
        // The name is only checked for existence; `start` has to play the sequence itself. The
        // check comes first, so an unknown name takes no place in the queue. False means `start`
        // was not run.
        return StorySequence(name) != nullptr && QueueUiSequence(std::move(start), float(timeoutSeconds));
    };
    hooks.playPlotPoint = [](const std::string& name, std::function<void()> done) {
        PlayStorySequence(name, std::move(done));
    };
    hooks.purchasePremium = [](std::shared_ptr<const SeasonPassProduct> product,
                               std::function<void(bool)> finished) {
        // With no purchase manager, the purchase is reported as failed at once, so a caller
        // waiting for `finished` gets its answer.
        if (auto* purchases = SeasonPassRunStartUp::PurchaseManager())
            purchases->PurchaseSeasonPassPremium(std::move(product), std::move(finished));
        else if (finished)
            finished(false);
    };

    // The screen's purchase and the quest-claim dialog are the map button's side.
    SeasonPassScreenSources& screen = SeasonPassScreenSources::Get();
    screen.openPurchaseDialog = [] { SeasonPassUIController::Get().OpenSeasonPassBuyScreen(); };
    screen.showPurchaseReminder = [](int32_t milestone) {
        SeasonPassUIController::Get().ShowPassPurchaseReminder(milestone);
    };
    SeasonPassQuestClaimHooks& claims = SeasonPassQuestClaimHooks::Get();
    claims.setUp =
        [](Engine::Component* dialog,
           const Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::LaneGoals& goals,
           const std::shared_ptr<
               const Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassChallengeSettings>&
               settings,
           std::function<void()> closed) {
            // A dialog of another type, or null, is left alone, and `closed` is then not called.
            if (auto* claim = dynamic_cast<SeasonPassQuestClaimDialog*>(dialog))
                claim->Setup(goals, settings, std::move(closed));
        };
    // Closes by way of the dialog's own close-button handler, so a close from code takes the same
    // path as a tap.
    claims.close = [](Engine::Component* dialog) {
        if (auto* claim = dynamic_cast<SeasonPassQuestClaimDialog*>(dialog))
            claim->HandleCloseButtonPress();
    };
}

// The lambdas capture nothing and read the stored Parts when called, so this may run before
// Install. Until then, and after Clear, the questions about the game answer false. Clear does not
// touch this table, because the caller owns it.
void FillIntroduction(SeasonPassController::Hooks& hooks) {
    hooks.canPrepareFtue = [] { return ReadyForIntroductions(); };
    hooks.hasPlotPoint = [](const std::string& name) { return StorySequence(name) != nullptr; };
    hooks.queueSequence = [](std::function<void(std::function<void()> end)> start) {
        // `start` is passed as a copy so that it can still be called here when there is no queue.
        // It then runs at once with an `end` that does nothing, and the introduction plays without
        // holding a place in a queue.
        if (!QueueUiSequence(start))
            start([] {});
    };
    // ReadyForIntroductions must stay first: it is false when there is no manager, and the && then
    // skips the unchecked Screens() call after it. Beyond being ready, the game must be on the map
    // with the pass button available, since the introduction points at that button.
    hooks.canShowFtue = [] {
        const SeasonPassButton* button = MapButton();
        return ReadyForIntroductions() && Screens()->currentScreenID() == ScreenID::Map &&
               button != nullptr && button->IsAvailable();
    };
    hooks.playPlotPoint = [](const std::string& name, std::function<void()> onLoaded,
                             std::function<void()> onComplete) {
        // The scene is up from its first frame: the map button may show while it plays.
        if (onLoaded)
            onLoaded();
        // If the sequence cannot play, onComplete runs inside this call. onLoaded has been called
        // by then, so the order of loaded before complete holds in both cases.
        PlayStorySequence(name, std::move(onComplete));
    };
    // Takes back the mark that showFtueDialog set on the button; if the button has gone, there is
    // nothing to undo.
    hooks.ftueFinished = [] {
        if (SeasonPassButton* button = MapButton())
            button->SetSeasonPassFtueActive(false);
    };
}

// Assigning default tables also destroys the old lambdas along with the getters they captured, so
// nothing in those tables still reaches into the game. The noted bar parents are only forgotten:
// bars still borrowed are not moved back, so returnCurrencyBars has to run before this.
void Clear() {
    InstalledParts().reset();
    SeasonPassScreenSources::Get() = SeasonPassScreenSources();
    SeasonPassUiHooks::Get() = SeasonPassUiHooks();
    SeasonPassQuestClaimHooks::Get() = SeasonPassQuestClaimHooks();
    Borrowed() = BorrowedBars();
}

}  // namespace SeasonPassUiStartUp
