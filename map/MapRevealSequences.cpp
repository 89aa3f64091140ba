// The map's character reveal and its follow-ups (routines of GameMapScreen):
// the story scene of the new level, the tutorial dim around what the
// character changes, the sparkle over the businesses it improves, its tap
// power, and the off-season upgrade dialog.

#include <algorithm>
#include <memory>

#include "app/SequenceService.h"
#include "characters/ports/OffSeasonUpgradeDialog.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/ports/ICharacter.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "map/BusinessTimer.h"
#include "map/GameMapScreen.h"
#include "map/HudManager.h"
#include "map/LiquorAdController.h"
#include "map/MainCharacterPanel.h"
#include "map/MapAutomatedBusinessTraveller.h"
#include "map/MapCharacterSlot.h"
#include "map/MapPanelItem.h"
#include "map/MapScreenPanelList.h"
#include "map/UpgradeFloatingText.h"
#include "map/ports/AutomatedBusinessTraveller.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/SeasonProgress.h"
#include "story/ports/PlotPointScenes.h"
#include "story/ports/TutorialDim.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/DialogBase.h"

using Moorfield::Core::Debug;

namespace {

// A dialog asked for that has not opened after this long (real time) counts as failed.
constexpr double kDialogOpenTimeoutSeconds = 10;

// Set before the reveal routine starts and cleared on both ways out of it, the sequence's own end
// and RestoreReveal. Without a screen manager nothing happens.
void SetRevealSequence(const MapServices& services, bool on) {
    if (GameScreenManager* screens = services.screens.Get())
        screens->inCharacterRevealSequence = on;
}

// Keeps the node where it is on screen while it changes parent.
void ReparentKeepingWorld(Engine::Node* moved, Engine::Node* parent) {
    if (moved == nullptr || parent == nullptr)
        return;
    Engine::Transform* transform = Engine::GetTransform(moved);
    // Read before the parent changes, because the new parent may shift the node; written back
    // afterwards.
    const Engine::Vector3 world = transform->position();
    moved->SetParent(parent);
    transform->SetPosition(world);
}

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// The first panel in list order that holds the character. Null sends the reveal to the main
// panels' slots instead; a repeater ends up there too, as its cast to CharacterData gives null.
MapPanelItem* GameMapScreen::GetMapPanelForCharacter(const CharacterData* characterData) const {
    const MapScreenPanelList* panels = mapBusinessList.Get();
    if (characterData == nullptr || panels == nullptr)
        return nullptr;
    for (const MapScreenPanelList::Panel& panel : panels->mapPanelList())
        if (MapPanelItem* item = panel.item.Get(); item != nullptr && item->ContainsCharacter(*characterData))
            return item;
    return nullptr;
}

std::shared_ptr<ICharacter> GameMapScreen::PlayerCharacter(const CharacterData& data) const {
    // An installed hook replaces the search below entirely: even a null from it is the final
    // answer.
    if (hooks().playerCharacter)
        return hooks().playerCharacter(data);
    if (const PlayerCollection* collection = PlayerCollection::instance())
        for (const std::shared_ptr<ICharacter>& owned : collection->characters())
            if (owned != nullptr && owned->characterData() == &data)
                return owned;
    return nullptr;
}

// One reveal runs at a time, and a new request replaces the running one: that one is stopped, its
// changes are undone, and only then does the new routine start.
void GameMapScreen::ShowCharacterReveal(std::shared_ptr<AbstractCharacterData> data) {
    if (data == nullptr) {
        Debug::LogWarning("MapScreen: a character reveal without data; nothing is shown.");
        return;
    }
    if (!_revealCharacterRoutine.IsDone()) {
        // The stopped reveal never reaches its end: undo what it had done.
        StopRoutine(_revealCharacterRoutine);
        RestoreReveal();
        // A listener of the stopped reveal's end may have asked for a reveal of its own: the newest stands.
        if (!_revealCharacterRoutine.IsDone())
            return;
    }
    // Must follow RestoreReveal, which clears this flag; set earlier, it would be off during the
    // new reveal.
    SetRevealSequence(_services, true);
    _revealCharacterRoutine = StartRoutine(RevealCharacterSequence(std::move(data)));
}

// Takes down only a dim that DimMapScreen raised. The flag drops first and a second call does
// nothing, so the sequence and RestoreReveal can both call it.
void GameMapScreen::RemoveDim() {
    if (!_dimUp)
        return;
    _dimUp = false;
    if (TutorialDim* dim = TutorialDim::instance())
        dim->RemoveDim();
}

// Undoes a reveal stopped midway. `_reveal` records what the routines had changed so far, and only
// those changes are taken back; a reveal that had not begun or has already finished leaves nothing
// to do. Whatever a routine changes across a yield has to be recorded there or in a member tested
// here.
void GameMapScreen::RestoreReveal() {
    if (!_reveal.running)
        return;
    // The holder is set only while the tap-power display runs. The floating text container leaves
    // it before the holder is destroyed, or it would be destroyed along with its parent.
    if (Engine::Node* holder = _reveal.tapPowerHolder.Get()) {
        ReparentKeepingWorld(upgradeFloatingTextContainer.Get(), _reveal.floatingTextParent.Get());
        Engine::Node::Destroy(holder);
    }
    if (_reveal.effectsLifted)
        LiftEffects(false);
    // Kept apart from `effectsLifted` because the sparkle sequence yields between setting the two:
    // a reveal stopped in that frame has this flag on but no lifted effects.
    if (_reveal.sparkling)
        _businessSparkleSequenceActive = false;
    RemoveDim();
    if (_inOffSeasonDialog)
        OnOffSeasonDialogDone();
    if (_reveal.hidMapElements) {
        ShowMultiBuy(true);
        HideAllMapPanelHudElements(false, false);
        ShowArrows(true);
        if (LiquorAdController* liquorAd = liquorAdController.Get())
            liquorAd->Show();
    }
    for (MainCharacterPanel* panel : {mainCharacterPanel.Get(), mainRepeaterPanel.Get()})
        if (panel != nullptr)
            panel->blockAutomatedBusinessTravellerHide = false;
    // A reveal stopped while the dim was still coming up leaves this false.
    _dimReady = true;
    // State and flag are reset before the event, so a listener that asks for a new reveal starts
    // from a clean record and its own flag is not cleared afterwards.
    _reveal = {};
    SetRevealSequence(_services, false);
    onMapScreenSequenceComplete.Invoke();
}

// The whole reveal: story scene, hiding the map controls, dim, scroll, the character's sparkle,
// the follow-up for its kind, then everything back. The data is taken by value so that it lives as
// long as the routine, across all the frames it waits.
Engine::Routine GameMapScreen::RevealCharacterSequence(std::shared_ptr<AbstractCharacterData> data) {
    _reveal = {};
    // RestoreReveal does nothing until this is set, so from here on a stopped reveal also gets its
    // complete event, matching the started event below.
    _reveal.running = true;
    onMapScreenSequenceStarted.Invoke();
    co_yield nullptr;

    if (PlotPointScenes* story = PlotPointScenes::instance()) {
        // On the heap and shared with the callback, as the scene may answer after this routine was
        // stopped and its locals are gone. The other waits for a callback use the same pattern.
        const auto played = std::make_shared<bool>(false);
        story->ShowCharacterLevelSequence(*data, [played] { *played = true; });
        while (!*played)
            co_yield nullptr;
    }

    // At most one of the two is expected to be set, and the choices below rest on that: a repeater
    // leaves all three character flags false.
    const std::shared_ptr<CharacterData> character = std::dynamic_pointer_cast<CharacterData>(data);
    const std::shared_ptr<RepeaterData> repeater = std::dynamic_pointer_cast<RepeaterData>(data);
    const BusinessInfluence influence =
        character != nullptr ? character->businessInfluence : BusinessInfluence::None;
    const bool isTapPowerCharacter = character != nullptr && influence == BusinessInfluence::TapPower;
    const bool characterAffectsOneBusiness = character != nullptr && influence == BusinessInfluence::One;
    // Everything but tap power counts here. Influence One, for example, makes both this and
    // `characterAffectsOneBusiness` true, while TapPower makes both false.
    const bool isBusinessCharacter = character != nullptr && influence != BusinessInfluence::TapPower;
    bool isInMainCharacterPanel = false;
    bool isTravellerData = false;
    for (MainCharacterPanel* panel : {mainCharacterPanel.Get(), mainRepeaterPanel.Get()})
        if (panel != nullptr) {
            isInMainCharacterPanel = isInMainCharacterPanel || panel->ContainsCharacter(*data);
            isTravellerData = isTravellerData || panel->IsAutomatedBusinessTravellerData(*data);
        }
    Engine::Ref<MapPanelItem> mapPanel = GetMapPanelForCharacter(character.get());

    // A character shown in no business panel and no main panel skips all of this: its reveal is
    // the story scene and the two events.
    if (mapPanel || isInMainCharacterPanel) {
        ShowArrows(false);
        ShowMultiBuy(false);
        HideNonCinematicMapElements();
        // Recorded before the first wait after the hiding, so a reveal stopped during that wait
        // still brings the controls back.
        _reveal.hidMapElements = true;
        while (!canInteract())
            co_yield nullptr;
        co_yield nullptr;

        if (isTravellerData)
            for (MainCharacterPanel* panel : {mainCharacterPanel.Get(), mainRepeaterPanel.Get()})
                if (panel != nullptr)
                    panel->ShowAutomatedBusinessTraveller(true, false);

        std::vector<MapPanelItem*> affected;
        if (isBusinessCharacter)
            if (MapScreenPanelList* panels = mapBusinessList.Get())
                affected = panels->GetMapPanelList(*character, true);
        // The raw pointers stay valid through the dim because `character` and `repeater` hold the
        // record in this routine's frame. At most one list gets an entry, and both stay empty for
        // a character found only in a business panel.
        std::vector<const AbstractCharacterData*> mainPanelCharacters, mainPanelRepeaters;
        if (isInMainCharacterPanel && character != nullptr)
            mainPanelCharacters.push_back(character.get());
        if (isInMainCharacterPanel && repeater != nullptr)
            mainPanelRepeaters.push_back(repeater.get());
        // Lowered before the dim begins, since DimMapScreen itself only raises it.
        _dimReady = false;
        co_yield DimMapScreen(std::move(affected), true, std::move(mainPanelCharacters),
                              std::move(mainPanelRepeaters));
        while (!_dimReady)
            co_yield nullptr;

        // The business panel takes precedence as scroll target; otherwise it is the first slot
        // found, with the character panel asked before the repeater panel. With neither, the map
        // does not scroll.
        Engine::Node* target = nullptr;
        if (mapPanel) {
            mapPanel->StartBusinessSparkle();
            target = mapPanel->node();
        } else {
            for (MainCharacterPanel* panel : {mainCharacterPanel.Get(), mainRepeaterPanel.Get()})
                if (MapCharacterSlot* slot = panel != nullptr ? panel->GetCharacterSlot(*data) : nullptr;
                    slot != nullptr && target == nullptr)
                    target = slot->node();
        }
        if (target != nullptr)
            ScrollToFrame(target, nullptr);
        while (DelaySequence())
            co_yield nullptr;

        // `character` is set whenever `mapPanel` is, because GetMapPanelForCharacter gives null
        // for null data. The reference is tested again here, as the panel may have gone during the
        // waits.
        if (mapPanel) {
            mapPanel->RevealCharacter(*character);
        } else {
            for (MainCharacterPanel* panel : {mainCharacterPanel.Get(), mainRepeaterPanel.Get()})
                if (panel != nullptr)
                    panel->RevealCharacter(*data);
        }
        while (characterSparkleActive)
            co_yield nullptr;

        // Exactly one follow-up runs, and the dim stays up until it ends. A character with
        // influence None also takes the first branch.
        if (isBusinessCharacter) {
            co_yield SparkleBusinessesSequence(character);
        } else if (isTapPowerCharacter) {
            co_yield UpgradeTapPowerSequence(character);
        } else if (repeater != nullptr) {
            // Started on its own: a repeater display that fails ends there and the reveal goes on.
            const Engine::RoutineHandle upgrade =
                StartRoutine(hooks().upgradeRepeater ? hooks().upgradeRepeater(*this, *repeater)
                                                     : UpgradeRepeaterSequence(mainRepeaterPanel, repeater));
            // A display that finished or failed in its first step is already done, and there is
            // nothing to wait for.
            if (!upgrade.IsDone())
                co_yield upgrade;
        }
        RemoveDim();

        // A character whose business the season does not run is offered its upgrade in a dialog.
        if (isInMainCharacterPanel && characterAffectsOneBusiness &&
            character->upgradeBusinessData() != nullptr &&
            GetMapPanel(character->upgradeBusinessData()) == nullptr)
            co_yield OffSeasonUpgradeSequence(character);

        // Cleared on both panels before the traveller call below. RestoreReveal clears it in the
        // same way for a stopped reveal.
        for (MainCharacterPanel* panel : {mainCharacterPanel.Get(), mainRepeaterPanel.Get()})
            if (panel != nullptr)
                panel->blockAutomatedBusinessTravellerHide = false;
        if (const MapAutomatedBusinessTraveller* traveller = _services.traveller.Get();
            isTravellerData && traveller != nullptr && traveller->NumberOfAutomatedBusinesses() > 0)
            for (MainCharacterPanel* panel : {mainCharacterPanel.Get(), mainRepeaterPanel.Get()})
                if (panel != nullptr)
                    panel->ShowAutomatedBusinessTraveller(false, true);
        // The same calls as in RestoreReveal. A control newly hidden at the start of the reveal
        // has to be brought back in both places.
        ShowMultiBuy(true);
        HideAllMapPanelHudElements(false, false);
        ShowArrows(true);
        if (LiquorAdController* liquorAd = liquorAdController.Get())
            liquorAd->Show();
        _reveal.hidMapElements = false;
    }

    if (MainCharacterPanel* panel = mainCharacterPanel.Get())
        panel->blockAutomatedBusinessTravellerHide = false;
    // The record is cleared before the event because a listener may ask for the next reveal at
    // once. This routine is not done yet, so ShowCharacterReveal stops it and calls RestoreReveal,
    // which then finds `running` false and does not send the complete event a second time.
    _reveal = {};
    SetRevealSequence(_services, false);
    onMapScreenSequenceComplete.Invoke();
}

// Collects the nodes to keep visible above the dim, hands them over in one call and waits for the
// answer. Each way to its end sets `_dimReady`, which the reveal waits for. The lists are taken by
// value because the routine outlives the call that made it.
Engine::Routine GameMapScreen::DimMapScreen(std::vector<MapPanelItem*> highlightBusinesses,
                                            bool includeBusinessCharacters,
                                            std::vector<const AbstractCharacterData*> mainPanelCharacters,
                                            std::vector<const AbstractCharacterData*> mainPanelRepeaters) {
    // Each node once: a second lift of one node would leave a copy behind.
    std::vector<Engine::Node*> lifted;
    const auto lift = [&lifted](Engine::Node* node) {
        if (node != nullptr && !Contains(lifted, node))
            lifted.push_back(node);
    };
    for (MapPanelItem* panel : highlightBusinesses) {
        if (panel == nullptr)
            continue;
        lift(panel->businessContainer.Get());
        // A built business shows its sign and an unbuilt one its buy button, so only one of them
        // is lifted. A panel without a business counts as unbuilt.
        if (panel->business() != nullptr && panel->business()->isBuilt())
            lift(panel->businessSignContainer.Get());
        else if (Engine::Button* buy = panel->buyButton.Get())
            lift(buy->node());
        if (BusinessTimer* timer = panel->timer.Get())
            lift(timer->node());
        if (includeBusinessCharacters)
            for (Engine::Node* view : panel->GetCharacterObjects())
                lift(view);
    }
    if (!mainPanelCharacters.empty() || !mainPanelRepeaters.empty()) {
        // Both panels' slots, read afresh each time: neither panel's own list changes.
        std::vector<MapCharacterSlot*> slots;
        for (MainCharacterPanel* panel : {mainCharacterPanel.Get(), mainRepeaterPanel.Get()})
            if (panel != nullptr)
                for (MapCharacterSlot* slot : panel->GetCharacterList())
                    if (!Contains(slots, slot))
                        slots.push_back(slot);
        for (MapCharacterSlot* slot : slots) {
            const AbstractCharacterData* data =
                slot != nullptr ? slot->abstractCharacterData().get() : nullptr;
            if (data == nullptr)
                continue;
            // Compared by address, so the lists must hold the very records the slots hold. The
            // casts keep the kinds apart: a repeater's record put in the character list lifts
            // nothing.
            if (dynamic_cast<const CharacterData*>(data) != nullptr && Contains(mainPanelCharacters, data))
                lift(slot->node());
            if (dynamic_cast<const RepeaterData*>(data) != nullptr && Contains(mainPanelRepeaters, data))
                lift(slot->node());
        }
    }

    TutorialDim* dim = TutorialDim::instance();
    // Without a dim the reveal goes on at once. `_dimUp` stays false, so RemoveDim later does
    // nothing.
    if (dim == nullptr) {
        _dimReady = true;
        co_return;
    }
    const auto ready = std::make_shared<bool>(false);
    // Set before the request, so a reveal stopped while the copies are being made still takes the
    // dim down.
    _dimUp = true;
    dim->CreateDuplicates(lifted, [ready] { *ready = true; });
    while (!*ready)
        co_yield nullptr;
    _dimReady = true;
}

// Visits the business panels the character improves one after another: scroll there, show its
// perks as floating text, wait for the text to end. The effects stay lifted for the whole round.
// RestoreReveal relies on the two `_reveal` flags to undo it.
Engine::Routine GameMapScreen::SparkleBusinessesSequence(std::shared_ptr<CharacterData> charData) {
    _businessSparkleSequenceActive = true;
    _reveal.sparkling = true;
    co_yield nullptr;
    const std::shared_ptr<ICharacter> character = charData != nullptr ? PlayerCharacter(*charData) : nullptr;
    // Held as references, not raw pointers, because a panel may be destroyed during the waits
    // between two visits.
    std::vector<Engine::Ref<MapPanelItem>> related;
    if (MapScreenPanelList* panels = mapBusinessList.Get(); panels != nullptr && charData != nullptr)
        for (MapPanelItem* panel : panels->GetMapPanelList(*charData, false))
            related.emplace_back(panel);
    if (character == nullptr)
        Debug::LogWarning("MapScreen: the player has no such character; its businesses show no bonus.");
    LiftEffects(true);
    _reveal.effectsLifted = true;

    // Only a character that affects all businesses can get the fast animation. In a time-limited
    // event it gets it at once; elsewhere the season index must have reached the configured
    // minimum. With a minimum of 3, index 2 plays at normal speed and index 3 plays fast. Missing
    // season progress counts as index 0, and missing configuration means normal speed.
    bool playBonusAnimFast = charData != nullptr && charData->affectAllBusinesses();
    const ContentMode* mode = ContentMode::instance();
    if (playBonusAnimFast && (mode == nullptr || mode->contentMode() != UserDataContent::TimeLimitedEvent)) {
        const DataManager* data = DataManager::instance();
        const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
        const SeasonProgress* progress = SeasonProgress::instance();
        const double season = progress != nullptr ? double(progress->currentSeasonIndex()) : 0.0;
        if (core == nullptr || season < double(core->BusinessUpgradeAnimationSpeedMinSeason()))
            playBonusAnimFast = false;
    }

    const std::vector<UpgradePerkType> perks =
        character != nullptr ? character->GetUpgradePerkTypes() : std::vector<UpgradePerkType>{};
    for (const Engine::Ref<MapPanelItem>& panel : related) {
        if (!panel)
            continue;
        ScrollToFrame(panel->node(), nullptr);
        while (DelaySequence())
            co_yield nullptr;
        // Tested again because the panel may have gone during the scroll. Without a player
        // character the map still scrolls to each panel, but no text is shown.
        if (!panel || character == nullptr)
            continue;
        panel->HideHudElements(false);
        ShowUpgradeFloatingText(perks, *panel, character, false, false, playBonusAnimFast);
        // Each business's text ends before the next scroll begins, so the displays do not overlap.
        while (isFloatingTextActive())
            co_yield nullptr;
    }
    // The pause comes even when no panel was visited; the effects stay lifted until it is over.
    co_yield Engine::WaitForSeconds{1};
    LiftEffects(false);
    _reveal.effectsLifted = false;
    _businessSparkleSequenceActive = false;
    _reveal.sparkling = false;
}

// Shows the tap-power bonus at its place on the main panel: the floating text container moves
// under a temporary holder set there, the text runs, then the container goes back and the holder
// is destroyed.
Engine::Routine GameMapScreen::UpgradeTapPowerSequence(std::shared_ptr<CharacterData> characterData) {
    const std::shared_ptr<ICharacter> character =
        characterData != nullptr ? PlayerCharacter(*characterData) : nullptr;
    Engine::Node* container = upgradeFloatingTextContainer.Get();
    UpgradeFloatingText* text = upgradeFloatingText.Get();
    // Checked before anything is created or moved, so this early exit has nothing to undo.
    if (character == nullptr || container == nullptr || text == nullptr) {
        Debug::LogWarning(
            "MapScreen: no character or floating text for the tap-power display; it is skipped.");
        co_return;
    }
    HudManager* hud = _services.hud.Get();
    // Without a HUD or its effects container, the holder goes under this screen's own node.
    Engine::Node* effects = hud != nullptr ? hud->effectsContainer.Get() : nullptr;
    Engine::Node* holder = Engine::Node::Create("Temp", effects != nullptr ? effects : node());
    const MainCharacterPanel* panel = mainCharacterPanel.Get();
    if (const Engine::RectTransform* place =
            panel != nullptr ? panel->tapPowerUpgradeTransform.Get() : nullptr)
        Engine::GetTransform(holder)->SetPosition(Engine::GetTransform(place->node())->position());
    // The old parent is noted before the move, as it cannot be read from the container afterwards.
    // With the holder it is all RestoreReveal needs to put the container back.
    _reveal.floatingTextParent = container->parent();
    _reveal.tapPowerHolder = holder;
    container->SetParent(holder);
    // A zero offset puts the container exactly on the holder, and so on the panel's tap-power
    // place.
    Engine::GetTransform(container)->localPosition = {};
    container->SetSiblingIndex(int(holder->children().size()));
    co_yield nullptr;

    const auto done = std::make_shared<bool>(false);
    // Looked up afresh after the yield, since the text may have been destroyed. In that case the
    // wait below ends at once instead of lasting forever.
    if (UpgradeFloatingText* shown = upgradeFloatingText.Get())
        shown->Run(*character, UpgradePerkType::TapPower, [done] { *done = true; });
    else
        *done = true;
    while (!*done)
        co_yield nullptr;

    // The container moves out first, because destroying the holder would destroy its children too.
    // Both references are then cleared, so a later RestoreReveal does not repeat this.
    ReparentKeepingWorld(upgradeFloatingTextContainer.Get(), _reveal.floatingTextParent.Get());
    if (Engine::Node* made = _reveal.tapPowerHolder.Get())
        Engine::Node::Destroy(made);
    _reveal.tapPowerHolder = nullptr;
    _reveal.floatingTextParent = nullptr;
}

// Opens the upgrade dialog and waits until it closes. `_inOffSeasonDialog` stands for the request:
// it is true while the request is pending or the dialog is open, and OnOffSeasonDialogDone clears
// it on every outcome, which ends the loop below.
Engine::Routine GameMapScreen::OffSeasonUpgradeSequence(std::shared_ptr<CharacterData> character) {
    _inOffSeasonDialog = true;
    GameScreenManager* game = _services.screens.Get();
    ScreenManager* manager = ScreenManager::instance();
    if (manager == nullptr) {
        Debug::LogError("MapScreen: no screen manager for the off-season upgrade dialog.");
        OnOffSeasonDialogDone();
        co_return;
    }
    // The dialog list is checked only when the current manager is the game's own; any other
    // manager is simply asked to open the dialog.
    if (manager == game &&
        (!game->dialogReferences || game->dialogReferences("OffSeasonUpgradeDialog") == nullptr)) {
        Debug::LogWarning("MapScreen: no \"OffSeasonUpgradeDialog\" in the dialog list.");
        OnOffSeasonDialogDone();
        co_return;
    }
    // The dialog's callbacks may come after the map or this request is gone.
    Engine::Ref<GameMapScreen> self(this);
    // Filled by the callback and read by the loop below. Shared, so the callback still has a valid
    // target if the routine was stopped in between.
    const auto opened = std::make_shared<Engine::Ref<Engine::Component>>();
    const std::shared_ptr<ICharacter> owned = PlayerCharacter(*character);
    manager->ShowDialogAsync(
        "OffSeasonUpgradeDialog", true, false,
        [self, opened, owned](Engine::Component* dialog) {
            // Once the request has been given up, the flag is false and a late answer changes
            // nothing here.
            if (!self || !self->_inOffSeasonDialog)
                return;
            auto* base = dynamic_cast<DialogBase*>(dialog);
            if (base == nullptr) {
                Debug::LogError("MapScreen: \"OffSeasonUpgradeDialog\" is not a dialog.");
                self->OnOffSeasonDialogDone();
                return;
            }
            *opened = dialog;
            // A dialog of another class is not set up, but its closing is still waited for.
            // `owned` is null when the player does not have the character.
            if (auto* offSeason = dynamic_cast<OffSeasonUpgradeDialog*>(dialog))
                offSeason->Setup(owned);
            self->_offSeasonClosed = base->onClosed.Subscribe([self](DialogBase*) {
                if (self)
                    self->OnOffSeasonDialogDone();
            });
        },
        -1);

    bool seen = false;
    const double requestedAt = Engine::Time::unscaledTime();
    // A normal close clears the flag and ends the loop. Otherwise `seen` tells the two failures
    // apart: a dialog that was there and vanished ends the wait at once, while one that never came
    // is given up after the timeout. Requested at 100.0, it is still waited for at 109.9 and given
    // up at 110.0. Once the dialog has been seen, the timeout no longer applies, so the player may
    // keep it open for any length of time.
    while (_inOffSeasonDialog) {
        if (*opened) {
            seen = true;
        } else if (seen) {
            Debug::LogWarning("MapScreen: the off-season upgrade dialog went without closing.");
            OnOffSeasonDialogDone();
            break;
        } else if (Engine::Time::unscaledTime() - requestedAt >= kDialogOpenTimeoutSeconds) {
            Debug::LogError("MapScreen: the off-season upgrade dialog did not open.");
            OnOffSeasonDialogDone();
            break;
        }
        co_yield nullptr;
    }
}

// The one way a request ends, whether by closing, failure, timeout or a stopped reveal. Dropping
// the subscription keeps a later close from reaching this map, and a repeated call changes
// nothing.
void GameMapScreen::OnOffSeasonDialogDone() {
    _inOffSeasonDialog = false;
    _offSeasonClosed = {};
}
